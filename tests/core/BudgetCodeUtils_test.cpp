// The code-type registry, the budget-mask dictionary and the code formatting routines, over data
// stores fetched from a scripted server and a code-type catalogue over a real CODETYPE data set.
#include "Mub2SorPack/core/BudgetCodeUtils.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

#include "Mub2SorPack/core/Expense_DM.h"
#include "Mub2SorPack/core/Mub2Client_Params.h"
#include "rilpack/NDataSet.h"
#include "rilpack/Params.h"
#include "rilpack/Servintf.h"
#include "sorpack/SysDM.h"
#include "testkit/ScriptedServer.h"

namespace mub2 {
namespace {

using Row = testkit::ScriptedServer::TTable::TRow;

// ---- Scopes ----

class SettingsScope {
public:
    // Runs the tests without a settings store, so nothing saved earlier can influence the client
    // parameters. The store that was installed is kept and put back by the destructor.
    SettingsScope() : FPrevious(ril::SetSettingsStore(nullptr)) {}
    ~SettingsScope() { ril::SetSettingsStore(FPrevious); }

private:
    std::shared_ptr<ril::ISettingsStore> FPrevious;
};

// Replaces the global transport by a scripted server for as long as the object lives. Stores
// opened in that time fetch the rows a test has put on this server.
class ServerScope {
public:
    ServerScope() : FServer(std::make_shared<testkit::ScriptedServer>()) {
        FPrevious = ril::Servintf->SetTransport(FServer);
    }
    // Hands the earlier transport back, so that later tests do not talk to this server.
    ~ServerScope() { ril::Servintf->SetTransport(FPrevious); }
    testkit::ScriptedServer& Server() const { return *FServer; }

private:
    std::shared_ptr<testkit::ScriptedServer> FServer;
    // The transport found on entry; held by a shared pointer, it stays alive while it is not
    // installed.
    std::shared_ptr<ril::IServerTransport> FPrevious;
};

// The package's client parameters installed (from an empty settings store) for the scope.
class ClientParamsScope {
public:
    ClientParamsScope() { InitClientParams(); }
    ~ClientParamsScope() {
        // The package's own parameters are finalised before the two objects of the sor layer are
        // released. The test that formats without parameters repeats these three steps.
        Mub2Client_Params_Finalize();
        sor::ShortCuts.reset();
        sor::ClientParams.reset();
    }
};

// The code-type catalogue of the tests: a data set over a CODETYPE store fetched from the server.
class TStoreCatalogue : public ICodeTypeCatalogue {
public:
    // Only defines the fields and joins the data set to its store. Fetching is left to Open,
    // because the server must have its CODETYPE rows by then.
    TStoreCatalogue() {
        FStore.SetName("CodeType");
        FStore.SetProviderName("CODETYPE");
        FStore.AddFieldDef("ID", ril::ndtLargeInt);
        FStore.AddFieldDef("NAME", ril::ndtString, 50);
        FStore.AddFieldDef("CAPTION", ril::ndtString, 100);
        FStore.AddFieldDef("TREE_MASK", ril::ndtString, 30);
        FStore.AddFieldDef("CODE_LABEL", ril::ndtString, 100);
        FDataSet.SetDataStore(&FStore);
    }
    void Open() { FDataSet.Open(); }

    bool CodeTypeCatalogueIsEmpty() override { return FDataSet.IsEmpty(); }
    // Locate is given no options, so the name must match exactly and "kfsr" does not find KFSR. If
    // nothing is found, Row is left as it was. On success the data set stays on the row found,
    // from which the three fields are read.
    bool FindCodeTypeRow(const String& Name, TCodeTypeRow& Row) override {
        if (!FDataSet.Locate("NAME", Name, {})) return false;
        Row.TreeMask = FDataSet.FieldByName("TREE_MASK")->AsString();
        Row.CodeLabel = FDataSet.FieldByName("CODE_LABEL")->AsString();
        Row.Caption = FDataSet.FieldByName("CAPTION")->AsString();
        return true;
    }
    // Fetches the catalogue again. Rows changed on the scripted server are not seen by the code
    // under test until this has been called.
    void RefreshCodeTypeCatalogue() override { FDataSet.Refresh(); }
    // VarToStr makes an empty text of a Null, so a name without a row and a row with a Null mask
    // both answer with an empty mask.
    String getCodetypeMask(const String& CodeName) override {
        return rtl::VarToStr(FDataSet.Lookup("NAME", CodeName, "TREE_MASK"));
    }

private:
    // Declared before the data set and therefore destroyed after it, so the data set does not
    // outlive the store it is joined to.
    ril::TNDataStore FStore;
    ril::TNDataSet FDataSet;
};

// The budget masks of the tests: digits, letters, digits without zero, an empty dictionary, a
// Cyrillic one and a lower-case letter beside its upper-case one. "Z" is no letter of the dictionary.
const std::vector<Row> cMaskRows = {
    {{"ID", "1"}, {"NAME", "9"}, {"DICTIONARY", "0123456789"}},
    {{"ID", "2"}, {"NAME", "A"}, {"DICTIONARY", "ABCD"}},
    {{"ID", "3"}, {"NAME", "N"}, {"DICTIONARY", "123456789"}},
    {{"ID", "4"}, {"NAME", "E"}, {"DICTIONARY", ""}},
    {{"ID", "5"}, {"NAME", "Ж"}, {"DICTIONARY", "АБВ"}},
    {{"ID", "6"}, {"NAME", "a"}, {"DICTIONARY", "xyz"}},
};

// Takes the mask before the label and the caption, unlike the order of the fields in the store;
// the values are paired with their field names, so the difference does no harm.
Row CatalogueRow(const String& Id, const String& Name, const String& Mask, const String& Label,
                 const String& Caption) {
    return {{"ID", Id}, {"NAME", Name}, {"CAPTION", Caption}, {"TREE_MASK", Mask}, {"CODE_LABEL", Label}};
}

Row CodeRow(const String& Id, const String& Code, const String& Description) {
    return {{"ID", Id}, {"CODE", Code}, {"DESCRIPTION", Description}};
}

// A unit initialised over a scripted server, with the catalogue installed and loaded.
class CodeTypes : public ::testing::Test {
protected:
    // Prepares the catalogue on the server, fetches it and installs it. The rows cover the kinds
    // of mask the tests need: dotted (KFSR), plain (KES, KADM), left-aligned with "$" (KCSR,
    // GRANTINVESTMENT) and empty (KDR).
    CodeTypes() {
        auto& catalogue = Server().Provider("CODETYPE");
        catalogue.AddRow(CatalogueRow("1", "KFSR", "99.99", "РзПр", "Раздел, подраздел"));
        catalogue.AddRow(CatalogueRow("2", "KES", "999", "КОСГУ", "Классификация операций"));
        catalogue.AddRow(CatalogueRow("3", "KADM", "999", "Гл", "Главный распорядитель"));
        catalogue.AddRow(CatalogueRow("4", "KCSR", "$99.9.99", "ЦСР", "Целевая статья"));
        catalogue.AddRow(CatalogueRow("5", "KDR", "", "ДопКР", "Доп. классификация"));
        catalogue.AddRow(CatalogueRow("6", "GRANTINVESTMENT", "$9999999999", "Инв", "Инвестиции"));
        // Has to follow the AddRow calls, since the rows are fetched at this moment.
        FCatalogue.Open();
        FPreviousCatalogue = SetCodeTypeCatalogue(&FCatalogue);
    }
    ~CodeTypes() override {
        SetCodeTypeCatalogue(FPreviousCatalogue);
        // A destructor's body runs before the members are destroyed, so the registry lets go of
        // its entries while the stores in FStores still exist. The condition allows for a test
        // that has finalised the unit itself.
        if (BudgetCodeUtilsInitialized()) BudgetCodeUtils_Finalize();
    }

    testkit::ScriptedServer& Server() const { return FServerScope.Server(); }

    // A code store over the provider, fetched with the rows given.
    ril::TNDataStore& CodeStore(const String& Provider, const std::vector<Row>& Rows,
                                const String& DescriptionField = "DESCRIPTION") {
        // Replaces the provider's rows and opens a new store over them. With another
        // DescriptionField the descriptions arrive under that name; with an empty one the store
        // gets no description field at all.
        auto& table = Server().Provider(Provider);
        table.Clear();
        // Row is a copy, because its DESCRIPTION item may be renamed before it goes to the server.
        for (Row row : Rows) {
            for (auto& item : row)
                if (item.first == "DESCRIPTION") item.first = DescriptionField;
            table.AddRow(row);
        }
        auto store = std::make_unique<ril::TNDataStore>();
        store->SetName(Provider);
        store->SetProviderName(Provider);
        store->AddFieldDef("ID", ril::ndtLargeInt);
        store->AddFieldDef("CODE", ril::ndtString, 15);
        if (!DescriptionField.empty()) store->AddFieldDef(DescriptionField, ril::ndtString, 2000);
        store->Open();
        // The fixture keeps the store to the end of the test. The vector holds pointers, so
        // references returned earlier remain valid when it grows.
        FStores.push_back(std::move(store));
        return *FStores.back();
    }

