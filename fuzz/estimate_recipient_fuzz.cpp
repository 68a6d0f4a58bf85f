// The answer of EXPBUDGETTREE get_children that names the only recipient of an estimate
// (TExpenseDM::GetEstimateRecipientIfOne): the VALUE of the root's only child element, -1 for no
// child or more than one. An answer that is no XML document or an error answer is ril::ENError;
// a VALUE that is no integer is rtl::EConvertError.
//
// Input: the answer's text.
#include <string>

#include "FuzzSupport.h"
#include "Mub2SorPack/core/Expense_DM.h"
#include "rilpack/NError.h"
#include "rilpack/Utils.h"
#include "rtl/SysUtils.h"
#include "testkit/PackageFixture.h"
#include "vcl/Forms.h"
#include "xml/XMLDoc.h"

namespace {

struct TPackage {
    testkit::PackageScope Scope;
    mub2::TExpenseDM* Expense = vcl::Create<mub2::TExpenseDM>(vcl::Application);
};
TPackage* gPackage = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gPackage = new TPackage();  // lives as long as the run
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string answer = fuzz::Text(Data, Size);
    testkit::ScriptedServer& server = gPackage->Scope.Server();
    server.ClearRules();
    server.ClearRequests();
    server.On("EXPBUDGETTREE", "get_children", answer);
    rtl::Int64 recipient = 0;
    try {
        recipient = gPackage->Expense->GetEstimateRecipientIfOne(5);
    } catch (const ril::ENError&) {
        return 0;  // no XML, or an error answer
    } catch (const rtl::EConvertError&) {
        return 0;  // a VALUE that is no integer
    }
    xml::TXMLDocument doc;
    FUZZ_CHECK(doc.LoadXML(answer), "a recipient from no XML: " + answer);
    const std::vector<xml::TXMLElement> children = doc.DocumentElement().ChildElements();
    if (children.size() == 1)
        FUZZ_CHECK(recipient == rtl::StrToInt64(ril::GetStrAttr(children[0], "VALUE")), answer);
    else
        FUZZ_CHECK(recipient == -1, answer);
    return 0;
}
