/*
 * Gives forms their common wiring and settings. The resource binds the form's events to virtual
 * handlers, Init stores the client object and the edit parameters, and SaveFormParams and
 * LoadFormParams carry name=value entries between a descendant's overrides and the settings store.
 * Both use the virtual GetFormRegistryKey, so one override redirects saving and loading together.
 * The methods with empty bodies are hooks for descendants.
 */
#include "sorpack/StdCustomForm.h"

#include "rilpack/Params.h"
#include "rilpack/Utils.h"
#include "sorpack/RefEdit.h"
#include "vcl/Builder.h"

namespace sor {

using rtl::Integer;

void TStdCustomForm_Resource(TStdCustomForm& Self) {
    vcl::TBuilder b(Self);
    b.Create<vcl::TActionList>(&Self, nullptr, "ActionList", &Self.ActionList);
    b.Create<vcl::TAction>(&Self, Self.ActionList, "CloseAction", &Self.CloseAction, [&](vcl::TAction& c) {
        c.SetCaption("Закрыть");
        c.SetShortCut(vcl::VK_ESCAPE);
        c.OnExecute = vcl::Method(&Self, &TStdCustomForm::CloseActionExecute);
    });
    Self.OnCreate = vcl::Method(&Self, &TStdCustomForm::FormCreate);
    Self.OnShow = vcl::Method(&Self, &TStdCustomForm::FormShow);
    Self.OnClose = vcl::Method(&Self, &TStdCustomForm::FormClose);
    Self.OnDestroy = vcl::Method(&Self, &TStdCustomForm::FormDestroy);
    Self.OnKeyDown = vcl::Method(&Self, &TStdCustomForm::FormKeyDown);
}

void TStdCustomForm::ReadResource() {
    TStdCustomForm_Resource(*this);
}

void TStdCustomForm::Init(const hostapi::IClientObjectPtr& AObj, const String& AEditParams) {
    FObj = AObj;
    FEditParams.SetCommaText(AEditParams);
}

String TStdCustomForm::GetFormRegistryKey() {
    // Instances of the same class share one key, so the form saved last decides what the next one
    // loads.
    return ril::RegRootKeyPath() + "\\Forms\\" + ClassName();
}

void TStdCustomForm::GetFormParams(rtl::TStrings& Params) {
    (void)Params;
}

void TStdCustomForm::SetFormParams(const rtl::TStrings& Params) {
    (void)Params;
}

void TStdCustomForm::SaveFormParams() {
    rtl::TStringList params;
    GetFormParams(params);
    const String key = GetFormRegistryKey();
    ril::ISettingsStore& store = ril::SettingsStore();
    rtl::TStringList written;  // names compare as the store's do, ignoring case
    for (Integer i = 0; i < params.Count(); ++i) {
        const String name = params.Names(i);
        if (name.empty()) continue;
        // A name that occurs twice in the list is written twice, and its last value stays.
        store.WriteValue(key, name, params.ValueFromIndex(i));
        written.Add(name);
    }
    // Old names are removed only after the writes, so an error while writing deletes nothing. If
    // the key held A and B and the list has B and C, B is overwritten, C is added and A is deleted
    // here.
    for (const String& name : store.ValueNames(key)) {
        if (written.IndexOf(name) < 0) store.DeleteValue(key, name);
    }
}

void TStdCustomForm::LoadFormParams() {
    const String key = GetFormRegistryKey();
    ril::ISettingsStore& store = ril::SettingsStore();
    rtl::TStringList params;
    for (const String& name : store.ValueNames(key)) {
        String value;
        // The list's own separator is used so that its name and value accessors can split the
        // entry again. A name whose value cannot be read is left out.
        if (store.ReadValue(key, name, value)) params.Add(name + params.NameValueSeparator() + value);
    }
    SetFormParams(params);
}

void TStdCustomForm::RestoreParams() {}

void TStdCustomForm::CallSetup() {}

void TStdCustomForm::NotifyEvent(const hostapi::IClientObjectPtr& Sender, hostapi::TOleEnum EventCode,
                                 const rtl::Variant& Data, bool& Processed) {
    (void)Sender;
    (void)EventCode;
    (void)Data;
    (void)Processed;
}

void TStdCustomForm::FormCreate(rtl::TObject* Sender) {
    (void)Sender;
}

void TStdCustomForm::FormShow(rtl::TObject* Sender) {
    (void)Sender;
    FLoadOnFirstShow = false;
}

void TStdCustomForm::FormClose(rtl::TObject* Sender, vcl::TCloseAction& Action) {
    (void)Sender;
    (void)Action;
}

void TStdCustomForm::FormDestroy(rtl::TObject* Sender) {
    (void)Sender;
}

void TStdCustomForm::FormKeyDown(rtl::TObject* Sender, rtl::Word& Key, vcl::TShiftState Shift) {
    (void)Sender;
    (void)Key;
    (void)Shift;
}

void TStdCustomForm::CloseActionExecute(rtl::TObject* Sender) {
    (void)Sender;
    Close();
}

void TStdDocForm::InitAllReferences(vcl::TComponent* Owner, const hostapi::IClientObjectPtr& Obj) {
    if (!Owner) return;
    // Only direct components are visited, so edits owned by a nested component need a further call
    // with that component as Owner.
    for (Integer i = 0; i < Owner->ComponentCount(); ++i)
        if (auto* edit = dynamic_cast<TCustomReferenceEdit*>(Owner->Components(i))) edit->SetObj(Obj);
}

}  // namespace sor
