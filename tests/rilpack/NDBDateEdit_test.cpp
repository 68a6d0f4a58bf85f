// The data-aware date edit: the field's date shown as the record changes, the typed date written on
// leaving the edit or before a post, the empty text emptying the field, a text that is no date.
#include "rilpack/NDBDateEdit.h"

#include <gtest/gtest.h>

#include <memory>

#include "rilpack/NDataSet.h"
#include "rtl/DateUtils.h"
#include "vcl/Forms.h"

namespace {

using rtl::Variant;

// Drives a date edit bound to the DAY field of a two-row in-memory store, whose first row is dated
// and whose second is null. The form owns the store, the data set, the source and both edits, so
// the raw pointers hold only as long as the form does. Typing changes nothing but the text; the
// field is written when the focus moves to the other edit or when the data set posts.
class NDBDateEditTest : public testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<vcl::TForm>(nullptr);
        store = vcl::Create<ril::TNDataStore>(form.get());
        store->AddFieldDef("ID", ril::ndtLargeInt);
        store->AddFieldDef("DAY", ril::ndtDateTime);
        store->AddRow({Variant(1), rtl::VarFromDateTime(rtl::EncodeDate(2026, 3, 16))});
        store->AddRow({Variant(2), rtl::Null()});
        ds = vcl::Create<ril::TNDataSet>(form.get());
        ds->SetDataStore(store);
        ds->Open();
        source = vcl::Create<vcl::TDataSource>(form.get());
        source->SetDataSet(ds);
        edit = vcl::Create<ril::TNDBDateEdit>(form.get());
        edit->SetParent(form.get());
        other = vcl::Create<vcl::TEdit>(form.get());
        other->SetParent(form.get());
        edit->SetDataField("DAY");
        edit->SetDataSource(source);
    }
    // Selects the whole text first, so that the typed characters replace the date shown. The focus
    // stays in the edit, so nothing is written yet.
    void Type(const char* Text) {
        edit->SetFocus();
        edit->SelectAll();
        edit->TypeText(Text);
    }

    std::unique_ptr<vcl::TForm> form;
    ril::TNDataStore* store = nullptr;
    ril::TNDataSet* ds = nullptr;
    vcl::TDataSource* source = nullptr;
    ril::TNDBDateEdit* edit = nullptr;
    vcl::TEdit* other = nullptr;
};

TEST_F(NDBDateEditTest, ShowsTheFieldsDate) {
    EXPECT_EQ(edit->Text(), "16.03.2026");
    ds->Next();
    EXPECT_EQ(edit->Text(), "");
    ds->First();
    EXPECT_EQ(edit->Text(), "16.03.2026");
}

TEST_F(NDBDateEditTest, TheTypedDateIsWrittenOnLeaving) {
    Type("01.04.2026");
    EXPECT_EQ(ds->FieldByName("DAY")->AsDateTime(), rtl::EncodeDate(2026, 3, 16));
    other->SetFocus();
    EXPECT_EQ(ds->State(), vcl::dsEdit);
    EXPECT_EQ(ds->FieldByName("DAY")->AsDateTime(), rtl::EncodeDate(2026, 4, 1));
}

TEST_F(NDBDateEditTest, TheTypedDateIsWrittenBeforeAPost) {
    Type("02.04.2026");
    ds->Edit();
    // The focus has not left the edit, so the typed text has to be collected on the way to the
    // post.
    ds->Post();
    EXPECT_EQ(store->GetAsString(0, store->FieldIndexByName("DAY")).substr(0, 10), "2026-04-02");
}

TEST_F(NDBDateEditTest, AnEmptiedEditEmptiesTheField) {
    edit->SetFocus();
    edit->SelectAll();
    char32_t backspace = 8;
    edit->KeyPress(backspace);
    other->SetFocus();
    EXPECT_TRUE(ds->FieldByName("DAY")->IsNull());
}

TEST_F(NDBDateEditTest, ATextThatIsNoDateRaisesAndLeavesTheField) {
    Type("31.02.2026");
    // February has no 31st day. The conversion runs inside the change of focus, so the exception
    // comes out of this call.
    EXPECT_THROW(other->SetFocus(), rtl::EConvertError);
    EXPECT_EQ(ds->FieldByName("DAY")->AsDateTime(), rtl::EncodeDate(2026, 3, 16));
}

TEST_F(NDBDateEditTest, AReadOnlyEditWritesNothing) {
    edit->SetReadOnly(true);
    edit->SetFocus();
    edit->SetText("05.05.2026");
    // Text and modified flag now stand as after typing, which leaves only the read-only setting to
    // hold back the write.
    edit->SetModified(true);
    other->SetFocus();
    EXPECT_EQ(ds->State(), vcl::dsBrowse);
    EXPECT_EQ(ds->FieldByName("DAY")->AsDateTime(), rtl::EncodeDate(2026, 3, 16));
}

}  // namespace
