// LineCodesFilterFrame: TLineCodesFilterFrame, what the income and the source budget-code filter
// frames share (IncFullBudgetCodesFilter_Frame, SrcBudgetCodesFilter_Frame): the pattern of the
// expense filter over the classification of other budget lines, with these differences.
//
// - Every field compares as an integer (TLargeIntFieldDef), codes too.
// - The purpose code: Init registers, before the base's Init, two fields over the purpose edit and
//   box: <P>_ID (ctRef) and <P>_CODE (ctRefText), where <P> is PURPOSEFULGRANT with
//   OldPurposefulGrantName, else PURPOSEFULGRANT followed by the frame's letter (PURPOSEFULGRANTD,
//   PURPOSEFULGRANTI). They are registered once: a later Init keeps the fields (and the names) of the
//   first.
// - The owner's OnChanged is the base's OnFilterChange: every accepted change tells it, also the
//   one that ends a pick. OnReference follows a pick (TFilterNotifier).
// - Init captions the rows from the frame's profile (caption + ":"; an empty caption hides the row),
//   gives every field's edit the pick handler cmb_RefToEdit and, without multi-select, each field
//   outside the frame's reference fields the edit mask of its code type; with multi-select every
//   field's edit opens its reference with "MULTISELECT=1" alone (its other parameters dropped).
// - cmb_RefToEdit turns a pick into codes (CodesFilterRefToEdit) only for an edit that some field
//   outside the reference fields reads; picks of identifiers pass as they are.
// - The budget-line reference (TBudgetLineRef): a child of the client object created with the
//   frame's class, asked for once, opened with the extra parameters alone (so a frame with extra
//   parameters releases the child at every press after the first, one without never) and positioned
//   only when it has parameters: the fields in order but the purpose code, with as many values,
//   the purpose identifier sent as <P'>_ID (the frame's letter) when OldPurposefulGrantName. (No
//   empty key name stands for the purpose code: a reference refuses to position on one.)
// - A pick of that reference (and only of that object) gives every field but the purpose code the
//   line's field of its name (the purpose identifier read as <P'>_ID); a frame may keep some edits
//   as they were before the pick (KeptByPick). Then one change cycle and OnReference; the base's
//   NotifyEvent runs last in every case.
#pragma once

#include <vector>

#include "Mub2SorPack/frames/BudgetCodesFilterKit.h"
#include "Mub2SorPack/frames/LineFilter_Frame.h"
#include "vcl/ActnList.h"

namespace ril {
class TNDataStore;
}

namespace mub2 {

class TLineCodesFilterFrame : public TCustomFilterFrame {
public:
    // What tells the frames apart.
    struct TSetup {
        const char* Profile;            // INCOME_LINE, SOURCE_LINE
        const char* PurposeLetter;      // "D", "I"
        const char* ClassName;          // INCBUDGET, SRCBUDGET
        std::vector<String> RefFields;  // fields whose edits take identifiers, never code masks
    };

    TLineCodesFilterFrame(vcl::TComponent* AOwner, TSetup Setup);

    vcl::TActionList* ActionList = nullptr;
    vcl::TAction* actBudgetRef = nullptr;
    vcl::TButton* btnBudgetRef = nullptr;
    vcl::TLabel* lbl_PURPOSEFULGRANT = nullptr;
    sor::TReferenceEdit* cmb_PURPOSEFULGRANT = nullptr;
    vcl::TCheckBox* chk_PURPOSEFULGRANT = nullptr;

    void Init(const hostapi::IClientObjectPtr& AObj, vcl::TNotifyEvent AOnChanged,
              vcl::TNotifyEvent AOnReference, bool AMultiSelect, bool OldPurposefulGrantName);
    void Init(const hostapi::IClientObjectPtr& AObj, vcl::TNotifyEvent AOnChanged,
              vcl::TNotifyEvent AOnReference, bool AMultiSelect) {
        Init(AObj, std::move(AOnChanged), std::move(AOnReference), AMultiSelect, false);
    }
    using TCustomFilterFrame::Init;

    void SetStoreParams(ril::TNDataStore* Store, const String& ParamPrefix);
    void NotifyEvent(const hostapi::IClientObjectPtr& Sender, hostapi::TOleEnum EventCode,
                     const rtl::Variant& Param, rtl::Word& Result) override;

    vcl::TNotifyEvent& OnChanged() { return FNotifier.OnChanged; }
    vcl::TNotifyEvent& OnReference() { return FNotifier.OnReference; }
    bool EditMaskOn() const { return FEditMask; }
    bool OldPurposefulGrantName() const { return FOldPurposefulGrantName; }

    void cmb_RefToEdit(rtl::TObject* Sender, Variant& LookupResult, bool ToReference);
    void DoChanged() { FNotifier.DoChanged(this); }
    void DoReference() { FNotifier.DoReference(this); }

protected:
    struct TCaptionRow {
        vcl::TLabel* Label;
        sor::TReferenceEdit* Edit;
        vcl::TCheckBox* Box;
    };
    // The rows Init captions, in order, and the profile coordinate of an edit's RefName.
    virtual std::vector<TCaptionRow> CaptionRows(const hostapi::IClientObjectPtr& AObj) = 0;
    virtual String RowCoordinate(const String& RefName) const = 0;
    // The edits a pick from the child leaves as they were.
    virtual std::vector<sor::TReferenceEdit*> KeptByPick(const String& ChildName) const;

    // Registers a field of the frame (an integer field without mask callback).
    void AddField(const String& Name, sor::TReferenceEdit* Edit, vcl::TCheckBox* Box, TCtrlType Type,
                  bool Multibudget = false);
    // A press on the reference of that child name (one of the frame's own).
    void OpenBudgetLineRef(const String& ChildName);
    void SetExtraParams(const String& Value) { FExtraRefParams = Value; }
    const String& ExtraParams() const { return FExtraRefParams; }
    // Every child name the frame opens.
    std::vector<String> FChildNames;

private:
    String PurposePrefix(bool Old) const;
    bool IsRefField(const String& Name) const;
    bool IsPurposeCode(const String& Name) const;
    // The field's name as the reference knows it; empty for the purpose code.
    String RefFieldName(Integer Index) const;

    TSetup FSetup;
    TFilterNotifier FNotifier;
    TBudgetLineRef FBudgetRef;
    String FExtraRefParams;
    bool FEditMask = false;
    bool FOldPurposefulGrantName = false;
    bool FPurposeRegistered = false;
};

}  // namespace mub2
