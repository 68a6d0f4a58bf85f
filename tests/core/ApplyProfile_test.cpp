/*
 * Checks how a budget profile's coordinates become store fields and parameters, data set fields, a
 * merged calculated field and grid footers. The fixture serves the profiles and a small code
 * store, loads the modules, and gives each test closed stores and a data set over one of them. A
 * test then applies a profile by name and compares the names, types, sizes and labels that were
 * added. The profile has to be applied before a store or data set is opened, since an open one
 * raises an assertion. Applying it again adds nothing. The tests of field lists and prefixes at
 * the end are plain text functions and need no fixture.
 */
#include "Mub2SorPack/core/ApplyProfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "Mub2SorPack/core/BudgetCodeUtils.h"
#include "Mub2SorPack/core/Expense_DM.h"
#include "Mub2SorPack/core/Mub2Sys_DM.h"
#include "Mub2SorPack/core/NKBKStringField.h"
#include "Mub2SorPack/core/ValueLookuper.h"
#include "rtl/SysUtils.h"
#include "sorpack/NReferenceField.h"
#include "sorpack/StdDM.h"
#include "testkit/Catalogues.h"
#include "testkit/ExpenseModuleFixture.h"
#include "testkit/PackageFixture.h"
#include "vcl/DBFields.h"
#include "vcl/Forms.h"

namespace {

using rtl::Int64;
using rtl::Integer;
using rtl::String;
using rtl::Variant;

using testkit::TCoordRow;

// LINE, in store order (the profile's order is ORDER, then NAME):
//   KFSR       code (TYPE 1) of 4 characters, centred, with a default in dotted form
//   KCSR       code by TYPEFIELD, no LENGTH: a text of 15, as wide as the KCSR mask
//   FSR        reference to the store KFSR, its default looked up there; right-aligned, 20 wide
//   TARGET     check box
//   NOTE       plain
//   GRANT      reference to purposeful grants
const TCoordRow cProfileCoords[] = {
    {"LINE", "NOTE", "NOTE_ID", "0", "5", "Примечание", "10", "", "7", "1"},
    {"LINE", "KCSR", "KCSR_CODE", "0", "2", "КЦСР", "", "KCSR", "", "0", "", "1"},
    {"LINE", "KFSR", "KFSR_CODE", "1", "1", "КФСР", "4", "KFSR", "01.02", "1", "2"},
    {"LINE", "FSR", "FINSOURCE_ID", "2", "3", "Источник", "20", "KFSR",
     "lookup(\"BUDGET_ID;CODE\", \"78;102\")", "1", "3", "", "ID", "CAPTION", "SHOW_ALL=1"},
    {"LINE", "TARGET", "TARGET_FLAG", "3", "4", "Целевой", "1", "", "", "1"},
    {"LINE", "GRANT", "PURPOSEFULGRANT_ID", "2", "6", "Код цели", "", "PURPOSEFULGRANT", "", "0", "", "",
     "ID", "CODE"},
    // Two code coordinates for the merged field and the footer.
    {"SMALL", "KFSR", "KFSR_CODE", "1", "1", "КФСР", "4", "KFSR"},
    {"SMALL", "KCSR", "KCSR_CODE", "1", "2", "КЦСР", "7", "KCSR"},
    // Defaults of every form.
    {"DEFAULTS", "D1", "D1_ID", "2", "1", "d1", "", "KFSR", "lookup(\"BUDGET_ID;CODE\", \"0;102\")", "0", "",
     "", "ID"},
    {"DEFAULTS", "D2", "D2_ID", "2", "2", "d2", "", "KFSR", "LOOKUP('CODE', '305')", "0", "", "", "ID"},
    {"DEFAULTS", "D3", "D3_ID", "2", "3", "d3", "", "NOSUCHSTORE", "lookup(\"CODE\", \"102\")", "0", "", "",
     "ID"},
    {"DEFAULTS", "D4", "D4_ID", "2", "4", "d4", "", "KFSR", "42"},
    {"DEFAULTS", "D5", "D5_ID", "4", "5", "d5", "", "KFSR", "lookup(\"CODE;BUDGET_ID\", \"0102;0\")", "0", "",
     "", "ID"},
    {"DEFAULTS", "D6", "D6_ID", "0", "6", "d6", "", "KFSR", "lookup(\"CODE\", \"0102\")"},
    {"BADDEFAULT", "B1", "B1_ID", "2", "1", "b1", "", "KFSR", "lookup(\"BUDGET_ID;CODE\")", "0", "", "",
     "ID"},
    {"BADDEFAULT2", "B2", "B2_ID", "2", "1", "b2", "", "KFSR", "lookup(\"BUDGET_ID;CODE\", \"77\")", "0", "",
     "", "ID"},
};

// Everything a test needs is served before Load and then reached through three objects owned by
// vcl::Application. Store is for the tests of stores; DataSet stands over Store2, so opening one
// does not affect tests of the other.
class ApplyProfileTest : public expensetest::ExpenseModuleTest {
protected:
    void SetUp() override {
        expensetest::ExpenseModuleTest::SetUp();
        // Both Serve calls come before Load, as the modules read profiles, masks and codes from
        // the server.
        ServeProfiles();
        ServeExpense();
        Load();
        Store = vcl::Create<ril::TNDataStore>(vcl::Application);
        // The name appears in the text of the assertion that an active store raises, and one test
        // compares that text exactly.
        Store->SetName("strLines");
        Store2 = vcl::Create<ril::TNDataStore>(vcl::Application);
        DataSet = vcl::Create<ril::TNDataSet>(vcl::Application);
        // The names of the field components are built from this one: KFSR_CODE in "cds" is called
        // cdsKFSR_CODE.
        DataSet->SetName("cds");
        DataSet->SetDataStore(Store2);
    }

