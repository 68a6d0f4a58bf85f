// AuBuLineWoWoSpendingAndKvrFilterFrame: Tfr_AuBuLineWoWoSpendingAndKvrFilter, the smallest filter
// panel over the spending lines of autonomous and budget institutions, captioned from the profile
// AUBU_WO_WO_SPENDING. Rows (label, edit and its RefName, box, field, caption coordinate):
//   lbl_KESR            cmb_KESR            KES             chk_KESR            KESR_CODE (ctCode)    KES
//   lbl_IndustryCode    cmb_IndustryCode    INDUSTRYCODE    chk_IndustryCode    INDUSTRYCODE_ID
//   INDUSTRYCODE_ID lbl_Fsr             cmb_FSR             FINSOURCE       chk_FSR             FSR_ID FSR
//   lbl_GrantInvestment cmb_GrantInvestment GRANTINVESTMENT chk_GrantInvestment GRANTINVESTMENT_ID
//   GRANTINVESTMENT_ID
// registered in this order; every field compares as an integer; the identifier fields take the
// picked key (ctRef).
//
// Init captions the labels (caption + ":"; nothing is hidden, an empty caption shows ":"), gives the
// code edits their pick handler and, without multi-select, their edit masks; with multi-select every
// edit opens its reference with ",MULTISELECT=1" appended, whatever it held. Typing into the KOSGU
// and financing-source edits (FieldChanged, their change handler) tells OnChanged at every change,
// besides the change cycle of clicks. These frames open no budget-line reference: OnReference and
// ExtraRefParams are only kept.
#pragma once

#include "Mub2SorPack/frames/BudgetCodesFilterKit.h"
#include "Mub2SorPack/frames/LineFilter_Frame.h"

namespace ril {
class TNDataStore;
}

namespace mub2 {

class Tfr_AuBuLineWoWoSpendingAndKvrFilter : public TCustomFilterFrame {
public:
    explicit Tfr_AuBuLineWoWoSpendingAndKvrFilter(vcl::TComponent* AOwner) : TCustomFilterFrame(AOwner) {}

    // Published components.
    vcl::TLabel* lbl_KESR = nullptr;
    sor::TReferenceEdit* cmb_KESR = nullptr;
    vcl::TCheckBox* chk_KESR = nullptr;
    vcl::TLabel* lbl_IndustryCode = nullptr;
    sor::TReferenceEdit* cmb_IndustryCode = nullptr;
    vcl::TCheckBox* chk_IndustryCode = nullptr;
    vcl::TLabel* lbl_Fsr = nullptr;
    sor::TReferenceEdit* cmb_FSR = nullptr;
    vcl::TCheckBox* chk_FSR = nullptr;
    vcl::TLabel* lbl_GrantInvestment = nullptr;
    sor::TReferenceEdit* cmb_GrantInvestment = nullptr;
    vcl::TCheckBox* chk_GrantInvestment = nullptr;

    virtual void Init(const hostapi::IClientObjectPtr& AObj, vcl::TNotifyEvent AOnChanged,
                      vcl::TNotifyEvent AOnReference, bool AMultiSelect);
    using TCustomFilterFrame::Init;

    // The (virtual) filter parameter text written into the store's parameters ParamPrefix + NAME_LIST.
    void SetStoreParams(ril::TNDataStore* Store, const String& ParamPrefix);

    const String& ExtraRefParams() const { return FExtraRefParams; }
    void SetExtraRefParams(const String& Value) { FExtraRefParams = Value; }
    vcl::TNotifyEvent& OnChanged() { return FNotifier.OnChanged; }
    vcl::TNotifyEvent& OnReference() { return FNotifier.OnReference; }
    bool EditMaskOn() const { return FEditMask; }

    // ---- Published handlers ----
    void FieldChanged(rtl::TObject* Sender);
    void cmb_RefToEdit(rtl::TObject* Sender, Variant& LookupResult, bool ToReference);
    void cmb_FSRKeyPress(rtl::TObject* Sender, char32_t& Key);

    void DoChanged() { FNotifier.DoChanged(this); }

    static constexpr const char* cProfile = "AUBU_WO_WO_SPENDING";

protected:
    void ReadResource() override;
    void AfterConstruction() override;

private:
    TFilterNotifier FNotifier;
    String FExtraRefParams;
    bool FEditMask = false;
};

void Tfr_AuBuLineWoWoSpendingAndKvrFilter_Resource(Tfr_AuBuLineWoWoSpendingAndKvrFilter& Self);

}  // namespace mub2
