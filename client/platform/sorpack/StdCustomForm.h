// TStdCustomForm: the base of the client's forms that a host object shows. It keeps
//  - the host's client object it was given at Init (without a reference: GetObj is none once the
//    object has gone) and the edit parameters of Init as a name=value list (EditParams);
//  - its per-user settings as name=value form parameters under its registry key in the settings
//    store: SaveFormParams asks GetFormParams for the list and writes every entry under
//    GetFormRegistryKey() (an entry without a name is passed over), removing the names the key held
//    before and the list no longer has, so the key holds exactly the last saved list; LoadFormParams
//    reads every value of the key, in the order the names were first written, into a list for
//    SetFormParams. Descendants add their entries in GetFormParams and read them in SetFormParams,
//    calling the base first; the base has none of its own. Saving and loading are operations that
//    the form's owner calls (when the form is shown and before it is freed), never done from a
//    destructor;
//  - the hooks for its setup (CallSetup) and for restoring its default settings (RestoreParams);
//    the base has no setup and no settings of its own, so both do nothing;
//  - the notifications of host objects and of the document notifier (NotifyEvent, as
//    hostapi::INotifyHandler); the base takes none of them (Processed stays as it came).
//
// The resource of the base (TStdCustomForm_Resource) makes the action list ActionList with the
// close action CloseAction ("Закрыть", short-cut Escape, CloseActionExecute closes the form) and binds
// the form's OnCreate, OnShow, OnClose and OnDestroy to the virtual handlers FormCreate, FormShow,
// FormClose and FormDestroy (and OnKeyDown to FormKeyDown), so that a descendant's handlers of those names
// run (and call the base's at the points they choose).
//
// Loading on the first showing (LoadOnFirstShow): a form whose data should first be loaded when it
// is shown switches the flag on when it is created; the base's FormShow switches it off once the
// form has been shown, so that a descendant reads it in its own FormShow before calling the base's.
#pragma once

#include <memory>

#include "hostapi/HostIntf.h"
#include "rtl/Classes.h"
#include "vcl/ActnList.h"
#include "vcl/Forms.h"

namespace sor {

using rtl::String;

class TStdCustomForm : public vcl::TForm, public hostapi::INotifyHandler {
public:
    explicit TStdCustomForm(vcl::TComponent* AOwner) : vcl::TForm(AOwner) {}

    // Published components of the base resource.
    vcl::TActionList* ActionList = nullptr;
    vcl::TAction* CloseAction = nullptr;

    // Takes the client object and the edit parameters (comma text of name=value entries, as the
    // host hands them; text that does not split is kept as the list reads it).
    virtual void Init(const hostapi::IClientObjectPtr& AObj, const String& AEditParams);
    hostapi::IClientObjectPtr GetObj() const { return FObj.lock(); }
    // The edit parameters of the last Init.
    const rtl::TStringList& EditParams() const { return FEditParams; }

    bool LoadOnFirstShow() const { return FLoadOnFirstShow; }
    void SetLoadOnFirstShow(bool Value) { FLoadOnFirstShow = Value; }

    // ---- Settings ----
    // ril::RegRootKeyPath() + "\Forms\" + the form's class name. Descendants that keep apart the
    // settings of several kinds append to it.
    virtual String GetFormRegistryKey();
    virtual void GetFormParams(rtl::TStrings& Params);
    virtual void SetFormParams(const rtl::TStrings& Params);
    void SaveFormParams();
    void LoadFormParams();
    virtual void RestoreParams();
    // Restores the form's default settings: RestoreParams.
    void RestoreAll() { RestoreParams(); }
    virtual void CallSetup();

    // hostapi::INotifyHandler
    void NotifyEvent(const hostapi::IClientObjectPtr& Sender, hostapi::TOleEnum EventCode,
                     const rtl::Variant& Data, bool& Processed) override;

    // ---- Handlers bound by the base resource ----
    virtual void FormCreate(rtl::TObject* Sender);
    virtual void FormShow(rtl::TObject* Sender);
    virtual void FormClose(rtl::TObject* Sender, vcl::TCloseAction& Action);
    virtual void FormDestroy(rtl::TObject* Sender);
    // The form's own key handling, bound to its OnKeyDown; the base takes no key (Key stays).
    virtual void FormKeyDown(rtl::TObject* Sender, rtl::Word& Key, vcl::TShiftState Shift);
    void CloseActionExecute(rtl::TObject* Sender);

protected:
    void ReadResource() override;

private:
    std::weak_ptr<hostapi::IClientObject> FObj;
    rtl::TStringList FEditParams;
    bool FLoadOnFirstShow = false;
};

// The resource of TStdCustomForm; descendants' resources call it first.
void TStdCustomForm_Resource(TStdCustomForm& Self);

// The base of the client's document forms.
class TStdDocForm : public TStdCustomForm {
public:
    using TStdCustomForm::TStdCustomForm;

    // Gives every reference edit that Owner owns directly the client object.
    static void InitAllReferences(vcl::TComponent* Owner, const hostapi::IClientObjectPtr& Obj);
};

}  // namespace sor
