// BudgetCodesFilterFrame: Tfr_ExpBudgetCodesFilter, the filter panel over expense budget lines and
// expense documents: eight expense classification codes, the financing source and the purpose
// code, each with an exclusion box, and a button "Бюджет" that opens the host's budget-line
// reference and takes the codes of the picked line over into the filter.
//
// Rows, in the order Init captions them (label, edit and its RefName, box, fields):
//   QvLabel1  cmb_KFSR   KFSR       chk_KFSR   KFSR_CODE           caption of KFSR
//   QvLabel8  cmb_KCSR   KCSR       chk_KCSR   KCSR_CODE           KCSR
//   QvLabel11 cmb_KVR    KVR        chk_KVR    KVR_CODE            KVR
//   QvLabel12 cmb_KESR   KESR       chk_KESR   KESR_CODE           KES
//   QvLabel9  cmb_KADMR  KADMR      chk_KADMR  KADMR_CODE          KADM
//   QvLabel10 cmb_KDF    KDF        chk_KDF    KDF_CODE            KDF
//   QvLabel13 cmb_KDE    KDE        chk_KDE    KDE_CODE            KDE
//   QvLabel14 cmb_KDR    KDR        chk_KDR    KDR_CODE            KDR
//   Label1    cmb_FSR    FINSOURCE  chk_FSR    FSR_ID              FSR
//   lbl_PURPOSEFULGRANT cmb_PURPOSEFULGRANT MUBPURPOSEFULGRANT chk_PURPOSEFULGRANT
//                                   PURPOSEFULGRANT_ID, PURPOSEFULGRANT_CODE   PURPOSEFULGRANT
// Fields are registered in the order KFSR_CODE ... KDR_CODE (text, ctCode), PURPOSEFULGRANT_ID
// (integer, ctRef), PURPOSEFULGRANT_CODE (integer, ctRefText: the purpose code typed without a
// pick), FSR_ID (integer, ctRef).
//
// Init takes each row's caption from the profile EXPENSE_KBK (the coordinate is the edit's RefName,
// KADMR read as KADM, KESR as KES, FINSOURCE as FSR, MUBPURPOSEFULGRANT as PURPOSEFULGRANT): a
// caption shows followed by ":", an empty one hides the row, which then leaves the filter; a
// coordinate the profile lacks fails (rtl::EAssertionFailed) and Init stops there. Code edits get
// the edit mask of their code type, or with multi-select none; every edit then opens its reference
// with "MULTISELECT=1".
//
// Notifications: OnChanged after every accepted change of the filter, OnReference after a pick,
// neither while the frame fills itself from a pick (TFilterNotifier).
//
// The budget-line reference is the child "budget_line_ref" (class "ESTIMATE") of the frame's client
// object, opened with "ESTIMATE_ID=<Estimate>" and the extra parameters (TBudgetLineRef): asked for
// twice before it is created, positioned on the frame's values when it has parameters (the fields'
// names but PURPOSEFULGRANT_CODE joined by ";", their edits' values as texts), then shown. The pick
// comes back through NotifyEvent (code 0) from that very reference object, and only from it: the
// estimate, recipient and purpose of the line are kept, every field but PURPOSEFULGRANT_CODE takes
// the line's field of its name (an edit locked read-only keeps its value), then one change cycle
// tells OnChanged and OnReference follows.
#pragma once

#include "Mub2SorPack/frames/BudgetCodesFilterKit.h"
#include "Mub2SorPack/frames/LineFilter_Frame.h"
#include "vcl/ActnList.h"

namespace ril {
class TNDataStore;
}

namespace mub2 {

class Tfr_ExpBudgetCodesFilter : public TCustomFilterFrame {
public:
    explicit Tfr_ExpBudgetCodesFilter(vcl::TComponent* AOwner);

