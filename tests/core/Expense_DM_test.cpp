/*
 * The tests create the expense data module, load it through a cache manager from a scripted
 * server, and compare the result with tables of expected stores, data sets, parameters and code
 * types. The fixture builds the surroundings first: client parameters, the system, organisation
 * and budget modules in their globals, then the expense module and the server's answers. A test
 * adds its rows, calls Load, and then looks at the module, at the global code-type registry in
 * mub2, or at the server's log of fetches. Rows that a load is to see have to be added before it;
 * rows added later arrive with the next fetch. Several tables are compared by position, so their
 * order is part of what is checked.
 */
#include "Mub2SorPack/core/Expense_DM.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

#include "Mub2SorPack/core/BudgetCodeUtils.h"
#include "Mub2SorPack/core/Budget_DM.h"
#include "Mub2SorPack/core/Mub2Client_Params.h"
#include "rtl/SysUtils.h"
#include "sorpack/StdDM.h"
#include "sorpack/SysDM.h"
#include "testkit/PackageFixture.h"
#include "vcl/Builder.h"
#include "vcl/Forms.h"
#include "xml/XMLDoc.h"

namespace {

using mub2::TExpenseDM;
using rtl::Int64;
using rtl::Integer;
using rtl::String;
using rtl::Variant;
using TRow = testkit::ScriptedServer::TTable::TRow;

// The current budget that SetUp gives to the system module. The rows served by AddCode and the
// expected fetch parameters spell the same number as the text "77", so a change here has to be
// made there too.
constexpr Int64 cBudget = 77;
constexpr Int64 cOtherBudget = 78;
constexpr Integer cFinYear = 2024;

// "A,B,C" as its items; "" as none.
std::vector<String> Items(const String& Text) {
    // An empty text has to give an empty list, because stores without parameters are compared with
    // Items("") and their own parameter list is then empty as well.
    std::vector<String> result;
    if (Text.empty()) return result;
    rtl::TStringList list;
    // With the strict delimiter just the comma separates items; the string list would otherwise
    // split at blanks too.
    list.SetStrictDelimiter(true);
    list.SetDelimitedText(Text);
    for (Integer i = 0; i < list.Count(); ++i) result.push_back(list.Strings(i));
    return result;
}

// One row of the code-type catalogue (provider CODETYPE); an empty text is sent as Null.
struct TCatalogueRow {
    Int64 Budget;
    String Name;
    String Mask;
    String Label;
    String Caption;
};

// The code types of the expense module as the tests' server knows them: the store's provider, the
// catalogue's mask and label, one code with its description, and what the registry makes of it.
struct TCodeTypeCase {
    const char* Name;
    const char* Provider;
    const char* Mask;
    const char* Label;
    // The code as it is stored and served, without dots. The mask puts them in: "12345" under
    // "99.999" is shown as "12.345", and "0010203" under "999.99.99" as "001.02.03".
    const char* Code;
    const char* Formatted;  // with dots, as the client parameters have it by default
    // The field that AddCode fills with the description. FUNDSOURCE needs CAPTION here, since its
    // store has no DESCRIPTION field.
    const char* DescriptionField;
    // What the registry reports after a load. For FUNDSOURCE and INDUSTRYCODE this differs from
    // needCheckUnique, which answers true for both and which a later refresh goes by.
    bool CheckUnique;
    // A pointer to member, so that the constant table can name a store before any module exists; a
    // test resolves it on its own module with DM->*c.Store.
    ril::TNDataStore* TExpenseDM::*Store;
};

// ServeCodeTypes numbers the served rows by their position here, 1 to 11. The tests that add
// duplicates therefore use IDs from 100 up.
const TCodeTypeCase cCodeTypes[] = {
    {"KFSR", "KFSR", "99.99", "РзПр", "0102", "01.02", "DESCRIPTION", true, &TExpenseDM::KFSR},
    {"KCSR", "KCSR", "999.99.99", "ЦСР", "0010203", "001.02.03", "DESCRIPTION", true, &TExpenseDM::KCSR},
    {"KVR", "KVR", "999", "ВР", "244", "244", "DESCRIPTION", true, &TExpenseDM::KVR},
    {"KDF", "KDF", "9.99", "ДопФК", "101", "1.01", "DESCRIPTION", true, &TExpenseDM::KDF},
    {"KDE", "KDE", "9.99", "ДопЭК", "102", "1.02", "DESCRIPTION", true, &TExpenseDM::KDE},
    {"KDR", "KDR", "9.99", "ДопКР", "103", "1.03", "DESCRIPTION", true, &TExpenseDM::KDR},
    {"KES", "KES", "9.9.9", "КОСГУ", "226", "2.2.6", "DESCRIPTION", true, &TExpenseDM::KES},
    {"KADM", "KADM", "999", "Гл", "801", "801", "DESCRIPTION", true, &TExpenseDM::KADM},
    {"GRANTINVESTMENT", "GRANTINVESTMENT", "99.99", "КЦ", "0101", "01.01", "DESCRIPTION", false,
     &TExpenseDM::GrantInvestment},
    {"FUNDSOURCE", "FUNDSOURCE", "99", "ИФ", "07", "07", "CAPTION", false, &TExpenseDM::st_FundSource},
    {"INDUSTRYCODE", "INDUSTRYCODE", "99.999", "Отр", "12345", "12.345", "DESCRIPTION", false,
     &TExpenseDM::IndustryCode},
};

// Gives the text both when a code is served and when its description is expected, so the two
// cannot drift apart.
String DescriptionOf(const TCodeTypeCase& c) {
    return String("Описание ") + c.Name;
}

// A cached module of another kind, whose store KI the expense module finds through the manager.
class TOtherDM : public sor::TStdCachedDM {
public:
    using TStdCachedDM::TStdCachedDM;
    ril::TNDataStore* KI = nullptr;

protected:
    void ReadResource() override {
        vcl::TBuilder b(*this);
        // The component name "KI" is what the lookup by name has to match, and the builder stores
        // the new store's address in the member KI, which the test compares with the result.
        b.Create<ril::TNDataStore>(this, nullptr, "KI", &KI, [](ril::TNDataStore& s) {
            sor::SetupCachedStore(s, "KI");
            s.AddFieldDef("CODE", ril::ndtString, 20);
            s.AddFieldDef("DESCRIPTION", ril::ndtString, 255);
        });
    }
};

// The expense module made and loaded as the host does: client parameters installed, the system and
// organisation modules in their globals, the module created into ExpenseDM and loaded by the cache
// manager from the scripted server.
class ExpenseDMTest : public testkit::PackageFixture {
protected:
    void SetUp() override {
        // The registry unit may be set up already. The fixture starts one just when it is not, and
        // then owns it through the optional, which ends it together with the test.
        if (!mub2::BudgetCodeUtilsInitialized()) Unit.emplace();
        mub2::InitClientParams();
        Sys = vcl::Create<sor::TSysDM>(vcl::Application);
        sor::SysDM = Sys;
        // Budget and fiscal year have to stand in the system module before a load, because the
        // module's parameters are filled from them at that time.
        Sys->SetCurBudgetID(cBudget);
        Sys->SetFinYear(cFinYear);
        Std = vcl::Create<sor::TStdDM>(vcl::Application);
        // The organisation module comes before the expense module, whose data set cds_OrgAccount
        // is tied to the account store of this one.
        sor::StdDM = Std;
        // The profile module, whose catalogue the expense module reads its line profile from
        // (empty here: no profile, no lookupers).
        for (const char* provider : {"BUDGET.PROFILE", "BUDGET.PROFILECOORDINATE", "BUDGET.COORDINATE",
                                     "BUDGET.ALTERPROFILECOORDINATE"})
            Server().Provider(provider);
        mub2::BudgetDM = vcl::Create<mub2::TBudgetDM>(vcl::Application);
        mub2::BudgetDM->cds_ProfileCoord->Open();
        // Opening the profile data set may leave requests in the log. Clearing it here lets the
        // tests pair the first logged fetch with the first store of the expense module, the second
        // with the second, and so on.
        Server().ClearRequests();
        DM = vcl::Create<TExpenseDM>(vcl::Application);
        mub2::ExpenseDM = DM;
        // Every provider answers (no rows unless a test adds some); CODETYPE answers by budget.
        for (ril::TNDataStore* store : DM->Stores()) {
            // CODETYPE gets no table of fixed rows, because two stores share that provider and
            // need different answers: CodeType asks for one budget, CodeTypeAllBudget for all of
            // them. ServeCatalogue tells them apart by the parameter.
            if (store->ProviderName() != "CODETYPE") Server().Provider(store->ProviderName());
        }
        Server().On("DATASTORE", "fetch",
                    [this](const xml::TXMLElement& Request) { return ServeCatalogue(Request); });
        // Two mask characters, one standing for digits and one for two letters. Their names in row
        // order give the "9A" that the registry is expected to return after a load.
        Server()
            .Provider("BUDGETMASK")
            .AddRow({{"ID", "1"},
                     {"VERSION", "1"},
                     {"BUDGET_ID", "77"},
                     {"NAME", "9"},
                     {"DICTIONARY", "0123456789"}})
            .AddRow(
                {{"ID", "2"}, {"VERSION", "1"}, {"BUDGET_ID", "77"}, {"NAME", "A"}, {"DICTIONARY", "АБ"}});
    }

