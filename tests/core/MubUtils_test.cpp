// The shared interface routines, over the scripted user, the scripted server and a system module
// loaded from it: the hourglass, questions and notices, the date prompt, the KPP, description and
// required-control checks, properties by name, grid columns, reference edits, character counters,
// date and amount fields, strings and the default responsible persons.
#include "Mub2SorPack/core/MubUtils.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "Mub2SorPack/core/InputDate_Form.h"
#include "mub_lib_rt/QvFieldLabel.h"
#include "mub_lib_rt/QvUtils.h"
#include "rilpack/NDBGrid.h"
#include "rilpack/NDataSet.h"
#include "rilpack/NError.h"
#include "rtl/Classes.h"
#include "sorpack/RefEdit.h"
#include "sorpack/SysDM.h"
#include "testkit/PackageFixture.h"
#include "vcl/Cursor.h"
#include "vcl/DBFields.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/TypInfo.h"

namespace mub2 {
namespace {

using Param = std::pair<String, String>;

// A data set over a client-side store with the given fields, open.
class TTable {
public:
    // The fields must be defined in the store before the data set is attached and opened, since
    // the data set takes its fields from there. Strings get a size of 2000 and the other types 0.
    // Store and data set belong to Owner, so this class frees nothing and its pointers are good
    // for as long as Owner lives.
    TTable(vcl::TComponent* Owner, const std::vector<std::pair<String, ril::TNDataType>>& Fields) {
        Store = vcl::Create<ril::TNDataStore>(Owner);
        for (const auto& [name, type] : Fields)
            Store->AddFieldDef(name, type, type == ril::ndtString ? 2000 : 0);
        DataSet = vcl::Create<ril::TNDataSet>(Owner);
        DataSet->SetDataStore(Store);
        DataSet->Open();
    }
    // The lookup goes by name on each call, so tests keep no field pointers of their own unless
    // they need the typed field.
    vcl::TField* Field(const String& Name) const { return DataSet->FieldByName(Name); }

    ril::TNDataStore* Store;
    ril::TNDataSet* DataSet;
};

// A data link that writes down the fields whose control it is asked to focus.
class TFocusLink : public vcl::TDataLink {
public:
    // Requests are kept in order and repeats are not merged: two refused checks on the same field
    // leave two entries.
    std::vector<vcl::TField*> Focused;

protected:
    // A focus request for a field reaches the links of its data source. This override records it,
    // so a test needs no visible control to see that the field was to be focused.
    void FocusControl(vcl::TField* Field) override { Focused.push_back(Field); }
};

// Base of the fixtures below. It gives a test a system module to read parameters and the working
// date from, and one owner for the components the test creates. Fixtures that derive from it must
// run its SetUp first, because they create their components under Owner.
class MubUtilsTest : public testkit::PackageFixture {
protected:
    void SetUp() override {
        // The screen cursor is global, so it is set to a known value before the test and again
        // after it.
        vcl::SetScreenCursor(vcl::crDefault);
        Sys = vcl::Create<sor::TSysDM>(vcl::Application);
        // The routines under test reach parameters and the working date through this global, so it
        // has to point at the new module before any of them runs.
        sor::SysDM = Sys;
        Owner = vcl::Create<vcl::TComponent>(vcl::Application);
    }
    void TearDown() override {
        // A test that stops halfway may leave the hourglass on; the next one must not inherit it.
        vcl::SetScreenCursor(vcl::crDefault);
        testkit::PackageFixture::TearDown();
    }

    // The server's system parameters, read by the system module.
    void SetParams(const std::vector<Param>& Params) {
        auto& table = Server().Provider("SYSPARAMS");
        // The given list replaces the former one. A loop over cases can therefore call SetParams
        // again, and an empty list leaves all parameters unset.
        table.Clear();
        Integer id = 1;
        for (const auto& [name, value] : Params) {
            // Ids count up from 1 in the order of the list, which keeps the rows distinct.
            const String n = rtl::IntToStr(id++);
            table.AddRow({{"ID", n}, {"VERSION", "1"}, {"NAME", name}, {"VALUE", value}});
        }
        // The rows changed on the server's side, and the module has to fetch them again before a
        // routine can see the new values.
        Sys->SysParams->Refetch();
    }

