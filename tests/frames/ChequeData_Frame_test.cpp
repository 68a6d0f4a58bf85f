// The cheque frames Tfr_ChequeData and Tfr_ChequeData2 over a document: the bindings made by Init,
// the optional fields, editability, the trusted person's identity document and the persons' posts
// filled on a pick, the default responsible persons, and each validation message.
#include "Mub2SorPack/frames/ChequeData_Frame.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ChequeFramesTestKit.h"
#include "Mub2SorPack/frames/ChequeData_Frame2.h"
#include "mub_lib_rt/QvDBEdit.h"
#include "mub_lib_rt/QvFieldLabel.h"
#include "rilpack/NDBDateEdit.h"
#include "sorpack/RefEdit.h"

namespace {

using namespace chequetest;
using mub2::Tfr_ChequeData;
using mub2::Tfr_ChequeData2;

// Runs both cheque frames over the kit's one-row document. BaseFields serves Tfr_ChequeData, and
// AllFields adds the fields that only Tfr_ChequeData2 takes. Each builder can leave out an
// optional part, which lets a test compare a frame with and without it.
class ChequeDataTest : public ChequeFramesTest {
protected:
    // Without WithStr the two name fields of the head and the chief accountant stay unset. Init
    // accepts that, and validation then looks at their ids instead of their names.
    mub2::TChequeDataFields BaseFields(bool WithStr = true) const {
        mub2::TChequeDataFields f;
        f.CHEQUE_SER = F("CHEQUE_SER");
        f.CHEQUE_NUM = F("CHEQUE_NUM");
        f.CHEQUE_DATE = F("CHEQUE_DATE");
        f.CHEQUE_TRUST_FACE = F("CHEQUE_TRUST_FACE");
        f.CHEQUE_TRUST_FIO = F("CHEQUE_TRUST_FIO");
        f.CHEQUE_DOC_NAME = F("CHEQUE_DOC_NAME");
        f.CHEQUE_DOC_NUM = F("CHEQUE_DOC_NUM");
        f.CHEQUE_DOC_ORG = F("CHEQUE_DOC_ORG");
        f.CHEQUE_DOC_DATE = F("CHEQUE_DOC_DATE");
        f.CHEQUE_FIO_BOSS = F("CHEQUE_FIO_BOSS");
        f.CHEQUE_FIO_BUHGALT = F("CHEQUE_FIO_BUHGALT");
        if (WithStr) {
            f.CHEQUE_FIO_BOSS_STR = F("CHEQUE_FIO_BOSS_STR");
            f.CHEQUE_FIO_BUHGALT_STR = F("CHEQUE_FIO_BUHGALT_STR");
        }
        f.ORG_PAY_ID = F("ORG_PAY_ID");
        return f;
    }
    // Without WithExecutor only the executor's id field is left out; his post is still given, and
    // its edit stays visible. The executor's name has no member set here, though validation
    // reports it as RESPPERSON_FIO.
    mub2::TChequeData2Fields AllFields(bool WithExecutor = true) const {
        mub2::TChequeData2Fields f;
        // Assigns only the base part of the struct, so the fields added by the derived one are
        // untouched and are set below.
        static_cast<mub2::TChequeDataFields&>(f) = BaseFields();
        f.CHEQUE_TRUST_POST = F("CHEQUE_TRUST_POST");
        if (WithExecutor) f.CHEQUE_FIO_EXECUTER = F("CHEQUE_FIO_EXECUTER");
        f.CHEQUE_EXECUTER_POST = F("CHEQUE_EXECUTER_POST");
        f.CHEQUE_BOSS_POST = F("CHEQUE_BOSS_POST");
        f.CHEQUE_BUHGALT_POST = F("CHEQUE_BUHGALT_POST");
        f.CHEQUE_SIG_DATE = F("CHEQUE_SIG_DATE");
        f.CHEQUE_ENDURANCE_DATE = F("CHEQUE_ENDURANCE_DATE");
        return f;
    }
    // The form owns the frame, so a test need not free it unless it builds several over the same
    // row. SetCashIncome(true) makes the controls editable.
    Tfr_ChequeData* NewFrame(bool WithStr = true) {
        auto* frame = vcl::Create<Tfr_ChequeData>(Form);
        frame->SetParent(Form);
        frame->Init(Source, BaseFields(WithStr));
        frame->SetCashIncome(true);
        return frame;
    }
    Tfr_ChequeData2* NewFrame2(bool WithExecutor = true) {
        auto* frame = vcl::Create<Tfr_ChequeData2>(Form);
        frame->SetParent(Form);
        frame->Init(Source, AllFields(WithExecutor));
        frame->SetCashIncome(true);
        return frame;
    }
    // Every field the base frame requires, filled.
    void FillBase() {
        // Ids and names are both filled, so the same row passes whether persons are checked by
        // name or by id. The posts, the executor, the signing date and the endurance date are left
        // as they were.
        Fill({{"CHEQUE_SER", "АБ"},
              {"CHEQUE_NUM", "1234567"},
              {"CHEQUE_DATE", "16.03.2026"},
              {"CHEQUE_TRUST_FACE", "3"},
              {"CHEQUE_TRUST_FIO", "Зуева М. И."},
              {"CHEQUE_DOC_NAME", "Паспорт"},
              {"CHEQUE_DOC_NUM", "5312 204518"},
              {"CHEQUE_DOC_ORG", "УМВД"},
              {"CHEQUE_DOC_DATE", "11.06.2015"},
              {"CHEQUE_FIO_BOSS", "2"},
              {"CHEQUE_FIO_BUHGALT", "3"},
              {"CHEQUE_FIO_BOSS_STR", "Белова Н. С."},
              {"CHEQUE_FIO_BUHGALT_STR", "Зуева М. И."}});
    }
};

// The person edits have two bindings: Field is the id, AlterField the name. For the trusted person
// these are CHEQUE_TRUST_FACE and CHEQUE_TRUST_FIO. Labels are bound to fields as well, and Label4
// follows the id, not the name.
TEST_F(ChequeDataTest, InitBindsEveryControlAndLabelToItsField) {
    Tfr_ChequeData* frame = NewFrame();
    EXPECT_EQ(frame->QvDBEditSer->DataSource(), Source);
    EXPECT_EQ(frame->QvDBEditSer->Field(), F("CHEQUE_SER"));
    EXPECT_EQ(frame->NDBDateEditOut->Field(), F("CHEQUE_DOC_DATE"));
    EXPECT_EQ(frame->ExDBReferenceEditFace->Field(), F("CHEQUE_TRUST_FACE"));
    EXPECT_EQ(frame->ExDBReferenceEditFace->AlterField(), F("CHEQUE_TRUST_FIO"));
    EXPECT_EQ(frame->ExDBReferenceEditFace->AlterDataSource(), Source);
    EXPECT_EQ(frame->DBReferenceEditBuhgalt->AlterField(), F("CHEQUE_FIO_BUHGALT_STR"));
    EXPECT_EQ(frame->Label4->DataSource(), Source);
    EXPECT_EQ(frame->Label4->DataField(), "CHEQUE_TRUST_FACE");
    EXPECT_EQ(frame->Label8->Field(), F("CHEQUE_DOC_DATE"));
    EXPECT_EQ(frame->Field_CHEQUE_DOC_NUM(), F("CHEQUE_DOC_NUM"));
    EXPECT_EQ(frame->ORG_PAY_ID(), F("ORG_PAY_ID"));
    EXPECT_EQ(frame->ExDBReferenceEditFace->RefName(), "RESPPERSON");
    EXPECT_EQ(frame->ExDBReferenceEditFace->MaxLength(), 255);
    // The kit defines CHEQUE_SER as 255 characters wide, so the limit of 30 does not come from the
    // field.
    EXPECT_EQ(frame->QvDBEditSer->MaxLength(), 30);
    // The head's edit shows his name field.
    Fill({{"CHEQUE_FIO_BOSS", "2"}, {"CHEQUE_FIO_BOSS_STR", "Белова Н. С."}});
    EXPECT_EQ(frame->DBReferenceEditBoss->Text(), "Белова Н. С.");
}

// A name field that is not given leaves the edit's designed AlterDataField in place, even though
// the frame's own field property is null. The designed name therefore does not tell whether the
// field was given.
TEST_F(ChequeDataTest, WithoutTheNameFieldsTheDesignedNamesStay) {
    Tfr_ChequeData* frame = NewFrame(false);
    EXPECT_EQ(frame->DBReferenceEditBoss->AlterDataField(), "CHEQUE_FIO_BOSS_STR");
    EXPECT_EQ(frame->Field_CHEQUE_FIO_BOSS_STR(), nullptr);
}

// One required field stands for the rule: a null CHEQUE_DOC_ORG stops Init with an assertion,
// unlike the name fields, which may be null.
TEST_F(ChequeDataTest, InitRefusesARequiredFieldThatIsNotGiven) {
    auto* frame = vcl::Create<Tfr_ChequeData>(Form);
    mub2::TChequeDataFields fields = BaseFields();
    fields.CHEQUE_DOC_ORG = nullptr;
    EXPECT_THROW(frame->Init(Source, fields), rtl::EAssertionFailed);
}

// The sample mixes edits of the base frame with edits added by the second one, so both levels must
// follow the switch. SetCashIncome(false) turns EnabledFrame off, and SetEnabledFrame(true) opens
// the frame again without touching the cash income.
TEST_F(ChequeDataTest, EnabledFrameMakesEveryControlEditableOrReadOnly) {
    Tfr_ChequeData2* frame = NewFrame2();
    frame->SetCashIncome(false);
    EXPECT_FALSE(frame->EnabledFrame());
    for (vcl::TCustomEdit* e : std::initializer_list<vcl::TCustomEdit*>{
             frame->QvDBEditSer, frame->NDBDateEditCheque, frame->ExDBReferenceEditFace, frame->edPostBoss,
             frame->reExecutor, frame->NDBDateEdSig})
        EXPECT_TRUE(e->ReadOnly()) << e->Name();
    // The executor's field is required only while the frame is editable, so the flag has to change
    // together with the read-only state.
    EXPECT_FALSE(F("CHEQUE_FIO_EXECUTER")->Required());
    frame->SetEnabledFrame(true);
    EXPECT_FALSE(frame->QvDBEditSer->ReadOnly());
    EXPECT_FALSE(frame->reExecutor->ReadOnly());
    EXPECT_TRUE(F("CHEQUE_FIO_EXECUTER")->Required());
}

// Validate returns the label of the first empty field and hands back the control to focus. Each
// case empties fields of a full row and posts; one frame serves them all.
TEST_F(ChequeDataTest, ValidateNamesTheFirstEmptyRequiredField) {
    struct TCase {
        const char* Name;
        std::vector<std::pair<const char*, const char*>> Emptied;
        const char* Label;
        const char* Control;
    };
    // Only three fields get a display label. The others are reported by field name, so the
    // expected texts cover both, for example "Серия чека" against CHEQUE_NUM.
    F("CHEQUE_SER")->SetDisplayLabel("Серия чека");
    F("CHEQUE_DOC_ORG")->SetDisplayLabel("Организация, выдавшая документ");
    F("CHEQUE_FIO_BUHGALT_STR")->SetDisplayLabel("Главный бухгалтер");
    const TCase cases[] = {
        {"all filled", {}, "", ""},
        {"series", {{"CHEQUE_SER", ""}}, "Серия чека", "QvDBEditSer"},
        {"series before the number", {{"CHEQUE_NUM", ""}, {"CHEQUE_SER", ""}}, "Серия чека", "QvDBEditSer"},
        {"number", {{"CHEQUE_NUM", ""}}, "CHEQUE_NUM", "QvDBEditNum"},
        {"date", {{"CHEQUE_DATE", ""}}, "CHEQUE_DATE", "NDBDateEditCheque"},
        {"trusted person's name, his id set",
         {{"CHEQUE_TRUST_FIO", ""}},
         "CHEQUE_TRUST_FIO",
         "ExDBReferenceEditFace"},
        {"trusted person's id alone is not checked", {{"CHEQUE_TRUST_FACE", ""}}, "", ""},
        {"document name", {{"CHEQUE_DOC_NAME", ""}}, "CHEQUE_DOC_NAME", "QvDBEditNameDoc"},
        {"document number", {{"CHEQUE_DOC_NUM", ""}}, "CHEQUE_DOC_NUM", "QvDBEditNumDoc"},
        {"issuing organisation", {{"CHEQUE_DOC_ORG", ""}}, "Организация, выдавшая документ", "QvDBEditOrg"},
        {"issue date", {{"CHEQUE_DOC_DATE", ""}}, "CHEQUE_DOC_DATE", "NDBDateEditOut"},
        {"head", {{"CHEQUE_FIO_BOSS_STR", ""}}, "CHEQUE_FIO_BOSS_STR", "DBReferenceEditBoss"},
        {"chief accountant", {{"CHEQUE_FIO_BUHGALT_STR", ""}}, "Главный бухгалтер", "DBReferenceEditBuhgalt"},
    };
    Tfr_ChequeData* frame = NewFrame();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Fills the row anew, since the previous case posted its emptied fields into the same row.
        FillBase();
        Doc->Edit();
        // In the case with two fields the number is emptied before the series, yet the series is
        // reported: the order of the checks decides, not the order of the changes.
        for (const auto& [field, value] : c.Emptied) F(field)->SetAsString(value);
        Doc->Post();
        // Starts at the frame rather than at null, so a finding has to replace it with the edit
        // named in the case.
        rtl::TObject* control = frame;
        EXPECT_EQ(frame->Validate(control), c.Label);
        const auto* component = dynamic_cast<vcl::TComponent*>(control);
        // A null control gives a null component, which is compared as an empty name; this is how
        // the cases without a finding are expected to end.
        EXPECT_EQ(component ? component->Name() : String(), c.Control);
    }
}