    // Opens a store for the dictionary, by default over cMaskRows. All stores made here use the
    // provider BUDGETMASK, so a second call replaces the rows of the first on the server.
    ril::TNDataStore& MaskStore(const std::vector<Row>& Rows = cMaskRows) {
        auto& table = Server().Provider("BUDGETMASK");
        table.Clear();
        for (const Row& row : Rows) table.AddRow(row);
        auto store = std::make_unique<ril::TNDataStore>();
        store->SetName("BudgetMask");
        store->SetProviderName("BUDGETMASK");
        store->AddFieldDef("ID", ril::ndtLargeInt);
        store->AddFieldDef("NAME", ril::ndtString, 8);
        store->AddFieldDef("DICTIONARY", ril::ndtString, 255);
        store->Open();
        FStores.push_back(std::move(store));
        return *FStores.back();
    }

    // The usual registrations: KFSR, KES, KADM (its descriptions in CAPTION), KCSR, KDR and the budget
    // masks.
    void RegisterUsual() {
        // Keep the order of these registrations: tests take KFSR's store as FStores.front() and
        // the store of KES as FStores[1].
        RegisterCodeType(
            "KFSR",
            &CodeStore("KFSR", {CodeRow("1", "0100", "Общегосударственные вопросы"),
                                CodeRow("2", "0102", "Функционирование высшего должностного лица")}),
            true);
        RegisterCodeType("KES", &CodeStore("KES", {CodeRow("1", "211", "Заработная плата")}), true);
        RegisterCodeType("KADM", &CodeStore("KADM", {CodeRow("1", "001", "Администрация")}, "CAPTION"), true);
        RegisterCodeType("KCSR", &CodeStore("KCSR", {CodeRow("1", "01102", "Программа")}), true);
        RegisterCodeType("KDR", &CodeStore("KDR", {CodeRow("1", "12", "Доп. код")}), true);
        RegisterBudgetMask(&MaskStore());
    }

    // Changes the setting in the installed client parameters, so it must not be called while they
    // are finalised.
    void SetDots(bool Value) { Mub2ClientParams->SetDisplayDotInCodes(Value); }

