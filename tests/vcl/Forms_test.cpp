#include "vcl/Forms.h"

#include <gtest/gtest.h>

#include <deque>
#include <sstream>
#include <string>
#include <vector>

#include "vcl/Builder.h"
#include "vcl/Dialogs.h"
#include "vcl/StdCtrls.h"

namespace {

using namespace vcl;

// Plays the user: each modal session runs the next step given, which works the form and answers.
class TScriptedUI : public IUserInterface {
public:
    // One entry is used per session, not per ShowModal call, so a form whose close is refused once
    // needs two.
    std::deque<std::function<TModalResult(TCustomForm&)>> Sessions;
    std::deque<Integer> Answers;
    std::vector<std::string> Asked;

    Integer MessageBox(const String& Text, const String& Caption, Integer Flags) override {
        Asked.push_back(Caption + ": " + Text + " /" + std::to_string(Flags));
        Integer answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    TModalResult ShowModal(TCustomForm& Form) override {
        // An unplanned session raises, which keeps a form that is refused again and again from
        // looping for ever.
        if (Sessions.empty()) throw rtl::Exception("unexpected modal session of " + Form.ClassName());
        // The step is copied and taken off the queue before it runs, so it may itself open another
        // modal form that uses the next entry.
        auto step = Sessions.front();
        Sessions.pop_front();
        return step(Form);
    }
};

struct TUIFixture : ::testing::Test {
    std::shared_ptr<TScriptedUI> UI = std::make_shared<TScriptedUI>();
    // UI must be declared first, because this initializer installs it. The destructor puts the
    // saved interface back even when a test stops early.
    std::shared_ptr<IUserInterface> Saved = SetUserInterface(UI);
    ~TUIFixture() override { SetUserInterface(Saved); }
};

// A date dialog as the package has one: an edit, OK (modal result 1) and Cancel (2).
class TInputForm : public TForm {
public:
    explicit TInputForm(TComponent* AOwner) : TForm(AOwner) {}
    TEdit* edtValue = nullptr;
    TButton* OKButton = nullptr;
    TButton* CancelButton = nullptr;
    std::vector<std::string> Log;

protected:
    // Builds the controls in code in place of a form resource. The builder stores each new control
    // in the field whose address it is given, so the fields are usable once Create has returned.
    // The form is both owner and parent of each control.
    void ReadResource() override {
        TBuilder b(*this);
        SetCaption("Введите дату");
        b.Create<TEdit>(this, this, "edtValue", &edtValue);
        b.Create<TButton>(this, this, "OKButton", &OKButton, [](TButton& c) {
            c.SetCaption("OK");
            c.SetModalResult(mrOk);
        });
        b.Create<TButton>(this, this, "CancelButton", &CancelButton, [](TButton& c) {
            c.SetCaption("Отмена");
            c.SetModalResult(mrCancel);
            c.SetCancel(true);
        });
        OnShow = [this](TObject*) { Log.push_back("show"); };
        OnHide = [this](TObject*) { Log.push_back("hide"); };
    }
};

TEST_F(TUIFixture, TheUserFillsTheDialogAndPressesOK) {
    TInputForm* form = Create<TInputForm>(nullptr);
    UI->Sessions.push_back([](TCustomForm& f) {
        auto& dialog = static_cast<TInputForm&>(f);
        EXPECT_TRUE(dialog.Visible());
        EXPECT_TRUE(dialog.FormState().Contains(fsModal));
        dialog.edtValue->TypeText("01.02.2024");
        // The click copies the button's modal result, mrOk, to the form, which is what the session
        // then returns.
        dialog.OKButton->UserClick();
        return dialog.ModalResult();
    });
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_EQ(form->edtValue->Text(), "01.02.2024");
    EXPECT_FALSE(form->Visible());
    EXPECT_FALSE(form->FormState().Contains(fsModal));
    EXPECT_EQ(form->Log, (std::vector<std::string>{"show", "hide"}));
    // Shown again, closed with the close box (an answer of mrNone).
    UI->Sessions.push_back([](TCustomForm&) { return mrNone; });
    // ShowModal turns an answer of mrNone into mrCancel and does not ask again; another session
    // would raise on the empty queue.
    EXPECT_EQ(form->ShowModal(), mrCancel);
    form->Free();
}

TEST_F(TUIFixture, ARefusedCloseGoesOnWithTheSession) {
    TInputForm* form = Create<TInputForm>(nullptr);
    // The close is refused while the edit is empty, so the first session fails to close the form
    // and the second, which types a text, succeeds.
    form->OnCloseQuery = [form](TObject*, bool& CanClose) { CanClose = !form->edtValue->Text().empty(); };
    UI->Sessions.push_back([](TCustomForm& f) {
        EXPECT_FALSE(f.CloseRefused());
        static_cast<TInputForm&>(f).OKButton->UserClick();
        return f.ModalResult();
    });
    UI->Sessions.push_back([](TCustomForm& f) {
        EXPECT_TRUE(f.CloseRefused());
        // The refusal has reset the mrOk of the first session; otherwise the form would look
        // already answered.
        EXPECT_EQ(f.ModalResult(), mrNone);
        static_cast<TInputForm&>(f).edtValue->TypeText("x");
        // The step answers directly without a click, and ShowModal uses the returned value as the
        // modal result.
        return mrOk;
    });
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_TRUE(UI->Sessions.empty());
    form->Free();
}

TEST_F(TUIFixture, OnCloseWithCaNoneAlsoRefuses) {
    TInputForm* form = Create<TInputForm>(nullptr);
    int closes = 0;
    form->OnClose = [&](TObject*, TCloseAction& Action) {
        // Only the first close is refused. The second session gives the same answer and gets
        // through, so two closes are counted.
        if (++closes == 1) Action = caNone;
    };
    UI->Sessions.push_back([](TCustomForm&) { return mrCancel; });
    UI->Sessions.push_back([](TCustomForm&) { return mrCancel; });
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_EQ(closes, 2);
    form->Free();
}

TEST_F(TUIFixture, CloseOfAModalFormEndsWithCancelUnlessTheHandlerSaysMore) {
    // The pick-list action: modal result none, close, then OK while the form is still shown.
    TInputForm* form = Create<TInputForm>(nullptr);
    UI->Sessions.push_back([](TCustomForm& f) {
        f.SetModalResult(mrNone);
        // On a modal form Close only sets the result to mrCancel. The form stays visible until the
        // session ends, so code after Close can still replace the result.
        f.Close();
        EXPECT_EQ(f.ModalResult(), mrCancel);
        if (f.Visible()) f.SetModalResult(mrOk);
        return f.ModalResult();
    });
    EXPECT_EQ(form->ShowModal(), mrOk);
    form->Free();
}

TEST_F(TUIFixture, AVisibleFormCannotBeShownModally) {
    TInputForm* form = Create<TInputForm>(nullptr);
    form->Show();
    try {
        // The check comes before the user interface is asked; otherwise the script would raise its
        // own error about an unexpected session.
        form->ShowModal();
        FAIL();
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), "Cannot make a visible window modal");
    }
    form->Free();
}

