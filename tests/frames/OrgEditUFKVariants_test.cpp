// The variants of the treasury-account frame: the KADM code, the KPP combo and the GisGmp frame.
#include <gtest/gtest.h>

#include "Mub2SorPack/core/BudgetCodeUtils.h"
#include "Mub2SorPack/frames/OrgEditUFKFrameKadm.h"
#include "Mub2SorPack/frames/OrgEditUFKFrameMultiKPPGisGmp.h"
#include "OrgFrameTestKit.h"

namespace {

using mub2::Tfr_OrgEditUFKkadm;
using mub2::Tfr_OrgEditUFKMultiKPP;
using mub2::Tfr_OrgEditUFKMultiKPPGisGmp;
using orgframetest::OrgFrameTest;
using rtl::Int64;
using rtl::String;
using rtl::Variant;

// The code-type catalogue of the KADM test: KADM with the mask "999".
class KadmCatalogue : public mub2::ICodeTypeCatalogue {
public:
    // The one row is built in, so the catalogue is never empty and a refresh has nothing to do.
    bool CodeTypeCatalogueIsEmpty() override { return false; }
    // Row is written for KADM alone; for another name it keeps what the caller had in it.
    bool FindCodeTypeRow(const String& Name, mub2::TCodeTypeRow& Row) override {
        if (Name != "KADM") return false;
        // The mask here and the one from getCodetypeMask have to agree, as both describe the same
        // code type.
        Row = {"999", "Гл", "Главный распорядитель"};
        return true;
    }
    void RefreshCodeTypeCatalogue() override {}
    String getCodetypeMask(const String& CodeName) override { return CodeName == "KADM" ? "999" : ""; }
};

// Extends the base organisations with additional KPPs. Organisation 10 ends up with three, its
// main 770101001 and two more, 60 with an additional one but no main one, and 20 keeps just its
// main KPP. The tests change the organisation through SetOrg and read the outcome from the combo's
// items.
class OrgEditUFKVariantsTest : public OrgFrameTest {
protected:
    void SetUp() override {
        OrgFrameTest::SetUp();
        Add("ORGKPP", 1, {{"ORG_ID", "10"}, {"KPP", "770145001"}});
        Add("ORGKPP", 2, {{"ORG_ID", "10"}, {"KPP", "770146001"}});
        // An organisation without a main KPP.
        AddOrg(60, "7706000006", "", "Без основного КПП", "Без КПП");
        Add("ORGKPP", 3, {{"ORG_ID", "60"}, {"KPP", "770645001"}});
        MakeDocument();
    }
    // Writes the document's field and leaves the rest to the frame bound to it; 0 stands for no
    // organisation and clears the field.
    void SetOrg(Int64 ID) {
        if (Doc->State() != vcl::dsEdit) Doc->Edit();
        if (ID == 0)
            F("ORG_ID")->Clear();
        else
            F("ORG_ID")->SetAsLargeInt(ID);
    }
    // Serves both the plain frame and the GisGmp one, as they share the same Init. The frame is
    // created on the form, so a test frees it itself only when it must be gone earlier.
    template <class T>
    T* MakeMultiKPP(bool UseEmptyMainKPP = false) {
        auto* frame = vcl::Create<T>(Form);
        frame->SetParent(Form);
        frame->Init(Obj, Source, F("ORG_ID"), F("TAXCODE"), F("NAME"), F("KPP"), F("ORG_CODE"), F("ACC_ID"),
                    F("UFKACC_ID"), F("ACC_NUMBER"), F("BIC"), F("CORACCOUNT"), F("BANK_NAME"),
                    F("FILIAL_NAME"), F("FILIAL_CODE"), F("OFK_CODE"), F("OFK_NAME"), F("UFK_NAME"),
                    F("UFKACC_NUMBER"), "", false, 0, UseEmptyMainKPP);
        return frame;
    }
    // Copies the items, so that a whole list can be compared in one check, order included.
    static std::vector<String> Items(const Tfr_OrgEditUFKMultiKPP* Frame) {
        std::vector<String> items;
        for (rtl::Integer i = 0; i < Frame->cmbKPP->Items().Count(); ++i)
            items.push_back(Frame->cmbKPP->Items().Strings(i));
        return items;
    }
};

TEST_F(OrgEditUFKVariantsTest, TheKadmFieldShowsItsValueByTheKadmMaskAfterTheUsersHandler) {
    KadmCatalogue catalogue;
    // The catalogue is a local of this test, so the previous one is kept and put back at the end;
    // otherwise a pointer to a dead object would remain.
    mub2::ICodeTypeCatalogue* previous = mub2::SetCodeTypeCatalogue(&catalogue);
    ril::TNDataStore* codes =
        testkit::NewStore(Form, {"ID", "CODE", "DESCRIPTION"}, {{"1", "001", "Администрация"}}, {"ID"});
    mub2::RegisterCodeType("KADM", codes, true);
    int userCalls = 0;
    // Set before Init, so the frame finds a handler already there. It has to call it and then
    // replace its text, which is why the word never shows in the checks below.
    F("KADM")->OnGetText = [&](vcl::TField*, String& Text, bool) {
        ++userCalls;
        Text = "пользователь";
    };
    auto* frame = vcl::Create<Tfr_OrgEditUFKkadm>(Form);
    EXPECT_FALSE(frame->lbl_kadm->Visible());
    EXPECT_EQ(frame->lbl_kadm->FocusControl(), frame->edt_Kadm);
    EXPECT_TRUE(frame->edt_Kadm->ReadOnly());
    frame->Init(Obj, Source, F("ORG_ID"), F("TAXCODE"), F("NAME"), F("KPP"), F("ACC_ID"), F("UFKACC_ID"),
                F("ACC_NUMBER"), F("BIC"), F("CORACCOUNT"), F("BANK_NAME"), F("FILIAL_NAME"),
                F("FILIAL_CODE"), F("KADM"), false, 0, true);
    EXPECT_EQ(frame->edt_Kadm->Field(), F("KADM"));
    Doc->Edit();
    // The field keeps the bare "1", and only the shown text is widened to the three places of the
    // mask, "001".
    F("KADM")->SetAsString("1");
    EXPECT_EQ(F("KADM")->DisplayText(), "001");
    EXPECT_EQ(F("KADM")->Text(), "001");
    EXPECT_GT(userCalls, 0);
    // Restoring an organisation fills the KADM code only while the edit is shown.
    SetOrg(10);
    // Organisation 10 carries the KADM code 10, which would be here had the hidden edit been
    // filled.
    EXPECT_EQ(F("KADM")->AsString(), "1");
    frame->edt_Kadm->SetVisible(true);
    SetOrg(20);
    EXPECT_EQ(F("KADM")->AsString(), "20");
    // Code 20 is not in the code store, which holds just the code 1, yet it too is shown with
    // three places.
    EXPECT_EQ(frame->edt_Kadm->Text(), "020");
    // The frame goes first, while the catalogue it may use is still set.
    frame->Free();
    mub2::SetCodeTypeCatalogue(previous);
}

TEST_F(OrgEditUFKVariantsTest, TheKppComboTakesTheKppEditsPlaceAndTheOrganisationsKpps) {
    Tfr_OrgEditUFKMultiKPP* frame = MakeMultiKPP<Tfr_OrgEditUFKMultiKPP>();
    EXPECT_EQ(frame->cmb_TaxCode->RefParams(), "USE_ADDITIONAL_KPP=1");
    EXPECT_TRUE(frame->cmbKPP->Visible());
    EXPECT_TRUE(frame->lblKPP->Visible());
    // The combo lies exactly over the KPP edit, which remains as its follower but leaves the tab
    // order.
    EXPECT_EQ(frame->cmbKPP->Left(), frame->edt_KPP->Left());
    EXPECT_EQ(frame->cmbKPP->Top(), frame->edt_KPP->Top());
    EXPECT_EQ(frame->cmbKPP->Width(), 113);
    EXPECT_FALSE(frame->edt_KPP->TabStop());
    EXPECT_EQ(F("KPP")->DisplayLabel(), "КПП");
    EXPECT_TRUE(frame->LoadAddKPPOnFirstShow());
    // No organisation: FillKpp leaves the items as they are.
    frame->cmbKPP->Items().Add("старый");
    // The marker item survives, so an absent organisation is no reason for FillKpp to empty the
    // list, but the call still ends the waiting for the first show.
    frame->FillKpp();
    EXPECT_EQ(Items(frame), std::vector<String>{"старый"});
    EXPECT_FALSE(frame->LoadAddKPPOnFirstShow());
    // An organisation: its KPPs, the main one chosen.
    SetOrg(10);
    // The main KPP comes first, then the additional ones in the order of their rows.
    EXPECT_EQ(Items(frame), (std::vector<String>{"770101001", "770145001", "770146001"}));
    EXPECT_EQ(frame->cmbKPP->Text(), "770101001");
    EXPECT_EQ(frame->GetKpp(), "770101001");
    // The user picks an additional KPP: the document and the KPP edit take it.
    frame->cmbKPP->SelectItem(2);
    EXPECT_EQ(Text("KPP"), "770146001");
    EXPECT_EQ(frame->edt_KPP->Text(), "770146001");
    // No organisation any more: no items.
    SetOrg(0);
    EXPECT_TRUE(Items(frame).empty());
    // The list is filled again first, so that the emptiness after actClearOrg is the action's own
    // work.
    SetOrg(10);
    frame->actClearOrg->Execute();
    EXPECT_TRUE(Items(frame).empty());
}

TEST_F(OrgEditUFKVariantsTest, AnEmptyMainKppIsAnEmptyItemWhenAskedFor) {
    for (const bool useEmpty : {true, false}) {
        SCOPED_TRACE(useEmpty);
        Tfr_OrgEditUFKMultiKPP* frame = MakeMultiKPP<Tfr_OrgEditUFKMultiKPP>(useEmpty);
        SetOrg(60);
        EXPECT_EQ(Items(frame),
                  useEmpty ? (std::vector<String>{"", "770645001"}) : std::vector<String>{"770645001"});
        // With a main KPP present the flag adds nothing, so both rounds expect the same single
        // item.
        SetOrg(20);  // no additional KPPs
        EXPECT_EQ(Items(frame), (std::vector<String>{"770201001"}));
        // The next round binds a new frame to the same document, and the old one must not react to
        // its changes.
        frame->Free();
    }
}

TEST_F(OrgEditUFKVariantsTest, LeavingTheComboChecksAKppThatIsNoWholeEntryOfTheOrganisations) {
    Tfr_OrgEditUFKMultiKPP* frame = MakeMultiKPP<Tfr_OrgEditUFKMultiKPP>();
    SetOrg(10);
    struct TCase {
        const char* Kpp;
        const char* Error;
    };
    // A plain text search in the comma-joined list would wrongly accept the last two: "7701"
    // begins the first KPP, and "770145001,7" runs from the second into the third, 770146001. A
    // KPP outside the list passes if its form is right.
    const TCase cases[] = {
        {"770145001", ""},                      // one of the organisation's
        {"770199001", ""},                      // another, of the KPP's form
        {"7701", "Неверный формат КПП: 7701"},  // a part of the list is no KPP
        {"770145001,7", "Неверный формат КПП: 770145001,7"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Kpp);
        frame->cmbKPP->EnterText(c.Kpp);
        String error;
        try {
            // EnterText alone does not leave the combo, so the exit handler is called directly.
            frame->cmbKPPExit(frame->cmbKPP);
        } catch (const rtl::Exception& e) {
            error = e.what();
        }
        EXPECT_EQ(error, c.Error);
        // The edit takes the text even when it is refused, so the error does not undo what the
        // user typed.
        EXPECT_EQ(frame->edt_KPP->Text(), c.Kpp);
    }
}

TEST_F(OrgEditUFKVariantsTest, TheMultiKppReadOnlyStateIsTheFramesAndTheCombos) {
    Tfr_OrgEditUFKMultiKPP* frame = MakeMultiKPP<Tfr_OrgEditUFKMultiKPP>();
    frame->SetReadOnly(true);
    EXPECT_TRUE(frame->GetReadOnly());
    EXPECT_TRUE(frame->cmbKPP->ReadOnly());
    EXPECT_FALSE(frame->cmbKPP->Enabled());
    EXPECT_EQ(frame->cmbKPP->Color(), vcl::clBtnFace);
    // Unlocking the combo alone is enough to make the whole frame count as writable, because
    // read-only needs both.
    frame->cmbKPP->SetReadOnly(false);
    EXPECT_FALSE(frame->GetReadOnly());
    frame->SetReadOnly(false);
    EXPECT_FALSE(frame->GetReadOnly());
    EXPECT_TRUE(frame->cmbKPP->Enabled());
    EXPECT_EQ(frame->cmbKPP->Color(), vcl::clWindow);
}

TEST_F(OrgEditUFKVariantsTest, AKppOfTheCombosListIsNoManualEntry) {
    Tfr_OrgEditUFKMultiKPP* frame = MakeMultiKPP<Tfr_OrgEditUFKMultiKPP>();
    const auto reference = Kernel().RegisterReference("OrgRef", "ORG");
    reference->AddRow({{"ID", Variant(Int64(10))},
                       {"KPP", Variant("770101001")},
                       {"DESCRIPTION", Variant("ГБУ Получатель")}});
    frame->cmb_TaxCode->SetReference(reference);
    SetOrg(10);
    // Item 1 is 770145001, while the reference's row has the main KPP 770101001. The general check
    // therefore sees a manual entry, and the multi-KPP check does not, as the combo lists it.
    // 770199001 below is in neither.
    frame->cmbKPP->SelectItem(1);
    EXPECT_TRUE(frame->isManualEnter());
    EXPECT_FALSE(frame->isManualEnterMultiKPP());
    frame->cmbKPP->EnterText("770199001");
    EXPECT_TRUE(frame->isManualEnterMultiKPP());
}

TEST_F(OrgEditUFKVariantsTest, TheGisGmpFrameLocksTheDetailsItFilled) {
    Tfr_OrgEditUFKMultiKPPGisGmp* frame = MakeMultiKPP<Tfr_OrgEditUFKMultiKPPGisGmp>();
    EXPECT_TRUE(frame->cmb_Account->RefOnly());
    EXPECT_FALSE(frame->LocalOrgAccBtn()->Enabled());
    // The type 5 account 500 names executor account 300, which becomes the UFK account.
    SetAccount(500);
    EXPECT_TRUE(frame->edtUFKAcc->ReadOnly());  // the type 5 rule would make it editable
    EXPECT_TRUE(frame->cmb_BIC->ReadOnly());
    EXPECT_TRUE(frame->cmb_Filial->ReadOnly());
    EXPECT_EQ(F("UFKACC_ID")->AsLargeInt(), 300);
    // The account locks the bank details but not the name; that follows only when an organisation
    // is set.
    EXPECT_FALSE(frame->cmb_Name->ReadOnly());
    SetOrg(10);
    EXPECT_TRUE(frame->cmb_Name->ReadOnly());
    frame->SetOrgCaption("ГИС ГМП получатель");
    EXPECT_EQ(frame->cmb_Name->Text(), "ГИС ГМП получатель");
    // Unlocking the frame opens the details again, so SetControlsReadOnly has something to lock.
    frame->SetReadOnly(false);
    EXPECT_FALSE(frame->edt_CorAccount->ReadOnly());
    frame->SetControlsReadOnly();
    // The edits are of different classes, hence the list of base pointers; the name in the message
    // tells which one failed.
    for (vcl::TCustomEdit* e :
         std::initializer_list<vcl::TCustomEdit*>{frame->cmb_Name, frame->edtUFK, frame->edtUFKAcc,
                                                  frame->cmb_BIC, frame->edt_CorAccount, frame->cmb_Filial})
        EXPECT_TRUE(e->ReadOnly()) << e->Name();
}

}  // namespace
