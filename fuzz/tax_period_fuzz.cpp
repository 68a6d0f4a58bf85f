// The tax-period edit's reading of what the user typed (Mub2SorPack/frames/ValDateEdit.h): any text
// under the tax-period mask or the eight-digit mask gives a verdict. A valid text becomes UTF-8 text
// that reads again as itself: the take-over is done once.
//
// Input: the typed text; a first byte "8" chooses the eight-digit mask.
#include <string>

#include "FuzzSupport.h"
#include "Mub2SorPack/frames/ValDateEdit.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    std::string text(reinterpret_cast<const char*>(Data), Size);
    if (!fuzz::IsValidUtf8(text)) return 0;
    const bool eightDigits = !text.empty() && text[0] == '8';
    const char* mask = eightDigits ? mub2::cTaxCodeEditMask : mub2::cTaxPeriodEditMask;
    if (eightDigits) text.erase(0, 1);

    const mub2::TTaxPeriodLeech leech = mub2::LeechTaxPeriodText(text, mask);
    if (!leech.Valid) return 0;
    FUZZ_CHECK(fuzz::IsValidUtf8(leech.Text), "the text is no UTF-8: " + leech.Text);
    const mub2::TTaxPeriodLeech again = mub2::LeechTaxPeriodText(leech.Text, mask);
    FUZZ_CHECK(again.Valid && again.Text == leech.Text, "taken over twice: " + text + " -> " + leech.Text);
    return 0;
}