TEST_F(TUIFixture, AnErrorInTheSessionHidesTheFormAndPassesOn) {
    TInputForm* form = Create<TInputForm>(nullptr);
    // The return type is written out because a lambda that only throws would be deduced as void.
    UI->Sessions.push_back([](TCustomForm&) -> TModalResult { throw rtl::Exception("boom"); });
    EXPECT_THROW(form->ShowModal(), rtl::Exception);
    EXPECT_FALSE(form->Visible());
    EXPECT_FALSE(form->FormState().Contains(fsModal));
    form->Free();
}

TEST(HeadlessUI, AnswersAsAUserWhoDeclines) {
    std::ostringstream out;
    THeadlessUserInterface ui(out);
    struct TCase {
        Integer Flags;
        Integer Answer;
    };
    // The answer is the button that declines: Cancel where there is one, No for yes and no, Abort
    // for the set without Cancel. A box with only OK has nothing to decline, and an added warning
    // icon does not change the answer.
    const TCase cases[] = {{MB_OK, IDOK},
                           {MB_OK | MB_ICONWARNING, IDOK},
                           {MB_OKCANCEL, IDCANCEL},
                           {MB_YESNO, IDNO},
                           {52, IDNO},
                           {68, IDNO},
                           {MB_YESNOCANCEL, IDCANCEL},
                           {MB_RETRYCANCEL, IDCANCEL},
                           {MB_ABORTRETRYIGNORE, IDABORT}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Answer);
        EXPECT_EQ(ui.MessageBox("Удалить?", "Внимание", c.Flags), c.Answer) << c.Flags;
    }
    // Position 0 means the output begins with this line; the later cases add theirs after it.
    EXPECT_EQ(out.str().find("[message] Внимание: Удалить?\n"), 0u);
}

TEST(HeadlessUI, CancelsModalFormsAndAbortsOneThatWillNotClose) {
    std::ostringstream out;
    auto saved = SetUserInterface(std::make_shared<THeadlessUserInterface>(out));
    TInputForm* form = Create<TInputForm>(nullptr);
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_NE(out.str().find("[modal] TInputForm \"Введите дату\""), std::string::npos);
    form->OnCloseQuery = [](TObject*, bool& CanClose) { CanClose = false; };
    // With each close refused, the headless user would go on cancelling without end, so it gives
    // up with EAbort. The form is hidden all the same.
    EXPECT_THROW(form->ShowModal(), rtl::EAbort);
    EXPECT_FALSE(form->Visible());
    form->Free();
    SetUserInterface(saved);
}