// The counterpart of the cases above, where an empty name is a finding although the id is set.
// Here no name field was given, so the id decides.
TEST_F(ChequeDataTest, WithoutTheNameFieldsThePersonsAreCheckedByTheirIds) {
    Tfr_ChequeData* frame = NewFrame(false);
    // A document without the head's name field: the designed name is one its data set lacks.
    frame->DBReferenceEditBoss->SetAlterDataField("CHEQUE_BOSS_NAME");
    FillBase();
    // The head's name is now empty and his id is still 2. The check must pass without looking up
    // CHEQUE_BOSS_NAME, which the document does not define.
    Fill({{"CHEQUE_FIO_BOSS_STR", ""}});
    rtl::TObject* control = nullptr;
    EXPECT_EQ(frame->Validate(control), "");  // no field-not-found: the head's id is there
    Fill({{"CHEQUE_FIO_BOSS", ""}});
    EXPECT_EQ(frame->Validate(control), "CHEQUE_FIO_BOSS");
    EXPECT_EQ(control, frame->DBReferenceEditBoss);
}

// Each Fill repairs one finding and uncovers the next: endurance date, executor's name, signing
// date. The executor's id stays Null throughout and is not reported, because his name is what is
// checked.
TEST_F(ChequeDataTest, Validate2ChecksTheAddedFieldsAfterTheBase) {
    F("CHEQUE_ENDURANCE_DATE")->SetDisplayLabel("Срок действия чека");
    Tfr_ChequeData2* frame = NewFrame2();
    FillBase();
    rtl::TObject* control = nullptr;
    EXPECT_EQ(frame->Validate(control), "Срок действия чека");
    EXPECT_EQ(control, frame->NDBDateEdEnduranceDate);
    Fill({{"CHEQUE_ENDURANCE_DATE", "26.03.2026"}});
    EXPECT_EQ(frame->Validate(control), "RESPPERSON_FIO");  // the executor's name field
    Fill({{"RESPPERSON_FIO", "Зуева М. И."}});
    EXPECT_EQ(frame->Validate(control), "CHEQUE_SIG_DATE");
    Fill({{"CHEQUE_SIG_DATE", "16.03.2026"}});
    // The four post fields are still empty here, so an empty post does not fail validation.
    EXPECT_EQ(frame->Validate(control), "");
    EXPECT_EQ(control, nullptr);
    // A base finding comes first, whatever the added fields hold.
    Fill({{"CHEQUE_SER", ""}, {"CHEQUE_SIG_DATE", ""}});
    EXPECT_EQ(frame->Validate(control), "CHEQUE_SER");
}

