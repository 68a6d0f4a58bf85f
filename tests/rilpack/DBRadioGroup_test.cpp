// The data-aware radio group: the item of the field's value selected as the record changes, the
// user's pick written into the field, the refusals (read-only, disabled item, a data set that cannot
// be edited), and the values standing for the items.
#include <gtest/gtest.h>

#include <memory>

#include "rilpack/NDataSet.h"
#include "vcl/DBCtrls.h"
#include "vcl/Forms.h"
#include "vcl/TypInfo.h"

namespace {

using rtl::String;
using rtl::Variant;

class DBRadioGroupTest : public testing::Test {
protected:
    // Builds one form that owns the store, data set, source and group, so replacing or freeing the
    // form frees them too. The three records hold 0, 1 and Null in WAY. Items and Values run in
    // parallel: value "0" stands for the first caption and "1" for the second.
    void SetUp() override {
        form = std::make_unique<vcl::TForm>(nullptr);
        store = vcl::Create<ril::TNDataStore>(form.get());
        store->AddFieldDef("ID", ril::ndtLargeInt);
        store->AddFieldDef("WAY", ril::ndtLargeInt);
        store->AddRow({Variant(1), Variant(0)});
        store->AddRow({Variant(2), Variant(1)});
        store->AddRow({Variant(3), rtl::Null()});
        ds = vcl::Create<ril::TNDataSet>(form.get());
        ds->SetDataStore(store);
        ds->Open();
        source = vcl::Create<vcl::TDataSource>(form.get());
        source->SetDataSet(ds);
        group = vcl::Create<vcl::TDBRadioGroup>(form.get());
        group->SetParent(form.get());
        group->Items().Add("чек");
        group->Items().Add("карта");
        group->Values().Add("0");
        group->Values().Add("1");
        // Set before the group is connected to its field, so that the value loaded on connecting
        // is recorded as well.
        group->OnChange = [this](rtl::TObject*) { changes.push_back(group->Value()); };
        group->SetDataField("WAY");
        group->SetDataSource(source);
    }

    std::unique_ptr<vcl::TForm> form;
    ril::TNDataStore* store = nullptr;
    ril::TNDataSet* ds = nullptr;
    vcl::TDataSource* source = nullptr;
    vcl::TDBRadioGroup* group = nullptr;
    std::vector<String> changes;
};

TEST_F(DBRadioGroupTest, TheItemOfTheFieldsValueIsSelectedAsTheRecordChanges) {
    EXPECT_EQ(group->Value(), "0");
    EXPECT_EQ(group->ItemIndex(), 0);
    ds->Next();
    EXPECT_EQ(group->Value(), "1");
    EXPECT_EQ(group->ItemIndex(), 1);
    ds->Next();  // a null field: no item
    EXPECT_EQ(group->Value(), "");
    EXPECT_EQ(group->ItemIndex(), -1);
    // The leading "0" was recorded during SetUp; the two Next calls added "1" and the empty
    // string.
    EXPECT_EQ(changes, (std::vector<String>{"0", "1", ""}));
    EXPECT_TRUE(ds->State() == vcl::dsBrowse);
}

TEST_F(DBRadioGroupTest, ThePickIsWrittenIntoTheFieldAfterOnChange) {
    String fieldAtChange;
    // Reads the field, not the group, to show the order: the handler still finds the old "0", and
    // the 1 is written once it has returned.
    group->OnChange = [&](rtl::TObject*) { fieldAtChange = ds->FieldByName("WAY")->AsString(); };
    group->SelectItem(1);
    EXPECT_EQ(ds->State(), vcl::dsEdit);
    EXPECT_EQ(ds->FieldByName("WAY")->AsLargeInt(), 1);
    EXPECT_EQ(fieldAtChange, "0");
    EXPECT_EQ(group->Value(), "1");
}

TEST_F(DBRadioGroupTest, PicksThatAreRefused) {
    struct TCase {
        const char* Name;
        std::function<void()> Setup;
    };
    const TCase cases[] = {
        {"read-only group", [&] { group->SetReadOnly(true); }},
        {"disabled item", [&] { group->SetItemEnabled(1, false); }},
        {"read-only data set", [&] { ds->SetReadOnly(true); }},
        {"data source without AutoEdit", [&] { source->SetAutoEdit(false); }},
        {"disabled group", [&] { group->SetEnabled(false); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Builds a new form for each case, so that one refusal's setting does not carry over into
        // the next. The setups reach group, ds and source through the fixture and therefore act on
        // the new objects.
        SetUp();
        c.Setup();
        group->SelectItem(1);
        EXPECT_EQ(group->ItemIndex(), 0);
        EXPECT_EQ(ds->FieldByName("WAY")->AsLargeInt(), 0);
        EXPECT_EQ(ds->State(), vcl::dsBrowse);
    }
}

TEST_F(DBRadioGroupTest, ItemsWithoutValuesStandForTheirCaptions) {
    group->Values().Clear();
    // Leaves the first item with an empty value and the second with none; both fall back to their
    // captions.
    group->Values().Add("");
    EXPECT_EQ(group->ButtonValue(0), "чек");
    EXPECT_EQ(group->ButtonValue(1), "карта");
    group->SetValue("карта");
    EXPECT_EQ(group->ItemIndex(), 1);
    group->SetValue("нет такого");
    // A value that matches no item clears the selection instead of leaving the former item
    // selected.
    EXPECT_EQ(group->ItemIndex(), -1);
    EXPECT_EQ(ds->FieldByName("WAY")->AsLargeInt(), 0);  // SetValue writes nothing
}

TEST_F(DBRadioGroupTest, PublishedProperties) {
    EXPECT_EQ(vcl::GetObjectProp(group, "DataSource"), source);
    EXPECT_EQ(vcl::GetPropValue(group, "DataField").AsString(), "WAY");
    vcl::SetPropValue(group, "ReadOnly", Variant(true));
    EXPECT_TRUE(group->ReadOnly());
    // The group has two items, numbered 0 and 1, so 2 is the first index out of range.
    EXPECT_THROW(group->SetItemEnabled(2, false), vcl::EListError);
}

}  // namespace