    // The catalogue and one code in the store of every code type of cCodeTypes.
    void ServeCodeTypes() {
        // Has to run before Load, since the registration during the load reads both the catalogue
        // and the codes. Each code type gets one catalogue row for budget 77 and one code row.
        Integer id = 1;
        for (const TCodeTypeCase& c : cCodeTypes) {
            Catalogue.push_back({cBudget, c.Name, c.Mask, c.Label, String("Классификатор ") + c.Name});
            AddCode(c, c.Code, DescriptionOf(c), id++);
        }
    }
    // Adds to the rows the provider has already, so calling it twice with the same code makes a
    // duplicate. The budget is fixed at 77, whatever budget the system module holds at the time.
    void AddCode(const TCodeTypeCase& c, const String& Code, const String& Description, Integer Id) {
        Server()
            .Provider(c.Provider)
            .AddRow({{"ID", rtl::IntToStr(Id)},
                     {"VERSION", "1"},
                     {"BUDGET_ID", "77"},
                     {"CODE", Code},
                     {c.DescriptionField, Description}});
    }
    static const TCodeTypeCase& Case(const String& Name) {
        for (const TCodeTypeCase& c : cCodeTypes)
            if (Name == c.Name) return c;
        // A misspelt name stops the test with an exception, as there is no case a reference could
        // be returned to.
        throw rtl::Exception("no case " + Name);
    }

    // CODETYPE: the rows of the budget asked for by BUDGET_ID, all rows when none is asked for.
    String ServeCatalogue(const xml::TXMLElement& Request) {
        if (Request.GetAttribute("provider") != "CODETYPE")
            throw testkit::EUnexpectedRequest("fetch of " + Request.GetAttribute("provider"));
        String budget;
        // Kept apart from the value, because a parameter sent blank and one not sent mean
        // different things: a blank budget matches no row, while no parameter at all lets every
        // row through.
        bool byBudget = false;
        for (const xml::TXMLElement& p : Request.ChildElements("PARAM")) {
            if (p.GetAttribute("name") == "BUDGET_ID") {
                byBudget = true;
                budget = p.GetAttribute("value");
            }
        }
        xml::TXMLDocument doc;
        xml::TXMLElement rows = doc.AppendChild(doc.CreateElement("ROWS"));
        Integer count = 0, id = 0;
        for (const TCatalogueRow& r : Catalogue) {
            // Counted before the filter, so a row has the same ID in the answer for one budget and
            // in the answer for all. The third row is ID 3 even when the first two are skipped.
            ++id;
            if (byBudget && rtl::IntToStr(r.Budget) != budget) continue;
            xml::TXMLElement row = rows.AppendElement("ROW");
            row.SetAttribute("ID", rtl::IntToStr(id));
            row.SetAttribute("VERSION", "1");
            row.SetAttribute("NAME", r.Name);
            row.SetAttribute("CAPTION", r.Caption);
            row.SetAttribute("TREE_MASK", r.Mask);
            row.SetAttribute("CODE_LABEL", r.Label);
            row.SetAttribute("IS_COMMON", "0");
            row.SetAttribute("BUDGET_ID", rtl::IntToStr(r.Budget));
            ++count;
        }
        // The number of rows sent, not the size of the catalogue: with two rows for budget 77 and
        // one for 78, a request for 77 reports 2. The stores keep this header, and a test compares
        // it with their row count.
        rows.SetAttribute("RECORD_COUNT", rtl::IntToStr(count));
        return doc.XML();
    }

    // May be called more than once in a test. Each call sets the parameters, fetches the stores
    // and registers the code types anew, so with a filled catalogue the second call throws.
    void Load() { Manager.LoadModule(*DM); }

    ril::TNDataStore* StoreNamed(const String& Name) const {
        // Null when there is no such component or when it is of another type; callers check for
        // null before they use the result.
        return dynamic_cast<ril::TNDataStore*>(DM->FindComponent(Name));
    }
    ril::TNDataSet* DataSetNamed(const String& Name) const {
        return dynamic_cast<ril::TNDataSet*>(DM->FindComponent(Name));
    }