// Both field names of the executor's edit are cleared, not just its visibility. RESPPERSON_FIO is
// empty in the row, and the last check would report it if the edit still pointed there.
TEST_F(ChequeDataTest, Frame2WithoutAnExecutorHidesAndNeverRequiresHim) {
    Tfr_ChequeData2* frame = NewFrame2(false);
    EXPECT_FALSE(frame->reExecutor->Visible());
    EXPECT_FALSE(frame->reExecutor->Enabled());
    EXPECT_FALSE(frame->reExecutor->TabStop());
    EXPECT_FALSE(frame->Label13->Visible());
    EXPECT_EQ(frame->reExecutor->DataField(), "");
    EXPECT_EQ(frame->reExecutor->AlterDataField(), "");
    EXPECT_TRUE(frame->edExecPost->Visible());
    FillBase();
    Fill({{"CHEQUE_ENDURANCE_DATE", "26.03.2026"}, {"CHEQUE_SIG_DATE", "16.03.2026"}});
    rtl::TObject* control = nullptr;
    EXPECT_EQ(frame->Validate(control), "");
}

// Init puts the label on the executor's id field. The name field keeps its own, which is why a
// missing executor is reported as RESPPERSON_FIO.
TEST_F(ChequeDataTest, Frame2GivesTheExecutorsFieldItsLabel) {
    Tfr_ChequeData2* frame = NewFrame2();
    EXPECT_EQ(F("CHEQUE_FIO_EXECUTER")->DisplayLabel(), "Ф.И.О. исполнителя");
    EXPECT_TRUE(frame->reExecutor->Visible());
    EXPECT_TRUE(frame->Label13->Visible());
    EXPECT_EQ(frame->edFacePost->Field(), F("CHEQUE_TRUST_POST"));
}

