/*
 * Checks the budget profile module against a scripted server whose catalogue the fixture serves
 * before loading the system module and then the profile module. The free functions under test
 * reach the module through the global BudgetDM and turn "#NAME" entries into the coordinate rows
 * that cds_ProfileCoord shows, while plain entries stand for themselves. The resulting names feed
 * field lists, value lists and name=value keys, and those keys then locate rows in stores and data
 * sets. The cursor, range and filter of cds_ProfileCoord are shared state, so several tests check
 * how a call leaves them. A test that clears a global puts it back before the fixture is torn
 * down.
 */
#include "Mub2SorPack/core/Budget_DM.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "Mub2SorPack/core/BudgetCodeUtils.h"
#include "Mub2SorPack/core/Expense_DM.h"
#include "Mub2SorPack/core/Mub2SorPack.h"
#include "Mub2SorPack/core/Mub2Sys_DM.h"
#include "mub_lib_rt/StringValueList.h"
#include "rilpack/NError.h"
#include "rtl/DateUtils.h"
#include "rtl/SysUtils.h"
#include "testkit/Catalogues.h"
#include "testkit/FakeHost.h"
#include "testkit/PackageFixture.h"
#include "testkit/StoreFixtures.h"
#include "vcl/Forms.h"
#include "xml/XMLDoc.h"

namespace {

using mub2::BudgetDM;
using mub2::TBudgetDM;
using mub2::TProfileList;
using rtl::Int64;
using rtl::Integer;
using rtl::String;
using rtl::Variant;
using TRow = testkit::ScriptedServer::TTable::TRow;

// SetUp makes this the current budget, and the period test adds its budget row under the same ID,
// which is how GetBudgetPeriod comes to find that row.
constexpr Int64 cBudget = 77;

// ---- The catalogue the tests' server holds ----

using testkit::TCoordRow;

// In store order, which is not the profiles' order.
const TCoordRow cProfileCoords[] = {
    {"EXPENSE_LINE", "KVR", "KVR_CODE", "1", "3", "Вид расходов"},
    {"EXPENSE_LINE", "KFSR", "KFSR_CODE", "1", "1", "Раздел, подраздел"},
    {"EXPENSE_LINE", "KCSR", "KCSR_CODE", "1", "2", "Целевая статья"},
    {"ORDERED", "A", "A_F", "1", "2", "Альфа"},
    {"ORDERED", "C", "C_F", "1", "1", "Цэ"},
    {"ORDERED", "B", "B_F", "1", "1", "Бэ"},
    {"INCOME_LINE", "KD", "KD_CODE", "1", "1", "Код дохода"},
    // Coordinates of EXPENSE_LINE under other field names, and one that EXPENSE_LINE lacks.
    {"SECOND", "KVR", "VR", "1", "1", "ВР"},
    {"SECOND", "KES", "ES", "1", "2", "КОСГУ"},
    {"SECOND", "KFSR", "FSR", "1", "3", "РзПр"},
    {"SEMI", "X", "X_F", "1", "1", "один; два"},
    {"SEMI", "Y", "Y_F", "1", "2", ""},
    {"REFS", "FINSOURCE", "FINSOURCE_ID", "1", "1", "Источник", "", "FINSOURCE"},
};

// One row of the general coordinate catalogue, which belongs to no profile. Order is text here
// because rows are served as text, though the column is a 64-bit integer in the store.
struct TCatalogueCoord {
    const char* Name;
    const char* Caption;
    const char* Order;
    // Empty for a coordinate without a reference. Two rows share "FINSOURCE", so a search by
    // reference has to choose between them.
    const char* Reference;
};

// Of the two FINSOURCE rows the one with order 4 stands after the one with order 5, so a search
// that took store order would give the wrong caption. KES is left out on purpose of the lookups
// that expect an error for it; adding it here would break them.
const TCatalogueCoord cCoords[] = {
    {"KVR", "Вид расходов", "3", ""},
    {"KFSR", "Раздел, подраздел", "1", ""},
    {"KCSR", "Целевая статья", "2", ""},
    {"FINSOURCE", "Источник финансирования", "5", "FINSOURCE"},
    {"FINSOURCE_CODE", "Код источника", "4", "FINSOURCE"},
};

// ---- Helpers ----

xml::TXMLElement Element(const String& Text) {
    // Only the root element is kept, not the document it came from, so the tests lean on an
    // element staying usable on its own.
    return xml::TXMLDocument::Parse(Text).DocumentElement();
}

// A plain vector lets one EXPECT_EQ compare the entries, their order and their number, and keeps
// apart entries that a joined text could blur.
std::vector<String> Items(const rtl::TStrings& List) {
    std::vector<String> items;
    for (Integer i = 0; i < List.Count(); ++i) items.push_back(List[i]);
    return items;
}

using testkit::NewStore;

// The data set belongs to Owner, so the caller must not free it. It comes back open on its first
// record, and tests that need another row move it themselves.
ril::TNDataSet* NewDataSet(vcl::TComponent* Owner, ril::TNDataStore* Store) {
    auto* ds = new ril::TNDataSet(Owner);
    ds->SetName("cds_" + Store->Name());
    ds->SetDataStore(Store);
    ds->Open();
    return ds;
}

// Records the writes an accessor gets; reads answer the values it holds.
class TRecordingAccessor : public mub2::TAbstractValueAccessor {
public:
    // A name that is not in the map reads as an empty string, the same answer as a name held with
    // an empty value.
    std::map<String, String> Values;
    // A vector of pairs rather than a map, so that the order of writes and repeated writes to one
    // name stay visible.
    std::vector<std::pair<String, String>> Writes;
    std::vector<String> Reads;

    String GetValue(const String& Name) override {
        // Noted before the lookup, so a name without a value is recorded too.
        Reads.push_back(Name);
        const auto it = Values.find(Name);
        return it == Values.end() ? String() : it->second;
    }
    // Leaves Values alone: a read after a write still gives the preset value, which keeps the
    // source and target roles apart.
    void SetValue(const String& Name, const String& Value) override { Writes.emplace_back(Name, Value); }
};

// The profile module made and loaded as the host does: the system module first, then the profile
// module created into BudgetDM and loaded by the cache manager from the scripted server.
class BudgetDMTest : public testkit::PackageFixture {
protected:
    // The order matters. The server must hold its rows before LoadModule fetches them, and the
    // system module comes first because the profile module reads its switch and its budget from
    // there when it is loaded or asked.
    void SetUp() override {
        // Served without rows; the tests look at the system module's parameters and current
        // budget, not at these tables.
        for (const char* provider : {"USERABILITY", "ACCESSMODE", "PROVIDER", "USERS", "DOMEN"})
            Server().Provider(provider);
        // The value "1" is what makes LimDocModuleEnabled true after loading. The switch test
        // later empties this table in the store to see it turn false.
        Server()
            .Provider("SYSPARAMS")
            .AddRow({{"ID", "1"}, {"VERSION", "1"}, {"NAME", "limdoc.controls.enabled"}, {"VALUE", "1"}});
        Sys = vcl::Create<mub2::TMub2SysDM>(vcl::Application);
        // Both globals point at the one system module. CacheLoaded of the profile module asserts
        // that Mub2SysDM is set, so this has to come before that module is loaded.
        sor::SysDM = Sys;
        mub2::Mub2SysDM = Sys;
        Sys->SetCurBudgetID(cBudget);
        Manager.LoadModule(*Sys);

        // Must precede LoadModule below: rows given to the server afterwards reach the stores only
        // through another fetch.
        ServeCatalogue();
        DM = vcl::Create<TBudgetDM>(vcl::Application);
        // The global is assigned by hand; creating a further module does not move it, as the
        // budget period test shows. Without this line, expanding a "#" entry would fail its
        // assertion.
        BudgetDM = DM;
        Manager.LoadModule(*DM);
        // Has no owner of its own. It holds the stores and data sets that a test makes, while the
        // modules belong to vcl::Application.
        Owner = std::make_unique<vcl::TComponent>(nullptr);
    }
    void TearDown() override {
        // The test's own stores and data sets go first, while everything the base fixture takes
        // down is still there.
        Owner.reset();
        testkit::PackageFixture::TearDown();
    }

    void ServeCatalogue() {
        // Adds the coordinate rows in the order of the array. The profile, catalogue and
        // alternative rows are added below through the tables it returns.
        const testkit::TProfileCatalogue served = testkit::ServeProfiles(Server(), {}, cProfileCoords);
        // "EMPTY" has a profile row but no coordinates, so the tests can compare it with a profile
        // that does not exist: both expand to nothing.
        for (const char* name : {"EXPENSE_LINE", "ORDERED", "INCOME_LINE", "SECOND", "SEMI", "REFS", "EMPTY"})
            served.Profiles.AddRow({{"NAME", name},
                                    {"DESCRIPTION", String("Профиль ") + name},
                                    {"CLIENT_OBJECT_NAME", String("Coords_") + name}});
        for (const TCatalogueCoord& c : cCoords)
            served.Coordinates.AddRow(
                {{"NAME", c.Name}, {"CAPTION", c.Caption}, {"ORDER", c.Order}, {"REFERENCE", c.Reference}});
        // The one row of its table, which the loading test counts. Its profile name is not among
        // the profiles served above.
        served.AlterCoords.AddRow({{"PROFILE_NAME", "EXPENSE_ALT"},
                                   {"NAME", "KFSR"},
                                   {"COORDINATE_NAME", "FSR_ALT"},
                                   {"FIELD_NAME", "KFSR_CODE"},
                                   {"LENGTH", "4"}});
    }

    // Adds a coordinate row to the loaded ProfileCoord store.
    void AddProfileCoord(const String& Profile, const String& Name, const String& FieldName, Int64 Order) {
        // Changes the loaded store and not the server, so a row added here is gone after a
        // Refetch.
        ril::TNDataStore& s = *DM->ProfileCoord;
        // AddRow takes values by position, so the row starts with a null for every field and each
        // value is put at the index found by name. Fields not set here stay null, whatever the
        // order of the columns.
        ril::TNRowItems items(static_cast<std::size_t>(s.FieldCount()), rtl::Null());
        items[static_cast<std::size_t>(s.FieldIndexByName("PROFILE_NAME"))] = Variant(Profile);
        items[static_cast<std::size_t>(s.FieldIndexByName("NAME"))] = Variant(Name);
        items[static_cast<std::size_t>(s.FieldIndexByName("FIELD_NAME"))] = Variant(FieldName);
        items[static_cast<std::size_t>(s.FieldIndexByName("ORDER"))] = Variant(Order);
        s.AddRow(items);
    }

    // Puts the cursor of cds_ProfileCoord on the record of (Profile, Name).
    void PutCursorOn(const String& Profile, const String& Name) {
        // ASSERT_TRUE returns from this helper and not from the calling test, which still runs on
        // after the failure is recorded.
        ASSERT_TRUE(DM->cds_ProfileCoord->Locate("PROFILE_NAME;NAME",
                                                 rtl::VarArrayOf({Variant(Profile), Variant(Name)}), {}));
    }
    // cds_ProfileCoord shows every row, without a range, the cursor on (Profile, Name).
    void ExpectGivenBack(const String& Profile, const String& Name) const {
        const ril::TNDataSet& ds = *DM->cds_ProfileCoord;
        EXPECT_FALSE(ds.RangeActive());
        // Comparing with the store's row count catches more than a leftover range: a filter left
        // on would hide rows and fail here as well.
        EXPECT_EQ(ds.RecordCount(), DM->ProfileCoord->RowCount());
        EXPECT_EQ(DM->cds_ProfileCoordPROFILE_NAME->AsString(), Profile);
        EXPECT_EQ(DM->cds_ProfileCoordNAME->AsString(), Name);
    }

