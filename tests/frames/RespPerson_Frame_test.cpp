// The responsible-persons frame over a document: what Init binds and shows, the posts and the phone
// that follow a changed id, the chained handlers, the default persons, and the handlers given back
// when the frame goes.
#include "Mub2SorPack/frames/RespPerson_Frame.h"

#include <gtest/gtest.h>

#include "ChequeFramesTestKit.h"
#include "mub_lib_rt/QvDBEdit.h"
#include "mub_lib_rt/QvFieldLabel.h"
#include "rilpack/NDBDateEdit.h"
#include "sorpack/RefEdit.h"

namespace {

using namespace chequetest;
using mub2::Tfr_RespPerson;

class RespPersonTest : public ChequeFramesTest {
protected:
    // WithPhone = false leaves EXECUTOR_PHONE out of what the frame is given, although the
    // document still has that field. The spelling EXCUTOR_FIO is shared by the struct member and
    // the document's field, so the two go together.
    mub2::TRespPersonFields Fields(bool WithPhone = true) const {
        mub2::TRespPersonFields f;
        f.BOSS_ID = F("BOSS_ID");
        f.BOSS_FIO = F("BOSS_FIO");
        f.BOSS_POST = F("BOSS_POST");
        f.EXECUTOR_ID = F("EXECUTOR_ID");
        f.EXCUTOR_FIO = F("EXCUTOR_FIO");
        f.EXECUTOR_POST = F("EXECUTOR_POST");
        f.SIGN_DATE = F("SIGN_DATE");
        if (WithPhone) f.EXECUTOR_PHONE = F("EXECUTOR_PHONE");
        return f;
    }
    // Form is both owner and parent, so a test can drop the returned pointer and let Form free the
    // frame. An OnChange handler that a test wants chained must be on the field before this call,
    // because Init runs here.
    Tfr_RespPerson* NewFrame(const mub2::TRespPersonFields& Given) {
        auto* frame = vcl::Create<Tfr_RespPerson>(Form);
        frame->SetParent(Form);
        frame->Init(Source, Given);
        return frame;
    }
};

TEST_F(RespPersonTest, InitBindsWhatItIsGiven) {
    Tfr_RespPerson* frame = NewFrame(Fields());
    EXPECT_EQ(frame->edtBoss->Field(), F("BOSS_ID"));
    EXPECT_EQ(frame->edtBoss->AlterField(), F("BOSS_FIO"));
    EXPECT_EQ(frame->edtBossPost->Field(), F("BOSS_POST"));
    EXPECT_EQ(frame->edtExecutor->AlterField(), F("EXCUTOR_FIO"));
    EXPECT_EQ(frame->edtExecutorPost->Field(), F("EXECUTOR_POST"));
    EXPECT_EQ(frame->edtSignDate->Field(), F("SIGN_DATE"));
    EXPECT_EQ(frame->lblBoss->DataField(), "BOSS_ID");
    EXPECT_EQ(frame->lblBoss->FocusControl(), frame->edtBossPost);
    EXPECT_TRUE(frame->edtExecutorPhone->Visible());
    EXPECT_TRUE(frame->lblExecutorPhone->Visible());
    EXPECT_EQ(frame->lblExecutorPhone->Caption(), "Телефон гл.бухгалтера");

    mub2::TRespPersonFields bossOnly;
    bossOnly.BOSS_ID = F("BOSS_ID");
    bossOnly.BOSS_FIO = F("BOSS_FIO");
    bossOnly.BOSS_POST = F("BOSS_POST");
    Tfr_RespPerson* other = NewFrame(bossOnly);
    EXPECT_EQ(other->edtExecutor->Field(), nullptr);
    // With only the three boss fields given, the executor and date edits stay unbound and the
    // phone edit is hidden, all without an exception.
    EXPECT_FALSE(other->edtExecutorPhone->Visible());
    EXPECT_EQ(other->edtSignDate->Field(), nullptr);

    mub2::TRespPersonFields noPost = bossOnly;
    noPost.BOSS_POST = nullptr;
    // Built without NewFrame so that Init alone stands inside EXPECT_THROW. The fields differ from
    // the accepted set above by BOSS_POST only, so the assertion comes from the missing post.
    auto* refused = vcl::Create<Tfr_RespPerson>(Form);
    EXPECT_THROW(refused->Init(Source, noPost), rtl::EAssertionFailed);
}

TEST_F(RespPersonTest, AChangedIdFillsThePostAndPhoneThenThePreviousHandler) {
    std::vector<String> previous;
    F("EXECUTOR_ID")->OnChange = [&](vcl::TField* f) { previous.push_back("было " + f->AsString()); };
    Tfr_RespPerson* frame = NewFrame(Fields());
    Doc->Edit();
    F("BOSS_ID")->SetAsLargeInt(2);
    F("EXECUTOR_ID")->SetAsLargeInt(3);
    EXPECT_EQ(Text("BOSS_POST"), "Директор");
    EXPECT_EQ(Text("EXECUTOR_POST"), "Главный бухгалтер");
    EXPECT_EQ(Text("EXECUTOR_PHONE"), "2-44-15");
    // Exactly one entry: the change of BOSS_ID does not reach this handler, and writing the post
    // and phone does not call it again.
    EXPECT_EQ(previous, std::vector<String>{"было 3"});
    // A null id leaves the post.
    F("EXECUTOR_ID")->Clear();
    EXPECT_EQ(Text("EXECUTOR_POST"), "Главный бухгалтер");
    // Picked through the edit: the same.
    Doc->Post();
    // The document has been posted, so the pick starts outside an edit. PickRow must be set before
    // the click, as it decides the row handed back; that row's post then replaces the accountant's
    // post left from id 3.
    PickRow = cBelova;
    frame->edtExecutor->ButtonClick();
    EXPECT_EQ(Text("EXCUTOR_FIO"), "Белова Н. С.");
    EXPECT_EQ(Text("EXECUTOR_POST"), "Директор");
}

TEST_F(RespPersonTest, WithoutThePhoneFieldNoPhoneIsWritten) {
    NewFrame(Fields(false));
    Doc->Edit();
    F("EXECUTOR_ID")->SetAsLargeInt(3);
    // Id 3 does have a phone, 2-44-15 in the test above, so a null here shows that nothing was
    // written.
    EXPECT_TRUE(F("EXECUTOR_PHONE")->IsNull());
    EXPECT_EQ(Text("EXECUTOR_POST"), "Главный бухгалтер");
}

TEST_F(RespPersonTest, DefaultPersonsFillTheirPostsThroughTheHandlers) {
    Tfr_RespPerson* frame = NewFrame(Fields());
    frame->SetDefRespPersons(0, cHeadPost, cAccountantPost);
    EXPECT_TRUE(F("BOSS_ID")->IsNull());
    Fill({{"BOSS_ID", "9"}, {"BOSS_FIO", "Громов П. П."}});
    // With school 0 nothing was filled. With a real school only the empty id gets a default:
    // BOSS_ID keeps 9, EXECUTOR_ID becomes 3 and brings its post and phone along, and the document
    // ends in browse state.
    frame->SetDefRespPersons(cSchool, cHeadPost, cAccountantPost);
    EXPECT_EQ(Doc->State(), vcl::dsBrowse);
    EXPECT_EQ(Text("BOSS_ID"), "9");  // chosen already
    EXPECT_EQ(Text("EXECUTOR_ID"), "3");
    EXPECT_EQ(Text("EXECUTOR_POST"), "Главный бухгалтер");
    EXPECT_EQ(Text("EXECUTOR_PHONE"), "2-44-15");
}

TEST_F(RespPersonTest, TheFrameGivesTheHandlersBackWhenItGoes) {
    int previous = 0;
    F("BOSS_ID")->OnChange = [&](vcl::TField*) { ++previous; };
    Tfr_RespPerson* frame = NewFrame(Fields());
    frame->Free();
    Doc->Edit();
    F("BOSS_ID")->SetAsLargeInt(2);
    // Id 2 would have brought a post had the frame's handler still been attached. One call and a
    // null post show that the earlier handler is back on the field and runs alone.
    EXPECT_EQ(previous, 1);
    EXPECT_TRUE(F("BOSS_POST")->IsNull());
}

}  // namespace
