// The basis-document frame: its edits bound to the fields of a data source by Init, what they show
// and what the user's typing writes, and the hidden basis-of-payment flag.
#include "Mub2SorPack/frames/GroundDoc_Frame.h"

#include <gtest/gtest.h>

#include <memory>

#include "rilpack/NDataSet.h"
#include "testkit/PackageFixture.h"
#include "testkit/StoreFixtures.h"
#include "vcl/Forms.h"

namespace {

// The form owns all the test creates on it, from the data store to the frame, so nothing is freed
// by hand. As a member of the derived fixture it is destroyed, with all it owns, before the base
// fixture that gives Kernel().
class GroundDocFrameTest : public testkit::PackageFixture {
protected:
    GroundDocFrameTest() : Owner(vcl::Create<vcl::TForm>(nullptr)) {}
    std::unique_ptr<vcl::TForm> Owner;
};

TEST_F(GroundDocFrameTest, InitBindsTheEditsToTheFieldsOfTheSourceAndTypingWritesThem) {
    ril::TNDataStore* store =
        testkit::NewStore(Owner.get(), {"GROUND_DOC_KIND", "GROUND_DOC_NUMBER", "GROUND_DOC_DESC"},
                          {{"Договор", "15/2", "Поставка бумаги"}});
    auto* dataSet = vcl::Create<ril::TNDataSet>(Owner.get());
    dataSet->SetDataStore(store);
    dataSet->Open();
    auto* source = vcl::Create<vcl::TDataSource>(Owner.get());
    source->SetDataSet(dataSet);

    auto* frame = vcl::Create<mub2::Tfr_GroundDoc>(Owner.get());
    frame->SetParent(Owner.get());
    auto obj = Kernel().Register("\\PAYMENT");
    frame->Init(obj, source);
    EXPECT_EQ(frame->GetObj(), obj);
    EXPECT_EQ(frame->edt_GroundDocKind->Text(), "Договор");
    EXPECT_EQ(frame->edt_GroundDocNumber->Text(), "15/2");
    EXPECT_EQ(frame->edt_GroundDocDesc->Text(), "Поставка бумаги");
    // The store has no GROUND_DOC_DATE column, so the date edit is checked by its binding alone
    // and not by a text.
    EXPECT_EQ(frame->edt_GroundDocDate->DataSource(), source);
    EXPECT_EQ(frame->edt_GroundDocDate->DataField(), "GROUND_DOC_DATE");
    EXPECT_EQ(frame->edt_GroundDocDate->MaxLength(), 10);
    EXPECT_EQ(frame->edt_GroundDocDesc->MaxLength(), 512);
    EXPECT_EQ(frame->lbl_GroundDocDesc->Caption(), "Предмет:");

    frame->edt_GroundDocDesc->SetFocus();
    // The caret goes to the end so that the typed text is appended to the description.
    frame->edt_GroundDocDesc->SetSelStart(rtl::Length(frame->edt_GroundDocDesc->Text()));
    frame->edt_GroundDocDesc->TypeText(", картона");
    // The focus must leave the edit before the field is read: a data-aware edit of the VCL hands
    // its text to the field on exit.
    frame->edt_GroundDocNumber->SetFocus();
    EXPECT_EQ(dataSet->FieldByName("GROUND_DOC_DESC")->AsString(), "Поставка бумаги, картона");

    EXPECT_FALSE(frame->pnlTopRight->Visible());
    // The flag's combo box is filled although its panel is hidden; its first item is two spaces,
    // not an empty string.
    EXPECT_EQ(frame->cmbBasePaymentFlag->Items().Count(), 3);
    EXPECT_EQ(frame->cmbBasePaymentFlag->Items()[0], "  ");
    EXPECT_EQ(frame->cmbBasePaymentFlag->Items()[2], "документ-основание");
}

}  // namespace