    // The order of the members is the order of set-up: the settings store and the server are
    // replaced before the client parameters are installed and before the catalogue or a store can
    // fetch. Destruction runs the other way round.
    SettingsScope FSettings;
    ServerScope FServerScope;
    ClientParamsScope FParams;
    TStoreCatalogue FCatalogue;
    // The stores that registered entries follow. Declared before the unit, so they are still there
    // when the unit's object is destroyed.
    std::vector<std::unique_ptr<ril::TNDataStore>> FStores;
    TBudgetCodeUtilsUnit FUnit;
    // What was installed before the fixture's own catalogue; the destructor restores it.
    ICodeTypeCatalogue* FPreviousCatalogue = nullptr;
};

// A labelled call and its expected text. The call is stored as a function, so it runs when the
// case is checked and not when the table is built.
struct TTextCase {
    const char* What;
    std::function<String()> Call;
    String Expected;
};

void ExpectCases(const std::vector<TTextCase>& Cases) {
    for (const TTextCase& c : Cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(c.Call(), c.Expected) << c.What;
    }
}

// ---------------------------------------------------------------------------------------------
// The registry's routines

TEST_F(CodeTypes, LookupsApplyTheAliasesAndSpecialNamesExactlyWhereTheyBelong) {
    // The lookups below need the usual types. KVR, KDT and GRANTINVESTMENT are deliberately not
    // among them.
    RegisterUsual();
    // Two kinds of name matching meet here. Registered names ignore case, so "kfsr" works. Aliases
    // such as KESR for KES or KADMI for KADM are compared exactly, so "kesr" finds nothing, and
    // descriptions and captions do not use them. KDT returns its code untouched, KADMR has a label
    // of its own and FINSOURCE a fixed fresh mask, "1". A code missing from the list is still
    // formatted: "999" gives "09.99".
    ExpectCases({
        {"GetFormattedCode KFSR", [] { return GetFormattedCode("KFSR", "0102"); }, "01.02"},
        {"GetFormattedCode kfsr: names ignore case", [] { return GetFormattedCode("kfsr", "0102"); },
         "01.02"},
        {"GetFormattedCode KESR", [] { return GetFormattedCode("KESR", "211"); }, "211"},
        {"GetFormattedCode KESI", [] { return GetFormattedCode("KESI", "5"); }, "005"},
        {"GetFormattedCode KESD", [] { return GetFormattedCode("KESD", "5"); }, "005"},
        {"GetFormattedCode kesr: no alias", [] { return GetFormattedCode("kesr", "5"); }, ""},
        {"GetFormattedCode KADMD", [] { return GetFormattedCode("KADMD", "1"); }, "001"},
        {"GetFormattedCode KDT unregistered", [] { return GetFormattedCode("KDT", "12"); }, "12"},
        {"GetFormattedCode KDT unchanged", [] { return GetFormattedCode("KDT", " 1.2$"); }, " 1.2$"},
        {"GetFormattedCode kdt", [] { return GetFormattedCode("kdt", "12"); }, ""},
        {"GetFormattedCode unknown", [] { return GetFormattedCode("KVR", "100"); }, ""},
        {"GetFormattedCode code not in list", [] { return GetFormattedCode("KFSR", "999"); }, "09.99"},
        {"GetFormattedCode left-aligned", [] { return GetFormattedCode("KCSR", "01102"); }, "01.1.02"},
        {"GetFormattedCode empty mask", [] { return GetFormattedCode("KDR", "12"); }, "12"},
        {"GetCodeDescription KFSR", [] { return GetCodeDescription("KFSR", "0100"); },
         "Общегосударственные вопросы"},
        {"GetCodeDescription KES", [] { return GetCodeDescription("KES", "211"); }, "Заработная плата"},
        {"GetCodeDescription kes", [] { return GetCodeDescription("kes", "211"); }, "Заработная плата"},
        {"GetCodeDescription KESR: no alias", [] { return GetCodeDescription("KESR", "211"); }, ""},
        {"GetCodeDescription code absent", [] { return GetCodeDescription("KES", "212"); }, ""},
        {"GetCodeDescription from CAPTION", [] { return GetCodeDescription("KADM", "001"); },
         "Администрация"},
        {"GetCodeDescription codes compare exactly", [] { return GetCodeDescription("KES", " 211"); }, ""},
        {"GetCodeMask KFSR", [] { return GetCodeMask("KFSR"); }, "99.99"},
        {"GetCodeMask KADMI", [] { return GetCodeMask("KADMI"); }, "999"},
        {"GetCodeMask unknown", [] { return GetCodeMask("KVR"); }, ""},
        {"GetCodeMaskForField KADMR_CODE", [] { return GetCodeMaskForField("KADMR_CODE"); }, "999"},
        {"GetCodeMaskForField KFSR", [] { return GetCodeMaskForField("KFSR"); }, "99.99"},
        {"GetCodeMaskForField KFSR_CODE_LU", [] { return GetCodeMaskForField("KFSR_CODE_LU"); }, ""},
        {"GetCodeMaskForField kfsr_code", [] { return GetCodeMaskForField("kfsr_code"); }, ""},
        {"GetCodeMaskForField KFSR_code", [] { return GetCodeMaskForField("KFSR_code"); }, ""},
        {"GetCodeType KESD_CODE", [] { return GetCodeType("KESD_CODE"); }, "KES"},
        {"GetCodeType KFSR_CODE_LU", [] { return GetCodeType("KFSR_CODE_LU"); }, "KFSR_CO"},
        {"GetCodeType KADMI", [] { return GetCodeType("KADMI"); }, "KADM"},
        {"GetCodeType kesd", [] { return GetCodeType("kesd"); }, "kesd"},
        {"GetCodeType unknown", [] { return GetCodeType("XYZ_CODE"); }, "XYZ"},
        {"GetCodeLabel KADMR", [] { return GetCodeLabel("KADMR"); }, "КВСР"},
        {"GetCodeLabel KADMI", [] { return GetCodeLabel("KADMI"); }, "Гл"},
        {"GetCodeLabel KADMD", [] { return GetCodeLabel("KADMD"); }, "Гл"},
        {"GetCodeLabel kadmr", [] { return GetCodeLabel("kadmr"); }, ""},
        {"GetCodeLabel KESR", [] { return GetCodeLabel("KESR"); }, "КОСГУ"},
        {"GetCodeLabel kfsr", [] { return GetCodeLabel("kfsr"); }, "РзПр"},
        {"GetCodeCaption KES", [] { return GetCodeCaption("KES"); }, "Классификация операций"},
        {"GetCodeCaption KESR: no alias", [] { return GetCodeCaption("KESR"); }, ""},
        {"GetCodeCaption Kes", [] { return GetCodeCaption("Kes"); }, "Классификация операций"},
        {"GetCodeMaskFresh FINSOURCE", [] { return GetCodeMaskFresh("FINSOURCE"); }, "1"},
        {"GetCodeMaskFresh finsource", [] { return GetCodeMaskFresh("finsource"); }, ""},
        {"GetCodeMaskFresh KESD", [] { return GetCodeMaskFresh("KESD"); }, "999"},
        {"GetCodeMaskFresh unregistered", [] { return GetCodeMaskFresh("GRANTINVESTMENT"); }, "$9999999999"},
    });
}

TEST_F(CodeTypes, TheMaskOfAFieldIsTheMaskOfItsName) {
    RegisterUsual();
    // Fields named like a budget line's coordinates.
    ril::TNDataStore lines;
    // The store has fields but no rows: the mask follows from the field's name, so no record is
    // needed.
    lines.AddFieldDef("KADMR_CODE", ril::ndtString, 15);
    lines.AddFieldDef("KFSR_CODE", ril::ndtString, 15);
    ril::TNDataSet lineSet;
    lineSet.SetDataStore(&lines);
    lineSet.Open();
    // KADMR_CODE loses its suffix, then the alias leads from KADMR to KADM and its mask 999.
    EXPECT_EQ(GetCodeMask(lineSet.FieldByName("KADMR_CODE")), "999");
    EXPECT_EQ(GetCodeMask(lineSet.FieldByName("KFSR_CODE")), "99.99");
    // A null field gives an empty mask. The cast picks the overload for fields, since a bare
    // nullptr would not say which is meant.
    EXPECT_EQ(GetCodeMask(static_cast<const vcl::TField*>(nullptr)), "");
}

TEST_F(CodeTypes, FreshMasksAreReadFromTheCatalogueAtTheCallNotFromTheRegistry) {
    RegisterUsual();
    auto& table = Server().Provider("CODETYPE");
    // The new catalogue changes the mask of KES and has no KADM any more, which gives the fresh
    // lookup and the registry two chances to differ.
    table.Clear();
    table.AddRow(CatalogueRow("1", "KFSR", "99.99", "РзПр", "Раздел"));
    table.AddRow(CatalogueRow("2", "KES", "9.99", "КОСГУ", "Классификация операций"));
    FCatalogue.RefreshCodeTypeCatalogue();
    // The alias is applied before the catalogue is asked: KESI reads the row of KES.
    EXPECT_EQ(GetCodeMaskFresh("KESI"), "9.99");
    EXPECT_EQ(GetCodeMask("KESI"), "999");  // the registry keeps what it registered
    EXPECT_EQ(GetCodeMaskFresh("KADM"), "");
}

TEST_F(CodeTypes, AdditionalCodeLabelsFollowTheSystemParameter) {
    // Registered without codes, since the label comes from the catalogue row and not from the
    // store.
    RegisterCodeType("KDR", &CodeStore("KDR", {}), true);
    // Created without an owner, so the test must delete it; the global pointer is set back before
    // that.
    auto* sysDM = vcl::Create<sor::TSysDM>(nullptr);
    sor::TSysDM* previous = sor::SysDM;
    sor::SysDM = sysDM;
    // One value of the system parameter, the name asked for and the label expected.
    struct TCase {
        const char* Param;  // nullptr: the server has no such parameter
        String Name;
        String Expected;
    };
    // The value must be exactly "1"; " 1" leaves the caller's default in force. With it on, the KD
    // names answer from the registry, where KDF, KDE, KDI and KDD are unknown and give an empty
    // label instead of the default. KFSR and the lower-case "kdr" are outside this rule and keep
    // the default.
    const std::vector<TCase> cases = {
        {"1", "KDR", "ДопКР"},
        {"1", "KDF", ""},
        {"1", "KDE", ""},
        {"1", "KDI", ""},
        {"1", "KDD", ""},
        {"1", "KFSR", "По умолчанию"},
        {"1", "kdr", "По умолчанию"},
        {"0", "KDR", "По умолчанию"},
        {"", "KDR", "По умолчанию"},
        {" 1", "KDR", "По умолчанию"},
        {nullptr, "KDR", "По умолчанию"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto& table = Server().Provider("SYSPARAMS");
        table.Clear();
        // A different parameter that also has the value 1, so the row has to be found by its name.
        table.AddRow({{"ID", "1"}, {"VERSION", "1"}, {"NAME", "other"}, {"VALUE", "1"}});
        if (c.Param)
            table.AddRow({{"ID", "2"},
                          {"VERSION", "1"},
                          {"NAME", "profile.coordinate.load_caption_from_codetype"},
                          {"VALUE", c.Param}});
        // The parameters were fetched earlier, so each row of the table needs a new fetch to take
        // effect.
        sysDM->SysParams->Refetch();
        EXPECT_EQ(GetAdCodeLabel(c.Name, "По умолчанию"), c.Expected)
            << (c.Param ? c.Param : "(none)") << " " << c.Name;
    }
    // The global must stop pointing at the module before it is deleted.
    sor::SysDM = previous;
    delete sysDM;
    EXPECT_EQ(GetAdCodeLabel("KDR", "По умолчанию"), "По умолчанию");  // no system module
}

// ---------------------------------------------------------------------------------------------
// Registration

TEST_F(CodeTypes, ASecondRegistrationOfANameIsRefusedAndChangesNothing) {
    RegisterUsual();
    // Remembered to show that a refused registration leaves the same entry object in place and
    // does not build a new one.
    TCodeType* first = FindCodeType("KFSR");
    ril::TNDataStore& other = CodeStore("KFSR2", {CodeRow("1", "0300", "Другое")});
    // The registry compares names without case, so both spellings collide with KFSR; the message
    // quotes the name as the caller wrote it.
    for (const String name : {"KFSR", "kfsr"}) {
        try {
            RegisterCodeType(name, &other, false);
            FAIL() << "no error for " << name;
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), "Классификатор " + name + " уже зарегистрирован");
        }
    }
    EXPECT_EQ(FindCodeType("KFSR"), first);
    EXPECT_EQ(first->DataStore(), FStores.front().get());
    EXPECT_EQ(GetCodeDescription("KFSR", "0300"), "");
    // The names come back sorted, not in the order of registration, which began with KFSR.
    EXPECT_EQ(RegisteredCodeTypes(), (std::vector<String>{"KADM", "KCSR", "KDR", "KES", "KFSR"}));
    // The refused registration left no handler on the other store: changing it touches nothing.
    other.AddRow({Variant(Int64(2)), Variant("0301")});
    EXPECT_EQ(GetCodeDescription("KFSR", "0301"), "");
}

TEST_F(CodeTypes, ANameTheCatalogueLacksIsNotRegisteredAndAnswersEmpty) {
    // The store itself is fine; what is missing is a KVR row in the catalogue, which supplies
    // mask, label and caption.
    ril::TNDataStore& store = CodeStore("KVR", {CodeRow("1", "100", "Расходы")});
    RegisterCodeType("KVR", &store, true);
    // Registration returns quietly for both names, so a caller learns of it only by looking the
    // type up.
    RegisterCodeType("kfsr", &store, true);  // the catalogue's NAME is compared exactly
    EXPECT_TRUE(RegisteredCodeTypes().empty());
    EXPECT_EQ(FindCodeType("KVR"), nullptr);
    for (const String name : {"KVR", "kfsr"}) {
        EXPECT_EQ(GetFormattedCode(name, "100"), "") << name;
        EXPECT_EQ(GetCodeMask(name), "") << name;
        EXPECT_EQ(GetCodeLabel(name), "") << name;
        EXPECT_EQ(GetCodeCaption(name), "") << name;
        EXPECT_EQ(GetCodeDescription(name, "100"), "") << name;
    }
    // Not following the store either: a change of it registers nothing.
    store.AddRow({Variant(Int64(2)), Variant("200"), Variant("Ещё")});
    EXPECT_TRUE(RegisteredCodeTypes().empty());
}

TEST_F(CodeTypes, AnEmptyCatalogueRegistersNothingWithoutAnError) {
    Server().Provider("CODETYPE").Clear();
    // The catalogue was fetched by the fixture's constructor, so clearing the server's rows does
    // not show until it is refreshed.
    FCatalogue.RefreshCodeTypeCatalogue();
    ASSERT_TRUE(FCatalogue.CodeTypeCatalogueIsEmpty());
    RegisterCodeType("KFSR", &CodeStore("KFSR", {CodeRow("1", "0100", "")}), true);
    EXPECT_TRUE(RegisteredCodeTypes().empty());
}

TEST_F(CodeTypes, ADuplicateCodeInAUniqueTypeRefusesTheTypeAndLeavesItsStore) {
    // The repeated 211 is not next to its first occurrence, so comparing neighbouring rows would
    // not find it.
    ril::TNDataStore& store = CodeStore(
        "KES", {CodeRow("1", "211", "Первая"), CodeRow("2", "212", "Другая"), CodeRow("3", "211", "Вторая")});
    try {
        RegisterCodeType("KES", &store, true);
        FAIL() << "no assertion";
    } catch (const rtl::EAssertionFailed& e) {
        // The message has the formatted code in front and the type's label, not its name, at the
        // end.
        EXPECT_EQ(e.Message(), "211 - Обнаружено несколько одинаковых значений для кода: КОСГУ");
    }
    EXPECT_EQ(FindCodeType("KES"), nullptr);
    // The unique code 212 is gone as well: the type is refused as a whole.
    EXPECT_EQ(GetCodeDescription("KES", "212"), "");
    // No handler stayed behind on the store: changing it rebuilds nothing (and touches no freed entry).
    store.AddRow({Variant(Int64(4)), Variant("213"), Variant("Ещё")});
    EXPECT_EQ(FindCodeType("KES"), nullptr);
    // The name is free again.
    Server().Provider("KES").Clear();
    // Empties the store, and with it the duplicate, so that the same store can now be registered.
    store.Refetch();
    RegisterCodeType("KES", &store, true);
    EXPECT_NE(FindCodeType("KES"), nullptr);
}

TEST_F(CodeTypes, TheAssertionNamesTheFormattedCodeOfTheDuplicate) {
    // Set explicitly, because the text in the message depends on the dot setting at the time of
    // building.
    SetDots(true);
    ril::TNDataStore& store = CodeStore("KFSR", {CodeRow("1", "0102", "А"), CodeRow("2", "0102", "Б")});
    try {
        RegisterCodeType("KFSR", &store, true);
        FAIL() << "no assertion";
    } catch (const rtl::EAssertionFailed& e) {
        EXPECT_EQ(e.Message(), "01.02 - Обнаружено несколько одинаковых значений для кода: РзПр");
    }
}

TEST_F(CodeTypes, WithoutUniquenessTheFirstRowOfACodeGivesItsEntry) {
    ril::TNDataStore& store =
        CodeStore("GRANTINVESTMENT",
                  {CodeRow("1", "17", "Первая"), CodeRow("2", "5", "Пятая"), CodeRow("3", "17", "Вторая")});
    // The flag false allows repeated codes. Of the rows 17, 5, 17 the third adds nothing, so two
    // entries remain and "17" keeps the description of its first row.
    RegisterCodeType("GRANTINVESTMENT", &store, false);
    const TCodeType* type = FindCodeType("GRANTINVESTMENT");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->CodeCount(), 2);
    EXPECT_EQ(GetCodeDescription("GRANTINVESTMENT", "17"), "Первая");
    EXPECT_EQ(GetCodeDescription("GRANTINVESTMENT", "5"), "Пятая");
    EXPECT_EQ(GetFormattedCode("GRANTINVESTMENT", "17"), "17");  // left-aligned: not padded
}

