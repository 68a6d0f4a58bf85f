// Reference fields: the value of the shared host reference's row for the record's key, and Null for
// every missing piece (no key, no kernel, no reference, no row).
#include "sorpack/NReferenceField.h"

#include <gtest/gtest.h>

#include "rilpack/NDataSet.h"
#include "testkit/FakeHost.h"

namespace {

using rtl::String;
using rtl::Variant;
using sor::TNReferenceStringField;
using testkit::FakeReference;

// Rows 5 and 7 have captions and row 6 has a Null one. The ids are text, although the records'
// keys are integers.
void FinSourceRows(FakeReference& Ref) {
    Ref.AddRow({{"ID", Variant("5")}, {"CODE", Variant("01")}, {"CAPTION", Variant("Местный бюджет")}});
    Ref.AddRow({{"ID", Variant("6")}, {"CODE", Variant("02")}, {"CAPTION", rtl::Null()}});
    Ref.AddRow({{"ID", Variant("7")}, {"CODE", Variant("03")}, {"CAPTION", Variant("Областной бюджет")}});
}

// The host object's name is ref_, the reference's name and its parameters put together without
// separators.
const char* const cSharedRef = "ref_FINSOURCESHOW_ALL=1";

// Lines with a financing source id (5, 6, 9, Null, 7) and the reference field FSR_LU beside it.
class NReferenceFieldTest : public testing::Test {
protected:
    void SetUp() override {
        // Owns the store, the data set and the fields, so deleting it in TearDown frees them all.
        // The fake host is a member of the fixture and is still there at that moment.
        owner = new vcl::TComponent(nullptr);
        store = vcl::Create<ril::TNDataStore>(owner);
        store->SetName("Lines");
        store->AddFieldDef("FSR_ID", ril::ndtLargeInt);
        // The keys cover the possible outcomes: 5 and 7 find a caption, 6 finds a row whose
        // caption is Null, 9 finds no row, and Null is no key at all.
        for (const Variant& id : {Variant(5), Variant(6), Variant(9), rtl::Null(), Variant(7)})
            store->AddRow({id});
        dataSet = vcl::Create<ril::TNDataSet>(owner);
        dataSet->SetDataStore(store);
        vcl::NewField<vcl::TLargeintField>(owner, dataSet, "FSR_ID");
        field = NewRefField("FSR_LU", "CAPTION", "SHOW_ALL=1");
        // Gives the kernel the routine that fills a new FINSOURCE object, so what a field has
        // created comes with the three rows.
        host.Kernel().AddReferenceClass("FINSOURCE", FinSourceRows);
    }
    void TearDown() override { delete owner; }

    // KeyFields names fields of the data set and KeyField the matching columns of the reference: a
    // record with FSR_ID 7 is looked up as ID 7, and the Result column of that row is the value.
    TNReferenceStringField* NewRefField(const String& Name, const String& Result, const String& Params) {
        auto* f = vcl::NewField<TNReferenceStringField>(owner, dataSet, Name);
        f->SetFieldKind(vcl::fkLookup);
        f->SetKeyFields("FSR_ID");
        f->SetReferenceName("FINSOURCE");
        f->SetKeyField("ID");
        f->SetRefParams(Params);
        f->SetResultField(Result);
        return f;
    }

    // The field's value on each record, as text, "<Null>" for Null.
    std::vector<String> Values(const vcl::TField* F) {
        std::vector<String> values;
        // Moves through the whole data set because the field's value belongs to the current
        // record; the cursor is left at the end.
        for (dataSet->First(); !dataSet->Eof(); dataSet->Next())
            values.push_back(F->IsNull() ? String("<Null>") : F->AsString());
        return values;
    }

