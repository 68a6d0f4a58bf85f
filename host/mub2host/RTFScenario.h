// The host and the rich-text frame (mub2::Tfr_RTF): the scenario step that shows a short formatted
// text in each of the frame's forms, and the command that converts a file between them.
//
//   WriteFormattedText   a short order made in the frame as a user makes it (typed, then formatted
//                        through the frame's actions and tool bar: a bold centred title in a larger
//                        size, an amount in red italics, a right-aligned signature), then its lines
//                        with their runs (text, font, size, colour, style), and the text in each
//                        form: FORMATEDTEXT XML, plain XML, RTF and plain text; each of the first
//                        three read back into a new frame must give the same FORMATEDTEXT XML, and
//                        the step raises rtl::Exception when one does not.
//
// ConvertRichText reads the file into a frame and writes the frame's content in the form asked
// ("xml", "plainxml", "rtf" or "text", as Out's whole output). The file is taken as RTF when it
// is RTF, as FORMATEDTEXT XML when it is XML whose root is FORMATEDTEXT, as plain XML when it
// begins with "&lt;", else as text; text and XML are read as UTF-8, or Windows-1251 when they are no
// valid UTF-8. rtl::Exception for a form it does not know, vcl::EFOpenError for a file it cannot
// read.
#pragma once

#include <iosfwd>
#include <vector>

#include "mub2host/HostSession.h"

namespace mub2host {

void WriteFormattedText(THostSession& Session, std::ostream& Out);

// The forms ConvertRichText writes, as the command line names them.
const std::vector<String>& RichTextForms();
void ConvertRichText(const String& FileName, const String& Form, std::ostream& Out);

}  // namespace mub2host
