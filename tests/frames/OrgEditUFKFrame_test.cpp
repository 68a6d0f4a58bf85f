// The treasury-account frame: the account-change rule over the account types and the card-account
// table, treasury mode and its layout, the reference parameter texts and the masks.
#include <gtest/gtest.h>

#include "OrgFrameTestKit.h"
#include "vcl/MaskUtils.h"

namespace {

using mub2::Tfr_OrgEditUFK;
using orgframetest::OrgFrameTest;
using rtl::Int64;
using rtl::String;

// Checks how a change of the account field fills the treasury details of a document, and how
// modes, layout, reference parameters and masks follow the frame's settings. A test sets the
// frame's switches first, because the account change reads them as it runs, then writes an account
// id and compares the document's fields with the state of the UFK account edit. SetUp makes the
// document, and each test creates its own frame on it. Tests that need another form of Init build
// the frame by hand.
class OrgEditUFKFrameTest : public OrgFrameTest {
protected:
    void SetUp() override {
        OrgFrameTest::SetUp();
        MakeDocument();
    }
};

// Inputs come first, expected results after them. The rows are filled by position, so a member
// inserted or moved shifts the later values, and the compiler stays silent wherever the types
// happen to convert. The defaults describe an account without treasury details.
struct TAccountCase {
    const char* Name;
    Int64 Account;
    // Matters for types 5 and 9: 1 takes the executor account, 2 the special-funds account.
    // Account 500 gives 300 or 302 accordingly, while 501, which has no special-funds account,
    // falls back to 300 even with 2.
    int TypeUFKAccount = 1;
    // For a type 1 account kept on a type 9 one, lets the account's budget flag decide in place of
    // TypeUFKAccount. The rows oppose the two: account 111 has TypeUFKAccount 2 and still gets
    // 300, account 112 has 1 and still gets 302.
    bool CheckBudgetFlag = false;
    bool Cash = false;
    // Binds the frame to REC_FACE_ACC_ID instead of ACC_ID, which for type 8 changes both the
    // account chosen and whether it can be edited.
    bool FaceAccount = false;
    // The document afterwards.
    const char* OFKName = "";
    const char* OFKCode = "";
    const char* UFKName = "";
    // Zero stands for an empty field, because AsLargeInt reads a null as 0.
    Int64 UFKAcc = 0;
    const char* BIC = "";
    const char* BankName = "";
    // The UFK account edit afterwards, and its reference parameters.
    bool UFKAccReadOnly = true;
    bool UFKAccButton = false;
    const char* UFKAccParams = "-1";
    bool BICReadOnly = true;
};

// Each row runs on a new frame over the same document and ends by emptying the account, so no row
// starts with details left by the one before. The rows cover direct treasury accounts, accounts
// kept on another account, and the switches that redirect the choice.
TEST_F(OrgEditUFKFrameTest, TheAccountChangeRuleDerivesTheTreasuryDetailsFromEachKindOfAccount) {
    const char* ofk = "Отделение №1 УФК";
    const char* ufk = "УФК по г. Москве";
    const char* cbr = "ГУ Банка России";
    // ORG_ID follows the account chosen and is not fixed: 30 for the treasury accounts here, 40
    // for account 110 and 50 for account 120.
    const char* ufk30 = "ACC_Types=2,ORG_ID=30";
    // Types 5 and 9 also list the two accounts the user may choose between, executor first and
    // special-funds second. A missing one is written as 0, as in 300,0 for account 501. The quotes
    // keep the inner comma within one parameter of the comma-separated text.
    const char* list59 = "ACC_Types=2,ORG_ID=30,\"LIST_VIEW_ID=300,302\"";
    // clang-format off
    const TAccountCase cases[] = {
        {"a bank account has no treasury details", 100, 1, false, false, false,
         "", "", "", 0, "044525225", "ПАО Сбербанк", true, false, "-1", false},
        {"a type 3 treasury account takes the executor account", 200, 1, false, false, false,
         ofk, "К20", ufk, 300, "044525000", cbr, true, true, ufk30},
        {"in a cash document a type 3 account takes its keeper account", 200, 1, false, true, false,
         ofk, "К20", ufk, 301, "044525000", cbr, true, true, ufk30},
        {"type 5, the executor account", 500, 1, false, false, false,
         ofk, "К20", ufk, 300, "044525000", cbr, false, true, list59},
        {"type 5, the special-funds account", 500, 2, false, false, false,
         ofk, "К20", ufk, 302, "044525000", cbr, false, true, list59},
        {"type 5 without a special-funds account takes the executor account", 501, 2, false, false, false,
         ofk, "К20", ufk, 300, "044525000", cbr, false, true, "ACC_Types=2,ORG_ID=30,\"LIST_VIEW_ID=300,0\""},
        {"type 9, the special-funds account", 900, 2, false, false, false,
         ofk, "К20", ufk, 302, "044525000", cbr, false, true, list59},
        {"type 1 kept on a bank account: that account and its owner", 110, 1, false, false, false,
         "", "", "ООО Держатель", 310, "044525225", "ПАО Сбербанк", true, true, "ACC_Types=2,ORG_ID=40"},
        {"type 1 kept on type 9, a budget account: the executor account", 111, 2, true, false, false,
         ofk, "К20", ufk, 300, "044525000", cbr, false, true, list59},
        {"type 1 kept on type 9, no budget account: the special-funds account", 112, 1, true, false, false,
         ofk, "К20", ufk, 302, "044525000", cbr, false, true, list59},
        {"type 1 kept on type 9 without the budget flag check: TypeUFKAccount", 112, 1, false, false, false,
         ofk, "К20", ufk, 300, "044525000", cbr, false, true, list59},
        {"type 1 without a keeper account: no UFK account, its keeper as UFK", 120, 1, false, false, false,
         "", "", "Хранитель", 0, "", "", true, false, "ACC_Types=2,ORG_ID=50"},
        {"type 6 stands for the treasury account it is kept on", 600, 1, false, false, false,
         ofk, "К20", ufk, 300, "044525000", cbr, true, true, ufk30},
        {"type 8 takes the executor account and is read-only", 800, 1, false, false, false,
         ofk, "К20", ufk, 300, "044525000", cbr, true, true, ufk30},
        {"type 8 as the receiver's face account takes the income account, editable", 800, 1, false, false, true,
         ofk, "К20", ufk, 303, "044525000", cbr, false, true, ufk30},
    };
    // clang-format on
    for (const TAccountCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const String field = c.FaceAccount ? "REC_FACE_ACC_ID" : "ACC_ID";
        // The two type 8 rows without and with FaceAccount differ only in the bound field, so its
        // component name is pinned before the frame is made.
        ASSERT_EQ(F(field)->Name(), c.FaceAccount ? "cds_Doc_REC_FACE_ACC_ID" : "cds_Doc_ACC_ID");
        Tfr_OrgEditUFK* frame = MakeFrame(true, false, field);
        // All three switches precede SetAccount: the rule runs inside the field change, and a
        // switch set later would not affect the result.
        frame->SetTypeUFKAccount(c.TypeUFKAccount);
        frame->SetCheckBudgetFlag(c.CheckBudgetFlag);
        frame->SetdtCash(c.Cash);
        SetAccount(c.Account, field);
        EXPECT_EQ(Text("OFK_NAME"), c.OFKName);
        EXPECT_EQ(Text("OFK_CODE"), c.OFKCode);
        EXPECT_EQ(Text("UFK_NAME"), c.UFKName);
        EXPECT_EQ(F("UFKACC_ID")->AsLargeInt(), c.UFKAcc);
        // The number is compared with the caption the data module gives for the expected id, so id
        // and number cannot drift apart unnoticed.
        EXPECT_EQ(Text("UFKACC_NUMBER"), c.UFKAcc ? DM->GetOrgAccountCaption(c.UFKAcc) : String());
        EXPECT_EQ(Text("BIC"), c.BIC);
        EXPECT_EQ(Text("BANK_NAME"), c.BankName);
        EXPECT_EQ(frame->edtUFKAcc->ReadOnly(), c.UFKAccReadOnly);
        EXPECT_EQ(frame->edtUFKAcc->ButtonEnabled(), c.UFKAccButton);
        EXPECT_EQ(frame->edtUFKAcc->RefParams(), c.UFKAccParams);
        EXPECT_EQ(frame->cmb_BIC->ReadOnly(), c.BICReadOnly);
        // The rule writes into the document but does not post it; saving is left to the caller.
        EXPECT_EQ(Doc->State(), vcl::dsEdit);
        // Clearing the account clears every treasury field and leaves the bank edits editable.
        SetAccount(0, field);
        for (const char* f : {"OFK_NAME", "OFK_CODE", "UFK_NAME", "UFKACC_ID", "UFKACC_NUMBER", "BIC",
                              "BANK_NAME", "CORACCOUNT", "FILIAL_CODE", "FILIAL_NAME", "ACC_NUMBER"}) {
            EXPECT_TRUE(F(f)->IsNull()) << f;
        }
        EXPECT_FALSE(frame->cmb_BIC->ReadOnly());
        EXPECT_FALSE(frame->cmb_Filial->ReadOnly());
        // Freed before the next row binds another frame, possibly to the other account field.
        frame->Free();
    }
}

TEST_F(OrgEditUFKFrameTest, TheCardAccountTableOnlyMattersForOtherTreasuryTypesOutsideCashMode) {
    Tfr_OrgEditUFK* frame = MakeFrame();
    // Kind 9 is no column and is skipped; kind 3 is the special-funds account.
    frame->AddUFKAccCardAccount({sor::atType3},
                                {static_cast<mub2::TAccCardAccount>(9), mub2::acaSpecialFundsAcc});
    frame->AddUFKAccCardAccount({sor::atType5}, {mub2::acaSpecialFundsAcc});
    // Without the table account 200 would take executor account 300 and stay read-only; the item
    // turns that into special-funds account 302.
    SetAccount(200);
    EXPECT_EQ(F("UFKACC_ID")->AsLargeInt(), 302);
    // The table's item makes the UFK account editable and lists its columns.
    EXPECT_FALSE(frame->edtUFKAcc->ReadOnly());
    EXPECT_EQ(frame->edtUFKAcc->RefParams(), "ACC_Types=2,ORG_ID=30,\"LIST_VIEW_ID=302\"");

    // Type 5 keeps its rule; its item replaces the LIST_VIEW_ID of the rule instead of adding one.
    SetAccount(500);
    // Although the item names the special-funds account, the type 5 rule still chooses 300. The
    // item only narrows the list offered to the user, here to 302.
    EXPECT_EQ(F("UFKACC_ID")->AsLargeInt(), 300);
    EXPECT_EQ(frame->edtUFKAcc->RefParams(), "ACC_Types=2,ORG_ID=30,\"LIST_VIEW_ID=302\"");
    // Both setters run once more to show that the text is stable and gains no second LIST_VIEW_ID.
    frame->SetUFKAccRefParams();
    frame->SetRefParams();
    EXPECT_EQ(frame->edtUFKAcc->RefParams(), "ACC_Types=2,ORG_ID=30,\"LIST_VIEW_ID=302\"");

    // In a cash document the keeper account wins over the table.
    frame->SetdtCash(true);
    // The document moves from account 500 back to 200, so the rule runs again with the cash flag
    // on: 301 instead of the table's 302.
    SetAccount(200);
    EXPECT_EQ(F("UFKACC_ID")->AsLargeInt(), 301);
}

TEST_F(OrgEditUFKFrameTest, TheCardListHasAnEntryForEachKindTheItemHoldsEmptyWhenMissing) {
    Tfr_OrgEditUFK* frame = MakeFrame();
    // The order given here decides only which account is chosen. The list of accounts is ordered
    // by kind, so passing the kinds in another order can change the choice but not the list.
    frame->AddUFKAccCardAccount({sor::atType8},
                                {mub2::acaIncomeAcc, mub2::acaSpecialFundsAcc, mub2::acaKeeperAcc});
    SetAccount(800);
    // Kinds in the order 1, 3, 4; account 800 has no special-funds account. The first kind of the
    // item (4) chose the income account.
    EXPECT_EQ(F("UFKACC_ID")->AsLargeInt(), 303);
    // The gap between the two commas holds the place of the missing kind. The type 5 rule marks
    // such a gap with 0 instead, so the two lists are not written alike.
    EXPECT_EQ(frame->edtUFKAcc->RefParams(), "ACC_Types=2,ORG_ID=30,\"LIST_VIEW_ID=301,,303\"");
}

TEST_F(OrgEditUFKFrameTest, AnAccountTheModuleDoesNotHoldFailsAndKeepsTheTreasuryFields) {
    Tfr_OrgEditUFK* frame = MakeFrame();
    // A known account goes first, so that there are treasury details which the failed change could
    // have damaged.
    SetAccount(200);
    ASSERT_EQ(F("UFKACC_ID")->AsLargeInt(), 300);
    try {
        SetAccount(999);
        // Reached only if the unknown id is accepted; without it a missing exception would let the
        // test pass.
        FAIL() << "no error";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Не найден счет с ID 999 в справочнике счетов");
    }
    // The failure does not cancel the edit: the document stays open, and the details checked below
    // are still those of account 200.
    EXPECT_EQ(Doc->State(), vcl::dsEdit);
    EXPECT_EQ(F("UFKACC_ID")->AsLargeInt(), 300);
    EXPECT_EQ(Text("UFK_NAME"), "УФК по г. Москве");
    EXPECT_EQ(Text("OFK_NAME"), "Отделение №1 УФК");
    EXPECT_EQ(Text("BIC"), "044525000");
    EXPECT_EQ(frame->edtUFKAcc->RefParams(), "ACC_Types=2,ORG_ID=30");
}

TEST_F(OrgEditUFKFrameTest, OutsideTreasuryModeTheAccountChangeIsTheBaseFramesOnly) {
    // Built by hand because this test needs the shorter Init, whose missing OFK and UFK fields
    // leave treasury mode off.
    auto* frame = vcl::Create<Tfr_OrgEditUFK>(Form);
    frame->SetParent(Form);
    frame->Init(Obj, Source, F("ORG_ID"), F("TAXCODE"), F("NAME"), F("KPP"), F("ACC_ID"), F("UFKACC_ID"),
                F("ACC_NUMBER"), F("BIC"), F("CORACCOUNT"), F("BANK_NAME"), F("FILIAL_NAME"),
                F("FILIAL_CODE"), false, 0);
    EXPECT_FALSE(frame->UFKMode());
    EXPECT_FALSE(frame->edtUFKAcc->Visible());
    EXPECT_EQ(frame->AllowedAccountTypes(), sor::TAccountTypes{sor::atBank});
    int events = 0;
    frame->OnAccountChange = [&](vcl::TField* Sender) {
        // The handler receives the account field itself. The counter shows one call for each
        // change: 1 after account 100, 2 after account 200.
        EXPECT_EQ(Sender, F("ACC_ID"));
        ++events;
    };
    SetAccount(100);
    EXPECT_EQ(Text("BIC"), "044525225");
    EXPECT_EQ(Text("BANK_NAME"), "ПАО Сбербанк");
    EXPECT_EQ(Text("CORACCOUNT"), "30101810400000000225");
    EXPECT_EQ(Text("FILIAL_CODE"), "F01");
    EXPECT_EQ(events, 1);
    // A treasury account leaves the treasury fields alone.
    SetAccount(200);
    EXPECT_TRUE(F("UFKACC_ID")->IsNull());
    EXPECT_TRUE(F("UFK_NAME")->IsNull());
    // The parameters have no ORG_ID here, whereas in treasury mode account 200 would add
    // ORG_ID=30.
    EXPECT_EQ(frame->edtUFKAcc->RefParams(), "ACC_Types=2");
    EXPECT_EQ(events, 2);
}

TEST_F(OrgEditUFKFrameTest, TypeUFKAccountStoresOneOrTwo) {
    Tfr_OrgEditUFK* frame = MakeFrame();
    // Only 2 is kept as given. Every other value tried, 0, 3 and -2 included, is stored as 1, so
    // an out-of-range setting falls back to the executor account.
    for (const auto& [given, stored] :
         std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {2, 2}, {3, 1}, {-2, 1}}) {
        SCOPED_TRACE(given);
        frame->SetTypeUFKAccount(given);
        EXPECT_EQ(frame->TypeUFKAccount(), stored);
    }
}

