/*
 * Holds the steps the budget filter frames share: captioning rows, converting picked codes, and
 * opening, positioning and reading the budget-line reference. TBudgetLineRef::Open finds or
 * creates the reference and remembers it, and IsOwn later uses that record to recognise the sender
 * of a pick. LocateBudgetLine carries the edits' values to the reference, TakeOverLine carries a
 * line's values back, and TFilterNotifier stops notices from nesting.
 */
#include "Mub2SorPack/frames/BudgetCodesFilterKit.h"

#include <vector>

#include "Mub2SorPack/core/Mub2Client_Params.h"
#include "Mub2SorPack/frames/LineFilter_Frame.h"
#include "rilpack/Utils.h"

namespace mub2 {

namespace {

constexpr const char* cNoClientObject = "Фильтр не связан с объектом клиента: справочник %s не открыть";
constexpr const char* cNoKernel = "У объекта клиента нет локального ядра: справочник %s не создать";
constexpr const char* cNoReference = "Объект %s клиента не является справочником";

}  // namespace

void CaptionFilterRow(vcl::TControl* Label, vcl::TControl* Edit, vcl::TControl* Box, const String& Caption,
                      bool HideEmpty) {
    if (Caption.empty() && HideEmpty) {
        // A hidden row keeps its former caption, and controls passed as null are skipped.
        for (vcl::TControl* control : {Label, Edit, Box})
            if (control) control->SetVisible(false);
        return;
    }
    if (Label) Label->SetCaption(Caption + ":");
}

void CodesFilterRefToEdit(rtl::TObject* Sender, rtl::Variant& LookupResult, bool ToReference, bool EditMask) {
    // Only a value on its way from the reference into the edit is converted; a Null or the
    // opposite direction stays untouched.
    if (LookupResult.IsNull() || ToReference) return;
    TCustomFilterFrame::CODERefToEdit(dynamic_cast<sor::TCustomReferenceEdit*>(Sender), LookupResult, false,
                                      true, {});
    // Codes shown with dots would not fit an edit whose mask takes them without, so "01.13"
    // becomes "0113".
    if (CurrentDisplayDotInCodes() && EditMask) LookupResult = ril::DeleteDots(rtl::VarToStr(LookupResult));
}

namespace {

sor::TReferenceEdit* FieldEdit(const rtl::TStrings& Fields, Integer Index) {
    auto* def = static_cast<TFieldDef*>(Fields.Objects(Index));
    // Null stands for a missing definition or a control that is no reference edit; callers must
    // check for it.
    return def ? dynamic_cast<sor::TReferenceEdit*>(def->Control()) : nullptr;
}

}  // namespace

void LocateBudgetLine(hostapi::IReference& Ref, const rtl::TStrings& Fields, const TFieldNameMap& KeyName) {
    String keyFields;
    std::vector<Variant> values;
    for (Integer i = 0; i < Fields.Count(); ++i) {
        const String name = KeyName(i);
        if (name.empty()) continue;
        // Names and values must stay in step. For the names KFSR_CODE, empty and FSR_ID the key is
        // "KFSR_CODE;FSR_ID" with two values; a field without an edit still adds an empty text to
        // hold its place.
        keyFields += (keyFields.empty() ? "" : ";") + name;
        sor::TReferenceEdit* edit = FieldEdit(Fields, i);
        values.emplace_back(edit ? rtl::VarToStr(edit->Value()) : String());
    }
    Ref.Locate(keyFields, rtl::VarArrayOf(std::move(values)));
}

void TakeOverLine(hostapi::IReference& Ref, const rtl::TStrings& Fields, const TFieldNameMap& RefField) {
    for (Integer i = 0; i < Fields.Count(); ++i) {
        const String name = RefField(i);
        sor::TReferenceEdit* edit = FieldEdit(Fields, i);
        if (name.empty() || !edit || edit->ReadOnly()) continue;
        // An empty field of the line clears the edit, so no value of an earlier pick is left
        // behind.
        ShowRefValue(*edit, rtl::VarToStr(Ref.GetFieldValue(name)));
    }
}

void RunThenAlways(const std::function<void()>& Body, const std::function<void()>& Last) {
    try {
        Body();
    } catch (...) {
        // If Last throws here too, its exception replaces the one from Body.
        Last();
        throw;
    }
    // Stands outside the try, so a throw from Last after a successful Body does not run it a
    // second time.
    Last();
}

void ShowRefValue(sor::TReferenceEdit& Edit, const String& Text) {
    // Empty text is stored as Null, so the edit counts as having no value.
    Edit.SetValue(Text.empty() ? rtl::Null() : Variant(Text));
    Edit.SetText(Text);
}

void TFilterNotifier::Raise(const vcl::TNotifyEvent& Event, rtl::TObject* Sender) {
    if (FUpdating != 0 || !Event) return;
    // Holds the guard while the handler runs: a handler that changes the filter itself causes no
    // further notice from this notifier.
    TUpdate update(*this);
    Event(Sender);
}

hostapi::IReferencePtr TBudgetLineRef::Open(const hostapi::IClientObjectPtr& Obj, hostapi::INotifySink& Sink,
                                            const TRequest& Request, String& Params) {
    if (!Obj) throw rtl::Exception(rtl::Format(cNoClientObject, Request.ChildName));
    Params = Request.Params;
    if (Params != FOldParams) Obj->ReleaseChild(Request.ChildName, 0);
    if (!Request.ExtraParams.empty())
        Params = Params.empty() ? Request.ExtraParams : Params + "," + Request.ExtraParams;
    FOldParams = Params;

    hostapi::IClientObjectPtr child = Obj->FindChild(Request.ChildName);
    const bool foundFirst = child != nullptr;
    // Requests counts the lookup above, so 2 means one more try and 1 means none.
    for (Integer i = 1; !child && i < Request.Requests; ++i) child = Obj->FindChild(Request.ChildName);
    if (!child) {
        hostapi::ILocalKernelPtr kernel = Obj->GetLocalKernel();
        if (!kernel) throw rtl::Exception(rtl::Format(cNoKernel, Request.ChildName));
        child = kernel->CreateObject(Request.ClassName, Obj, Request.ChildName, Params);
    }
    hostapi::IReferencePtr reference = hostapi::Supports<hostapi::IReference>(child);
    if (!reference) throw rtl::Exception(rtl::Format(cNoReference, Request.ChildName));
    FRefs[Request.ChildName] = child;
    // A child found at the first lookup keeps the sink it has; one found later or just created
    // gets this one.
    if (!foundFirst) reference->SetNotifySink(&Sink);
    return reference;
}

bool TBudgetLineRef::IsOwn(const hostapi::IClientObjectPtr& Sender, const String& ChildName) const {
    // Turned away first, so an empty sender is never compared with the null that lock() gives once
    // the remembered reference is gone.
    if (!Sender) return false;
    const auto it = FRefs.find(ChildName);
    return it != FRefs.end() && hostapi::SameObject(Sender, it->second.lock());
}

}  // namespace mub2
