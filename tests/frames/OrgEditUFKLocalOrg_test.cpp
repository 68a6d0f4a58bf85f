// The treasury-account frame's local organisations: the two buttons, the host references they
// create with their parameter texts, and the answers of those references.
#include <gtest/gtest.h>

#include "OrgFrameTestKit.h"

namespace {

using mub2::Tfr_OrgEditUFK;
using orgframetest::OrgFrameTest;
using rtl::Int64;
using rtl::String;
using rtl::Variant;

// Drives the frame from both sides: a click on a button creates a reference under the document's
// object, Pick sends one of its rows back to the frame, and the tests then read the document's
// fields and the frame's local ids. SetUp seeds the module's LOCALORG and LOCALORGACCOUNT rows
// and, apart from them, the rows the fake references offer. The two sets need not agree: account
// 7103 is in the reference alone.
class OrgEditUFKLocalOrgTest : public OrgFrameTest {
protected:
    void SetUp() override {
        OrgFrameTest::SetUp();
        // Local organisation 7000 has one open account (and a closed one), 7001 two open ones.
        Add("LOCALORG", 7000, {{"TAXCODE", "7707000007"}, {"KPP", "770701001"}});
        Add("LOCALORG", 7001, {{"TAXCODE", "7707000007"}, {"KPP", "770701001"}});
        // 7002 differs from the other two by its KPP alone, so a search by tax code and KPP finds
        // 7000 and 7001 together for 770701001 and just 7002 for 770702001.
        Add("LOCALORG", 7002, {{"TAXCODE", "7707000007"}, {"KPP", "770702001"}});
        // Bank 2 and filial 1 come from the base fixture, so this account leads to BIC 044525225
        // and filial code F01.
        Add("LOCALORGACCOUNT", 7100,
            {{"LOCALORG_ID", "7000"},
             {"BANK_ID", "2"},
             {"FILIAL_ID", "1"},
             {"ACCOUNT_NUMBER", "40702810000000007100"}});
        // If this closed account were counted, 7000 would have two accounts and picking it would
        // fill none.
        Add("LOCALORGACCOUNT", 7109,
            {{"LOCALORG_ID", "7000"},
             {"ACCOUNT_NUMBER", "40702810000000007109"},
             {"CLOSE_DATE", orgtest::cDayBefore}});
        Add("LOCALORGACCOUNT", 7101, {{"LOCALORG_ID", "7001"}, {"ACCOUNT_NUMBER", "40702810000000007101"}});
        Add("LOCALORGACCOUNT", 7102, {{"LOCALORG_ID", "7001"}, {"ACCOUNT_NUMBER", "40702810000000007102"}});
        // Pick takes a row's index: 0 answers with organisation 7000 and 1 with 7001.
        Kernel().AddReferenceClass("LOCALORG", [](testkit::FakeReference& r) {
            for (Int64 id : {7000, 7001}) {
                r.AddRow({{"ID", Variant(id)},
                          {"TAXCODE", Variant("7707000007")},
                          {"KPP", Variant("770701001")},
                          {"DESCRIPTION", Variant("Местная организация " + rtl::IntToStr(id))},
                          {"CAPTION", Variant("МО " + rtl::IntToStr(id))}});
            }
        });
        Kernel().AddReferenceClass("LOCALORGACCOUNT", [](testkit::FakeReference& r) {
            // A bank the organisation module does not hold, a filial it does.
            r.AddRow({{"ID", Variant(Int64(7103))},
                      {"ACCOUNT_NUMBER", Variant("40702810000000007103")},
                      {"BANK_ID", Variant(Int64(99))},
                      {"FILIAL_ID", Variant(Int64(1))}});
            r.AddRow({{"ID", Variant(Int64(7100))},
                      {"ACCOUNT_NUMBER", Variant("40702810000000007100")},
                      {"BANK_ID", Variant(Int64(2))},
                      {"FILIAL_ID", Variant(Int64(1))}});
        });
        // MakeDocument loads the module, so the rows have to be added before it.
        MakeDocument();
    }