    // Published components.
    vcl::TLabel* QvLabel1 = nullptr;
    sor::TReferenceEdit* cmb_KFSR = nullptr;
    vcl::TCheckBox* chk_KFSR = nullptr;
    vcl::TLabel* QvLabel8 = nullptr;
    sor::TReferenceEdit* cmb_KCSR = nullptr;
    vcl::TCheckBox* chk_KCSR = nullptr;
    vcl::TLabel* QvLabel11 = nullptr;
    sor::TReferenceEdit* cmb_KVR = nullptr;
    vcl::TCheckBox* chk_KVR = nullptr;
    vcl::TLabel* QvLabel12 = nullptr;
    sor::TReferenceEdit* cmb_KESR = nullptr;
    vcl::TCheckBox* chk_KESR = nullptr;
    vcl::TLabel* QvLabel9 = nullptr;
    sor::TReferenceEdit* cmb_KADMR = nullptr;
    vcl::TCheckBox* chk_KADMR = nullptr;
    vcl::TLabel* QvLabel10 = nullptr;
    sor::TReferenceEdit* cmb_KDF = nullptr;
    vcl::TCheckBox* chk_KDF = nullptr;
    vcl::TLabel* QvLabel13 = nullptr;
    sor::TReferenceEdit* cmb_KDE = nullptr;
    vcl::TCheckBox* chk_KDE = nullptr;
    vcl::TLabel* QvLabel14 = nullptr;
    sor::TReferenceEdit* cmb_KDR = nullptr;
    vcl::TCheckBox* chk_KDR = nullptr;
    vcl::TLabel* Label1 = nullptr;
    sor::TReferenceEdit* cmb_FSR = nullptr;
    vcl::TCheckBox* chk_FSR = nullptr;
    vcl::TLabel* lbl_PURPOSEFULGRANT = nullptr;
    sor::TReferenceEdit* cmb_PURPOSEFULGRANT = nullptr;
    vcl::TCheckBox* chk_PURPOSEFULGRANT = nullptr;
    vcl::TButton* btnBudgetRef = nullptr;
    vcl::TActionList* ActionList = nullptr;
    vcl::TAction* actBudgetRef = nullptr;

    // Binds the frame (see the unit's comment). AOnChanged and AOnReference become OnChanged and
    // OnReference.
    virtual void Init(const hostapi::IClientObjectPtr& AObj, vcl::TNotifyEvent AOnChanged,
                      vcl::TNotifyEvent AOnReference, bool AMultiSelect);
    using TCustomFilterFrame::Init;

    // The filter parameter text written into the store's parameters ParamPrefix + NAME_LIST.
    void SetStoreParams(ril::TNDataStore* Store, const String& ParamPrefix);

    // hostapi::INotifySink: a pick of the frame's budget-line reference (see the unit's comment);
    // then, in every case, the base's.
    void NotifyEvent(const hostapi::IClientObjectPtr& Sender, hostapi::TOleEnum EventCode,
                     const rtl::Variant& Param, rtl::Word& Result) override;

    // ---- Properties ----
    // The estimate of the last pick, or the owner's: the reference opens on it.
    const Variant& Estimate() const { return FEstimate; }
    void SetEstimate(const Variant& Value) { FEstimate = Value; }
    const Variant& Recipient() const { return FRecipient; }
    void SetRecipient(const Variant& Value) { FRecipient = Value; }
    const Variant& Purposefulgrant() const { return FPurposefulgrant; }
    // Appended to the reference's parameter text.
    const String& ExtraRefParams() const { return FExtraRefParams; }
    void SetExtraRefParams(const String& Value) { FExtraRefParams = Value; }
    vcl::TNotifyEvent& OnChanged() { return FNotifier.OnChanged; }
    vcl::TNotifyEvent& OnReference() { return FNotifier.OnReference; }
    // Init installed code edit masks (no multi-select).
    bool EditMaskOn() const { return FEditMask; }

    // ---- Published handlers ----
    void actBudgetRefExecute(rtl::TObject* Sender);
    // The base's OnFilterChange: DoChanged.
    void FieldChanged(rtl::TObject* Sender);
    // A pick into a code edit becomes its codes without dots, padded to the mask.
    void cmb_RefToEdit(rtl::TObject* Sender, Variant& LookupResult, bool ToReference);
    void cmb_FSRKeyPress(rtl::TObject* Sender, char32_t& Key);

    void DoChanged() { FNotifier.DoChanged(this); }
    void DoReference() { FNotifier.DoReference(this); }

    // The name of the budget-line reference child.
    static constexpr const char* cBudgetLineRef = "budget_line_ref";

protected:
    void ReadResource() override;
    void AfterConstruction() override;

private:
    // Takes the picked line over: the identifiers, then the fields' edits.
    void TakeOverPick(const hostapi::IReferencePtr& Ref);
    // The field's name, empty for PURPOSEFULGRANT_CODE (neither sent nor taken over).
    String FieldUnlessPurposeCode(Integer Index) const;

    Variant FEstimate = rtl::Null();
    Variant FRecipient = rtl::Null();
    Variant FPurposefulgrant = rtl::Null();
    TFilterNotifier FNotifier;
    TBudgetLineRef FBudgetRef;
    String FExtraRefParams;
    bool FEditMask = false;
};

void Tfr_ExpBudgetCodesFilter_Resource(Tfr_ExpBudgetCodesFilter& Self);

}  // namespace mub2