    testkit::FakeHostScope host;
    vcl::TComponent* owner = nullptr;
    ril::TNDataStore* store = nullptr;
    ril::TNDataSet* dataSet = nullptr;
    TNReferenceStringField* field = nullptr;
};

TEST_F(NReferenceFieldTest, TheFieldShowsTheResultFieldOfTheReferenceRowWithTheKey) {
    dataSet->Open();  // no lookup data set needed
    EXPECT_EQ(Values(field),
              (std::vector<String>{"Местный бюджет", "<Null>", "<Null>", "<Null>", "Областной бюджет"}));
    // A Null key asks the reference nothing; the other keys are located by the key field.
    std::vector<String> locates = host.Kernel().LogOf(String("\\") + cSharedRef + ".Locate");
    for (const String& line : locates) EXPECT_EQ(line.find("Null"), String::npos) << line;
    // Without this check the loop above would pass on an empty log.
    EXPECT_FALSE(locates.empty());
    // The integer key 5 reaches the reference as the text "5", which is how the rows hold their
    // ids.
    EXPECT_NE(locates.front().find("\"ID\", \"5\""), String::npos) << locates.front();
}

TEST_F(NReferenceFieldTest, FieldsNamingTheSameReferenceAndParametersShareOneHostObject) {
    // Same reference and parameters as the fixture's own field, so these two should use one
    // object, while the third field differs in its parameters.
    TNReferenceStringField* code = NewRefField("FSR_CODE_LU", "CODE", "SHOW_ALL=1");
    TNReferenceStringField* other = NewRefField("FSR_OTHER_LU", "CODE", "SHOW_ALL=0");
    dataSet->Open();
    EXPECT_EQ(Values(code), (std::vector<String>{"01", "02", "<Null>", "<Null>", "03"}));
    // The rows are the same because one routine fills both objects; the difference shows in the
    // creation log.
    EXPECT_EQ(Values(other), (std::vector<String>{"01", "02", "<Null>", "<Null>", "03"}));
    // Three fields, read on five records each, lead to two creations, one for each distinct pair
    // of reference and parameters.
    const std::vector<String> creates = host.Kernel().LogOf("kernel.CreateObject");
    EXPECT_EQ(creates,
              (std::vector<String>{"kernel.CreateObject(\"FINSOURCE\", kernel, \"ref_FINSOURCESHOW_ALL=1\", "
                                   "\"SHOW_ALL=1\") -> \\ref_FINSOURCESHOW_ALL=1",
                                   "kernel.CreateObject(\"FINSOURCE\", kernel, \"ref_FINSOURCESHOW_ALL=0\", "
                                   "\"SHOW_ALL=0\") -> \\ref_FINSOURCESHOW_ALL=0"}));
}

TEST_F(NReferenceFieldTest, AnObjectTheHostAlreadyHoldsUnderTheNameIsUsed) {
    auto held = host.Kernel().RegisterReference(cSharedRef);
    // The object holds row 7 alone with a caption of its own. The value at key 7 and the Nulls
    // elsewhere show that this object answered, not a newly filled one.
    held->AddRow({{"ID", Variant("7")}, {"CAPTION", Variant("Свой")}});
    dataSet->Open();
    EXPECT_EQ(Values(field), (std::vector<String>{"<Null>", "<Null>", "<Null>", "<Null>", "Свой"}));
    EXPECT_TRUE(host.Kernel().LogOf("kernel.CreateObject").empty());
}

TEST_F(NReferenceFieldTest, SeveralKeyFieldsAreLocatedTogether) {
    store->AddFieldDef("FSR_CODE", ril::ndtString, 10);
    vcl::NewField<vcl::TWideStringField>(owner, dataSet, "FSR_CODE");
    // Both lists are parted by semicolons and matched by position: FSR_ID goes with ID and
    // FSR_CODE with CODE.
    field->SetKeyFields("FSR_ID;FSR_CODE");
    field->SetKeyField("ID;CODE");
    dataSet->Open();
    dataSet->Edit();
    // The first record has FSR_ID 5, and row 5 has code 01. The value follows the edited key field
    // at once, before a post.
    dataSet->FieldByName("FSR_CODE")->SetAsString("01");
    EXPECT_EQ(field->AsString(), "Местный бюджет");
    dataSet->FieldByName("FSR_CODE")->SetAsString("02");
    // Both keys must fit the same row: code 02 exists, but it belongs to ID 6.
    EXPECT_TRUE(field->IsNull());
    EXPECT_FALSE(
        host.Kernel().LogOf(String("\\") + cSharedRef + ".Locate(\"ID;CODE\", [\"5\", \"01\"])").empty());
}

TEST_F(NReferenceFieldTest, WithoutAReferenceTheValueIsNull) {
    struct {
        const char* Case;
        std::function<void(testkit::FakeKernel&)> Script;
    } const cases[] = {
        {"the host cannot make it", [](testkit::FakeKernel& K) { K.FailNext("CreateObject"); }},
        {"the object of the name is no reference", [](testkit::FakeKernel& K) { K.Register(cSharedRef); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        // A second fake host stands in for the fixture's during one case, so a scripted failure
        // does not reach the next.
        testkit::FakeHostScope scope;
        scope.Kernel().AddReferenceClass("FINSOURCE", FinSourceRows);
        c.Script(scope.Kernel());
        dataSet->Open();  // on the first record
        // Key 5 has a caption in the normal setup, so Null here comes from the missing reference
        // and not from the record.
        EXPECT_TRUE(field->IsNull());
        dataSet->Close();
    }
}

TEST_F(NReferenceFieldTest, WithoutALocalKernelTheValueIsNull) {
    // Takes away the global kernel while the fake host itself lives on. Each of the five records
    // must then read as Null without an exception.
    hostapi::LocalKernel.reset();
    dataSet->Open();
    EXPECT_EQ(Values(field), (std::vector<String>(5, "<Null>")));
}

TEST_F(NReferenceFieldTest, ASourceFieldTheDataSetLacksIsADatabaseError) {
    field->SetKeyFields("NO_SUCH_FIELD");
    // A wrong field name is a mistake in the setup and not a missing value, so it surfaces on
    // opening instead of turning into Null.
    EXPECT_THROW(dataSet->Open(), vcl::EDatabaseError);
}

}  // namespace
