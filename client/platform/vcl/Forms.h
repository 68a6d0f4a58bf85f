// Forms, frames, data modules and the application object.
//
// A form is created hidden. Show/Hide run OnShow/OnHide. ShowModal shows the form and hands the
// modal session to the user-interface service (vcl::UserInterface().ShowModal), which stands for the
// user: it may work the form's controls and answers the modal result that ends the session (mrNone
// counts as the close box, mrCancel). Ending the session asks OnCloseQuery and OnClose; when either
// refuses, the modal result goes back to mrNone, CloseRefused() is true and the session goes on with
// the service asked again. The form is hidden at the end and ShowModal answers the modal result.
//
// Close() of a modal form sets its modal result to mrCancel (the session ends when the service
// answers). Otherwise it asks OnCloseQuery, then OnClose with the action caHide: caHide hides the
// form, caFree releases it (it is freed by the application's next message processing, not inside
// the handler that closed it), caNone and caMinimize leave it shown.
//
// OnCreate runs after the form's resource has been read and loaded (vcl::Create), OnDestroy when the
// form is freed with Free() or by its owner's Free(), before anything is destroyed.
//
// Actions of a form are those of the action lists that the form owns, directly or through the
// frames and other components it owns. UpdateActions updates them; IsShortCut runs the one whose
// short-cut was pressed; the application's Idle does UpdateActions for every visible form.
#pragma once

#include <vector>

#include "vcl/Controls.h"

namespace vcl {

enum TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

enum TFormStateItem { fsModal };
using TFormState = TSet<TFormStateItem>;

class TCustomForm : public TWinControl {
public:
    explicit TCustomForm(TComponent* AOwner);
    ~TCustomForm() override;

    TWinControl* ActiveControl() const { return FActiveControl; }
    // Moves the focus (see Controls.h); raises "Cannot focus a disabled or invisible window" for a
    // control that is not on this form or cannot take the focus (while loading only the form is
    // checked).
    void SetActiveControl(TWinControl* Control);
    void FocusControl(TWinControl* Control) { SetActiveControl(Control); }
    // Control, or a control inside it, goes away: the form keeps no active control inside it.
    void DefocusControl(TWinControl* Control);
    // A form takes the focus when it is visible and enabled.
    void SetFocus() override;

    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value) { FModalResult = Value; }
    TFormState FormState() const { return FFormState; }
    // Raises "Cannot make a visible window modal" for a form that is shown, modal or disabled.
    virtual TModalResult ShowModal();
    // The last attempt to end the modal session was refused by OnCloseQuery or OnClose.
    bool CloseRefused() const { return FCloseRefused; }
    void Close();
    // OnCloseQuery's answer; true without handler.
    virtual bool CloseQuery();
    // Frees the form at the application's next message processing.
    void Release() { FReleased = true; }

    void UpdateActions();
    bool IsShortCut(TShortCut ShortCut);
    TCanvas& Canvas() { return FCanvas; }

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;

protected:
    void AfterConstruction() override { DoCreate(); }
    void BeforeDestruction() override { DoDestroy(); }
    virtual void DoCreate();
    virtual void DoDestroy();
    virtual void DoShow();
    virtual void DoHide();
    virtual void DoClose(TCloseAction& Action);
    void VisibleChanged() override;

private:
    friend class TScreen;
    void CloseModal();

    TWinControl* FActiveControl = nullptr;
    TModalResult FModalResult = mrNone;
    TFormState FFormState;
    bool FCloseRefused = false;
    bool FReleased = false;
    TCanvas FCanvas;
};

class TForm : public TCustomForm {
public:
    explicit TForm(TComponent* AOwner) : TCustomForm(AOwner) {}
};

// A group of controls with its own resource, embedded in a form or another frame.
class TCustomFrame : public TWinControl {
public:
    explicit TCustomFrame(TComponent* AOwner) : TWinControl(AOwner) {}
};

class TFrame : public TCustomFrame {
public:
    explicit TFrame(TComponent* AOwner) : TCustomFrame(AOwner) {}
};

class TScrollBox : public TWinControl {
public:
    explicit TScrollBox(TComponent* AOwner) : TWinControl(AOwner) {}
};

// A container of non-visual components (data stores, data sets, actions).
class TDataModule : public TComponent {
public:
    explicit TDataModule(TComponent* AOwner) : TComponent(AOwner) {}

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;

protected:
    void AfterConstruction() override { DoCreate(); }
    void BeforeDestruction() override { DoDestroy(); }
    virtual void DoCreate();
    virtual void DoDestroy();
};

// The forms that exist, in creation order.
class TScreen {
public:
    Integer FormCount() const { return static_cast<Integer>(FForms.size()); }
    TCustomForm* Forms(Integer Index) const;
    // Frees the forms that were released.
    void FreeReleasedForms();

private:
    friend class TCustomForm;
    std::vector<TCustomForm*> FForms;
};

extern TScreen Screen;

class TApplication : public TComponent {
public:
    explicit TApplication(TComponent* AOwner = nullptr) : TComponent(AOwner) {}

    // Frees released forms.
    void ProcessMessages();
    // What the message loop does when it has nothing else to do: ProcessMessages, then
    // UpdateActions of every visible form.
    void Idle();
};

// The application object, owner of the forms and data modules that the host creates; made by
// InitApplication and freed, with all it owns, by DoneApplication.
extern TApplication* Application;
void InitApplication();
void DoneApplication();

}  // namespace vcl