// Three picks run on one frame, so each has to overwrite what the one before it left. The values
// come from the RESPPERSONDOCS rows of the kit, found by the person's id.
TEST_F(ChequeDataTest, PickingTheTrustedPersonCopiesHisIdentityDocument) {
    Tfr_ChequeData* frame = NewFrame();
    int changes = 0;
    frame->OnChange = [&](rtl::TObject*) { ++changes; };
    frame->ExDBReferenceEditFace->ButtonClick();
    // The last argument is the paying organisation from ORG_PAY_ID, 4 in the kit's row; it narrows
    // the list of persons.
    EXPECT_THAT(Kernel().LogOf("kernel.OpenReference"),
                testing::ElementsAre(testing::HasSubstr("\"ExDBReferenceEditFace\", \"4\")")));
    EXPECT_EQ(Text("CHEQUE_TRUST_FACE"), "3");
    EXPECT_EQ(Text("CHEQUE_TRUST_FIO"), "Зуева М. И.");
    EXPECT_EQ(Text("CHEQUE_DOC_NAME"), "Паспорт");
    // Series and number are joined with a space: 5312 and 204518 give "5312 204518". With an empty
    // series the same join would leave a leading space before 77, hence the trimming checked
    // below.
    EXPECT_EQ(Text("CHEQUE_DOC_NUM"), "5312 204518");
    EXPECT_EQ(Text("CHEQUE_DOC_ORG"), "УМВД");
    // Compared as a date because the catalogue row holds it year first, 2015-06-11, while the
    // document's texts are day first.
    EXPECT_EQ(F("CHEQUE_DOC_DATE")->AsDateTime(), rtl::EncodeDate(2015, 6, 11));
    EXPECT_EQ(changes, 1);
    // A document without a series: the number alone, trimmed; no date.
    PickRow = cGromov;
    frame->ExDBReferenceEditFace->ButtonClick();
    EXPECT_EQ(Text("CHEQUE_DOC_NUM"), "77");
    EXPECT_TRUE(F("CHEQUE_DOC_DATE")->IsNull());
    // A person without documents empties the four fields.
    PickRow = cBelova;
    frame->ExDBReferenceEditFace->ButtonClick();
    for (const char* f : {"CHEQUE_DOC_NAME", "CHEQUE_DOC_NUM", "CHEQUE_DOC_ORG", "CHEQUE_DOC_DATE"})
        EXPECT_TRUE(F(f)->IsNull()) << f;
    // Three picks give three notifications: OnChange fires once per pick, not once for each field
    // copied.
    EXPECT_EQ(changes, 3);
}

