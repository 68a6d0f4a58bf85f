// The cheque-and-card frame over a document: the way to get the cash and the card number bound or
// hidden, what switching the way empties and which controls it makes read-only, cards disabled, a
// read-only frame, and a trusted person picked in card mode.
#include "Mub2SorPack/frames/ChequeAndCardData_Frame.h"

#include <gtest/gtest.h>

#include "ChequeFramesTestKit.h"
#include "mub_lib_rt/QvDBEdit.h"
#include "mub_lib_rt/QvFieldLabel.h"
#include "rilpack/NDBDateEdit.h"
#include "sorpack/RefEdit.h"
#include "vcl/DBCtrls.h"

namespace {

using namespace chequetest;
using mub2::TChequeAndCardDataFrame;

// Runs the cheque-and-card frame over the kit's one-row document. Way 0 is the cheque and way 1
// the card; the same number is the item index in the radio group and the value of WAYTOGETCASH.
// Picking a way writes to the row and leaves it in edit, unposted.
class ChequeAndCardTest : public ChequeFramesTest {
protected:
    // The pointers to members belong to the base struct but also work on the derived one, so one
    // loop sets the twelve fields shared with the plain cheque frame. The name fields of the head
    // and the chief accountant are not given, so here these two persons have only their ids.
    mub2::TChequeAndCardDataFields Fields(bool WithCard = true) const {
        mub2::TChequeAndCardDataFields f;
        for (auto [field, name] :
             std::initializer_list<std::pair<vcl::TField * mub2::TChequeDataFields::*, const char*>>{
                 {&mub2::TChequeDataFields::CHEQUE_SER, "CHEQUE_SER"},
                 {&mub2::TChequeDataFields::CHEQUE_NUM, "CHEQUE_NUM"},
                 {&mub2::TChequeDataFields::CHEQUE_DATE, "CHEQUE_DATE"},
                 {&mub2::TChequeDataFields::CHEQUE_TRUST_FACE, "CHEQUE_TRUST_FACE"},
                 {&mub2::TChequeDataFields::CHEQUE_TRUST_FIO, "CHEQUE_TRUST_FIO"},
                 {&mub2::TChequeDataFields::CHEQUE_DOC_NAME, "CHEQUE_DOC_NAME"},
                 {&mub2::TChequeDataFields::CHEQUE_DOC_NUM, "CHEQUE_DOC_NUM"},
                 {&mub2::TChequeDataFields::CHEQUE_DOC_ORG, "CHEQUE_DOC_ORG"},
                 {&mub2::TChequeDataFields::CHEQUE_DOC_DATE, "CHEQUE_DOC_DATE"},
                 {&mub2::TChequeDataFields::CHEQUE_FIO_BOSS, "CHEQUE_FIO_BOSS"},
                 {&mub2::TChequeDataFields::CHEQUE_FIO_BUHGALT, "CHEQUE_FIO_BUHGALT"},
                 {&mub2::TChequeDataFields::ORG_PAY_ID, "ORG_PAY_ID"}})
            f.*field = F(name);
        f.CHEQUE_TRUST_POST = F("CHEQUE_TRUST_POST");
        f.CHEQUE_FIO_EXECUTER = F("CHEQUE_FIO_EXECUTER");
        f.CHEQUE_EXECUTER_POST = F("CHEQUE_EXECUTER_POST");
        f.CHEQUE_ENDURANCE_DATE = F("CHEQUE_ENDURANCE_DATE");
        // The way and the card number are given together or left out together; without them the
        // frame hides both controls.
        if (WithCard) {
            f.CARD_NUMBER = F("CARD_NUMBER");
            f.WAYTOGETCASH = F("WAYTOGETCASH");
        }
        return f;
    }
    // The way is written as 0 before Init, so the frame opens on the cheque whatever an earlier
    // loop pass left in the row. SetCashIncome(true) opens the controls for editing; the same call
    // with false makes the frame read-only.
    TChequeAndCardDataFrame* NewFrame(bool WithCard = true) {
        Fill({{"WAYTOGETCASH", "0"}});
        auto* frame = vcl::Create<TChequeAndCardDataFrame>(Form);
        frame->SetParent(Form);
        frame->Init(Source, Fields(WithCard));
        frame->SetCashIncome(true);
        return frame;
    }
    // Fills the ten fields of cChequeFields, the card number, and four fields of persons that no
    // switch may empty. WAYTOGETCASH is left out on purpose, so a way picked before the call
    // stays.
    void FillChequeAndCard() {
        Fill({{"CHEQUE_SER", "АБ"},
              {"CHEQUE_NUM", "1234567"},
              {"CHEQUE_DATE", "16.03.2026"},
              {"CHEQUE_DOC_NAME", "Паспорт"},
              {"CHEQUE_DOC_NUM", "5312 204518"},
              {"CHEQUE_DOC_ORG", "УМВД"},
              {"CHEQUE_DOC_DATE", "11.06.2015"},
              {"CHEQUE_ENDURANCE_DATE", "26.03.2026"},
              {"CHEQUE_FIO_EXECUTER", "3"},
              {"CHEQUE_EXECUTER_POST", "Главный бухгалтер"},
              {"CHEQUE_TRUST_FACE", "3"},
              {"CHEQUE_TRUST_FIO", "Зуева М. И."},
              {"CHEQUE_FIO_BOSS", "2"},
              {"CHEQUE_FIO_BUHGALT", "3"},
              {"CARD_NUMBER", "220070******1234"}});
    }
    // The ten controls of the fields in cChequeFields, in the same order. The trusted person's
    // edit and his post are not among them, because they stay editable in both ways.
    std::vector<vcl::TCustomEdit*> ChequeControls(TChequeAndCardDataFrame& f) const {
        return {f.QvDBEditNameDoc, f.QvDBEditNumDoc, f.QvDBEditOrg,       f.NDBDateEditOut,
                f.QvDBEditNum,     f.QvDBEditSer,    f.NDBDateEditCheque, f.NDBDateEdEnduranceDate,
                f.reExecutor,      f.edExecPost};
    }
    const std::vector<const char*> cChequeFields = {
        "CHEQUE_DOC_NAME",     "CHEQUE_DOC_NUM",      "CHEQUE_DOC_ORG", "CHEQUE_DOC_DATE",
        "CHEQUE_NUM",          "CHEQUE_SER",          "CHEQUE_DATE",    "CHEQUE_ENDURANCE_DATE",
        "CHEQUE_FIO_EXECUTER", "CHEQUE_EXECUTER_POST"};
};

TEST_F(ChequeAndCardTest, TheWayAndTheCardAreBoundOrHidden) {
    TChequeAndCardDataFrame* frame = NewFrame();
    EXPECT_EQ(frame->rgWayToGetCash->Caption(), "Cпособ получения наличных");
    EXPECT_EQ(frame->rgWayToGetCash->Field(), F("WAYTOGETCASH"));
    EXPECT_TRUE(frame->rgWayToGetCash->Visible());
    EXPECT_EQ(frame->rgWayToGetCash->ItemIndex(), 0);
    EXPECT_EQ(frame->edtCardNumber->Field(), F("CARD_NUMBER"));
    EXPECT_TRUE(frame->lblCardNumber->Visible());
    EXPECT_EQ(frame->edtCardNumber->RefName(), "DEBITCARD");
    EXPECT_EQ(frame->Field_WAYTOGETCASH(), F("WAYTOGETCASH"));

    // This frame sits on the same form and data source but gets neither card field. Hiding alone
    // is not the whole rule: the group is also disabled and the card edit leaves the tab order.
    TChequeAndCardDataFrame* bare = NewFrame(false);
    EXPECT_FALSE(bare->rgWayToGetCash->Visible());
    EXPECT_FALSE(bare->rgWayToGetCash->Enabled());
    EXPECT_FALSE(bare->edtCardNumber->Visible());
    EXPECT_FALSE(bare->edtCardNumber->TabStop());
    EXPECT_FALSE(bare->lblCardNumber->Visible());
}

// Both cases share one row and build their own frame. The two directions are not mirror images: 0
// to 1 empties ten cheque fields and keeps the card number, while 1 to 0 empties the card number
// and keeps the cheque.
TEST_F(ChequeAndCardTest, SwitchingTheWay) {
    struct TCase {
        const char* Name;
        int From;  // item picked first (-1 none)
        int To;
        bool ChequeEmptied;
        bool CardEmptied;
        bool ChequeReadOnly;
        bool CardReadOnly;
    };
    const TCase cases[] = {
        {"cheque to card empties the cheque", -1, 1, true, false, true, false},
        {"card to cheque empties only the card number", 1, 0, false, true, false, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TChequeAndCardDataFrame* frame = NewFrame();
        // With -1 the frame stays on way 0 from NewFrame. Otherwise the first pick is posted, so
        // that the Cancel at the end undoes only the switch under test.
        if (c.From >= 0) {
            frame->rgWayToGetCash->SelectItem(c.From);
            Doc->Post();
        }
        // Filled after the first pick, since picking the card would empty the cheque fields again
        // and the second case could not show that they survive.
        FillChequeAndCard();
        frame->rgWayToGetCash->SelectItem(c.To);
        // The frame writes the way and the emptied fields but leaves posting to its user.
        EXPECT_EQ(Doc->State(), vcl::dsEdit);
        EXPECT_EQ(F("WAYTOGETCASH")->AsInteger(), c.To);
        for (const char* f : cChequeFields) EXPECT_EQ(F(f)->IsNull(), c.ChequeEmptied) << f;
        EXPECT_EQ(F("CARD_NUMBER")->IsNull(), c.CardEmptied);
        for (const char* f :
             {"CHEQUE_TRUST_FACE", "CHEQUE_TRUST_FIO", "CHEQUE_FIO_BOSS", "CHEQUE_FIO_BUHGALT"})
            EXPECT_FALSE(F(f)->IsNull()) << f;
        for (vcl::TCustomEdit* e : ChequeControls(*frame))
            EXPECT_EQ(e->ReadOnly(), c.ChequeReadOnly) << e->Name();
        EXPECT_EQ(frame->edtCardNumber->ReadOnly(), c.CardReadOnly);
        EXPECT_FALSE(frame->ExDBReferenceEditFace->ReadOnly());
        EXPECT_FALSE(frame->edFacePost->ReadOnly());
        // Cancel drops the unposted switch, and Free removes this frame so that it does not react
        // when the next pass writes to the same row.
        Doc->Cancel();
        frame->Free();
    }
}

// The frame is built by hand because NewFrame would write way 0 over the record. The cheque fields
// are still Null from the kit, so Init has nothing to empty and must not put the row into edit,
// yet it still locks the cheque controls.
TEST_F(ChequeAndCardTest, ARecordOfTheCardWayLeavesTheDocumentAloneWhenNothingIsToEmpty) {
    Fill({{"WAYTOGETCASH", "1"}, {"CARD_NUMBER", "220070******1234"}});
    auto* frame = vcl::Create<TChequeAndCardDataFrame>(Form);
    frame->SetParent(Form);
    frame->SetEnabledFrame(true);
    frame->Init(Source, Fields());
    EXPECT_EQ(Doc->State(), vcl::dsBrowse);
    EXPECT_EQ(frame->rgWayToGetCash->Value(), "1");
    EXPECT_TRUE(frame->QvDBEditSer->ReadOnly());
    EXPECT_EQ(Text("CARD_NUMBER"), "220070******1234");
}

TEST_F(ChequeAndCardTest, WithoutASenderOnlyTheControlsSwitch) {
    TChequeAndCardDataFrame* frame = NewFrame();
    FillChequeAndCard();
    // Sets the controls against the row on purpose: the row holds way 0, the controls now stand as
    // for way 1.
    frame->SwitchControlsEnabled(1);
    // With no sender the handler takes the way from the row again, so the cheque opens and the
    // card edit locks. A real pick of way 0 would also have emptied CARD_NUMBER.
    frame->rgWayToGetCashChange(nullptr);
    EXPECT_FALSE(frame->QvDBEditSer->ReadOnly());
    EXPECT_TRUE(frame->edtCardNumber->ReadOnly());
    EXPECT_FALSE(F("CARD_NUMBER")->IsNull());
    frame->SwitchControlsEnabled(2);  // any other mode: both read-only
    EXPECT_TRUE(frame->QvDBEditSer->ReadOnly());
    EXPECT_TRUE(frame->edtCardNumber->ReadOnly());
}

TEST_F(ChequeAndCardTest, CardsDisabledKeepTheCardEditReadOnly) {
    TChequeAndCardDataFrame* frame = NewFrame();
    frame->SetCashViaDebitCardsDisabled(true);
    EXPECT_TRUE(frame->edtCardNumber->ReadOnly());
    EXPECT_FALSE(frame->rgWayToGetCash->ItemEnabled(1));
    // Mode 1 would open the card edit; the disabled flag outranks it.
    frame->SwitchControlsEnabled(1);
    EXPECT_TRUE(frame->edtCardNumber->ReadOnly());
    frame->rgWayToGetCash->SelectItem(1);  // the user cannot choose the card
    EXPECT_EQ(frame->rgWayToGetCash->Value(), "0");
    frame->SetCashViaDebitCardsDisabled(false);  // changes no control
    EXPECT_FALSE(frame->rgWayToGetCash->ItemEnabled(1));
    EXPECT_FALSE(frame->CashViaDebitCardsDisabled());
}

TEST_F(ChequeAndCardTest, AReadOnlyFrameKeepsTheSwitchedControlsReadOnly) {
    TChequeAndCardDataFrame* frame = NewFrame();
    frame->SetCashIncome(false);
    // Mode 0 would open the ten cheque controls and mode 1 the card edit, so between them each
    // switched control is shown to stay locked.
    for (rtl::Integer mode : {0, 1}) {
        SCOPED_TRACE(mode);
        frame->SwitchControlsEnabled(mode);
        for (vcl::TCustomEdit* e : ChequeControls(*frame)) EXPECT_TRUE(e->ReadOnly()) << e->Name();
        EXPECT_TRUE(frame->edtCardNumber->ReadOnly());
    }
}

// PickRow is still the kit's default, so both picks confirm Зуева, who has a passport on record.
// The name and the post are copied in either way; the identity document only for the cheque.
TEST_F(ChequeAndCardTest, ATrustedPersonPickedForTheCardCopiesNoDocument) {
    TChequeAndCardDataFrame* frame = NewFrame();
    frame->rgWayToGetCash->SelectItem(1);
    Doc->Post();
    frame->ExDBReferenceEditFace->ButtonClick();
    EXPECT_EQ(Text("CHEQUE_TRUST_FIO"), "Зуева М. И.");
    EXPECT_EQ(Text("CHEQUE_TRUST_POST"), "Главный бухгалтер");
    EXPECT_TRUE(F("CHEQUE_DOC_NAME")->IsNull());
    // The same person is picked again after the switch, so the way alone accounts for the document
    // now being copied.
    frame->rgWayToGetCash->SelectItem(0);
    frame->ExDBReferenceEditFace->ButtonClick();
    EXPECT_EQ(Text("CHEQUE_DOC_NAME"), "Паспорт");
}

}  // namespace