TEST_F(OrgEditUFKFrameTest, TheUFKNameTakesTheOFKNamesPlaceWhileTheOFKIsHiddenAndGivesItBack) {
    auto* frame = vcl::Create<Tfr_OrgEditUFK>(Form);
    // The positions are read before the first Init, which already moves the edit.
    const int ufkLeft = frame->edtUFK->Left();
    const int ufkWidth = frame->edtUFK->Width();
    const int ofkLeft = frame->edtOFK->Left();
    // A null OFK name field is what hides the OFK edit; the UFK fields are still passed, so
    // treasury mode stays on.
    const auto init = [&](bool OFK) {
        frame->Init(Obj, Source, F("ORG_ID"), F("TAXCODE"), F("NAME"), F("KPP"), nullptr, F("ACC_ID"),
                    F("UFKACC_ID"), F("ACC_NUMBER"), F("BIC"), F("CORACCOUNT"), F("BANK_NAME"),
                    F("FILIAL_NAME"), F("FILIAL_CODE"), nullptr, OFK ? F("OFK_NAME") : nullptr, F("UFK_NAME"),
                    F("UFKACC_NUMBER"), false, 0);
    };
    init(false);
    EXPECT_TRUE(frame->UFKMode());
    EXPECT_FALSE(frame->edtOFK->Visible());
    EXPECT_EQ(frame->edtUFK->Left(), ofkLeft);
    // The edit grows by the distance it moves left, so its right edge stays put: the new left plus
    // the new width equals the old left plus the old width.
    EXPECT_EQ(frame->edtUFK->Width(), ufkWidth + (ufkLeft - ofkLeft));
    EXPECT_EQ(frame->lblUFK->Left(), frame->lblOFK->Left());
    init(false);  // a second Init moves nothing further
    EXPECT_EQ(frame->edtUFK->Left(), ofkLeft);
    // Widening from the current width on each Init would add the distance twice by now.
    EXPECT_EQ(frame->edtUFK->Width(), ufkWidth + (ufkLeft - ofkLeft));
    init(true);
    EXPECT_TRUE(frame->edtOFK->Visible());
    EXPECT_EQ(frame->edtUFK->Left(), ufkLeft);
    EXPECT_EQ(frame->edtUFK->Width(), ufkWidth);
    EXPECT_EQ(frame->lblUFK->Left(), ufkLeft);
    EXPECT_EQ(frame->AllowedAccountTypes(),
              (sor::TAccountTypes{sor::atBank, sor::atType3, sor::atType5, sor::atType8, sor::atType9}));
    // The local buttons are made once.
    const vcl::TSpeedButton* button = frame->LocalOrgBtn();
    init(true);
    // Comparing pointers shows that the same button object survives a further Init, rather than an
    // equal one made in its place.
    EXPECT_EQ(frame->LocalOrgBtn(), button);
}