TEST_F(CodeTypes, EveryCodeOfATypeIsFoundByItsTextWhateverTheTypesSize) {
    // Sizes around the index's smallest table and well beyond it, so that probes run into each
    // other and past the table's end.
    for (const int count : {1, 6, 7, 8, 9, 100, 4099}) {
        // Each size starts from an unregistered type, because the last step of the round makes the
        // registration fail.
        SCOPED_TRACE(count);
        std::vector<Row> rows;
        // The codes are 3, 7922, 15841 and so on in steps of 7919. So a code plus one is not a
        // code, and neither is a code without its last digit: that would need a multiple of 7919
        // between 27 and 36.
        for (int i = 0; i < count; ++i)
            rows.push_back(
                CodeRow(rtl::IntToStr(i + 1), rtl::IntToStr(Int64(i) * 7919 + 3), "D" + rtl::IntToStr(i)));
        // Refreshing also registers a name that has no entry yet, so the same call serves in each
        // round.
        RefreshCodeType("GRANTINVESTMENT", &CodeStore("GRANTINVESTMENT", rows), true);
        const TCodeType* type = FindCodeType("GRANTINVESTMENT");
        ASSERT_NE(type, nullptr);
        ASSERT_EQ(type->CodeCount(), count);
        // Mismatches are counted and checked once, which keeps a failure at size 4099 from
        // printing thousands of messages.
        int wrong = 0;
        for (int i = 0; i < count; ++i) {
            const String code = rtl::IntToStr(Int64(i) * 7919 + 3);
            const TCode* found = type->FindCode(code);
            // The entry found must carry the code asked for and the description of its own row, so
            // a hit on a colliding entry would be noticed.
            if (!found || found->Code() != code || found->Description() != "D" + rtl::IntToStr(i)) ++wrong;
            // Texts no row holds: a neighbour, a prefix, the code with a blank.
            if (type->FindCode(rtl::IntToStr(Int64(i) * 7919 + 4)) || type->FindCode(code + " ") ||
                (code.size() > 1 && type->FindCode(code.substr(0, code.size() - 1))))
                ++wrong;
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(GetCodeDescription("GRANTINVESTMENT", rtl::IntToStr(Int64(count - 1) * 7919 + 3)),
                  "D" + rtl::IntToStr(count - 1));

        // The same rows and one more of the last code: the duplicate is met.
        rows.push_back(CodeRow(rtl::IntToStr(count + 1), rtl::IntToStr(Int64(count - 1) * 7919 + 3), "X"));
        // The repeat comes last, after all the other codes have been taken in, so it has to be
        // found in an index holding the full number of codes.
        EXPECT_THROW(RefreshCodeType("GRANTINVESTMENT", &CodeStore("GRANTINVESTMENT", rows), true),
                     rtl::EAssertionFailed);
        // The refresh removed the earlier entry before it failed, so neither the old nor the new
        // one is left.
        EXPECT_EQ(FindCodeType("GRANTINVESTMENT"), nullptr);
    }
}

TEST_F(CodeTypes, AnEntryHoldsWhatItsCatalogueRowAndStoreGave) {
    RegisterUsual();
    // Asked for in lower case; the entry still reports the name it was registered under, "KFSR".
    const TCodeType* type = FindCodeType("kfsr");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->CodeName(), "KFSR");
    EXPECT_EQ(type->TreeMask(), "99.99");
    EXPECT_EQ(type->CodeLabel(), "РзПр");
    EXPECT_EQ(type->CodeCaption(), "Раздел, подраздел");
    EXPECT_TRUE(type->CheckUnique());
    EXPECT_TRUE(type->Following());
    ASSERT_EQ(type->CodeCount(), 2);
    // Codes are numbered from 0 in the order of the store's rows.
    EXPECT_EQ(type->Codes(0).Code(), "0100");
    // The formatted text is worked out when the entry is built: "0100" by 99.99 is "01.00".
    EXPECT_EQ(type->Codes(0).StrCode(), "01.00");
    EXPECT_EQ(type->Codes(1).Description(), "Функционирование высшего должностного лица");
    // Each code points back to its type, so codes are valid no longer than the entry that holds
    // them.
    EXPECT_EQ(type->Codes(1).CodeType(), type);
    // A catalogue row with an empty (Null) mask gives an empty mask, and codes that show as themselves.
    EXPECT_EQ(GetCodeMask("KDR"), "");
    EXPECT_EQ(FindCodeType("KDR")->Codes(0).StrCode(), "12");
}

TEST_F(CodeTypes, AStoreWithoutCodeFieldIsRefusedWithTheFieldNamed) {
    ril::TNDataStore store;
    store.SetName("Broken");
    store.AddFieldDef("ID", ril::ndtLargeInt);
    store.AddFieldDef("DESCRIPTION", ril::ndtString);
    // Opened without a provider name; the missing CODE field is the only thing that matters here.
    store.Open();
    EXPECT_THROW(RegisterCodeType("KES", &store, true), ril::ENError);
    // The failed registration must leave no entry behind, since the store is a local object and
    // ends with this test.
    EXPECT_EQ(FindCodeType("KES"), nullptr);
}

TEST_F(CodeTypes, AStoreWithNeitherDescriptionNorCaptionGivesEmptyDescriptions) {
    // An empty field name makes CodeStore define no description field; the type is registered all
    // the same.
    RegisterCodeType("KES", &CodeStore("KES", {CodeRow("1", "211", "x")}, ""), true);
    EXPECT_EQ(GetFormattedCode("KES", "211"), "211");
    EXPECT_EQ(GetCodeDescription("KES", "211"), "");
}

TEST_F(CodeTypes, RegistrationNeedsTheUnitAndACatalogue) {
    ril::TNDataStore& store = CodeStore("KES", {CodeRow("1", "211", "x")});
    // No catalogue installed and no expense module.
    SetCodeTypeCatalogue(nullptr);
    TExpenseDM* expense = ExpenseDM;
    // The expense module is the catalogue used when none is installed, so it has to be out of the
    // way as well for there to be none.
    ExpenseDM = nullptr;
    EXPECT_EQ(CodeTypeCatalogue(), nullptr);
    EXPECT_THROW(RegisterCodeType("KES", &store, true), rtl::EAssertionFailed);
    EXPECT_EQ(GetCodeMaskFresh("KES"), "");
    // FINSOURCE has a fixed mask that is answered without asking the catalogue.
    EXPECT_EQ(GetCodeMaskFresh("FINSOURCE"), "1");
    ExpenseDM = expense;
    SetCodeTypeCatalogue(&FCatalogue);
    // A store is needed.
    EXPECT_THROW(RegisterCodeType("KES", nullptr, true), rtl::EAssertionFailed);
    // The unit must be initialised: lookups answer as an empty registry, registrations are refused.
    BudgetCodeUtils_Finalize();
    EXPECT_THROW(RegisterCodeType("KES", &store, true), rtl::EAssertionFailed);
    EXPECT_THROW(RefreshCodeType("KES", &store, true), rtl::EAssertionFailed);
    EXPECT_THROW(RegisterBudgetMask(&store), rtl::EAssertionFailed);
    EXPECT_EQ(GetFormattedCode("KES", "211"), "");
    EXPECT_EQ(GetCodeAllowedChars(), "");
    EXPECT_EQ(BudgetMasks(), nullptr);
    EXPECT_EQ(GetEditMaskCharByDictionary(U'A'), U'9');  // no dictionary: every letter is missing
    EXPECT_FALSE(IsAllowedChar(U'1', U'9'));
    // Initialised again so that the rest of the test and the fixture's destructor find the unit in
    // its usual state; a second call in a row is refused.
    BudgetCodeUtils_Initialize();
    EXPECT_THROW(BudgetCodeUtils_Initialize(), rtl::EAssertionFailed);
}