TEST(Forms, CloseHidesOrReleasesAsOnCloseSays) {
    struct TCase {
        TCloseAction Action;
        bool Visible;
        bool Freed;
    };
    const TCase cases[] = {
        {caHide, false, false}, {caNone, true, false}, {caMinimize, true, false}, {caFree, true, true}};
    for (const TCase& c : cases) {
        // A new application per case owns the form, so the forms that are not released are freed
        // at the end of the pass.
        TApplication app;
        auto* form = new TForm(&app);
        form->Show();
        form->OnClose = [&](TObject*, TCloseAction& Action) { Action = c.Action; };
        form->Close();
        ASSERT_EQ(app.ComponentCount(), 1) << c.Action;  // a released form lives until messages run
        // With caFree the form stays visible here: releasing only marks it for later.
        EXPECT_EQ(form->Visible(), c.Visible) << c.Action;
        // This is where a released form is freed. After it the form pointer may be dead, so only
        // the component count is read.
        app.ProcessMessages();
        EXPECT_EQ(app.ComponentCount(), c.Freed ? 0 : 1) << c.Action;
    }
}

TEST(Forms, CloseQueryCanKeepAFormOpen) {
    TForm form(nullptr);
    form.Show();
    form.OnCloseQuery = [](TObject*, bool& CanClose) { CanClose = false; };
    int closes = 0;
    form.OnClose = [&](TObject*, TCloseAction&) { ++closes; };
    form.Close();
    EXPECT_TRUE(form.Visible());
    // OnCloseQuery is asked first, and a refusal there means OnClose does not run.
    EXPECT_EQ(closes, 0);
}

TEST(Forms, AReleasedFormFreedByItsOwnerFirstIsNotFreedTwice) {
    auto* owner = new TComponent(nullptr);
    auto* form = new TForm(owner);
    // Release leaves the form waiting to be freed. When its owner frees it first, it must leave
    // that waiting list, or the call below would free it again.
    form->Release();
    delete owner;
    Screen.FreeReleasedForms();  // nothing left to free (ASan would see a double free)
    SUCCEED();
}

TEST(Forms, OnCreateRunsAfterLoadingAndOnDestroyBeforeAnythingGoes) {
    std::vector<std::string> log;
    struct TLogForm : TForm {
        TLogForm(TComponent* AOwner, std::vector<std::string>* Log) : TForm(AOwner), FLog(Log) {}
        std::vector<std::string>* FLog;
        TEdit* edt = nullptr;

    protected:
        void ReadResource() override {
            TBuilder b(*this);
            b.Create<TEdit>(this, this, "edt", &edt, [this](TEdit& c) {
                // The handler is set before the designed text, yet the log has no change entry for
                // it: OnChange does not run while the form is loading. The later SetText logs
                // normally.
                c.OnChange = [this](TObject*) { FLog->push_back("change " + edt->Text()); };
                c.SetText("designed");
            });
            OnCreate = [this](TObject*) { FLog->push_back("create " + edt->Text()); };
            // The count of 1 shows that the edit still exists when OnDestroy runs, so a handler
            // may still use the form's controls.
            OnDestroy = [this](TObject*) { FLog->push_back("destroy " + std::to_string(ComponentCount())); };
        }
    };
    // The arguments go on to the constructor. The log is declared before the form and must outlive
    // it, since OnDestroy still writes to it.
    TLogForm* form = Create<TLogForm>(nullptr, &log);
    form->edt->SetText("typed");
    form->Free();
    EXPECT_EQ(log, (std::vector<std::string>{"create designed", "change typed", "destroy 1"}));
}

TEST(Forms, ScreenListsTheFormsThatExist) {
    // Other forms may exist already, so indexes and counts are relative to this number. New forms
    // go at the end of the list and leave it when destroyed.
    const Integer before = Screen.FormCount();
    auto* a = new TForm(nullptr);
    {
        TForm b(nullptr);
        EXPECT_EQ(Screen.FormCount(), before + 2);
        EXPECT_EQ(Screen.Forms(before + 1), &b);
    }
    EXPECT_EQ(Screen.FormCount(), before + 1);
    EXPECT_EQ(Screen.Forms(before), a);
    delete a;
    EXPECT_EQ(Screen.FormCount(), before);
}

TEST(Forms, TheApplicationOwnsWhatTheHostCreates) {
    InitApplication();
    ASSERT_NE(Application, nullptr);
    TApplication* app = Application;
    // A second call keeps the existing application, so pointers and components already tied to it
    // stay valid.
    InitApplication();
    EXPECT_EQ(Application, app);
    bool destroyed = false;
    auto* module = new TDataModule(Application);
    module->OnDestroy = [&](TObject*) { destroyed = true; };
    // Ending the application frees what it owns, so the module's OnDestroy runs, and the global
    // pointer is reset to null.
    DoneApplication();
    EXPECT_EQ(Application, nullptr);
    EXPECT_TRUE(destroyed);
}

TEST(Forms, AFormTakesTheFocusOnlyWhenShownAndEnabled) {
    TForm form(nullptr);
    EXPECT_THROW(form.SetFocus(), EInvalidOperation);
    form.Show();
    EXPECT_NO_THROW(form.SetFocus());
    // A form can take the focus itself but cannot be its own active control, even when shown.
    EXPECT_THROW(form.SetActiveControl(&form), EInvalidOperation);
}

}  // namespace
