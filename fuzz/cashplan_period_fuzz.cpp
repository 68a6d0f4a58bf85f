// The cash-plan period setting (TMUB2StdDM::GetCashPlanPeriod): the system parameter
// "<name>.budget", an XML list of LINE elements that the server keeps as text, and the plain
// parameter "<name>". Any text of the list gives the period, or rtl::Exception when it is no XML;
// the period is the PERIOD of the first LINE below the root whose BUDGET_ID is the current budget,
// else the plain parameter ("1" when it is not set).
//
// Input: eight bytes of the current budget's identifier, a byte of choices (bit 0: the plain
// parameter is set), then texts separated by a zero byte: the list and the plain parameter.
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "Mub2SorPack/core/MUB2Std_DM.h"
#include "rilpack/Utils.h"
#include "rtl/SysUtils.h"
#include "sorpack/SysDM.h"
#include "testkit/PackageFixture.h"
#include "testkit/StoreFixtures.h"
#include "vcl/Forms.h"
#include "xml/XMLDoc.h"

namespace {

const std::string cName = "cashplan.expense.period";

// The package over the test doubles, with the system and the organisation modules loaded, for the
// whole run.
struct TModules {
    testkit::PackageScope Package;
    sor::TCacheManager Manager;
    sor::TSysDM* Sys = nullptr;
    mub2::TMUB2StdDM* Org = nullptr;

    TModules() {
        Sys = vcl::Create<sor::TSysDM>(vcl::Application);
        sor::SysDM = Sys;
        Org = vcl::Create<mub2::TMUB2StdDM>(vcl::Application);
        sor::StdDM = Org;
        mub2::MUB2StdDM = Org;
        for (sor::TStdCachedDM* module :
             {static_cast<sor::TStdCachedDM*>(Sys), static_cast<sor::TStdCachedDM*>(Org)})
            for (ril::TNDataStore* store : module->Stores()) Package.Server().Provider(store->ProviderName());
        Manager.LoadModule(*Sys);
        Manager.LoadModule(*Org);
    }
};
TModules* gModules = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gModules = new TModules();  // lives as long as the run
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    fuzz::TInput input(Data, Size);
    unsigned char bytes[sizeof(rtl::Int64)] = {};
    for (unsigned char& b : bytes) b = input.Byte();
    rtl::Int64 budget = 0;
    std::memcpy(&budget, bytes, sizeof budget);
    const bool plainSet = input.Bool();
    const std::string list = input.Part();
    const std::string plain = input.Rest();

    gModules->Sys->SetCurBudgetID(budget);
    std::vector<std::vector<std::pair<std::string, std::string>>> params = {
        {{"NAME", cName + ".budget"}, {"VALUE", list}}};
    if (plainSet) params.push_back({{"NAME", cName}, {"VALUE", plain}});
    testkit::ReplaceRows(*gModules->Sys->SysParams, params);

    xml::TXMLDocument doc;
    const bool isXml = list.empty() || doc.LoadXML(list);
    std::string period;
    try {
        period = gModules->Org->GetCashPlanPeriod(cName);
    } catch (const rtl::Exception& e) {
        FUZZ_CHECK(!isXml, "a list that is XML raised: " + e.Message());
        return 0;
    }
    FUZZ_CHECK(isXml, "a list that is no XML gave a period: " + list);
    // The first line of the budget, else the plain parameter.
    std::string expected = plainSet ? plain : std::string("1");
    if (!list.empty()) {
        for (const xml::TXMLElement& line : doc.DocumentElement().GetElementsByTagName("LINE")) {
            rtl::Int64 id = 0;
            if (rtl::TryStrToInt64(ril::GetStrAttr(line, "BUDGET_ID"), id) && id == budget) {
                expected = ril::GetStrAttr(line, "PERIOD");
                break;
            }
        }
    }
    FUZZ_CHECK(period == expected, "period «" + period + "», expected «" + expected + "»");
    return 0;
}
