/*
 * Runs the life of forms: creation, focus, modal and ordinary closing, actions and delayed
 * freeing. Each form enters itself in Screen when constructed and leaves it when destroyed, and
 * the application reaches the forms through that list. Closing asks CloseQuery and then DoClose,
 * either from Close or, in a modal session, from CloseModal inside ShowModal's loop. Release just
 * sets a flag; the form is freed later, when ProcessMessages calls FreeReleasedForms.
 */
#include "vcl/Forms.h"

#include <algorithm>

#include "vcl/ActnList.h"
#include "vcl/Dialogs.h"

namespace vcl {

TScreen Screen;
TApplication* Application = nullptr;

namespace {

// The action lists in the ownership tree below Root, in creation order.
void CollectActionLists(const TComponent& Root, std::vector<TCustomActionList*>& Lists) {
    // A list is added before its own components are searched, so owners come ahead of what they
    // own.
    for (Integer i = 0; i < Root.ComponentCount(); ++i) {
        TComponent* c = Root.Components(i);
        if (auto* list = dynamic_cast<TCustomActionList*>(c)) Lists.push_back(list);
        CollectActionLists(*c, Lists);
    }
}

}  // namespace

// ---- TCustomForm ----

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner) {
    InitVisible(false);
    Screen.FForms.push_back(this);
}

TCustomForm::~TCustomForm() {
    Destroying();
    FActiveControl = nullptr;
    auto& forms = Screen.FForms;
    // Without this, Screen would keep a pointer to a destroyed form, and the next
    // FreeReleasedForms would read it.
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
}

// Moving from edit A in panel P to edit B in panel Q runs exit A, exit P, enter Q, enter B. If
// both edits sit in P, the two walks stop at P and it gets neither event.
void TCustomForm::SetActiveControl(TWinControl* Control) {
    if (Control == FActiveControl) return;
    if (Control &&
        (Control == this || GetParentForm(Control) != this || (!IsLoading() && !Control->CanFocus())))
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    // With events off, the new control is just recorded and no enter or exit handler runs.
    if (!EventsAllowed()) {
        FActiveControl = Control;
        return;
    }
    TWinControl* old = FActiveControl;
    // Leave the controls that do not hold the new one, innermost first.
    for (TWinControl* c = old; c && c != this; c = c->Parent()) {
        if (Control && c->ContainsControl(Control)) break;
        c->DoExit();
        // FActiveControl still holds the old control during the exits, so a difference means that
        // a nested call has set the focus. Going on would overwrite its choice.
        if (FActiveControl != old) return;  // the handler moved the focus itself
    }
    FActiveControl = Control;
    // Enter the controls that did not hold the old one, outermost first.
    std::vector<TWinControl*> entered;
    for (TWinControl* c = Control; c && c != this; c = c->Parent()) {
        if (old && c->ContainsControl(old)) break;
        entered.push_back(c);
    }
    for (auto it = entered.rbegin(); it != entered.rend(); ++it) (*it)->DoEnter();
}

// Clears the focus without DoExit, since the control is going away.
void TCustomForm::DefocusControl(TWinControl* Control) {
    if (FActiveControl && Control && Control->ContainsControl(FActiveControl)) FActiveControl = nullptr;
}

