// The setting profiles frame over the scripted server: profiles read from the system parameter of
// the editor class, added, renamed, applied and deleted in memory, and written once on release.
#include "Mub2SorPack/budget_editor/ProfileSetup_Frame.h"

#include <gtest/gtest.h>

#include "testkit/ExpenseModuleFixture.h"
#include "vcl/Dialogs.h"

namespace profiletest {

using rtl::Integer;
using rtl::String;

// The frame's owners, as in the editor: the frame in a dialog, the dialog in an editor form.
class TProfilesEditorForm : public vcl::TForm {
public:
    using vcl::TForm::TForm;
};
class TProfilesDialog : public vcl::TForm {
public:
    using vcl::TForm::TForm;
};

// The name comes from the class of the editor form, which owns the dialog, and not from the
// dialog, which owns the frame.
constexpr const char* cKey = "TProfilesEditorForm.profiles";
// In each PROFILE the text node is the name and the CDATA section after it holds the settings.
constexpr const char* cTwo =
    "<PROFILES><PROFILE>Кварталы<![CDATA[GroupMode=False]]></PROFILE>"
    "<PROFILE>Группы<![CDATA[GroupMode=True,NegativeAmtColor=255]]></PROFILE></PROFILES>";

class ProfileSetupTest : public expensetest::ExpenseModuleTest {
protected:
    void SetUp() override {
        ExpenseModuleTest::SetUp();
        Load();
        Form = vcl::Create<TProfilesEditorForm>(vcl::Application);
        Dialog = vcl::Create<TProfilesDialog>(Form);
        // The standing answer to saves. A test that needs a refusal adds a rule later, and the
        // later rule is asked first.
        Server().On("PUBLIC", "save_profiles", "<PUBLIC/>");
    }
    // A frame over the parameter's value (none: the parameter is not there).
    mub2::TTfr_ProfileSetup* Make(const String* Value) {
        // The parameter has to be set before the frame is created, because the frame is expected
        // to list its profiles right after creation. A null pointer leaves the parameter absent,
        // which differs from an empty string.
        if (Value) SetSysParam(cKey, *Value);
        return vcl::Create<mub2::TTfr_ProfileSetup>(Dialog);
    }
    mub2::TTfr_ProfileSetup* Make(const String& Value) { return Make(&Value); }
    static std::vector<String> Names(const mub2::TTfr_ProfileSetup& Frame) {
        std::vector<String> names;
        for (Integer i = 0; i < Frame.ListBox->Count(); ++i) names.push_back(Frame.ListBox->Items()[i]);
        return names;
    }
    std::vector<String> Saves() const { return Server().RequestsOf("PUBLIC", "save_profiles"); }
    // The profiles document a save request carries.
    static String SavedValue(const String& Request) {
        // The request is one XML document and the profiles are another, carried in it as text.
        // Text() joins the CDATA sections the value was split into, so the result can be given to
        // Make as it is.
        return xml::TXMLDocument::Parse(Request)
            .DocumentElement()
            .FirstElementByTagName("PARAM_VALUE")
            .Text();
    }