    // Loads both modules in SetUp, and is the argument when a test calls CacheLoaded directly.
    sor::TCacheManager Manager;
    mub2::TMub2SysDM* Sys = nullptr;
    // Owned by vcl::Application. A test that deletes the module sets this to null so that no
    // dangling pointer is left in the fixture.
    TBudgetDM* DM = nullptr;
    // Reset at the start of TearDown; pointers obtained from NewStore or NewDataSet with this
    // owner are invalid from then on.
    std::unique_ptr<vcl::TComponent> Owner;
};

// ---- The module's resource and its loading --------------------------------------------------

struct TStoreCase {
    const char* Store;
    const char* Provider;
    const char* StoreIndex;
    const char* DataSet;
    // Differs from StoreIndex where records are shown by ORDER. ProfileCoord is looked up by
    // PROFILE_NAME;NAME, but its data set runs by PROFILE_NAME;ORDER;NAME, and the order of every
    // expansion rests on that.
    const char* DataSetIndex;
    std::vector<std::pair<const char*, Integer>> Fields;  // name, text length (-1: 64-bit integer)
};

// The 16 columns that ProfileCoord and Coord share, in resource order. The field check compares by
// position, so moving an entry here breaks it for both stores.
const std::vector<std::pair<const char*, Integer>> cCoordColumns = {
    {"FIELD_NAME", 50},    {"CAPTION", 255},       {"REFERENCE", 50},    {"REF_PARAMS", 255},
    {"REF_KEYFIELD", 255}, {"REF_FIELD", 255},     {"DESCRIPTION", 255}, {"ORDER", -1},
    {"LENGTH", -1},        {"ALIGN", -1},          {"TYPE", -1},         {"DEFAULT", 255},
    {"REQUIRED", -1},      {"REF_CLASSNAME", 255}, {"WIDTH", -1},        {"TYPEFIELD", -1},
};

// Takes the leading columns by value and appends the shared ones to that copy: two leading columns
// give the 18 of ProfileCoord, one gives the 17 of Coord.
std::vector<std::pair<const char*, Integer>> Columns(std::vector<std::pair<const char*, Integer>> Leading) {
    Leading.insert(Leading.end(), cCoordColumns.begin(), cCoordColumns.end());
    return Leading;
}

// Looks the components up by name in the module instead of through its members, so the names in
// the resource are tested too. Column order counts, because definitions and fields are compared by
// index.
TEST_F(BudgetDMTest, ResourceHoldsTheFourStoresAndTheirDataSets) {
    const TStoreCase cases[] = {
        {"Profile",
         "BUDGET.PROFILE",
         "NAME",
         "cds_Profile",
         "NAME",
         {{"NAME", 50}, {"DESCRIPTION", 255}, {"CLIENT_OBJECT_NAME", 50}}},
        {"ProfileCoord", "BUDGET.PROFILECOORDINATE", "PROFILE_NAME;NAME", "cds_ProfileCoord",
         "PROFILE_NAME;ORDER;NAME", Columns({{"PROFILE_NAME", 50}, {"NAME", 50}})},
        {"Coord", "BUDGET.COORDINATE", "NAME", "cds_Coord", "ORDER;NAME", Columns({{"NAME", 50}})},
        {"AlterProfileCoord",
         "BUDGET.ALTERPROFILECOORDINATE",
         "PROFILE_NAME;NAME",
         "cds_AlterProfileCoord",
         "PROFILE_NAME;NAME",
         {{"PROFILE_NAME", 50}, {"NAME", 50}, {"COORDINATE_NAME", 50}, {"FIELD_NAME", 50}, {"LENGTH", -1}}},
    };
    for (const TStoreCase& c : cases) {
        SCOPED_TRACE(c.Store);
        auto* store = dynamic_cast<ril::TNDataStore*>(DM->FindComponent(c.Store));
        auto* ds = dynamic_cast<ril::TNDataSet*>(DM->FindComponent(c.DataSet));
        // Stops here if either component is missing or of another class, since the pointers are
        // used without further checks below.
        ASSERT_TRUE(store && ds);
        EXPECT_EQ(store->ProviderName(), c.Provider);
        // The same -1 shows up as the packet attribute of the fetch requests, which the next test
        // reads.
        EXPECT_EQ(store->PacketSize(), -1);
        EXPECT_TRUE(store->HeadersUtilized());
        EXPECT_EQ(store->IndexFields(), c.StoreIndex);
        // IndexFields names the order the store uses; this asks in addition that a definition on
        // those fields exists.
        EXPECT_NE(store->IndexDefs().FindKey(c.StoreIndex, false), nullptr);
        EXPECT_EQ(ds->DataStore(), store);
        EXPECT_EQ(ds->IndexFields(), c.DataSetIndex);
        EXPECT_FALSE(ds->ReadOnly());
        EXPECT_TRUE(ds->ValidateRequiredFields());
        EXPECT_TRUE(ds->Active());
        EXPECT_FALSE(ds->DefaultFields());
        // Both counts must match before the loop, which uses one index for the expected list, the
        // definitions and the fields.
        ASSERT_EQ(store->FieldCount(), static_cast<Integer>(c.Fields.size()));
        ASSERT_EQ(ds->FieldCount(), static_cast<Integer>(c.Fields.size()));
        for (std::size_t i = 0; i < c.Fields.size(); ++i) {
            const auto& [name, size] = c.Fields[i];
            SCOPED_TRACE(name);
            const ril::TNFieldDef& def = store->FieldDefs()[static_cast<Integer>(i)];
            EXPECT_EQ(def.Name(), name);
            vcl::TField* field = ds->Fields()[static_cast<Integer>(i)];
            // Field components are named after the data set and the column together:
            // cds_ProfileCoord and ORDER give cds_ProfileCoordORDER, the name of the module's
            // published member.
            EXPECT_EQ(field->Name(), String(c.DataSet) + name);
            EXPECT_EQ(field->FieldName(), name);
            // The fields belong to the module, not to the data set that shows them.
            EXPECT_EQ(field->Owner(), DM);
            if (size < 0) {
                EXPECT_EQ(def.DataType(), ril::ndtLargeInt);
                EXPECT_NE(dynamic_cast<vcl::TLargeintField*>(field), nullptr);
            } else {
                EXPECT_EQ(def.DataType(), ril::ndtString);
                EXPECT_EQ(def.Size(), size);
                EXPECT_NE(dynamic_cast<vcl::TWideStringField*>(field), nullptr);
                EXPECT_EQ(field->Size(), size);
            }
        }
    }
    // The published fields are the data sets' fields.
    EXPECT_EQ(DM->cds_ProfileCoord->FieldByName("TYPE"), DM->cds_ProfileCoordTYPE);
    // The comparison is of pointers: the published member has to be the very object the data set
    // uses, not an equal one.
    EXPECT_EQ(DM->cds_Coord->FieldByName("NAME"), DM->cds_CoordNAME);
    EXPECT_EQ(DM->cds_AlterProfileCoord->FieldByName("LENGTH"), DM->cds_AlterProfileCoordLENGTH);
    EXPECT_EQ(DM->cds_Profile->FieldByName("CLIENT_OBJECT_NAME"), DM->cds_ProfileCLIENT_OBJECT_NAME);
    // Labels and widths.
    EXPECT_EQ(DM->cds_ProfileCoordORDER->DisplayLabel(), "Порядок отображения");
    EXPECT_EQ(DM->cds_ProfileCoordWIDTH->DisplayLabel(), "Ширина");
    EXPECT_EQ(DM->cds_CoordORDER->DisplayLabel(), "Порядок отображения");
    EXPECT_EQ(DM->cds_CoordWIDTH->DisplayLabel(), "Ширина");
    // No label was set for this one, so it shows its field name.
    EXPECT_EQ(DM->cds_ProfileCoordTYPE->DisplayLabel(), "TYPE");
    EXPECT_EQ(DM->cds_AlterProfileCoordPROFILE_NAME->DisplayWidth(), 50);
}

// Reads the requests the server has recorded since SetUp, so it covers the real load and not a
// second one made for the test.
TEST_F(BudgetDMTest, CacheManagerFetchesEveryStoreWithItsFieldsAndHeader) {
    std::map<String, std::vector<String>> fetched;
    for (const String& text : Server().RequestsOf("DATASTORE", "fetch")) {
        const xml::TXMLElement root = Element(text);
        EXPECT_EQ(root.GetAttribute("packet"), "-1");
        // Names are appended per provider, so a store fetched twice would list its columns twice
        // and fail the comparisons below.
        std::vector<String>& fields = fetched[root.GetAttribute("provider")];
        for (const xml::TXMLElement& f : root.ChildElements("FIELD"))
            fields.push_back(f.GetAttribute("name"));
    }
    // Checked first because operator[] on the map would quietly create an empty entry for a
    // provider that was not fetched.
    ASSERT_EQ(fetched.count("BUDGET.PROFILECOORDINATE"), 1u);
    EXPECT_EQ(fetched["BUDGET.PROFILE"], (std::vector<String>{"NAME", "DESCRIPTION", "CLIENT_OBJECT_NAME"}));
    EXPECT_EQ(fetched["BUDGET.ALTERPROFILECOORDINATE"],
              (std::vector<String>{"PROFILE_NAME", "NAME", "COORDINATE_NAME", "FIELD_NAME", "LENGTH"}));
    // NAME and the 16 shared columns; ProfileCoord has PROFILE_NAME in addition, hence 18.
    EXPECT_EQ(fetched["BUDGET.COORDINATE"].size(), 17u);
    EXPECT_EQ(fetched["BUDGET.PROFILECOORDINATE"].size(), 18u);
    EXPECT_EQ(DM->ProfileCoord->RowCount(), static_cast<Integer>(std::size(cProfileCoords)));
    // The header comes with the server's answer. Comparing it with the array's size shows that it
    // was taken over, apart from the rows themselves.
    EXPECT_EQ(DM->ProfileCoord->GetHeaderAsInt64("RECORD_COUNT"),
              static_cast<Int64>(std::size(cProfileCoords)));
    EXPECT_EQ(DM->AlterProfileCoord->RowCount(), 1);
}

TEST_F(BudgetDMTest, CacheLoadedReadsTheLimitDocumentsSwitch) {
    // Follows from the SYSPARAMS row with value "1" that SetUp serves.
    EXPECT_TRUE(DM->LimDocModuleEnabled());
    // The switch is read again at every load.
    Sys->SysParams->Clear();
    // Called directly instead of through the manager's LoadModule: nothing is fetched again, so
    // the emptied parameter store is what gets read. A missing parameter counts as switched off.
    DM->CacheLoaded(Manager);
    EXPECT_FALSE(DM->LimDocModuleEnabled());

    // The module insists on a system module here and does not fall back to a switched-off state.
    mub2::Mub2SysDM = nullptr;
    EXPECT_THROW(DM->CacheLoaded(Manager), rtl::EAssertionFailed);
    mub2::Mub2SysDM = Sys;
}

TEST_F(BudgetDMTest, BudgetIdIsTheSystemModulesAndBudgetDMIsResetWhenTheModuleGoes) {
    EXPECT_EQ(DM->GetBudgetID(), cBudget);
    // Changed after the profile module was loaded. BudgetID must give 12 and not 77, so the value
    // is asked from the system module each time instead of being copied at load.
    Sys->SetCurBudgetID(12);
    EXPECT_EQ(DM->BudgetID(), 12);
    delete DM;
    // Deleting the module clears the global, so code that tests BudgetDM for null does not meet a
    // freed object.
    EXPECT_EQ(BudgetDM, nullptr);
    DM = nullptr;
}

// A plain TEST, not the fixture, because it has to see the package before initialisation. The
// first assertion stops it if something earlier left the package initialised.
TEST(BudgetDMUnit, PackageMakesAndFreesTheSharedInt64Format) {
    ASSERT_FALSE(mub2::PackageInitialized());
    EXPECT_EQ(mub2::Int64FieldFormat, nullptr);
    mub2::InitializePackage();
    ASSERT_NE(mub2::Int64FieldFormat, nullptr);
    EXPECT_EQ(mub2::Int64FieldFormat->Format("X", "0042"), "42");
    const std::vector<String> units = mub2::InitializedPackageUnits();
    ASSERT_GE(units.size(), 2u);
    // The list gives the units in the order they were initialised, so BudgetCodeUtils is ready
    // before Budget_DM starts. The size is asserted above because the indexing here is unchecked.
    EXPECT_EQ(units[0], "BudgetCodeUtils");
    EXPECT_EQ(units[1], "Budget_DM");
    // Frees the shared format and resets its pointer, leaving the package uninitialised for
    // whichever test runs next.
    mub2::FinalizePackage();
    EXPECT_EQ(mub2::Int64FieldFormat, nullptr);
}

// ---- Field formats ------------------------------------------------------------------------------

TEST(BudgetDMUnit, Int64FormatGivesDecimalTextOrZero) {
    // Accepted are an optional sign and decimal digits, with leading blanks allowed but not
    // trailing ones. Hexadecimal forms such as "$1F" and "0x10" give "0" instead of being
    // converted. The twenty nines exceed the 64-bit range and give "0" too, while the lowest
    // 64-bit value is kept as it is.
    const std::pair<const char*, const char*> cases[] = {
        {"", "0"},
        {"abc", "0"},
        {"12", "12"},
        {"-5", "-5"},
        {"+3", "3"},
        {"007", "7"},
        {" 8", "8"},
        {"8 ", "0"},
        {"1.5", "0"},
        {"$1F", "0"},
        {"0x10", "0"},
        {"99999999999999999999", "0"},
        {"-9223372036854775808", "-9223372036854775808"},
    };
    mub2::TInt64FieldFormat format;
    for (const auto& [value, expected] : cases) EXPECT_EQ(format.Format("ANY", value), expected) << value;
}

// The one catalogue row the code format reads.
class TKfsrCatalogue : public mub2::ICodeTypeCatalogue {
public:
    // Reports a filled catalogue, which goes with the refresh below doing nothing.
    bool CodeTypeCatalogueIsEmpty() override { return false; }
    bool FindCodeTypeRow(const String& Name, mub2::TCodeTypeRow& Row) override {
        // Any other name is reported as not found and Row is left untouched.
        if (Name != "KFSR") return false;
        Row = {"99.99", "РзПр", "Раздел"};
        return true;
    }
    void RefreshCodeTypeCatalogue() override {}
    // The mask must agree with the one put into the row above, since a caller may get it either
    // way.
    String getCodetypeMask(const String& CodeName) override { return CodeName == "KFSR" ? "99.99" : ""; }
};

TEST_F(BudgetDMTest, CodeFormatFormatsByTheCoordinatesCodeTypeAndEmptyAsZero) {
    TKfsrCatalogue catalogue;
    // Registers the address of a local object in a global place, so it has to be taken back before
    // the test returns.
    mub2::SetCodeTypeCatalogue(&catalogue);
    ril::TNDataStore* codes = NewStore(Owner.get(), {"CODE", "DESCRIPTION"}, {{"0102", "Раздел 1"}});
    mub2::RegisterCodeType("KFSR", codes, true);
    mub2::TCodeFieldFormat format;
    // The mask 99.99 puts a dot after the second digit: 0102 becomes 01.02.
    EXPECT_EQ(format.Format("KFSR", "0102"), "01.02");
    EXPECT_EQ(format.Format("KFSR", ""), mub2::GetFormattedCode("KFSR", "0"));
    // Guards the comparison above, which would also hold if both sides were empty.
    EXPECT_FALSE(format.Format("KFSR", "").empty());
    EXPECT_EQ(format.Format("KDT", ""), "0");  // KDT: the code as it is
    // A name that is no code type gives empty text, not the value unchanged.
    EXPECT_EQ(format.Format("UNKNOWN", "12"), "");
    // Must happen before catalogue goes out of scope, or the global pointer would outlive the
    // object.
    mub2::SetCodeTypeCatalogue(nullptr);
}

// ---- Field lists --------------------------------------------------------------------------------

struct TFieldsCase {
    TProfileList Profiles;
    const char* Separator;
    const char* Expected;
};

// ORDERED shows the sorting: B and C both have order 1 and A has order 2, so the tie is settled by
// name and the result is B, C, A, though the store holds A, C, B. A profile listed twice is
// expanded twice; field lists do not remove repeats, unlike keys.
TEST_F(BudgetDMTest, ProfileFieldsExpandHashEntriesInOrderThenName) {
    const TFieldsCase cases[] = {
        {{"#ORDERED"}, ";", "B_F;C_F;A_F"},
        {{"#EXPENSE_LINE"}, ",", "KFSR_CODE,KCSR_CODE,KVR_CODE"},
        {{"#EXPENSE_LINE", "BUDGET_ID"}, ",", "KFSR_CODE,KCSR_CODE,KVR_CODE,BUDGET_ID"},
        {{"ID", "#INCOME_LINE", "#ORDERED"}, ";", "ID;KD_CODE;B_F;C_F;A_F"},
        {{"#EXPENSE_LINE", "#INCOME_LINE"}, ";", "KFSR_CODE;KCSR_CODE;KVR_CODE;KD_CODE"},
        {{}, ";", ""},
        {{"#MISSING"}, ";", ""},
        {{"#MISSING", "#EMPTY", "#"}, ";", ""},
        {{"#MISSING", "X"}, ";", "X"},
        {{"#expense_line"}, ";", ""},  // profile names compare exactly
        {{"#INCOME_LINE", "#INCOME_LINE"}, ";", "KD_CODE;KD_CODE"},
        // The whole separator is cut, however long; an empty one cuts nothing.
        {{"#ORDERED"}, ", ", "B_F, C_F, A_F"},
        {{"#ORDERED"}, "", "B_FC_FA_F"},
        {{"#ORDERED"}, "¦", "B_F¦C_F¦A_F"},
    };
    for (const TFieldsCase& c : cases) {
        // The message avoids Profiles[0] for the empty list, where there is no first element to
        // name.
        EXPECT_EQ(mub2::GetProfileFields(c.Profiles, c.Separator), c.Expected) << rtl::Format(
            "%s with \"%s\"", {String(c.Profiles.empty() ? "" : c.Profiles[0]), String(c.Separator)});
    }
}

TEST_F(BudgetDMTest, CoordinateListsReadTheNamedColumn) {
    // The plain entry BUDGET_ID is no coordinate of any profile and passes through under its own
    // name.
    EXPECT_EQ(mub2::GetProfileCoords({"#ORDERED", "BUDGET_ID"}, ";"), "B;C;A;BUDGET_ID");
    EXPECT_EQ(mub2::GetProfileCoordsFieldNames({"#EXPENSE_LINE", "ID"}, "CAPTION", "|"),
              "Раздел, подраздел|Целевая статья|Вид расходов|ID");
    // An integer column is given as text. The values follow the expansion B, C, A, so the two ones
    // come before the two.
    EXPECT_EQ(mub2::GetProfileCoordsFieldNames({"#ORDERED"}, "ORDER", ","), "1,1,2");
    // A plain entry stands on both sides of the equals sign, because it serves as key and as value
    // alike.
    EXPECT_EQ(mub2::GetProfileCoordsLookupFieldNames({"X"}, "NAME", "FIELD_NAME", ","), "X=X");
    EXPECT_EQ(mub2::GetProfileCoordsLookupFieldNames({"#EXPENSE_LINE", "ID"}, "NAME", "FIELD_NAME", ","),
              "KFSR=KFSR_CODE,KCSR=KCSR_CODE,KVR=KVR_CODE,ID=ID");
    EXPECT_EQ(mub2::GetProfileCoordsLookupFieldNames({"#ORDERED"}, "FIELD_NAME", "CAPTION", "; "),
              "B_F=Бэ; C_F=Цэ; A_F=Альфа");
    EXPECT_EQ(mub2::GetProfileCoordsLookupFieldNames({}, "NAME", "FIELD_NAME", ","), "");
}

TEST_F(BudgetDMTest, FieldNamesToArrayGivesOneElementPerCoordinate) {
    // A joined text could not be split back here: the caption of X contains "; " and that of Y is
    // empty. The array keeps both as single elements, so positions still match the coordinates.
    EXPECT_EQ(mub2::GetProfileCoordsFieldNamesToArray({"#SEMI", "Z"}, "CAPTION"),
              (rtl::TStringDynArray{"один; два", "", "Z"}));
    EXPECT_EQ(mub2::GetProfileCoordsFieldNamesToArray({"#ORDERED"}, "FIELD_NAME"),
              (rtl::TStringDynArray{"B_F", "C_F", "A_F"}));
    EXPECT_TRUE(mub2::GetProfileCoordsFieldNamesToArray({"#MISSING"}, "FIELD_NAME").empty());
}

TEST_F(BudgetDMTest, ExpansionNeedsTheModuleOnlyForHashEntries) {
    // With no module, lists of plain entries must still work; the assertion comes when an entry
    // starting with "#" is reached, even if plain ones precede it.
    BudgetDM = nullptr;
    EXPECT_EQ(mub2::GetProfileFields({"A", "B"}, ";"), "A;B");
    EXPECT_THROW(mub2::GetProfileFields({"A", "#EXPENSE_LINE"}, ";"), rtl::EAssertionFailed);
    EXPECT_THROW(mub2::GetProfileClientObject("EXPENSE_LINE"), rtl::EAssertionFailed);
    // Restores the global, so the module is reachable again when the fixture is torn down.
    BudgetDM = DM;
}

// ---- The range discipline ----------------------------------------------------------------------

TEST_F(BudgetDMTest, ExpansionGivesTheDataSetBackAfterSuccess) {
    // The cursor is put on a row outside the expanded profile. If it were inside, a walk that
    // happened to stop there could pass for a restored position.
    PutCursorOn("SECOND", "KES");
    EXPECT_EQ(mub2::GetProfileFields({"#EXPENSE_LINE"}, ","), "KFSR_CODE,KCSR_CODE,KVR_CODE");
    ExpectGivenBack("SECOND", "KES");
    // Again, from what the module remembers.
    PutCursorOn("ORDERED", "A");
    // Answering from memory needs no walk, yet it must leave the same state behind: the cursor
    // where it was and no range.
    EXPECT_EQ(mub2::GetProfileFields({"#EXPENSE_LINE"}, ","), "KFSR_CODE,KCSR_CODE,KVR_CODE");
    ExpectGivenBack("ORDERED", "A");
}

TEST_F(BudgetDMTest, ExpansionGivesTheDataSetBackWhenAnErrorPassesThrough) {
    PutCursorOn("SECOND", "KES");
    // The unknown column makes the walk itself fail, with the range already set on the data set,
    // so this is the case that depends on cleanup during an exception.
    EXPECT_THROW(mub2::GetProfileCoordsFieldNames({"#EXPENSE_LINE"}, "NO_SUCH_COLUMN", ","),
                 vcl::EDatabaseError);
    ExpectGivenBack("SECOND", "KES");
    // A walk over a profile whose rows exist, the error from the source after the expansion.
    PutCursorOn("ORDERED", "B");
    // This store has the first field of the profile but not the second, so the expansion succeeds
    // and the failure comes later, while values are read.
    ril::TNDataStore* lines = NewStore(Owner.get(), {"KFSR_CODE"}, {{"0102"}});
    EXPECT_THROW(mub2::GetProfileKey({"#EXPENSE_LINE"}, lines, 0),
                 rtl::EAssertionFailed);  // no KCSR_CODE column
    ExpectGivenBack("ORDERED", "B");
}

TEST_F(BudgetDMTest, GuardGivesTheDataSetBackForAnyWalk) {
    PutCursorOn("INCOME_LINE", "KD");
    try {
        // The guard limits the data set to the rows of one profile and stands on the first of
        // them; giving the data set back is the work of its destructor or of Finish.
        mub2::TProfileCoordRange range(*DM, "ORDERED");
        EXPECT_TRUE(range.DataSet().RangeActive());
        EXPECT_EQ(range.DataSet().RecordCount(), 3);
        // Read through the module's published field, which shows that the guard works on the
        // shared data set and not on a copy.
        EXPECT_EQ(DM->cds_ProfileCoordNAME->AsString(), "B");  // from the first record
        range.DataSet().Next();
        // Thrown after moving the cursor. The guard is local to the try block, so it is destroyed
        // before the handler runs, and the check after the block sees its effect.
        throw rtl::Exception("walk failed");
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "walk failed");
    }
    ExpectGivenBack("INCOME_LINE", "KD");
    {
        mub2::TProfileCoordRange range(*DM, "ORDERED");
        // Gives the data set back early, while the guard still lives. The check after the scope
        // makes sure that the destructor, coming second, does not disturb it.
        range.Finish();
        ExpectGivenBack("INCOME_LINE", "KD");
    }
    ExpectGivenBack("INCOME_LINE", "KD");
}

