// The data edit and the data combo box: the field they show, following the record and only their
// own field, and what the user's typing or pick writes.
#include <gtest/gtest.h>

#include <memory>

#include "ehlib/DBCtrlsEh.h"
#include "mub_lib_rt/QvDBEdit.h"
#include "rilpack/NDataSet.h"
#include "vcl/Forms.h"
#include "vcl/TypInfo.h"

namespace {

// Two records shown through a data set, a data source and a form. The components belong to owner
// and are freed with it, which is why the other members are plain pointers.
class DataEditsTest : public testing::Test {
protected:
    void SetUp() override {
        auto* store = vcl::Create<ril::TNDataStore>(owner.get());
        store->AddFieldDef("ID", ril::ndtLargeInt);
        store->AddFieldDef("KPP", ril::ndtString, 9);
        store->AddFieldDef("NAME", ril::ndtString, 50);
        store->Open();
        store->AddRow({rtl::Variant(rtl::Int64(1)), rtl::Variant("561201001"), rtl::Variant("Школа")});
        store->AddRow({rtl::Variant(rtl::Int64(2)), rtl::Variant("561301001"), rtl::Variant("Компания")});
        ds = vcl::Create<ril::TNDataSet>(owner.get());
        ds->SetDataStore(store);
        ds->Open();
        source = vcl::Create<vcl::TDataSource>(owner.get());
        source->SetDataSet(ds);
        form = vcl::Create<vcl::TForm>(owner.get());
    }

    std::unique_ptr<vcl::TComponent> owner = std::make_unique<vcl::TComponent>(nullptr);
    ril::TNDataSet* ds = nullptr;
    vcl::TDataSource* source = nullptr;
    vcl::TForm* form = nullptr;
};

TEST_F(DataEditsTest, TheDataEditShowsItsFieldAndWritesWhatWasTypedOnExit) {
    auto* edit = vcl::Create<qv::TQvDBEdit>(form);
    edit->SetParent(form);
    // Both properties are set by name through run-time type information, so the test also needs
    // them to be published under these names.
    vcl::SetObjectProp(edit, "DataSource", source);
    vcl::SetPropValue(edit, "DataField", rtl::Variant("KPP"));
    EXPECT_EQ(edit->Field(), ds->FieldByName("KPP"));
    EXPECT_EQ(edit->Text(), "561201001");
    ds->Next();
    EXPECT_EQ(edit->Text(), "561301001");
    // Another field's change leaves the edit as it is; its own field's change shows.
    ds->Edit();
    // The record's KPP is still 561301001 here. If the edit refreshed on the NAME change below,
    // that value would replace this text.
    edit->SetText("набрано");
    ds->FieldByName("NAME")->SetAsString("Другая");
    EXPECT_EQ(edit->Text(), "набрано");
    ds->FieldByName("KPP")->SetAsString("561401001");
    EXPECT_EQ(edit->Text(), "561401001");
    // Typed and left: written; text set from code is not.
    edit->SetFocus();
    // With everything selected, the typed text replaces the old number instead of being added to
    // it.
    edit->SelectAll();
    edit->TypeText("561501001");
    // Taking the focus away is the exit on which the edit writes its text to the field.
    form->FocusControl(nullptr);
    EXPECT_EQ(ds->FieldByName("KPP")->AsString(), "561501001");
    edit->SetReadOnly(true);
    edit->SetText("000000000");
    // The modified flag is set by hand to imitate typing, so that it is the read-only state that
    // holds back the write, not an untouched edit.
    edit->SetModified(true);
    edit->SetFocus();
    form->FocusControl(nullptr);
    EXPECT_EQ(ds->FieldByName("KPP")->AsString(), "561501001");
}

TEST_F(DataEditsTest, TheComboWritesThePickedOrTypedTextAndKeepsItsItems) {
    auto* combo = vcl::Create<ehlib::TDBComboBoxEh>(form);
    combo->SetParent(form);
    combo->SetDataSource(source);
    combo->SetDataField("KPP");
    int changes = 0;
    combo->OnChange = [&](rtl::TObject*) { ++changes; };
    combo->Items().Add("561201001");
    combo->Items().Add("561245001");
    EXPECT_EQ(combo->Text(), "561201001");
    // The index follows from the text: the field's value equals the first item, so the combo
    // points at 0 although nothing was picked.
    EXPECT_EQ(combo->ItemIndex(), 0);
    // A pick is written at once, without waiting for the focus to leave, and puts the data set
    // into edit state by itself.
    combo->SelectItem(1);
    EXPECT_EQ(ds->State(), vcl::dsEdit);
    EXPECT_EQ(ds->FieldByName("KPP")->AsString(), "561245001");
    EXPECT_EQ(changes, 1);
    combo->EnterText("561299001");
    EXPECT_EQ(ds->FieldByName("KPP")->AsString(), "561299001");
    // Text outside the list is accepted and written, but it matches no item, hence -1.
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(changes, 2);
    // Read-only: the user changes nothing; code still shows an item.
    combo->SetReadOnly(true);
    combo->SelectItem(0);
    EXPECT_EQ(ds->FieldByName("KPP")->AsString(), "561299001");
    EXPECT_EQ(changes, 2);
    // Unlike SelectItem, which stands for the user, this call from code changes the shown text
    // even when read-only; the field keeps 561299001.
    combo->SetItemIndex(0);
    EXPECT_EQ(combo->Text(), "561201001");
    EXPECT_EQ(ds->FieldByName("KPP")->AsString(), "561299001");
    // The text entered earlier was not added to the list; it still holds the two items put in
    // above.
    EXPECT_EQ(combo->Items().Count(), 2);
}

}  // namespace
