// LineFilter_Frame: TCustomFilterFrame, the base of the filter panels over budget lines and document
// lists, with its field definitions.
//
// A descendant places reference edits on the frame (one per classification coordinate, financing
// source, purpose code ...), each with an optional exclusion check box ("all values except the
// listed ones"), and registers them once its resource has made them (in AfterConstruction, after
// calling the base's; the constructor runs before the resource is read): one entry of FFields per
// field, the field
// name (a data-store field and parameter base name such as KFSR_CODE or FSR_ID) with a new
// TLargeIntFieldDef or TStringFieldDef as its object (FFields owns them). Registration order is the
// order of every rendering. Several definitions may share one edit and box. The edits and boxes
// must be the frame's own components (its resource makes them), as they live as long as the frame.
//
// The filter list (GetFilter) holds one entry NAME=VALUE per field whose edit is visible, with the
// entry's object standing for the exclusion (IsExcluded): set when the field's box exists and is
// checked. The value of a field, by its kind (TCtrlType):
//   ctRef      the edit's value (the key picked) as text, when the edit shows a text; else empty
//   ctRefText  the edit's text, when nothing is picked (the value is Null) and the text is not empty
//   ctCode     the edit's text as typed
// Every rendering builds the list anew first:
//   GetFilterParams  comma text of NAME_LIST=values (GetFieldExtraName), values normalised
//                    (NormFilterValues) and prefixed with "-" when excluded ("!" for a field name
//                    beginning with BUDGET_ID_LIST), for the store parameters the server reads;
//   GetFilterXML     a "FILTER" element with NAME (the first value) or NAME_LIST (all values)
//                    attributes and their "_FLAG" companions ("1" excluded, "0" not);
//   GetFilterValues  NAME=value entries of a value list, excluded entries left out;
//   Filter           the test of one data-store row.
// Values reach the server only as comma-text items or XML attribute values, through the runtime's
// codecs, so whatever the user typed stays one value.
//
// The change cycle. Every registered edit and box has FilterChange as its click handler (Init).
// ChangeFilter asks OnBeforeFilterChange whether the change may be taken; a refusal (or an error,
// which then passes on) puts back the filter as it was last built when the change began, and an
// accepted change is told through OnFilterChange. Putting back sets a reference field's value and
// box through their ordinary setters (a box whose state changes runs its click, and so one nested
// change cycle), and a code field's text and box with the box's clicks held back; typed-text fields
// are left as they are, and so is a field the filter list had no entry for.
//
// Code input guards. A field definition over a TReferenceEdit chains its handlers before the
// edit's own: a code field takes only the characters its mask allows (CodeAllowedChars of the
// edit's mask, digits when that is empty, in multi-budget mode a fixed set of digits and letters)
// and ".,*", drops a second "." or "," typed right after the same one, and undoes a change that
// makes a code longer than its mask or ends a full-length code with "."; the box of a field is
// enabled exactly while its edit shows text. The multi-budget mode of a guard is that of its frame
// (MultiBudget, read when the guard runs, so the owner may set it at any time before the user
// types) or that given to the definition's constructor. With CheckOnExit set before Init, leaving
// a code edit whose codes do not fill the mask raises "Введенное значение не соответствует длине
// маски кода.".
//
// Settings: GetParams and SetParams save and restore the frame's edits and boxes under a prefix of
// the form parameters (sor::TStdListForm::GetFilterFromParams / SetFilterFromParams).
//
// The frame holds the host's client object without a reference (GetObj is none once it has gone).
#pragma once

#include <functional>
#include <memory>

#include "hostapi/HostIntf.h"
#include "mub_lib_rt/StringValueList.h"
#include "rilpack/NDataStore.h"
#include "rtl/Classes.h"
#include "sorpack/RefEdit.h"
#include "sorpack/StdFrame.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"
#include "xml/XMLDoc.h"

namespace mub2 {

using rtl::Integer;
using rtl::String;
using rtl::Variant;

// The kind of value a field takes from its edit.
enum TCtrlType { ctRef, ctRefText, ctCode };

// Asked before a change of the filter is taken; CanChange comes in True.
using TBeforeFilterChangeEvent = std::function<void(rtl::TObject* Sender, bool& CanChange)>;
// Told when GetFilter has built the list anew; the handler may change the list.
using TFilterEvent = std::function<void(rtl::TObject* Sender, rtl::TStringList* Filter)>;
// The code mask of an edit.
using TGetMaskEvent = std::function<String(sor::TCustomReferenceEdit* aEditor)>;

// One registered field.
class TFieldDef : public rtl::TObject {
public:
    // Over a TReferenceEdit the definition puts its handlers before the edit's: OnControlChange in
    // place of OnChange and, for ctCode, OnControlKeyPress in place of OnKeyPress (each runs the
    // one it replaced, with the edit as sender: the key handler before its own test, the change
    // handler after enabling the box and before the length guard); then OnControlChange runs once
    // for the initial state.
    TFieldDef(vcl::TWinControl* AControl, vcl::TCheckBox* ACheckBox, TCtrlType AType,
              TGetMaskEvent aGetMaskProcedure = {}, bool Multibudget = false);