    sor::TSysDM* Sys = nullptr;
    vcl::TComponent* Owner = nullptr;
};

// ---- The hourglass ----

TEST_F(MubUtilsTest, TheHourglassStaysUntilTheOutermostWaitOff) {
    // The nesting depth goes 1, 2, 1, 0 through this test. The cursor goes back at 0, so a routine
    // that waits inside another waiting routine does not end the outer hourglass.
    WaitOn();
    EXPECT_EQ(vcl::ScreenCursor(), vcl::crHourGlass);
    WaitOn();
    WaitOff();
    EXPECT_EQ(vcl::ScreenCursor(), vcl::crHourGlass);
    WaitOff();
    EXPECT_EQ(vcl::ScreenCursor(), vcl::crDefault);
}

TEST_F(MubUtilsTest, EveryWaitOnShowsTheHourglassAgain) {
    WaitOn();
    vcl::SetScreenCursor(vcl::crArrow);  // something else changed the cursor meanwhile
    // The depth is already 1 here, yet the call sets the cursor again. A WaitOn that acted at
    // depth 0 alone would leave the arrow showing.
    WaitOn();
    EXPECT_EQ(vcl::ScreenCursor(), vcl::crHourGlass);
    WaitOff();
    WaitOff();
    EXPECT_EQ(vcl::ScreenCursor(), vcl::crDefault);
}

// The depth must not fall below zero. If the two stray calls took it to -2, the WaitOn after them
// would make it -1 and the pair would no longer end at zero. With the floor, the depth is 0 after
// the stray calls, 1 after WaitOn and 0 again after WaitOff.
TEST_F(MubUtilsTest, AStrayWaitOffNeitherChangesTheCursorNorKeepsTheNextHourglass) {
    vcl::SetScreenCursor(vcl::crArrow);
    WaitOff();
    EXPECT_EQ(vcl::ScreenCursor(), vcl::crArrow);
    WaitOff();
    WaitOn();
    EXPECT_EQ(vcl::ScreenCursor(), vcl::crHourGlass);
    WaitOff();
    EXPECT_EQ(vcl::ScreenCursor(), vcl::crDefault);
}

TEST_F(MubUtilsTest, TheHourglassGoesWhenAnErrorPassesThroughNestedScopes) {
    // TWaitCursor ties WaitOn and WaitOff to a scope, so the error needs no handler to restore the
    // cursor. The inner block takes the depth to 2 and back to 1.
    const auto failingWork = [] {
        TWaitCursor outer;
        {
            TWaitCursor inner;
            EXPECT_EQ(vcl::ScreenCursor(), vcl::crHourGlass);
        }
        EXPECT_EQ(vcl::ScreenCursor(), vcl::crHourGlass);
        // With this object two scopes are open at the throw. Unwinding destroys both, and the
        // depth goes from 2 to 0.
        TWaitCursor again;
        throw rtl::Exception("сбой");
    };
    EXPECT_THROW(failingWork(), rtl::Exception);
    EXPECT_EQ(vcl::ScreenCursor(), vcl::crDefault);
    // The count is back at zero: one pair ends with the default cursor.
    WaitOn();
    WaitOff();
    EXPECT_EQ(vcl::ScreenCursor(), vcl::crDefault);
}

// ---- Questions and notices ----

TEST_F(MubUtilsTest, ConfirmIsTrueOnlyForYes) {
    // Cancel is among the cases because it has to count as a refusal, just like No.
    const std::pair<Integer, bool> cases[] = {{vcl::IDYES, true}, {vcl::IDNO, false}, {vcl::IDCANCEL, false}};
    for (const auto& [button, expected] : cases) {
        // The answer must be scripted before the call, since Confirm waits for it and returns what
        // it means.
        UI().Answer(button);
        EXPECT_EQ(Confirm("Удалить строку?"), expected) << button;
    }
    ASSERT_EQ(UI().Questions().size(), 3u);
    EXPECT_EQ(UI().Questions()[0].Text, "Удалить строку?");
    EXPECT_EQ(UI().Questions()[0].Caption, "Подтверждение");
    EXPECT_EQ(UI().Questions()[0].Flags, vcl::MB_YESNO | vcl::MB_ICONQUESTION);
}

TEST_F(MubUtilsTest, NoticesShowTheirIconWithOK) {
    // The three routines have the same signature, so a function object lets one loop body check
    // all of them. Caption and Flags are what tells the notices apart.
    struct Case {
        std::function<void(const String&)> Routine;
        String Caption;
        Integer Flags;
    };
    const Case cases[] = {
        {Inform, "Информация", vcl::MB_OK | vcl::MB_ICONINFORMATION},
        {Warn, "Предупреждение", vcl::MB_OK | vcl::MB_ICONWARNING},
        {ErrorDlg, "Ошибка", vcl::MB_OK | vcl::MB_ICONERROR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Caption);
        UI().Answer(vcl::IDOK);
        c.Routine("Документ сохранён");
        // Questions pile up over the loop, so the one just asked is the last.
        const auto& q = UI().Questions().back();
        EXPECT_EQ(q.Text, "Документ сохранён");
        EXPECT_EQ(q.Caption, c.Caption);
        EXPECT_EQ(q.Flags, c.Flags);
    }
}

// ---- The date prompt ----

TEST_F(MubUtilsTest, InputDateStartsAtTheWorkingDateAndGivesTheDateOnOK) {
    // The working date differs from the date passed in below, which shows that the prompt starts
    // from the former: the edit reads 15.03.2024, not 01.01.2000.
    Sys->SetCurDate(rtl::EncodeDate(2024, 3, 15));
    const Integer formsBefore = vcl::Screen.FormCount();
    // This handler runs in place of the user while InputDate waits for the dialog, and what it
    // returns is taken as the modal result. The cast to a reference throws if some other form is
    // shown.
    UI().AnswerModal([&](vcl::TCustomForm& Form) {
        auto& dialog = dynamic_cast<TInputDateForm&>(Form);
        EXPECT_EQ(dialog.Caption(), "Введите дату утверждения бюджета");
        EXPECT_EQ(dialog.edtApproveBudgetDate->Text(), "15.03.2024");
        // The edit is emptied first, so that the typed text is the whole text and does not join
        // the preset date.
        dialog.edtApproveBudgetDate->SetText("");
        dialog.edtApproveBudgetDate->TypeText("01.04.2024");
        dialog.OKButton->Click();
        return dialog.ModalResult();
    });
    // The starting value is neither the working date nor the typed one, so the result can have
    // come from the dialog alone.
    TDateTime date = rtl::EncodeDate(2000, 1, 1);
    EXPECT_TRUE(InputDate("Введите дату утверждения бюджета", date));
    EXPECT_EQ(date, rtl::EncodeDate(2024, 4, 1));
    EXPECT_EQ(vcl::Screen.FormCount(), formsBefore);  // the dialog is freed
}

TEST_F(MubUtilsTest, InputDateLeavesTheDateAloneUnlessOK) {
    Sys->SetCurDate(rtl::EncodeDate(2024, 3, 15));
    const TDateTime given = rtl::EncodeDate(2000, 1, 1);
    // Отмена, the close box (no result) and a result other than OK.
    UI().AnswerModal([](vcl::TCustomForm& Form) {
        auto& dialog = dynamic_cast<TInputDateForm&>(Form);
        // A valid new date is entered before cancelling, so it is the cancel and not a bad text
        // that keeps the given date.
        dialog.edtApproveBudgetDate->SetText("01.04.2024");
        dialog.CancelButton->Click();
        return dialog.ModalResult();
    });
    // The three scripted answers are used up in order, one for each call in the loop. The mrYes
    // case shows that an affirmative result is not enough: it has to be mrOk.
    UI().AnswerModal(vcl::mrNone);
    UI().AnswerModal(vcl::mrYes);
    for (int i = 0; i < 3; ++i) {
        TDateTime date = given;
        EXPECT_FALSE(InputDate("Дата", date)) << i;
        EXPECT_EQ(date, given) << i;
    }
    // Each call showed one dialog and did not ask again after being refused.
    EXPECT_EQ(UI().ModalForms(), (std::vector<String>{"TInputDateForm", "TInputDateForm", "TInputDateForm"}));
}

TEST_F(MubUtilsTest, InputDateWithATextThatIsNoDateRaisesAndFreesTheDialog) {
    const Integer formsBefore = vcl::Screen.FormCount();
    UI().AnswerModal([](vcl::TCustomForm& Form) {
        // January has 31 days, so the text has the form of a date but names none. Returning mrOk
        // directly gets past the dialog, and the conversion then fails in InputDate. The error
        // reaches the caller with the date still 0 and the dialog freed.
        dynamic_cast<TInputDateForm&>(Form).edtApproveBudgetDate->SetText("32.01.2024");
        return vcl::mrOk;
    });
    TDateTime date = 0;
    EXPECT_THROW(InputDate("Дата", date), rtl::EConvertError);
    EXPECT_EQ(date, 0);
    EXPECT_EQ(vcl::Screen.FormCount(), formsBefore);
}

// ---- KPP checks ----

TEST_F(MubUtilsTest, TheRecipientsKppMustHoldNineCharactersWhenTheParameterSaysSo) {
    auto* form = vcl::Create<vcl::TForm>(Owner);
    auto* edit = vcl::Create<vcl::TEdit>(form);
    edit->SetParent(form);
    // The second edit holds the focus before each check, so that a moved focus can be told from
    // one that was there already.
    auto* other = vcl::Create<vcl::TEdit>(form);
    other->SetParent(form);
    struct Case {
        const char* Param;  // nullptr: unset
        bool Enabled;
        bool Skip;
        const char* Text;
        bool Raises;
    };
    // The rule applies when the parameter is exactly "1", the edit is enabled and Skip is false.
    // Then 8, 10 and 0 characters raise, while nine of any kind pass, nine blanks included. Length
    // is counted in characters and without trimming: " 77010100" has nine, and so has the Cyrillic
    // text, though it takes 18 bytes. The value " 1" with its leading blank does not switch the
    // rule on.
    const Case cases[] = {
        {"1", true, false, "77010100", true},   {"1", true, false, "7701010011", true},
        {"1", true, false, "", true},           {"1", true, false, "770101001", false},
        {"1", true, false, "         ", false}, {"1", true, false, "ЖЖЖЖЖЖЖЖЖ", false},
        {"1", true, false, " 77010100", false}, {"1", false, false, "1", false},
        {"1", true, true, "1", false},          {"0", true, false, "1", false},
        {" 1", true, false, "1", false},        {nullptr, true, false, "1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        // A null Param stands for a parameter that does not exist, which is a different case from
        // one holding "0".
        SetParams(c.Param ? std::vector<Param>{{"ufk.KPP_recipient_9_symbol", c.Param}}
                          : std::vector<Param>{});
        edit->SetEnabled(c.Enabled);
        edit->SetText(c.Text);
        // Focus and the recorded request are reset for each case, because a case that raises
        // leaves both on the edit.
        form->SetActiveControl(other);
        qv::ResetFocusAlwaysRequest();
        const String label = String(c.Param ? c.Param : "(unset)") + " '" + c.Text + "'";
        if (c.Raises) {
            try {
                CheckKppRecipient9Symbol(c.Skip, *edit);
                ADD_FAILURE() << "no error: " << label;
            } catch (const rtl::Exception& e) {
                EXPECT_STREQ(e.what(), "Поле КПП получателя должно содержать 9 символов") << label;
            }
            // A refusal does three things: it raises, makes the edit active and leaves a focus
            // request for it with Flag false.
            EXPECT_EQ(form->ActiveControl(), edit) << label;
            EXPECT_EQ(qv::LastFocusAlwaysRequest().Control, edit) << label;
            EXPECT_FALSE(qv::LastFocusAlwaysRequest().Flag) << label;
        } else {
            EXPECT_NO_THROW(CheckKppRecipient9Symbol(c.Skip, *edit)) << label;
            // A check that passes must leave the focus where it was.
            EXPECT_EQ(form->ActiveControl(), other) << label;
        }
    }
}

TEST_F(MubUtilsTest, AKppOfNineCharactersOrZeroPassesWithoutReadingTheParameter) {
    // The null module serves as a detector. "0" and nine characters are accepted before any
    // parameter is read, while "00" gets as far as the read and so ends in an assertion failure.
    sor::SysDM = nullptr;  // reading a parameter now would fail
    EXPECT_NO_THROW(ValidateKppSysParams("0"));
    EXPECT_NO_THROW(ValidateKppSysParams("770101001"));
    EXPECT_NO_THROW(ValidateKppSysParams("ЖЖЖЖЖЖЖЖЖ"));
    EXPECT_THROW(ValidateKppSysParams("00"), rtl::EAssertionFailed);
    // The EXPECT macros let the test go on after a failure, so this line is reached in either case
    // and the global does not stay null.
    sor::SysDM = Sys;
}

// The parameter chooses what happens to a KPP that is neither "0" nor nine characters long. Unset,
// "1" and the unreadable "abc" ask the user; "2" raises without asking; "3" and "0" let the value
// through without a word.
TEST_F(MubUtilsTest, AnotherKppActsByTheControlMode) {
    const String error = "Поле \"КПП\" должно иметь значение \"0\" или равно 9 символам";
    const String question = error + ". Продолжить?";
    struct Case {
        const char* Mode;  // nullptr: unset
        const char* Kpp;
        Integer Answer;  // 0: no question
        bool Raises;
    };
    // When the user is asked, No is the answer that raises; Yes and Cancel both go on. This
    // differs from CheckDescription, where Cancel refuses too.
    const Case cases[] = {
        {nullptr, "", vcl::IDNO, true},
        {nullptr, "77010100", vcl::IDYES, false},
        {"1", "7701010011", vcl::IDNO, true},
        {"1", "00", vcl::IDCANCEL, false},
        {"abc", "1", vcl::IDNO, true},
        {"2", "1", 0, true},
        {"3", "1", 0, false},
        {"0", "", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Answer);
        SetParams(c.Mode ? std::vector<Param>{{"org.control_KPP_length", c.Mode}} : std::vector<Param>{});
        // The list of questions grows over the whole loop, so the check below looks at its growth,
        // which is 1 or 0.
        const std::size_t asked = UI().Questions().size();
        // An answer is scripted just for the cases that ask, so none is left over for a later
        // case.
        if (c.Answer) UI().Answer(c.Answer);
        const String label = String(c.Mode ? c.Mode : "(unset)") + " '" + c.Kpp + "'";
        if (c.Raises) {
            try {
                ValidateKppSysParams(c.Kpp);
                ADD_FAILURE() << "no error: " << label;
            } catch (const rtl::Exception& e) {
                // The error text is the question without its closing "Продолжить?".
                EXPECT_EQ(e.Message(), error) << label;
            }
        } else {
            EXPECT_NO_THROW(ValidateKppSysParams(c.Kpp)) << label;
        }
        // ASSERT stops the test on a wrong count, so that back() below is not called on an empty
        // list.
        ASSERT_EQ(UI().Questions().size(), asked + (c.Answer ? 1 : 0)) << label;
        if (c.Answer) {
            EXPECT_EQ(UI().Questions().back().Text, question);
            EXPECT_EQ(UI().Questions().back().Flags, 68);
        }
    }
}

// ---- Controls and properties ----

TEST_F(MubUtilsTest, ControlListsAreShownAndEnabledPassingOverNil) {
    auto* form = vcl::Create<vcl::TForm>(Owner);
    auto* edit = vcl::Create<vcl::TEdit>(form);
    auto* label = vcl::Create<vcl::TLabel>(form);
    // SetCtrlsVisEn changes both properties of a control and SetCtrlsEnabled just one: the label
    // is enabled again below while it stays hidden. A null entry is skipped, and the entries after
    // it are still handled.
    SetCtrlsVisEn(false, {edit, nullptr, label});
    EXPECT_FALSE(edit->Visible());
    EXPECT_FALSE(edit->Enabled());
    EXPECT_FALSE(label->Visible());
    EXPECT_FALSE(label->Enabled());
    SetCtrlsEnabled(true, {nullptr, label});
    EXPECT_TRUE(label->Enabled());
    EXPECT_FALSE(label->Visible());
    EXPECT_FALSE(edit->Enabled());
    SetCtrlsVisEn(true, {edit});
    EXPECT_TRUE(edit->Visible());
    EXPECT_TRUE(edit->Enabled());
    // An empty list is allowed and must simply do nothing.
    SetCtrlsEnabled(false, {});
}

TEST_F(MubUtilsTest, ObjectsAreShownThroughTheirPublishedVisible) {
    auto* edit = vcl::Create<vcl::TEdit>(Owner);
    auto* grid = vcl::Create<ril::TNDBGrid>(Owner);
    ril::TNColumn& column = grid->AddColumn("CODE");
    TTable table(Owner, {{"CODE", ril::ndtString}});
    vcl::TField* field = table.Field("CODE");
    // An edit, a grid column and a data field go into one list. They are reached through the
    // published property by its name, so the caller does not sort them by class.
    SetObjectsVisibility(false, {edit, nullptr, &column, field});
    EXPECT_FALSE(edit->Visible());
    EXPECT_FALSE(column.Visible());
    // A column has two flags, Visible and ColumnVisible, and both have to follow the setting.
    EXPECT_FALSE(column.ColumnVisible());
    EXPECT_FALSE(field->Visible());
    SetObjectsVisibility(true, {&column});
    EXPECT_TRUE(column.Visible());
    EXPECT_TRUE(column.ColumnVisible());
    // An object without a published Visible stops the walk; those before it are changed.
    auto* source = vcl::Create<vcl::TDataSource>(Owner);
    try {
        // The order matters here: the edit stands before the data source and is shown, the field
        // stands after it and stays hidden. The walk does not undo what it did before the error.
        SetObjectsVisibility(true, {edit, source, field});
        FAIL() << "no error";
    } catch (const vcl::EPropertyError& e) {
        EXPECT_STREQ(e.what(), "Property Visible does not exist");
    }
    EXPECT_TRUE(edit->Visible());
    EXPECT_FALSE(field->Visible());
}

TEST_F(MubUtilsTest, PropertiesAreReadByName) {
    auto* edit = vcl::Create<vcl::TEdit>(Owner);
    edit->SetText("7701");
    edit->SetColor(vcl::clYellow);
    // This marker shows whether a failed read leaves the caller's variable alone; it must still be
    // there after the two reads that return false.
    Variant value("untouched");
    EXPECT_TRUE(getPropValue(edit, "Text", value));
    EXPECT_EQ(value.AsString(), "7701");
    // Property names are matched without regard to case, so "color" finds Color.
    EXPECT_TRUE(getPropValue(edit, "color", value));
    EXPECT_EQ(value.AsInteger(), vcl::clYellow);
    EXPECT_TRUE(getPropValue(edit, "Enabled", value));
    EXPECT_EQ(value.VarType(), rtl::varBoolean);
    EXPECT_TRUE(value.AsBoolean());
    // An enumerated property comes back as the name of its value, not as a number.
    EXPECT_TRUE(getPropValue(edit, "Align", value));
    EXPECT_EQ(value.AsString(), "alNone");
    value = Variant("untouched");
    EXPECT_FALSE(getPropValue(edit, "DataSource", value));
    // A null object counts as one without the property: the answer is false and nothing is raised.
    EXPECT_FALSE(getPropValue(nullptr, "Text", value));
    EXPECT_EQ(value.AsString(), "untouched");

    // Object properties come back as objects.
    TTable table(Owner, {{"ID", ril::ndtLargeInt}});
    auto* source = vcl::Create<vcl::TDataSource>(Owner);
    source->SetDataSet(table.DataSet);
    auto* refEdit = vcl::Create<sor::TExDBReferenceEdit>(Owner);
    refEdit->SetDataSource(source);
    // The type of the last argument picks the overload: a Variant asks for a plain value, an
    // object pointer for an object.
    rtl::TObject* object = nullptr;
    EXPECT_TRUE(getPropValue(refEdit, "DataSource", object));
    EXPECT_EQ(object, source);
    EXPECT_FALSE(getPropValue(edit, "DataSource", object));
    EXPECT_EQ(object, source);
    // A property of the wrong kind is told apart from a missing one. Missing gives false; present
    // but not convertible to what the caller asked for raises.
    EXPECT_THROW(getPropValue(refEdit, "DataSource", value), vcl::EPropertyConvertError);
    EXPECT_THROW(getPropValue(refEdit, "Text", object), vcl::EPropertyConvertError);
}

TEST_F(MubUtilsTest, PropertiesAreSetByNameWhereTheObjectHasThem) {
    auto* label = vcl::Create<vcl::TLabel>(Owner);
    auto* edit = vcl::Create<vcl::TEdit>(Owner);
    SetObjectsProperty(label, "Caption", Variant("Дата:"));
    // The text is converted to the type of the property, so "False" becomes a Boolean here and
    // "120" an integer on the next line.
    SetObjectsProperty(edit, "Visible", Variant("False"));
    SetObjectsProperty(edit, "Width", Variant("120"));
    // A missing property and a null object are passed over in silence. A property that exists but
    // cannot take the value, such as Visible given "Maybe", raises.
    SetObjectsProperty(edit, "Caption", Variant("nothing happens"));
    SetObjectsProperty(nullptr, "Caption", Variant("nothing happens"));
    EXPECT_EQ(label->Caption(), "Дата:");
    EXPECT_FALSE(edit->Visible());
    EXPECT_EQ(edit->Width(), 120);
    EXPECT_EQ(edit->Text(), "");
    EXPECT_THROW(SetObjectsProperty(edit, "Visible", Variant("Maybe")), vcl::EPropertyConvertError);

    // Data sources are handed to every component that has the property, typed.
    TTable table(Owner, {{"ID", ril::ndtLargeInt}, {"FIO", ril::ndtString}});
    auto* source = vcl::Create<vcl::TDataSource>(Owner);
    source->SetDataSet(table.DataSet);
    auto* person = vcl::Create<sor::TExDBReferenceEdit>(Owner);
    auto* plain = vcl::Create<sor::TDBReferenceEdit>(Owner);
    // The label has no such property and one entry is null. Both are skipped, so one list can mix
    // components with and without a data source.
    SetObjectListProperty("DataSource", source, {person, label, nullptr, plain});
    SetObjectListProperty("AlterDataSource", source, {person, label, plain});
    EXPECT_EQ(person->DataSource(), source);
    EXPECT_EQ(person->AlterDataSource(), source);
    EXPECT_EQ(plain->DataSource(), source);
    // The cast gives the null the type of an object pointer, so the overload for objects is called
    // and clears the reference.
    SetObjectsProperty(person, "AlterDataSource", static_cast<rtl::TObject*>(nullptr));
    EXPECT_EQ(person->AlterDataSource(), nullptr);
    // The property is typed: a data set is an object, but no data source, so it is refused and the
    // earlier source stays in place.
    EXPECT_THROW(SetObjectsProperty(person, "DataSource", table.DataSet), vcl::EPropertyConvertError);
    EXPECT_EQ(person->DataSource(), source);
    // An object property takes no number, and a text property no object.
    EXPECT_THROW(SetObjectsProperty(person, "DataSource", Variant(12345)), vcl::EPropertyConvertError);
    EXPECT_THROW(SetObjectsProperty(person, "DataField", source), vcl::EPropertyConvertError);
    // Enabled exists on controls and on the data source alike, so one call switches off all three.
    SetObjectListProperty("Enabled", Variant(false), {label, source, plain});
    EXPECT_FALSE(label->Enabled());
    EXPECT_FALSE(source->Enabled());
    EXPECT_FALSE(plain->Enabled());
}

// ---- Grid columns ----

// A grid over a closed data set with the month amounts and quarter totals, one column per month and
// quarter, and a second column of January.
class MonthGridTest : public MubUtilsTest {
protected:
    // The base SetUp has to run first because the components below need Owner. The data set is
    // never opened here, since titles and visibility need the fields and columns but no rows.
    void SetUp() override {
        MubUtilsTest::SetUp();
        DataSet = vcl::Create<ril::TNDataSet>(Owner);
        // The format pads the month to two digits, so month 1 gives M_01_AMT and month 12 gives
        // M_12_AMT.
        for (Integer m = 1; m <= 12; ++m)
            vcl::NewField<vcl::TCurrencyField>(Owner, DataSet, rtl::Format("M_%.2d_AMT", m), "");
        for (Integer q = 1; q <= 4; ++q) {
            // The quarter fields are created without a data set, so that they are marked as
            // calculated before they join it.
            auto* f = vcl::NewField<vcl::TCurrencyField>(Owner, nullptr, "calc_Q" + rtl::IntToStr(q), "");
            f->SetFieldKind(vcl::fkCalculated);
            f->SetDataSet(DataSet);
        }
        Source = vcl::Create<vcl::TDataSource>(Owner);
        Source->SetDataSet(DataSet);
        Grid = vcl::Create<ril::TNDBGrid>(Owner);
        Grid->SetDataSource(Source);
        // Months start with the even ones visible and the odd ones hidden, so a mode that shows or
        // hides them all has to change some. The second quarter starts hidden as a mark that
        // quarter visibility is left alone.
        for (Integer m = 1; m <= 12; ++m)
            Grid->AddColumn(rtl::Format("M_%.2d_AMT", m)).SetVisible(m % 2 == 0);
        for (Integer q = 1; q <= 4; ++q) Grid->AddColumn("calc_Q" + rtl::IntToStr(q)).SetVisible(q != 2);
        // The 17th column, index 16, names the January field a second time and in lower case. It
        // shows whether the search stops at the first match.
        Grid->AddColumn("m_01_amt");
    }
    // Columns stand in the order they were added: months at 0 to 11, quarters at 12 to 15. Month
    // 12 is at index 11 and quarter 4 at 12 + 4 - 1 = 15.
    ril::TNColumn* MonthColumn(Integer Month) const { return Grid->Column(Month - 1); }
    ril::TNColumn* QuarterColumn(Integer Quarter) const { return Grid->Column(12 + Quarter - 1); }

    ril::TNDataSet* DataSet = nullptr;
    vcl::TDataSource* Source = nullptr;
    ril::TNDBGrid* Grid = nullptr;
};

TEST_F(MonthGridTest, ModeOneTitlesByMonthAndQuarterAndHidesTheMonths) {
    // This mode writes the titles on the columns, where the other modes are checked through the
    // display labels of the fields.
    SetMonthQuart_Columns(*Grid, "1");
    EXPECT_EQ(MonthColumn(1)->Title().Caption(), "Январь");
    EXPECT_EQ(MonthColumn(12)->Title().Caption(), "Декабрь");
    EXPECT_EQ(QuarterColumn(1)->Title().Caption(), "I квартал");
    EXPECT_EQ(QuarterColumn(4)->Title().Caption(), "IV квартал");
    for (Integer m = 1; m <= 12; ++m) {
        EXPECT_FALSE(MonthColumn(m)->Visible()) << m;
        EXPECT_FALSE(MonthColumn(m)->ColumnVisible()) << m;
    }
    // Quarter columns get new titles but keep the visibility they had, so the second is still
    // hidden.
    for (Integer q = 1; q <= 4; ++q) EXPECT_EQ(QuarterColumn(q)->Visible(), q != 2) << q;
    // Only the first column of a month field is touched.
    EXPECT_TRUE(Grid->Column(16)->Visible());
    EXPECT_TRUE(Grid->Column(16)->ColumnVisible());
}

TEST_F(MonthGridTest, OtherModesTitleOnTwoLevelsAndShowTheMonths) {
    for (const char* mode : {"2", "0", "-3"}) {
        // Mode "1" hides the months at the start of each round, so the mode tested next has to
        // bring them back itself and cannot profit from the round before.
        SetMonthQuart_Columns(*Grid, "1");
        SetMonthQuart_Columns(*Grid, mode);
        // The bar splits the title into two levels, quarter above month. Months 1 to 3 go under
        // the first quarter, month 4 opens the second and month 12 ends the fourth. The quarter's
        // own column takes the lower title "Итого".
        EXPECT_EQ(DataSet->FieldByName("M_01_AMT")->DisplayLabel(), "I квартал|Январь") << mode;
        EXPECT_EQ(DataSet->FieldByName("M_03_AMT")->DisplayLabel(), "I квартал|Март") << mode;
        EXPECT_EQ(DataSet->FieldByName("M_04_AMT")->DisplayLabel(), "II квартал|Апрель") << mode;
        EXPECT_EQ(DataSet->FieldByName("M_12_AMT")->DisplayLabel(), "IV квартал|Декабрь") << mode;
        EXPECT_EQ(DataSet->FieldByName("calc_Q3")->DisplayLabel(), "III квартал|Итого") << mode;
        for (Integer m = 1; m <= 12; ++m) {
            EXPECT_TRUE(MonthColumn(m)->Visible()) << m;
            EXPECT_TRUE(MonthColumn(m)->ColumnVisible()) << m;
        }
        for (Integer q = 1; q <= 4; ++q) EXPECT_EQ(QuarterColumn(q)->Visible(), q != 2) << q;
    }
}

TEST_F(MonthGridTest, TheModeMustBeAnIntegerAndEveryFieldMustBeThere) {
    // The mode is read as an integer before any column is changed: the month 2 column, which "1"
    // would hide, is still visible after both errors.
    EXPECT_THROW(SetMonthQuart_Columns(*Grid, "x"), rtl::EConvertError);
    EXPECT_THROW(SetMonthQuart_Columns(*Grid, ""), rtl::EConvertError);
    EXPECT_TRUE(MonthColumn(2)->Visible());
    // Taking one field out of the data set makes its lookup fail. The fields are needed in this
    // mode too, although its titles are set on the columns.
    DataSet->FieldByName("calc_Q4")->SetDataSet(nullptr);
    EXPECT_THROW(SetMonthQuart_Columns(*Grid, "1"), vcl::EDatabaseError);
    // Without a data source there is no data set to search, which is reported as an assertion
    // failure, not as a database error.
    Grid->SetDataSource(nullptr);
    EXPECT_THROW(SetMonthQuart_Columns(*Grid, "1"), rtl::EAssertionFailed);
}

TEST_F(MonthGridTest, AColumnIsShownOrHiddenByName) {
    // The name is given in lower case and still finds the calc_Q2 column.
    SetColumnVisible(*Grid, "calc_q2", true);
    EXPECT_TRUE(QuarterColumn(2)->Visible());
    EXPECT_TRUE(QuarterColumn(2)->ColumnVisible());
    SetColumnVisible(*Grid, "M_02_AMT", false);
    EXPECT_FALSE(MonthColumn(2)->Visible());
    EXPECT_FALSE(MonthColumn(2)->ColumnVisible());
    SetColumnVisible(*Grid, "M_13_AMT", false);  // no such column: nothing
    // The second quarter was switched on above and the others began visible, so all four now show
    // and the unknown name has changed none.
    for (Integer q = 1; q <= 4; ++q) EXPECT_TRUE(QuarterColumn(q)->Visible()) << q;
}

// ---- Reference edits ----

TEST_F(MubUtilsTest, ReferenceParametersAreAppendedWithOneComma) {
    struct Case {
        const char* Old;
        const char* Added;
        const char* Expected;
    };
    // A comma goes in between when there is old text and the addition does not begin with one:
    // "ACC_Types=2" gives the same single comma for "MULTISELECT=1" and ",ESTIMATES". Empty old
    // text takes the addition as it stands. Parameters are not compared, so a repeated one stands
    // twice, and an empty addition still leaves a comma behind, as in "A=1,".
    const Case cases[] = {
        {"", "MULTISELECT=1", "MULTISELECT=1"},
        {"", ",ESTIMATES", ",ESTIMATES"},
        {"ACC_Types=2", "MULTISELECT=1", "ACC_Types=2,MULTISELECT=1"},
        {"ACC_Types=2", ",ESTIMATES", "ACC_Types=2,ESTIMATES"},
        {"MULTISELECT=1", "MULTISELECT=1", "MULTISELECT=1,MULTISELECT=1"},
        {"A=1", "", "A=1,"},
    };
    auto* edit = vcl::Create<sor::TReferenceEdit>(Owner);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Old);
        edit->SetRefParams(c.Old);
        AddRefParams(*edit, c.Added);
        EXPECT_EQ(edit->RefParams(), c.Expected) << c.Old << " + " << c.Added;
    }
}

TEST_F(MubUtilsTest, ControlClearEmptiesAReadOnlyReferenceEditAndItsFields) {
    TTable table(Owner, {{"RESPPERSON_ID", ril::ndtLargeInt}, {"RESPPERSON_FIO", ril::ndtString}});
    // Fields accept values only while the data set is in an edit state, so this comes before the
    // assignments.
    table.DataSet->Edit();
    table.Field("RESPPERSON_ID")->SetAsInteger(5);
    table.Field("RESPPERSON_FIO")->SetAsString("Иванов И.И.");
    auto* source = vcl::Create<vcl::TDataSource>(Owner);
    source->SetDataSet(table.DataSet);
    auto* edit = vcl::Create<sor::TExDBReferenceEdit>(Owner);
    edit->SetDataSource(source);
    edit->SetDataField("RESPPERSON_ID");
    edit->SetAlterDataField("RESPPERSON_FIO");
    // The edit shows the alternative field, the name, while its value comes from the id field.
    // Clearing therefore has to empty both.
    EXPECT_EQ(edit->Text(), "Иванов И.И.");
    // The fields are filled again in each round because the round before emptied them.
    for (bool readOnly : {true, false}) {
        table.Field("RESPPERSON_ID")->SetAsInteger(5);
        table.Field("RESPPERSON_FIO")->SetAsString("Иванов И.И.");
        edit->SetReadOnly(readOnly);
        edit->Clear();  // a read-only edit does not clear itself
        if (readOnly) {
            EXPECT_EQ(table.Field("RESPPERSON_ID")->AsInteger(), 5);
        }
        ControlClear(*edit);
        EXPECT_TRUE(table.Field("RESPPERSON_ID")->IsNull()) << readOnly;
        EXPECT_TRUE(table.Field("RESPPERSON_FIO")->IsNull()) << readOnly;
        EXPECT_TRUE(edit->Value().IsNull()) << readOnly;
        EXPECT_EQ(edit->Text(), "") << readOnly;
        // ReadOnly is lifted for the clearing and then put back to what it was, so an editable
        // edit does not end up read-only.
        EXPECT_EQ(edit->ReadOnly(), readOnly);
    }
}

TEST_F(MubUtilsTest, ControlClearPutsReadOnlyBackWhenClearingFails) {
    TTable table(Owner, {{"ID", ril::ndtLargeInt}, {"FIO", ril::ndtString}});
    // Append and Post leave the data set browsing with one row. Writing to a field in that state
    // raises, which makes the clearing fail halfway.
    table.DataSet->Append();
    table.Field("ID")->SetAsInteger(5);
    table.DataSet->Post();  // browsing now
    auto* source = vcl::Create<vcl::TDataSource>(Owner);
    source->SetDataSet(table.DataSet);
    auto* edit = vcl::Create<sor::TExDBReferenceEdit>(Owner);
    edit->SetDataSource(source);
    edit->SetDataField("ID");
    edit->SetAlterDataField("FIO");
    edit->SetReadOnly(true);
    EXPECT_THROW(ControlClear(*edit), vcl::EDatabaseError);  // the alternative field is not in edit
    // The flag has to come back even though the error left ControlClear early; otherwise a failed
    // clearing would leave the edit open for typing.
    EXPECT_TRUE(edit->ReadOnly());
    // An edit without a data source has only itself to clear.
    auto* loose = vcl::Create<sor::TExDBReferenceEdit>(Owner);
    // With no fields behind it, the value and the text are held by the edit itself, and both have
    // to go.
    loose->SetValue(Variant(7));
    loose->SetText("7");
    loose->SetReadOnly(true);
    ControlClear(*loose);
    EXPECT_TRUE(loose->Value().IsNull());
    EXPECT_EQ(loose->Text(), "");
    EXPECT_TRUE(loose->ReadOnly());
}

// ---- Character counters ----

TEST_F(MubUtilsTest, TheNounOfACountIsDeclined) {
    // The last digit chooses the form: 1 takes "символ", 2 to 4 take "символа", the rest
    // "символов". The teens are the exception and look at the last two digits, so 11, 12 and 14
    // take "символов", and so do 111 and 112, while 101 and 22 follow their last digit. Zero and
    // negative counts give an empty text. The two blanks after the number belong to the expected
    // text.
    const std::pair<Integer, const char*> cases[] = {
        {0, ""},
        {1, " ( 1  символ )"},
        {21, " ( 21  символ )"},
        {101, " ( 101  символ )"},
        {3, " ( 3  символа )"},
        {22, " ( 22  символа )"},
        {104, " ( 104  символа )"},
        {5, " ( 5  символов )"},
        {10, " ( 10  символов )"},
        {11, " ( 11  символов )"},
        {12, " ( 12  символов )"},
        {14, " ( 14  символов )"},
        {19, " ( 19  символов )"},
        {20, " ( 20  символов )"},
        {111, " ( 111  символов )"},
        {112, " ( 112  символов )"},
        {-1, ""},
    };
    for (const auto& [count, expected] : cases) EXPECT_EQ(DeclineSimbol(count), expected) << count;
}

TEST_F(MubUtilsTest, OneLimitTurnsTheLabelRedWhenTheCountExceedsIt) {
    auto* label = vcl::Create<qv::TQvFieldLabel>(Owner);
    label->SetCaption("Назначение платежа");
    struct Case {
        Integer Count;
        Integer Limit;
        vcl::TColor Color;
    };
    // The limit itself is still allowed: 10 of 10 stays normal and 11 turns red. A limit of zero
    // or below means no limit, so 500 characters against 0 raise no alarm.
    const Case cases[] = {
        {11, 10, vcl::clRed},       {10, 10, vcl::clWindowText}, {500, 0, vcl::clWindowText},
        {5, -1, vcl::clWindowText}, {2, 1, vcl::clRed},          {0, 1, vcl::clWindowText},
    };
    for (const Case& c : cases) {
        // Green is neither of the expected colours, so each case proves that the routine sets the
        // colour, also when it is the normal one.
        label->Font().SetColor(vcl::clGreen);
        SetLblCharCnt(*label, c.Count, c.Limit);
        EXPECT_EQ(label->Font().Color(), c.Color) << c.Count << "/" << c.Limit;
        EXPECT_EQ(label->Trail(), DeclineSimbol(c.Count));
    }
    EXPECT_EQ(label->Font().Color(), vcl::clWindowText);
    SetLblCharCnt(*label, 11, 10);
    EXPECT_EQ(label->Font().Color(), 255);
    // The count is kept apart from the caption and joined to it for display, so repeated calls
    // replace the old count and do not pile up.
    EXPECT_EQ(label->DisplayCaption(), "Назначение платежа ( 11  символов )");
}

TEST_F(MubUtilsTest, TwoLimitsTellWhichOneIsExceeded) {
    auto* label = vcl::Create<qv::TQvFieldLabel>(Owner);
    struct Case {
        Integer Count;
        Integer Limit1;
        Integer Limit2;
        vcl::TColor Color;
        const char* Suffix;
    };
    // With both limits at zero or below nothing is checked. Once one is above zero, the other is
    // compared as it stands, even at 0 or -1: a count of 10 with limits 0 and 50 exceeds the
    // first, and a count of 0 exceeds a first limit of -1. One exceeded limit gives its own suffix
    // and the special colour. Both exceeded, as 10 over 5 and 8, give red and no suffix.
    const Case cases[] = {
        {10, 0, 0, vcl::clWindowText, ""},
        {10, -5, 0, vcl::clWindowText, ""},
        {10, 0, 50, 20479, " превышение по ЛСФО"},
        {10, 5, 50, 20479, " превышение по ЛСФО"},
        {10, 50, 5, 20479, " превышение по ЛСФК"},
        {10, 50, -1, 20479, " превышение по ЛСФК"},
        {10, 5, 8, vcl::clRed, ""},
        {10, 10, 10, vcl::clWindowText, ""},
        {10, 20, 30, vcl::clWindowText, ""},
        {0, -1, 5, 20479, " превышение по ЛСФО"},
    };
    for (const Case& c : cases) {
        label->Font().SetColor(vcl::clGreen);
        SetLblCharCntByTwoParams(*label, c.Count, c.Limit1, c.Limit2);
        const String at = rtl::Format("%d: %d, %d", c.Count, c.Limit1, c.Limit2);
        EXPECT_EQ(label->Font().Color(), c.Color) << at;
        EXPECT_EQ(label->Trail(), DeclineSimbol(c.Count) + c.Suffix) << at;
    }
    // Red is the low byte of the colour and green the next one, so this pins a shade with full red
    // and 79 of green.
    EXPECT_EQ(vcl::ColorToRGB(20479), 255 + 79 * 256);
}

// ---- Date and amount fields ----

TEST_F(MubUtilsTest, CarryDatesAndDocumentDates) {
    TTable table(Owner, {{"DATE1", ril::ndtDateTime}, {"DATE2", ril::ndtDateTime}});
    table.DataSet->Edit();
    // The routines take date-time fields, so the general field is cast. The cast to a reference
    // throws if the store type were to produce another field class.
    auto& first = dynamic_cast<vcl::TDateTimeField&>(*table.Field("DATE1"));
    auto& second = dynamic_cast<vcl::TDateTimeField&>(*table.Field("DATE2"));
    const TDateTime d10 = rtl::EncodeDate(2024, 3, 10);
    const TDateTime d12 = rtl::EncodeDate(2024, 3, 12);
    const TDateTime d12late = rtl::EncodeDateTime(2024, 3, 12, 18, 30, 0, 0);
    const TDateTime d10late = rtl::EncodeDateTime(2024, 3, 10, 9, 0, 0, 0);
    const Variant none = rtl::Null();
    // One pair of dates serves both routines. CheckCarryDate may change the first field and
    // CheckDocDate the second, so a case needs one expected value for each.
    struct Case {
        Variant First;
        Variant Second;
        Variant CarryFirst;  // First after CheckCarryDate
        Variant DocSecond;   // Second after CheckDocDate
    };
    const auto D = [](TDateTime d) { return rtl::VarFromDateTime(d); };
    // The first row is out of order: the 12th at 18:30 stands before the 10th at 9:00.
    // CheckCarryDate brings the first date down to the 10th, CheckDocDate lifts the second to the
    // 12th, and both drop the time of day. In the third row the times differ but the day is the
    // same, so the values keep their times.
    const Case cases[] = {
        {D(d12late), D(d10late), D(d10), D(d12)},
        {D(d10), D(d12), D(d10), D(d12)},
        {D(d12), D(d12late), D(d12), D(d12late)},  // the same day: nothing changes
        {D(d12), none, D(d12), D(d12)},
        {D(d12), D(0), D(d12), D(d12)},  // the empty date is carried nowhere
        {none, D(d12), none, none},      // no first date clears the second, later or not
        {none, none, none, none},
        {D(d12), D(-5), D(d12), D(d12)},
    };
    for (const Case& c : cases) {
        const String at = rtl::VarToStr(c.First) + " / " + rtl::VarToStr(c.Second);
        first.SetValue(c.First);
        second.SetValue(c.Second);
        CheckCarryDate(first, second);
        EXPECT_TRUE(first.Value() == c.CarryFirst) << at << ": " << first.AsString();
        EXPECT_TRUE(second.Value() == c.Second) << at;
        // CheckCarryDate may have changed the first date, so it is put back. The second needs no
        // reset, as the line above has just checked that it is unchanged.
        first.SetValue(c.First);
        // The 1999 date is found in none of the expected values, so a result that took it over
        // would fail.
        CheckDocDate(first, second, rtl::EncodeDate(1999, 1, 1));
        EXPECT_TRUE(second.Value() == c.DocSecond) << at << ": " << second.AsString();
        EXPECT_TRUE(first.Value() == c.First) << at;
    }
}

TEST_F(MubUtilsTest, AmountsAreFilteredBySign) {
    auto* dataSet = vcl::Create<ril::TNDataSet>(Owner);
    auto* store = vcl::Create<ril::TNDataStore>(Owner);
    store->AddFieldDef("F", ril::ndtCurrency);
    store->AddFieldDef("C", ril::ndtCurrency);
    store->AddFieldDef("B", ril::ndtBCD);
    store->AddFieldDef("I", ril::ndtLargeInt);
    store->AddFieldDef("S", ril::ndtString, 10);
    dataSet->SetDataStore(store);
    // The fields are created by hand because the class of the field decides the outcome: float,
    // currency and BCD fields count as amounts, integer and string fields do not.
    vcl::TField* f = vcl::NewField<vcl::TFloatField>(Owner, dataSet, "F", "");
    vcl::TField* c = vcl::NewField<vcl::TCurrencyField>(Owner, dataSet, "C", "");
    vcl::TField* b = vcl::NewField<vcl::TBCDField>(Owner, dataSet, "B", "");
    vcl::TField* i = vcl::NewField<vcl::TIntegerField>(Owner, dataSet, "I", "");
    vcl::TField* s = vcl::NewField<vcl::TStringField>(Owner, dataSet, "S", "");
    dataSet->Open();
    dataSet->Edit();
    const Currency zero;
    // For 12.5 the positive part is 12.5 and the negative one 0; for -3.25 they are 0 and -3.25.
    // Zero gives 0 both ways, so the two parts add up to the amount.
    for (const char* text : {"12.5", "-3.25", "0"}) {
        const Currency value = rtl::StrToCurr(text);
        for (vcl::TField* amount : {f, c, b}) {
            amount->SetAsString(text);
            EXPECT_EQ(PositiveValue(*amount), value >= zero ? value : zero)
                << amount->FieldName() << " " << text;
            EXPECT_EQ(NegativeValue(*amount), value <= zero ? value : zero)
                << amount->FieldName() << " " << text;
        }
    }
    // Null, and fields that hold no amount.
    c->Clear();
    i->SetAsInteger(7);
    s->SetAsString("7");
    for (vcl::TField* other : {c, i, s}) {
        EXPECT_EQ(PositiveValue(*other), zero) << other->FieldName();
        EXPECT_EQ(NegativeValue(*other), zero) << other->FieldName();
    }
    // With 7 the negative part would be zero anyway. With -7 the zero can come from the field
    // class alone.
    i->SetAsInteger(-7);
    EXPECT_EQ(NegativeValue(*i), zero);
}

// ---- Strings ----

TEST_F(MubUtilsTest, StringsArePaddedByCharacters) {
    struct Case {
        const char* Text;
        Integer Len;
        char32_t Symbol;
        bool AtStart;
        const char* Expected;
    };
    // Padding brings the text up to Len and does not cut a longer one: "1234" with length 3 stays
    // whole. Lengths count characters, so "ЖЖ" already fills a length of 2 although it takes four
    // bytes. A length of zero or below adds nothing.
    const Case cases[] = {
        {"7", 3, U'0', true, "007"},   {"7", 3, U'0', false, "700"}, {"1234", 3, U'0', true, "1234"},
        {"123", 3, U'0', true, "123"}, {"", 2, U'_', false, "__"},   {"Ж", 3, U'я', true, "яяЖ"},
        {"ЖЖ", 2, U'0', true, "ЖЖ"},   {"ab", 0, U'0', true, "ab"},  {"ab", -1, U'0', false, "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(AddSymbolToString(c.Text, c.Len, c.Symbol, c.AtStart), c.Expected)
            << c.Text << " " << c.Len;
    }
}

TEST_F(MubUtilsTest, SmallStringRoutines) {
    EXPECT_EQ(GetNonEmptyStr("a", "b"), "a");
    EXPECT_EQ(GetNonEmptyStr("", "b"), "b");
    // A blank is a text like any other here; nothing is trimmed before the test for emptiness.
    EXPECT_EQ(GetNonEmptyStr(" ", "b"), " ");
    EXPECT_EQ(GetNonEmptyStr("", ""), "");
    // The test compares texts and not numbers. Exactly "", "0" and "-1" are false among these
    // cases; "00", " 0" and "0 " differ as texts and give true, and so does "-2".
    const std::pair<const char*, bool> cases[] = {
        {"", false}, {"0", false}, {"-1", false}, {"00", true},  {" 0", true},
        {"1", true}, {"-2", true}, {"0 ", true},  {"abc", true},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(StrMoreThanNull(text), expected) << "'" << text << "'";
}

// ---- Description length ----

class DescriptionTest : public MubUtilsTest {
protected:
    void SetUp() override {
        MubUtilsTest::SetUp();
        // The table needs Owner, which exists once the base SetUp has run, so it is held as an
        // optional and built here.
        Table.emplace(Owner,
                      std::vector<std::pair<String, ril::TNDataType>>{{"DESCRIPTION", ril::ndtString}});
        Table->DataSet->Edit();
        // The messages name the field by this label and not by its field name.
        Table->Field("DESCRIPTION")->SetDisplayLabel("Основание");
        Source = vcl::Create<vcl::TDataSource>(Owner);
        Source->SetDataSet(Table->DataSet);
        // The link listens on the same source as the data set, so it hears when CheckDescription
        // asks for the field to be focused.
        Link.SetDataSource(Source);
    }
    void TearDown() override {
        // The link is a member and outlives the components freed by the base TearDown, so it has
        // to let go of the source before that.
        Link.SetDataSource(nullptr);
        MubUtilsTest::TearDown();
    }
    void SetDescription(const String& Text) { Table->Field("DESCRIPTION")->SetAsString(Text); }

    std::optional<TTable> Table;
    vcl::TDataSource* Source = nullptr;
    TFocusLink Link;
};

TEST_F(DescriptionTest, ControlTypeTwoRefusesADescriptionThatIsTooLong) {
    // The class number, 21 here, is part of both parameter names: one holds the greatest length,
    // the other what to do when it is exceeded.
    SetParams({{"description_length.21", "5"}, {"description_length.21.controltype", "2"}});
    SetDescription("Оплата");  // six characters, twelve bytes
    for (bool inLines : {false, true}) {
        try {
            // The defaults passed in, 1000 and 0, would both let the text pass. The error
            // therefore comes from the parameters, which take precedence.
            CheckDescription(*Table->DataSet, 21, 1000, 0, inLines);
            ADD_FAILURE() << "no error";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(),
                      inLines ? "Длина поля \"Основание\" (в строках документа) 6 превышает допустимое 5."
                              : "Длина поля \"Основание\" 6 превышает допустимое 5.");
        }
    }
    // Five characters against a limit of 5 pass: the limit itself is allowed, and bytes do not
    // count.
    SetDescription("Оплат");
    EXPECT_NO_THROW(CheckDescription(*Table->DataSet, 21, 1000, 0, false));
    EXPECT_TRUE(UI().Questions().empty());
}

TEST_F(DescriptionTest, ControlTypeOneAsksAndAbortsUnlessYes) {
    SetParams({{"description_length.21", "3"}, {"description_length.21.controltype", "1"}});
    // The text has seven characters with the blank, four more than the parameter allows.
    SetDescription("Счёт 15");
    UI().Answer(vcl::IDYES);
    EXPECT_NO_THROW(CheckDescription(*Table->DataSet, 21, 0, 0, true));
    ASSERT_EQ(UI().Questions().size(), 1u);
    EXPECT_EQ(UI().Questions()[0].Text,
              "Длина поля \"Основание\" (в строках документа) 7 превышает допустимое 3. Игнорировать?");
    EXPECT_EQ(UI().Questions()[0].Flags, 52);
    // Going on after Yes must not move the focus; the two refusals below each request it once.
    EXPECT_TRUE(Link.Focused.empty());
    for (Integer answer : {vcl::IDNO, vcl::IDCANCEL}) {
        // No and Cancel both end in EAbort, which stops the caller's work without an error message
        // of its own, the user having already seen the question.
        UI().Answer(answer);
        EXPECT_THROW(CheckDescription(*Table->DataSet, 21, 0, 0, false), rtl::EAbort);
    }
    EXPECT_EQ(UI().Questions()[1].Text, "Длина поля \"Основание\" 7 превышает допустимое 3. Игнорировать?");
    EXPECT_EQ(Link.Focused,
              (std::vector<vcl::TField*>{Table->Field("DESCRIPTION"), Table->Field("DESCRIPTION")}));
}

TEST_F(DescriptionTest, TheDefaultsStandInForUnsetParameters) {
    SetDescription("1234567890");
    struct Case {
        std::vector<Param> Params;
        Integer DefaultLength;
        Integer DefaultType;
        bool Raises;
    };
    // The text has ten characters. An unset length, or one that is no number such as "x", gives
    // way to the default, so 9 raises. A readable value wins over the default even when it is 0,
    // which switches the check off. Control types 0, 3 and -1 do not check at all.
    const std::vector<Case> cases = {
        {{}, 9, 2, true},
        {{}, 10, 2, false},  // as long as allowed
        {{}, 9, 0, false},   // no control type: no check
        {{}, 0, 2, false},   // no maximum: no check
        {{{"description_length.21", "x"}}, 9, 2, true},
        {{{"description_length.21", "20"}}, 9, 2, false},
        {{{"description_length.21", "0"}}, 9, 2, false},
        {{{"description_length.21.controltype", "3"}}, 9, 2, false},
        {{{"description_length.21.controltype", "-1"}}, 9, 2, false},
        {{{"description_length.22", "5"}}, 20, 2, false},  // another class's parameter
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SetParams(c.Params);
        if (c.Raises)
            EXPECT_THROW(CheckDescription(*Table->DataSet, 21, c.DefaultLength, c.DefaultType, false),
                         rtl::Exception)
                << i;
        else
            EXPECT_NO_THROW(CheckDescription(*Table->DataSet, 21, c.DefaultLength, c.DefaultType, false))
                << i;
    }
}

TEST_F(DescriptionTest, AMissingOrEmptyDescriptionIsNotChecked) {
    // These settings refuse any text longer than one character, so what passes below does so
    // because there is no description to measure.
    SetParams({{"description_length.21", "1"}, {"description_length.21.controltype", "2"}});
    Table->Field("DESCRIPTION")->Clear();
    EXPECT_NO_THROW(CheckDescription(*Table->DataSet, 21, 1, 2, false));
    // This data set has no DESCRIPTION field at all. That is accepted, so the routine can be
    // called for documents that lack it.
    TTable other(Owner, {{"NOTE", ril::ndtString}});
    EXPECT_NO_THROW(CheckDescription(*other.DataSet, 21, 1, 2, false));
}

// ---- Required controls ----

class RequireControlsTest : public MubUtilsTest {
protected:
    // The form holds a panel and the panel holds the three controls, because RequireControls looks
    // names up among the children of the parent it is given. The focus starts on Other, so that a
    // move to an empty control can be seen.
    void SetUp() override {
        MubUtilsTest::SetUp();
        Form = vcl::Create<vcl::TForm>(Owner);
        Panel = vcl::Create<vcl::TPanel>(Form);
        Panel->SetParent(Form);
        Panel->SetName("pnlMain");
        Name = Add<vcl::TEdit>("edtName");
        Code = Add<sor::TReferenceEdit>("cmbCode");
        Other = Add<vcl::TEdit>("edtOther");
        Form->SetActiveControl(Other);
    }
    template <class T>
    T* Add(const String& ControlName) {
        // The form owns the control and frees it, while the panel is its parent, which is the
        // relation the lookup goes by. The name is needed because the lists refer to controls by
        // it.
        T* c = vcl::Create<T>(Form);
        c->SetName(ControlName);
        c->SetParent(Panel);
        return c;
    }
    // The message of the error RequireControls raises; empty when it raises none.
    String Require(const String& List, bool TextMode, const String& Placeholder = "") {
        // Just the error for an empty control is turned into its message. An assertion failure
        // passes through, so tests can still expect it from this helper.
        try {
            RequireControls(*Form, *Panel, List, TextMode, Placeholder);
        } catch (const ril::ENError& e) {
            EXPECT_EQ(e.Code(), -1);
            return e.Message();
        }
        return String();
    }

    vcl::TForm* Form = nullptr;
    vcl::TPanel* Panel = nullptr;
    vcl::TEdit* Name = nullptr;
    sor::TReferenceEdit* Code = nullptr;
    vcl::TEdit* Other = nullptr;
};

TEST_F(RequireControlsTest, TheFirstEmptyControlIsFocusedAndNamed) {
    // The second item holds a blank and is quoted as a whole; the quotes do not show up in the
    // message.
    const String list = "edtName=Наименование,\"cmbCode=Код классификации\"";
    // Blanks alone count as empty. Both controls are empty at this point, and the first in the
    // list is the one reported.
    Name->SetText("   ");
    EXPECT_EQ(Require(list, true), "Заполните поле \"Наименование\"");
    EXPECT_EQ(Form->ActiveControl(), Name);
    Name->SetText("Школа");
    Form->SetActiveControl(Other);
    EXPECT_EQ(Require(list, true), "Заполните поле \"Код классификации\"");
    EXPECT_EQ(Form->ActiveControl(), Code);
    Code->SetText("0702");
    EXPECT_EQ(Require(list, true), "");
    // The caption is everything after the first "=".
    Name->SetText("");
    EXPECT_EQ(Require("edtName=Поле=значение", true), "Заполните поле \"Поле=значение\"");
}

TEST_F(RequireControlsTest, HiddenDisabledAndReadOnlyControlsArePassedOver) {
    const String list = "edtName=Наименование,edtOther=Другое";
    // With Other filled, Name is the one control that can be reported.
    Other->SetText("x");
    // Each state is undone before the next is set, so being hidden, disabled or read-only is shown
    // to be enough on its own.
    Name->SetVisible(false);
    EXPECT_EQ(Require(list, true), "");
    Name->SetVisible(true);
    Name->SetEnabled(false);
    EXPECT_EQ(Require(list, true), "");
    Name->SetEnabled(true);
    Name->SetReadOnly(true);
    EXPECT_EQ(Require(list, true), "");
    Name->SetReadOnly(false);
    EXPECT_EQ(Require(list, true), "Заполните поле \"Наименование\"");
    // A control inside a hidden parent is examined, but cannot take the focus.
    Panel->SetVisible(false);
    // Name is still visible by its own flag, so it is checked and reported as usual. The form ends
    // with no active control instead of one that cannot be seen.
    EXPECT_EQ(Require(list, true), "Заполните поле \"Наименование\"");
    EXPECT_EQ(Form->ActiveControl(), nullptr);
}

TEST_F(RequireControlsTest, AReferenceEditIsEmptyWithoutAValueUnlessItHoldsTypedText) {
    struct Case {
        Variant Value;
        bool RefOnly;
        const char* Text;
        const char* Placeholder;
        bool Empty;
    };
    // A value settles the matter: 5 with no text is filled. Without a value, typed text counts
    // unless RefOnly is set, and it must be more than blanks. The placeholder is searched for
    // within the text, so "<Не выбрано>" is empty, and even "0702" is empty when the placeholder
    // is "07". An empty placeholder takes no part.
    const Case cases[] = {
        {Variant(5), true, "", "", false},
        {rtl::Null(), true, "0702", "", true},
        {rtl::Null(), false, "0702", "", false},
        {rtl::Null(), false, "  ", "", true},
        {rtl::Null(), false, "<Не выбрано>", "Не выбрано", true},
        {rtl::Null(), false, "0702", "Не выбрано", false},
        {rtl::Null(), false, "0702", "07", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        Code->SetValue(c.Value);
        Code->SetRefOnly(c.RefOnly);
        Code->SetText(c.Text);
        // False selects the mode that looks at the value of a reference edit; the loop has no use
        // for text mode, which is tested after it.
        const String message = Require("cmbCode=Код", false, c.Placeholder);
        EXPECT_EQ(message.empty(), !c.Empty) << rtl::VarToStr(c.Value) << " '" << c.Text << "' " << c.RefOnly;
    }
    // In text mode only the text counts, whatever the value.
    Code->SetValue(Variant(5));
    Code->SetText(" ");
    EXPECT_EQ(Require("cmbCode=Код", true), "Заполните поле \"Код\"");
    // Other controls are tested by their text in both modes.
    Name->SetText("");
    EXPECT_EQ(Require("edtName=Имя", false), "Заполните поле \"Имя\"");
    Name->SetText("Имя");
    EXPECT_EQ(Require("edtName=Имя", false), "");
}

TEST_F(RequireControlsTest, ANameThatIsNoChildOfTheParentIsACallerError) {
    auto* outside = vcl::Create<vcl::TEdit>(Form);
    // This edit is on the form but not inside the panel. The three calls that follow cover a
    // control with another parent, a name that does not exist and an item without "=".
    outside->SetName("edtOutside");
    outside->SetParent(Form);
    EXPECT_THROW(Require("edtOutside=Вне панели", true), rtl::EAssertionFailed);
    EXPECT_THROW(Require("edtMissing=Нет", true), rtl::EAssertionFailed);
    EXPECT_THROW(Require("edtName", true), rtl::EAssertionFailed);
    // Items after the first empty control are not looked at.
    EXPECT_EQ(Require("edtName=Имя,edtMissing=Нет", true), "Заполните поле \"Имя\"");
}

// ---- Responsible persons ----

class RespPersonTest : public MubUtilsTest {
protected:
    void SetUp() override {
        MubUtilsTest::SetUp();
        // The columns cover an id, the two names that the answer fills and a note that no answer
        // mentions and that must stay null.
        Table.emplace(Owner, std::vector<std::pair<String, ril::TNDataType>>{{"BOSS_ID", ril::ndtLargeInt},
                                                                             {"BOSS_FIO", ril::ndtString},
                                                                             {"BUH_FIO", ril::ndtString},
                                                                             {"NOTE", ril::ndtString}});
        Table->DataSet->Edit();
        // The handler writes down the field that changed and what BUH_FIO held at that moment. The
        // second part tells whether the other fields were already filled when the handler ran.
        for (const char* name : {"BOSS_ID", "BOSS_FIO", "BUH_FIO"}) {
            Table->Field(name)->OnChange = [this](vcl::TField* Sender) {
                Calls.push_back(Sender->FieldName() + "=" + Sender->AsString() +
                                " / BUH_FIO=" + Table->Field("BUH_FIO")->AsString());
            };
        }
    }

    std::optional<TTable> Table;
    std::vector<String> Calls;
};

TEST_F(RespPersonTest, TheRequestCarriesOnlyWhatIsAboveZero) {
    // The answer has no attributes, so no field is filled and the test can look at the requests
    // alone.
    Server().On("RESPONSIBLEPERSONS", "read", "<RESPONSIBLEPERSONS/>");
    FillRespPersonFromSysParam(0, *Table->DataSet, 0, 0);
    EXPECT_EQ(Server().LastRequest(), "<RESPONSIBLEPERSONS action=\"read\"/>");
    // Negative numbers are left out of the request just like zeros, so it is the same as the one
    // before.
    FillRespPersonFromSysParam(-1, *Table->DataSet, -5, -2);
    EXPECT_EQ(Server().LastRequest(), "<RESPONSIBLEPERSONS action=\"read\"/>");
    // The arguments are the class, the data set, the organisation and the kind, in that order. The
    // organisation id does not fit in 32 bits and has to arrive unshortened.
    FillRespPersonFromSysParam(21, *Table->DataSet, 9000000001LL, 2);
    EXPECT_EQ(Server().LastRequest(),
              "<RESPONSIBLEPERSONS action=\"read\" class=\"21\" org_id=\"9000000001\" vid=\"2\"/>");
    FillRespPersonFromSysParam(0, *Table->DataSet, 7, 0);
    EXPECT_EQ(Server().LastRequest(), "<RESPONSIBLEPERSONS action=\"read\" org_id=\"7\"/>");
    EXPECT_TRUE(Calls.empty());
}

TEST_F(RespPersonTest, TheAnswerFillsTheFieldsAndOnlyTheBossHandlerRuns) {
    // The answer tests three things at once: escaped characters in a value, a field name in lower
    // case and an attribute that no field matches. The first are decoded, the second finds BOSS_ID
    // and the third is skipped.
    Server().On("RESPONSIBLEPERSONS", "read",
                "<RESPONSIBLEPERSONS BOSS_FIO=\"O&apos;Нил &amp; Ко &lt;гл.&gt;\" boss_id=\"15\" "
                "UNKNOWN=\"x\" BUH_FIO=\"Петрова А.А.\"/>");
    FillRespPersonFromSysParam(21, *Table->DataSet, 0, 1);
    EXPECT_EQ(Table->Field("BOSS_FIO")->AsString(), "O'Нил & Ко <гл.>");
    EXPECT_EQ(Table->Field("BOSS_ID")->AsLargeInt(), 15);
    EXPECT_EQ(Table->Field("BUH_FIO")->AsString(), "Петрова А.А.");
    EXPECT_TRUE(Table->Field("NOTE")->IsNull());
    // The boss's handler runs once, when every field is filled.
    EXPECT_EQ(Calls, (std::vector<String>{"BOSS_FIO=O'Нил & Ко <гл.> / BUH_FIO=Петрова А.А."}));
    // The handlers are taken off while the fields are written, which is why the id and BUH_FIO log
    // nothing. Afterwards all three have to be in place again.
    for (const char* name : {"BOSS_ID", "BOSS_FIO", "BUH_FIO"})
        EXPECT_TRUE(static_cast<bool>(Table->Field(name)->OnChange)) << name;
}

TEST_F(RespPersonTest, TheBossFieldIsKnownByItsExactName) {
    Table->Field("BOSS_FIO")->OnChange = nullptr;
    Server().On("RESPONSIBLEPERSONS", "read", "<RESPONSIBLEPERSONS boss_fio=\"Иванов\"/>");
    // The lower-case attribute still fills the field, as field names are matched without regard to
    // case. Nothing is logged by the handlers left on the other fields.
    FillRespPersonFromSysParam(0, *Table->DataSet, 0, 0);
    EXPECT_EQ(Table->Field("BOSS_FIO")->AsString(), "Иванов");
    EXPECT_TRUE(Calls.empty());
}

TEST_F(RespPersonTest, ErrorsPassAndTheFieldsWrittenKeepTheirValues) {
    // An error from the server passes to the caller with its own code and text.
    Server().OnError("RESPONSIBLEPERSONS", "read", 2101, "Нет ответственных лиц", 1);
    try {
        FillRespPersonFromSysParam(21, *Table->DataSet, 0, 0);
        FAIL() << "no error";
    } catch (const ril::ENError& e) {
        EXPECT_EQ(e.Code(), 2101);
        EXPECT_EQ(e.Message(), "Нет ответственных лиц");
    }
    // The attributes are written in their order. BOSS_FIO is stored, BOSS_ID refuses a text that
    // is no number, and BUH_FIO is not reached. There is no going back, so a caller that wants the
    // old values must restore them itself.
    Server().On("RESPONSIBLEPERSONS", "read",
                "<RESPONSIBLEPERSONS BOSS_FIO=\"Иванов\" BOSS_ID=\"нет\" BUH_FIO=\"Петрова\"/>");
    EXPECT_THROW(FillRespPersonFromSysParam(21, *Table->DataSet, 0, 0), vcl::EDatabaseError);
    EXPECT_EQ(Table->Field("BOSS_FIO")->AsString(), "Иванов");
    EXPECT_TRUE(Table->Field("BUH_FIO")->IsNull());
    // The handlers come back even when the filling breaks off, but the boss's handler is not run
    // for a half-filled record.
    EXPECT_TRUE(static_cast<bool>(Table->Field("BOSS_ID")->OnChange));
    EXPECT_TRUE(Calls.empty());
    // A data set that is not being edited refuses the first field.
    Table->DataSet->Cancel();
    Server().On("RESPONSIBLEPERSONS", "read", "<RESPONSIBLEPERSONS BUH_FIO=\"Петрова\"/>");
    EXPECT_THROW(FillRespPersonFromSysParam(21, *Table->DataSet, 0, 0), vcl::EDatabaseError);
}

}  // namespace
}  // namespace mub2
