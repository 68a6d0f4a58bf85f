// TCustomMaskEdit: an edit whose text follows an edit mask (vcl/MaskUtils.h). Without a mask it is
// a plain edit.
//
// With a mask, the text always has the mask's form: setting the mask or the text lays the text into
// the mask (FormatMaskText), so that an edit with literals stored ("99.99.9999;1;_") holds
// "  .  .    " when empty, a blank " " in every position not filled. EditText is what the edit
// shows: the same text with the mask's blank character in the unfilled positions.
//
// Typing into a masked edit overwrites: a typed character goes into the first position at or after
// the caret (literals are skipped), in the case the mask asks for, and only when the position takes
// it (a digit position drops a letter); the caret moves past it. Typing beyond the last position is
// dropped. Backspace blanks the position before the caret and moves the caret there. Changes made
// by typing set Modified and run the change notification, as in a plain edit.
#pragma once

#include "vcl/MaskUtils.h"
#include "vcl/StdCtrls.h"

namespace vcl {

class TCustomMaskEdit : public TCustomEdit {
public:
    explicit TCustomMaskEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}

    const String& EditMask() const { return FEditMask; }
    // The text is laid into the new mask; removing the mask ("") leaves the text as it is.
    void SetEditMask(const String& Value);
    bool IsMasked() const { return !FEditMask.empty(); }
    // The text as shown: unfilled positions in the mask's blank character.
    String EditText() const;

    void SetText(const String& Value) override;
    void KeyPress(char32_t& Key) override;

private:
    String FEditMask;
};

class TMaskEdit : public TCustomMaskEdit {
public:
    explicit TMaskEdit(TComponent* AOwner) : TCustomMaskEdit(AOwner) {}
};

}  // namespace vcl