    vcl::TWinControl* Control() const { return FControl; }
    vcl::TCheckBox* CheckBox() const { return FCheckBox; }
    TCtrlType CtrlType() const { return FType; }
    // The mode given to the constructor, or that of the frame the edit belongs to, now.
    bool Multibudget() const;
    // The mask of an edit: FGetMaskProcedure's, else the mask of the code type of its RefName.
    String GetMask(sor::TCustomReferenceEdit* Edit) const;

    // The two values stand for the same value of the field.
    virtual bool EqualsImpl(const String& Value1, const String& Value2) const = 0;
    // True when ValueList is empty. Otherwise the list (comma text, dots removed from each item) is
    // searched for Value (dots removed): for a field whose box is checked now, True when no item
    // equals it, else True when one does; True also for a list that splits into no items.
    bool Contains(const String& ValueList, const String& Value) const;

    // The guards (see the unit's comment).
    void OnControlKeyPress(rtl::TObject* Sender, char32_t& Key);
    void OnControlChange(rtl::TObject* Sender);
    // The typing guard: skipped in multi-budget mode; undoes a change that breaks the mask length,
    // else makes the text the state that a later undo comes back to.
    void CheckCodeLength(sor::TReferenceEdit* Edit);

private:
    vcl::TWinControl* FControl;
    vcl::TCheckBox* FCheckBox;
    TCtrlType FType;
    vcl::TKeyPressEvent FOnKeyPress;
    vcl::TNotifyEvent FOnChange;
    bool FMultibudget;
    TGetMaskEvent FGetMaskProcedure;
};

// Values compare as 64-bit integers; text that is no integer counts as 0.
class TLargeIntFieldDef : public TFieldDef {
public:
    using TFieldDef::TFieldDef;
    bool EqualsImpl(const String& Value1, const String& Value2) const override;
};

// Values compare as texts, exactly.
class TStringFieldDef : public TFieldDef {
public:
    using TFieldDef::TFieldDef;
    bool EqualsImpl(const String& Value1, const String& Value2) const override;
};

class TCustomFilterFrame : public sor::TStdFrame {
public:
    explicit TCustomFilterFrame(vcl::TComponent* AOwner);
    ~TCustomFilterFrame() override;

    // Published components.
    vcl::TBevel* Bevel = nullptr;

    // ---- Virtual operations ----
    // Only for a new state: every TReferenceEdit of the frame gets ReadOnly, every check box and
    // button Enabled = not Value; then the base's.
    void SetReadOnly(bool Value) override;
    // Name + "_LIST".
    virtual String GetFieldExtraName(const String& Name);
    // True unless the edit of some field shows text other than blanks (visible or not).
    virtual bool GetIsEmpty();
    virtual void SetMultiSelectKBK(bool Value);
    // The mask of the code type of the edit's RefName.
    virtual String GetEditorMask(sor::TCustomReferenceEdit* aEditor);
    // Binds the frame to the client object and the change events: a code field's edit gets
    // _CODERefToEdit as its pick handler (and _CODEExit as its exit handler when CheckOnExit is set
    // now); every field's edit and box get FilterChange as their click handler, in place of any
    // handler the resource set. Descendants call it first.
    virtual void Init(const hostapi::IClientObjectPtr& AObj, vcl::TNotifyEvent AOnFilterChange,
                      TBeforeFilterChangeEvent AOnBeforeFilterChange);
    // Clears every field's edit that is not a read-only TReferenceEdit and unchecks its box through
    // the ordinary setter (its click runs when the state changes); then ChangeFilter.
    virtual void ClearFilter();
    // The filter parameter text: the entries of aList (when given), then NAME_LIST=values for every
    // filter entry whose key aList does not hold with a value already (see the unit's comment).
    virtual String GetFilterParams(rtl::TStrings* aList = nullptr);
    // A field's box is enabled while its TReferenceEdit shows text and is not read-only.
    virtual void UpdateCheckBoxEnabled();

    // ---- Properties ----
    bool IsEmpty() { return GetIsEmpty(); }
    bool MultiSelectKBK() const { return FMultiselectKBK; }
    bool MultiBudget() const { return FMultiBudget; }
    void SetMultiBudget(bool Value) { FMultiBudget = Value; }
    bool CheckOnExit() const { return FCheckOnExit; }
    void SetCheckOnExit(bool Value) { FCheckOnExit = Value; }

    // Called after an accepted change.
    vcl::TNotifyEvent OnFilterChange;
    // Asked before a change is taken.
    TBeforeFilterChangeEvent OnBeforeFilterChange;
    // Called when GetFilter has built the list anew.
    TFilterEvent OnGetFilter;