    // The base fixture registers the document's object as "Doc", and the frame's references are
    // found below it by their own names.
    std::shared_ptr<testkit::FakeReference> Child(const String& Name) {
        return Kernel().FindReference("Doc\\" + Name);
    }
};

TEST_F(OrgEditUFKLocalOrgTest, TheLocalOrganisationReferenceIsCreatedOnceWithTheTaxCodeAndKpp) {
    Tfr_OrgEditUFK* frame = MakeFrame();
    ASSERT_NE(frame->LocalOrgBtn(), nullptr);
    EXPECT_EQ(frame->LocalOrgBtn()->Caption(), "...");
    EXPECT_EQ(frame->LocalOrgBtn()->Hint(), "Локальные организации");
    EXPECT_EQ(frame->LocalOrgAccBtn()->Hint(), "Локальные счета организации");
    EXPECT_TRUE(frame->LocalOrgBtn()->Enabled());
    frame->cmb_TaxCode->SetText("7707000007");
    frame->edt_KPP->SetText("770701001");
    // The edit's read-only state reaches the reference with each click, while the parameters are
    // set at creation: locked here, the reference opens read-only, and after the unlocking below
    // the second click makes it writable.
    frame->cmb_TaxCode->SetReadOnly(true);
    frame->LocalOrgBtn()->Click();
    const auto reference = Child("localorgRef");
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(reference->ClassName(), "LOCALORG");
    EXPECT_EQ(reference->Params(), "TAXCODE=7707000007,KPP=770701001");
    EXPECT_EQ(reference->NotifySink(), frame);
    EXPECT_TRUE(reference->ReadOnly());
    EXPECT_EQ(reference->ShowCount(), 1);
    // The second click shows the same reference with its first parameters.
    frame->cmb_TaxCode->SetText("5612003409");
    frame->cmb_TaxCode->SetReadOnly(false);
    frame->LocalOrgBtn()->Click();
    EXPECT_EQ(Child("localorgRef"), reference);
    EXPECT_EQ(reference->Params(), "TAXCODE=7707000007,KPP=770701001");
    EXPECT_FALSE(reference->ReadOnly());
    EXPECT_EQ(reference->ShowCount(), 2);
}

TEST_F(OrgEditUFKLocalOrgTest, TypedTextCannotAddAParameter) {
    Tfr_OrgEditUFK* frame = MakeFrame();
    // Unquoted, this would read as two items, TAXCODE=77 and KPP=1, with the typed KPP standing
    // before the real one.
    frame->cmb_TaxCode->SetText("77,KPP=1");
    frame->edt_KPP->SetText("7 \"x\"\t");
    frame->LocalOrgBtn()->Click();
    const auto reference = Child("localorgRef");
    ASSERT_NE(reference, nullptr);
    // An item with a comma, a blank or a quote is quoted whole, its name included, and the quotes
    // inside are doubled. The tab stays as it is within the quotes.
    EXPECT_EQ(reference->Params(), "\"TAXCODE=77,KPP=1\",\"KPP=7 \"\"x\"\"\t\"");
    rtl::TStringList read;
    read.SetCommaText(reference->Params());
    ASSERT_EQ(read.Count(), 2);
    EXPECT_EQ(read.Values("TAXCODE"), "77,KPP=1");
    EXPECT_EQ(read.Values("KPP"), "7 \"x\"\t");
}

TEST_F(OrgEditUFKLocalOrgTest, AnOrganisationWithOneOpenAccountFillsTheAccountAndTheBank) {
    Tfr_OrgEditUFK* frame = MakeFrame();
    // A treasury account of the module is chosen first, so that the pick has an account id and a
    // number to replace.
    SetAccount(200);
    frame->LocalOrgBtn()->Click();
    Child("localorgRef")->Pick(0);
    EXPECT_EQ(frame->LocalOrgID(), 7000);
    EXPECT_EQ(frame->LocalOrgAccID(), 7100);
    EXPECT_EQ(Text("TAXCODE"), "7707000007");
    EXPECT_EQ(frame->cmb_TaxCode->Text(), "7707000007");
    EXPECT_EQ(Text("KPP"), "770701001");
    EXPECT_EQ(Text("NAME"), "Местная организация 7000");
    // The local ids are kept in the frame, not in the document. An id left from account 200 would
    // tie the document to an account that is not the one shown.
    EXPECT_TRUE(F("ORG_ID")->IsNull());
    EXPECT_TRUE(F("ACC_ID")->IsNull());
    EXPECT_TRUE(F("UFKACC_ID")->IsNull());
    // 7100 is the one open account of 7000. Its BANK_ID 2 gives the BIC, the bank's name and the
    // correspondent account, and its FILIAL_ID 1 gives the filial's code.
    EXPECT_EQ(Text("ACC_NUMBER"), "40702810000000007100");
    EXPECT_EQ(Text("BIC"), "044525225");
    EXPECT_EQ(Text("BANK_NAME"), "ПАО Сбербанк");
    EXPECT_EQ(Text("CORACCOUNT"), "30101810400000000225");
    EXPECT_EQ(Text("FILIAL_CODE"), "F01");

    // Two open accounts: only the organisation, named by its caption now.
    frame->SetLocalOrgNameBinding(sor::onbCaption);
    // 7101 and 7102 are both open, so neither is chosen. The number and the BIC of 7100 from the
    // first pick must go, or they would stand beside the wrong organisation.
    Child("localorgRef")->Pick(1);
    EXPECT_EQ(frame->LocalOrgID(), 7001);
    EXPECT_EQ(frame->LocalOrgAccID(), 0);
    EXPECT_EQ(Text("NAME"), "МО 7001");
    EXPECT_TRUE(F("ACC_NUMBER")->IsNull());
    EXPECT_TRUE(F("BIC")->IsNull());
}

TEST_F(OrgEditUFKLocalOrgTest, AReferenceOnlyAccountEditIsLeftAloneAndItsButtonDisabled) {
    // Built by hand because MakeFrame runs Init itself, and here the account edit has to be
    // reference-only before Init.
    auto* frame = vcl::Create<Tfr_OrgEditUFK>(Form);
    frame->cmb_Account->SetRefOnly(true);
    frame->Init(Obj, Source, F("ORG_ID"), F("TAXCODE"), F("NAME"), F("KPP"), F("ACC_ID"), F("UFKACC_ID"),
                F("ACC_NUMBER"), F("BIC"), F("CORACCOUNT"), F("BANK_NAME"), F("FILIAL_NAME"),
                F("FILIAL_CODE"), false, 0);
    EXPECT_FALSE(frame->LocalOrgAccBtn()->Enabled());
    EXPECT_TRUE(frame->LocalOrgBtn()->Enabled());
    frame->LocalOrgBtn()->Click();
    Child("localorgRef")->Pick(0);
    EXPECT_EQ(Text("TAXCODE"), "7707000007");
    // 7000 has exactly one open account, which an ordinary account edit would have taken.
    EXPECT_EQ(frame->LocalOrgAccID(), 0);
    EXPECT_TRUE(F("ACC_NUMBER")->IsNull());
    // The disabled state is a starting value that the caller can override, even though the edit is
    // still reference-only.
    frame->SetLocalOrgAccountBtnEnabled(true);
    EXPECT_TRUE(frame->LocalOrgAccBtn()->Enabled());
}

TEST_F(OrgEditUFKLocalOrgTest, TheLocalAccountParametersNameTheNumberTheBicAndTheLocalOrganisations) {
    Tfr_OrgEditUFK* frame = MakeFrame();
    struct TCase {
        const char* Name;
        const char* Number;
        const char* BIC;
        const char* TaxCode;
        const char* Kpp;
        const char* Params;
    };
    // The items come in a fixed order: number, BIC, organisations. An empty number keeps its
    // place, hence the leading comma, while an empty BIC or a missing organisation list leaves
    // nothing behind. ORG holds the ids that match both tax code and KPP.
    const TCase cases[] = {
        {"everything", "40702810000000007100", "044525225", "7707000007", "770701001",
         "ACCOUNT_NUMBER=40702810000000007100,BIC=044525225,\"ORG=7000,7001\""},
        {"no number: the text begins with the BIC's comma", "", "044525225", "", "", ",BIC=044525225"},
        {"no KPP: no organisations", "40702810000000007100", "", "7707000007", "",
         "ACCOUNT_NUMBER=40702810000000007100"},
        {"one organisation, still quoted", "", "", "7707000007", "770702001", ",\"ORG=7002\""},
        {"a number with a blank is one item", "4070 2810", "", "", "", "\"ACCOUNT_NUMBER=4070 2810\""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case writes all four fields, so nothing carries over from the case before.
        Doc->Edit();
        F("ACC_NUMBER")->SetAsString(c.Number);
        F("BIC")->SetAsString(c.BIC);
        F("TAXCODE")->SetAsString(c.TaxCode);
        F("KPP")->SetAsString(c.Kpp);
        EXPECT_EQ(frame->LocalAccountRefParams(), c.Params);
    }
    // The fields still hold the last case, so the new reference gets the quoted number with the
    // blank.
    frame->LocalOrgAccBtn()->Click();
    const auto reference = Child("localorgAccRef");
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(reference->ClassName(), "LOCALORGACCOUNT");
    EXPECT_EQ(reference->Params(), "\"ACCOUNT_NUMBER=4070 2810\"");
    EXPECT_EQ(reference->NotifySink(), frame);
}

TEST_F(OrgEditUFKLocalOrgTest, ALocalAccountOfAnUnknownBankFillsTheNumberAndTheFilialOnly) {
    Tfr_OrgEditUFK* frame = MakeFrame();
    // Account 100 is kept in bank 2, whose details must not stay beside a number of bank 99.
    SetAccount(100);
    frame->LocalOrgAccBtn()->Click();
    Child("localorgAccRef")->Pick(0);
    EXPECT_EQ(frame->LocalOrgAccID(), 7103);
    EXPECT_TRUE(F("ACC_ID")->IsNull());
    EXPECT_EQ(Text("ACC_NUMBER"), "40702810000000007103");
    EXPECT_EQ(frame->cmb_Account->Text(), "40702810000000007103");
    EXPECT_TRUE(F("BIC")->IsNull());
    EXPECT_TRUE(F("BANK_NAME")->IsNull());
    EXPECT_EQ(Text("FILIAL_CODE"), "F01");
    // The bank and filial edits stay open, so the user can enter what the module could not supply.
    EXPECT_FALSE(frame->cmb_BIC->ReadOnly());
    EXPECT_FALSE(frame->cmb_Filial->ReadOnly());
    Child("localorgAccRef")->Pick(1);
    EXPECT_EQ(Text("BIC"), "044525225");
    EXPECT_EQ(Text("BANK_NAME"), "ПАО Сбербанк");
}

TEST_F(OrgEditUFKLocalOrgTest, OnlyTheFramesOwnReferencesAnswerAndNotIntoAReadOnlyEdit) {
    Tfr_OrgEditUFK* frame = MakeFrame();
    // An object that merely carries the name.
    const auto stranger = Kernel().RegisterReference("Other\\localorgRef", "LOCALORG");
    stranger->AddRow({{"ID", Variant(Int64(7000))}, {"TAXCODE", Variant("0000000000")}});
    rtl::Word result = 0;
    // The event is delivered by hand. The stranger has the right name and class but lies under
    // "Other", so the frame has to tell the objects apart by more than the name.
    frame->NotifyEvent(stranger, hostapi::neResult, Variant(), result);
    EXPECT_TRUE(F("TAXCODE")->IsNull());
    EXPECT_EQ(frame->LocalOrgID(), 0);
    // Its own reference, but the tax code edit is read-only now.
    frame->LocalOrgBtn()->Click();
    // Locking the edit after the click shows that its state counts when the answer arrives, not
    // when the reference is opened.
    frame->cmb_TaxCode->SetReadOnly(true);
    Child("localorgRef")->Pick(0);
    EXPECT_TRUE(F("TAXCODE")->IsNull());
    frame->cmb_TaxCode->SetReadOnly(false);
    // Another event code does nothing either.
    frame->NotifyEvent(Child("localorgRef"), hostapi::neSelect, Variant(), result);
    EXPECT_TRUE(F("TAXCODE")->IsNull());
    // The same pick now succeeds, so the refusals above came from the lock and the event code, not
    // from the reference.
    Child("localorgRef")->Pick(0);
    EXPECT_EQ(Text("TAXCODE"), "7707000007");
    // Emptying the tax code forgets the local organisation.
    Doc->Edit();
    F("TAXCODE")->Clear();
    frame->SetCaption(frame);
    // Both local ids are dropped together; the pick above had set them from organisation 7000.
    EXPECT_EQ(frame->LocalOrgID(), 0);
    EXPECT_EQ(frame->LocalOrgAccID(), 0);
}

}  // namespace
