// The column XML of a provider, a system parameter that the server keeps as text, read by the
// expense module into the grid columns (GetProviderColumns) and the per-term column templates
// (GetTermColumns) of a provider. Any text gives columns or none; text that is no XML document
// gives none; a provider column's field name is upper case and there are never more columns than
// column elements; a term template's field name ends in "%d" and its caption in " %s". A TERM_KIND
// that is no integer is the conversion error GetTermColumns documents.
//
// Input: a byte of choices (bit 0: "budget.expassignment.quart" is "1"), then the column XML.
#include <string>
#include <utility>

#include "FuzzSupport.h"
#include "Mub2SorPack/core/Budget_DM.h"
#include "Mub2SorPack/core/Expense_DM.h"
#include "Mub2SorPack/core/Mub2Client_Params.h"
#include "Mub2SorPack/core/Mub2Sys_DM.h"
#include "rtl/SysUtils.h"
#include "sorpack/StdCachedDM.h"
#include "testkit/PackageFixture.h"
#include "vcl/Forms.h"
#include "xml/XMLDoc.h"

namespace {

// The package over the test doubles with the system, profile and expense modules loaded for the
// whole run; the current budget 77 has three years and the plan terms 1 and 2.
struct TModules {
    testkit::PackageScope Package;
    sor::TCacheManager Manager;
    mub2::TMub2SysDM* Sys = nullptr;

    TModules() {
        mub2::InitClientParams();
        Sys = vcl::Create<mub2::TMub2SysDM>(vcl::Application);
        sor::SysDM = Sys;
        mub2::Mub2SysDM = Sys;
        Sys->SetCurBudgetID(77);
        Sys->SetFinYear(2024);
        mub2::BudgetDM = vcl::Create<mub2::TBudgetDM>(vcl::Application);
        mub2::ExpenseDM = vcl::Create<mub2::TExpenseDM>(vcl::Application);
        testkit::ScriptedServer& server = Package.Server();
        for (sor::TStdCachedDM* module :
             std::initializer_list<sor::TStdCachedDM*>{Sys, mub2::BudgetDM, mub2::ExpenseDM})
            for (ril::TNDataStore* store : module->Stores()) server.Provider(store->ProviderName());
        server.Provider("PROVIDER")
            .AddRow({{"ID", "1"}, {"VERSION", "1"}, {"NAME", "LINES"}, {"PARAMS", "lines.columns"}});
        server.Provider("BUDGET").AddRow(
            {{"ID", "77"}, {"VERSION", "1"}, {"FINYEAR", "2024"}, {"PERIOD", "3"}});
        for (const char* term : {"1", "2"})
            server.Provider("PLANTERM")
                .AddRow({{"ID", term},
                         {"VERSION", "1"},
                         {"BUDGET_ID", "77"},
                         {"TERM_KIND", "1"},
                         {"TERM", term},
                         {"TERM_START", "2024-01-01"},
                         {"CAPTION", std::string("Год ") + term}});
        for (sor::TStdCachedDM* module :
             std::initializer_list<sor::TStdCachedDM*>{Sys, mub2::BudgetDM, mub2::ExpenseDM})
            Manager.LoadModule(*module);
    }
};
TModules* gModules = nullptr;

void SetParams(const std::string& Columns, bool Quarters) {
    ril::TNDataStore& params = *gModules->Sys->SysParams;
    params.Clear();
    rtl::Int64 id = 1;
    for (const auto& [name, value] : {std::pair<std::string, std::string>{"lines.columns", Columns},
                                      {"budget.expassignment.quart", Quarters ? "1" : "0"}}) {
        ril::TNRowItems items(static_cast<std::size_t>(params.FieldCount()), rtl::Null());
        items[static_cast<std::size_t>(params.FieldIndexByName("ID"))] = rtl::Variant(id++);
        items[static_cast<std::size_t>(params.FieldIndexByName("VERSION"))] = rtl::Variant(rtl::Int64(1));
        items[static_cast<std::size_t>(params.FieldIndexByName("NAME"))] = rtl::Variant(name);
        items[static_cast<std::size_t>(params.FieldIndexByName("VALUE"))] =
            value.empty() ? rtl::Null() : rtl::Variant(value);
        params.AddRow(items);
    }
}

bool EndsWith(const std::string& Text, const std::string& End) {
    return Text.size() >= End.size() && Text.compare(Text.size() - End.size(), End.size(), End) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gModules = new TModules();  // lives as long as the run
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    fuzz::TInput input(Data, Size);
    const bool quarters = input.Bool();
    const std::string text = input.Rest();
    SetParams(text, quarters);
    mub2::TExpenseDM& expense = *mub2::ExpenseDM;

    const mub2::TProviderColumns columns = expense.GetProviderColumns("LINES");
    mub2::TTermColumns templates;
    bool termKindError = false;
    try {
        templates = expense.GetTermColumns("LINES");
    } catch (const rtl::EConvertError&) {
        termKindError = true;  // a TERM_KIND that is no integer
    }

    xml::TXMLDocument doc;
    if (!doc.LoadXML(text) || doc.DocumentElement().IsNull()) {
        FUZZ_CHECK(columns.empty() && templates.empty() && !termKindError, "columns from no XML: " + text);
        return 0;
    }
    const xml::TXMLElement root = doc.DocumentElement();
    std::size_t fixed = 0, terms = 0;
    for (const char* name : {"ACCCOL", "BUDGRESTCOL", "COL"}) fixed += root.ChildElements(name).size();
    for (const char* name : {"BUDGTERMCOL", "WOSPENDINGCOL", "TERMCOL", "ACCTERMCOL"})
        terms += root.GetElementsByTagName(name).size();
    FUZZ_CHECK(columns.size() <= fixed, "more columns than elements: " + text);
    FUZZ_CHECK(templates.size() <= terms, "more templates than elements: " + text);
    for (const mub2::TProviderColumn& c : columns) {
        FUZZ_CHECK(c.FieldName == rtl::UpperCase(c.FieldName), c.FieldName);
        FUZZ_CHECK(c.Kind == mub2::ckNone || c.Kind == mub2::ckAccounting, c.FieldName);
        FUZZ_CHECK(c.Term_Kind == 0, c.FieldName);
    }
    for (const mub2::TProviderColumn& c : templates) {
        FUZZ_CHECK(EndsWith(c.FieldName, "%d") && EndsWith(c.Caption, " %s"),
                   c.FieldName + " / " + c.Caption);
        FUZZ_CHECK(quarters || !rtl::ContainsStr(c.FieldName, "Q_DISTRIB_AMT"), c.FieldName);
    }
    return 0;
}