void TCustomForm::SetFocus() {
    if (!Visible() || !Enabled()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
}

TModalResult TCustomForm::ShowModal() {
    if (Visible() || FFormState.Contains(fsModal) || !Enabled())
        throw EInvalidOperation("Cannot make a visible window modal");
    // Set before Show, so that a Close from OnShow takes the modal path instead of hiding the
    // form.
    FFormState.Include(fsModal);
    FModalResult = mrNone;
    FCloseRefused = false;
    try {
        Show();
        do {
            const TModalResult answer = UserInterface().ShowModal(*this);
            // An answer of mrNone becomes mrCancel. If CloseModal then refuses, the result returns
            // to mrNone and the loop asks the service again.
            FModalResult = answer != mrNone ? answer : mrCancel;
            CloseModal();
        } while (FModalResult == mrNone);
    } catch (...) {
        FFormState.Exclude(fsModal);
        try {
            Hide();
        } catch (...) {  // the first error is the one to report
        }
        throw;
    }
    // Cleared before Hide, so an OnHide handler finds the form no longer modal.
    FFormState.Exclude(fsModal);
    Hide();
    return FModalResult;
}

void TCustomForm::CloseModal() {
    // Starting at caNone makes a refusal by CloseQuery and a caNone from OnClose end the same way.
    // With caFree the result is kept, because Release does not free the form yet and ShowModal
    // still has to read it.
    TCloseAction action = caNone;
    if (CloseQuery()) {
        action = caHide;
        DoClose(action);
    }
    FCloseRefused = action == caNone;
    if (action == caNone)
        FModalResult = mrNone;
    else if (action == caFree)
        Release();
}

void TCustomForm::Close() {
    // No handler is asked here; CloseModal does that once the service has answered.
    if (FFormState.Contains(fsModal)) {
        FModalResult = mrCancel;
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction action = caHide;
    DoClose(action);
    if (action == caHide)
        Hide();
    else if (action == caFree)
        Release();
    // caMinimize: a headless form has no minimised state and stays as it is.
}

bool TCustomForm::CloseQuery() {
    bool canClose = true;
    if (EventsAllowed() && OnCloseQuery) OnCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::UpdateActions() {
    std::vector<TCustomActionList*> lists;
    CollectActionLists(*this, lists);
    for (TCustomActionList* list : lists) list->UpdateActions();
}

bool TCustomForm::IsShortCut(TShortCut ShortCut) {
    std::vector<TCustomActionList*> lists;
    CollectActionLists(*this, lists);
    // The first list that takes the short-cut ends the search, so later lists are not asked.
    for (TCustomActionList* list : lists) {
        if (list->IsShortCut(ShortCut)) return true;
    }
    return false;
}

void TCustomForm::DoCreate() {
    // Unlike DoShow and DoHide, this does not depend on EventsAllowed.
    if (OnCreate) OnCreate(this);
}

void TCustomForm::DoDestroy() {
    if (OnDestroy) OnDestroy(this);
}

void TCustomForm::DoShow() {
    if (EventsAllowed() && OnShow) OnShow(this);
}

void TCustomForm::DoHide() {
    if (EventsAllowed() && OnHide) OnHide(this);
}

void TCustomForm::DoClose(TCloseAction& Action) {
    if (EventsAllowed() && OnClose) OnClose(this, Action);
}

void TCustomForm::VisibleChanged() {
    TWinControl::VisibleChanged();
    if (Visible())
        DoShow();
    else
        DoHide();
}

// ---- TDataModule ----

void TDataModule::DoCreate() {
    if (OnCreate) OnCreate(this);
}

void TDataModule::DoDestroy() {
    if (OnDestroy) OnDestroy(this);
}

// ---- TScreen ----

TCustomForm* TScreen::Forms(Integer Index) const {
    if (Index < 0 || Index >= FormCount()) EListError::IndexError(Index);
    return FForms[static_cast<std::size_t>(Index)];
}

void TScreen::FreeReleasedForms() {
    for (;;) {
        // The search starts over after each Free, because the form's destructor erases it from
        // FForms and that invalidates the iterator.
        auto it =
            std::find_if(FForms.begin(), FForms.end(), [](const TCustomForm* f) { return f->FReleased; });
        if (it == FForms.end()) return;
        (*it)->Free();
    }
}

// ---- TApplication ----

void TApplication::ProcessMessages() {
    Screen.FreeReleasedForms();
}

void TApplication::Idle() {
    ProcessMessages();
    // The count is read again on each round, since an update handler may create or free forms.
    for (Integer i = 0; i < Screen.FormCount(); ++i) {
        TCustomForm* form = Screen.Forms(i);
        if (form->Visible()) form->UpdateActions();
    }
}

void InitApplication() {
    if (!Application) Application = new TApplication(nullptr);
}

void DoneApplication() {
    TApplication* app = Application;
    // Cleared before Free, so code that runs while the owned forms are destroyed sees no
    // application, and a second call does nothing.
    Application = nullptr;
    if (app) app->Free();
}

}  // namespace vcl
