// The answers of the budget-line server checks: check_bring_lim_ass (the flags of "result"),
// check_can_disable_lim ("result" is 1) and check_budget_voted ("voted" is "yes"). An answer is
// taken only when it is an XML document whose root carries the attribute, "result" as an integer;
// anything else is the package's error (ril::ENError), never a permission. What is taken reads as
// the check promises.
//
// Input: a byte choosing the check, then the answer's text.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "Mub2SorPack/core/BudgetLineChecks.h"
#include "rilpack/NError.h"
#include "rtl/Classes.h"
#include "rtl/SysUtils.h"
#include "testkit/PackageFixture.h"
#include "xml/XMLDoc.h"

namespace {

testkit::PackageScope* gPackage = nullptr;

// The root attribute of the answer when it is an XML document whose root carries it.
bool AnswerAttribute(const std::string& Answer, const char* Name, std::string& Value) {
    xml::TXMLDocument doc;
    return doc.LoadXML(Answer) && !doc.DocumentElement().IsNull() &&
           doc.DocumentElement().TagName() != "ERROR" && doc.DocumentElement().TryGetAttribute(Name, Value);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gPackage = new testkit::PackageScope();  // lives as long as the run
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    fuzz::TInput input(Data, Size);
    const std::size_t check = input.Choice(3);
    const std::string answer = input.Rest();
    testkit::ScriptedServer& server = gPackage->Server();
    server.ClearRules();
    server.ClearRequests();
    for (const char* element : {"BUDGETLINE", "BUDGLOG"}) server.On(element, "*", answer);

    std::string value;
    try {
        if (check == 0) {
            const rtl::Integer flags = mub2::getBringLimAss(5, 0, "0102", "9910000110", "121", "211", "901",
                                                            "000", "000", "01001", 0, 1);
            rtl::Int64 result = 0;
            FUZZ_CHECK(AnswerAttribute(answer, "result", value) && rtl::TryStrToInt64(value, result),
                       "flags taken from: " + answer);
            FUZZ_CHECK(flags == static_cast<rtl::Integer>(
                                    static_cast<std::uint32_t>(static_cast<std::uint64_t>(result))),
                       answer);
        } else if (check == 1) {
            rtl::TStringList pairs;
            pairs.Add("ESTIMATE_ID=5");
            const bool allowed = mub2::CanDisableLim(pairs);
            rtl::Int64 result = 0;
            FUZZ_CHECK(AnswerAttribute(answer, "result", value) && rtl::TryStrToInt64(value, result),
                       "permission taken from: " + answer);
            FUZZ_CHECK(allowed == (result == 1), answer);
        } else {
            const bool voted = mub2::IsBudgetCommited(77);
            FUZZ_CHECK(AnswerAttribute(answer, "voted", value), "vote taken from: " + answer);
            FUZZ_CHECK(voted == (value == "yes"), answer);
        }
    } catch (const ril::ENError&) {
        // the answer is no XML, an error answer, or not what the check expects
    }
    return 0;
}
