// The budget list of the system parameter "economyOnPurchaseEnabled.budgetID" (an XML BUDGETMAP
// that the server keeps as text), read by the system module to tell whether the purchase-economy
// module is on for the current budget: any text answers on or off; a list that is no XML answers
// off, and a list that names the current budget answers on.
//
// Input: eight bytes of the current budget's identifier, then the list's text.
#include <string>
#include <utility>

#include "FuzzSupport.h"
#include "Mub2SorPack/core/Mub2Sys_DM.h"
#include "sorpack/StdCachedDM.h"
#include "testkit/PackageFixture.h"
#include "vcl/Forms.h"
#include "xml/XMLDoc.h"

namespace {

// The package over the test doubles, with its system module loaded, for the whole run.
struct TSystem {
    testkit::PackageScope Package;
    sor::TCacheManager Manager;
    mub2::TMub2SysDM* DM = nullptr;

    TSystem() {
        for (const char* provider : {"SYSPARAMS", "USERABILITY", "ACCESSMODE", "PROVIDER", "USERS", "DOMEN"})
            Package.Server().Provider(provider);
        DM = vcl::Create<mub2::TMub2SysDM>(vcl::Application);
        sor::SysDM = DM;
        mub2::Mub2SysDM = DM;
        Manager.LoadModule(*DM);
    }
};
TSystem* gSystem = nullptr;

// The system parameters: the module's switch on, and the list.
void SetList(const std::string& list) {
    ril::TNDataStore& params = *gSystem->DM->SysParams;
    params.Clear();
    rtl::Int64 id = 1;
    for (const auto& [name, value] : {std::pair<std::string, std::string>{"economyOnPurchaseEnabled", "1"},
                                      {"economyOnPurchaseEnabled.budgetID", list}}) {
        ril::TNRowItems items(static_cast<std::size_t>(params.FieldCount()), rtl::Null());
        items[static_cast<std::size_t>(params.FieldIndexByName("ID"))] = rtl::Variant(id++);
        items[static_cast<std::size_t>(params.FieldIndexByName("VERSION"))] = rtl::Variant(rtl::Int64(1));
        items[static_cast<std::size_t>(params.FieldIndexByName("NAME"))] = rtl::Variant(name);
        items[static_cast<std::size_t>(params.FieldIndexByName("VALUE"))] =
            value.empty() ? rtl::Null() : rtl::Variant(value);
        params.AddRow(items);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gSystem = new TSystem();  // lives as long as the run
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    fuzz::TInput input(Data, Size);
    const rtl::Int64 budget = input.Value<rtl::Int64>();
    const std::string list = input.Rest();

    gSystem->DM->SetCurBudgetID(budget);
    SetList(list);
    const bool on = gSystem->DM->EconomyOnPurchaseModuleEnabled();

    xml::TXMLDocument doc;
    if (!list.empty() && !doc.LoadXML(list)) {
        FUZZ_CHECK(!on, "a list that is no XML put the module on: " + list);
        return 0;
    }
    if (list.empty()) return 0;
    // The same list naming the current budget as well puts the module on.
    doc.DocumentElement().AppendElement("BUDGET").SetAttribute("BUDGET_ID", std::to_string(budget));
    SetList(doc.XML());
    FUZZ_CHECK(gSystem->DM->EconomyOnPurchaseModuleEnabled(),
               "the list names the budget, yet off: " + doc.XML());
    return 0;
}