    // Declared first and therefore destroyed last among these members, so the registry unit
    // outlives the cache manager.
    std::optional<mub2::TBudgetCodeUtilsUnit> Unit;
    sor::TCacheManager Manager;
    // The modules are created with vcl::Application as their owner, and these pointers merely
    // refer to them. A test that frees the module in DM has to reset the pointer itself.
    sor::TSysDM* Sys = nullptr;
    sor::TStdDM* Std = nullptr;
    TExpenseDM* DM = nullptr;
    // Read by ServeCatalogue at every request, not copied into the server. A test can change a row
    // after a load and see the change at the next fetch of the catalogue.
    std::vector<TCatalogueRow> Catalogue;
};

// ---- The resource ----

// The stores as the module declares them, in their order: provider, parameters (name:type, L a
// 64-bit integer, S text), the index definition besides ID, and the fields besides ID and VERSION
// (name:type and length, D a date, C currency).
struct TStoreDef {
    const char* Name;
    const char* Provider;
    const char* Params;
    // Just the value "CODE" is tested, and in both directions: the other stores must not have such
    // an index. The "ID" of FhdPlanStruct counts as no CODE index; its key is checked through
    // KeyFields.
    const char* Index;
    const char* Fields;
};

// The order is compared too: row i is held against the module's store i. cInitParams follows the
// same order, so a store added to the module needs a row at the same place in both tables.
const TStoreDef cStoreDefs[] = {
    {"KCSR", "KCSR", "BUDGET_ID:L", "CODE",
     "BUDGET_ID:L,CODE:S15,DESCRIPTION:S2000,PARENT_CODE:S15,CAPTION:S254,PROGRAM_EXPENSES:L"},
    {"KVR", "KVR", "BUDGET_ID:L", "CODE",
     "BUDGET_ID:L,CODE:S15,DESCRIPTION:S2000,PARENT_CODE:S15,CAPTION:S254"},
    {"KDF", "KDF", "BUDGET_ID:L", "CODE", "BUDGET_ID:L,CODE:S15,DESCRIPTION:S2000,PARENT_CODE:S15"},
    {"KDE", "KDE", "BUDGET_ID:L", "CODE", "BUDGET_ID:L,CODE:S15,DESCRIPTION:S2000,PARENT_CODE:S15"},
    {"KDR", "KDR", "BUDGET_ID:L", "CODE", "BUDGET_ID:L,CODE:S15,DESCRIPTION:S2000,PARENT_CODE:S15"},
    {"Estimate", "ESTIMATE", "BUDGET_ID:L,ORG_ID:L,FINYEAR:L", "",
     "MSGSITE_ID:L,BUDGET_ID:L,ESTKIND_ID:L,ORG_ID:L,PARENT_ID:L,CAPTION:S512,ACCEPT_FLAG:L,ACTUAL_FLAG:L,"
     "TREASURY_FLAG:L,ACCESS_MODE:L,READONLY:L,DEF_LINEGROUP_CODE:L,DEF_MEMGROUP_CODE:L,FINSOURCE_ID:L,"
     "ESTYPE:L,USE_FIN_FLAG:L,UPPER70N:L,PERSONAL_ACCOUNT_FLAG:L,BUDGET_TYPE:L,BRING_ASS_FLAG:L,BRING_LIM_"
     "FLAG:L,INTER_BUDG_TRANS_FLAG:L,DIRECT_APPR_POF_FLAG:L,FACE_ACC:L"},
    {"ConGroup", "CONGROUP", "", "", "CODE:S15,CAPTION:S100,DESCRIPTION:S500"},
    {"ConType", "CONTYPE", "", "", "CAPTION:S100,DESCRIPTION:S500,ISCONTRACT:L"},
    {"FinType", "FINTYPE", "", "",
     "CAPTION:S100,DOCUMENTS_FLAG:L,TREASURY_FLAG:L,ESTIMATES_FLAG:L,VISIBLE_FLAG:L"},
    {"RepKind", "REPKIND", "", "",
     "CAPTION:S100,FINANCE_FLAG:L,CASH_FLAG:L,FACT_FLAG:L,PAYABLES_FLAG:L,RECEIVABLES_FLAG:L,CONTRACTOR_FLAG:"
     "L,EXPENSE_FLAG:L,DESCRIPTION_FLAG:L"},
    {"KFSR", "KFSR", "BUDGET_ID:L", "CODE",
     "BUDGET_ID:L,CODE:S15,DESCRIPTION:S2000,PARENT_CODE:S15,CAPTION:S254"},
    {"EstKind", "ESTKIND", "", "", "CAPTION:S100,FINSOURCE_ID:L"},
    {"ExpBudget", "BUDGET", "", "",
     "FINYEAR:L,TERRITORY_ID:L,REPBOOK_ID:L,BUDGLEVEL_ID:L,PARENT_ID:L,ORG_ID:L,CAPTION:S512,EXECUTOR_ID:L,"
     "CURDATE:D,MAINACC_ID:L,COMMIT_DATE:D,CLOSED_PERIOD:D,BUDGKIND:L,MAINBOOK70N_ID:L,BUDGBOOK70N_ID:L,"
     "PAYORDERACC_ID:L,RECEIVERBOOK70N_ID:L,BALANCEOUTBOOK70N_ID:L,TREASURYBOOK70N_ID:L,CODE:L,IS_CONSBUDGET:"
     "L,COLONY_KIND:L,PERIOD:L,PLANKIND:L,SPECIALFUNDSACC_ID:L,SF_ACCOUNT_ID:L,INPAYMENTACC_ID:L,FINYEAR_"
     "CAPTION:S550,PPO_ID:L,DOMEN_ID:L,ACCESS_MODE:L"},
    {"BudgLevel", "BUDGLEVEL", "", "", "CAPTION:S100,CODE:S2,BUDGTYPE:L,PPO_CODE:S2"},
    {"CodeType", "CODETYPE", "BUDGET_ID:L", "",
     "NAME:S50,CAPTION:S100,TREE_MASK:S30,CODE_LABEL:S100,IS_COMMON:L,BUDGET_ID:L"},
    {"BudgCarry", "BUDGCARRY", "", "", "CAPTION:S100,PLANTERMKIND_ID:L"},
    {"PlanTerm", "PLANTERM", "BUDGET_ID:L", "",
     "BUDGET_ID:L,TERM_KIND:L,TERM:L,TERM_START:D,CAPTION:S100,TERM_END:D"},
    {"LineGroup", "LINEGROUP", "BUDGET_ID:L", "", "BUDGET_ID:L,CODE:L,CAPTION:S100,DESCRIPTION:S255"},
    {"SymbCash", "SYMBCASH", "", "", "DESCRIPTION:S255"},
    {"TermKind", "PLANTERMKIND", "", "", "CAPTION:S255"},
    {"KES", "KES", "BUDGET_ID:L", "CODE",
     "BUDGET_ID:L,CODE:S15,ANAL_KIND:L,DIRECTION:L,DESCRIPTION:S2000,PARENT_CODE:S15,CAPTION:S254"},
    {"KADM", "KADM", "BUDGET_ID:L", "CODE",
     "BUDGET_ID:L,CODE:S15,DESCRIPTION:S2000,PARENT_CODE:S15,CAPTION:S254"},
    {"ConAccSetup", "CONACCSETUP", "BUDGET_ID:L", "", "BUDGET_ID:L,KES_CODE:S15,ACCOUNT_ID:L"},
    {"PlaceOrderMethod", "PLACEORDERMETHOD", "", "", "CAPTION:S100"},
    {"PrimaryDocType", "PRIMARYDOCTYPE", "", "", "CAPTION:S255,DESCRIPTION:S500"},
    {"ConTypeRestriction", "CONTYPERESTRICTION", "", "", "BUDGET_ID:L,CONTYPE_ID:L"},
    {"CodeTypeAllBudget", "CODETYPE", "", "",
     "NAME:S50,CAPTION:S100,TREE_MASK:S30,CODE_LABEL:S100,IS_COMMON:L,BUDGET_ID:L"},
    {"Indicator", "INDICATOR", "BUDGET_ID:L", "",
     "BUDGET_ID:L,CAPTION:S3000,INDICATORGROUP_ID:L,INDICATORGROUP_CAPTION:S256"},
    {"IndustryCode", "INDUSTRYCODE", "BUDGET_ID:L", "",
     "BUDGET_ID:L,CAPTION:S3000,PARENT_ID:L,CODE:S17,ORG_ID:L,DESCRIPTION:S2000,PARENT_CODE:S17"},
    {"GrantInvestment", "GRANTINVESTMENT", "BUDGET_ID:L", "",
     "BUDGET_ID:L,CAPTION:S3000,CODE:S20,ORG_ID:L,FTYPE:L,DESCRIPTION:S2000,PARENT_CODE:S20,CONTROLFK:L,PL_"
     "FAIP_OBJ_ID:L"},
    {"BudgetOrgAccount", "BUDGETORGACCOUNT", "BUDGET_ID:L", "",
     "BUDGET_ID:L,BUDGETORGACCOUNTTYPE_ID:L,ORGACCOUNT_ID:L,UNCLASSIFIED_ID:L"},
    {"FhdPlanStruct", "FHDPLANSTRUCT",
     "BUDGET_ID:L,VIEW_ALL:L,PURPOSEFULGRANT_ID:S,KFSR_CODE:S,KCSR_CODE:S,KVR_CODE:S,KESR_CODE:S,KADMR_CODE:"
     "S,KDF_CODE:S,KDE_CODE:S,KDR_CODE:S,FSR_ID:S,ORG_ID:S,FTYPE:L",
     "ID", "ORG_ID:L,FTYPE:L,STRUCT_NAME:S600"},
    {"IndicatorGroup", "INDICATORGROUP", "", "", "CAPTION:S256"},
    {"BudgetMask", "BUDGETMASK", "BUDGET_ID:L", "", "BUDGET_ID:L,NAME:S8,DICTIONARY:S255"},
    {"TariffOnService", "TARIFFONSERVICE", "BUDGET_ID:L", "",
     "BUDGET_ID:L,ORG_ID:L,MANAGER_ID:L,ORG_CAPTION:S255,MANAGER_CAPTION:S255,STATESERVICE_ID:L,STATESERVICE_"
     "CODE:S20,TARIFF:C,KESR_CODE:S15,INDUSTRYCODE_ID:L,FSR_ID:L,GRANTINVESTMENT_ID:L,STATESERVICE_NAME:S255,"
     "AVAILABLE:L"},
    {"IndustryCodeAll", "INDUSTRYCODE", "BUDGET_ID:L,SHOW_ALL:L", "",
     "BUDGET_ID:L,CAPTION:S3000,PARENT_ID:L,CODE:S17,ORG_ID:L,DESCRIPTION:S2000,PARENT_CODE:S17"},
    {"DocTypeCode", "DOCTYPECODE", "GOODS_ID:S", "", "CODE:S2,CAPTION:S1000"},
    {"st_FundSource", "FUNDSOURCE", "BUDGET_ID:L", "",
     "BUDGET_ID:L,CAPTION:S3000,CODE:S20,PERMISSION_TYPE_ID:L"},
    {"GrantInvestmentAll", "GRANTINVESTMENT", "BUDGET_ID:L,SHOW_ALL:L", "",
     "BUDGET_ID:L,CAPTION:S3000,CODE:S20,ORG_ID:L,FTYPE:L,DESCRIPTION:S2000,PARENT_CODE:S20,CONTROLFK:L,PL_"
     "FAIP_OBJ_ID:L"},
};

String TypeText(ril::TNDataType Type, Integer Size) {
    // Normalizing first folds variants of a type into one, so the switch needs few cases. Both
    // integer kinds give "L", which means that the tables do not tell them apart.
    switch (ril::NormalizeDataType(Type)) {
        case ril::ndtInteger:
        case ril::ndtLargeInt:
            return "L";
        case ril::ndtDateTime:
            return "D";
        case ril::ndtCurrency:
            return "C";
        case ril::ndtString:
            // Parameters are passed with size 0 and give a bare "S"; a field of 15 characters
            // gives "S15".
            return "S" + (Size ? rtl::IntToStr(Size) : String());
        default:
            // A text that no table contains, so an unexpected type shows up as a mismatch in the
            // compared lists.
            return "?";
    }
}

// Works on the module as created, without a load: what is compared is what the resource declares.
// The check of the count has to abort the test, because the loop uses one index for both lists.
TEST_F(ExpenseDMTest, ResourceDeclaresEveryStoreAsItsProviderServesIt) {
    const std::vector<ril::TNDataStore*> stores = DM->Stores();
    ASSERT_EQ(stores.size(), std::size(cStoreDefs));
    for (std::size_t i = 0; i < stores.size(); ++i) {
        const TStoreDef& def = cStoreDefs[i];
        ril::TNDataStore& s = *stores[i];
        SCOPED_TRACE(def.Name);
        EXPECT_EQ(s.Name(), def.Name);
        EXPECT_EQ(s.ProviderName(), def.Provider);
        EXPECT_EQ(s.PacketSize(), -1);
        EXPECT_TRUE(s.HeadersUtilized());
        EXPECT_EQ(s.IndexFields(), "ID");

        std::vector<String> params;
        for (Integer p = 0; p < s.Params().Count(); ++p)
            params.push_back(s.Params()[p].Name() + ":" + TypeText(s.Params()[p].DataType(), 0));
        EXPECT_EQ(params, Items(def.Params));

        // The next loop reads fields 0 and 1 without looking, so a store with fewer fields has to
        // end the test here.
        ASSERT_GE(s.FieldCount(), 2);
        for (Integer f = 0; f < 2; ++f) {
            EXPECT_EQ(s.FieldDefs()[f].Name(), f == 0 ? "ID" : "VERSION");
            EXPECT_EQ(s.FieldDefs()[f].DataType(), ril::ndtLargeInt);
            EXPECT_TRUE(s.FieldDefs()[f].FetchRequired());
        }
        std::vector<String> fields;
        // Starts after ID and VERSION, which lead each store and are left out of the table. For
        // ConGroup this builds CODE:S15, CAPTION:S100 and DESCRIPTION:S500.
        for (Integer f = 2; f < s.FieldCount(); ++f)
            fields.push_back(s.FieldDefs()[f].Name() + ":" +
                             TypeText(s.FieldDefs()[f].DataType(), s.FieldDefs()[f].Size()));
        EXPECT_EQ(fields, Items(def.Fields));

        ril::TNIndexDefs& indexes = s.IndexDefs();
        EXPECT_EQ(indexes.FindKey("CODE", false) != nullptr, String(def.Index) == "CODE");
        EXPECT_NE(indexes.FindKey("ID", false), nullptr);
        EXPECT_EQ(s.KeyFields(), String(def.Name) == "FhdPlanStruct" ? "ID" : "");
    }
}

// One load makes exactly one fetch for each store, in the order of Stores(). The account store
// behind cds_OrgAccount belongs to the organisation module and causes no fetch here.
TEST_F(ExpenseDMTest, FetchesAskForTheStoresFieldsAndReadTheirRecordCount) {
    ServeCodeTypes();
    Load();
    const std::vector<ril::TNDataStore*> stores = DM->Stores();
    const auto fetches = Server().Fetches();
    ASSERT_EQ(fetches.size(), stores.size());
    for (std::size_t i = 0; i < stores.size(); ++i) {
        SCOPED_TRACE(stores[i]->Name());
        EXPECT_EQ(fetches[i].Provider, stores[i]->ProviderName());
        EXPECT_EQ(fetches[i].Fields, stores[i]->GetFieldNames());
        const Variant count = stores[i]->GetHeaderValue("RECORD_COUNT");
        // The header arrives as text in an XML attribute, so its type is checked as well as its
        // value: the store has to hand it out as a 64-bit integer.
        EXPECT_EQ(rtl::VarType(count), rtl::varInt64);
        EXPECT_EQ(count.AsInt64(), stores[i]->RowCount());
    }
    // Most stores are empty in this test, and a count of zero would match even if no rows were
    // read. KFSR has the one row that ServeCodeTypes added.
    EXPECT_EQ(DM->KFSR->RowCount(), 1);
}

// The data sets in their order: store and persistent fields (by field name) in order.
struct TDataSetDef {
    const char* Name;
    const char* Store;
    const char* Fields;
};

// The data sets are looked up by name, so the order of these rows is free. The order of the names
// inside Fields is compared with the persistent fields and does matter.
const TDataSetDef cDataSetDefs[] = {
    {"cds_PlanTerm_", "PlanTerm", "ID,VERSION,BUDGET_ID,TERM,TERM_START,CAPTION,TERM_KIND,TERM_END"},
    {"cds_Budget_", "ExpBudget",
     "ID,TERRITORY_ID,COMMIT_DATE,ORG_ID,CAPTION,FINYEAR,PARENT_ID,CURDATE,CLOSED_PERIOD,MAINACC_ID,REPBOOK_"
     "ID,BUDGLEVEL_ID,BUDGKIND,MAINBOOK70N_ID,BUDGBOOK70N_ID,PAYORDERACC_ID,CODE,IS_CONSBUDGET,COLONY_KIND,"
     "PERIOD,PLANKIND,SPECIALFUNDSACC_ID,SF_ACCOUNT_ID,INPAYMENTACC_ID,RECEIVERBOOK70N_ID,PPO_ID,DOMEN_ID,"
     "ACCESS_MODE"},
    {"cds_FinType_", "FinType", "ID,DOCUMENTS_FLAG,TREASURY_FLAG,ESTIMATES_FLAG,VISIBLE_FLAG,CAPTION"},
    {"cds_Estimate_", "Estimate",
     "ID,ESTKIND_ID,ORG_ID,PARENT_ID,CAPTION,ACCEPT_FLAG,ACTUAL_FLAG,TREASURY_FLAG,lkEstKindCaption,ACCESS_"
     "MODE,MSGSITE_ID,BUDGET_ID,READONLY,DEF_LINEGROUP_CODE,DEF_MEMGROUP_CODE,FINSOURCE_ID,ESTYPE,USE_FIN_"
     "FLAG,UPPER70N,PERSONAL_ACCOUNT_FLAG,BUDGET_TYPE,BRING_ASS_FLAG,BRING_LIM_FLAG,INTER_BUDG_TRANS_FLAG,"
     "DIRECT_APPR_POF_FLAG,FACE_ACC"},
    {"cds_EstKind_", "EstKind", "ID,CAPTION,FINSOURCE_ID"},
    {"LineGroup_cds", "LineGroup", "ID,BUDGET_ID,CODE,CAPTION"},
    {"cds_CodeType_", "CodeType", "ID,VERSION,NAME,CAPTION,TREE_MASK,CODE_LABEL,IS_COMMON,BUDGET_ID"},
    {"cds_SymbCash_", "SymbCash", "ID,DESCRIPTION"},
    {"cds_BudgCarry_", "BudgCarry", "VERSION,CAPTION,ID,PLANTERMKIND_ID"},
    {"cds_TermKind_", "TermKind", "ID,VERSION,CAPTION"},
    {"cds_Congroup_", "ConGroup", "ID,VERSION,CODE,CAPTION,DESCRIPTION"},
    {"cds_BudgLevel_", "BudgLevel", "ID,VERSION,CAPTION,CODE,BUDGTYPE,PPO_CODE"},
    {"cds_OrgAccount", "StdDM.OrgAccount", "ID,VERSION,BUDGET_FLAG,HAS_PERMISSION,ORGACCTYPE_ID"},
    {"cds_PrimaryDocType_", "PrimaryDocType", "ID,VERSION,CAPTION,DESCRIPTION"},
    {"cds_KES", "KES", "ID,BUDGET_ID,CODE,VERSION,ANAL_KIND,DIRECTION,DESCRIPTION,PARENT_CODE,CAPTION"},
    {"cds_KDE", "KDE", "ID,BUDGET_ID,CODE,VERSION,DESCRIPTION,PARENT_CODE"},
    {"cds_ConType_", "ConType", "ID,VERSION,CAPTION,DESCRIPTION,ISCONTRACT"},
    {"cds_Indicator_", "Indicator", "ID,VERSION,BUDGET_ID,CAPTION,INDICATORGROUP_ID,INDICATORGROUP_CAPTION"},
    {"cds_IndustryCode_", "IndustryCode", "ID,VERSION,BUDGET_ID,CAPTION,PARENT_ID,CODE,ORG_ID"},
    {"cds_GrantInvestment_", "GrantInvestment",
     "ID,VERSION,BUDGET_ID,CAPTION,CODE,ORG_ID,FTYPE,PL_FAIP_OBJ_ID"},
    {"cds_BudgetOrgAccount_", "BudgetOrgAccount", "ID,BUDGETORGACCOUNTTYPE_ID,ORGACCOUNT_ID,UNCLASSIFIED_ID"},
    {"cds_FhdPlanStruct_", "FhdPlanStruct", "ID,VERSION,ORG_ID,FTYPE,STRUCT_NAME"},
    {"cds_KCSR", "KCSR", "ID,BUDGET_ID,CODE,VERSION,DESCRIPTION,PARENT_CODE,CAPTION,PROGRAM_EXPENSES"},
    {"cds_KADM", "KADM", "ID,BUDGET_ID,CODE,VERSION,DESCRIPTION,PARENT_CODE,CAPTION"},
    {"cds_KFSR", "KFSR", "ID,BUDGET_ID,CODE,VERSION,DESCRIPTION,PARENT_CODE,CAPTION"},
    {"cds_KVR", "KVR", "ID,BUDGET_ID,CODE,VERSION,DESCRIPTION,PARENT_CODE,CAPTION"},
    {"cds_IndicatorGroup_", "IndicatorGroup", "ID,VERSION,CAPTION"},
    {"cds_BudgetMask_", "BudgetMask", "ID,VERSION,BUDGET_ID,NAME,DICTIONARY"},
    {"cds_DocTypeCode_", "DocTypeCode", "ID,VERSION,CODE,CAPTION"},
    {"cds_TariffOnService", "TariffOnService",
     "ID,VERSION,BUDGET_ID,ORG_ID,MANAGER_ID,ORG_CAPTION,MANAGER_CAPTION,STATESERVICE_ID,STATESERVICE_CODE,"
     "TARIFF,KESR_CODE,INDUSTRYCODE_ID,FSR_ID,GRANTINVESTMENT_ID,STATESERVICE_NAME,AVAILABLE"},
    {"cds_IndustryCodeAll_", "IndustryCodeAll", "ID,VERSION,BUDGET_ID,CAPTION,PARENT_ID,CODE,ORG_ID"},
    {"cds_fundsource", "st_FundSource", "ID,VERSION,BUDGET_ID,CAPTION,CODE,PERMISSION_TYPE_ID"},
    {"cds_GrantInvestmentAll_", "GrantInvestmentAll",
     "ID,VERSION,BUDGET_ID,CAPTION,CODE,ORG_ID,FTYPE,PL_FAIP_OBJ_ID"},
};

// Fields whose components have names of their own.
const std::map<String, String> cOwnNames = {
    {"cds_Indicator_.ID", "LargeintField1"},          {"cds_Indicator_.VERSION", "LargeintField2"},
    {"cds_Indicator_.BUDGET_ID", "LargeintField3"},   {"cds_Indicator_.CAPTION", "StringField1"},
    {"cds_BudgetMask_.ID", "LargeintField11"},        {"cds_BudgetMask_.VERSION", "LargeintField12"},
    {"cds_BudgetMask_.BUDGET_ID", "LargeintField14"},
};

TEST_F(ExpenseDMTest, ResourceDeclaresEveryDataSetWithItsPersistentFields) {
    // The loop over the table cannot notice a data set that the table does not list. Counting the
    // data sets among the module's components does.
    Integer dataSets = 0;
    for (Integer i = 0; i < DM->ComponentCount(); ++i)
        dataSets += dynamic_cast<ril::TNDataSet*>(DM->Components(i)) ? 1 : 0;
    EXPECT_EQ(dataSets, static_cast<Integer>(std::size(cDataSetDefs)));

    for (const TDataSetDef& def : cDataSetDefs) {
        SCOPED_TRACE(def.Name);
        ril::TNDataSet* d = DataSetNamed(def.Name);
        ASSERT_NE(d, nullptr);
        const String storeName = def.Store;
        // One data set lies over a store of the organisation module, marked in the table by the
        // prefix StdDM. StoreNamed searches the expense module alone and would not find it.
        ril::TNDataStore* store = storeName == "StdDM.OrgAccount" ? Std->OrgAccount : StoreNamed(storeName);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(d->DataStore(), store);
        // Plan terms are kept by start date with the ID to settle equal dates; the other data sets
        // are kept by ID.
        EXPECT_EQ(d->IndexFields(), String(def.Name) == "cds_PlanTerm_" ? "TERM_START;ID" : "ID");
        EXPECT_TRUE(d->ValidateRequiredFields());
        const bool readOnly = String(def.Name) == "cds_Estimate_" || String(def.Name) == "cds_FhdPlanStruct_";
        EXPECT_EQ(d->ReadOnly(), readOnly);
        EXPECT_FALSE(d->Active());

        std::vector<String> fields;
        for (vcl::TField* f : d->Fields()) {
            fields.push_back(f->FieldName());
            EXPECT_EQ(f->Owner(), DM);
            // A field component is normally named after its data set and its field: "cds_KES" and
            // "CODE" make "cds_KESCODE". The exceptions stand in cOwnNames under the two names
            // joined by a dot, as in "cds_Indicator_.ID".
            auto own = cOwnNames.find(d->Name() + "." + f->FieldName());
            EXPECT_EQ(f->Name(), own != cOwnNames.end() ? own->second : d->Name() + f->FieldName());
            // The lookup field lkEstKindCaption has no counterpart in the store, so after its name
            // and owner there is nothing more to compare.
            if (f->FieldKind() != vcl::fkData) continue;
            const ril::TNFieldDef* sdef = store->FieldDefs().Find(f->FieldName());
            if (!sdef) {
                // Only the organisation module's own descendant adds BUDGET_FLAG to its account store.
                EXPECT_EQ(f->Name(), "cds_OrgAccountBUDGET_FLAG");
                continue;
            }
            // Text fields carry a length of their own, which has to agree with the length in the
            // store. For the other types the size is not compared.
            if (f->DataType() == vcl::ftWideString) {
                EXPECT_EQ(f->Size(), sdef->Size()) << f->Name();
            }
        }
        EXPECT_EQ(fields, Items(def.Fields));
    }
}

TEST_F(ExpenseDMTest, PersistentFieldsAreOfTheirStoreFieldsKinds) {
    struct TKindCase {
        vcl::TField* Field;
        vcl::TFieldType Type;
    };
    // One or more samples of each kind: integers become ftLargeint, dates ftDateTime, texts
    // ftWideString and the currency field TARIFF becomes ftBCD. LargeintField14 and StringField1
    // are fields with names of their own.
    const TKindCase cases[] = {
        {DM->cds_PlanTerm_ID, vcl::ftLargeint},
        {DM->cds_PlanTerm_TERM_START, vcl::ftDateTime},
        {DM->cds_PlanTerm_CAPTION, vcl::ftWideString},
        {DM->cds_TariffOnServiceTARIFF, vcl::ftBCD},
        {DM->cds_KESCODE, vcl::ftWideString},
        {DM->cds_Budget_CURDATE, vcl::ftDateTime},
        {DM->LargeintField14, vcl::ftLargeint},
        {DM->StringField1, vcl::ftWideString},
        {DM->cds_OrgAccountBUDGET_FLAG, vcl::ftLargeint},
    };
    for (const TKindCase& c : cases) {
        ASSERT_NE(c.Field, nullptr);
        SCOPED_TRACE(c.Field->Name());
        EXPECT_EQ(c.Field->DataType(), c.Type);
        // The member of the class and the component found under its name have to be one and the
        // same object; otherwise code that uses the member and code that searches by name would
        // work on different fields.
        EXPECT_EQ(DM->FindComponent(c.Field->Name()), c.Field);
    }
    EXPECT_EQ(DM->StringField1->Size(), 3000);
    EXPECT_EQ(DM->cds_KESCODE->DataSet(), DM->cds_KES);
}

TEST_F(ExpenseDMTest, FieldsCarryTheirDisplayLabels) {
    const std::pair<vcl::TField*, const char*> cases[] = {
        {DM->cds_Budget_CAPTION, "Наименование"},
        {DM->cds_Budget_MAINACC_ID, "Основной бюджетный счет"},
        {DM->cds_Budget_INPAYMENTACC_ID, "Счет для учета поступлений"},
        {DM->cds_Budget_PPO_ID, "ППО"},
        {DM->cds_Budget_DOMEN_ID, "Домен"},
        {DM->cds_Estimate_READONLY, "Только чтение"},
        {DM->cds_Estimate_UPPER70N, "Бланк расходов первого уровня по 70н"},
        {DM->cds_CodeType_IS_COMMON, "Общий"},
        {DM->cds_FhdPlanStruct_STRUCT_NAME, "Структура"},
        {DM->cds_Budget_ORG_ID, "ORG_ID"},
    };
    // The last case has no label of its own, and there DisplayLabel falls back to the field name
    // ORG_ID.
    for (const auto& [field, label] : cases) EXPECT_EQ(field->DisplayLabel(), label) << field->Name();
}

TEST_F(ExpenseDMTest, EstimatesShowTheirKindsCaptionAndRefuseChanges) {
    // Kind 3 is served and kind 4 is not, so of the two estimates one finds its caption and the
    // other does not.
    Server().Provider("ESTKIND").AddRow({{"ID", "3"}, {"VERSION", "1"}, {"CAPTION", "Смета учреждения"}});
    Server()
        .Provider("ESTIMATE")
        .AddRow({{"ID", "10"}, {"VERSION", "1"}, {"ESTKIND_ID", "3"}, {"CAPTION", "Смета 1"}})
        .AddRow({{"ID", "11"}, {"VERSION", "1"}, {"ESTKIND_ID", "4"}, {"CAPTION", "Смета 2"}});
    Load();
    vcl::TField* kind = DM->cds_Estimate_lkEstKindCaption;
    EXPECT_EQ(kind->FieldKind(), vcl::fkLookup);
    EXPECT_EQ(kind->LookupDataSet(), DM->cds_EstKind_);
    EXPECT_EQ(kind->Size(), 100);
    ASSERT_TRUE(DM->cds_Estimate_->Active());
    ASSERT_TRUE(DM->cds_EstKind_->Active());
    // Starts with the estimate that has no kind, then moves to the one that has. The caption
    // appearing on the second move shows that the lookup is worked out anew for each record.
    DM->cds_Estimate_->Last();
    EXPECT_TRUE(kind->IsNull());  // no kind 4
    DM->cds_Estimate_->First();
    EXPECT_EQ(kind->AsString(), "Смета учреждения");
    EXPECT_EQ(DM->cds_EstKind_->RecNo(), 1);
    // The data set is declared read-only, so Edit has to throw, and the refusal must not leave the
    // data set in an editing state.
    EXPECT_ANY_THROW(DM->cds_Estimate_->Edit());
    EXPECT_EQ(DM->cds_Estimate_->State(), vcl::dsBrowse);
}

TEST_F(ExpenseDMTest, ANewContractTypeIsAContractUnlessSaidOtherwise) {
    Load();
    DM->cds_ConType_->Open();
    DM->cds_ConType_->Append();
    // The value 1 is set on the new record before anyone has typed anything, while the caption
    // stays Null: the default touches the contract flag and does not fill the rest.
    EXPECT_EQ(DM->cds_ConType_ISCONTRACT->AsLargeInt(), 1);
    EXPECT_TRUE(DM->cds_ConType_CAPTION->IsNull());
    // Drops the new record, so that nothing is posted.
    DM->cds_ConType_->Cancel();
}

TEST_F(ExpenseDMTest, PlanTermsAreShownByTheirStart) {
    // Served in the order 1, 3, 2, which is neither the order by ID nor the one by date. Two terms
    // start on 2024-01-01, and ID 2 goes before ID 3; the July term with the lowest ID comes last.
    Server()
        .Provider("PLANTERM")
        .AddRow({{"ID", "1"}, {"VERSION", "1"}, {"TERM_START", "2024-07-01"}, {"CAPTION", "III"}})
        .AddRow({{"ID", "3"}, {"VERSION", "1"}, {"TERM_START", "2024-01-01"}, {"CAPTION", "I (b)"}})
        .AddRow({{"ID", "2"}, {"VERSION", "1"}, {"TERM_START", "2024-01-01"}, {"CAPTION", "I (a)"}});
    Load();
    DM->cds_PlanTerm_->Open();
    std::vector<String> captions;
    for (DM->cds_PlanTerm_->First(); !DM->cds_PlanTerm_->Eof(); DM->cds_PlanTerm_->Next())
        captions.push_back(DM->cds_PlanTerm_CAPTION->AsString());
    EXPECT_EQ(captions, (std::vector<String>{"I (a)", "I (b)", "III"}));
}

TEST_F(ExpenseDMTest, LoadingOpensEveryDataSetOverTheModulesOwnStores) {
    ServeCodeTypes();
    Load();
    for (Integer i = 0; i < DM->ComponentCount(); ++i) {
        auto* d = dynamic_cast<ril::TNDataSet*>(DM->Components(i));
        if (!d) continue;
        EXPECT_EQ(d->Active(), d != DM->cds_OrgAccount)
            << d->Name();  // the organisation module is not loaded
    }
    // No test code moved the data set, so after the load it stands on the first record.
    EXPECT_EQ(DM->cds_KFSRCODE->AsString(), "0102");
    EXPECT_EQ(DM->cds_fundsourceCAPTION->AsString(), DescriptionOf(Case("FUNDSOURCE")));
}

// ---- Init ----

// The parameters every store's fetch carried, as name=value.
const std::pair<const char*, const char*> cInitParams[] = {
    {"KCSR", "BUDGET_ID=77"},
    {"KVR", "BUDGET_ID=77"},
    {"KDF", "BUDGET_ID=77"},
    {"KDE", "BUDGET_ID=77"},
    {"KDR", "BUDGET_ID=77"},
    {"Estimate", "BUDGET_ID=,ORG_ID=,FINYEAR=2024"},
    {"ConGroup", ""},
    {"ConType", ""},
    {"FinType", ""},
    {"RepKind", ""},
    {"KFSR", "BUDGET_ID=77"},
    {"EstKind", ""},
    {"ExpBudget", ""},
    {"BudgLevel", ""},
    {"CodeType", "BUDGET_ID=77"},
    {"BudgCarry", ""},
    {"PlanTerm", "BUDGET_ID=77"},
    {"LineGroup", "BUDGET_ID=77"},
    {"SymbCash", ""},
    {"TermKind", ""},
    {"KES", "BUDGET_ID=77"},
    {"KADM", "BUDGET_ID=77"},
    {"ConAccSetup", "BUDGET_ID="},
    {"PlaceOrderMethod", ""},
    {"PrimaryDocType", ""},
    {"ConTypeRestriction", ""},
    {"CodeTypeAllBudget", ""},
    {"Indicator", "BUDGET_ID=77"},
    {"IndustryCode", "BUDGET_ID=77"},
    {"GrantInvestment", "BUDGET_ID=77"},
    {"BudgetOrgAccount", "BUDGET_ID=77"},
    {"FhdPlanStruct",
     "BUDGET_ID=77,VIEW_ALL=,PURPOSEFULGRANT_ID=,KFSR_CODE=,KCSR_CODE=,KVR_CODE=,KESR_CODE=,KADMR_CODE=,KDF_"
     "CODE=,KDE_CODE=,KDR_CODE=,FSR_ID=,ORG_ID=,FTYPE="},
    {"IndicatorGroup", ""},
    {"BudgetMask", "BUDGET_ID=77"},
    {"TariffOnService", "BUDGET_ID=77"},
    {"IndustryCodeAll", "BUDGET_ID=77,SHOW_ALL=1"},
    {"DocTypeCode", "GOODS_ID="},
    {"st_FundSource", "BUDGET_ID=77"},
    {"GrantInvestmentAll", "BUDGET_ID=77,SHOW_ALL=1"},
};

// Position i ties the store, its fetch and its row in cInitParams together. A name with nothing
// after the sign, such as "ORG_ID=", means that the parameter is sent but blank; the comparison of
// whole maps also fails on a parameter too many.
TEST_F(ExpenseDMTest, InitSetsTheBudgetTheFiscalYearAndShowAllAndLeavesTheRestAlone) {
    Load();
    const std::vector<ril::TNDataStore*> stores = DM->Stores();
    const auto fetches = Server().Fetches();
    ASSERT_EQ(fetches.size(), std::size(cInitParams));
    Integer withBudget = 0;
    for (std::size_t i = 0; i < fetches.size(); ++i) {
        SCOPED_TRACE(cInitParams[i].first);
        EXPECT_EQ(stores[i]->Name(), cInitParams[i].first);
        std::map<String, String> expected;
        for (const String& item : Items(cInitParams[i].second)) {
            // Positions count from 1. In "BUDGET_ID=77" the sign is at 10, so the name is the 9
            // characters before it and the value starts at 11; for "BUDGET_ID=" the value comes
            // out empty.
            const Integer eq = rtl::Pos("=", item);
            expected[rtl::Copy(item, 1, eq - 1)] = rtl::Copy(item, eq + 1);
        }
        EXPECT_EQ(fetches[i].Params, expected);
        auto budget = fetches[i].Params.find("BUDGET_ID");
        withBudget += budget != fetches[i].Params.end() && budget->second == "77" ? 1 : 0;
    }
    // Of the 23 stores with a BUDGET_ID parameter, 21 get the current budget. Estimate and
    // ConAccSetup send theirs blank.
    EXPECT_EQ(withBudget, 21);
}

TEST_F(ExpenseDMTest, InitTakesTheBudgetOfEachLoad) {
    Load();
    // The system module is changed between the two loads, so the values 78 and 2025 can come only
    // from the second one. The budget of Estimate stays blank also then.
    Sys->SetCurBudgetID(cOtherBudget);
    Sys->SetFinYear(2025);
    Server().ClearRequests();
    Load();  // the catalogue is empty: nothing is registered, so nothing is refused either
    EXPECT_EQ(DM->KFSR->Params().ParamByName("BUDGET_ID").AsString(), "78");
    EXPECT_EQ(DM->Estimate->Params().ParamByName("FINYEAR").AsString(), "2025");
    EXPECT_EQ(DM->Estimate->Params().ParamByName("BUDGET_ID").AsString(), "");
    EXPECT_EQ(Server().FetchCount("KFSR"), 1);
}

// ---- Code types ----

TEST_F(ExpenseDMTest, LoadingRegistersTheCodeTypesOfTheCatalogueAndTheBudgetMasks) {
    ServeCodeTypes();
    Load();
    for (const TCodeTypeCase& c : cCodeTypes) {
        SCOPED_TRACE(c.Name);
        const mub2::TCodeType* type = mub2::FindCodeType(c.Name);
        // Has to abort the test on null, because the lines below use the pointer.
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->DataStore(), DM->*c.Store);
        EXPECT_EQ(type->CheckUnique(), c.CheckUnique);
        EXPECT_EQ(type->TreeMask(), c.Mask);
        EXPECT_EQ(type->CodeCaption(), String("Классификатор ") + c.Name);
        EXPECT_EQ(mub2::GetCodeLabel(c.Name), c.Label);
        EXPECT_EQ(mub2::GetFormattedCode(c.Name, c.Code), c.Formatted);
        EXPECT_EQ(mub2::GetCodeDescription(c.Name, c.Code), DescriptionOf(c));
    }
    // Equal sizes show that nothing beyond the table was registered, which the loop alone would
    // not reveal.
    EXPECT_EQ(mub2::RegisteredCodeTypes().size(), std::size(cCodeTypes));
    EXPECT_EQ(mub2::BudgetMasks()->DataStore(), DM->BudgetMask);
    EXPECT_EQ(mub2::GetBudgetMaskNameChars(), "9A");
}

