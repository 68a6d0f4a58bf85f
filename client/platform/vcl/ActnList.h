// Actions: what the user can do, kept apart from the controls and menu items that do it.
//
// An action carries a caption, hint, enabled, visible and checked state; the controls and menu items
// linked to it take these over when they are linked, and follow each later change for as long as their
// own value still equals the action's (a client whose caption was changed on its own keeps it).
//
// Update() asks the action's list (OnUpdate of the list, which may handle it) and then the action's
// own OnUpdate to bring the state up to date; the form's UpdateActions and the application's idle
// processing run it for every action of the form. Execute() first updates, does nothing when the
// action is then disabled, toggles Checked when AutoCheck is set (a checked action of a group stays
// checked) and runs the list's OnExecute or else the action's own.
//
// Checking an action of GroupIndex above 0 unchecks the other actions of that group in its list.
#pragma once

#include <vector>

#include "vcl/Component.h"

namespace vcl {

class TBasicAction;
class TCustomAction;
class TCustomActionList;
class TCustomImageList;

// The client's end of the binding to an action. A client (control, menu item) keeps one and
// answers for its own caption, hint and states; the link applies the action's changes to it.
class TActionLink {
public:
    TActionLink() = default;
    TActionLink(const TActionLink&) = delete;
    TActionLink& operator=(const TActionLink&) = delete;
    virtual ~TActionLink();

    TBasicAction* Action() const { return FAction; }
    // Links to Value (nullptr unlinks); a TCustomAction's properties are taken over at once.
    void SetAction(TBasicAction* Value);
    // Runs the action on behalf of Client (the action's ActionComponent meanwhile).
    bool Execute(TComponent* Client);

protected:
    // The client's side.
    virtual String GetCaption() const = 0;
    virtual void SetCaption(const String& Value) = 0;
    virtual String GetHint() const = 0;
    virtual void SetHint(const String& Value) = 0;
    virtual bool GetEnabled() const = 0;
    virtual void SetEnabled(bool Value) = 0;
    virtual bool GetVisible() const = 0;
    virtual void SetVisible(bool Value) = 0;
    // Clients without a checked state or short-cut keep these.
    virtual bool GetChecked() const { return false; }
    virtual void SetChecked(bool) {}
    virtual TShortCut GetShortCut() const { return 0; }
    virtual void SetShortCut(TShortCut) {}

private:
    friend class TBasicAction;
    friend class TCustomAction;
    void AssignFrom(const TCustomAction& Action);

    TBasicAction* FAction = nullptr;
};

// The link of a client with Caption, Hint, Enabled and Visible of its own (controls, menu items).
template <class C>
class TClientActionLink : public TActionLink {
public:
    explicit TClientActionLink(C& Client) : FClient(Client) {}

protected:
    String GetCaption() const override { return FClient.Caption(); }
    void SetCaption(const String& Value) override { FClient.SetCaption(Value); }
    String GetHint() const override { return FClient.Hint(); }
    void SetHint(const String& Value) override { FClient.SetHint(Value); }
    bool GetEnabled() const override { return FClient.Enabled(); }
    void SetEnabled(bool Value) override { FClient.SetEnabled(Value); }
    bool GetVisible() const override { return FClient.Visible(); }
    void SetVisible(bool Value) override { FClient.SetVisible(Value); }

    C& FClient;
};

class TBasicAction : public TComponent {
public:
    explicit TBasicAction(TComponent* AOwner) : TComponent(AOwner) {}
    ~TBasicAction() override;

    virtual bool Execute();
    virtual bool Update();
    // The control or menu item that is running the action, nullptr outside Execute.
    TComponent* ActionComponent() const { return FActionComponent; }
    void SetActionComponent(TComponent* Value) { FActionComponent = Value; }

    TNotifyEvent OnExecute;
    TNotifyEvent OnUpdate;

protected:
    // The clients, for the changes of derived actions to reach them.
    const std::vector<TActionLink*>& Links() const { return FLinks; }

private:
    friend class TActionLink;
    std::vector<TActionLink*> FLinks;
    TComponent* FActionComponent = nullptr;
};

using TActionEvent = std::function<void(TBasicAction* Action, bool& Handled)>;

// An action kept in an action list.
class TContainedAction : public TBasicAction {
public:
    explicit TContainedAction(TComponent* AOwner) : TBasicAction(AOwner) {}
    ~TContainedAction() override;

    TCustomActionList* ActionList() const { return FActionList; }
    void SetActionList(TCustomActionList* Value);
    // Position in the list, -1 outside one.
    Integer Index() const;
    const String& Category() const { return FCategory; }
    void SetCategory(const String& Value) { FCategory = Value; }

    bool Execute() override;
    bool Update() override;

    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* Value) override;

private:
    friend class TCustomActionList;
    TCustomActionList* FActionList = nullptr;
    String FCategory;
};

class TCustomAction : public TContainedAction {
public:
    explicit TCustomAction(TComponent* AOwner) : TContainedAction(AOwner) {}

    const String& Caption() const { return FCaption; }
    void SetCaption(const String& Value);
    const String& Hint() const { return FHint; }
    void SetHint(const String& Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    bool Checked() const { return FChecked; }
    void SetChecked(bool Value);
    bool AutoCheck() const { return FAutoCheck; }
    void SetAutoCheck(bool Value) { FAutoCheck = Value; }
    Integer GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(Integer Value);
    TShortCut ShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut Value);
    // Further keys that run the action.
    const std::vector<TShortCut>& SecondaryShortCuts() const { return FSecondaryShortCuts; }
    void SetSecondaryShortCuts(std::vector<TShortCut> Value) { FSecondaryShortCuts = std::move(Value); }
    Integer ImageIndex() const { return FImageIndex; }
    void SetImageIndex(Integer Value) { FImageIndex = Value; }

    bool Execute() override;
    // Runs the action for its key: Execute.
    bool HandleShortCut() { return Execute(); }

private:
    // Unchecks the other actions of this one's group when this one is checked.
    void UncheckGroup();

    String FCaption;
    String FHint;
    bool FEnabled = true;
    bool FVisible = true;
    bool FChecked = false;
    bool FChecking = false;
    bool FAutoCheck = false;
    Integer FGroupIndex = 0;
    TShortCut FShortCut = 0;
    std::vector<TShortCut> FSecondaryShortCuts;
    Integer FImageIndex = -1;
};

class TAction : public TCustomAction {
public:
    explicit TAction(TComponent* AOwner) : TCustomAction(AOwner) {}
};

class TCustomActionList : public TComponent {
public:
    explicit TCustomActionList(TComponent* AOwner) : TComponent(AOwner) {}
    // Frees the actions of the list, wherever they belong.
    ~TCustomActionList() override;

    Integer ActionCount() const { return static_cast<Integer>(FActions.size()); }
    TContainedAction* Actions(Integer Index) const;

    // Update() of every action, in list order.
    void UpdateActions();
    // Executes the first action whose short-cut or secondary short-cut is ShortCut; false when none
    // has it or it did not run.
    bool IsShortCut(TShortCut ShortCut);
    // The pictures of the actions (their ImageIndex); nullptr when none.
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);

    TActionEvent OnExecute;
    TActionEvent OnUpdate;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TContainedAction;
    std::vector<TContainedAction*> FActions;
    TCustomImageList* FImages = nullptr;
};

class TActionList : public TCustomActionList {
public:
    explicit TActionList(TComponent* AOwner) : TCustomActionList(AOwner) {}
};

}  // namespace vcl
