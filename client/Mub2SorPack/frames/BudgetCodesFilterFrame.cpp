/*
 * Runs a filter over budget classification codes and fills it from a picked budget line.
 * AfterConstruction registers the fields, and Init captions the rows and prepares the edits.
 * actBudgetRefExecute then opens the reference through FBudgetRef, and the pick returns through
 * NotifyEvent to TakeOverPick, which copies the line into the edits. FNotifier is shared by both
 * paths and keeps the owner from hearing of each single edit being filled.
 */
#include "Mub2SorPack/frames/BudgetCodesFilterFrame.h"

#include <vector>

#include "Mub2SorPack/core/BudgetCodeEdits.h"
#include "Mub2SorPack/core/BudgetCodeUtils.h"
#include "Mub2SorPack/core/Budget_DM.h"
#include "Mub2SorPack/core/ExpBudgetLines.h"
#include "Mub2SorPack/core/Mub2Client_Params.h"

namespace mub2 {

namespace {

constexpr const char* cKBKProfile = "EXPENSE_KBK";
constexpr const char* cPurposeCode = "PURPOSEFULGRANT_CODE";
constexpr const char* cMultiSelect = "MULTISELECT=1";

// The coordinate of the profile that captions the row of an edit of that RefName.
String RowCoordinate(const String& RefName) {
    // Only names that differ from their coordinate are listed; KFSR, for one, falls through
    // unchanged. A new row whose RefName is not a coordinate of the profile needs a line here, or
    // its caption lookup stops Init.
    if (RefName == "KADMR") return "KADM";
    if (RefName == "KESR") return "KES";
    if (RefName == "FINSOURCE") return "FSR";
    if (RefName == "MUBPURPOSEFULGRANT") return "PURPOSEFULGRANT";
    return RefName;
}

}  // namespace

Tfr_ExpBudgetCodesFilter::Tfr_ExpBudgetCodesFilter(vcl::TComponent* AOwner) : TCustomFilterFrame(AOwner) {}

void Tfr_ExpBudgetCodesFilter::ReadResource() {
    Tfr_ExpBudgetCodesFilter_Resource(*this);
}

void Tfr_ExpBudgetCodesFilter::AfterConstruction() {
    TCustomFilterFrame::AfterConstruction();
    const std::pair<const char*, std::pair<sor::TReferenceEdit*, vcl::TCheckBox*>> codes[] = {
        {"KFSR_CODE", {cmb_KFSR, chk_KFSR}},    {"KCSR_CODE", {cmb_KCSR, chk_KCSR}},
        {"KVR_CODE", {cmb_KVR, chk_KVR}},       {"KESR_CODE", {cmb_KESR, chk_KESR}},
        {"KADMR_CODE", {cmb_KADMR, chk_KADMR}}, {"KDF_CODE", {cmb_KDF, chk_KDF}},
        {"KDE_CODE", {cmb_KDE, chk_KDE}},       {"KDR_CODE", {cmb_KDR, chk_KDR}},
    };
    for (const auto& [name, row] : codes)
        FFields.AddObject(name, new TStringFieldDef(row.first, row.second, ctCode));
    FFields.AddObject("PURPOSEFULGRANT_ID",
                      new TLargeIntFieldDef(cmb_PURPOSEFULGRANT, chk_PURPOSEFULGRANT, ctRef));
    // Uses the same edit and box as PURPOSEFULGRANT_ID, so every loop over FFields meets this edit
    // twice.
    FFields.AddObject(cPurposeCode,
                      new TLargeIntFieldDef(cmb_PURPOSEFULGRANT, chk_PURPOSEFULGRANT, ctRefText));
    FFields.AddObject("FSR_ID", new TLargeIntFieldDef(cmb_FSR, chk_FSR, ctRef));
}

void Tfr_ExpBudgetCodesFilter::Init(const hostapi::IClientObjectPtr& AObj, vcl::TNotifyEvent AOnChanged,
                                    vcl::TNotifyEvent AOnReference, bool AMultiSelect) {
    TCustomFilterFrame::Init(AObj, vcl::Method(this, &Tfr_ExpBudgetCodesFilter::FieldChanged), {});

    struct TRow {
        vcl::TLabel* Label;
        sor::TReferenceEdit* Edit;
        vcl::TCheckBox* Box;
    };
    const TRow rows[] = {
        {QvLabel1, cmb_KFSR, chk_KFSR},   {QvLabel8, cmb_KCSR, chk_KCSR},
        {QvLabel11, cmb_KVR, chk_KVR},    {QvLabel12, cmb_KESR, chk_KESR},
        {QvLabel9, cmb_KADMR, chk_KADMR}, {QvLabel10, cmb_KDF, chk_KDF},
        {QvLabel13, cmb_KDE, chk_KDE},    {QvLabel14, cmb_KDR, chk_KDR},
        {Label1, cmb_FSR, chk_FSR},       {lbl_PURPOSEFULGRANT, cmb_PURPOSEFULGRANT, chk_PURPOSEFULGRANT},
    };
    rtl::Assert(BudgetDM != nullptr, "BudgetDM");
    // Each row needs its edit, since the coordinate is read from the edit's RefName.
    for (const TRow& row : rows)
        CaptionFilterRow(row.Label, row.Edit, row.Box,
                         BudgetDM->GetProfileCoordCaption(cKBKProfile, RowCoordinate(row.Edit->RefName())),
                         true);

    for (Integer i = 0; i < FFields.Count(); ++i) {
        auto* def = static_cast<TFieldDef*>(FFields.Objects(i));
        auto* edit = dynamic_cast<sor::TReferenceEdit*>(def->Control());
        if (!edit) continue;
        if (edit->Name() == "cmb_PURPOSEFULGRANT") edit->SetRefOnly(true);
        if (def->CtrlType() == ctCode) {
            edit->OnRefToEdit = vcl::Method(this, &Tfr_ExpBudgetCodesFilter::cmb_RefToEdit);
            if (!AMultiSelect)
                edit->SetEditMask(MakeCodeEditMask(GetCodeMask(edit->RefName()), U'c', U'_', false));
        }
        // The check matters within a single Init: the purpose edit comes up for two fields.
        // Parameters "A=1" become "A=1,MULTISELECT=1" at the first, and the second finds the text
        // and adds nothing.
        if (AMultiSelect && rtl::Pos(cMultiSelect, edit->RefParams()) == 0)
            edit->SetRefParams(edit->RefParams() + "," + cMultiSelect);
    }

    FEditMask = !AMultiSelect;
    FNotifier.OnChanged = std::move(AOnChanged);
    FNotifier.OnReference = std::move(AOnReference);
    // Without the shortcut settings the action keeps the shortcut it already has.
    if (Mub2ShortCuts) actBudgetRef->SetShortCut(Mub2ShortCuts->DocShowBudgRef());
}

void Tfr_ExpBudgetCodesFilter::SetStoreParams(ril::TNDataStore* Store, const String& ParamPrefix) {
    SetDataStoreParams(Store, GetFilterParams(nullptr), false, ParamPrefix);
}

// ---- The budget-line reference ----

void Tfr_ExpBudgetCodesFilter::actBudgetRefExecute(rtl::TObject* Sender) {
    (void)Sender;
    // A Null estimate and the empty text that TakeOverPick may store both end as an empty string
    // here, and then no ESTIMATE_ID is sent.
    const String estimate = rtl::VarToStr(FEstimate);
    // With estimate 15 and extra parameters "KIND=2", the request carries "ESTIMATE_ID=15" and
    // params comes back as "ESTIMATE_ID=15,KIND=2".
    TBudgetLineRef::TRequest request{cBudgetLineRef, "ESTIMATE",
                                     estimate.empty() ? String() : "ESTIMATE_ID=" + estimate, FExtraRefParams,
                                     2};
    String params;
    const hostapi::IReferencePtr ref = FBudgetRef.Open(GetObj(), *this, request, params);
    // Open has put the extra parameters into params, so the positioning also runs when there is no
    // estimate but FExtraRefParams is set.
    if (!params.empty())
        LocateBudgetLine(*ref, FFields, [this](Integer i) { return FieldUnlessPurposeCode(i); });
    ref->Show();
}

void Tfr_ExpBudgetCodesFilter::NotifyEvent(const hostapi::IClientObjectPtr& Sender,
                                           hostapi::TOleEnum EventCode, const rtl::Variant& Param,
                                           rtl::Word& Result) {
    // The return inside the first lambda leaves only that lambda, so the base still gets events
    // that are not the frame's own pick, and gets the pick even when taking it over throws.
    RunThenAlways(
        [&] {
            if (EventCode != hostapi::neResult || !FBudgetRef.IsOwn(Sender, cBudgetLineRef)) return;
            TakeOverPick(hostapi::Supports<hostapi::IReference>(Sender));
            // The guard of TakeOverPick has ended by now, so this change is let through; raised
            // inside it, the notice would be dropped. DoReference comes after it, so its handler
            // finds the change already reported.
            FilterChange(this);
            DoReference();
        },
        [&] { TCustomFilterFrame::NotifyEvent(Sender, EventCode, Param, Result); });
}

void Tfr_ExpBudgetCodesFilter::TakeOverPick(const hostapi::IReferencePtr& Ref) {
    // Supports gives null when the sender is no reference, and that must fail before any field is
    // read.
    rtl::Assert(Ref != nullptr, "budget_line_ref");
    // Mutes FNotifier until the method returns; otherwise filling up to ten edits could tell the
    // owner of half-copied lines.
    TFilterNotifier::TUpdate update(FNotifier);
    FEstimate = rtl::VarToStr(Ref->GetFieldValue("ESTIMATE_ID"));
    FRecipient = rtl::VarToStr(Ref->GetFieldValue("RECIPIENT_ID"));
    FPurposefulgrant = rtl::VarToStr(Ref->GetFieldValue("PURPOSEFULGRANT_ID"));
    TakeOverLine(*Ref, FFields, [this](Integer i) { return FieldUnlessPurposeCode(i); });
}

String Tfr_ExpBudgetCodesFilter::FieldUnlessPurposeCode(Integer Index) const {
    // Both purpose fields write to one edit. Copying the code after the identifier would replace
    // the key in that edit, and positioning would send the key as if it were the code. The empty
    // name makes LocateBudgetLine and TakeOverLine skip the field.
    return FFields[Index] == cPurposeCode ? String() : FFields[Index];
}

// ---- Handlers ----

void Tfr_ExpBudgetCodesFilter::FieldChanged(rtl::TObject* Sender) {
    (void)Sender;
    DoChanged();
}

void Tfr_ExpBudgetCodesFilter::cmb_RefToEdit(rtl::TObject* Sender, Variant& LookupResult, bool ToReference) {
    CodesFilterRefToEdit(Sender, LookupResult, ToReference, FEditMask);
}

void Tfr_ExpBudgetCodesFilter::cmb_FSRKeyPress(rtl::TObject* Sender, char32_t& Key) {
    FSRKeyPress(Sender, Key);
}

}  // namespace mub2