TEST_F(CodeTypes, TheCatalogueIsTheExpenseModuleUnlessAnotherIsInstalled) {
    // Not owned by any component, so it is deleted at the end, after the catalogue and the global
    // have stopped referring to it.
    TExpenseDM* expense = vcl::Create<TExpenseDM>(nullptr);
    TExpenseDM* previous = ExpenseDM;
    ExpenseDM = expense;
    EXPECT_EQ(CodeTypeCatalogue(), &FCatalogue);
    // The setter returns the catalogue installed until now, which is what lets the fixture restore
    // it later.
    EXPECT_EQ(SetCodeTypeCatalogue(nullptr), &FCatalogue);
    // The cast compares pointers to the interface, as the module's address and that of its
    // interface part may differ.
    EXPECT_EQ(CodeTypeCatalogue(), static_cast<ICodeTypeCatalogue*>(expense));
    SetCodeTypeCatalogue(&FCatalogue);
    ExpenseDM = previous;
    delete expense;
}

TEST_F(CodeTypes, RefreshingATypeRegistersItAgainFromTheRefreshedCatalogue) {
    RegisterUsual();
    ril::TNDataStore& oldStore = *FStores.front();  // KFSR's
    // Opened before the requests are counted, so its own fetch does not enter the comparison
    // below.
    ril::TNDataStore& newStore = CodeStore("KFSR_NEW", {CodeRow("1", "0703", "Образование")});
    auto& table = Server().Provider("CODETYPE");
    table.Clear();
    // The only row left, with another mask and label; KES and the other types have lost theirs.
    table.AddRow(CatalogueRow("1", "KFSR", "9.999", "Р", "Новый"));
    const auto before = Server().RequestsOf("DATASTORE", "fetch").size();
    RefreshCodeType("KFSR", &newStore, false);
    EXPECT_EQ(Server().RequestsOf("DATASTORE", "fetch").size(), before + 1);  // the catalogue was refetched
    const TCodeType* type = FindCodeType("KFSR");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->TreeMask(), "9.999");
    EXPECT_FALSE(type->CheckUnique());
    EXPECT_EQ(type->DataStore(), &newStore);
    // The new mask 9.999 splits "0703" after the first digit, where the old one gave two pairs.
    EXPECT_EQ(GetFormattedCode("KFSR", "0703"), "0.703");
    EXPECT_EQ(GetCodeDescription("KFSR", "0100"), "");
    // The old entry left the old store: changing it does not reach the registry.
    oldStore.AddRow({Variant(Int64(3)), Variant("0999"), Variant("Старый")});
    EXPECT_EQ(GetCodeDescription("KFSR", "0999"), "");
    // A refresh for a name the catalogue no longer has: the entry goes and nothing comes back.
    RefreshCodeType("KES", FStores[1].get(), true);
    EXPECT_EQ(FindCodeType("KES"), nullptr);
    // The alias KESR leads to KES, which no longer exists, so the answer is empty.
    EXPECT_EQ(GetFormattedCode("KESR", "211"), "");
    // The entry is found ignoring case, the catalogue's row only by the exact name.
    RefreshCodeType("kfsr", &newStore, false);
    EXPECT_EQ(FindCodeType("KFSR"), nullptr);
    EXPECT_EQ(RegisteredCodeTypes(), (std::vector<String>{"KADM", "KCSR", "KDR"}));
}

// ---------------------------------------------------------------------------------------------
// Following the stores

TEST_F(CodeTypes, StoreEventZeroRebuildsTheEntry) {
    ril::TNDataStore& store = CodeStore("KES", {CodeRow("1", "211", "Заработная плата")});
    RegisterCodeType("KES", &store, true);
    // A refetch with other rows.
    auto& table = Server().Provider("KES");
    table.Clear();
    table.AddRow(CodeRow("7", "221", "Услуги связи"));
    table.AddRow(CodeRow("8", "222", "Транспортные услуги"));
    // The store reports its new contents with event 0, and the entry rebuilds itself inside this
    // call; no new registration is needed.
    store.Refetch();
    EXPECT_EQ(GetCodeDescription("KES", "211"), "");
    EXPECT_EQ(GetCodeDescription("KES", "222"), "Транспортные услуги");
    // A row added on the client.
    store.AddRow({Variant(Int64(9)), Variant("5"), Variant("Пятый")});
    EXPECT_EQ(GetCodeDescription("KES", "5"), "Пятый");
    // Two fetched rows and the one added on the client.
    EXPECT_EQ(FindCodeType("KES")->CodeCount(), 3);
    // A cleared store.
    store.Clear();
    // Clearing the store empties the type but does not remove it: the entry stays registered and
    // goes on following.
    EXPECT_EQ(FindCodeType("KES")->CodeCount(), 0);
}

TEST_F(CodeTypes, RegisteredCodesKeepTheirFormUntilTheNextRebuild) {
    SetDots(true);
    ril::TNDataStore& store = CodeStore("KFSR", {CodeRow("1", "0102", "x")});
    RegisterCodeType("KFSR", &store, true);
    // Affects only what is formatted from now on. Codes already registered carry the text made
    // when the entry was built.
    SetDots(false);
    EXPECT_EQ(GetFormattedCode("KFSR", "0102"), "01.02");  // built with dots
    EXPECT_EQ(GetFormattedCode("KFSR", "0304"), "0304");   // not registered: formatted now
    // Any change of the store rebuilds all entries of the type, so the old code 0102 changes its
    // form together with the new one.
    store.AddRow({Variant(Int64(2)), Variant("0304"), Variant("y")});
    EXPECT_EQ(GetFormattedCode("KFSR", "0102"), "0102");  // rebuilt without dots
    EXPECT_EQ(GetFormattedCode("KFSR", "0304"), "0304");
}

TEST_F(CodeTypes, ADuplicateMetInALaterRebuildReachesTheCallerAndKeepsTheRowsBeforeIt) {
    ril::TNDataStore& store = CodeStore("KES", {CodeRow("1", "211", "a"), CodeRow("2", "212", "b")});
    RegisterCodeType("KES", &store, true);
    auto& table = Server().Provider("KES");
    table.Clear();
    // The clash is in the third row, with two good rows before it and one after it, to show where
    // the rebuild stops.
    table.AddRow(CodeRow("1", "300", "первый"));
    table.AddRow(CodeRow("2", "100", "второй"));
    table.AddRow(CodeRow("3", "300", "повтор"));
    table.AddRow(CodeRow("4", "400", "после"));
    try {
        // The rebuild runs within the refetch, so its assertion surfaces here, at the code that
        // changed the store.
        store.Refetch();
        FAIL() << "no assertion";
    } catch (const rtl::EAssertionFailed& e) {
        EXPECT_EQ(e.Message(), "300 - Обнаружено несколько одинаковых значений для кода: КОСГУ");
    }
    const TCodeType* type = FindCodeType("KES");
    ASSERT_NE(type, nullptr);
    // Unlike a failed registration, a failed rebuild keeps the type, with the codes read before
    // the repeat: 300 and 100.
    EXPECT_EQ(type->CodeCount(), 2);
    EXPECT_EQ(GetCodeDescription("KES", "300"), "первый");
    EXPECT_EQ(GetCodeDescription("KES", "100"), "второй");
    EXPECT_EQ(GetCodeDescription("KES", "400"), "");
    EXPECT_TRUE(type->Following());  // still following: the next good rebuild takes every row
    // Rows are counted from 0, so this removes the second 300. The rebuild it triggers then
    // reaches 400.
    store.DeleteRow(2);
    EXPECT_EQ(GetCodeDescription("KES", "400"), "после");
}

TEST_F(CodeTypes, OtherEventCodesAreIgnoredAndEventThreeDetaches) {
    ril::TNDataStore& store = CodeStore("KES", {CodeRow("1", "211", "a")});
    RegisterCodeType("KES", &store, true);
    TCodeType* type = FindCodeType("KES");
    store.BeginUpdate();  // holds the store's own change events back
    store.AddRow({Variant(Int64(2)), Variant("212"), Variant("b")});
    // The new row is in the store but not yet in the entry, so any of these codes that caused a
    // rebuild would make 212 appear.
    for (const Integer code : {1, 2, 4, 5, 8}) type->DataStoreChanged(&store, code, {});
    EXPECT_EQ(GetCodeDescription("KES", "212"), "") << "rebuilt on an event other than 0";
    // Event 0 is what rebuilds; the handler is called by hand, as the store is still holding its
    // events back.
    type->DataStoreChanged(&store, 0, {});
    EXPECT_EQ(GetCodeDescription("KES", "212"), "b");
    store.EndUpdate();

    // Event 3 tells the entry that its store is going away: it drops the pointer and keeps its
    // codes.
    type->DataStoreChanged(&store, 3, {});
    EXPECT_FALSE(type->Following());
    EXPECT_EQ(type->DataStore(), nullptr);
    store.AddRow({Variant(Int64(3)), Variant("213"), Variant("c")});
    EXPECT_EQ(GetCodeDescription("KES", "213"), "");   // no longer follows
    EXPECT_EQ(GetCodeDescription("KES", "212"), "b");  // answers from its last build
    // Without a store there is nothing to rebuild from, and asking for it is an error instead of
    // emptying the type.
    EXPECT_THROW(type->ReBuild(), rtl::EAssertionFailed);
}