    // ---- Operations ----
    // The client object given to Init; none before Init and once the object has gone.
    hostapi::IClientObjectPtr GetObj() const { return FObj.lock(); }
    // Builds the filter list anew (then OnGetFilter) and answers it; the list stays the frame's.
    rtl::TStringList& GetFilter();
    // Whether the entry of a filter list stands for an excluded field, and the object that marks one.
    static bool IsExcluded(const rtl::TStrings& Filter, Integer Index);
    static rtl::TObject* ExclusionMark(bool Excluded);

    // The "FILTER" element (of a new document, not appended to it) and its XML text.
    xml::TXMLElement GetFilterXMLElement(bool Extra);
    String GetFilterXML(bool Extra);
    // Writes the filter into List: under each field name its normalised values (unless Multi, only
    // a single value, else empty), when they are not empty or ForcedWrite is set; excluded entries
    // and values holding "-" are not written.
    void GetFilterValues(qv::TStringValueList& List, bool Multi, bool ForcedWrite);
    // Fills the edits from comma text of name=value entries: ParamPrefix + NAME sets the field's
    // TReferenceEdit (read-write), "FILTER_" + ParamPrefix + NAME takes its place and locks the edit
    // (read-only); the all-zero code of the edit's mask clears it instead unless IsSetZeroValues.
    // Fields without an entry and every box stay as they are; then UpdateCheckBoxEnabled.
    void SetFilter(const String& Params, const String& ParamPrefix, bool IsSetZeroValues);
    // The local test of the store's row Row: nothing when Accept is False; otherwise Accept becomes
    // False at the first filter entry whose field does not contain the row's value. A filter entry
    // whose field the store lacks raises ril::ENError "Не найдено поле с именем " + name (code -1).
    void Filter(ril::TNDataStore* DataStore, Integer Row, bool& Accept);
    // The value text without any ".", read as comma text, items trimmed, empty ones dropped, the
    // rest joined with ",".
    static String NormFilterValues(const String& Value);

    // The change cycle (see the unit's comment); FilterChange, the click handler, only calls
    // ChangeFilter.
    void ChangeFilter();
    void FilterChange(rtl::TObject* Sender);
    // Puts back the filter list: the one of the change under way, else the one last built.
    void RestoreFilter();

    // The exit check of a code edit (see the unit's comment); nothing for an empty text, or when the
    // mask of the edit's RefName has no position.
    void CheckCodeLength(sor::TReferenceEdit* Edit);

    // Turns a reference pick into code text. In text mode (EditMode 2) LookupResult becomes the
    // edit's text (Null when empty) and nothing else happens; otherwise nothing when ToReference is
    // set or LookupResult is Null. With MultiSelectKBK the picked list (LookupResult itself for the
    // references GRANTINVESTMENT and CONGROUP, else the edit's value) becomes its codes without dots,
    // padded with "0" in front to the mask, joined with ","; a single pick becomes such a code, put
    // after the typed text up to its last "," when the text holds one (the edit keeps that text).
    // The mask is aGetMaskProcedure's, else that of the code type of the edit's RefName.
    static void CODERefToEdit(sor::TCustomReferenceEdit* Sender, Variant& LookupResult, bool ToReference,
                              bool MultiSelectKBK, const TGetMaskEvent& aGetMaskProcedure);
    // The pick and exit handlers that Init gives code edits.
    void _CODERefToEdit(rtl::TObject* Sender, Variant& LookupResult, bool ToReference);
    void _CODEExit(rtl::TObject* Sender);

    // The frame's edits and boxes written into / read from form parameters under aPrefix.
    void GetParams(rtl::TStrings& Params, const String& aPrefix);
    void SetParams(const rtl::TStrings& Params, const String& aPrefix);

protected:
    void ReadResource() override;

    // Code field: its text and box put back, the box's clicks held back meanwhile.
    void RestoreCodeFilter(vcl::TWinControl* Edit, vcl::TCheckBox* Box, const String& Value, bool Checked);

    // Field name -> TFieldDef, owning.
    rtl::TStringList FFields{true};

private:
    TFieldDef* FieldDef(Integer Index) const;
    void RestoreFrom(const rtl::TStrings& Filter, const rtl::TStrings& Texts);

    rtl::TStringList FFilter;
    // Name=text of the reference fields' edits when FFilter was built, so that a value put back
    // shows its text again.
    rtl::TStringList FFilterTexts;
    // The filter list (and texts) as it was when the outermost change cycle began: what a refusal
    // puts back.
    rtl::TStringList FChangeStart;
    rtl::TStringList FChangeStartTexts;
    Integer FChangeDepth = 0;
    std::weak_ptr<hostapi::IClientObject> FObj;
    bool FMultiselectKBK = false;
    bool FMultiBudget = false;
    bool FCheckOnExit = false;
};

// The resource of TCustomFilterFrame.
void TCustomFilterFrame_Resource(TCustomFilterFrame& Self);

}  // namespace mub2
