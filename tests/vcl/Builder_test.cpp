/*
 * Checks that TBuilder can build forms and frames in code. ReadResource passes the object to a
 * free function, which sets properties and creates the components, filling the matching member
 * pointers. A descendant's function runs its base's function first, so the base's components
 * already exist when it looks them up or hangs new ones on them. The handlers write into one Log
 * vector, which lets the tests compare the order of events across both levels.
 */
#include "vcl/Builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vcl/ActnList.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

namespace {

using namespace vcl;

// ---- an embedded frame with its own resource ----

class TfrNote : public TFrame {
public:
    explicit TfrNote(TComponent* AOwner) : TFrame(AOwner) {}
    TLabel* lblNote = nullptr;
    TEdit* edtNote = nullptr;

protected:
    void ReadResource() override;
};

// The frame is both owner and parent here, so the names live in the frame's own scope:
// FindComponent on a form that holds the frame does not see edtNote.
void TfrNote_Resource(TfrNote& Self) {
    TBuilder b(Self);
    Self.SetBounds(0, 0, 300, 40);
    b.Create<TLabel>(&Self, &Self, "lblNote", &Self.lblNote, [](TLabel& c) { c.SetCaption("Примечание:"); });
    b.Create<TEdit>(&Self, &Self, "edtNote", &Self.edtNote, [](TEdit& c) {
        c.SetLeft(100);
        c.SetMaxLength(512);
    });
}

void TfrNote::ReadResource() {
    TfrNote_Resource(*this);
}

// ---- a base form and its resource ----

class TBaseDocForm : public TForm {
public:
    explicit TBaseDocForm(TComponent* AOwner) : TForm(AOwner) {}
    TPanel* pnlBottom = nullptr;
    TButton* btnOK = nullptr;
    TActionList* ActionList = nullptr;
    TAction* actSave = nullptr;
    TStatusBar* StatusBar = nullptr;
    std::vector<std::string> Log;
    // Read by actSaveUpdate, so a change reaches the action and its button at the next
    // UpdateActions.
    bool CanSave = false;

    // Counts directly owned components: an embedded frame counts as one and its inner components
    // are left out. The handler runs after the whole resource, so in TOrderForm the descendant's
    // components are counted too.
    void FormCreate(TObject*) { Log.push_back("FormCreate " + std::to_string(ComponentCount())); }
    void actSaveExecute(TObject*) { Log.push_back("save"); }
    void actSaveUpdate(TObject*) { actSave->SetEnabled(CanSave); }

protected:
    void ReadResource() override;
};

void TBaseDocForm_Resource(TBaseDocForm& Self) {
    TBuilder b(Self);
    Self.SetCaption("Документ");
    Self.SetClientWidth(600);
    Self.SetClientHeight(400);
    Self.OnCreate = Method(&Self, &TBaseDocForm::FormCreate);
    // Created before the action, which takes Self.ActionList as its parent; the field is filled by
    // the time this call returns.
    b.Create<TActionList>(&Self, nullptr, "ActionList", &Self.ActionList);
    b.Create<TAction>(&Self, Self.ActionList, "actSave", &Self.actSave, [&](TAction& c) {
        c.SetCaption("Сохранить");
        c.SetShortCut(TextToShortCut("Ctrl+S"));
        c.OnExecute = Method(&Self, &TBaseDocForm::actSaveExecute);
        c.OnUpdate = Method(&Self, &TBaseDocForm::actSaveUpdate);
    });
    b.Create<TPanel>(&Self, &Self, "pnlBottom", &Self.pnlBottom, [](TPanel& c) {
        // The panel covers 340 to 381, where the status bar begins; the bar's 19 pixels complete
        // the client height of 400.
        c.SetBounds(0, 340, 600, 41);
        c.SetAlign(alBottom);
    });
    b.Create<TButton>(&Self, Self.pnlBottom, "btnOK", &Self.btnOK, [&](TButton& c) {
        // The button takes its caption from the action; no caption is set on the button itself.
        c.SetAction(Self.actSave);
        c.SetModalResult(mrOk);
        // Position 0 goes to btnCancel, which TOrderForm_Resource adds to the same panel.
        c.SetTabOrder(1);
    });
    b.Create<TStatusBar>(&Self, &Self, "StatusBar", &Self.StatusBar, [](TStatusBar& c) {
        c.SetTop(381);
        c.Panels().Add();
        c.Panels().Add().SetAlignment(taCenter);
    });
}

void TBaseDocForm::ReadResource() {
    TBaseDocForm_Resource(*this);
}

// ---- a descendant that extends it ----

class TOrderForm : public TBaseDocForm {
public:
    explicit TOrderForm(TComponent* AOwner) : TBaseDocForm(AOwner) {}
    TPageControl* pcMain = nullptr;
    TTabSheet* tsMain = nullptr;
    TfrNote* frNote = nullptr;
    TCheckBox* chkUrgent = nullptr;
    TButton* btnCancel = nullptr;
    TPopupMenu* pmMain = nullptr;
    TMenuItem* miSave = nullptr;
    TTimer* tmrScan = nullptr;

