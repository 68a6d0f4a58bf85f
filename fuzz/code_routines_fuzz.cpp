// The routines over code masks and codes (BudgetCodeUtils, BudgTreeUtils), which take masks from
// the server's code-type catalogue and codes from the server and from the user, over a budget-mask
// dictionary that also comes from the server. Any mask and code give text, or rtl::EConvertError
// where a routine documents it; the key form has the mask's length.
//
// Input: a byte of choices (bit 0: pad on the left, bits 1-2: the fill character), then texts
// separated by zero bytes: the mask, the code, and dictionary rows (letter, its characters, ...).
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "Mub2SorPack/core/BudgTreeUtils.h"
#include "Mub2SorPack/core/BudgetCodeUtils.h"
#include "rilpack/NDataStore.h"
#include "rtl/SysUtils.h"
#include "rtl/Variant.h"

namespace {

// A budget-mask dictionary store of NAME and DICTIONARY rows.
std::unique_ptr<ril::TNDataStore> DictionaryStore(const std::vector<std::string>& rows) {
    auto store = std::make_unique<ril::TNDataStore>();
    store->SetName("BUDGETMASK");
    store->AddFieldDef("NAME", ril::ndtString, 50);
    store->AddFieldDef("DICTIONARY", ril::ndtString, 255);
    store->SetActive(true);
    for (std::size_t i = 0; i + 1 < rows.size(); i += 2)
        store->AddRow({rtl::Variant(rows[i]), rtl::Variant(rows[i + 1])});
    return store;
}

template <typename F>
void MayRefuse(F f) {
    try {
        f();
    } catch (const rtl::EConvertError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    fuzz::TInput input(Data, Size);
    const std::uint8_t choices = input.Byte();
    const bool padLeft = choices & 1;
    static const char32_t cFills[] = {U'0', U' ', U'*', U'Ж'};
    const char32_t fill = cFills[(choices >> 1) & 3];
    const std::string mask = input.Part(), code = input.Part();
    std::vector<std::string> rows;
    while (!input.AtEnd()) rows.push_back(input.Part());

    mub2::TBudgetCodeUtilsUnit unit;
    const std::unique_ptr<ril::TNDataStore> dictionary = DictionaryStore(rows);
    mub2::RegisterBudgetMask(dictionary.get());

    const rtl::Integer length = mub2::GetMaskLength(mask);
    (void)mub2::RemoveDots(mask);
    (void)mub2::FormatCodeNoDots(mask, code, fill, padLeft);
    (void)mub2::FormatCodeWithDots(mask, code, fill, padLeft);
    (void)mub2::FormatCode(mask, rtl::Variant(code), fill, padLeft);
    rtl::Int64 number = 0;
    if (rtl::TryStrToInt64(code, number)) {
        (void)mub2::FormatCodeNoDotsInt(mask, number, fill, padLeft);
        (void)mub2::FormatCodeWithDotsInt(mask, number, fill, padLeft);
    }
    const std::string key = mub2::NormalizeCode(mask, code, fill);
    if (length > 0) FUZZ_CHECK(rtl::Length(key) == length, "'" + key + "' for the mask '" + mask + "'");
    const std::string zero = mub2::GetZeroCode(mask, fill);
    FUZZ_CHECK(mub2::isZeroCode(zero), "'" + zero + "' for the mask '" + mask + "'");
    (void)mub2::isZeroCode(code);
    MayRefuse([&] { (void)mub2::NormalizeMask(code, mask.empty() ? U'9' : rtl::CodePointAt(mask, 1)); });
    MayRefuse([&] { (void)mub2::NormalizeMaskForEdit(code, U'A'); });
    (void)mub2::MakeCodeEditMask(mask, U'c', U'_', (choices & 8) != 0);
    (void)mub2::MakeCodeEditMaskNoDots(mask, U'c', U'_');
    (void)mub2::ValidateCharCode(code, mask);
    (void)mub2::ClearBadCharFromFormatCode(code, mask);
    (void)mub2::CodeAllowedChars(mask);
    (void)mub2::GetCodeAllowedChars();
    (void)mub2::GetBudgetMaskNameChars();
    for (rtl::Integer i = 1; i <= rtl::Length(code) && i <= 8; ++i)
        (void)mub2::IsAllowedChar(rtl::CodePointAt(code, i), mask.empty() ? U'9' : rtl::CodePointAt(mask, 1));

    (void)mub2::GetEmptyMask(mask);
    (void)mub2::DeletePoints(code);
    (void)mub2::FormatCaption(mask, code);
    (void)mub2::GetMask(mask);
    (void)mub2::GetMaskC(mask);
    (void)mub2::GetMask(mask, code);
    (void)mub2::GetReturnsCount(code);
    (void)mub2::CompliteCode(mask, code);
    (void)mub2::GetCode(mask, code);
    (void)mub2::GetMaxCode(mask, code);
    const char32_t delimiter = mask.empty() ? U',' : rtl::CodePointAt(mask, 1);
    const rtl::Integer items = mub2::GetItemsCount(code, delimiter);
    for (rtl::Integer i = -1; i <= items && i < 16; ++i) (void)mub2::GetItem(code, delimiter, i);
    (void)mub2::GetChecked(code);
    MayRefuse([&] { (void)mub2::VarToIntDef(rtl::Variant(code), 0); });

    mub2::RegisterBudgetMask(nullptr);
    return 0;
}
