// The treasury-account frame's checks and edit states: validation and its focus, OKTMO, the
// read-only, reset and button rules, the handlers of the account, UFK account and BIC edits,
// restoring the organisation, the clear action and the emptiness and manual-entry tests.
#include <gtest/gtest.h>

#include "OrgFrameTestKit.h"
#include "sorpack/Client_utils.h"

namespace {

using mub2::Tfr_OrgEditUFK;
using orgframetest::OrgFrameTest;
using rtl::Int64;
using rtl::String;

// Drives a treasury-account frame bound to a document dataset and checks what the frame validates,
// locks, fills and clears. SetUp makes the document; each test then creates its frame, changes the
// document's fields or the edits themselves, and reads the outcome from fields, edits and the last
// focus request. A field can be written only while the dataset is in edit state, hence the Edit
// calls before direct writes. The focus request is kept outside the fixture, so the table-driven
// tests reset it before each case.
class OrgEditUFKChecksTest : public OrgFrameTest {
protected:
    void SetUp() override {
        OrgFrameTest::SetUp();
        MakeDocument();
    }
    // The message of Validate; empty when it passes.
    static String ValidationError(Tfr_OrgEditUFK* Frame) {
        // Validate reports a failure by throwing, so the message is turned into a value that a
        // table row can hold. Only rtl::Exception is translated; anything else escapes and fails
        // the test.
        try {
            Frame->Validate();
        } catch (const rtl::Exception& e) {
            return e.what();
        }
        return {};
    }
    // Returns the control of the latest request, whoever made it. Without a
    // ResetFocusAlwaysRequest in between, the control of an earlier failure can pass for that of a
    // new one.
    static const vcl::TWinControl* Focused() { return qv::LastFocusAlwaysRequest().Control; }
    void Clear(const String& Name) {
        // Choosing an account already leaves the document in edit state, so Edit is called only
        // when it is still needed.
        if (Doc->State() != vcl::dsEdit) Doc->Edit();
        F(Name)->Clear();
    }
};

TEST_F(OrgEditUFKChecksTest, TheLastFailingTreasuryTestNamesTheFieldAndTakesTheFocus) {
    // One row: choose Account, empty the Cleared fields, then expect Message. An empty Message
    // means that validation passes, and FocusOnUFKAcc is then not looked at.
    struct TCase {
        const char* Name;
        Int64 Account;
        std::vector<const char*> Cleared;
        bool Cash;
        const char* Message;
        bool FocusOnUFKAcc;
    };
    // The first row fixes the precedence: with both UFKACC_ID and OFK_NAME empty, the OFK message
    // comes out and the account combo gets the focus, not the UFK account edit. The second row
    // leaves only the earlier failure, and both message and focus change with it.
    const TCase cases[] = {
        {"the UFK account and the OFK name missing: the OFK name",
         500,
         {"UFKACC_ID", "OFK_NAME"},
         false,
         "Поле \"ТОФК\" не заполнено. Измените счет.",
         false},
        {"only the UFK account missing",
         500,
         {"UFKACC_ID"},
         false,
         "Поле \"Счет УФК\" не заполнено. Измените счет.",
         true},
        {"the UFK name missing",
         200,
         {"UFK_NAME"},
         false,
         "Поле \"УФК\" не заполнено. Измените счет.",
         false},
        {"a cash document needs no UFK name", 200, {"UFK_NAME"}, true, "", false},
        {"a bank account has no treasury test", 100, {"UFKACC_ID", "UFK_NAME", "OFK_NAME"}, false, "", false},
        {"everything there", 800, {}, false, "", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Tfr_OrgEditUFK* frame = MakeFrame();
        // The cash flag goes in before the account because the account change already reads it:
        // account 200 gets another UFK account in a cash document.
        frame->SetdtCash(c.Cash);
        SetAccount(c.Account);
        // The gaps are made after the account is chosen, since choosing it fills these very
        // fields.
        for (const char* f : c.Cleared) Clear(f);
        qv::ResetFocusAlwaysRequest();
        EXPECT_EQ(ValidationError(frame), c.Message);
        if (*c.Message) {
            // The casts give both branches the common base pointer type that Focused returns.
            EXPECT_EQ(Focused(), c.FocusOnUFKAcc ? static_cast<vcl::TWinControl*>(frame->edtUFKAcc)
                                                 : static_cast<vcl::TWinControl*>(frame->cmb_Account));
            EXPECT_FALSE(qv::LastFocusAlwaysRequest().Flag);
        }
        // The frame is freed before the next case binds a new one to the same document fields.
        frame->Free();
    }
}

// At first both faults are present: the KPP has eight characters and the UFK account is empty, yet
// the KPP message wins. With 7701AB001, nine characters with letters in the fifth and sixth
// places, the KPP passes and the treasury message comes through.
TEST_F(OrgEditUFKChecksTest, TheBaseFramesKppCheckRunsFirst) {
    Tfr_OrgEditUFK* frame = MakeFrame();
    SetAccount(500);
    Clear("UFKACC_ID");
    Doc->Edit();
    F("KPP")->SetAsString("77010100");
    EXPECT_EQ(ValidationError(frame), "Неверный формат КПП: 77010100");
    EXPECT_EQ(Focused(), frame->edt_KPP);
    F("KPP")->SetAsString("7701AB001");
    EXPECT_EQ(ValidationError(frame), "Поле \"Счет УФК\" не заполнено. Измените счет.");
}

TEST_F(OrgEditUFKChecksTest, OktmoIsEmptyOrEightOrElevenDigits) {
    Tfr_OrgEditUFK* frame = MakeFrame(true, true);
    EXPECT_EQ(frame->lblOKATO->Caption(), "ОКТМО:");
    // The edit has to be visible, or the check is skipped and every failing row below would pass
    // validation.
    frame->edt_OKATO->SetVisible(true);
    const char* length = "Поле «ОКТМО» должно быть пустым или иметь длину 8 или 11 символов.";
    const char* format = "Неверный формат ввода ОКТМО";
    // Length is judged before format. The text -4500000 has eight characters, so it passes the
    // length test and fails on its sign, while -1 stops at the length. Three blanks trim to length
    // 0, which the length test accepts as empty, and then fail the format test because the
    // untrimmed text is not made of digits.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"", ""},
        {"45000000", ""},
        {"45000000001", ""},
        {"4500000", length},
        {"450000000", length},
        {" 45000000", format},  // the length is counted trimmed, the digits are not
        {"-4500000", format},
        {"+4500000", format},
        {"4500000a", format},
        {"-1", length},
        {"   ", format},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        frame->edt_OKATO->SetText(text);
        qv::ResetFocusAlwaysRequest();
        EXPECT_EQ(ValidationError(frame), message);
        if (*message) {
            EXPECT_EQ(Focused(), frame->edt_OKATO);
        }
    }
    // A hidden, disabled or read-only OKTMO edit is not tested.
    frame->edt_OKATO->SetText("1");
    // The text 1 would fail the length test, so an empty message proves the check was skipped.
    // Each state is undone before the next one is set, so that each is shown to be enough alone.
    frame->edt_OKATO->SetReadOnly(true);
    EXPECT_EQ(ValidationError(frame), "");
    frame->edt_OKATO->SetReadOnly(false);
    frame->edt_OKATO->SetEnabled(false);
    EXPECT_EQ(ValidationError(frame), "");
    frame->edt_OKATO->SetEnabled(true);
    frame->edt_OKATO->SetVisible(false);
    EXPECT_EQ(ValidationError(frame), "");
}

// The four accounts are ones that would otherwise open the UFK account edit: 500 and 900 by their
// type, 800 because the frame is bound to the face account field, and 200 through the card table
// item added for type 3.
TEST_F(OrgEditUFKChecksTest, AReadOnlyFrameKeepsTheUFKAccountReadOnlyWhateverTheAccount) {
    Tfr_OrgEditUFK* frame = MakeFrame(true, false, "REC_FACE_ACC_ID");
    frame->AddUFKAccCardAccount({sor::atType3}, {mub2::acaSpecialFundsAcc});
    frame->SetReadOnly(true);
    for (Int64 account : {500, 900, 800, 200}) {
        SCOPED_TRACE(account);
        SetAccount(account, "REC_FACE_ACC_ID");
        EXPECT_TRUE(frame->edtUFKAcc->ReadOnly());
        EXPECT_TRUE(frame->cmb_BIC->ReadOnly());
        EXPECT_TRUE(frame->cmb_Filial->ReadOnly());
    }
    // Emptying the account normally reopens the BIC and branch edits; a read-only frame has to
    // withstand that too.
    SetAccount(0, "REC_FACE_ACC_ID");
    EXPECT_TRUE(frame->cmb_BIC->ReadOnly());
    EXPECT_TRUE(frame->cmb_Filial->ReadOnly());
    // Editable again: the rules decide.
    frame->SetReadOnly(false);
    // The account is chosen again because it is the account change that opens the edit, not
    // SetReadOnly(false).
    SetAccount(500, "REC_FACE_ACC_ID");
    EXPECT_FALSE(frame->edtUFKAcc->ReadOnly());
}

TEST_F(OrgEditUFKChecksTest, SetReadOnlyFalseNeverMakesTheUFKAccountEditableByItself) {
    Tfr_OrgEditUFK* frame = MakeFrame();
    SetAccount(500);
    ASSERT_FALSE(frame->edtUFKAcc->ReadOnly());
    // With the UFK name empty, SetReadOnly(false) even closes the edit that account 500 had left
    // open.
    Clear("UFK_NAME");
    frame->SetReadOnly(false);
    EXPECT_TRUE(frame->edtUFKAcc->ReadOnly());
    EXPECT_TRUE(frame->edtOFK->ReadOnly());
    EXPECT_TRUE(frame->edtUFK->ReadOnly());
    // A treasury account keeps the BIC read-only; a bank account does not.
    EXPECT_TRUE(frame->cmb_BIC->ReadOnly());
    SetAccount(100);
    frame->SetReadOnly(false);
    EXPECT_FALSE(frame->cmb_BIC->ReadOnly());
    frame->SetReadOnly(true);
    EXPECT_TRUE(frame->cmb_BIC->ReadOnly());
    // Locking the frame also disables the clear action, which would otherwise still empty the
    // document's fields.
    EXPECT_FALSE(frame->actClearOrg->Enabled());
}

TEST_F(OrgEditUFKChecksTest, ResetDecidesTheUFKAccountsStateFromTheAccountAndTheCardTable) {
    Tfr_OrgEditUFK* frame = MakeFrame();
    SetAccount(500);
    frame->Reset();
    EXPECT_FALSE(frame->edtUFKAcc->ReadOnly());
    EXPECT_TRUE(frame->edtUFKAcc->ButtonEnabled());
    SetAccount(200);
    // Opened by hand so that the next check shows Reset closing the edit, rather than a state left
    // over from the account change.
    frame->edtUFKAcc->SetReadOnly(false);
    frame->Reset();
    EXPECT_TRUE(frame->edtUFKAcc->ReadOnly());  // type 3 without a card item
    // The item takes effect at the next Reset, without a new account change: the same account 200
    // turns from read-only to editable.
    frame->AddUFKAccCardAccount({sor::atType3}, {mub2::acaSpecialFundsAcc});
    frame->Reset();
    EXPECT_FALSE(frame->edtUFKAcc->ReadOnly());
    // A type 1 account with a UFK account: read-only.
    SetAccount(110);
    ASSERT_EQ(F("UFKACC_ID")->AsLargeInt(), 310);
    frame->Reset();
    EXPECT_TRUE(frame->edtUFKAcc->ReadOnly());
    // The button depends on the UFK name: once that is empty, Reset disables it although the
    // account itself is unchanged.
    Clear("UFK_NAME");
    frame->Reset();
    EXPECT_FALSE(frame->edtUFKAcc->ButtonEnabled());
}

TEST_F(OrgEditUFKChecksTest, ClearingTheAccountEditClearsTheUFKAccount) {
    Tfr_OrgEditUFK* frame = MakeFrame();
    SetAccount(500);
    ASSERT_FALSE(F("UFKACC_ID")->IsNull());
    // The account is emptied: the UFK account goes too.
    SetAccount(0);
    EXPECT_TRUE(F("UFKACC_ID")->IsNull());
    EXPECT_TRUE(F("UFKACC_NUMBER")->IsNull());
    EXPECT_EQ(frame->edtUFKAcc->Text(), "");
    EXPECT_TRUE(frame->edtUFKAcc->ReadOnly());
    // Without an account no treasury rule fixes the bank details, so these edits open for typing
    // while the UFK account edit stays closed.
    EXPECT_FALSE(frame->cmb_BIC->ReadOnly());
    EXPECT_FALSE(frame->cmb_Filial->ReadOnly());
    EXPECT_FALSE(frame->edtUFKAcc->ButtonEnabled());
}

TEST_F(OrgEditUFKChecksTest, TheUFKAccountGivesTheBankDetailsUnlessABankAccountIsChosen) {
    // The UFK account reference: the user confirms account 310, then 300.
    int row = 0;
    // The callback holds row by reference and reads it when it fills a reference, so one
    // registration serves both choices.
    Kernel().AddReferenceClass("ORGACCOUNT", [&](testkit::FakeReference& r) {
        r.AddRow(
            {{"ID", rtl::Variant(Int64(310))}, {"ACCOUNT_NUMBER", rtl::Variant("40702810000000000310")}});
        r.AddRow(
            {{"ID", rtl::Variant(Int64(300))}, {"ACCOUNT_NUMBER", rtl::Variant("40101810000000000300")}});
        r.SetModalResult(1, row);
    });
    Tfr_OrgEditUFK* frame = MakeFrame();
    const auto pick = [&](int Row) {
        row = Row;
        // Some of the accounts used here leave the edit locked and its button off. Both are opened
        // so that the click reaches the reference whatever the account is.
        frame->edtUFKAcc->SetReadOnly(false);
        frame->edtUFKAcc->SetButtonEnabled(true);
        frame->edtUFKAcc->ButtonClick();
    };
    SetAccount(500);
    pick(0);
    EXPECT_EQ(F("UFKACC_ID")->AsLargeInt(), 310);
    // Account 500 had brought BIC 044525000 through UFK account 300; picking 310 replaces it with
    // that account's bank.
    EXPECT_EQ(Text("BIC"), "044525225");
    EXPECT_EQ(Text("BANK_NAME"), "ПАО Сбербанк");
    frame->edtUFKAcc->Clear();
    EXPECT_TRUE(F("UFKACC_ID")->IsNull());
    EXPECT_TRUE(F("BIC")->IsNull());
    EXPECT_TRUE(F("BANK_NAME")->IsNull());
    // With a bank account the bank details stay.
    SetAccount(100);
    frame->edtUFKAcc->SetReadOnly(false);
    frame->edtUFKAcc->Clear();
    EXPECT_EQ(Text("BIC"), "044525225");
    // Without an account the UFK account gives them only while CalcBicForEmptyAccount is on.
    SetAccount(0);
    frame->SetCalcBicForEmptyAccount(false);
    pick(0);
    EXPECT_TRUE(F("BIC")->IsNull());
    frame->SetCalcBicForEmptyAccount(true);
    // Row 1 moves the UFK account from 310 to 300, so the pick is a real change and its BIC can
    // only come from account 300.
    pick(1);
    EXPECT_EQ(Text("BIC"), "044525000");
}

TEST_F(OrgEditUFKChecksTest, ABicPickedFromTheReferenceTakesItsCorrespondentAccount) {
    Kernel().AddReferenceClass("BANK", [](testkit::FakeReference& r) {
        r.AddRow({{"BIC", rtl::Variant("044599999")}, {"CORACCOUNT", rtl::Variant("30101810999999999999")}});
        r.SetModalResult(1, 0);
    });
    Tfr_OrgEditUFK* frame = MakeFrame();
    SetAccount(100);
    // Account 100 brings a correspondent account of its own. It has to be emptied first, because
    // the reference's value is taken only into an empty field.
    Clear("CORACCOUNT");
    frame->cmb_BIC->SetReadOnly(false);
    frame->cmb_BIC->ButtonClick();
    EXPECT_EQ(Text("BIC"), "044599999");
    EXPECT_EQ(Text("CORACCOUNT"), "30101810999999999999");
    EXPECT_EQ(Text("BANK_NAME"), "");  // a bank the organisation module does not know
    // A correspondent account already there stays.
    Doc->Edit();
    F("CORACCOUNT")->SetAsString("30101810000000000001");
    frame->cmb_BIC->ButtonClick();
    EXPECT_EQ(Text("CORACCOUNT"), "30101810000000000001");
}

TEST_F(OrgEditUFKChecksTest, AnOrganisationRestoresItsCodeAndOktmoAndTheClearActionEmptiesAll) {
    Tfr_OrgEditUFK* frame = MakeFrame(true, true);
    frame->edt_OKATO->SetVisible(true);
    EXPECT_TRUE(frame->isOrgEmpty());
    EXPECT_TRUE(frame->isAccountEmpty());
    Doc->Edit();
    // Only the id is written. The frame reacts to the change by looking the organisation up and
    // filling the other fields and its own caption.
    F("ORG_ID")->SetAsLargeInt(10);
    EXPECT_EQ(Text("TAXCODE"), "7701000001");
    EXPECT_EQ(Text("KPP"), "770101001");
    EXPECT_EQ(Text("NAME"), "ГБУ Получатель");
    EXPECT_EQ(Text("ORG_CODE"), "К10");
    EXPECT_EQ(Text("OKATO"), "450000010");
    EXPECT_EQ(frame->Caption(), "ГБУ Получатель");
    EXPECT_FALSE(frame->isOrgEmpty());
    SetAccount(500);
    EXPECT_FALSE(frame->isAccountEmpty());

    // Runs after an account has been chosen, so that the account and UFK account ids are there to
    // be emptied along with the organisation.
    frame->actClearOrg->Execute();
    for (const String& f : orgframetest::cDocTextFields) EXPECT_TRUE(F(f)->IsNull()) << f;
    for (const char* f : {"ORG_ID", "ACC_ID", "UFKACC_ID"}) EXPECT_TRUE(F(f)->IsNull()) << f;
    EXPECT_EQ(frame->edt_OKATO->Text(), "");
    EXPECT_TRUE(frame->isOrgEmpty());
    EXPECT_TRUE(frame->isAccountEmpty());
}

// This shorter Init takes no OFK or UFK name field and leaves the frame outside treasury mode. A
// BIC alone, with no account id, is then enough to make the account count as filled.
TEST_F(OrgEditUFKChecksTest, OutsideTreasuryModeNoAccountIsAnEmptyAccount) {
    auto* frame = vcl::Create<Tfr_OrgEditUFK>(Form);
    frame->Init(Obj, Source, F("ORG_ID"), F("TAXCODE"), F("NAME"), F("KPP"), F("ACC_ID"), F("UFKACC_ID"),
                F("ACC_NUMBER"), F("BIC"), F("CORACCOUNT"), F("BANK_NAME"), F("FILIAL_NAME"),
                F("FILIAL_CODE"), false, 0);
    EXPECT_TRUE(frame->isAccountEmpty());
    Doc->Edit();
    F("BIC")->SetAsString("044525225");
    EXPECT_FALSE(frame->isAccountEmpty());
}

TEST_F(OrgEditUFKChecksTest, ManualEntryIsWhatDiffersFromThePickedOrganisationOrWasTypedWithoutAPick) {
    Tfr_OrgEditUFK* frame = MakeFrame();
    const auto reference = Kernel().RegisterReference("OrgRef", "ORG");
    // DESCRIPTION and CAPTION differ on purpose, so the test can tell which of them the name is
    // compared with.
    reference->AddRow({{"ID", rtl::Variant(Int64(10))},
                       {"KPP", rtl::Variant("770101001")},
                       {"DESCRIPTION", rtl::Variant("ГБУ Получатель")},
                       {"CAPTION", rtl::Variant("Получатель")}});
    frame->cmb_TaxCode->SetReference(reference);
    Doc->Edit();
    F("ORG_ID")->SetAsLargeInt(10);
    EXPECT_FALSE(frame->isManualEnter());
    F("KPP")->SetAsString("770101002");
    EXPECT_TRUE(frame->isManualEnter());
    F("KPP")->SetAsString("770101001");
    // The document still holds the name taken under the former binding. Compared with CAPTION it
    // now differs, so it counts as typed until NAME is changed to match.
    frame->SetOrgNameBinding(sor::onbCaption);
    EXPECT_TRUE(frame->isManualEnter());
    F("NAME")->SetAsString("Получатель");
    EXPECT_FALSE(frame->isManualEnter());
    // No account id is set, so a number in this field can only have been typed.
    F("ACC_NUMBER")->SetAsString("40702810000000000999");
    EXPECT_TRUE(frame->isManualEnter());
    F("ACC_NUMBER")->Clear();
    F("FILIAL_NAME")->SetAsString("Филиал набранный");
    EXPECT_TRUE(frame->isManualEnter());
    F("FILIAL_NAME")->Clear();
    EXPECT_FALSE(frame->isManualEnter());
    F("ORG_ID")->Clear();
    // The code equals that of organisation 10, but with no organisation picked even a matching
    // code counts as manual entry.
    F("TAXCODE")->SetAsString("7701000001");
    EXPECT_TRUE(frame->isManualEnter());
}

TEST_F(OrgEditUFKChecksTest, TheMacrosButtonSitsOnTheNameEdit) {
    Tfr_OrgEditUFK* frame = MakeFrame();
    vcl::TSpeedButton* button = frame->AddMacrosButton();
    // Stops the test here, since the lines below dereference the pointer.
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Hint(), "Заполнить наименование получателя по макросам");
    // The button starts exactly where the name combo ends, so a change to the combo's position or
    // width has to move the button as well.
    EXPECT_EQ(button->Left(), frame->cmb_Name->Left() + frame->cmb_Name->Width());
    EXPECT_EQ(button->Tag(), sor::ebgEllipsis);
}

}  // namespace