    TProfilesEditorForm* Form = nullptr;
    TProfilesDialog* Dialog = nullptr;
};

TEST_F(ProfileSetupTest, ReadsTheProfilesOfTheEditorClassAndSelectsTheFirst) {
    mub2::TTfr_ProfileSetup& frame = *Make(cTwo);
    EXPECT_EQ(frame.SysParam(), cKey);
    EXPECT_EQ(Names(frame), (std::vector<String>{"Кварталы", "Группы"}));
    EXPECT_EQ(frame.ListBox->ItemIndex(), 0);
    // GetParams answers for the selected profile, so it changes with the selection, and selecting
    // does not count as a change of the profiles.
    EXPECT_EQ(frame.GetParams(), "GroupMode=False");
    frame.ListBox->SelectItem(1);
    EXPECT_EQ(frame.GetParams(), "GroupMode=True,NegativeAmtColor=255");
    EXPECT_FALSE(frame.Modified());
    frame.Release();
    EXPECT_TRUE(Saves().empty()) << "nothing changed, nothing is written";
}

TEST_F(ProfileSetupTest, AnEmptyOrMalformedParameterStartsWithoutProfilesAndWithoutAMessage) {
    // Nothing at all, an unclosed document, plain text, and a document with a type declaration.
    // Each must end as the same empty PROFILES element.
    const String cases[] = {"", "<PROFILES><PROFILE>", "не XML",
                            "<!DOCTYPE x [<!ENTITY a \"b\">]><PROFILES/>"};
    for (const String& value : cases) {
        SCOPED_TRACE(value);
        mub2::TTfr_ProfileSetup* frame = Make(value);
        EXPECT_TRUE(Names(*frame).empty());
        EXPECT_EQ(frame->Profile.XML(), "<PROFILES/>");
        // The enabled state is worked out on update, so it is refreshed before it is read.
        frame->actApply->Update();
        EXPECT_FALSE(frame->actApply->Enabled());
        frame->Free();
    }
    mub2::TTfr_ProfileSetup* missing = Make(nullptr);
    EXPECT_EQ(missing->Profile.XML(), "<PROFILES/>");
    // Message boxes are recorded as questions, so an empty list means that none of the frames
    // complained.
    EXPECT_TRUE(UI().Questions().empty());
}

TEST_F(ProfileSetupTest, AnEmptyListEnablesOnlyAddAndADoubleClickDoesNothing) {
    mub2::TTfr_ProfileSetup& frame = *Make(String("<PROFILES/>"));
    bool applied = false;
    // Replaces the action's handler with one that merely notes the call, so the test sees whether
    // the double click got through to the action.
    frame.actApply->OnExecute = [&](rtl::TObject*) { applied = true; };
    frame.ActionList->UpdateActions();
    EXPECT_TRUE(frame.actAdd->Enabled());
    EXPECT_FALSE(frame.actSave->Enabled());
    EXPECT_FALSE(frame.actDelete->Enabled());
    EXPECT_FALSE(frame.actApply->Enabled());
    frame.ListBox->DblClick();
    EXPECT_FALSE(applied);
    // The answer is queued before Add, which asks for the name while it runs.
    UI().AnswerInput("Мой");
    frame.Add("A=1");
    frame.ListBox->DblClick();
    EXPECT_TRUE(applied) << "with a profile the double click applies it";
}

TEST_F(ProfileSetupTest, AddAsksTheNameAndSelectsTheNewProfileOfThatNameEvenIfItExists) {
    mub2::TTfr_ProfileSetup& frame = *Make(cTwo);
    UI().AnswerInput("Кварталы");
    frame.Add("NegativeAmtColor=-16777208");
    // An input is recorded as title, prompt and initial text, separated by bars. The initial text
    // is empty for a new profile, while renaming offers the present name.
    EXPECT_EQ(UI().Inputs(), (std::vector<String>{"Добавить профиль|Наименование профиля:|"}));
    EXPECT_EQ(Names(frame), (std::vector<String>{"Кварталы", "Группы", "Кварталы"}));
    // Names need not be unique, so the new profile is selected by its position. Looking it up by
    // name would find item 0 and GetParams would return the older settings.
    EXPECT_EQ(frame.ListBox->ItemIndex(), 2);
    EXPECT_EQ(frame.GetParams(), "NegativeAmtColor=-16777208");
    EXPECT_TRUE(frame.Modified());
}

TEST_F(ProfileSetupTest, ACancelledOrEmptyNameChangesNothing) {
    mub2::TTfr_ProfileSetup& frame = *Make(cTwo);
    const String before = frame.Profile.XML();
    UI().CancelInput();
    frame.Add("X=1");
    // Two message boxes will follow, one for each refused name, and each takes one queued answer.
    // The cancelled input before them shows none.
    UI().Answer(vcl::IDOK);
    UI().Answer(vcl::IDOK);
    UI().AnswerInput("");
    frame.Add("X=1");
    // Blanks alone count as empty, and Save applies the same rule as Add.
    UI().AnswerInput("   ");
    frame.Save("X=1");
    EXPECT_EQ(frame.Profile.XML(), before);
    ASSERT_EQ(UI().Questions().size(), 2u) << "the two empty names are refused, the cancel is silent";
    EXPECT_EQ(UI().Questions()[0].Text, "Наименование профиля не может быть пустым.");
    frame.Release();
    EXPECT_TRUE(Saves().empty());
}

TEST_F(ProfileSetupTest, SaveRenamesTheSelectedProfileAndRenamingBackWritesNothing) {
    mub2::TTfr_ProfileSetup& frame = *Make(cTwo);
    frame.ListBox->SelectItem(1);
    UI().AnswerInput("Свои группы");
    // Save replaces the settings along with the name, so both have to be put back below before the
    // profiles equal what was read.
    frame.Save("GroupMode=True");
    EXPECT_EQ(UI().Inputs().back(), "Изменить профиль|Наименование профиля:|Группы");
    EXPECT_EQ(Names(frame), (std::vector<String>{"Кварталы", "Свои группы"}));
    EXPECT_EQ(frame.ListBox->ItemIndex(), 1);
    EXPECT_EQ(frame.GetParams(), "GroupMode=True");
    UI().AnswerInput("Группы");
    frame.Save("GroupMode=True,NegativeAmtColor=255");
    // Modified follows the contents and not the fact that something was done: two changes that
    // cancel out leave nothing to write.
    EXPECT_FALSE(frame.Modified());
    frame.Release();
    EXPECT_TRUE(Saves().empty());
}

TEST_F(ProfileSetupTest, DeleteRemovesTheSelectedProfileWithoutAskingAndSelectsTheFirst) {
    mub2::TTfr_ProfileSetup& frame = *Make(cTwo);
    UI().AnswerInput("Третий");
    frame.Add("C=3");
    // Add has selected the new profile, so the middle one is selected again for deletion.
    frame.ListBox->SelectItem(1);
    frame.actDelete->Execute();
    EXPECT_EQ(Names(frame), (std::vector<String>{"Кварталы", "Третий"}));
    EXPECT_EQ(frame.ListBox->ItemIndex(), 0);
    EXPECT_TRUE(UI().Questions().empty());
    // Each deletion selects the first of the remaining profiles, so two more executions empty a
    // list of two.
    frame.actDelete->Execute();
    frame.actDelete->Execute();
    EXPECT_TRUE(Names(frame).empty());
    frame.actDelete->Execute();  // nothing left to delete: disabled
    EXPECT_EQ(frame.Profile.XML(), "<PROFILES/>");
}

TEST_F(ProfileSetupTest, ReleaseWritesTheChangedProfilesOnceForTheUser) {
    // The user's number is sent with the save as SYSUSER_ID.
    Sys->SetUserID(7);
    mub2::TTfr_ProfileSetup& frame = *Make(cTwo);
    frame.ListBox->SelectItem(0);
    frame.actDelete->Execute();
    frame.Release();
    ASSERT_EQ(Saves().size(), 1u);
    // The profiles travel inside a CDATA section, which cannot contain "]]>". The one that ends
    // the inner section is therefore cut in two: "]]" closes the first outer section and ">" opens
    // the second.
    EXPECT_EQ(
        Saves()[0],
        "<PUBLIC action=\"save_profiles\"><PROFILES NAME=\"TProfilesEditorForm.profiles\" "
        "SYSUSER_ID=\"7\"><PARAM_VALUE><![CDATA[<PROFILES><PROFILE>Группы<![CDATA[GroupMode=True,"
        "NegativeAmtColor=255]]]]><![CDATA[></PROFILE></PROFILES>]]></PARAM_VALUE></PROFILES></PUBLIC>");
    // After a successful write the profiles no longer count as modified, so a second release has
    // nothing to send.
    frame.Release();
    frame.Free();
    EXPECT_EQ(Saves().size(), 1u) << "written once; freeing the frame writes nothing";
}

TEST_F(ProfileSetupTest, FreeingTheFrameWritesNothing) {
    mub2::TTfr_ProfileSetup* frame = Make(cTwo);
    frame->actDelete->Execute();
    // The dialog owns the frame and frees it too. Changes are written by Release, so without that
    // call the deletion above is dropped.
    Dialog->Free();
    // The form is gone, and the pointer is cleared so that it cannot be used by mistake.
    Dialog = nullptr;
    EXPECT_TRUE(Saves().empty());
}

TEST_F(ProfileSetupTest, SettingsHoldingTheEndOfACDataSectionReadBackExactly) {
    // Holds the end mark of a CDATA section twice, markup, and "&amp;" as literal text. It must
    // come back character by character, so the entity may not turn into a plain ampersand.
    const String settings = "A=x]]>y,B=<PROFILES/>]]]]>,C=\"&amp;\"";
    mub2::TTfr_ProfileSetup& frame = *Make(String("<PROFILES/>"));
    UI().AnswerInput("Странный <профиль> & ]]>");
    frame.Add(settings);
    EXPECT_EQ(frame.GetParams(), settings);
    frame.Release();
    ASSERT_EQ(Saves().size(), 1u);
    // The server keeps the value; the next dialog reads it back.
    mub2::TTfr_ProfileSetup& again = *Make(SavedValue(Saves()[0]));
    EXPECT_EQ(Names(again), (std::vector<String>{"Странный <профиль> & ]]>"}));
    EXPECT_EQ(again.GetParams(), settings);
    // Reading splits and joins sections but must not make the document look changed, or each
    // opening of the dialog would lead to a needless save.
    EXPECT_FALSE(again.Modified());
}

TEST_F(ProfileSetupTest, AProfileWithoutANameNodeIsListedEmptyAndCanBeNamed) {
    mub2::TTfr_ProfileSetup& frame = *Make(String("<PROFILES><PROFILE><![CDATA[A=1]]></PROFILE></PROFILES>"));
    EXPECT_EQ(Names(frame), (std::vector<String>{""}));
    EXPECT_EQ(frame.GetParams(), "A=1");
    UI().AnswerInput("Назван");
    frame.Save(frame.GetParams());
    // The missing name node is added before the settings, the same order as in other profiles.
    EXPECT_EQ(frame.Profile.XML(), "<PROFILES><PROFILE>Назван<![CDATA[A=1]]></PROFILE></PROFILES>");
}

TEST_F(ProfileSetupTest, AFailedWriteIsShownAndTheChangesStayForTheNextRelease) {
    // The latest rule answers first: one refusal, then the saves go through.
    Server().OnError("PUBLIC", "save_profiles", 5001, "Нет прав", 1);
    mub2::TTfr_ProfileSetup& frame = *Make(cTwo);
    frame.actDelete->Execute();
    // Release reports the refusal in a message box, and this answer closes it.
    UI().Answer(vcl::IDOK);
    EXPECT_NO_THROW(frame.Release());
    ASSERT_EQ(UI().Questions().size(), 1u);
    EXPECT_NE(UI().Questions()[0].Text.find("Нет прав"), String::npos) << UI().Questions()[0].Text;
    // The deletion is still pending after the refusal, which is why the next Release sends it
    // again.
    EXPECT_TRUE(frame.Modified());
    frame.Release();
    // The refused request is recorded too: one refused and one accepted make two.
    EXPECT_EQ(Saves().size(), 2u);
    EXPECT_FALSE(frame.Modified());
    // A fresh change is made first, so that there is something to write; cTwo had two profiles and
    // one is left to delete. The refusal rule is set again because the first was good for one
    // request.
    EXPECT_THROW(
        {
            frame.actDelete->Execute();
            Server().OnError("PUBLIC", "save_profiles", 5001, "Нет прав", 1);
            frame.SaveProfiles();
        },
        ril::ENError)
        << "SaveProfiles itself passes the failure on";
}

}  // namespace profiletest
