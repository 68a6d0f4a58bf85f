// The answer of the server's clarification lists (AUBUCLARIFYNOTICE get_cr_data), read by the
// expense module before it fills the analytic-kind and direction combo boxes: any text gives the
// lists, or ril::ENError (an error answer, text that is no XML) or rtl::EConvertError (a direction
// whose NUM is no integer). What it gives holds one item per CR_ANALKIND and CR_DIRECTION element
// below the root, in document order, with the element's NAME, and the directions' numbers are
// their NUM as the runtime's variant conversion reads text as an integer.
//
// Input: the answer's text.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "Mub2SorPack/core/Expense_DM.h"
#include "rilpack/NError.h"
#include "rilpack/Servintf.h"
#include "rilpack/Utils.h"
#include "rtl/Variant.h"
#include "xml/XMLDoc.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string answer = fuzz::Text(Data, Size);
    mub2::TCrData data;
    try {
        data = mub2::ReadCrData(answer);
    } catch (const ril::ENError&) {
        return 0;
    } catch (const rtl::EConvertError&) {
        return 0;
    }
    const xml::TXMLElement root = ril::TServintf::ParseResult(answer).DocumentElement();
    const std::vector<xml::TXMLElement> kinds = root.GetElementsByTagName("CR_ANALKIND");
    const std::vector<xml::TXMLElement> directions = root.GetElementsByTagName("CR_DIRECTION");
    FUZZ_CHECK(data.AnalKinds.size() == kinds.size(),
               "analytic kinds: " + std::to_string(data.AnalKinds.size()));
    FUZZ_CHECK(data.Directions.size() == directions.size(),
               "directions: " + std::to_string(data.Directions.size()));
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        FUZZ_CHECK(data.AnalKinds[i].Name == ril::GetStrAttr(kinds[i], "NAME"), data.AnalKinds[i].Name);
        FUZZ_CHECK(data.AnalKinds[i].Num == ril::GetIntAttr(kinds[i], "NUM"),
                   ril::GetStrAttr(kinds[i], "NUM"));
    }
    for (std::size_t i = 0; i < directions.size(); ++i) {
        FUZZ_CHECK(data.Directions[i].Name == ril::GetStrAttr(directions[i], "NAME"),
                   data.Directions[i].Name);
        const std::string text = ril::GetStrAttr(directions[i], "NUM");
        FUZZ_CHECK(rtl::Variant(text).AsInteger() == data.Directions[i].Num, text);
    }
    FUZZ_CHECK(data.DefaultAnalKind == ril::GetIntAttr(root, "DEFAULT_CR_ANALKIND"), answer);
    FUZZ_CHECK(data.DefaultDirection == ril::GetIntAttr(root, "DEFAULT_CR_DIRECTION"), answer);
    return 0;
}