TEST_F(ExpenseDMTest, ANameTheCatalogueLacksIsNotRegisteredAndNothingIsReported) {
    ServeCodeTypes();
    // Takes out one type that checks uniqueness and one that does not. The other nine still have
    // to be registered, including those that come after a skipped name.
    std::erase_if(Catalogue,
                  [](const TCatalogueRow& r) { return r.Name == "KDR" || r.Name == "INDUSTRYCODE"; });
    Catalogue.push_back({cOtherBudget, "KDR", "99", "чужой", ""});  // another budget's row does not count
    EXPECT_NO_THROW(Load());
    EXPECT_EQ(mub2::FindCodeType("KDR"), nullptr);
    EXPECT_EQ(mub2::FindCodeType("INDUSTRYCODE"), nullptr);
    // Asking for the mask of a name that is not registered gives an empty text and no error.
    EXPECT_EQ(mub2::GetCodeMask("KDR"), "");
    EXPECT_NE(mub2::FindCodeType("KES"), nullptr);
    EXPECT_NE(mub2::FindCodeType("FUNDSOURCE"), nullptr);
    EXPECT_EQ(mub2::RegisteredCodeTypes().size(), std::size(cCodeTypes) - 2);
}

TEST_F(ExpenseDMTest, ASecondLoadStopsAtTheFirstCodeTypeRegisteredAlready) {
    ServeCodeTypes();
    Load();
    try {
        Load();
        FAIL() << "the second load registered KFSR again";
    } catch (const rtl::Exception& e) {
        // KFSR is the first type to be registered, so it is the one refused. The message is built
        // from the caption in the catalogue, "Классификатор KFSR", and not from the bare name.
        EXPECT_EQ(String(e.what()), "Классификатор KFSR уже зарегистрирован");
    }
    // The refusal takes nothing away: all 11 types from the first load are still registered.
    EXPECT_EQ(mub2::RegisteredCodeTypes().size(), std::size(cCodeTypes));
}

