// Reference edits: their reference settings and value, picking through the pick event, the
// data-aware edits following their fields, clearing (also of the bound fields), and their published
// properties.
#include "sorpack/RefEdit.h"

#include <gtest/gtest.h>

#include "rilpack/NDataSet.h"
#include "vcl/TypInfo.h"

namespace {

using rtl::String;
using rtl::Variant;
using namespace sor;

// Persons with an id and a name, in a data set over a client-side store.
class RefEditTest : public testing::Test {
protected:
    // The data set opens on its first row, ID 5, which is what the tests expect before they move
    // the record.
    void SetUp() override {
        owner = new vcl::TComponent(nullptr);
        store = vcl::Create<ril::TNDataStore>(owner);
        store->SetName("Persons");
        store->AddFieldDef("ID", ril::ndtLargeInt);
        store->AddFieldDef("FIO", ril::ndtString, 100);
        store->AddRow({Variant(5), Variant("Иванов И.И.")});
        store->AddRow({Variant(6), Variant("Петров П.П.")});
        dataSet = vcl::Create<ril::TNDataSet>(owner);
        dataSet->SetName("cds");
        dataSet->SetDataStore(store);
        dataSet->Open();
        source = vcl::Create<vcl::TDataSource>(owner);
        source->SetDataSet(dataSet);
    }
    // The components belong to owner, so this one delete frees them too, and the raw pointers
    // below must not be deleted again.
    void TearDown() override { delete owner; }

    // An edit whose value comes from ID and whose text comes from FIO, both through the same data
    // source.
    TExDBReferenceEdit* NewExEdit() {
        auto* e = vcl::Create<TExDBReferenceEdit>(owner);
        e->SetDataField("ID");
        e->SetAlterDataField("FIO");
        e->SetDataSource(source);
        return e;
    }

