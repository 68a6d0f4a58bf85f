/*
 * Lays text into an edit mask and overwrites it one place at a time. SetText formats through
 * FormatMaskText, while KeyPress works on the slots of the same mask, with text and slots indexed
 * alike by code point.
 */
#include "vcl/Mask.h"

#include <algorithm>
#include <vector>

#include "rtl/SysUtils.h"

namespace vcl {

void TCustomMaskEdit::SetEditMask(const String& Value) {
    if (Value == FEditMask) return;
    const String text = Text();
    FEditMask = Value;
    if (IsMasked()) SetText(text);
}

void TCustomMaskEdit::SetText(const String& Value) {
    TCustomEdit::SetText(IsMasked() ? FormatMaskText(FEditMask, Value) : Value);
}

String TCustomMaskEdit::EditText() const {
    if (!IsMasked()) return Text();
    const std::vector<TMaskSlot> slots = EditMaskSlots(FEditMask);
    const String blank = rtl::FromCodePoint(ParseEditMask(FEditMask).Blank);
    const std::u32string text = rtl::ToCodePoints(Text());
    String shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool unfilled = i < slots.size() && slots[i].Position && text[i] == U' ';
        shown += unfilled ? blank : rtl::FromCodePoint(text[i]);
    }
    return shown;
}

void TCustomMaskEdit::KeyPress(char32_t& Key) {
    if (!IsMasked()) {
        TCustomEdit::KeyPress(Key);
        return;
    }
    TWinControl::KeyPress(Key);
    if (Key == 0 || ReadOnly()) return;
    const std::vector<TMaskSlot> slots = EditMaskSlots(FEditMask);
    std::u32string text = rtl::ToCodePoints(Text());
    // Padding gives each slot a character, so text[at] exists for every slot index.
    if (text.size() < slots.size()) text.resize(slots.size(), U' ');
    const std::size_t caret = static_cast<std::size_t>(std::max<Integer>(SelStart(), 0));
    std::size_t at = caret;
    if (Key == 8) {
        // Backspace skips literals leftwards: under "99.99" with the caret at 3, it passes the
        // dot, blanks index 1 and leaves the caret there.
        at = std::min(caret, slots.size());
        while (at > 0 && !slots[at - 1].Position) --at;
        if (at == 0) return;
        --at;
        text[at] = U' ';
    } else {
        if (Key < 32) return;
        while (at < slots.size() && !slots[at].Position) ++at;
        if (at >= slots.size() || !MaskSlotAccepts(slots[at].Char, Key)) return;
        const std::u32string cased = rtl::ToCodePoints(MaskSlotCased(slots[at], Key));
        text[at] = cased.empty() ? Key : cased[0];
    }
    const String changed = rtl::FromCodePoints(text);
    // The base SetText is called because the text is already laid out; formatting "12.34" again
    // under "99.99;0" would insert a second dot. The caret moves even when the same character is
    // typed over itself.
    if (changed != Text()) {
        TCustomEdit::SetText(changed);
        SetModified(true);
    }
    SetSelStart(static_cast<Integer>(Key == 8 ? at : at + 1));
    SetSelLength(0);
}

}  // namespace vcl
