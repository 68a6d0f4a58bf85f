// The clipboard: the one replaceable service that cut, copy and paste go through.
//
// The clipboard holds one piece of content in one or more formats at once (a rich edit's copy puts
// its selection there as plain text and as RTF). Setting content replaces all that was there. The
// default clipboard keeps its content in the process; a host that has a desktop clipboard installs
// one over it, tests install a fresh one.
#pragma once

#include <map>
#include <memory>

#include "rtl/Types.h"

namespace vcl {

using TClipboardFormat = rtl::Word;

inline constexpr TClipboardFormat CF_TEXT = 1;
// The registered format "Rich Text Format".
inline constexpr TClipboardFormat CF_RTF = 0xC0A0;

class TClipboard {
public:
    virtual ~TClipboard() = default;

    // Replaces the content by Data (format -> its data: UTF-8 text for CF_TEXT, RTF for CF_RTF).
    virtual void SetContent(const std::map<TClipboardFormat, rtl::String>& Data);
    virtual void Clear();
    virtual bool HasFormat(TClipboardFormat Format) const;
    // The content in the format; empty when it is not there.
    virtual rtl::String GetFormat(TClipboardFormat Format) const;

    // The plain text (CF_TEXT).
    rtl::String AsText() const { return GetFormat(CF_TEXT); }
    void SetAsText(const rtl::String& Value) { SetContent({{CF_TEXT, Value}}); }

private:
    std::map<TClipboardFormat, rtl::String> FData;
};

// Installs the clipboard and answers the one it replaces; nullptr installs a new empty one.
std::shared_ptr<TClipboard> SetClipboard(std::shared_ptr<TClipboard> Value);
TClipboard& Clipboard();

}  // namespace vcl
