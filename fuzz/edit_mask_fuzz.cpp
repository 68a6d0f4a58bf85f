// The edit masks of the component model (vcl/MaskUtils.h): masks that the package and the server's
// catalogues give, over values that come from the server (account numbers) or the user. Any mask
// and value give a text; with literals not stored and no case directive in the mask, no character
// of the value is lost: the text holds every literal of the mask, a character or a blank for every
// position, and the characters of the value beyond the positions.
//
// Input: texts separated by a zero byte: the edit mask and the value.
#include <string>

#include "FuzzSupport.h"
#include "rtl/SysUtils.h"
#include "vcl/MaskUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    fuzz::TInput input(Data, Size);
    const std::string editMask = input.Part();
    const std::string value = input.Rest();
    if (!fuzz::IsValidUtf8(editMask) || !fuzz::IsValidUtf8(value)) return 0;

    const vcl::TEditMaskParts parts = vcl::ParseEditMask(editMask);
    const std::string text = vcl::FormatMaskText(editMask, value);
    FUZZ_CHECK(fuzz::IsValidUtf8(text), "the text is no UTF-8: " + text);
    if (parts.SaveLiterals || parts.Mask.find_first_of("<>") != std::string::npos) return 0;

    // The mask's elements: positions and literals (an escaped character is one literal).
    const std::u32string mask = rtl::ToCodePoints(parts.Mask);
    std::size_t positions = 0;
    std::size_t literals = 0;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        const char32_t c = mask[i];
        if (c == U'!') continue;
        if (c == U'\\' && i + 1 < mask.size()) {
            ++literals;
            ++i;
        } else if (std::u32string(U"LlAaCc09#").find(c) != std::u32string::npos) {
            ++positions;
        } else {
            ++literals;
        }
    }
    if (positions + literals == 0) {
        FUZZ_CHECK(text == value, "a mask without elements changed the value: " + text);
        return 0;
    }
    const std::size_t length = rtl::ToCodePoints(value).size();
    const std::size_t extra = length > positions ? length - positions : 0;
    FUZZ_CHECK(rtl::ToCodePoints(text).size() == positions + literals + extra,
               "the text «" + text + "» has not the length of the mask «" + parts.Mask + "» and the value «" +
                   value + "»");
    return 0;
}
