/*
 * Turns edit masks into slots and values into masked text. ParseEditMask splits off the fields,
 * then MaskElements reads the mask field into slots; FormatMaskText and EditMaskSlots both go
 * through these two, so formatting and typing see the same places. Nothing is kept between calls:
 * the mask is parsed afresh each time.
 */
#include "vcl/MaskUtils.h"

#include <algorithm>
#include <vector>

#include "rtl/SysUtils.h"

namespace vcl {

namespace {

using TMaskElement = TMaskSlot;

// A letter added here needs a case in MaskSlotAccepts as well, whose default refuses the character
// and would leave a position that takes no typing.
bool IsPositionChar(char32_t c) {
    switch (c) {
        case U'L':
        case U'l':
        case U'A':
        case U'a':
        case U'C':
        case U'c':
        case U'0':
        case U'9':
        case U'#':
            return true;
        default:
            return false;
    }
}

// The elements of the mask field, and whether it right-aligns.
std::vector<TMaskElement> MaskElements(const std::u32string& Mask, bool& RightAligned) {
    std::vector<TMaskElement> elements;
    RightAligned = false;
    // The case in force is copied into each slot until another directive changes it. Literals
    // carry it too, but it is applied to positions only.
    TMaskCase current = mcAsIs;
    for (std::size_t i = 0; i < Mask.size(); ++i) {
        const char32_t c = Mask[i];
        if (c == U'!') {
            RightAligned = true;
        } else if (c == U'>') {
            current = mcUpper;
        } else if (c == U'<') {
            // The pair "<>" has to be recognised before a lone "<", or its ">" would be read next
            // as upper case. ">L<>L" gives an upper-case slot and then one taken as it comes.
            if (i + 1 < Mask.size() && Mask[i + 1] == U'>') {
                current = mcAsIs;
                ++i;
            } else {
                current = mcLower;
            }
        } else if (c == U'\\' && i + 1 < Mask.size()) {
            // An escaped mask letter is a literal: \0 shows a 0 and takes no input. A backslash at
            // the very end has nothing to escape and becomes a literal itself.
            elements.push_back({false, Mask[++i], current});
        } else {
            elements.push_back({IsPositionChar(c), c, current});
        }
    }
    return elements;
}

String Cased(char32_t c, TMaskCase Case) {
    const String s = rtl::FromCodePoint(c);
    switch (Case) {
        case mcUpper:
            return rtl::AnsiUpperCase(s);
        case mcLower:
            return rtl::AnsiLowerCase(s);
        case mcAsIs:
            break;
    }
    return s;
}

String Joined(const std::vector<String>& Pieces) {
    String text;
    for (const String& p : Pieces) text += p;
    return text;
}

}  // namespace

TEditMaskParts ParseEditMask(const String& EditMask) {
    TEditMaskParts parts;
    const std::u32string text = rtl::ToCodePoints(EditMask);
    // The mask field ends at the first ";" that no backslash escapes.
    std::size_t end = 0;
    while (end < text.size() && text[end] != U';') end += text[end] == U'\\' ? 2 : 1;
    // A trailing backslash makes the scan step one past the end, so the index is brought back
    // before substr uses it.
    end = std::min(end, text.size());
    parts.Mask = rtl::FromCodePoints(text.substr(0, end));
    if (end >= text.size()) return parts;
    const std::u32string rest = text.substr(end + 1);
    const std::size_t sep = rest.find(U';');
    const std::u32string save = rest.substr(0, sep);
    // Only the first character of the field counts, and an empty field means stored: "99;;*" keeps
    // the literals and sets the blank to "*".
    parts.SaveLiterals = save.empty() || save[0] != U'0';
    if (sep != std::u32string::npos && sep + 1 < rest.size()) parts.Blank = rest[sep + 1];
    return parts;
}

String FormatMaskText(const String& EditMask, const String& Value) {
    const TEditMaskParts parts = ParseEditMask(EditMask);
    bool right = false;
    const std::vector<TMaskElement> elements = MaskElements(rtl::ToCodePoints(parts.Mask), right);
    // A mask of directives alone, such as ">", has no elements either and leaves the value
    // unchanged.
    if (elements.empty()) return Value;
    const std::u32string value = rtl::ToCodePoints(Value);

    if (parts.SaveLiterals) {
        std::vector<String> pieces;
        for (std::size_t i = 0; i < value.size(); ++i) {
            const bool placed = i < elements.size() && elements[i].Position;
            pieces.push_back(placed ? Cased(value[i], elements[i].Case) : rtl::FromCodePoint(value[i]));
        }
        // The missing tail comes from the mask: "12" under "99.99" becomes "12." and two blanks.
        for (std::size_t i = value.size(); i < elements.size(); ++i)
            pieces.push_back(elements[i].Position ? String(" ") : rtl::FromCodePoint(elements[i].Char));
        return Joined(pieces);
    }

    std::vector<String> pieces;
    if (!right) {
        std::size_t next = 0;
        for (const TMaskElement& e : elements) {
            if (!e.Position)
                pieces.push_back(rtl::FromCodePoint(e.Char));
            else if (next < value.size())
                pieces.push_back(Cased(value[next++], e.Case));
            else
                pieces.push_back(" ");
        }
        // Characters left over follow the mask: "12345" under "00-00;0" gives "12-345". When none
        // are left, next equals the size and substr gives an empty string.
        pieces.push_back(rtl::FromCodePoints(value.substr(next)));
        return Joined(pieces);
    }
    // Right-aligned: the mask and the value are walked from their ends, the pieces gathered in
    // reverse.
    std::size_t left = value.size();  // value characters not placed yet: [0, left)
    // For "123" under "!99-99;0" the pieces come as 3, 2, "-", 1, blank, which reads " 1-23" once
    // reversed.
    for (auto e = elements.rbegin(); e != elements.rend(); ++e) {
        if (!e->Position)
            pieces.push_back(rtl::FromCodePoint(e->Char));
        else if (left > 0)
            pieces.push_back(Cased(value[--left], e->Case));
        else
            pieces.push_back(" ");
    }
    // The leftover is one piece in reading order, and the reversal moves whole pieces, so it ends
    // up in front intact: "12345" under "!99-99;0" gives "123-45".
    pieces.push_back(rtl::FromCodePoints(value.substr(0, left)));
    std::reverse(pieces.begin(), pieces.end());
    return Joined(pieces);
}

std::vector<TMaskSlot> EditMaskSlots(const String& EditMask) {
    bool right = false;
    return MaskElements(rtl::ToCodePoints(ParseEditMask(EditMask).Mask), right);
}

bool MaskSlotAccepts(char32_t MaskChar, char32_t C) {
    const String s = rtl::FromCodePoint(C);
    // A letter is a character whose upper and lower case differ, which covers Cyrillic without a
    // table; a character without a case pair is not taken as a letter.
    const bool letter = rtl::AnsiUpperCase(s) != rtl::AnsiLowerCase(s);
    const bool digit = C >= U'0' && C <= U'9';
    const bool blank = C == U' ';
    switch (MaskChar) {
        case U'L':
            return letter;
        case U'l':
            return letter || blank;
        case U'A':
            return letter || digit;
        case U'a':
            return letter || digit || blank;
        case U'0':
            return digit;
        case U'9':
            return digit || blank;
        case U'#':
            return digit || blank || C == U'+' || C == U'-';
        case U'C':
            return C >= 32;
        case U'c':
            return C >= 32;
        default:
            return false;
    }
}

String MaskSlotCased(const TMaskSlot& Slot, char32_t C) {
    return Cased(C, Slot.Case);
}

}  // namespace vcl