TEST_F(BudgetDMTest, ARangeTheCallerSetIsGoneAfterAnExpansion) {
    for (int pass = 0; pass < 2; ++pass) {  // walking, then from what the module remembers
        SCOPED_TRACE(pass);
        // The bounds name just the first index field, PROFILE_NAME, so the range covers the three
        // rows of SECOND. A caller's range is dropped and not restored, unlike the cursor; code
        // that needs its range after an expansion must set it again.
        DM->cds_ProfileCoord->SetRange({Variant(String("SECOND"))}, {Variant(String("SECOND"))});
        ASSERT_EQ(DM->cds_ProfileCoord->RecordCount(), 3);
        EXPECT_EQ(mub2::GetProfileFields({"#INCOME_LINE"}, ","), "KD_CODE");
        EXPECT_FALSE(DM->cds_ProfileCoord->RangeActive());
        EXPECT_EQ(DM->cds_ProfileCoord->RecordCount(), DM->ProfileCoord->RowCount());
    }
}

TEST_F(BudgetDMTest, ExpansionFollowsChangesOfTheCatalogue) {
    // Run first so that the module has an answer to remember before the catalogue changes;
    // otherwise the later calls would not show that a stale one is discarded.
    EXPECT_EQ(mub2::GetProfileFields({"#INCOME_LINE"}, ","), "KD_CODE");
    // Order 0 sorts before the 1 of KD, so the new field has to appear in front and not at the
    // end.
    AddProfileCoord("INCOME_LINE", "KDA", "KDA_CODE", 0);
    EXPECT_EQ(mub2::GetProfileFields({"#INCOME_LINE"}, ","), "KDA_CODE,KD_CODE");

    // Rows added while the store holds its events back are seen at once.
    DM->ProfileCoord->BeginUpdate();
    AddProfileCoord("INCOME_LINE", "KDB", "KDB_CODE", 9);
    // The store is still inside BeginUpdate, so a change notice alone cannot be what makes the
    // module drop its old answer. Order 9 puts KDB last.
    EXPECT_EQ(mub2::GetProfileFields({"#INCOME_LINE"}, ","), "KDA_CODE,KD_CODE,KDB_CODE");
    DM->ProfileCoord->EndUpdate();
    EXPECT_EQ(mub2::GetProfileFields({"#INCOME_LINE"}, ","), "KDA_CODE,KD_CODE,KDB_CODE");

    // A reloaded catalogue.
    Server().Provider("BUDGET.PROFILECOORDINATE").Clear();
    // The server's table was emptied, so the refetch leaves the store without rows and the
    // expansion without fields.
    DM->ProfileCoord->Refetch();
    EXPECT_EQ(mub2::GetProfileFields({"#INCOME_LINE"}, ","), "");
}