TEST_F(ExpenseDMTest, DuplicateCodesOfAUniqueTypeEndTheRegistrationThere) {
    ServeCodeTypes();
    // The same code as the row ServeCodeTypes added, under the ID 100. KCSR checks uniqueness, so
    // its registration throws during the load. KFSR came before it and stays; the types after it
    // are not reached.
    AddCode(Case("KCSR"), "0010203", "Дубль", 100);
    EXPECT_THROW(Load(), rtl::EAssertionFailed);
    EXPECT_NE(mub2::FindCodeType("KFSR"), nullptr);
    for (const char* name : {"KCSR", "KVR", "KADM", "GRANTINVESTMENT", "INDUSTRYCODE"})
        EXPECT_EQ(mub2::FindCodeType(name), nullptr) << name;
    EXPECT_EQ(mub2::BudgetMasks()->DataStore(), nullptr);  // the budget masks come last
}

TEST_F(ExpenseDMTest, TypesThatDoNotCheckUniquenessKeepTheFirstDescriptionOfACode) {
    ServeCodeTypes();
    // Each of the three providers gets a second row with its existing code but another
    // description. The load accepts this, and the description of the row added first is the one
    // that is found.
    for (const char* name : {"GRANTINVESTMENT", "FUNDSOURCE", "INDUSTRYCODE"})
        AddCode(Case(name), Case(name).Code, "Дубль", 100);
    ASSERT_NO_THROW(Load());
    for (const char* name : {"GRANTINVESTMENT", "FUNDSOURCE", "INDUSTRYCODE"})
        EXPECT_EQ(mub2::GetCodeDescription(name, Case(name).Code), DescriptionOf(Case(name))) << name;
}