TEST_F(CodeTypes, StoresThatGoAwayLeaveTheirEntriesAnsweringFromTheirLastBuild) {
    // Made by hand and not by CodeStore, because the test has to destroy the stores itself, and
    // those in FStores last as long as the fixture.
    auto codes = std::make_unique<ril::TNDataStore>();
    codes->AddFieldDef("CODE", ril::ndtString);
    codes->AddFieldDef("DESCRIPTION", ril::ndtString);
    codes->Open();
    codes->AddRow({Variant("211"), Variant("Заработная плата")});
    RegisterCodeType("KES", codes.get(), true);
    auto masks = std::make_unique<ril::TNDataStore>();
    masks->AddFieldDef("NAME", ril::ndtString);
    masks->AddFieldDef("DICTIONARY", ril::ndtString);
    masks->Open();
    masks->AddRow({Variant("9"), Variant("0123456789")});
    RegisterBudgetMask(masks.get());

    // Destroying a store sends event 3 to whoever follows it, so the entries hold no pointer to
    // freed memory afterwards.
    codes.reset();  // event 3
    masks.reset();
    const TCodeType* type = FindCodeType("KES");
    ASSERT_NE(type, nullptr);
    EXPECT_FALSE(type->Following());
    EXPECT_EQ(type->DataStore(), nullptr);
    EXPECT_EQ(GetCodeDescription("KES", "211"), "Заработная плата");
    EXPECT_EQ(GetFormattedCode("KESR", "211"), "211");
    EXPECT_FALSE(BudgetMasks()->Following());
    EXPECT_EQ(BudgetMasks()->DataStore(), nullptr);
    EXPECT_EQ(GetCodeAllowedChars(), "0123456789");
    // Validation works from the dictionary texts copied at the last build: both digits are allowed
    // by the letter "9".
    EXPECT_TRUE(ValidateCharCode("42", "99"));
    // The unit's finalisation (at the fixture's end) frees both without touching the freed stores;
    // a new store can be followed at once.
    RegisterBudgetMask(&MaskStore());
    EXPECT_TRUE(BudgetMasks()->Following());
}

// ---------------------------------------------------------------------------------------------
// The budget-mask dictionary

TEST_F(CodeTypes, TheDictionaryAnswersEachLetterItsTextAndWhetherItIsNumeric) {
    RegisterBudgetMask(&MaskStore());
    TBudgetMasks* masks = BudgetMasks();
    ASSERT_NE(masks, nullptr);
    struct TCase {
        char32_t Letter;
        String Dictionary;
        bool Number;
    };
    // Letters are compared with case, so "a" and "A" have different dictionaries and "ж" is not
    // found beside "Ж". A missing letter answers like one with an empty dictionary: an empty text
    // that counts as numeric.
    const std::vector<TCase> cases = {
        {U'9', "0123456789", true}, {U'A', "ABCD", false}, {U'N', "123456789", true}, {U'E', "", true},
        {U'Ж', "АБВ", false},       {U'a', "xyz", false},  {U'Z', "", true},          {U'ж', "", true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(rtl::FromCodePoint(c.Letter));
        EXPECT_EQ(masks->GetDictionaryStr(c.Letter), c.Dictionary);
        EXPECT_EQ(masks->IsNumber(c.Letter), c.Number);
    }
    // The letter "E" counts, although its dictionary is empty.
    EXPECT_EQ(masks->Count(), 6);
    // In the order of the class library's case-sensitive string lists (Russian collation: digits,
    // Cyrillic, then Latin with lower case first).
    EXPECT_EQ(GetBudgetMaskNameChars(), "9ЖaAEN");
    EXPECT_EQ(masks->DataStore(), FStores.back().get());
    EXPECT_TRUE(masks->Following());
}

TEST_F(CodeTypes, ABudgetMaskEntryIsNumericExactlyWhenItsTextIsEmptyOrDigits) {
    // Only the digits 0 to 9 count: a leading blank or the Arabic digit three makes the text
    // non-numeric.
    const std::vector<std::pair<String, bool>> cases = {
        {"", true},    {"0123456789", true}, {"7", true},   {"12a", false},
        {" 1", false}, {"٣", false},         {"АБ", false},
    };
    for (const auto& [text, number] : cases) {
        TBudgetMask mask("QUX", text);
        // Only the first character of the name is kept as the letter.
        EXPECT_EQ(mask.Name(), U'Q');
        EXPECT_EQ(mask.Dictionary(), text);
        EXPECT_EQ(mask.IsNumber(), number) << text;
        // The numeric flag follows the text when it is replaced, which is why the expectation
        // turns round.
        mask.SetDictionary(number ? "A" : "1");
        EXPECT_EQ(mask.IsNumber(), !number) << text;
    }
}

TEST_F(CodeTypes, TheFirstRowOfALetterStaysAndEmptyNamesArePassedOver) {
    RegisterBudgetMask(&MaskStore({
        {{"ID", "1"}, {"NAME", "A"}, {"DICTIONARY", "123"}},
        {{"ID", "2"}, {"NAME", "AB"}, {"DICTIONARY", "XYZ"}},  // letter A again
        {{"ID", "3"}, {"NAME", ""}, {"DICTIONARY", "QQQ"}},
        {{"ID", "4"}, {"NAME", "Bcd"}, {"DICTIONARY", "B"}},
    }));
    EXPECT_EQ(BudgetMasks()->GetDictionaryStr(U'A'), "123");
    // "AB" and "Bcd" are cut to their first characters, giving A, a repeated A that is dropped,
    // and B.
    EXPECT_EQ(GetBudgetMaskNameChars(), "AB");
    // XYZ from the dropped row does not get in: the characters are collected from the kept entries
    // only.
    EXPECT_EQ(GetCodeAllowedChars(), "123B");
    EXPECT_EQ(rtl::Pos("Q", GetCodeAllowedChars()), 0);
}

TEST_F(CodeTypes, TheAllowedCharactersMergeCaseKeepTheFirstMetAndSortByTheUpperCaseForm) {
    RegisterBudgetMask(&MaskStore({
        {{"ID", "1"}, {"NAME", "1"}, {"DICTIONARY", "ba9"}},
        {{"ID", "2"}, {"NAME", "2"}, {"DICTIONARY", "ABC0"}},
        {{"ID", "3"}, {"NAME", "3"}, {"DICTIONARY", "бАя"}},
        {{"ID", "4"}, {"NAME", "4"}, {"DICTIONARY", "Ба9"}},
    }));
    // Letters "1".."4" in list order; each character once; "a"/"A" and "б"/"Б" merged, the first met
    // kept; ordered by the upper-case forms' code points (digits, Latin, Cyrillic).
    EXPECT_EQ(GetBudgetMaskNameChars(), "1234");
    // From "ba9" come b, a and 9; "ABC0" adds only C and 0; "бАя" adds three letters, and the last
    // text brings nothing new. Sorting by upper case puts b between a and C.
    EXPECT_EQ(GetCodeAllowedChars(), "09abCАбя");
    // Each build also publishes the characters in this global of the sor layer, so the two must
    // agree.
    EXPECT_EQ(sor::MaskAllowedChar, GetCodeAllowedChars());
}

TEST_F(CodeTypes, TheDictionaryFollowsItsStoreAndOnlyTheLastOneGiven) {
    ril::TNDataStore& first = MaskStore({{{"ID", "1"}, {"NAME", "A"}, {"DICTIONARY", "AB"}}});
    RegisterBudgetMask(&first);
    EXPECT_EQ(sor::MaskAllowedChar, "AB");
    // A change of the store both extends the dictionary and renews the published characters.
    first.AddRow({Variant(Int64(2)), Variant("B"), Variant("XY")});  // event 0
    EXPECT_EQ(GetBudgetMaskNameChars(), "AB");
    EXPECT_EQ(GetCodeAllowedChars(), "ABXY");

    ril::TNDataStore& second = MaskStore({{{"ID", "1"}, {"NAME", "9"}, {"DICTIONARY", "0123"}}});
    // There is one dictionary, so registering a second store replaces the first and stops
    // following it. Registering code types works differently: there a repeated name is an error.
    RegisterBudgetMask(&second);
    EXPECT_EQ(GetBudgetMaskNameChars(), "9");
    first.AddRow({Variant(Int64(3)), Variant("C"), Variant("Q")});  // no longer followed
    EXPECT_EQ(GetBudgetMaskNameChars(), "9");
    // The published text still comes from the second store; the row added to the first has not
    // touched it.
    EXPECT_EQ(sor::MaskAllowedChar, "0123");

    BudgetMasks()->DataStoreChanged(&second, 7, {});  // ignored
    // Detaches the dictionary as it would a code type: later rows are not taken over, and the
    // letters already read keep answering.
    BudgetMasks()->DataStoreChanged(&second, 3, {});
    EXPECT_FALSE(BudgetMasks()->Following());
    second.AddRow({Variant(Int64(2)), Variant("8"), Variant("45")});
    EXPECT_EQ(GetBudgetMaskNameChars(), "9");  // detached: the entries stay as they were
    EXPECT_EQ(BudgetMasks()->GetDictionaryStr(U'9'), "0123");
}

TEST_F(CodeTypes, ADictionaryStoreWithoutItsFieldsIsRefusedWithTheFieldNamed) {
    ril::TNDataStore store;
    // NAME is there and DICTIONARY is not, so the error concerns the second of the two fields
    // needed.
    store.AddFieldDef("NAME", ril::ndtString);
    store.Open();
    EXPECT_THROW(RegisterBudgetMask(&store), ril::ENError);
}

// ---------------------------------------------------------------------------------------------
// Formatting

// Formatting with a dictionary loaded and DisplayDotInCodes set as each case says.
class Formatting : public CodeTypes {
protected:
    // Registers cMaskRows. The code types of the base fixture are not registered here, as these
    // routines take the mask itself as an argument.
    Formatting() { RegisterBudgetMask(&MaskStore()); }
};

TEST_F(Formatting, RemoveDotsAndMaskLength) {
    // Despite its name the routine takes out "$" as well as the dots.
    EXPECT_EQ(RemoveDots("01.02$"), "0102");
    EXPECT_EQ(RemoveDots("$А.Б"), "АБ");
    // Counts the positions of a mask, leaving out dots and "$" wherever they stand: "$99.9.99" has
    // 5.
    const std::vector<std::pair<String, Integer>> cases = {
        {"", 0}, {"$", 0}, {"...", 0}, {"99.99", 4}, {"$99.9.99", 5}, {"ЖЖ.Ж", 3}, {"9$9", 2},
    };
    for (const auto& [mask, length] : cases) EXPECT_EQ(GetMaskLength(mask), length) << mask;
}

// One row for both formatting tables. PadLeft says on which side Fill is added when a code is
// shorter than a mask that pads.
struct TFormatCase {
    String Mask;
    String Code;
    char32_t Fill;
    bool PadLeft;
    String Expected;
};

TEST_F(Formatting, FormatCodeNoDots) {
    // A mask starting with "$" does not pad: "1" stays "1", and just an empty code becomes "0".
    // Codes longer than the mask are kept whole. A "$" further inside counts as a position for
    // padding, so "9$9" turns "1" into "001", although GetMaskLength gives 2 for it.
    const std::vector<TFormatCase> cases = {
        {"", "01.02", U'0', true, "0102"},
        {"$999", "", U'0', true, "0"},
        {"$", "", U'0', true, ""},
        {"$...", "", U'0', true, ""},
        {"999", "1", U'0', true, "001"},
        {"999", "1", U'0', false, "100"},
        {"999", "123", U'0', true, "123"},
        {"999", "12345", U'0', true, "12345"},
        {"99.9", "1.2", U'0', true, "012"},
        {"$999", "1", U'0', true, "1"},
        {"$999", "12345", U'0', true, "12345"},
        {"$99.9", "12", U'0', false, "12"},
        {"9999", "12", U'_', false, "12__"},
        {"ЖЖЖ", "Б", U'0', true, "00Б"},
        {"999", "", U'Ж', true, "ЖЖЖ"},
        {"9$9", "1", U'0', true, "001"},
    };
    for (const TFormatCase& c : cases) {
        SCOPED_TRACE(c.Mask);
        EXPECT_EQ(FormatCodeNoDots(c.Mask, c.Code, c.Fill, c.PadLeft), c.Expected)
            << c.Mask << " / " << c.Code;
    }
}

TEST_F(Formatting, FormatCodeWithDots) {
    // Dots already in the code are dropped and set anew by the mask. Here a code that is too long
    // is cut at the end: "12345" by 99.99 is "12.34". With PadLeft false "1" is filled to "1000"
    // and shown as "10.00". A left-aligned code ends where its characters end, without a trailing
    // dot.
    const std::vector<TFormatCase> cases = {
        {"99.99", "102", U'0', true, "01.02"},
        {"99.99", "0102", U'0', true, "01.02"},
        {"99.99", "01.02", U'0', true, "01.02"},
        {"99.99", "12345", U'0', true, "12.34"},
        {"99.99", "1", U'0', false, "10.00"},
        {"9.9.9", "123", U'0', true, "1.2.3"},
        {"$99.99", "1234", U'0', true, "12.34"},
        {"$99.99", "123", U'0', true, "12.3"},
        {"$99.99", "12", U'0', true, "12"},
        {"$99.99", "", U'0', true, "0"},
        {"$99.99", "123456", U'0', true, "12.34"},
        // A mask without positions shows the code itself.
        {"", "01.02", U'0', true, "0102"},
        {"$", "12", U'0', true, "12"},
        {"ЖЖ.Ж", "АБВ", U'0', true, "АБ.В"},
        {"ЖЖ.Ж", "В", U'0', true, "00.В"},
    };
    for (const TFormatCase& c : cases) {
        SCOPED_TRACE(c.Mask);
        EXPECT_EQ(FormatCodeWithDots(c.Mask, c.Code, c.Fill, c.PadLeft), c.Expected)
            << c.Mask << " / " << c.Code;
    }
}

TEST_F(Formatting, FormatCodeFollowsDisplayDotInCodesAtEveryCall) {
    struct TCase {
        String Mask;
        String Code;
        String Dotted;
        String Plain;
    };
    // The two forms differ in more than dots: by the mask 999 "12345" is cut to "123" in the
    // dotted form and left whole in the plain one.
    const std::vector<TCase> cases = {
        {"99.99", "102", "01.02", "0102"},
        {"$99.9.99", "01102", "01.1.02", "01102"},
        {"$99.9.99", "011", "01.1", "011"},
        {"999", "12345", "123", "12345"},
        {"", "1.2", "12", "12"},
        {"99.99", "01.02", "01.02", "0102"},
    };
    // Switching back to true at the end shows that the setting is read at each call and not
    // remembered from an earlier one.
    for (const bool dots : {true, false, true}) {
        SetDots(dots);
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Mask);
            const String expected = dots ? c.Dotted : c.Plain;
            EXPECT_EQ(FormatCode(c.Mask, c.Code, U'0', true), expected)
                << c.Mask << " / " << c.Code << " " << dots;
            // The overloads for a Variant and for a plain character pointer have to give the same
            // text as the one for a String.
            EXPECT_EQ(FormatCode(c.Mask, Variant(c.Code), U'0', true), expected) << c.Mask;
            EXPECT_EQ(FormatCode(c.Mask, c.Code.c_str(), U'0', true), expected) << c.Mask;
        }
        EXPECT_EQ(FormatCodeInt("99.99", 102, U'0', true), dots ? "01.02" : "0102");
    }
}