TEST_F(BudgetDMTest, ExpansionShowsWhatAFilteredDataSetShows) {
    // Leaves an unfiltered answer behind, which the filtered calls below must not be given.
    EXPECT_EQ(mub2::GetProfileFields({"#EXPENSE_LINE"}, ","), "KFSR_CODE,KCSR_CODE,KVR_CODE");
    ril::TNDataSet& ds = *DM->cds_ProfileCoord;
    ds.OnFilterRecord = [this](vcl::TDataSet*, bool& Accept) {
        // Refuses KCSR alone, the middle one of the three, so a gap in the result is easy to tell
        // from a list cut short.
        Accept = DM->cds_ProfileCoordNAME->AsString() != "KCSR";
    };
    ds.SetFiltered(true);
    EXPECT_EQ(mub2::GetProfileFields({"#EXPENSE_LINE"}, ","), "KFSR_CODE,KVR_CODE");
    // Asked twice under the filter: the repeat must give the filtered list as well, whether it is
    // walked or remembered.
    EXPECT_EQ(mub2::GetProfileFields({"#EXPENSE_LINE"}, ","), "KFSR_CODE,KVR_CODE");
    ds.SetFiltered(false);
    EXPECT_EQ(mub2::GetProfileFields({"#EXPENSE_LINE"}, ","), "KFSR_CODE,KCSR_CODE,KVR_CODE");
    // Another order of the data set orders the expansion.
    ds.SetIndexFields("PROFILE_NAME;NAME");
    // By name KCSR comes before KFSR and KVR, whereas by ORDER KFSR was first.
    EXPECT_EQ(mub2::GetProfileFields({"#EXPENSE_LINE"}, ","), "KCSR_CODE,KFSR_CODE,KVR_CODE");
}

TEST_F(BudgetDMTest, ProfileKeysFollowChangesOfTheCatalogue) {
    // VR and KVR_CODE hold different values, 3 and 4, so a result tells which attribute was read.
    const xml::TXMLElement line = Element(R"(<L KD_CODE="1" KDA_CODE="2" VR="3" KVR_CODE="4"/>)");
    for (int pass = 0; pass < 2; ++pass) {  // the second time from what the module remembers
        EXPECT_EQ(mub2::GetProfileKey({"#INCOME_LINE"}, line), "KD_CODE=1");
        // SECOND keeps KVR in the field VR, so the value 3 goes under KVR_CODE, the name
        // EXPENSE_LINE gives that coordinate. KFSR finds no FSR attribute and KES has no
        // counterpart, so neither leaves an entry.
        EXPECT_EQ(mub2::GetProfileKey({"#EXPENSE_LINE"}, {"#SECOND"}, line), "KVR_CODE=3");
    }
    AddProfileCoord("INCOME_LINE", "KDA", "KDA_CODE", 0);
    // This SECOND row names the field KVR_CODE for the coordinate KCSR. The two-list key then
    // reads 4 from that attribute and writes it as KCSR_CODE=4, ahead of KVR because its order is
    // 0. It shows that the mapping goes by coordinate and not by field name.
    AddProfileCoord("SECOND", "KCSR", "KVR_CODE", 0);
    EXPECT_EQ(mub2::GetProfileKey({"#INCOME_LINE"}, line), "KDA_CODE=2,KD_CODE=1");
    EXPECT_EQ(mub2::GetProfileKey({"#EXPENSE_LINE"}, {"#SECOND"}, line), "KCSR_CODE=4,KVR_CODE=3");

    ril::TNDataSet& ds = *DM->cds_ProfileCoord;
    ds.OnFilterRecord = [this](vcl::TDataSet*, bool& Accept) {
        Accept = DM->cds_ProfileCoordNAME->AsString() != "KD";
    };
    ds.SetFiltered(true);
    // The filter hides KD in every profile, so a key built from remembered lists has to notice the
    // filter just as the field lists do.
    EXPECT_EQ(mub2::GetProfileKey({"#INCOME_LINE"}, line), "KDA_CODE=2");
    ds.SetFiltered(false);
    EXPECT_EQ(mub2::GetProfileKey({"#INCOME_LINE"}, line), "KDA_CODE=2,KD_CODE=1");
    // A range the caller set is gone, also when the key's lists were seen before.
    ds.SetRange({Variant(String("SECOND"))}, {Variant(String("SECOND"))});
    EXPECT_EQ(mub2::GetProfileKey({"#INCOME_LINE"}, line), "KDA_CODE=2,KD_CODE=1");
    EXPECT_FALSE(ds.RangeActive());
}

TEST_F(BudgetDMTest, AClosedDataSetIsOpenedForTheExpansion) {
    DM->cds_ProfileCoord->Close();
    // The expansion opens the data set itself and leaves it open, which callers may notice if they
    // had closed it on purpose.
    EXPECT_EQ(mub2::GetProfileFields({"#ORDERED"}, ","), "B_F,C_F,A_F");
    EXPECT_TRUE(DM->cds_ProfileCoord->Active());
    EXPECT_FALSE(DM->cds_ProfileCoord->RangeActive());
}

// ---- Profile keys -------------------------------------------------------------------------------

struct TKeyCase {
    const char* Xml;
    // Replaces a value that is missing or empty. If this is empty too, the entry is left out of
    // the key altogether.
    const char* Default;
    const char* Expected;
};