TEST_F(ExpenseDMTest, RefreshCodeTypeFollowsTheStoresOwnUniquenessRule) {
    ServeCodeTypes();
    AddCode(Case("FUNDSOURCE"), "07", "Дубль", 100);
    AddCode(Case("GRANTINVESTMENT"), "0101", "Дубль", 101);
    ASSERT_NO_THROW(Load());
    // FUNDSOURCE was registered without the check; registered again it checks, whatever is asked.
    EXPECT_THROW(DM->RefreshCodeType("FUNDSOURCE", false), rtl::EAssertionFailed);
    EXPECT_EQ(mub2::FindCodeType("FUNDSOURCE"), nullptr);
    // The opposite case: true is passed, but the rule for this name says no check, so the
    // duplicate 0101 is accepted and the type is registered without it.
    EXPECT_NO_THROW(DM->RefreshCodeType("GRANTINVESTMENT", true));
    EXPECT_FALSE(mub2::FindCodeType("GRANTINVESTMENT")->CheckUnique());
}

TEST_F(ExpenseDMTest, RefreshCodeTypeReadsTheCatalogueAgain) {
    ServeCodeTypes();
    Load();
    for (TCatalogueRow& r : Catalogue)
        if (r.Name == "KFSR") r.Mask = "9999";
    const Integer catalogueFetches = Server().FetchCount("CODETYPE");
    DM->RefreshCodeType("KFSR", false);
    // One fetch, although two stores read from CODETYPE: the refresh asks for one of them and
    // leaves the other as it is.
    EXPECT_EQ(Server().FetchCount("CODETYPE"), catalogueFetches + 1);
    EXPECT_EQ(mub2::GetCodeMask("KFSR"), "9999");
    EXPECT_EQ(mub2::GetFormattedCode("KFSR", "0102"), "0102");

    // A name without a store changes nothing and asks nothing.
    const std::size_t requests = Server().Requests().size();
    DM->RefreshCodeType("NOSUCH", true);
    EXPECT_EQ(Server().Requests().size(), requests);
}