TEST_F(Formatting, FormattingBeforeTheClientParametersAreInstalledUsesTheDefault) {
    // The same steps as in the destructor of ClientParamsScope, leaving the package without
    // parameters in the middle of a test.
    Mub2Client_Params_Finalize();
    sor::ShortCuts.reset();
    sor::ClientParams.reset();
    ASSERT_EQ(Mub2ClientParams, nullptr);
    // Without parameters the formatting takes dots as switched on, so code that runs early gets
    // the dotted form and no error.
    EXPECT_EQ(FormatCode("99.99", "102", U'0', true), "01.02");
    EXPECT_EQ(NormalizeMask("21", U'9'), "99.9");
    EXPECT_EQ(MakeCodeEditMask("9.9", U'c', U'_', false), "9.9;0;_");
    InitClientParams();  // for the fixture's end
}

TEST_F(Formatting, IntegerAndVariantCodes) {
    EXPECT_EQ(FormatCodeNoDotsInt("999", 7, U'0', true), "007");
    EXPECT_EQ(FormatCodeNoDotsInt("$999", 7, U'0', true), "7");
    EXPECT_EQ(FormatCodeWithDotsInt("99.9", 12, U'0', true), "01.2");
    // The minus sign is treated as an ordinary character: "-5" is filled to "0-5" and split by
    // 99.9 into "0-.5".
    EXPECT_EQ(FormatCodeWithDotsInt("99.9", -5, U'0', true), "0-.5");
    EXPECT_EQ(FormatCodeNoDots("999", Variant(Int64(5)), U'0', true), "005");
    EXPECT_EQ(FormatCodeWithDots("9.99", Variant(12), U'0', true), "0.12");
    // A Null cannot be turned into a text here and raises an error, so callers with empty fields
    // have to test for Null first.
    EXPECT_THROW(FormatCode("999", rtl::Null(), U'0', true), rtl::EVariantTypeCastError);
    EXPECT_THROW(FormatCodeNoDots("999", rtl::Null(), U'0', true), rtl::EVariantTypeCastError);
}

TEST_F(Formatting, NormalizeCode) {
    struct TCase {
        String Mask;
        String Code;
        char32_t Fill;
        String Expected;
    };
    // The result has as many characters as the mask has positions. A plain mask works from the
    // right: "12345" by 999 keeps "345" and "1" is filled in front. With "$" it works from the
    // left: "123", and "1" becomes "100". Outer blanks and dots go first. A mask without positions
    // returns the cleaned code.
    const std::vector<TCase> cases = {
        {"999", "12345", U'0', "345"}, {"$999", "12345", U'0', "123"},   {"$999", "1", U'0', "100"},
        {"$999", "1", U'x', "1xx"},    {"999", "1", U'x', "xx1"},        {"999", " 1.2 ", U'0', "012"},
        {"", " 1.2 ", U'0', "12"},     {"99.99", "01.02", U'0', "0102"}, {"$99.99", "1.2.3", U'0', "1230"},
        {"ЖЖ", "АБВ", U'0', "БВ"},     {"999", "", U'0', "000"},         {"$", "12", U'0', "12"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Mask);
        EXPECT_EQ(NormalizeCode(c.Mask, c.Code, c.Fill), c.Expected) << c.Mask << " / " << c.Code;
    }
}