// The result is comma text: an entry with a blank, a comma or a quote is quoted as a whole, name
// included, and inner quotes are doubled, so x"y becomes "KVR_CODE=x""y". Letters outside ASCII do
// not call for quotes.
TEST_F(BudgetDMTest, ProfileKeyOfAnElementTakesDefaultsForEmptyValues) {
    const TKeyCase cases[] = {
        {R"(<L KFSR_CODE="0102" KCSR_CODE="0010203" KVR_CODE="244"/>)", "0",
         "KFSR_CODE=0102,KCSR_CODE=0010203,KVR_CODE=244"},
        {R"(<L KFSR_CODE="0102" KCSR_CODE=""/>)", "0", "KFSR_CODE=0102,KCSR_CODE=0,KVR_CODE=0"},
        {R"(<L KFSR_CODE="0102" KCSR_CODE=""/>)", "", "KFSR_CODE=0102"},
        {R"(<L/>)", "", ""},
        {R"(<L KFSR_CODE="01 02" KCSR_CODE="a,b" KVR_CODE="x&quot;y"/>)", "0",
         R"("KFSR_CODE=01 02","KCSR_CODE=a,b","KVR_CODE=x""y")"},
        {R"(<L KVR_CODE="Вид"/>)", "", "KVR_CODE=Вид"},
    };
    for (const TKeyCase& c : cases) {
        SCOPED_TRACE(c.Xml);
        // With no list given, the key is built from nothing, so no entry from a previous case can
        // show up.
        EXPECT_EQ(mub2::GetProfileKey({"#EXPENSE_LINE"}, Element(c.Xml), nullptr, c.Default), c.Expected)
            << c.Xml;
    }
    // The key text reads back as the same entries.
    rtl::TStringList back;
    // Index 4 is the case with a blank, a comma and a quote; inserting a case before it would make
    // this check read another element.
    back.SetCommaText(mub2::GetProfileKey({"#EXPENSE_LINE"}, Element(cases[4].Xml), nullptr, "0"));
    EXPECT_EQ(Items(back), (std::vector<String>{"KFSR_CODE=01 02", "KCSR_CODE=a,b", "KVR_CODE=x\"y"}));
}

// Entries are set by name, so a repeated field updates its entry instead of adding one. Field
// lists differ in this and repeat the name.
TEST_F(BudgetDMTest, ProfileKeyOverSeveralProfilesAndPlainEntries) {
    const xml::TXMLElement line =
        Element(R"(<L KFSR_CODE="0102" KCSR_CODE="1" KVR_CODE="2" KD_CODE="10" BUDGET_ID="77"/>)");
    EXPECT_EQ(mub2::GetProfileKey({"#EXPENSE_LINE", "#INCOME_LINE", "BUDGET_ID"}, line),
              "KFSR_CODE=0102,KCSR_CODE=1,KVR_CODE=2,KD_CODE=10,BUDGET_ID=77");
    // A coordinate met twice keeps its first place.
    EXPECT_EQ(mub2::GetProfileKey({"#INCOME_LINE", "#EXPENSE_LINE", "KD_CODE"}, line),
              "KD_CODE=10,KFSR_CODE=0102,KCSR_CODE=1,KVR_CODE=2");
}

TEST_F(BudgetDMTest, AGivenKeyListKeepsItsEntriesAcrossCalls) {
    rtl::TStringList keys;
    keys.Add("ID=5");
    // Leaves four fields after ID=5 in the list: KFSR_CODE, KCSR_CODE, KVR_CODE and BUDGET_ID. The
    // next call changes values in place, and BUDGET_ID stays because that call does not name it.
    mub2::GetProfileKey({"#EXPENSE_LINE", "BUDGET_ID"},
                        Element(R"(<L KFSR_CODE="0102" KCSR_CODE="1" KVR_CODE="2" BUDGET_ID="77"/>)"), &keys);
    const String text =
        mub2::GetProfileKey({"#EXPENSE_LINE"}, Element(R"(<L KFSR_CODE="0801" KVR_CODE="3"/>)"), &keys);
    // KCSR_CODE had no value the second time and no default: it is gone.
    EXPECT_EQ(text, "ID=5,KFSR_CODE=0801,KVR_CODE=3,BUDGET_ID=77");
    // The returned text covers the whole list, with entries that were there before the call, and
    // not just those the call set.
    EXPECT_EQ(text, keys.CommaText());
}

TEST_F(BudgetDMTest, TwoListsMapTheSourceFieldsOntoTheKeyNamesByCoordinate) {
    // SECOND: KVR in VR, KES in ES (EXPENSE_LINE has no KES), KFSR in FSR; the key is EXPENSE_LINE's.
    const xml::TXMLElement line = Element(R"(<L VR="244" ES="226" FSR="0102" KVR_CODE="999"/>)");
    // The order is that of the source list: KVR, KES, KFSR. KES is dropped because EXPENSE_LINE
    // has no such coordinate, and the default "0" does not bring in KCSR, which SECOND lacks. The
    // attribute KVR_CODE="999" is ignored, since the source side reads VR.
    EXPECT_EQ(mub2::GetProfileKey({"#EXPENSE_LINE"}, {"#SECOND"}, line, nullptr, "0"),
              "KVR_CODE=244,KFSR_CODE=0102");
    // One-list form: the line's own names.
    EXPECT_EQ(mub2::GetProfileKey({"#SECOND"}, line, nullptr, "0"), "VR=244,ES=226,FSR=0102");
    // Plain entries map by name.
    EXPECT_EQ(mub2::GetProfileKey({"#EXPENSE_LINE", "BUDGET_ID"}, {"BUDGET_ID", "#SECOND"},
                                  Element(R"(<L BUDGET_ID="77" FSR="0102"/>)")),
              "BUDGET_ID=77,KFSR_CODE=0102");
}

// A name=value list applied entry by entry through rtl::TStrings::SetValues: what GetProfileKey must
// leave in the list.
void ApplySetValues(rtl::TStrings& List, const std::vector<std::pair<String, String>>& Entries) {
    // The yardstick for the next test: SetValues changes the first entry of that name, adds one if
    // there is none, and removes it when the value is empty.
    for (const auto& [name, value] : Entries) List.SetValues(name, value);
}

// Each scope prepares two equal lists, applies the entries to one through the list's own rule and
// to the other through GetProfileKey, and expects the same items. The rule therefore need not be
// spelled out for each kind of list.
TEST_F(BudgetDMTest, KeyEntriesAreSetAsTheListsOwnRuleSetsThem) {
    // The profile list {"ПОЛЕ_А", "#EXPENSE_LINE", "kvr_code"} over this element sets these entries in order.
    const xml::TXMLElement line =
        Element(R"(<L ПОЛЕ_А="п" KFSR_CODE="0102" KCSR_CODE="" KVR_CODE="2" kvr_code="3"/>)");
    const TProfileList profiles = {"ПОЛЕ_А", "#EXPENSE_LINE", "kvr_code"};
    const std::vector<std::pair<String, String>> entries = {
        {"ПОЛЕ_А", "п"}, {"KFSR_CODE", "0102"}, {"KCSR_CODE", ""}, {"KVR_CODE", "2"}, {"kvr_code", "3"}};
    // Mixes the hard cases: names in another case, an entry without an equals sign, and two
    // entries whose names differ in case alone.
    const std::vector<String> before = {"поле_а=старое", "kcsr_code=9", "NOSEP", "kfsr_code=1",
                                        "KFSR_CODE=dup"};

    auto fill = [&](rtl::TStrings& list) {
        for (const String& s : before) list.Add(s);
    };
    {
        SCOPED_TRACE("case-insensitive list");
        rtl::TStringList expected, actual;
        fill(expected);
        fill(actual);
        ApplySetValues(expected, entries);
        EXPECT_EQ(mub2::GetProfileKey(profiles, line, &actual), expected.CommaText());
        EXPECT_EQ(Items(actual), Items(expected));
        // Traced by hand: ПОЛЕ_А overwrites поле_а and takes the new spelling. KFSR_CODE hits
        // kfsr_code=1 as the first match, so the dup entry stays. The empty KCSR_CODE removes
        // kcsr_code=9. KVR_CODE=2 is added at the end and then replaced by kvr_code=3. NOSEP has
        // no name and is not touched.
        EXPECT_EQ(Items(actual), (std::vector<String>{"ПОЛЕ_А=п", "NOSEP", "KFSR_CODE=0102", "KFSR_CODE=dup",
                                                      "kvr_code=3"}));
    }
    {
        SCOPED_TRACE("case-sensitive list");
        rtl::TStringList expected, actual;
        // Names that differ in case are now separate entries, so kvr_code=3 no longer replaces
        // KVR_CODE=2, and the empty KCSR_CODE leaves kcsr_code=9 alone.
        expected.SetCaseSensitive(true);
        actual.SetCaseSensitive(true);
        fill(expected);
        fill(actual);
        ApplySetValues(expected, entries);
        EXPECT_EQ(mub2::GetProfileKey(profiles, line, &actual), expected.CommaText());
        EXPECT_EQ(Items(actual), Items(expected));
    }
    {
        SCOPED_TRACE("value list: the empty value removes the entry, as rtl::TStrings does");
        qv::TStringValueList expected, actual;
        fill(expected);
        fill(actual);
        // The cast selects the base class's SetValues, whose handling of empty values is the one
        // expected of GetProfileKey here.
        ApplySetValues(static_cast<rtl::TStrings&>(expected), entries);
        EXPECT_EQ(mub2::GetProfileKey(profiles, line, &actual), expected.CommaText());
        EXPECT_EQ(Items(actual), Items(expected));
        EXPECT_EQ(actual.IndexOfName("KCSR_CODE"), -1);
    }
    // Starting from nothing, the one clash left is between the entries themselves, KVR_CODE and
    // kvr_code, which the case setting decides.
    for (const bool caseSensitive : {false, true}) {
        SCOPED_TRACE(caseSensitive ? "empty case-sensitive list" : "empty case-insensitive list");
        rtl::TStringList expected, actual;
        expected.SetCaseSensitive(caseSensitive);
        actual.SetCaseSensitive(caseSensitive);
        ApplySetValues(expected, entries);
        EXPECT_EQ(mub2::GetProfileKey(profiles, line, &actual), expected.CommaText());
        EXPECT_EQ(Items(actual), Items(expected));
    }
    {
        SCOPED_TRACE("sorted list");
        rtl::TStringList expected, actual;
        // A sorted list chooses the places itself, so new entries cannot simply be put at the end;
        // the expected list settles where they belong.
        expected.SetSorted(true);
        actual.SetSorted(true);
        expected.SetDuplicates(rtl::dupAccept);
        actual.SetDuplicates(rtl::dupAccept);
        fill(expected);
        fill(actual);
        ApplySetValues(expected, entries);
        EXPECT_EQ(mub2::GetProfileKey(profiles, line, &actual), expected.CommaText());
        EXPECT_EQ(Items(actual), Items(expected));
    }
    {
        SCOPED_TRACE("an entry keeps its object when its value changes");
        rtl::TStringList actual;
        rtl::TObject marker;
        // The marker is a local object that the list merely points to. If the entry were removed
        // and added again instead of changed, the pointer would be lost.
        actual.AddObject("KFSR_CODE=1", &marker);
        mub2::GetProfileKey({"#EXPENSE_LINE"}, line, &actual);
        EXPECT_EQ(actual[0], "KFSR_CODE=0102");
        EXPECT_EQ(actual.Objects(0), &marker);
    }
}