    void chkUrgentClick(TObject*) {
        Log.push_back(std::string("urgent ") + (chkUrgent->Checked() ? "on" : "off"));
    }
    void tmrScanTimer(TObject*) { Log.push_back("scan"); }

protected:
    void ReadResource() override;
};

void TOrderForm_Resource(TOrderForm& Self) {
    // Must come first: it creates actSave, btnOK and pnlBottom, which the code below uses, and the
    // later SetCaption then replaces the base's caption.
    TBaseDocForm_Resource(Self);
    TBuilder b(Self);
    Self.SetCaption("Заказ");
    // A change to a component of the base, found by name.
    b.Find<TButton>("btnOK").SetCaption("Записать");
    b.Create<TButton>(&Self, &b.Find<TPanel>("pnlBottom"), "btnCancel", &Self.btnCancel, [](TButton& c) {
        c.SetCaption("Отмена");
        c.SetModalResult(mrCancel);
        c.SetTabOrder(0);
    });
    b.Create<TPageControl>(&Self, &Self, "pcMain", &Self.pcMain,
                           [](TPageControl& c) { c.SetAlign(alClient); });
    b.Create<TTabSheet>(&Self, Self.pcMain, "tsMain", &Self.tsMain,
                        [](TTabSheet& c) { c.SetCaption("Основное"); });
    // Needs tsMain to be a page of pcMain already; a sheet of another page control would not
    // become active.
    Self.pcMain->SetActivePage(Self.tsMain);
    b.Create<TfrNote>(&Self, Self.tsMain, "frNote", &Self.frNote, [](TfrNote& c) { c.SetAlign(alTop); });
    b.Create<TCheckBox>(&Self, Self.tsMain, "chkUrgent", &Self.chkUrgent, [&](TCheckBox& c) {
        c.SetCaption("Срочно");
        c.OnClick = Method(&Self, &TOrderForm::chkUrgentClick);
        // OnClick is already bound at this point, yet the log shows no "urgent" entry from this
        // call.
        c.SetChecked(true);
    });
    b.Create<TPopupMenu>(&Self, nullptr, "pmMain", &Self.pmMain);
    b.Create<TMenuItem>(&Self, Self.pmMain, "miSave", &Self.miSave,
                        [&](TMenuItem& c) { c.SetAction(Self.actSave); });
    b.Create<TTimer>(&Self, nullptr, "tmrScan", &Self.tmrScan, [&](TTimer& c) {
        c.SetInterval(200);
        c.OnTimer = Method(&Self, &TOrderForm::tmrScanTimer);
    });
}

void TOrderForm::ReadResource() {
    TOrderForm_Resource(*this);
}

TEST(Builder, ABaseFormReadsItsResource) {
    // Without an owner nothing else frees the form, so the test ends with Free.
    TBaseDocForm* form = Create<TBaseDocForm>(nullptr);
    EXPECT_EQ(form->Caption(), "Документ");
    ASSERT_NE(form->btnOK, nullptr);
    EXPECT_EQ(form->btnOK->Parent(), form->pnlBottom);
    EXPECT_EQ(form->btnOK->Caption(), "Сохранить");
    EXPECT_EQ(form->actSave->ActionList(), form->ActionList);
    // The bottom panel stands above the status bar, as designed.
    EXPECT_EQ(form->pnlBottom->Top(), 340);
    EXPECT_EQ(form->StatusBar->Top(), 381);
    EXPECT_EQ(form->pnlBottom->Width(), 600);
    // The five are ActionList, actSave, pnlBottom, btnOK and StatusBar.
    EXPECT_EQ(form->Log, (std::vector<std::string>{"FormCreate 5"}));
    form->Free();
}

TEST(Builder, ADescendantExtendsTheBaseResource) {
    TOrderForm* form = Create<TOrderForm>(nullptr);
    EXPECT_EQ(form->Caption(), "Заказ");
    EXPECT_EQ(form->btnOK->Caption(), "Записать");
    EXPECT_EQ(form->btnCancel->Parent(), form->pnlBottom);
    EXPECT_EQ(form->btnCancel->TabOrder(), 0);
    EXPECT_EQ(form->btnOK->TabOrder(), 1);
    // The embedded frame read its own resource; its components belong to it.
    ASSERT_NE(form->frNote, nullptr);
    ASSERT_NE(form->frNote->edtNote, nullptr);
    EXPECT_EQ(form->frNote->edtNote->Owner(), form->frNote);
    EXPECT_EQ(form->frNote->FindComponent("lblNote"), form->frNote->lblNote);
    EXPECT_EQ(form->FindComponent("edtNote"), nullptr);
    EXPECT_EQ(form->frNote->Parent(), form->tsMain);
    EXPECT_EQ(form->tsMain->Width(), 600);
    EXPECT_EQ(form->frNote->Width(), 600);
    EXPECT_EQ(form->frNote->edtNote->Left(), 100);
    // Layout: the page control fills what the bottom panel and status bar leave.
    EXPECT_EQ(form->pcMain->Height(), 400 - 41 - 19);
    // The check box was checked by the resource without its handler; the menu item follows the action.
    EXPECT_TRUE(form->chkUrgent->Checked());
    EXPECT_EQ(form->miSave->Caption(), "Сохранить");
    EXPECT_EQ(form->miSave->GetParentMenu(), form->pmMain);
    // Five components from the base plus eight added by TOrderForm_Resource.
    EXPECT_EQ(form->Log, (std::vector<std::string>{"FormCreate 13"}));
    form->Log.clear();
    // The bound handlers run.
    form->chkUrgent->UserClick();
    // CanSave is still false, so actSaveUpdate disables the action and, through it, btnOK.
    form->UpdateActions();
    EXPECT_FALSE(form->btnOK->Enabled());
    form->CanSave = true;
    form->UpdateActions();
    EXPECT_TRUE(form->btnOK->Enabled());
    // One click does two things: it executes the action, logging the first "save", and sets the
    // form's modal result.
    form->btnOK->UserClick();
    EXPECT_EQ(form->ModalResult(), mrOk);
    // The second and third "save" come from the shortcut and the menu item, which both lead to the
    // same action.
    form->IsShortCut(TextToShortCut("Ctrl+S"));
    form->miSave->Click();
    TimerService().Advance(200);
    EXPECT_EQ(form->Log, (std::vector<std::string>{"urgent off", "save", "save", "save", "scan"}));
    form->Free();
    // This spans five more intervals of 200; a timer left alive would call tmrScanTimer on the
    // freed form.
    TimerService().Advance(1000);  // the form's timer went with it
}

// A descendant whose resource repeats a name of its base: the form is not made, nothing leaks.
class TBrokenForm : public TBaseDocForm {
public:
    explicit TBrokenForm(TComponent* AOwner) : TBaseDocForm(AOwner) {}

protected:
    // "BTNOK" differs from the base's btnOK in case alone, and creation still fails, because names
    // are compared without regard to case.
    void ReadResource() override {
        TBaseDocForm_Resource(*this);
        TBuilder b(*this);
        TButton* field = nullptr;
        try {
            b.Create<TButton>(this, pnlBottom, "BTNOK", &field);
        } catch (const EComponentError&) {
            // A failed Create leaves the caller's pointer untouched and takes the new button off
            // the panel, where btnOK remains the one control.
            EXPECT_EQ(field, nullptr);
            EXPECT_EQ(pnlBottom->ControlCount(), 1);
            // Passed on so that the enclosing Create sees the failure and frees the form.
            throw;
        }
    }
};

TEST(Builder, AFailingResourceFreesTheForm) {
    TComponent owner(nullptr);
    // The count is compared with one taken beforehand, so forms that already exist do not matter.
    const Integer forms = Screen.FormCount();
    EXPECT_THROW(Create<TBrokenForm>(&owner), EComponentError);
    EXPECT_EQ(owner.ComponentCount(), 0);
    EXPECT_EQ(Screen.FormCount(), forms);
}

TEST(Builder, FindTellsWhatIsMissing) {
    TBaseDocForm* form = Create<TBaseDocForm>(nullptr);
    TBuilder b(*form);
    EXPECT_EQ(&b.Find<TAction>("ACTSAVE"), form->actSave);
    try {
        b.Find<TPanel>("pnlTop");
        // Reached only if Find returns; ADD_FAILURE records the failure and lets the test go on to
        // free the form.
        ADD_FAILURE();
    } catch (const EComponentError& e) {
        EXPECT_EQ(e.Message(), "Component pnlTop not found");
    }
    try {
        // The name exists but the type does not match, which gets its own message with the actual
        // class.
        b.Find<TPanel>("btnOK");
        ADD_FAILURE();
    } catch (const EComponentError& e) {
        EXPECT_EQ(e.Message(), "Component btnOK is a TButton");
    }
    // A parent that a component cannot have is refused, and the component is not left behind.
    EXPECT_THROW(b.Create<TAction>(form, form->pnlBottom, "actWrong"), EComponentError);
    EXPECT_EQ(form->FindComponent("actWrong"), nullptr);
    form->Free();
}

}  // namespace
