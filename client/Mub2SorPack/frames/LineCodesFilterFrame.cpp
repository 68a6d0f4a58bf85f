/*
 * Runs a filter panel over budget lines for descendants that supply the fields, caption rows and
 * reference names. Init completes the field list, captions the rows and prepares the edits for
 * single codes or lists. OpenBudgetLineRef shows a budget line reference, and its pick returns
 * through NotifyEvent, which copies the line into the edits and then reports one change. FFields
 * is the shared state behind all this: both directions go through RefFieldName, which turns a
 * field index into the reference's own name for it.
 */
#include "Mub2SorPack/frames/LineCodesFilterFrame.h"

#include <algorithm>

#include "Mub2SorPack/core/BudgetCodeUtils.h"
#include "Mub2SorPack/core/Budget_DM.h"
#include "Mub2SorPack/core/ExpBudgetLines.h"
#include "Mub2SorPack/core/Mub2Client_Params.h"

namespace mub2 {

namespace {

constexpr const char* cPurpose = "PURPOSEFULGRANT";

}  // namespace

TLineCodesFilterFrame::TLineCodesFilterFrame(vcl::TComponent* AOwner, TSetup Setup)
    : TCustomFilterFrame(AOwner), FSetup(std::move(Setup)) {}

// With the letter "D" the old form gives "PURPOSEFULGRANT" and the new one "PURPOSEFULGRANTD".
String TLineCodesFilterFrame::PurposePrefix(bool Old) const {
    return Old ? String(cPurpose) : String(cPurpose) + FSetup.PurposeLetter;
}

bool TLineCodesFilterFrame::IsRefField(const String& Name) const {
    return std::find(FSetup.RefFields.begin(), FSetup.RefFields.end(), Name) != FSetup.RefFields.end();
}

bool TLineCodesFilterFrame::IsPurposeCode(const String& Name) const {
    return Name == PurposePrefix(true) + "_CODE" || Name == PurposePrefix(false) + "_CODE";
}

// A purpose code yields an empty name, so only the purpose identifier has a counterpart in the
// reference. With the letter "D", "PURPOSEFULGRANT_ID" becomes "PURPOSEFULGRANTD_ID"; other names
// pass unchanged.
String TLineCodesFilterFrame::RefFieldName(Integer Index) const {
    const String name = FFields[Index];
    if (IsPurposeCode(name)) return String();
    // The reference names the purpose identifier with the frame's letter.
    if (name == PurposePrefix(true) + "_ID") return PurposePrefix(false) + "_ID";
    return name;
}

void TLineCodesFilterFrame::AddField(const String& Name, sor::TReferenceEdit* Edit, vcl::TCheckBox* Box,
                                     TCtrlType Type, bool Multibudget) {
    FFields.AddObject(Name, new TLargeIntFieldDef(Edit, Box, Type, {}, Multibudget));
}

std::vector<sor::TReferenceEdit*> TLineCodesFilterFrame::KeptByPick(const String& ChildName) const {
    (void)ChildName;
    return {};
}

void TLineCodesFilterFrame::Init(const hostapi::IClientObjectPtr& AObj, vcl::TNotifyEvent AOnChanged,
                                 vcl::TNotifyEvent AOnReference, bool AMultiSelect,
                                 bool OldPurposefulGrantName) {
    // Registration happens once, so a repeated Init adds no duplicates, but it also keeps the
    // spelling chosen by the first call. The identifier and the code share one edit and one box.
    // It precedes the loop below, which gives the purpose edit its handler.
    if (!FPurposeRegistered) {
        FOldPurposefulGrantName = OldPurposefulGrantName;
        const String prefix = PurposePrefix(OldPurposefulGrantName);
        AddField(prefix + "_ID", cmb_PURPOSEFULGRANT, chk_PURPOSEFULGRANT, ctRef);
        AddField(prefix + "_CODE", cmb_PURPOSEFULGRANT, chk_PURPOSEFULGRANT, ctRefText);
        FPurposeRegistered = true;
    }
    TCustomFilterFrame::Init(AObj, AOnChanged, {});

    rtl::Assert(BudgetDM != nullptr, "BudgetDM");
    // The caption is found through the edit's RefName, so the edits must have their reference
    // names before Init.
    for (const TCaptionRow& row : CaptionRows(AObj))
        CaptionFilterRow(row.Label, row.Edit, row.Box,
                         BudgetDM->GetProfileCoordCaption(FSetup.Profile, RowCoordinate(row.Edit->RefName())),
                         true);

    for (Integer i = 0; i < FFields.Count(); ++i) {
        auto* edit =
            dynamic_cast<sor::TReferenceEdit*>(static_cast<TFieldDef*>(FFields.Objects(i))->Control());
        if (!edit) continue;
        edit->OnRefToEdit = vcl::Method(this, &TLineCodesFilterFrame::cmb_RefToEdit);
        // Only code fields in single mode are masked; a list of codes would not fit a mask made
        // for one.
        if (!AMultiSelect && !IsRefField(FFields[i]))
            edit->SetEditMask(MakeCodeEditMask(GetCodeMask(edit->RefName()), U'c', U'_', false));
        // This replaces the edit's reference parameters, it does not append to them.
        if (AMultiSelect) edit->SetRefParams("MULTISELECT=1");
    }
    // Remembered for cmb_RefToEdit, so that a later pick is converted in the same mode the edits
    // were set up for.
    FEditMask = !AMultiSelect;
    // AOnChanged was also handed to the base Init above, so it may be moved from only now.
    FNotifier.OnChanged = std::move(AOnChanged);
    FNotifier.OnReference = std::move(AOnReference);
    if (Mub2ShortCuts) actBudgetRef->SetShortCut(Mub2ShortCuts->DocShowBudgRef());
}

void TLineCodesFilterFrame::SetStoreParams(ril::TNDataStore* Store, const String& ParamPrefix) {
    SetDataStoreParams(Store, GetFilterParams(nullptr), false, ParamPrefix);
}

// Finds the sender among the registered controls and converts only if it serves a code field. For
// a reference field the value is left untouched.
void TLineCodesFilterFrame::cmb_RefToEdit(rtl::TObject* Sender, Variant& LookupResult, bool ToReference) {
    bool codes = false;
    for (Integer i = 0; i < FFields.Count() && !codes; ++i)
        codes = static_cast<TFieldDef*>(FFields.Objects(i))->Control() == Sender && !IsRefField(FFields[i]);
    if (codes) CodesFilterRefToEdit(Sender, LookupResult, ToReference, FEditMask);
}

void TLineCodesFilterFrame::OpenBudgetLineRef(const String& ChildName) {
    TBudgetLineRef::TRequest request{ChildName, FSetup.ClassName, String(), FExtraRefParams, 1};
    String params;
    const hostapi::IReferencePtr ref = FBudgetRef.Open(GetObj(), *this, request, params);
    // Params starts out empty, so the locate runs only if Open filled it in. It comes before Show
    // so that the reference appears already placed on the line matching the filter.
    if (!params.empty()) LocateBudgetLine(*ref, FFields, [this](Integer i) { return RefFieldName(i); });
    ref->Show();
}

void TLineCodesFilterFrame::NotifyEvent(const hostapi::IClientObjectPtr& Sender, hostapi::TOleEnum EventCode,
                                        const rtl::Variant& Param, rtl::Word& Result) {
    RunThenAlways(
        [&] {
            // A return here leaves only this lambda, not NotifyEvent, so events of no interest do
            // not cut off the base handler given as the second action.
            if (EventCode != hostapi::neResult) return;
            const auto child = std::find_if(FChildNames.begin(), FChildNames.end(), [&](const String& Name) {
                return FBudgetRef.IsOwn(Sender, Name);
            });
            if (child == FChildNames.end()) return;
            const hostapi::IReferencePtr ref = hostapi::Supports<hostapi::IReference>(Sender);
            rtl::Assert(ref != nullptr, *child);
            {
                // The inner block ends this update before FilterChange and DoReference run, so
                // they work with the finished set of values, kept ones included.
                TFilterNotifier::TUpdate update(FNotifier);
                struct TKept {
                    sor::TReferenceEdit* Edit;
                    Variant Value;
                    String Text;
                };
                // The copies must be taken before TakeOverLine overwrites the edits. Value and
                // text are saved together, since putting back one alone would leave a key beside
                // another row's text.
                std::vector<TKept> kept;
                for (sor::TReferenceEdit* edit : KeptByPick(*child))
                    kept.push_back({edit, edit->Value(), edit->Text()});
                TakeOverLine(*ref, FFields, [this](Integer i) { return RefFieldName(i); });
                for (const TKept& k : kept) {
                    k.Edit->SetValue(k.Value);
                    k.Edit->SetText(k.Text);
                }
            }
            FilterChange(this);
            DoReference();
        },
        [&] { TCustomFilterFrame::NotifyEvent(Sender, EventCode, Param, Result); });
}

}  // namespace mub2