TEST_F(OrgEditUFKFrameTest, TheAccountReferenceCarriesTheSavedParametersAndTheFlagsOnce) {
    Tfr_OrgEditUFK* frame = MakeFrame();
    // With no organisation in the document the filter is ORG_ID=0, and the type list matches the
    // treasury types the frame allows.
    EXPECT_EQ(frame->cmb_Account->RefParams(), "ORG_ID=0,\"ACC_Types=2,3,5,8,9\",AccTypesReadOnly=1");
    frame->setSavedRParams("SHOW_CLOSED=1");
    frame->SetOrgChanged(true);
    frame->SetAccTypesReadOnly(false);
    // Called twice in a row, so that a version which appended to the existing text would show
    // doubled parameters.
    frame->SetRefParams();
    frame->SetRefParams();
    EXPECT_EQ(frame->cmb_Account->RefParams(),
              "ORG_ID=0,\"ACC_Types=2,3,5,8,9\",SHOW_CLOSED=1,AccTypesReadOnly=0,ORGCHANGED=1");
    // The organisation's id goes with it.
    Doc->Edit();
    // Writing the organisation refreshes the text without a call to SetRefParams, and the saved
    // parameter and both flags survive it.
    F("ORG_ID")->SetAsLargeInt(10);
    EXPECT_EQ(frame->cmb_Account->RefParams(),
              "ORG_ID=10,\"ACC_Types=2,3,5,8,9\",SHOW_CLOSED=1,AccTypesReadOnly=0,ORGCHANGED=1");
}