// The second frame adds the post to each pick and still copies the trusted person's document as
// the base frame does.
TEST_F(ChequeDataTest, Frame2PicksFillThePosts) {
    Tfr_ChequeData2* frame = NewFrame2();
    frame->ExDBReferenceEditFace->ButtonClick();
    EXPECT_EQ(Text("CHEQUE_TRUST_POST"), "Главный бухгалтер");
    EXPECT_EQ(Text("CHEQUE_DOC_NAME"), "Паспорт");
    PickRow = cBelova;
    frame->DBReferenceEditBoss->ButtonClick();
    EXPECT_EQ(Text("CHEQUE_FIO_BOSS"), "2");
    EXPECT_EQ(Text("CHEQUE_BOSS_POST"), "Директор");
    // PickRow still points at Белова, so the executor gets her post too; one person may fill
    // several roles.
    frame->reExecutor->ButtonClick();
    EXPECT_EQ(Text("CHEQUE_EXECUTER_POST"), "Директор");
    PickRow = cZueva;
    frame->DBReferenceEditBuhgalt->ButtonClick();
    EXPECT_EQ(Text("CHEQUE_BUHGALT_POST"), "Главный бухгалтер");
    // The head's and the chief accountant's lists are not narrowed to the paying organisation.
    EXPECT_THAT(Kernel().LogOf("kernel.OpenReference"),
                testing::ElementsAre(testing::HasSubstr("\"ExDBReferenceEditFace\", \"4\")"),
                                     testing::HasSubstr("\"DBReferenceEditBoss\", \"\")"),
                                     testing::HasSubstr("\"reExecutor\", \"4\")"),
                                     testing::HasSubstr("\"DBReferenceEditBuhgalt\", \"\")")));
}