TEST_F(ExpenseDMTest, CodeTypeStoresAreFoundByUpperCasedName) {
    auto* other = vcl::Create<TOtherDM>(vcl::Application);
    Server().Provider("KI");
    // The store KI can be found once its module is held by the same cache manager that later loads
    // the expense module.
    Manager.LoadModule(*other);
    Load();
    struct TCase {
        const char* Name;
        ril::TNDataStore* Expected;
    };
    // The name is compared without regard to case, yet it has to be a full store name: KESR finds
    // nothing here, although getCodeLabel treats it as KES. Unknown and empty names give null.
    const TCase cases[] = {
        {"KFSR", DM->KFSR},
        {"kfsr", DM->KFSR},
        {"Kadm", DM->KADM},
        {"KES", DM->KES},
        {"GRANTINVESTMENT", DM->GrantInvestment},
        {"GrantInvestment", DM->GrantInvestment},
        {"FUNDSOURCE", DM->st_FundSource},
        {"fundsource", DM->st_FundSource},
        {"INDUSTRYCODE", DM->IndustryCode},  // through the cache manager, by component name
        {"KI", other->KI},                   // a store of another module
        {"ki", other->KI},
        {"PLANTERM", DM->PlanTerm},
        {"KESR", nullptr},
        {"NOSUCH", nullptr},
        {"", nullptr},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(DM->getCodeTypeDataStore(c.Name), c.Expected) << c.Name;
    }
}

TEST_F(ExpenseDMTest, OnlyTheOwnStoresAreFoundBeforeTheModuleIsLoaded) {
    // KFSR and FUNDSOURCE are resolved by the module itself, the latter although its component is
    // called st_FundSource. INDUSTRYCODE is reached through the cache manager, which does not hold
    // the module before Load.
    EXPECT_EQ(DM->getCodeTypeDataStore("kfsr"), DM->KFSR);
    EXPECT_EQ(DM->getCodeTypeDataStore("FUNDSOURCE"), DM->st_FundSource);
    EXPECT_EQ(DM->getCodeTypeDataStore("INDUSTRYCODE"), nullptr);
}

TEST_F(ExpenseDMTest, OnlyGrantInvestmentWrittenExactlySoSkipsTheUniquenessCheck) {
    // The answer for FUNDSOURCE and INDUSTRYCODE is true even though a load registers both without
    // the check. RefreshCodeType follows this method, so the two ways of registering differ for
    // FUNDSOURCE.
    const std::pair<const char*, bool> cases[] = {
        {"GRANTINVESTMENT", false},
        {"grantinvestment", true},
        {"GrantInvestment", true},
        {"FUNDSOURCE", true},
        {"INDUSTRYCODE", true},
        {"KFSR", true},
        {"", true},
    };
    for (const auto& [name, unique] : cases) EXPECT_EQ(DM->needCheckUnique(name), unique) << name;
}