TEST_F(BudgetDMTest, ProfileKeyOfEverySource) {
    // Data set: its current record.
    ril::TNDataStore* lines = NewStore(Owner.get(), {"KFSR_CODE", "KCSR_CODE", "KVR_CODE", "BUDGET_ID"},
                                       {{"0102", "1", "", "77"}, {"0801", "2", "3", "78"}}, {"BUDGET_ID"});
    ril::TNDataSet* ds = NewDataSet(Owner.get(), lines);
    // Moves off the first record, so a reader that took the first row instead of the current one
    // would give 0102 and fail.
    ds->Last();
    // The integer field BUDGET_ID comes out as its decimal text.
    EXPECT_EQ(mub2::GetProfileKey({"#EXPENSE_LINE", "BUDGET_ID"}, ds),
              "KFSR_CODE=0801,KCSR_CODE=2,KVR_CODE=3,BUDGET_ID=78");
    EXPECT_EQ(mub2::GetProfileKey({"#EXPENSE_LINE"}, {"#SECOND"}, ds),
              "");  // the data set has none of VR, ES, FSR

    // Data store and row.
    EXPECT_EQ(mub2::GetProfileKey({"#EXPENSE_LINE", "BUDGET_ID"}, lines, 0, nullptr, "0"),
              "KFSR_CODE=0102,KCSR_CODE=1,KVR_CODE=0,BUDGET_ID=77");
    ril::TNDataStore* second = NewStore(Owner.get(), {"VR", "ES", "FSR"}, {{"244", "226", "0102"}});
    // A store row is named by index and does not depend on any cursor. The value of ES is dropped
    // again for want of a KES coordinate.
    EXPECT_EQ(mub2::GetProfileKey({"#EXPENSE_LINE"}, {"#SECOND"}, second, 0), "KVR_CODE=244,KFSR_CODE=0102");
    // The store has rows 0 and 1, so row 2 is out of range and raises an error instead of giving
    // an empty key.
    EXPECT_THROW(mub2::GetProfileKey({"#EXPENSE_LINE"}, lines, 2), vcl::EListError);

    // Host reference: its current row.
    auto ref = std::make_shared<testkit::FakeReference>("EXPENSE", "ref_EXPENSE", "");
    ref->AddRow({{"KFSR_CODE", Variant(String("0102"))},
                 {"KCSR_CODE", rtl::Null()},
                 {"KVR_CODE", Variant(Int64(244))}});
    ref->AddRow({{"KFSR_CODE", Variant(String("0801"))}, {"VR", Variant(String("111"))}});
    // The first row added is the current one until Locate moves on. The null counts as empty and
    // takes the default, and the integer 244 is given as text.
    EXPECT_EQ(mub2::GetProfileKey({"#EXPENSE_LINE"}, ref, nullptr, "0"),
              "KFSR_CODE=0102,KCSR_CODE=0,KVR_CODE=244");
    ASSERT_TRUE(ref->Locate("KFSR_CODE", Variant(String("0801"))));
    // The located row has VR but neither ES nor FSR; columns it lacks count as empty, and with no
    // default they leave no entry.
    EXPECT_EQ(mub2::GetProfileKey({"#EXPENSE_LINE"}, {"#SECOND"}, ref), "KVR_CODE=111");

    // Value accessor.
    mub2::TStringValueAccessor text("KFSR_CODE=0102,KVR_CODE=244", ',');
    // The accessor's text has no KCSR_CODE, which is treated like an empty value and takes the
    // default.
    EXPECT_EQ(mub2::GetProfileKey({"#EXPENSE_LINE"}, text, nullptr, "0"),
              "KFSR_CODE=0102,KCSR_CODE=0,KVR_CODE=244");
    mub2::TStringValueAccessor other("VR=1,FSR=2", ',');
    EXPECT_EQ(mub2::GetProfileKey({"#EXPENSE_LINE"}, {"#SECOND"}, other), "KVR_CODE=1,KFSR_CODE=2");
}

// ---- Value lists --------------------------------------------------------------------------------

TEST_F(BudgetDMTest, ProfileValuesInFieldOrderWithTheFormat) {
    const xml::TXMLElement line = Element(R"(<L KFSR_CODE="0102" KVR_CODE="244" BUDGET_ID="077"/>)");
    // Unlike a key, a value list keeps an empty place for a missing value, so its positions line
    // up with the names from GetProfileFields.
    EXPECT_EQ(mub2::GetProfileValues({"#EXPENSE_LINE", "BUDGET_ID"}, line), "0102,,244,077");
    mub2::TInt64FieldFormat int64;
    // The format also sees the empty value of KCSR_CODE and makes it "0", while 0102 loses its
    // leading zero.
    EXPECT_EQ(mub2::GetProfileValues({"#EXPENSE_LINE", "BUDGET_ID"}, line, nullptr, &int64), "102,0,244,77");

    // A given list is not cleared; the format is asked with each field's name.
    class TNamingFormat : public mub2::TFieldFormat {
    public:
        // Returns the field name with the value, so the expected text shows which name the format
        // was asked with.
        String Format(const String& FieldName, const String& Value) override {
            return FieldName + ":" + Value;
        }
    } naming;
    rtl::TStringList values;
    values.Add("first");
    // C_F has no attribute, yet the format is called for it and gives "C_F:". The blank in "b c"
    // makes the comma text quote the whole item.
    EXPECT_EQ(mub2::GetProfileValues({"#ORDERED"}, Element(R"(<L A_F="a" B_F="b c"/>)"), &values, &naming),
              R"(first,"B_F:b c",C_F:,A_F:a)");
    EXPECT_EQ(values.Count(), 4);
    EXPECT_EQ(mub2::GetProfileValues({"#MISSING"}, line), "");

    ril::TNDataStore* lines =
        NewStore(Owner.get(), {"KFSR_CODE", "KCSR_CODE", "KVR_CODE"}, {{"0102", "1", "2"}});
    ril::TNDataSet* ds = NewDataSet(Owner.get(), lines);
    EXPECT_EQ(mub2::GetProfileValues({"#EXPENSE_LINE"}, ds), "0102,1,2");
    EXPECT_EQ(mub2::GetProfileValues({"#EXPENSE_LINE"}, lines, 0, nullptr, &int64), "102,1,2");
    auto ref = std::make_shared<testkit::FakeReference>("EXPENSE", "ref_EXPENSE", "");
    ref->AddRow({{"KFSR_CODE", Variant(String("0801"))}});
    // The row has the first field alone; the two commas mark the empty places of the other two.
    EXPECT_EQ(mub2::GetProfileValues({"#EXPENSE_LINE"}, ref), "0801,,");
    mub2::TConstValueAccessor constant("7");
    // This accessor gives the same value for whatever name is asked, expanded or plain.
    EXPECT_EQ(mub2::GetProfileValues({"#INCOME_LINE", "X"}, constant), "7,7");
}

// ---- Locating by key ----------------------------------------------------------------------------

TEST_F(BudgetDMTest, LocateByKeyInAStoreThroughItsIndex) {
    ril::TNDataStore* lines =
        NewStore(Owner.get(), {"KFSR_CODE", "KCSR_CODE", "KVR_CODE", "BUDGET_ID", "AMOUNT"},
                 {{"0801", "2", "3", "77", "10"},
                  {"0102", "1", "0", "77", "20"},
                  {"0102", "1", "0", "78", "30"},
                  {"0102", "1", "0", "77", "40"}},
                 {"BUDGET_ID"});
    // Remembered so that the checks below count just the indexes that locating adds.
    const Integer indexes = lines->IndexDefs().Count();
    rtl::TStringList keys;
    // The default is needed for a match: the element has no KVR_CODE, and the rows hold "0" there.
    // Without it the key would have two fields and call for another index.
    mub2::GetProfileKey({"#EXPENSE_LINE"}, Element(R"(<L KFSR_CODE="0102" KCSR_CODE="1"/>)"), &keys, "0");
    // A value that no outcome gives, so the check shows that the call really wrote the row number.
    Integer row = -5;
    // Rows 1, 2 and 3 agree in all three key fields; adding BUDGET_ID to the key further down is
    // what separates row 2 from the others.
    EXPECT_TRUE(mub2::LocateByKey(lines, keys, row));
    EXPECT_EQ(row, 1);  // the first of the equal rows
    // The index on exactly those fields was made, and serves again.
    ASSERT_EQ(lines->IndexDefs().Count(), indexes + 1);
    EXPECT_NE(lines->IndexDefs().FindKey("KFSR_CODE;KCSR_CODE;KVR_CODE", false), nullptr);
    EXPECT_TRUE(mub2::LocateByKey(lines, keys));
    EXPECT_EQ(lines->IndexDefs().Count(), indexes + 1);

    // Integer fields match their text.
    keys.Clear();
    mub2::GetProfileKey({"#EXPENSE_LINE", "BUDGET_ID"},
                        Element(R"(<L KFSR_CODE="0102" KCSR_CODE="1" BUDGET_ID="78"/>)"), &keys, "0");
    EXPECT_TRUE(mub2::LocateByKey(lines, keys, row));
    EXPECT_EQ(row, 2);
    // No row: -1.
    keys.SetValues("BUDGET_ID", "79");
    EXPECT_FALSE(mub2::LocateByKey(lines, keys, row));
    EXPECT_EQ(row, -1);
    // Text that is no number cannot match an integer field, and this counts as not found and not
    // as an error.
    keys.SetValues("BUDGET_ID", "not a number");
    EXPECT_FALSE(mub2::LocateByKey(lines, keys, row));
    EXPECT_EQ(row, -1);
}

TEST_F(BudgetDMTest, LocateByKeyFollowsTheStoresIndexes) {
    ril::TNDataStore* lines = NewStore(Owner.get(), {"A", "B"}, {{"1", "x"}, {"2", "y"}, {"2", "x"}});
    rtl::TStringList keys;
    keys.Add("A=2");
    keys.Add("B=x");
    Integer row = -1;
    ASSERT_TRUE(mub2::LocateByKey(lines, keys, row));
    // Rows 1 and 2 both have A=2, so B has to take part in the match to reach row 2.
    EXPECT_EQ(row, 2);
    // The index taken goes away: a new one is made.
    lines->IndexDefs().Clear();
    // An index remembered from the first call is gone now, so the search must look at the store's
    // definitions again before using it.
    ASSERT_TRUE(mub2::LocateByKey(lines, keys, row));
    EXPECT_EQ(row, 2);
    EXPECT_EQ(lines->IndexDefs().Count(), 1);
    // The index taken is changed to other fields: it no longer serves.
    lines->IndexDefs()[0].SetFields("B;A");
    // The other value of B moves the expected row from 2 to 1, so a leftover answer from the
    // previous search would show.
    keys.SetValues("B", "y");
    ASSERT_TRUE(mub2::LocateByKey(lines, keys, row));
    EXPECT_EQ(row, 1);
    // An index on B;A does not serve keys given as A, B: the order of the fields counts. The
    // altered index stays and a fresh one is added beside it.
    EXPECT_EQ(lines->IndexDefs().Count(), 2);
    // Another store with the same fields.
    ril::TNDataStore* other = NewStore(Owner.get(), {"A", "B"}, {{"2", "y"}});
    ASSERT_TRUE(mub2::LocateByKey(other, keys, row));
    EXPECT_EQ(row, 0);
    // The store goes away and another with the same fields follows. What was remembered for the
    // deleted one must not be used for the new one, and the match lies in row 1 this time, so an
    // old answer of 0 would fail.
    delete other;
    ril::TNDataStore* third = NewStore(Owner.get(), {"A", "B"}, {{"0", "0"}, {"2", "y"}});
    ASSERT_TRUE(mub2::LocateByKey(third, keys, row));
    EXPECT_EQ(row, 1);
}

