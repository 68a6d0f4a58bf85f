// Choosing in a reference edit through its button: the button-click event before the host reference
// opens, the reference opened with the edit's parameters and placed on its value, the confirmed row
// taken (value, text, and the data-aware edits' fields) before OnCloseOK, a cancelled choice taking
// nothing, the picked row readable afterwards, and an edit that cannot open a reference.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "rilpack/NDataSet.h"
#include "sorpack/RefEdit.h"
#include "testkit/FakeHost.h"
#include "vcl/Forms.h"

namespace {

using rtl::String;
using rtl::Variant;
using testing::ElementsAre;

// A form with one data-aware edit over a one-row store. The two handlers write to calls, so the
// order of the events can be compared as a list.
class RefEditButtonTest : public testing::Test {
protected:
    void SetUp() override {
        // The callback reads modalResult and pickRow when it runs, not when it is registered, so a
        // test may still change them after SetUp as long as it does so before the click.
        host.Kernel().AddReferenceClass("RESPPERSON", [this](testkit::FakeReference& r) {
            r.AddRow({{"ID", Variant(2)}, {"FIO", Variant("Белова Наталья Сергеевна")}});
            r.AddRow({{"ID", Variant(3)}, {"FIO", Variant("Зуева Марина Игоревна")}});
            r.SetModalResult(modalResult, pickRow);
        });
        form = std::make_unique<vcl::TForm>(nullptr);
        store = vcl::Create<ril::TNDataStore>(form.get());
        store->AddFieldDef("ID", ril::ndtLargeInt);
        store->AddFieldDef("BOSS_ID", ril::ndtLargeInt);
        store->AddFieldDef("BOSS_FIO", ril::ndtString, 255);
        // Both bound fields start as Null, so a value found in them later must come from a pick.
        store->AddRow({Variant(1), rtl::Null(), rtl::Null()});
        ds = vcl::Create<ril::TNDataSet>(form.get());
        ds->SetDataStore(store);
        ds->Open();
        source = vcl::Create<vcl::TDataSource>(form.get());
        source->SetDataSet(ds);
        edit = vcl::Create<sor::TExDBReferenceEdit>(form.get());
        edit->SetName("edtBoss");
        edit->SetParent(form.get());
        edit->SetRefName("RESPPERSON");
        edit->SetResultFieldName("FIO");
        edit->SetDataField("BOSS_ID");
        edit->SetAlterDataField("BOSS_FIO");
        edit->SetDataSource(source);
        // The parameters are set inside the click event. Finding "4" in the logged OpenReference
        // call therefore proves that the event ran before the reference was opened.
        edit->OnButtonClick = [this](rtl::TObject* Sender) {
            calls.push_back("button");
            static_cast<sor::TCustomReferenceEdit*>(Sender)->SetRefParams("4");
        };
        // Reads the field while the event runs: the name appears in calls only if the row was
        // written to the record before OnCloseOK.
        edit->OnCloseOK = [this](rtl::TObject*) {
            calls.push_back("closeOK " + ds->FieldByName("BOSS_FIO")->AsString());
        };
    }

    // Declared before form and so destroyed after it: the edit goes while the fake host is still
    // there.
    testkit::FakeHostScope host;
    rtl::Integer modalResult = 1;
    // Counted from zero: 1 is the second row, ID 3.
    int pickRow = 1;
    std::unique_ptr<vcl::TForm> form;
    ril::TNDataStore* store = nullptr;
    ril::TNDataSet* ds = nullptr;
    vcl::TDataSource* source = nullptr;
    sor::TExDBReferenceEdit* edit = nullptr;
    std::vector<String> calls;
};

TEST_F(RefEditButtonTest, TheConfirmedRowIsTakenIntoTheFieldsBeforeCloseOK) {
    edit->ButtonClick();
    EXPECT_THAT(calls, ElementsAre("button", "closeOK Зуева Марина Игоревна"));
    // The pick puts the record into edit state and does not post it.
    EXPECT_EQ(ds->State(), vcl::dsEdit);
    EXPECT_EQ(ds->FieldByName("BOSS_ID")->AsLargeInt(), 3);
    EXPECT_EQ(edit->Value().AsInt64(), 3);
    EXPECT_EQ(edit->Text(), "Зуева Марина Игоревна");
    ASSERT_TRUE(edit->Reference());
    EXPECT_EQ(edit->Reference()->GetFieldValue("ID").AsInt64(), 3);
    EXPECT_THAT(host.Kernel().LogOf("kernel.OpenReference"),
                ElementsAre("kernel.OpenReference(\"RESPPERSON\", nil, \"edtBoss\", \"4\") -> \\edtBoss"));
}

TEST_F(RefEditButtonTest, TheReferenceIsPlacedOnTheEditsValue) {
    edit->ButtonClick();
    // The first click stored 3 in the field. Clearing the log leaves the second opening as the
    // source of the Locate lines read below.
    host.Kernel().ClearLog();
    pickRow = -1;  // the user confirms the row the reference stands on
    edit->ButtonClick();
    EXPECT_EQ(ds->FieldByName("BOSS_ID")->AsLargeInt(), 3);
    const std::vector<String> locate = host.Kernel().LogOf("\\edtBoss.Locate");
    ASSERT_FALSE(locate.empty());
    EXPECT_EQ(locate.back(), "\\edtBoss.Locate(\"ID\", \"3\") -> true");
}

// The button event comes before the reference opens, so it is logged even when the choice is
// cancelled; OnCloseOK is not, and the record does not enter edit state.
TEST_F(RefEditButtonTest, ACancelledChoiceTakesNothing) {
    modalResult = 2;
    edit->ButtonClick();
    EXPECT_THAT(calls, ElementsAre("button"));
    EXPECT_TRUE(ds->FieldByName("BOSS_ID")->IsNull());
    EXPECT_EQ(ds->State(), vcl::dsBrowse);
}

TEST_F(RefEditButtonTest, AReadOnlyEditOpensNothing) {
    edit->SetReadOnly(true);
    edit->ButtonClick();
    // The read-only check comes before the button event, so not even the handler runs.
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(host.Kernel().LogOf("kernel.OpenReference").empty());
}

// A plain TEST without the fixture, because the fixture would install the fake host whose absence
// is the point here.
TEST(RefEditButtonNoKernel, RaisesWithoutAKernel) {
    vcl::TFreeOnExit<vcl::TForm> form(vcl::Create<vcl::TForm>(nullptr));
    auto* edit = vcl::Create<sor::TReferenceEdit>(form.get());
    edit->SetRefName("DEBITCARD");
    try {
        edit->ButtonClick();
        FAIL() << "no error";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Справочник DEBITCARD не открыть: нет ядра хоста");
    }
}

}  // namespace