    void ServeProfiles() {
        // EMPTY is served as a profile without a row in the table above; the merged-field test
        // needs a profile that exists but has no coordinates. ALT gives the coordinate KCSR a
        // second field, KCSR_ALT, of length 30.
        testkit::ServeProfiles(Server(), {"LINE", "SMALL", "DEFAULTS", "BADDEFAULT", "BADDEFAULT2", "EMPTY"},
                               cProfileCoords)
            .AlterCoords.AddRow({{"PROFILE_NAME", "ALT"},
                                 {"NAME", "KCSR"},
                                 {"COORDINATE_NAME", "KCSR_ALT"},
                                 {"FIELD_NAME", "KCSR_CODE"},
                                 {"LENGTH", "30"}});
    }

    // KFSR (mask 99.99) and KCSR (999.99.99); the store KFSR holds code 0102 of budget 77 (ID 1) and
    // code 0305 of budget 78 (ID 9).
    void ServeExpense() {
        // Makes 77 the current budget. Lookups by BUDGET_ID are expected to use it whatever budget
        // their default names.
        testkit::ServeExpense(Server(), *DM, "77");
        auto& kfsr = Server().Provider("KFSR");
        // The two codes differ as well as their budgets. A default that finds ID 1 was looked up
        // as code 0102 in budget 77, and one that finds ID 9 did not limit the search to the
        // current budget.
        kfsr.AddRow(
            {{"ID", "1"}, {"VERSION", "1"}, {"BUDGET_ID", "77"}, {"CODE", "0102"}, {"DESCRIPTION", "a"}});
        kfsr.AddRow(
            {{"ID", "9"}, {"VERSION", "1"}, {"BUDGET_ID", "78"}, {"CODE", "0305"}, {"DESCRIPTION", "b"}});
    }

    // What a test expects of one store field. The order of the list counts, too.
    struct TFieldSpec {
        const char* Name;
        ril::TNDataType Type;
        Integer Size;
        bool FetchRequired;
    };
    static void ExpectFields(const ril::TNDataStore& S, const std::vector<TFieldSpec>& Specs) {
        // An ASSERT leaves this helper only, not the test that called it. That is enough to keep
        // the loop from reading past the end of Specs.
        ASSERT_EQ(S.FieldCount(), static_cast<Integer>(Specs.size())) << rtl::Format("%s", {S.Name()});
        for (Integer i = 0; i < S.FieldCount(); ++i) {
            const ril::TNFieldDef& def = S.FieldDefs()[i];
            const TFieldSpec& want = Specs[static_cast<std::size_t>(i)];
            SCOPED_TRACE(want.Name);
            EXPECT_EQ(def.Name(), want.Name);
            EXPECT_EQ(def.DataType(), want.Type);
            EXPECT_EQ(def.Size(), want.Size);
            // Not part of the expected list, because a field added from a profile is to be in use
            // in every case tested.
            EXPECT_TRUE(def.Utilized());
            EXPECT_EQ(def.FetchRequired(), want.FetchRequired);
        }
    }
    // The names in the order of the data set, which the tests compare with the profile's order.
    static rtl::TStringDynArray FieldNames(const vcl::TDataSet& D) {
        rtl::TStringDynArray names;
        for (vcl::TField* f : D.Fields()) names.push_back(f->FieldName());
        return names;
    }