TEST_F(ExpenseDMTest, BudgetMasksComeFromTheCatalogueOfEveryBudget) {
    // Budget 78 has names that compete: two rows for KES, a lower-case kes and a row for KESR.
    // Budget 77 has another KES mask, so an answer from the wrong budget would show.
    Catalogue = {
        {cBudget, "KES", "999", "КОСГУ", ""},        {cBudget, "KADM", "999", "Гл", ""},
        {cOtherBudget, "KFSR", "99.99", "РзПр", ""}, {cOtherBudget, "KES", "9.9.9", "КОСГУ", ""},
        {cOtherBudget, "KES", "99.9", "второй", ""},  // the first row of a name counts
        {cOtherBudget, "KADM", "99.9", "Гл", ""},    {cOtherBudget, "kes", "9", "", ""},
        {cOtherBudget, "KESR", "77", "", ""},
    };
    Load();
    struct TCase {
        Int64 Budget;
        const char* Name;
        const char* Mask;
    };
    // KESD, KESR and KESI are answered from KES, and KADMI and KADMR from KADM. For KESR this
    // holds even though a row with the mask "77" exists under that name. Case matters: "kes" finds
    // its own row. There is no fallback to another budget, so 77 has no KFSR mask and the unknown
    // budget 79 has none at all.
    const TCase cases[] = {
        {cOtherBudget, "KESD", "9.9.9"}, {cOtherBudget, "KESR", "9.9.9"},
        {cOtherBudget, "KESI", "9.9.9"}, {cOtherBudget, "KES", "9.9.9"},
        {cOtherBudget, "KADMI", "99.9"}, {cOtherBudget, "KADMR", "99.9"},
        {cOtherBudget, "kes", "9"},      {cBudget, "KESD", "999"},
        {cBudget, "KFSR", ""},           {79, "KES", ""},
        {cOtherBudget, "KFSR", "99.99"}, {cOtherBudget, "KDR", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(DM->GetBudgetMask(c.Budget, c.Name), c.Mask) << c.Budget << " " << c.Name;
    }
}

TEST_F(ExpenseDMTest, CatalogueLabelsAndMasksAreReadByExactName) {
    Catalogue = {
        {cBudget, "KADM", "999", "КВСР-метка", ""},   {cBudget, "KES", "9.9.9", "КОСГУ", ""},
        {cBudget, "KADMI", "99", "КВСР доходов", ""}, {cBudget, "KFSR", "99.99", "", ""},
        {cOtherBudget, "KVR", "999", "ВР", ""},
    };
    Load();
    // Fewer names are replaced here than in GetBudgetMask: KADMR reads KADM and KESR reads KES,
    // but KESD and KESI stay empty and KADMI uses its own row. KVR belongs to budget 78 and is not
    // in the catalogue of the current one.
    const std::pair<const char*, const char*> labels[] = {
        {"KADM", "КВСР-метка"},
        {"KADMR", "КВСР-метка"},
        {"KESR", "КОСГУ"},
        {"KADMI", "КВСР доходов"},
        {"KESD", ""},
        {"KESI", ""},
        {"kadm", ""},
        {"KFSR", ""},
        {"KVR", ""},
        {"", ""},
    };
    for (const auto& [name, label] : labels) EXPECT_EQ(DM->getCodeLabel(name), label) << name;
    // The same catalogue read for masks, this time without any replacing: KADMR and KESR have
    // labels but no masks.
    const std::pair<const char*, const char*> masks[] = {
        {"KADM", "999"}, {"KADMR", ""},     {"KADMI", "99"}, {"KESR", ""},
        {"kfsr", ""},    {"KFSR", "99.99"}, {"KVR", ""},
    };
    for (const auto& [name, mask] : masks) EXPECT_EQ(DM->getCodetypeMask(name), mask) << name;
}

TEST_F(ExpenseDMTest, CodeDescriptionsComeFromTheCodeTypesStore) {
    ServeCodeTypes();
    auto* other = vcl::Create<TOtherDM>(vcl::Application);
    Server().Provider("KI").AddRow(
        {{"ID", "1"}, {"VERSION", "1"}, {"CODE", "10100"}, {"DESCRIPTION", "Налог"}});
    Manager.LoadModule(*other);
    Load();
    struct TCase {
        const char* Name;
        const char* Code;
        String Description;
    };
    // The name is accepted in either case, but the code has to be in its stored form: "0102" is
    // found and the dotted "01.02" is not. An unknown code, an unknown name or a store without the
    // needed fields gives an empty text instead of an error.
    const TCase cases[] = {
        {"KFSR", "0102", DescriptionOf(Case("KFSR"))},
        {"kfsr", "0102", DescriptionOf(Case("KFSR"))},
        {"KES", "226", DescriptionOf(Case("KES"))},
        {"KFSR", "01.02", ""},
        {"KFSR", "9999", ""},
        {"KESR", "226", ""},  // no alias
        // Stores without an index on CODE are searched row by row.
        {"GRANTINVESTMENT", "0101", DescriptionOf(Case("GRANTINVESTMENT"))},
        {"INDUSTRYCODE", "12345", DescriptionOf(Case("INDUSTRYCODE"))},
        {"KI", "10100", "Налог"},
        // st_FundSource has no DESCRIPTION field.
        {"FUNDSOURCE", "07", ""},
        // PlanTerm has neither CODE nor DESCRIPTION.
        {"PLANTERM", "1", ""},
        {"NOSUCH", "1", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(DM->getCodeDescription(c.Name, c.Code), c.Description) << c.Name << " " << c.Code;
    }
}

// ---- The catalogue as the registry reads it ----

TEST_F(ExpenseDMTest, TheCatalogueAnswersTheRegistryByExactName) {
    Catalogue = {{cBudget, "KFSR", "99.99", "РзПр", "Функциональная"}, {cBudget, "KVR", "", "", ""}};
    Load();
    EXPECT_FALSE(DM->CodeTypeCatalogueIsEmpty());
    mub2::TCodeTypeRow row;
    ASSERT_TRUE(DM->FindCodeTypeRow("KFSR", row));
    EXPECT_EQ(row.TreeMask, "99.99");
    EXPECT_EQ(row.CodeLabel, "РзПр");
    EXPECT_EQ(row.Caption, "Функциональная");
    // Filled beforehand so that the empty results below prove that the method overwrites all three
    // fields and does not leave old values where the row has Null.
    row = {"x", "y", "z"};
    ASSERT_TRUE(DM->FindCodeTypeRow("KVR", row));  // empty values came as Null
    EXPECT_EQ(row.TreeMask, "");
    EXPECT_EQ(row.CodeLabel, "");
    EXPECT_EQ(row.Caption, "");
    EXPECT_FALSE(DM->FindCodeTypeRow("kfsr", row));
    EXPECT_FALSE(DM->FindCodeTypeRow("KES", row));
    // Loading has made the module the registry's catalogue. The cast is there because the address
    // of the interface part inside the module may differ from the address of the module itself.
    EXPECT_EQ(mub2::CodeTypeCatalogue(), static_cast<mub2::ICodeTypeCatalogue*>(DM));
}

TEST_F(ExpenseDMTest, RefreshingTheCatalogueFetchesItAgain) {
    Load();
    // The first load saw no rows. The row added next stays unknown to the module until the
    // refresh, which again costs one fetch.
    EXPECT_TRUE(DM->CodeTypeCatalogueIsEmpty());
    Catalogue = {{cBudget, "KFSR", "99.99", "РзПр", ""}};
    const Integer fetches = Server().FetchCount("CODETYPE");
    DM->RefreshCodeTypeCatalogue();
    EXPECT_EQ(Server().FetchCount("CODETYPE"), fetches + 1);
    EXPECT_FALSE(DM->CodeTypeCatalogueIsEmpty());
    EXPECT_EQ(DM->getCodetypeMask("KFSR"), "99.99");
}

// ---- Budgets ----

TEST_F(ExpenseDMTest, BudgetPeriodIsLookedUpWithoutMovingTheBudgets) {
    Server()
        .Provider("BUDGET")
        .AddRow({{"ID", "5"}, {"VERSION", "1"}, {"PERIOD", "3"}})
        .AddRow({{"ID", "6"}, {"VERSION", "1"}, {"PERIOD", ""}})
        .AddRow({{"ID", "7"}, {"VERSION", "1"}, {"PERIOD", "0"}});
    Load();
    DM->cds_Budget_->Open();
    // Puts the data set on budget 7, away from the first record, so that the final check can tell
    // whether a lookup has moved it.
    DM->cds_Budget_->Last();
    // A Null period, an unknown budget and the ID 0 all give -1. The real period 0 of budget 7
    // stays 0, so callers can tell it from no period.
    const std::pair<Int64, Integer> cases[] = {{5, 3}, {6, -1}, {7, 0}, {8, -1}, {0, -1}};
    for (const auto& [id, period] : cases) EXPECT_EQ(DM->GetBudgetPeriod(id), period) << id;
    EXPECT_EQ(DM->cds_Budget_ID->AsLargeInt(), 7);
}

// ---- The line groups' lookups ----

TEST_F(ExpenseDMTest, ALineGroupCodeNotFoundFetchesTheLineGroupsOnce) {
    // The reference is kept so that a row can be added after the load. The server has it from then
    // on, but the store does not see it until it fetches again.
    auto& groups = Server().Provider("LINEGROUP");
    groups.AddRow({{"ID", "1"}, {"VERSION", "1"}, {"BUDGET_ID", "77"}, {"CODE", "1"}, {"CAPTION", "Первая"}});
    Load();
    DM->LineGroup_cds->Open();
    groups.AddRow({{"ID", "2"}, {"VERSION", "1"}, {"BUDGET_ID", "77"}, {"CODE", "2"}, {"CAPTION", "Вторая"}});
    const Integer fetches = Server().FetchCount("LINEGROUP");

    // Code 1 is in the loaded rows and costs no fetch. Code 2 is not, so the store is fetched
    // again and the second look finds it.
    EXPECT_EQ(rtl::VarToStr(DM->LineGroup_cds->Lookup("CODE", 1, "CAPTION")), "Первая");
    EXPECT_EQ(Server().FetchCount("LINEGROUP"), fetches);
    EXPECT_EQ(rtl::VarToStr(DM->LineGroup_cds->Lookup("CODE", 2, "CAPTION")), "Вторая");
    EXPECT_EQ(Server().FetchCount("LINEGROUP"), fetches + 1);
    // Code 3 is unknown to the server as well. One more fetch is made, the second look fails too,
    // and the result is Null with no further attempt.
    EXPECT_TRUE(DM->LineGroup_cds->Lookup("CODE", 3, "CAPTION").IsNull());
    EXPECT_EQ(Server().FetchCount("LINEGROUP"), fetches + 2);
    // Another key field: no fetch.
    EXPECT_TRUE(DM->LineGroup_cds->Lookup("CAPTION", "Третья", "CODE").IsNull());
    EXPECT_TRUE(DM->LineGroup_cds->Lookup("ID", 9, "CODE").IsNull());
    EXPECT_EQ(Server().FetchCount("LINEGROUP"), fetches + 2);
}

TEST_F(ExpenseDMTest, TheLookupHandlerLeavesTryAgainAloneForOtherColumns) {
    Load();
    DM->LineGroup_cds->Open();
    const Integer fetches = Server().FetchCount("LINEGROUP");
    struct TCase {
        const char* Columns;
        bool Before;
        bool After;
    };
    // For the exact text "CODE" the flag becomes true whatever it was, and one fetch is made. For
    // any other text, also "code" or "CODE;ID", the flag keeps its value and nothing is fetched.
    const TCase cases[] = {
        {"CODE", false, true}, {"CODE", true, true},      {"ID", true, true}, {"ID", false, false},
        {"code", true, true},  {"CODE;ID", false, false}, {"", false, false},
    };
    Integer expected = fetches;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Columns);
        bool again = c.Before;
        DM->LineGroup_cdsLookupNotFoound(DM->LineGroup_cds, c.Columns, again);
        EXPECT_EQ(again, c.After) << c.Columns;
        // Added up over the cases, so a fetch made for the wrong columns shows at that very case.
        // After the two rows with "CODE" the count stays two above the start.
        expected += String(c.Columns) == "CODE" ? 1 : 0;
        EXPECT_EQ(Server().FetchCount("LINEGROUP"), expected) << c.Columns;
    }
}

TEST_F(ExpenseDMTest, AStoreThatCannotBeFetchedGivesNoSecondLook) {
    Load();
    // Without a provider name the store cannot be fetched. The handler then has to take the flag
    // back, since a second look would search the same rows again.
    DM->LineGroup->SetProviderName("");
    bool again = true;
    DM->LineGroup_cdsLookupNotFoound(DM->LineGroup_cds, "CODE", again);
    EXPECT_FALSE(again);
    // Set to true again so that the false below is the work of the second call and not left over
    // from the first.
    again = true;
    DM->PlanTerm->Close();  // a store that is not loaded
    DM->LineGroup_cdsLookupNotFoound(DM->cds_PlanTerm_, "CODE", again);
    EXPECT_FALSE(again);
}

// ---- Destruction ----

TEST_F(ExpenseDMTest, DestroyingTheModuleLeavesTheManagerAndTheRegisteredCodeTypes) {
    ServeCodeTypes();
    Load();
    // The count before the destruction gives the later zero its meaning.
    ASSERT_EQ(Manager.ModuleCount(), 1);
    DM->Free();
    EXPECT_EQ(Manager.ModuleCount(), 0);
    // The module clears its global when it is freed, so nobody finds a dead module there.
    EXPECT_EQ(mub2::ExpenseDM, nullptr);
    const mub2::TCodeType* kfsr = mub2::FindCodeType("KFSR");
    ASSERT_NE(kfsr, nullptr);
    // The registered type survives but no longer points to the store that went with the module.
    // Formatting and descriptions still work, so the registry has to hold the mask and the texts
    // on its own.
    EXPECT_EQ(kfsr->DataStore(), nullptr);
    EXPECT_EQ(mub2::GetFormattedCode("KFSR", "0102"), "01.02");
    EXPECT_EQ(mub2::GetCodeDescription("KFSR", "0102"), DescriptionOf(Case("KFSR")));
    // The module no longer exists, so the fixture must not keep its address.
    DM = nullptr;
}

TEST_F(ExpenseDMTest, ExpenseDMIsLeftAloneWhenAnotherModuleIsFreed) {
    // Creating a second module leaves the global on the first. Freeing it must not clear the
    // global either, because that is done just for the module the global points to.
    auto* second = vcl::Create<TExpenseDM>(vcl::Application);
    second->Free();
    EXPECT_EQ(mub2::ExpenseDM, DM);
}

}  // namespace