TEST_F(Formatting, ZeroCodes) {
    // The zero code is made of "0" even though another character is passed. It has the full length
    // for a "$" mask too, where formatting would not pad, and is a single "0" for an empty mask.
    EXPECT_EQ(GetZeroCode("99.99", U'x'), "0000");
    EXPECT_EQ(GetZeroCode("$999", U'x'), "000");
    EXPECT_EQ(GetZeroCode("", U'x'), "0");
    // Outer blanks are ignored, but at least one zero must remain, and dots are not accepted:
    // "00.00" does not count as a zero code until its dots are removed.
    const std::vector<std::pair<String, bool>> cases = {
        {"000", true},  {"0", true},      {" 00 ", true}, {"", false},
        {"   ", false}, {"00.00", false}, {"010", false}, {"O", false},
    };
    for (const auto& [code, zero] : cases) EXPECT_EQ(isZeroCode(code), zero) << "[" << code << "]";
}

TEST_F(Formatting, NormalizeMaskAndItsEditForm) {
    SetDots(true);
    // Each digit is the length of a group: "32" means three positions, a dot and two more. A 0
    // makes an empty group, which is why "302" has two dots in a row.
    EXPECT_EQ(NormalizeMask("32", U'A'), "AAA.AA");
    EXPECT_EQ(NormalizeMask("1", U'A'), "A");
    EXPECT_EQ(NormalizeMask("", U'A'), "");
    EXPECT_EQ(NormalizeMask("302", U'Ж'), "ЖЖЖ..ЖЖ");
    // The number in the middle is the sum of the group lengths, 3 + 2 = 5, so it stays the same
    // when the dots are switched off.
    EXPECT_EQ(NormalizeMaskForEdit("32", U'9'), "999.99;5;_");
    EXPECT_EQ(NormalizeMaskForEdit("", U'9'), ";0;_");
    SetDots(false);
    EXPECT_EQ(NormalizeMask("32", U'A'), "AAAAA");
    EXPECT_EQ(NormalizeMaskForEdit("32", U'9'), "99999;5;_");
    // Each character is converted to a number, so anything but a digit raises an error.
    EXPECT_THROW(NormalizeMask("3x", U'A'), rtl::EConvertError);
    EXPECT_THROW(NormalizeMask("3Ж", U'A'), rtl::EConvertError);
}

TEST_F(Formatting, EditMasks) {
    // A numeric dictionary gives "9" and any other gives "a". Empty and missing dictionaries count
    // as numeric.
    EXPECT_EQ(GetEditMaskCharByDictionary(U'9'), U'9');
    EXPECT_EQ(GetEditMaskCharByDictionary(U'E'), U'9');  // empty dictionary
    EXPECT_EQ(GetEditMaskCharByDictionary(U'Z'), U'9');  // missing letter
    EXPECT_EQ(GetEditMaskCharByDictionary(U'A', U'9'), U'a');
    EXPECT_EQ(GetEditMaskCharByDictionary(U'Ж'), U'a');

    // UseMaskChar replaces every position by MaskChar; without it each letter's dictionary
    // decides. Blank is the last character of the finished mask.
    struct TCase {
        String Mask;
        char32_t MaskChar;
        char32_t Blank;
        bool UseMaskChar;
        String Dotted;
        String Plain;
    };
    // In "$9A.Z" the "$" is dropped, A turns into "a", and Z, which has no dictionary, into "9". A
    // mask without positions gives an empty text, with no ";0;_" added, unlike
    // NormalizeMaskForEdit.
    const std::vector<TCase> cases = {
        {"999.AA", U'c', U'_', false, "999.aa;0;_", "999aa;0;_"},
        {"999.AA", U'c', U'_', true, "ccc.cc;0;_", "ccccc;0;_"},
        {"$9A.Z", U'c', U' ', false, "9a.9;0; ", "9a9;0; "},
        {"$", U'c', U'_', false, "", ""},
        {"", U'c', U'_', true, "", ""},
        {"ЖЖ.9", U'c', U'_', false, "aa.9;0;_", "aa9;0;_"},
    };
    for (const bool dots : {true, false}) {
        SetDots(dots);
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Mask);
            EXPECT_EQ(MakeCodeEditMask(c.Mask, c.MaskChar, c.Blank, c.UseMaskChar), dots ? c.Dotted : c.Plain)
                << c.Mask << " " << dots;
            if (!c.UseMaskChar) {
                // This variant has no UseMaskChar argument and must return the plain form under
                // both dot settings.
                EXPECT_EQ(MakeCodeEditMaskNoDots(c.Mask, c.MaskChar, c.Blank), c.Plain)
                    << c.Mask << " " << dots;
            }
        }
    }
}

TEST_F(Formatting, AllowedCharactersAndValidation) {
    struct TCharCase {
        char32_t C;
        char32_t Letter;
        bool Allowed;
    };
    // Case counts: "B" is in the dictionary of "A" and "b" is not. Empty and missing dictionaries
    // allow no character, although they count as numeric.
    const std::vector<TCharCase> chars = {
        {U'5', U'9', true},  {U'A', U'9', false}, {U'B', U'A', true},  {U'b', U'A', false},
        {U'0', U'N', false}, {U'0', U'E', false}, {U'0', U'Z', false}, {U'Б', U'Ж', true},
        {U'x', U'a', true},  {U'x', U'A', false},
    };
    for (const TCharCase& c : chars)
        EXPECT_EQ(IsAllowedChar(c.C, c.Letter), c.Allowed)
            << rtl::FromCodePoint(c.C) << " in " << rtl::FromCodePoint(c.Letter);

    struct TCase {
        String Code;
        String Mask;
        bool Valid;
    };
    // Length alone does not make a code invalid: "12345" passes "99" and "AAA5" passes "A9". "5"
    // fails for "N9", although both letters allow a 5, so a short code is not simply compared with
    // the letters it could match. An empty code is valid, but an empty mask accepts no other.
    const std::vector<TCase> cases = {
        {"12", "99", true},    {"1A", "99", false},    {"AB", "AA", true},   {"12.34", "99.99", true},
        {"5", "N9", false},    {"55", "N9", true},     {"1", "Z", false},    {"1", "E", false},
        {"12345", "99", true}, {"12345", "A9", false}, {"AAA5", "A9", true}, {"1A", "A9", false},
        {"A1", "$A9", true},   {"A", "$A9", false},    {"", "99", true},     {"", "", true},
        {"1", "", false},      {"БВ", "ЖЖ", true},     {"БГ", "ЖЖ", false},  {"x", "a", true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Code);
        EXPECT_EQ(ValidateCharCode(c.Code, c.Mask), c.Valid) << c.Code << " / " << c.Mask;
    }
}

TEST_F(Formatting, ClearBadCharFromFormatCode) {
    // A character its position does not allow is replaced by a blank and not removed: "1XA9" by
    // 99.AA gives "1 A ", with A still in the third place.
    struct TCase {
        String Code;
        String Mask;
        bool Dots;
        String Expected;
    };
    const std::vector<TCase> cases = {
        {"12.AB", "99.AA", true, "12.AB"},
        {"1X.A9", "99.AA", true, "1 .A "},
        {"12.A", "99.AA", true, "01.2 "},
        {"AB.12", "$AA.99", true, "AB.12"},
        {"AX.12", "$AA.99", true, "A .12"},
        {"БВ.1", "ЖЖ.9", true, "БВ.1"},
        // Without dots each position of the result is checked against the letter at that position.
        {"12AB", "99.AA", false, "12AB"},
        {"1XA9", "99.AA", false, "1 A "},
        {"AB12", "$AA.99", false, "AB12"},
        {"A12", "$AA.99", false, "A 2 "},
        {"БВ1", "ЖЖ.9", false, "БВ1"},
        // A letter the dictionary lacks allows nothing; so does a mask without positions.
        {"12", "9Z", false, "1 "},
        {"12", "", false, "  "},
        {"12", "", true, "  "},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Code);
        // The setting decides whether the result contains dots, so each row states the one it was
        // written for.
        SetDots(c.Dots);
        EXPECT_EQ(ClearBadCharFromFormatCode(c.Code, c.Mask), c.Expected)
            << c.Code << " / " << c.Mask << " " << c.Dots;
    }
}

TEST_F(Formatting, CodeAllowedCharsOfAMask) {
    // The characters of the mask's letters are joined, merged without regard to case and sorted by
    // upper case, so the order of the letters in the mask has no effect. Note the difference
    // between "$", which has no letters and gives nothing, and an empty mask, which stands for the
    // whole dictionary.
    ExpectCases({
        {"digits and letters", [] { return CodeAllowedChars("99.AA"); }, "0123456789ABCD"},
        {"shared characters once", [] { return CodeAllowedChars("9N"); }, "0123456789"},
        {"missing and empty letters add nothing", [] { return CodeAllowedChars("$ZE.A"); }, "ABCD"},
        {"only $", [] { return CodeAllowedChars("$"); }, ""},
        {"case merged, first met kept", [] { return CodeAllowedChars("aA"); }, "ABCDxyz"},
        {"Cyrillic after Latin", [] { return CodeAllowedChars("ЖA"); }, "ABCDАБВ"},
        {"empty mask: every dictionary", [] { return CodeAllowedChars(""); }, GetCodeAllowedChars()},
    });
    // Fixes the whole set as a literal, because the last case above only compares two calls with
    // each other.
    EXPECT_EQ(GetCodeAllowedChars(), "0123456789ABCDxyzАБВ");
}

}  // namespace
}  // namespace mub2