TEST_F(OrgEditUFKFrameTest, TheUFKAccountParametersOfTheResourceAreFilledFromTheAccount) {
    Tfr_OrgEditUFK* frame = MakeFrame();
    // Parameters that are still the resource's are filled from the account; others stay.
    for (const auto& [account, params] : std::vector<std::pair<Int64, String>>{
             {200, "ACC_Types=2,ORG_ID=30"}, {120, "ACC_Types=2,ORG_ID=50"}, {100, "ACC_Types=2,ORG_ID=0"}}) {
        SCOPED_TRACE(account);
        SetAccount(account);
        // Put back by hand, because in treasury mode the account change has already replaced the
        // resource's text.
        frame->edtUFKAcc->SetRefParams("ACC_Types=2");
        frame->SetUFKAccRefParams();
        EXPECT_EQ(frame->edtUFKAcc->RefParams(), params);
        // An empty text is treated like the resource's one and filled in the same way.
        frame->edtUFKAcc->SetRefParams("");
        frame->SetUFKAccRefParams();
        EXPECT_EQ(frame->edtUFKAcc->RefParams(), params);
        // An ORG_ID is already present, so the text counts as set on purpose and stays, even for
        // account 200, whose own value would be 30.
        frame->edtUFKAcc->SetRefParams("ACC_Types=2,ORG_ID=7");
        frame->SetUFKAccRefParams();
        EXPECT_EQ(frame->edtUFKAcc->RefParams(), "ACC_Types=2,ORG_ID=7");
    }
}