TEST_F(BudgetDMTest, LocateByKeyUsesAnIndexThatBeginsWithTheKeyFields) {
    ril::TNDataStore* lines =
        NewStore(Owner.get(), {"A", "B", "C"}, {{"1", "x", "5"}, {"1", "y", "6"}, {"2", "x", "7"}});
    // The keys are given as B, A, which are the first two fields of this index in the same order,
    // so the extra field C does no harm.
    lines->IndexDefs().Add("B;A;C");
    const Integer indexes = lines->IndexDefs().Count();
    rtl::TStringList keys;
    keys.Add("B=x");
    keys.Add("A=2");
    Integer row = -1;
    EXPECT_TRUE(mub2::LocateByKey(lines, keys, row));
    EXPECT_EQ(row, 2);
    // The count is unchanged, so the longer index was used instead of making one on exactly the
    // key fields.
    EXPECT_EQ(lines->IndexDefs().Count(), indexes);
}

TEST_F(BudgetDMTest, LocateByKeyOfFieldsTheStoreLacksLeavesNoIndexBehind) {
    ril::TNDataStore* lines = NewStore(Owner.get(), {"A"}, {{"1"}});
    const Integer indexes = lines->IndexDefs().Count();
    rtl::TStringList keys;
    keys.Add("A=1");
    keys.Add("NOPE=2");
    Integer row = 0;
    // The first key field exists and the second does not. The failed attempt must not leave a
    // definition behind that names an unknown field.
    EXPECT_THROW(mub2::LocateByKey(lines, keys, row), ril::ENError);
    EXPECT_EQ(lines->IndexDefs().Count(), indexes);
    // The store still works.
    lines->AddRow({Variant(String("2"))});
    EXPECT_EQ(lines->RowCount(), 2);

    keys.Clear();
    // An empty key matches nothing. It does not stand for the first row, and the row number is set
    // to -1 as for any other miss.
    EXPECT_FALSE(mub2::LocateByKey(lines, keys, row));
    EXPECT_EQ(row, -1);
}

TEST_F(BudgetDMTest, LocateByKeyInADataSetWithOptions) {
    ril::TNDataStore* lines = NewStore(Owner.get(), {"KFSR_CODE", "NAME"},
                                       {{"0102", "Первый"}, {"0801", "второй"}, {"0801", "третий"}});
    ril::TNDataSet* ds = NewDataSet(Owner.get(), lines);
    rtl::TStringList keys;
    keys.Add("KFSR_CODE=0801");
    // Two records have 0801, and the first of them is taken.
    EXPECT_TRUE(mub2::LocateByKey(ds, keys, {}));  // one field
    EXPECT_EQ(ds->FieldByName("NAME")->AsString(), "второй");
    // "ТРЕТ" is the start of "третий" in capitals, so it needs both options: case ignored and a
    // partial match. The calls below try none, one and both.
    keys.Add("NAME=ТРЕТ");
    EXPECT_FALSE(mub2::LocateByKey(ds, keys, {}));
    EXPECT_EQ(ds->FieldByName("NAME")->AsString(), "второй");  // no move
    EXPECT_FALSE(mub2::LocateByKey(ds, keys, vcl::loCaseInsensitive));
    EXPECT_TRUE(mub2::LocateByKey(ds, keys, {vcl::loCaseInsensitive, vcl::loPartialKey}));
    EXPECT_EQ(ds->FieldByName("NAME")->AsString(), "третий");
    keys.Clear();
    // The same rule as for a store: no key fields, no match.
    EXPECT_FALSE(mub2::LocateByKey(ds, keys, {}));
}

// ---- Coordinates and captions -------------------------------------------------------------------

TEST_F(BudgetDMTest, CoordinateFieldsOfAProfileFromTheStore) {
    EXPECT_EQ(DM->GetProfileCoordField("EXPENSE_LINE", "KCSR", "FIELD_NAME"), "KCSR_CODE");
    // An integer column is given as its text, and an unset one, as in the next check, as an empty
    // string.
    EXPECT_EQ(DM->GetProfileCoordField("EXPENSE_LINE", "KCSR", "ORDER"), "2");
    EXPECT_EQ(DM->GetProfileCoordField("EXPENSE_LINE", "KCSR", "DEFAULT"), "");
    EXPECT_EQ(DM->GetProfileCoordAnyField("REFS", "FINSOURCE", "REFERENCE"), "FINSOURCE");
    EXPECT_EQ(DM->GetProfileCoordCaption("SECOND", "KES"), "КОСГУ");
    EXPECT_EQ(DM->GetProfileCoordFieldName("SECOND", "KES"), "ES");
    try {
        // KES is a coordinate of SECOND, so the search has to respect the profile as well as the
        // name.
        DM->GetProfileCoordCaption("EXPENSE_LINE", "KES");
        // Reached only if no exception came. The try block is used because EXPECT_THROW alone
        // would not check the message text.
        ADD_FAILURE() << "no error";
    } catch (const rtl::EAssertionFailed& e) {
        EXPECT_STREQ(e.what(), "Не найдена координата KES в профиле EXPENSE_LINE");
    }
    EXPECT_THROW(DM->GetProfileCoordFieldName("expense_line", "KCSR"), rtl::EAssertionFailed);
    // A missing column is the store's own error and differs in type from a missing coordinate,
    // which is an assertion.
    EXPECT_THROW(DM->GetProfileCoordField("EXPENSE_LINE", "KCSR", "NO_COLUMN"), ril::ENError);
}

TEST_F(BudgetDMTest, CoordinateCaptionsFromTheCatalogue) {
    EXPECT_EQ(DM->GetCoordCaption("KFSR"), "Раздел, подраздел");
    try {
        DM->GetCoordCaption("KES");
        ADD_FAILURE() << "no error";
    } catch (const rtl::EAssertionFailed& e) {
        EXPECT_STREQ(e.what(), "Не найдена координата KES");
    }
    // The first record in the order of cds_Coord (ORDER, then NAME); the cursor stays.
    ASSERT_TRUE(DM->cds_Coord->Locate("NAME", Variant(String("KVR")), {}));
    // Both FINSOURCE rows match. FINSOURCE_CODE has order 4 and FINSOURCE order 5, so the former
    // wins although it was served later.
    EXPECT_EQ(DM->GetReferenceCoordCaption("FINSOURCE"), "Код источника");
    EXPECT_EQ(DM->cds_CoordNAME->AsString(), "KVR");
    // A reference that no coordinate has gives an empty caption, whereas an unknown coordinate
    // name raises an error.
    EXPECT_EQ(DM->GetReferenceCoordCaption("ESTIMATE"), "");
}

TEST_F(BudgetDMTest, FormatCaptionReplacesCoordinateKeys) {
    // A coordinate name between two percent signs is replaced by its caption, several in one text
    // if need be. A single percent sign, as in "100 %", is ordinary text.
    const std::pair<const char*, const char*> cases[] = {
        {"Сумма", "Сумма"},
        {"%KFSR%", "Раздел, подраздел"},
        {"Итого по %KVR% и %KCSR%", "Итого по Вид расходов и Целевая статья"},
        {"100 %", "100 %"},
        {"", ""},
    };
    for (const auto& [caption, expected] : cases) EXPECT_EQ(DM->FormatCaption(caption), expected) << caption;
    // An unknown key is not left standing in the caption; it fails with the same kind of error as
    // GetCoordCaption.
    EXPECT_THROW(DM->FormatCaption("по %KES%"), rtl::EAssertionFailed);
}

TEST_F(BudgetDMTest, ClientObjectOfAProfile) {
    EXPECT_EQ(mub2::GetProfileClientObject("SECOND"), "Coords_SECOND");
    // The lookup leaves the cursor of cds_Profile on the found record, in contrast to the
    // expansions, which put theirs back.
    EXPECT_EQ(DM->cds_ProfileNAME->AsString(), "SECOND");
    try {
        // An unknown profile raises ENError with the name in the message; the assertion error is
        // kept for a missing module.
        mub2::GetProfileClientObject("NOPE");
        ADD_FAILURE() << "no error";
    } catch (const ril::ENError& e) {
        EXPECT_STREQ(e.what(), "Unknown profile: \"NOPE\"");
    }
}

TEST_F(BudgetDMTest, KeyDescriptionShowsLabelsAndLookupTexts) {
    ril::TNDataStore* lines = NewStore(
        Owner.get(), {"KFSR_CODE", "KFSR_CODE_LU", "KCSR_CODE", "KCSR_CODE_LU", "KVR_CODE", "KVR_CODE_LU"},
        {{"0102", "01.02", "1", "001", "2", ""}});
    ril::TNDataSet* ds = NewDataSet(Owner.get(), lines);
    ds->FieldByName("KFSR_CODE")->SetDisplayLabel("РзПр");
    ds->FieldByName("KCSR_CODE")->SetDisplayLabel("ЦСР");
    ds->FieldByName("KVR_CODE")->SetDisplayLabel("ВР");
    // The label comes from the code field and the text from the field with "_LU" added to its
    // name. For KVR_CODE the lookup text is empty and stays so: the code 2 is not shown in its
    // place.
    EXPECT_EQ(mub2::GetProfileKeyDescription("EXPENSE_LINE", ds, "; ", ": "),
              "[РзПр: 01.02; ЦСР: 001; ВР: ]");
    // A profile without coordinates still gives the brackets, with nothing between them.
    EXPECT_EQ(mub2::GetProfileKeyDescription("MISSING", ds, "; ", ": "), "[]");
    ril::TNDataStore* bare = NewStore(Owner.get(), {"KD_CODE"}, {{"1"}});
    // The data set has KD_CODE but no KD_CODE_LU, and a missing lookup field is an error, not an
    // empty text.
    EXPECT_THROW(mub2::GetProfileKeyDescription("INCOME_LINE", NewDataSet(Owner.get(), bare), ",", "="),
                 vcl::EDatabaseError);
}

// ---- The budget period --------------------------------------------------------------------------

TEST_F(BudgetDMTest, BudgetPeriodIsAskedOnceKnown) {
    auto* expense = vcl::Create<mub2::TExpenseDM>(vcl::Application);
    // GetBudgetPeriod reaches the expense module through this global, which the test therefore has
    // to set and later clear itself.
    mub2::ExpenseDM = expense;
    Server().Provider(expense->ExpBudget->ProviderName());  // no budget rows yet
    // 255 is the answer while the current budget has no row. It must not be remembered, or the row
    // added below would go unnoticed.
    EXPECT_EQ(DM->GetBudgetPeriod(), 255);

    ril::TNDataStore& budgets = *expense->ExpBudget;
    ril::TNRowItems items(static_cast<std::size_t>(budgets.FieldCount()), rtl::Null());
    // The ID has to equal the current budget set in SetUp for the period to be found.
    items[static_cast<std::size_t>(budgets.FieldIndexByName("ID"))] = Variant(cBudget);
    items[static_cast<std::size_t>(budgets.FieldIndexByName("PERIOD"))] = Variant(Int64(3));
    budgets.AddRow(items);
    EXPECT_EQ(DM->GetBudgetPeriod(), 3);  // not known before: asked again

    budgets.SetValue(0, budgets.FieldIndexByName("PERIOD"), Variant(Int64(4)));
    EXPECT_EQ(DM->GetBudgetPeriod(), 3);  // known: kept
    mub2::ExpenseDM = nullptr;
    // A known period needs no expense module any more, so the cleared global does not matter here.
    EXPECT_EQ(DM->GetBudgetPeriod(), 3);
    delete expense;

    auto* other = vcl::Create<TBudgetDM>(vcl::Application);
    // Each module remembers the period for itself; a new one does not profit from what DM already
    // knows.
    EXPECT_THROW(other->GetBudgetPeriod(), rtl::EAssertionFailed);  // unknown, and no expense module
    EXPECT_EQ(BudgetDM, DM);
    delete other;
}