    vcl::TComponent* owner = nullptr;
    ril::TNDataStore* store = nullptr;
    ril::TNDataSet* dataSet = nullptr;
    vcl::TDataSource* source = nullptr;
};

TEST_F(RefEditTest, AReferenceEditKeepsItsValueApartFromItsText) {
    auto* e = vcl::Create<TReferenceEdit>(owner);
    EXPECT_TRUE(e->RefOnly());
    EXPECT_TRUE(e->Value().IsNull());
    e->SetRefName("RESPPERSON");
    e->SetRefParams("MULTISELECT=1");
    e->SetValue(Variant(5));
    e->SetText("Иванов");
    e->SetText("Петров");  // typing changes the text only
    EXPECT_EQ(e->Value().AsInteger(), 5);
    // Read-only does not stop Clear on an edit without a field; compare the data-aware edit, where
    // it does.
    e->SetReadOnly(true);
    e->Clear();
    EXPECT_TRUE(e->Value().IsNull());
    EXPECT_EQ(e->Text(), "");
    // Clear empties value and text but leaves the reference settings, so the edit can be used for
    // the next choice.
    EXPECT_EQ(e->RefName(), "RESPPERSON");
    EXPECT_EQ(e->RefParams(), "MULTISELECT=1");
}

TEST_F(RefEditTest, APickSetsTheValueAndShowsWhatThePickEventMakesOfTheLookupResult) {
    auto* e = vcl::Create<TReferenceEdit>(owner);
    e->SetText("старый");
    // Without a handler the lookup result is shown as it is; Null shows as the empty text.
    e->Pick(Variant(7), Variant("0102"));
    EXPECT_EQ(e->Value().AsInteger(), 7);
    EXPECT_EQ(e->Text(), "0102");
    e->Pick(Variant(8), rtl::Null());
    EXPECT_EQ(e->Value().AsInteger(), 8);
    EXPECT_EQ(e->Text(), "");

    std::vector<String> calls;
    // Value is passed by reference, and what the handler leaves in it becomes the text. Logging
    // e->Value() as well shows that the edit already holds the new value when the handler runs:
    // picking 9 logs "0103 to edit value 9".
    e->OnRefToEdit = [&](rtl::TObject* Sender, Variant& Value, bool ToReference) {
        EXPECT_EQ(Sender, e);
        calls.push_back(rtl::VarToStr(Value) + (ToReference ? " to reference" : " to edit") + " value " +
                        rtl::VarToStr(e->Value()));
        if (!ToReference) Value = "[" + rtl::VarToStr(Value) + "]";
    };
    e->Pick(Variant(9), Variant("0103"));
    EXPECT_EQ(e->Text(), "[0103]");
    Variant handed(Variant("0103"));
    // In the other direction the same event fires with ToReference set. This handler leaves the
    // value alone then, so "0103" comes back without brackets.
    e->DoRefToEdit(handed, true);
    EXPECT_EQ(rtl::VarToStr(handed), "0103");
    EXPECT_EQ(calls, (std::vector<String>{"0103 to edit value 9", "0103 to reference value 9"}));

    // The user cannot pick in a read-only edit.
    e->SetReadOnly(true);
    // The pick is dropped as a whole: value and text stay those of the pick of 9, and the event
    // does not fire, which is why the count of calls stays at two.
    e->Pick(Variant(10), Variant("0104"));
    EXPECT_EQ(e->Value().AsInteger(), 9);
    EXPECT_EQ(e->Text(), "[0103]");
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(RefEditTest, EditModeAndEditMaskAreTheEditsOwnSettings) {
    auto* e = vcl::Create<TReferenceEdit>(owner);
    EXPECT_EQ(e->EditMode(), 0);
    EXPECT_EQ(e->EditMask(), "");
    // Set by property name, the way a form's stored properties would be, and then read back
    // through the getters; the constant equals 2.
    vcl::SetPropValue(e, "EditMode", Variant(cRefEditModeText));
    vcl::SetPropValue(e, "EditMask", Variant("99.99;0;_"));
    EXPECT_EQ(e->EditMode(), 2);
    EXPECT_EQ(e->EditMask(), "99.99;0;_");
    EXPECT_EQ(vcl::GetPropValue(e, "EditMode").AsInteger(), 2);
    // Typing, picking and clearing leave both as they are.
    e->SetRefOnly(false);
    e->TypeText("01");
    e->Pick(Variant(1), Variant("x"));
    e->Clear();
    EXPECT_EQ(e->EditMode(), 2);
    EXPECT_EQ(e->EditMask(), "99.99;0;_");
}

TEST_F(RefEditTest, DataAwareEditsFollowTheRecord) {
    auto* plain = vcl::Create<TDBReferenceEdit>(owner);
    plain->SetDataSource(source);
    plain->SetDataField("ID");
    TExDBReferenceEdit* ex = NewExEdit();
    EXPECT_EQ(plain->Field(), dataSet->FieldByName("ID"));
    EXPECT_EQ(ex->AlterField(), dataSet->FieldByName("FIO"));
    // Both edits take their value from ID. The plain one has no other field to show, so its text
    // is the key itself, "5", while the extended one shows the name.
    EXPECT_EQ(plain->Value().AsInteger(), 5);
    EXPECT_EQ(plain->Text(), "5");
    EXPECT_EQ(ex->Value().AsInteger(), 5);
    EXPECT_EQ(ex->Text(), "Иванов И.И.");
    dataSet->Next();
    EXPECT_EQ(ex->Value().AsInteger(), 6);
    EXPECT_EQ(ex->Text(), "Петров П.П.");
    // The changed name must show at once, while the record is still being edited and nothing has
    // been posted.
    dataSet->Edit();
    dataSet->FieldByName("FIO")->SetAsString("Сидоров С.С.");
    EXPECT_EQ(ex->Text(), "Сидоров С.С.");
    // Without a source there is nothing to show.
    delete source;
    // The member would otherwise point to a freed component. The owner no longer holds the source
    // either, so TearDown does not free it twice.
    source = nullptr;
    EXPECT_EQ(ex->DataSource(), nullptr);
    EXPECT_EQ(ex->Field(), nullptr);
    EXPECT_TRUE(ex->Value().IsNull());
    EXPECT_EQ(ex->Text(), "");
}

// The alternative field is looked up in the edit's own data source until an AlterDataSource is
// set, and in that one afterwards. The value stays bound to ID of the first data set throughout,
// so it is still 5 when the text already comes from the other.
TEST_F(RefEditTest, TheAlternativeFieldMayComeFromAnotherSource) {
    ril::TNDataStore* names = vcl::Create<ril::TNDataStore>(owner);
    names->AddFieldDef("NAME", ril::ndtString, 50);
    names->AddRow({Variant("Другой")});
    auto* other = vcl::Create<ril::TNDataSet>(owner);
    other->SetDataStore(names);
    other->Open();
    auto* otherSource = vcl::Create<vcl::TDataSource>(owner);
    otherSource->SetDataSet(other);
    TExDBReferenceEdit* ex = NewExEdit();
    ex->SetAlterDataField("NAME");
    EXPECT_EQ(ex->AlterField(), nullptr);  // the data source's data set has no NAME
    EXPECT_EQ(ex->Text(), "5");            // the data field's text stands in
    ex->SetAlterDataSource(otherSource);
    EXPECT_EQ(ex->AlterField(), other->FieldByName("NAME"));
    EXPECT_EQ(ex->Text(), "Другой");
    EXPECT_EQ(ex->Value().AsInteger(), 5);
}

TEST_F(RefEditTest, ClearingADataAwareEditEmptiesItsFieldUnlessItIsReadOnly) {
    TExDBReferenceEdit* ex = NewExEdit();
    ex->SetReadOnly(true);
    // A read-only edit must not touch the record: the data set stays in browse state, and value
    // and text remain.
    ex->Clear();
    EXPECT_EQ(dataSet->State(), vcl::dsBrowse);
    EXPECT_EQ(ex->Value().AsInteger(), 5);
    EXPECT_EQ(ex->Text(), "Иванов И.И.");
    ex->SetReadOnly(false);
    // Clearing a bound edit writes Null to its field, which first puts the data set into edit
    // state. The text is then taken from the record again, and since FIO was not cleared, the old
    // name stays visible beside a Null value.
    ex->Clear();
    EXPECT_EQ(dataSet->State(), vcl::dsEdit);
    EXPECT_TRUE(dataSet->FieldByName("ID")->IsNull());
    EXPECT_FALSE(dataSet->FieldByName("FIO")->IsNull());  // only the data field is the edit's
    EXPECT_TRUE(ex->Value().IsNull());
    EXPECT_EQ(ex->Text(), "Иванов И.И.");  // the record shows what it holds
}

TEST_F(RefEditTest, ReferenceEditsPublishTheirProperties) {
    TExDBReferenceEdit* ex = vcl::Create<TExDBReferenceEdit>(owner);
    vcl::SetPropValue(ex, "RefParams", Variant("ACC_Types=2"));
    // The text "False" is converted to the property's Boolean type.
    vcl::SetPropValue(ex, "RefOnly", Variant("False"));
    vcl::SetPropValue(ex, "DataField", Variant("ID"));
    vcl::SetPropValue(ex, "AlterDataField", Variant("FIO"));
    vcl::SetObjectProp(ex, "DataSource", source);
    EXPECT_EQ(ex->RefParams(), "ACC_Types=2");
    EXPECT_FALSE(ex->RefOnly());
    EXPECT_EQ(ex->Text(), "Иванов И.И.");
    vcl::SetObjectProp(ex, "AlterDataSource", source);
    EXPECT_EQ(ex->AlterDataSource(), source);
    // A data set is a component but not a data source, so the assignment raises before anything
    // changes, and the source set earlier is still there.
    EXPECT_THROW(vcl::SetObjectProp(ex, "DataSource", dataSet), vcl::EPropertyConvertError);
    EXPECT_EQ(vcl::GetObjectProp(ex, "DataSource"), source);
    // Each class publishes just what it can use: the plain edit has no data source, the data-aware
    // one has a single source, and the alternative source belongs to the extended edit.
    auto* plain = vcl::Create<TReferenceEdit>(owner);
    EXPECT_TRUE(vcl::IsPublishedProp(plain, "RefName"));
    EXPECT_FALSE(vcl::IsPublishedProp(plain, "DataSource"));
    auto* db = vcl::Create<TDBReferenceEdit>(owner);
    EXPECT_TRUE(vcl::IsPublishedProp(db, "DataSource"));
    EXPECT_FALSE(vcl::IsPublishedProp(db, "AlterDataSource"));
}

}  // namespace