// The head and the chief accountant are looked up by organisation and appointment id. Only an
// empty person is set, and only an empty post is filled for a person set by this call.
TEST_F(ChequeDataTest, DefaultResponsiblePersons) {
    struct TCase {
        const char* Name;
        Int64 Org;
        std::vector<std::pair<const char*, const char*>> Before;
        const char* Boss;
        const char* BossPost;
        const char* Buhgalt;
        const char* BuhgaltPost;
    };
    // A chosen head 9 keeps his empty post, because the call did not set him. For organisation 7
    // the kit has only Громов with appointment 4, so the head becomes 9 and the chief accountant
    // stays empty.
    const TCase cases[] = {
        {"both set, posts filled", cSchool, {}, "2", "Директор", "3", "Главный бухгалтер"},
        {"organisation 0 changes nothing", 0, {}, "", "", "", ""},
        {"a head already chosen stays",
         cSchool,
         {{"CHEQUE_FIO_BOSS", "9"}, {"CHEQUE_FIO_BOSS_STR", "Громов П. П."}},
         "9",
         "",
         "3",
         "Главный бухгалтер"},
        {"a post already there stays",
         cSchool,
         {{"CHEQUE_BOSS_POST", "И. о. директора"}},
         "2",
         "И. о. директора",
         "3",
         "Главный бухгалтер"},
        {"no such person of the organisation", 7, {}, "9", "Директор", "", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Tfr_ChequeData2* frame = NewFrame2();
        // The cases share one row, so the six fields are emptied first; otherwise the persons set
        // by one case would count as already chosen in the next.
        Fill({{"CHEQUE_FIO_BOSS", ""},
              {"CHEQUE_FIO_BOSS_STR", ""},
              {"CHEQUE_BOSS_POST", ""},
              {"CHEQUE_FIO_BUHGALT", ""},
              {"CHEQUE_FIO_BUHGALT_STR", ""},
              {"CHEQUE_BUHGALT_POST", ""}});
        if (!c.Before.empty()) {
            Doc->Edit();
            for (const auto& [field, value] : c.Before) F(field)->SetAsString(value);
            Doc->Post();
        }
        frame->SetDefRespPersons(c.Org, cHeadPost, cAccountantPost);
        // The call must not leave the row in edit, unlike picking a way in the cheque-and-card
        // frame.
        EXPECT_EQ(Doc->State(), vcl::dsBrowse);
        EXPECT_EQ(Text("CHEQUE_FIO_BOSS"), c.Boss);
        EXPECT_EQ(Text("CHEQUE_BOSS_POST"), c.BossPost);
        EXPECT_EQ(Text("CHEQUE_FIO_BUHGALT"), c.Buhgalt);
        EXPECT_EQ(Text("CHEQUE_BUHGALT_POST"), c.BuhgaltPost);
        frame->Free();
    }
}

// Guards the source of the post. The reference's current row is Громов, a director, while the
// default chief accountant is person 3; reading the post from the current row would give
// "Директор".
TEST_F(ChequeDataTest, TheDefaultPostIsThePersonJustSetNotTheLastPicked) {
    Tfr_ChequeData2* frame = NewFrame2();
    PickRow = cGromov;
    frame->DBReferenceEditBuhgalt->ButtonClick();  // the reference now stands on Громов, a director
    // Emptying the fields does not move the reference, and without it the person just picked would
    // count as chosen and stay.
    Fill({{"CHEQUE_FIO_BUHGALT", ""}, {"CHEQUE_FIO_BUHGALT_STR", ""}, {"CHEQUE_BUHGALT_POST", ""}});
    frame->SetDefRespPersons(cSchool, cHeadPost, cAccountantPost);
    EXPECT_EQ(Text("CHEQUE_FIO_BUHGALT"), "3");
    EXPECT_EQ(Text("CHEQUE_BUHGALT_POST"), "Главный бухгалтер");
}

}  // namespace