    ril::TNDataStore* Store = nullptr;
    // The store under DataSet. It stays without a name and, except in the test of an open data
    // set, without fields.
    ril::TNDataStore* Store2 = nullptr;
    ril::TNDataSet* DataSet = nullptr;
};

// ---- Stores ----------------------------------------------------------------------------------

TEST_F(ApplyProfileTest, StoreFieldsTakeTheCodeLengthsTheCallersTypeAndProviderCompanions) {
    // The list holds name=size pairs and each companion comes right after its field. The caller's
    // text type with 8 characters goes to coordinates that are no codes; code fields are texts of
    // their LENGTH, 4 for KFSR, or of 15 when there is none, as for KCSR.
    mub2::ApplyProfileToDataStoreFields(Store, "LINE", "KFSR_CODE=40,FINSOURCE_ID=wide", "", "",
                                        ril::ndtString, 8, "");
    ExpectFields(*Store, {
                             {"KFSR_CODE", ril::ndtString, 4, true},
                             {"KFSR_CODE_PROV", ril::ndtString, 40, true},
                             {"KCSR_CODE", ril::ndtString, 15, true},
                             // A plain coordinate after code coordinates keeps the caller's size.
                             {"FINSOURCE_ID", ril::ndtString, 8, true},
                             // Its coordinate is FSR: the companion is found under the field's own name,
                             // and a size that is no number gives 255.
                             {"FINSOURCE_ID_PROV", ril::ndtString, 255, true},
                             {"TARGET_FLAG", ril::ndtString, 8, true},
                             {"NOTE_ID", ril::ndtString, 8, true},
                             {"PURPOSEFULGRANT_ID", ril::ndtString, 8, true},
                         });
}

TEST_F(ApplyProfileTest, StoreFieldsAreAddedOnceWithPrefixAndVisibleList) {
    // The two lists differ: provider sizes are given without the prefix, visible fields with it.
    // Visible names match in any case, so "old_note_id" lets OLD_NOTE_ID through. KFSR_CODE stays
    // a text of 4 although the caller asks for 64-bit fields.
    mub2::ApplyProfileToDataStoreFields(Store, "LINE", "KFSR_CODE=40", "OLD_KFSR_CODE;old_note_id", "OLD_",
                                        ril::ndtLargeInt, 0, "");
    const std::vector<TFieldSpec> expected = {
        {"OLD_KFSR_CODE", ril::ndtString, 4, true},
        {"OLD_KFSR_CODE_PROV", ril::ndtString, 40, true},
        {"OLD_NOTE_ID", ril::ndtLargeInt, 0, true},
    };
    ExpectFields(*Store, expected);
    // A second application adds nothing.
    mub2::ApplyProfileToDataStoreFields(Store, "LINE", "KFSR_CODE=40", "OLD_KFSR_CODE;old_note_id", "OLD_",
                                        ril::ndtLargeInt, 0, "");
    ExpectFields(*Store, expected);
}

bool IsCompanion(const String& FieldName) {
    // More than 5 characters are asked for first, because the start of compare() would otherwise
    // lie before the beginning of a short name.
    return FieldName.size() > 5 && FieldName.compare(FieldName.size() - 5, 5, "_PROV") == 0;
}

// The provider list names a coordinate's field without the caller's prefix, whether or not the
// field carries the coordinate's name (FSR's field is FINSOURCE_ID, KFSR's is KFSR_CODE).
TEST_F(ApplyProfileTest, ProviderCompanionsAreFoundWithAndWithoutAPrefix) {
    struct TCompanion {
        String Name;
        Integer Size;
        // Lets whole lists be compared with one EXPECT_EQ.
        bool operator==(const TCompanion&) const = default;
    };
    // Expected companions stand in the profile's order and not in that of the list: in the case of
    // both kinds FINSOURCE_ID is named first, yet KFSR_CODE comes out first. A size of "x" is no
    // number and gives 255, with a prefix just as without.
    struct {
        const char* Name;
        const char* Prefix;
        const char* ProvFields;
        std::vector<TCompanion> Companions;
    } const cases[] = {
        {"a field not named after its coordinate, no prefix",
         "",
         "FINSOURCE_ID=30",
         {{"FINSOURCE_ID_PROV", 30}}},
        {"a field not named after its coordinate, with a prefix",
         "P_",
         "FINSOURCE_ID=30",
         {{"P_FINSOURCE_ID_PROV", 30}}},
        {"a field named after its coordinate, no prefix", "", "KFSR_CODE=40", {{"KFSR_CODE_PROV", 40}}},
        {"a field named after its coordinate, with a prefix",
         "P_",
         "KFSR_CODE=40",
         {{"P_KFSR_CODE_PROV", 40}}},
        {"both kinds with a prefix",
         "OLD_",
         "FINSOURCE_ID=x,KFSR_CODE=40",
         {{"OLD_KFSR_CODE_PROV", 40}, {"OLD_FINSOURCE_ID_PROV", 255}}},
        {"the list does not hold prefixed names", "P_", "P_FINSOURCE_ID=30,P_KFSR_CODE=40", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new store for each case; companions from the case before would otherwise be counted
        // again.
        auto* store = vcl::Create<ril::TNDataStore>(vcl::Application);
        mub2::ApplyProfileToDataStoreFields(store, "LINE", c.ProvFields, "", c.Prefix, ril::ndtLargeInt, 0,
                                            "");
        std::vector<TCompanion> inStore;
        for (Integer i = 0; i < store->FieldCount(); ++i) {
            const ril::TNFieldDef& def = store->FieldDefs()[i];
            if (IsCompanion(def.Name())) inStore.push_back({def.Name(), def.Size()});
        }
        EXPECT_EQ(inStore, c.Companions) << "store";

        auto* dataSet = vcl::Create<ril::TNDataSet>(vcl::Application);
        // The same lists go through the data set's own way of adding companions, which has to give
        // the same names and sizes as the store's.
        mub2::ApplyProfileToDataSet(dataSet, "LINE", true, c.ProvFields, "", c.Prefix, "", ril::ndtLargeInt,
                                    false, "", false, "");
        std::vector<TCompanion> inDataSet;
        for (vcl::TField* field : dataSet->Fields())
            if (IsCompanion(field->FieldName())) inDataSet.push_back({field->FieldName(), field->Size()});
        EXPECT_EQ(inDataSet, c.Companions) << "data set";
    }
}

// KCSR_CODE is in the provider list with 40, but no KCSR_CODE_PROV is expected, as its coordinate
// has an alternative. The alternative field comes before the regular one, takes its length of 30
// from ALT, and is the one field here that the fetch need not supply.
TEST_F(ApplyProfileTest, AnAlternativeCoordinateGetsItsFieldAndNoCompanion) {
    mub2::ApplyAlterProfileToDataStoreFields(Store, "LINE", "ALT", "KCSR_CODE=40,KFSR_CODE=5",
                                             "KCSR_CODE;KFSR_CODE", "", ril::ndtLargeInt, 0);
    ExpectFields(*Store, {
                             {"KFSR_CODE", ril::ndtString, 4, true},
                             {"KFSR_CODE_PROV", ril::ndtString, 5, true},
                             {"KCSR_ALT", ril::ndtString, 30, false},
                             {"KCSR_CODE", ril::ndtString, 15, true},
                         });
}

TEST_F(ApplyProfileTest, AnActiveStoreRaisesTheAssertionWithItsName) {
    Store->Open();
    // Takes the call as a function so that the same exact text can be checked for all three ways
    // of applying a profile to a store.
    const auto expectAssertion = [&](const std::function<void()>& Call) {
        try {
            Call();
            ADD_FAILURE() << "no assertion";
        } catch (const rtl::EAssertionFailed& e) {
            EXPECT_STREQ(e.what(), "DataStore strLines should not be active.");
        }
    };
    expectAssertion(
        [&] { mub2::ApplyProfileToDataStoreFields(Store, "LINE", "", "", "", ril::ndtLargeInt, 0, ""); });
    expectAssertion([&] { mub2::ApplyProfileToDataStoreParams(Store, "LINE", ""); });
    expectAssertion([&] { mub2::ApplyProfileToDataStoreParamsAsList(Store, "LINE", ""); });
    // The check comes before any work: a refused call leaves neither fields nor parameters behind.
    EXPECT_EQ(Store->FieldCount(), 0);
    EXPECT_EQ(Store->Params().Count(), 0);
}

TEST_F(ApplyProfileTest, ParametersOfEachCoordinateAndTheCodeOfGrantReferences) {
    // A grant reference gets a second parameter for its code next to the one for its id; the other
    // reference, FINSOURCE_ID, does not. As lists the names take the prefix in front and _LIST at
    // the end.
    struct {
        bool AsList;
        const char* Prefix;
        std::vector<String> Names;
    } const cases[] = {
        {false,
         "",
         {"KFSR_CODE", "KCSR_CODE", "FINSOURCE_ID", "TARGET_FLAG", "NOTE_ID", "PURPOSEFULGRANT_ID",
          "PURPOSEFULGRANT_CODE"}},
        {true,
         "P_",
         {"P_KFSR_CODE_LIST", "P_KCSR_CODE_LIST", "P_FINSOURCE_ID_LIST", "P_TARGET_FLAG_LIST",
          "P_NOTE_ID_LIST", "P_PURPOSEFULGRANT_ID_LIST", "P_PURPOSEFULGRANT_CODE_LIST"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.AsList);
        ril::TNDataStore* store = vcl::Create<ril::TNDataStore>(vcl::Application);
        for (int round = 0; round < 2; ++round) {  // the second adds nothing
            if (c.AsList)
                mub2::ApplyProfileToDataStoreParamsAsList(store, "LINE", c.Prefix);
            else
                mub2::ApplyProfileToDataStoreParams(store, "LINE", c.Prefix);
        }
        std::vector<String> names;
        for (Integer i = 0; i < store->Params().Count(); ++i) {
            const ril::TNParam& p = store->Params()[i];
            names.push_back(p.Name());
            // Parameters are texts without a size even where the field of the same name would be a
            // number.
            EXPECT_EQ(p.DataType(), ril::ndtString);
            EXPECT_EQ(p.Size(), 0);
            EXPECT_TRUE(p.Utilized());
        }
        EXPECT_EQ(names, c.Names);
    }
}

// ---- Data sets -------------------------------------------------------------------------------

TEST_F(ApplyProfileTest, BudgetDataSetGetsDataAndLookupFieldsOfEachKind) {
    // Follows one coordinate of each kind through to its fields. Every coordinate but the check
    // box gets a pair: a data field that holds the value and a _LU field that shows it.
    mub2::ApplyProfileToDataSetBudget(DataSet, "LINE", false);
    EXPECT_EQ(FieldNames(*DataSet),
              (rtl::TStringDynArray{"KFSR_CODE", "KFSR_CODE_LU", "KCSR_CODE", "KCSR_CODE_LU", "FINSOURCE_ID",
                                    "FINSOURCE_ID_LU", "TARGET_FLAG", "NOTE_ID", "NOTE_ID_LU",
                                    "PURPOSEFULGRANT_ID", "PURPOSEFULGRANT_ID_LU"}));

    // Code coordinates: text data fields of LENGTH (15 without), calculated code lookups.
    auto* kfsr = dynamic_cast<vcl::TWideStringField*>(DataSet->FindField("KFSR_CODE"));
    // The casts give null for another class, so the ASSERT also protects the lines that use the
    // pointer.
    ASSERT_NE(kfsr, nullptr);
    EXPECT_EQ(kfsr->Size(), 4);
    EXPECT_EQ(kfsr->FieldKind(), vcl::fkData);
    EXPECT_EQ(kfsr->DefaultExpression(), "0102");  // normalised to the KFSR mask
    EXPECT_EQ(kfsr->DisplayLabel(), "КФСР");
    EXPECT_TRUE(kfsr->Required());
    // The data set owns the field, and the component's name is the data set's name with the field
    // name added.
    EXPECT_EQ(kfsr->Owner(), DataSet);
    EXPECT_EQ(kfsr->Name(), "cdsKFSR_CODE");
    auto* kfsrLU = dynamic_cast<mub2::TNKBKStringFieldEx*>(DataSet->FindField("KFSR_CODE_LU"));
    ASSERT_NE(kfsrLU, nullptr);
    EXPECT_EQ(kfsrLU->CodeName(), "KFSR");
    EXPECT_EQ(kfsrLU->FieldKind(), vcl::fkLookup);
    EXPECT_EQ(kfsrLU->KeyFields(), "KFSR_CODE");
    // The display field has a fixed size of 255; the LENGTH of 4 goes to its display width
    // instead.
    EXPECT_EQ(kfsrLU->Size(), 255);
    // The profile row has 2 for centred; FSR below has 3 for right-aligned, and KCSR, with no
    // value, is expected on the left.
    EXPECT_EQ(kfsrLU->Alignment(), vcl::taCenter);
    EXPECT_EQ(kfsrLU->DisplayWidth(), 4);
    EXPECT_EQ(kfsrLU->DisplayLabel(), "КФСР");

    auto* kcsr = dynamic_cast<vcl::TWideStringField*>(DataSet->FindField("KCSR_CODE"));
    ASSERT_NE(kcsr, nullptr);
    EXPECT_EQ(kcsr->Size(), 15);
    EXPECT_FALSE(kcsr->Required());
    EXPECT_EQ(kcsr->DefaultExpression(), "");  // no default stays none
    auto* kcsrLU = DataSet->FindField("KCSR_CODE_LU");
    ASSERT_NE(dynamic_cast<mub2::TNKBKStringFieldEx*>(kcsrLU), nullptr);
    // The mask 999.99.99 has seven digits, and its two points are not counted.
    EXPECT_EQ(kcsrLU->DisplayWidth(), 7);  // no LENGTH: the positions of the KCSR mask
    EXPECT_EQ(kcsrLU->Alignment(), vcl::taLeftJustify);

    // A reference coordinate: a 64-bit data field, its default looked up, a reference lookup field.
    auto* fsr = dynamic_cast<vcl::TLargeintField*>(DataSet->FindField("FINSOURCE_ID"));
    ASSERT_NE(fsr, nullptr);
    // The default names budget 78 and code 102. The code is brought to the mask's form, 0102, and
    // the budget is replaced by the current one, 77, so the row found is ID 1. With 78 taken
    // literally there would be no such row.
    EXPECT_EQ(fsr->DefaultExpression(), "1");
    EXPECT_TRUE(fsr->Required());
    auto* fsrLU = dynamic_cast<sor::TNReferenceStringField*>(DataSet->FindField("FINSOURCE_ID_LU"));
    ASSERT_NE(fsrLU, nullptr);
    EXPECT_EQ(fsrLU->ReferenceName(), "KFSR");
    EXPECT_EQ(fsrLU->KeyField(), "ID");
    EXPECT_EQ(fsrLU->RefParams(), "SHOW_ALL=1");
    EXPECT_EQ(fsrLU->ResultField(), "CAPTION");
    // A reference shows values in the form of the code it refers to, so its mask is that of KFSR
    // although the field is FINSOURCE_ID.
    EXPECT_EQ(fsrLU->EditMask(), mub2::GetCodeMask("KFSR"));
    EXPECT_TRUE(static_cast<bool>(fsrLU->OnGetText));
    EXPECT_EQ(fsrLU->FieldKind(), vcl::fkLookup);
    EXPECT_EQ(fsrLU->KeyFields(), "FINSOURCE_ID");
    EXPECT_EQ(fsrLU->Alignment(), vcl::taRightJustify);
    EXPECT_EQ(fsrLU->DisplayWidth(), 20);

    // A check box: no lookup, the Да/Нет handlers.
    vcl::TField* target = DataSet->FindField("TARGET_FLAG");
    // The value is kept as a number; the two handlers turn it into text and back, which is why no
    // separate display field is needed.
    ASSERT_NE(dynamic_cast<vcl::TLargeintField*>(target), nullptr);
    EXPECT_TRUE(static_cast<bool>(target->OnGetText));
    EXPECT_TRUE(static_cast<bool>(target->OnSetText));
    EXPECT_TRUE(target->Required());

    // A plain coordinate with DataType 2: 64-bit data field, TNKBKStringField lookup.
    auto* note = dynamic_cast<vcl::TLargeintField*>(DataSet->FindField("NOTE_ID"));
    ASSERT_NE(note, nullptr);
    // A coordinate that is no code takes its default as written, without a mask.
    EXPECT_EQ(note->DefaultExpression(), "7");
    ASSERT_NE(dynamic_cast<mub2::TNKBKStringField*>(DataSet->FindField("NOTE_ID_LU")), nullptr);
    // Without a code type of its own, the display field takes the name of the coordinate.
    EXPECT_EQ(dynamic_cast<mub2::TNKBKStringField*>(DataSet->FindField("NOTE_ID_LU"))->CodeName(), "NOTE");

    // A second application adds nothing.
    const auto count = DataSet->FieldCount();
    // Fields already in the data set are found by name and left alone, so the count does not
    // change.
    mub2::ApplyProfileToDataSetBudget(DataSet, "LINE", false);
    EXPECT_EQ(DataSet->FieldCount(), count);
}

TEST_F(ApplyProfileTest, BudgetExAndTextDataTypeChooseTheirFieldClasses) {
    // The last argument alone changes the class of the code display fields, to the one made for
    // budgets.
    mub2::ApplyProfileToDataSetBudget(DataSet, "SMALL", true);
    EXPECT_NE(dynamic_cast<mub2::TNKBKStringFieldBudgetEx*>(DataSet->FindField("KFSR_CODE_LU")), nullptr);

    ril::TNDataSet* text = vcl::Create<ril::TNDataSet>(vcl::Application);
    // Here the caller chooses text fields, so the reference is a text too and its default goes
    // through the mask. The visible list names FINSOURCE_ID first, yet the fields come in the
    // profile's order, with the companion between data field and display field.
    mub2::ApplyProfileToDataSet(text, "LINE", false, "FINSOURCE_ID=12", "FINSOURCE_ID;KFSR_CODE", "", "<",
                                ril::ndtString, true, ">", false, "");
    EXPECT_EQ(FieldNames(*text), (rtl::TStringDynArray{"KFSR_CODE", "KFSR_CODE_LU", "FINSOURCE_ID",
                                                       "FINSOURCE_ID_PROV", "FINSOURCE_ID_LU"}));
    auto* fsr = dynamic_cast<vcl::TWideStringField*>(text->FindField("FINSOURCE_ID"));
    ASSERT_NE(fsr, nullptr);
    // The lookup gives ID 1 as before; filled up to the four digits of 99.99 it becomes 0001. In
    // the 64-bit field of the budget data set the same default stayed "1".
    EXPECT_EQ(fsr->DefaultExpression(), "0001");  // the looked-up id normalised to the KFSR mask
    EXPECT_FALSE(fsr->Required());                // Required off
    EXPECT_EQ(text->FindField("FINSOURCE_ID_PROV")->Size(), 12);
    // The caller's two texts are put before and after the caption.
    EXPECT_EQ(text->FindField("FINSOURCE_ID_LU")->DisplayLabel(), "<Источник>");
    EXPECT_EQ(text->FindField("KFSR_CODE_LU")->DisplayLabel(), "<КФСР>");

    // Without lookups only data fields.
    ril::TNDataSet* plain = vcl::Create<ril::TNDataSet>(vcl::Application);
    // The third argument leaves out the display fields, and the prefix stands in front of each
    // data field.
    mub2::ApplyProfileToDataSet(plain, "SMALL", true, "", "", "X_", "", ril::ndtLargeInt, false, "", false,
                                "");
    EXPECT_EQ(FieldNames(*plain), (rtl::TStringDynArray{"X_KFSR_CODE", "X_KCSR_CODE"}));
}

TEST_F(ApplyProfileTest, DataSetAlternativeFieldsStandBesideTheRegularOnes) {
    // The last argument leaves no trace in the field names or in the label of KCSR_ALT, which
    // stays the plain caption.
    mub2::ApplyAlterProfileToDataSet(DataSet, "SMALL", "ALT", true, "ignored");
    EXPECT_EQ(FieldNames(*DataSet),
              (rtl::TStringDynArray{"KFSR_CODE", "KFSR_CODE_LU", "KCSR_ALT", "KCSR_CODE", "KCSR_CODE_LU"}));
    vcl::TField* alt = DataSet->FindField("KCSR_ALT");
    ASSERT_NE(dynamic_cast<vcl::TWideStringField*>(alt), nullptr);
    // The length is that of the alternative, 30, and not the 7 which SMALL has for KCSR.
    EXPECT_EQ(alt->Size(), 30);
    EXPECT_EQ(alt->DisplayLabel(), "КЦСР");
    EXPECT_FALSE(alt->Required());

    // No "_PROV" companion for an alternative coordinate.
    ril::TNDataSet* other = vcl::Create<ril::TNDataSet>(vcl::Application);
    // The provider list asks for both companions. KFSR_CODE gets its own; KCSR_CODE does not,
    // because its coordinate has an alternative in ALT.
    mub2::ApplyProfileToDataSet(other, "SMALL", "", false, "KCSR_CODE=10,KFSR_CODE=10", "ALT");
    EXPECT_NE(other->FindField("KFSR_CODE_PROV"), nullptr);
    EXPECT_EQ(other->FindField("KCSR_CODE_PROV"), nullptr);
}

TEST_F(ApplyProfileTest, DefaultsPlainAndLookedUp) {
    // Each coordinate of the profile DEFAULTS has one form of default. A lookup is carried out for
    // TYPE 2 and TYPE 4 only among those tried here; a lookup that finds no store gives an empty
    // default and no error.
    mub2::ApplyProfileToDataSetBudget(DataSet, "DEFAULTS", false);
    struct {
        const char* Field;
        const char* Default;
    } const cases[] = {
        {"D1_ID", "1"},   // the current budget's row with code 0102 (the given budget 0 is replaced)
        {"D2_ID", "9"},   // key CODE only (normalised to 0305), quoted with ', the word in capitals
        {"D3_ID", ""},    // no such store
        {"D4_ID", "42"},  // plain
        {"D5_ID", "1"},   // TYPE 4 is looked up too, key fields in any order
        {"D6_ID", "lookup(\"CODE\", \"0102\")"},  // other types take the text as it is
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Field);
        vcl::TField* field = DataSet->FindField(c.Field);
        // Needed before the default is read, as a coordinate might have failed to give a field at
        // all.
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->DefaultExpression(), c.Default);
    }
}

// The first profile has a lookup without its list of values; the second names two key fields but
// gives one value. Neither can be paired up, so applying the profile raises.
TEST_F(ApplyProfileTest, AMalformedLookupDefaultIsRefusedNamingTheCoordinate) {
    for (const char* profile : {"BADDEFAULT", "BADDEFAULT2"}) {
        SCOPED_TRACE(profile);
        ril::TNDataSet* ds = vcl::Create<ril::TNDataSet>(vcl::Application);
        try {
            mub2::ApplyProfileToDataSetBudget(ds, profile, false);
            ADD_FAILURE() << "no error";
        } catch (const rtl::Exception& e) {
            // The text has to name the coordinate, B1 or B2, so that the faulty row can be found
            // in the profile. The rest of the message is left open.
            EXPECT_NE(String(e.what()).find(String(profile) == "BADDEFAULT" ? "B1" : "B2"), String::npos)
                << e.what();
        }
    }
}

TEST_F(ApplyProfileTest, AnOpenDataSetRaisesAndGetsNothing) {
    // The store and the data set both need a field before Open, and this field is also what the
    // count at the end is compared with.
    Store2->AddFieldDef("ID", ril::ndtLargeInt);
    vcl::NewField<vcl::TLargeintField>(DataSet, DataSet, "ID");
    DataSet->Open();
    // The two rounds stand for two ways in, the budget form and the lookup form; both have to
    // refuse an open data set.
    for (int form = 0; form < 2; ++form) {
        try {
            if (form == 0)
                mub2::ApplyProfileToDataSetBudget(DataSet, "SMALL", false);
            else
                mub2::ApplyProfileToDataSetLookup(DataSet, DataSet, "ID", "ID", "SMALL");
            ADD_FAILURE() << "no assertion";
        } catch (const rtl::EAssertionFailed& e) {
            // For a data set the text is the general one without a name, unlike the store's
            // message.
            EXPECT_STREQ(e.what(), "Assertion failure");
        }
    }
    // Still the ID field alone: the refusal came before anything was added.
    EXPECT_EQ(DataSet->FieldCount(), 1);
}

// For a data set whose records point at lines held in another one. It gets no data fields from the
// profile, just display fields that fetch the text from the lines by key.
TEST_F(ApplyProfileTest, LookupDataSetFieldsPointAtTheLookupDataSet) {
    ril::TNDataSet* lines = vcl::Create<ril::TNDataSet>(vcl::Application);
    // A data field that is already there stands for its coordinate, so no KFSR_CODE_LU is added
    // next to it.
    vcl::NewField<vcl::TLargeintField>(DataSet, DataSet, "KFSR_CODE");  // present: skipped
    mub2::ApplyProfileToDataSetLookup(DataSet, lines, "LINE_ID", "ID", "SMALL");
    EXPECT_EQ(FieldNames(*DataSet), (rtl::TStringDynArray{"KFSR_CODE", "KCSR_CODE_LU"}));
    vcl::TField* f = DataSet->FindField("KCSR_CODE_LU");
    ASSERT_NE(dynamic_cast<vcl::TWideStringField*>(f), nullptr);
    EXPECT_EQ(f->Size(), 50);
    EXPECT_EQ(f->FieldKind(), vcl::fkLookup);
    EXPECT_EQ(f->LookupDataSet(), lines);
    // Read together with the next two checks: LINE_ID of this data set is looked for in ID of the
    // lines, and the text comes from their KCSR_CODE_LU. The lines have no such field yet, and
    // adding the lookup does not need it.
    EXPECT_EQ(f->KeyFields(), "LINE_ID");
    EXPECT_EQ(f->LookupKeyFields(), "ID");
    EXPECT_EQ(f->LookupResultField(), "KCSR_CODE_LU");
    EXPECT_EQ(f->DisplayLabel(), "КЦСР");
    // SMALL gives KCSR a LENGTH of 7, which becomes the display width, while the field itself has
    // the fixed size of 50.
    EXPECT_EQ(f->DisplayWidth(), 7);
}

TEST_F(ApplyProfileTest, SetFieldsRequiredPassesOverUnknownNames) {
    for (const char* name : {"A", "B", "C"}) vcl::NewField<vcl::TWideStringField>(DataSet, DataSet, name);
    // "NOPE" is skipped without an error, and "c" finds the field C, as names are matched in any
    // case.
    mub2::SetFieldsRequired("A;NOPE;c", DataSet, true, ';');
    EXPECT_TRUE(DataSet->FindField("A")->Required());
    EXPECT_FALSE(DataSet->FindField("B")->Required());
    EXPECT_TRUE(DataSet->FindField("C")->Required());
    // The form with an array, here taking the mark away again from the field that was set just
    // before.
    mub2::SetFieldsRequired(rtl::TStringDynArray{"C", "X"}, DataSet, false);
    EXPECT_FALSE(DataSet->FindField("C")->Required());
}

TEST_F(ApplyProfileTest, SetFieldsRequiredSplitsItsTextAtTheDelimiterOnly) {
    // The component names are given explicitly, because "MY FIELD" and the quoted "A" could not be
    // part of a valid component name.
    vcl::NewField<vcl::TWideStringField>(DataSet, DataSet, "A", "fldA");
    vcl::NewField<vcl::TWideStringField>(DataSet, DataSet, "B", "fldB");
    vcl::NewField<vcl::TWideStringField>(DataSet, DataSet, "MY FIELD", "fldMyField");
    vcl::NewField<vcl::TWideStringField>(DataSet, DataSet, "\"A\"", "fldQuotedA");
    struct {
        const char* Name;
        const char* Fields;
        char Delimiter;
        std::vector<String> Required;
    } const cases[] = {
        {"a blank is part of the name, which no field has", "A B", ';', {}},
        {"a name with a blank is one name", "MY FIELD;A", ';', {"MY FIELD", "A"}},
        {"blanks around a name belong to it", "A; B", ';', {"A"}},
        {"quotes are part of the name", "\"A\";B", ';', {"\"A\"", "B"}},
        {"another delimiter", "B,MY FIELD", ',', {"B", "MY FIELD"}},
        {"a character that is not the delimiter does not split", "A;B", ',', {}},
        {"names without a field and empty names are passed over", ";nope;b;", ';', {"B"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Clears the marks of the previous case, since the call below only adds to them.
        for (vcl::TField* field : DataSet->Fields()) field->SetRequired(false);
        mub2::SetFieldsRequired(c.Fields, DataSet, true, c.Delimiter);
        std::vector<String> required;
        for (vcl::TField* field : DataSet->Fields())
            if (field->Required()) required.push_back(field->FieldName());
        std::vector<String> expected = c.Required;
        // Both lists are sorted, because the marked fields come in the data set's order and the
        // expected ones in that of the text.
        std::sort(expected.begin(), expected.end());
        std::sort(required.begin(), required.end());
        EXPECT_EQ(required, expected);
    }
}

// ---- The merged field ------------------------------------------------------------------------

class TMapAccessor : public mub2::TAbstractValueAccessor {
public:
    std::map<String, String> Values;
    // A name that is not in the map gives an empty text and no error. The expression reads the
    // field values through this accessor, so no open data set is needed.
    String GetValue(const String& Name) override { return Values[Name]; }
    void SetValue(const String& Name, const String& Value) override { Values[Name] = Value; }
};

TEST_F(ApplyProfileTest, MergedFieldJoinsTheLookupTextsWithTheSeparator) {
    // Once with a separator and once without, as an empty one also changes how many expressions
    // are built.
    for (const char* separator : {" / ", ""}) {
        SCOPED_TRACE(separator);
        ril::TNDataSet* ds = vcl::Create<ril::TNDataSet>(vcl::Application);
        // A new owner for each round, so that its count starts at zero.
        mub2::TExpressionList owner;
        mub2::AddProfileMergedField(owner, ds, "SMALL", "MERGED", "Коды", separator);
        vcl::TField* merged = ds->FindField("MERGED");
        ASSERT_NE(merged, nullptr);
        EXPECT_EQ(merged->FieldKind(), vcl::fkCalculated);
        EXPECT_EQ(merged->DisplayLabel(), "Коды");
        // The calculated field's expression is the last one the owner receives; the parts it is
        // built from come before it.
        auto* calc = dynamic_cast<mub2::TAutoCalcField*>(owner.Items(owner.Count() - 1));
        ASSERT_NE(calc, nullptr);
        TMapAccessor values;
        // The stored value 0102 is offered as well as the shown 01.02. A result beginning with
        // 01.02 proves that the display field is read.
        values.Values = {{"KFSR_CODE_LU", "01.02"}, {"KCSR_CODE_LU", "001.02.03"}, {"KFSR_CODE", "0102"}};
        EXPECT_EQ(rtl::VarToStr(calc->Calculator()->Expression->Evaluate(values, 1)),
                  String("01.02") + separator + "001.02.03");
        // Every expression belongs to the owner: two fields (and a separator) joined, and the field.
        EXPECT_EQ(owner.Count(), String(separator).empty() ? 4 : 6);
    }
}

// With no coordinates there is nothing to join. The error must leave no trace: neither expressions
// in the owner nor a field in the data set, which the two last checks confirm.
TEST_F(ApplyProfileTest, MergedFieldOfAProfileWithoutCoordinatesRaises) {
    mub2::TExpressionList owner;
    try {
        mub2::AddProfileMergedField(owner, DataSet, "EMPTY", "MERGED", "Коды", ",");
        ADD_FAILURE() << "no error";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Ошибка при создании вычисляемого поля по профилю");
    }
    EXPECT_EQ(owner.Count(), 0);
    EXPECT_EQ(DataSet->FindField("MERGED"), nullptr);
}

// ---- Grid footers ----------------------------------------------------------------------------

TEST_F(ApplyProfileTest, ProfileColumnShowsTheKeyDescriptionInItsFooter) {
    mub2::ApplyProfileToDataSetBudget(DataSet, "SMALL", false);
    ril::TNDBGrid* grid = vcl::Create<ril::TNDBGrid>(vcl::Application);
    // A column that is there beforehand shows that the new one is added at the end, at index 1.
    grid->AddColumn("FIRST");
    ril::TNColumn& column = mub2::AddProfileColumn(DataSet, *grid, "SMALL", "KFSR_CODE_LU");
    EXPECT_EQ(grid->Columns().Count(), 2);
    // The reference returned is to the grid's own column and not to a copy, so a caller can go on
    // setting it up.
    EXPECT_EQ(&column, grid->Column(1));
    EXPECT_EQ(column.FieldName(), "KFSR_CODE_LU");
    EXPECT_EQ(column.Footer().ValueType(), ehlib::fvtStaticText);
    EXPECT_EQ(column.Footer().Value(), mub2::GetProfileKeyDescription("SMALL", DataSet, " : ", ""));
    // The captions of the code coordinates in the profile's order, joined by the separator and set
    // in brackets. The line above ties the footer to the function; this one fixes the text itself.
    EXPECT_EQ(column.Footer().Value(), "[КФСР : КЦСР]");
}

TEST_F(ApplyProfileTest, RowCountGoesToTheFirstColumnOfThatFieldOnly) {
    ril::TNDBGrid* grid = vcl::Create<ril::TNDBGrid>(vcl::Application);
    // Two columns show the same field, so that the count can be seen to go to the first of them
    // alone.
    for (const char* name : {"A", "B", "B"}) grid->AddColumn(name);
    EXPECT_FALSE(mub2::AddRowCount("b", *grid));  // case counts
    EXPECT_FALSE(mub2::AddRowCount("NONE", *grid));
    // A call that finds no column returns false and must leave all footers as they were.
    for (Integer i = 0; i < 3; ++i) EXPECT_EQ(grid->Column(i)->Footer().ValueType(), ehlib::fvtNon);
    EXPECT_TRUE(mub2::AddRowCount("B", *grid));
    EXPECT_EQ(grid->Column(0)->Footer().ValueType(), ehlib::fvtNon);
    EXPECT_EQ(grid->Column(1)->Footer().ValueType(), ehlib::fvtCount);
    EXPECT_EQ(grid->Column(2)->Footer().ValueType(), ehlib::fvtNon);
}

TEST_F(ApplyProfileTest, SortFieldOfALookupColumnIsItsProviderText) {
    // KFSR has a companion and KCSR has none, although both are in the list of provider fields
    // passed below.
    for (const char* name : {"P_KFSR_CODE_LU", "P_KFSR_CODE_PROV", "P_KCSR_CODE_LU", "P_NOTE"})
        vcl::NewField<vcl::TWideStringField>(DataSet, DataSet, name);
    struct {
        const char* Field;
        const char* Result;
    } const cases[] = {
        {"P_KFSR_CODE_LU", "P_KFSR_CODE_PROV"},
        {"P_KCSR_CODE_LU", "P_KCSR_CODE_LU"},  // no companion
        {"P_NOTE", "P_NOTE"},
    };
    for (const auto& c : cases) {
        vcl::TField* field = DataSet->FindField(c.Field);
        // The field goes in by reference and is replaced if a companion exists. For P_KFSR_CODE_LU
        // the prefix and _LU are taken off, KFSR_CODE is found in the list, and P_KFSR_CODE_PROV
        // becomes the sort field. In other cases the pointer stays as it was.
        mub2::AuBuGridGetSortField(DataSet, "KCSR_CODE,KFSR_CODE,NOTE", "P_", field);
        EXPECT_EQ(field, DataSet->FindField(c.Result)) << c.Field;
    }
}

// ---- Field lists -----------------------------------------------------------------------------

TEST(ApplyProfileLists, FieldVisibilityFoundAndValues) {
    // Names match in any case but only as a whole: KFSR does not match KFSR_CODE. A blank parts
    // names as well as a semicolon does.
    EXPECT_TRUE(mub2::IsFieldVisible("kfsr_code", "KCSR_CODE;KFSR_CODE"));
    EXPECT_TRUE(mub2::IsFieldVisible("KFSR_CODE", "KCSR_CODE KFSR_CODE"));
    EXPECT_FALSE(mub2::IsFieldVisible("KFSR", "KCSR_CODE;KFSR_CODE"));
    // Here an empty list shows nothing, while the functions that apply a profile take an empty
    // list as no restriction. They must therefore treat it before asking this function.
    EXPECT_FALSE(mub2::IsFieldVisible("KFSR_CODE", ""));

    // The last argument tells what the list holds: true for name=value pairs, false for bare
    // names. An entry of the other kind is not found. The prefix is taken off the field name
    // before the search, so the list has none.
    EXPECT_TRUE(mub2::IsFieldFound("OLD_", "OLD_KFSR_CODE", "KFSR_CODE=4,X=1", true));
    EXPECT_TRUE(mub2::IsFieldFound("", "kfsr_code", "KFSR_CODE=4", true));
    EXPECT_FALSE(mub2::IsFieldFound("", "KFSR_CODE", "KFSR_CODE=4", false));
    EXPECT_TRUE(mub2::IsFieldFound("", "KFSR_CODE", "A,KFSR_CODE", false));
    EXPECT_FALSE(mub2::IsFieldFound("", "KFSR_CODE", "A,KFSR_CODE", true));
    EXPECT_EQ(mub2::GetValueFromList("OLD_", "OLD_KFSR_CODE", "A=1,KFSR_CODE=44"), "44");
    // A name that is not in the list gives an empty text, so this result alone does not tell a
    // missing entry from one without a value.
    EXPECT_EQ(mub2::GetValueFromList("", "KCSR_CODE", "A=1,KFSR_CODE=44"), "");
}

TEST(ApplyProfileLists, FieldsPrefix) {
    // The prefix is whatever stands before the coordinate's name: in OLD_KFSR_CODE the name KFSR
    // begins after "OLD_". Text after the name does not count, so KFSR_CODE_OLD has no prefix.
    struct {
        const char* FieldName;
        const char* CoordName;
        const char* Prefix;
    } const cases[] = {
        {"KFSR_CODE", "KFSR", ""},
        {"OLD_KFSR_CODE", "KFSR", "OLD_"},
        {"OLD_KFSR_CODE", "KFSR_CODE", "OLD_"},
        {"NEW_FINSOURCE_ID", "FINSOURCE", "NEW_"},
        {"PREV_KCSR", "KCSR", "PREV_"},
        {"KFSR", "KFSR", ""},
        {"KFSR_CODE_OLD", "KFSR", ""},
        // The field is not the coordinate's name with a suffix: no prefix can be read from it (not
        // "FINSOU", not "P_FINSOU"); the caller's prefix stands (ProviderCompanionsAreFound...).
        {"FINSOURCE_ID", "FSR", ""},
        {"P_FINSOURCE_ID", "FSR", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mub2::GetFieldsPrefix(c.FieldName, c.CoordName), c.Prefix)
            << c.FieldName << " " << c.CoordName;
}

}  // namespace