// ---- Copying values -----------------------------------------------------------------------------

TEST_F(BudgetDMTest, FieldListsCopyUnderTheModulesPrefix) {
    TRecordingAccessor src, dst;
    src.Values = {{"A", "1"}, {"B C", "2"}, {"D", "3"}};
    // The prefix is state of the module and is read through BudgetDM, so tests that expect bare
    // names set it to empty first.
    DM->SetFieldPrefix("OLD_");
    // Besides the given separator a blank splits the list too, and quotes hold a name with a blank
    // together: the three names are A, B C and D.
    mub2::SetValues(R"(A;"B C" D)", src, dst, ';');
    EXPECT_EQ(dst.Writes,
              (std::vector<std::pair<String, String>>{{"OLD_A", "1"}, {"OLD_B C", "2"}, {"OLD_D", "3"}}));
    // The source is asked for the bare names; the prefix is added on the writing side alone.
    EXPECT_EQ(src.Reads, (std::vector<String>{"A", "B C", "D"}));

    // Without a module no prefix.
    dst.Writes.clear();
    BudgetDM = nullptr;
    rtl::TStringList fields;
    fields.Add("D");
    mub2::SetValues(fields, src, dst);
    EXPECT_EQ(dst.Writes, (std::vector<std::pair<String, String>>{{"D", "3"}}));
    BudgetDM = DM;

    // Name=value lists use their own prefix only.
    dst.Writes.clear();
    rtl::TStringList list;
    list.Add("X=1");
    list.Add("Y=");
    mub2::SetValues(list, dst, "P_");
    // The module's prefix is still OLD_ at this point, yet it does not appear. An empty value is
    // written out and not skipped, unlike in a key.
    EXPECT_EQ(dst.Writes, (std::vector<std::pair<String, String>>{{"P_X", "1"}, {"P_Y", ""}}));
}

TEST_F(BudgetDMTest, SetValuesBetweenElementsDataSetsStoresAndReferences) {
    DM->SetFieldPrefix("");
    ril::TNDataStore* lines =
        NewStore(Owner.get(), {"A", "B", "ID"}, {{"a1", "b1", "1"}, {"a2", "", "2"}}, {"ID"});
    ril::TNDataSet* ds = NewDataSet(Owner.get(), lines);

    // Store row -> element.
    xml::TXMLElement e = Element(R"(<E Z="z"/>)");
    mub2::SetValues("A;ID", lines, 1, e, ';');
    // Attributes already on the element stay, and new ones follow in the order of the field list.
    EXPECT_EQ(e.XML(), R"(<E Z="z" A="a2" ID="2"/>)");
    // Data set -> element; element -> element (with the prefix); element -> data set.
    xml::TXMLElement f = Element("<F/>");
    mub2::SetValues("ID,A", ds, f, ',');
    EXPECT_EQ(f.XML(), R"(<F ID="1" A="a1"/>)");
    DM->SetFieldPrefix("OLD_");
    xml::TXMLElement g = Element("<G/>");
    mub2::SetValues("A ID", f, g, ';');
    EXPECT_EQ(g.XML(), R"(<G OLD_A="a1" OLD_ID="1"/>)");
    DM->SetFieldPrefix("");
    // Puts the data set into edit state but does not post; the caller has to call Post before the
    // store holds the new value.
    mub2::SetValues("B", Element(R"(<H B="new"/>)"), ds, ';');
    EXPECT_EQ(ds->State(), vcl::dsEdit);
    EXPECT_EQ(ds->FieldByName("B")->AsString(), "new");
    ds->Post();
    EXPECT_EQ(lines->GetAsString(0, 1), "new");
    // Name=value text -> element.
    xml::TXMLElement h = Element("<H/>");
    // The two separators have separate jobs: '|' splits the name=value text and ';' the list of
    // names. B is in the text but not in the list, so it is not copied.
    mub2::SetValues("A;C", "A=1|B=2|C=3", h, '|', ';');
    EXPECT_EQ(h.XML(), R"(<H A="1" C="3"/>)");
    // Name=value lists -> data set and element.
    rtl::TStringList list;
    list.Add("A=x");
    mub2::SetValues(list, ds);
    ds->Post();
    EXPECT_EQ(lines->GetAsString(0, 0), "x");
    xml::TXMLElement k = Element("<K/>");
    mub2::SetValues(list, k);
    EXPECT_EQ(k.XML(), R"(<K A="x"/>)");
    // Data set -> data set; reference -> data set; a constant -> data set.
    ril::TNDataStore* copies = NewStore(Owner.get(), {"A", "B", "ID"}, {{"", "", ""}}, {"ID"});
    ril::TNDataSet* target = NewDataSet(Owner.get(), copies);
    mub2::SetValues("A;ID", ds, target, ';');
    target->Post();
    // B was not in the field list and keeps its empty value.
    EXPECT_EQ(copies->GetRowStrings(0), (rtl::TStringDynArray{"x", "", "1"}));
    auto ref = std::make_shared<testkit::FakeReference>("R", "ref_R", "");
    ref->AddRow({{"B", Variant(String("from ref"))}});
    mub2::SetValues("B", ref, target, ';');
    target->Post();
    EXPECT_EQ(copies->GetAsString(0, 1), "from ref");
    // A constant goes into each listed field, while ID, not listed, keeps its 1.
    mub2::SetValues("A;B", "0", target, ';');
    target->Post();
    EXPECT_EQ(copies->GetRowStrings(0), (rtl::TStringDynArray{"0", "0", "1"}));
    rtl::TStringList fields;
    fields.Add("ID");
    mub2::SetValues(fields, "9", target);
    target->Post();
    EXPECT_EQ(copies->GetAsString(0, 2), "9");
}

// A date copied into XML, requests and profile keys is the server's text whatever holds it, and it
// reads back into a data set's date field; on screen the field shows the screen form.
TEST_F(BudgetDMTest, ADateIsCopiedAsTheServersTextFromEverySource) {
    DM->SetFieldPrefix("");
    auto* docs = new ril::TNDataStore(Owner.get());
    docs->SetName("DOCS");
    docs->AddFieldDef("ID", ril::ndtLargeInt);
    docs->AddFieldDef("DOC_DATE", ril::ndtDateTime);
    // A text parameter, so the check below sees exactly what SetParams wrote and no date
    // conversion of the parameter's own.
    docs->Params().Add("DOC_DATE", ril::ndtString);
    docs->AddRow({Variant(Int64(1)), Variant("2026-03-15")});
    docs->AddRow({Variant(Int64(2)), rtl::Null()});
    ril::TNDataSet* ds = NewDataSet(Owner.get(), docs);
    // The screen form is checked first, to show that the copies below differ from what DisplayText
    // gives.
    EXPECT_EQ(ds->FieldByName("DOC_DATE")->DisplayText(), "15.03.2026");

    // Out of a data set and out of a store row alike.
    xml::TXMLElement fromDataSet = Element("<DOC/>");
    mub2::SetValues("DOC_DATE", ds, fromDataSet, ';');
    EXPECT_EQ(fromDataSet.XML(), R"(<DOC DOC_DATE="2026-03-15"/>)");
    xml::TXMLElement fromRow = Element("<DOC/>");
    mub2::SetValues("DOC_DATE", docs, 0, fromRow, ';');
    EXPECT_EQ(fromRow.XML(), R"(<DOC DOC_DATE="2026-03-15"/>)");
    mub2::SetParams("DOC_DATE", ds, docs, ';');
    EXPECT_EQ(docs->Params().ParamByName("DOC_DATE").AsString(), "2026-03-15");
    EXPECT_EQ(mub2::GetProfileKey({"ID", "DOC_DATE"}, ds), "ID=1,DOC_DATE=2026-03-15");
    EXPECT_EQ(mub2::GetProfileKey({"ID", "DOC_DATE"}, docs, 0), "ID=1,DOC_DATE=2026-03-15");
    auto ref = std::make_shared<testkit::FakeReference>("DOCS", "ref_DOCS", "");
    // The reference holds a date value instead of text, so the key has to format it in the
    // server's form itself.
    const Variant may20 = rtl::VarFromDateTime(rtl::EncodeDate(2026, 5, 20));
    ref->AddRow({{"ID", Variant(Int64(3))}, {"DOC_DATE", may20}});
    EXPECT_EQ(mub2::GetProfileKey({"ID", "DOC_DATE"}, ref), "ID=3,DOC_DATE=2026-05-20");

    // Into a data set: from XML, from a reference, from another data set.
    ds->Next();
    mub2::SetValues("DOC_DATE", Element(R"(<DOC DOC_DATE="2026-04-01"/>)"), ds, ';');
    ds->Post();
    EXPECT_EQ(docs->GetAsString(1, 1), "2026-04-01");
    // This time a date value and not text is written into the field, and the store ends up with
    // the same form of text.
    mub2::SetValues("DOC_DATE", ref, ds, ';');
    ds->Post();
    EXPECT_EQ(docs->GetAsString(1, 1), "2026-05-20");
    auto* copies = new ril::TNDataStore(Owner.get());
    copies->SetName("COPIES");
    copies->AddFieldDef("DOC_DATE", ril::ndtDateTime);
    copies->AddRow({rtl::Null()});
    ril::TNDataSet* target = NewDataSet(Owner.get(), copies);
    mub2::SetValues("DOC_DATE", ds, target, ';');
    target->Post();
    EXPECT_EQ(copies->GetAsString(0, 0), "2026-05-20");
}

// The store's own parameters decide what is set: names without a parameter are passed over without
// an error, and none is added for them.
TEST_F(BudgetDMTest, SetParamsSetsOnlyTheStoresParameters) {
    auto* store = new ril::TNDataStore(Owner.get());
    store->Params().Add("BUDGET_ID", ril::ndtLargeInt);
    store->Params().Add("OLD_KFSR_CODE", ril::ndtString);
    rtl::TStringList list;
    list.Add("BUDGET_ID=77");
    list.Add("UNKNOWN=1");
    // An entry without an equals sign has no name to look up and is passed over too.
    list.Add("NOSEP");
    mub2::SetParams(store, list);
    EXPECT_EQ(store->Params().ParamByName("BUDGET_ID").AsString(), "77");
    EXPECT_EQ(store->Params().Count(), 2);

    ril::TNDataStore* lines = NewStore(Owner.get(), {"KFSR_CODE"}, {{"0102"}});
    DM->SetFieldPrefix("OLD_");
    // The names are prefixed before the parameters are searched, so KFSR_CODE goes to
    // OLD_KFSR_CODE.
    mub2::SetParams("KFSR_CODE;BUDGET_ID", NewDataSet(Owner.get(), lines), store, ';');
    EXPECT_EQ(store->Params().ParamByName("OLD_KFSR_CODE").AsString(), "0102");
    EXPECT_EQ(store->Params().ParamByName("BUDGET_ID").AsString(), "77");  // OLD_BUDGET_ID is none of them
}

}  // namespace