TEST_F(OrgEditUFKFrameTest, MasksFollowTheAccountTypes) {
    Tfr_OrgEditUFK* frame = MakeFrame();
    SetAccount(200);
    // The groups of 5, 3, 1, 4 and 7 characters make the 20 of a bank account number. The 0 in the
    // second part keeps the dots out of the stored value.
    const String bankMask = "!>99999\\.aaa\\.9\\.9999\\.9999999;0;_";
    EXPECT_EQ(frame->UFKAccMask(), bankMask);
    EXPECT_EQ(F("UFKACC_ID")->EditMask(), bankMask);
    // The combo is masked for the treasury account itself, 11 characters in groups of 2, 2, 1 and
    // 6, while the UFK account next to it keeps the bank mask.
    EXPECT_EQ(frame->cmb_Account->EditMask(), "!cc\\.cc\\.c\\.cccccc;0;_");
    EXPECT_EQ(frame->GetCurrUFKAccType(), sor::atBank);
    // The UFK account id is shown through the mask.
    EXPECT_EQ(F("UFKACC_ID")->DisplayText(), vcl::FormatMaskText(bankMask, "300"));
    // The mask changes only what is displayed; the value that is read and stored stays the plain
    // id.
    EXPECT_EQ(F("UFKACC_ID")->Text(), "300");
    // No account: the frame's account type is the bank account's; the bank account number is the
    // UFK account's.
    SetAccount(0);
    EXPECT_EQ(frame->GetCurrAccType(), sor::atBank);
    EXPECT_EQ(frame->GetBankAccount(), "");
    SetAccount(100);
    Doc->Edit();
    // Account 100 is a bank account, so GetBankAccount returns the document's own number. For
    // account 200 below it returns the number of UFK account 300 instead.
    F("ACC_NUMBER")->SetAsString("40702810000000000100");
    EXPECT_EQ(frame->GetBankAccount(), "40702810000000000100");
    SetAccount(200);
    EXPECT_EQ(frame->GetBankAccount(), "40101810000000000300");
}

}  // namespace
