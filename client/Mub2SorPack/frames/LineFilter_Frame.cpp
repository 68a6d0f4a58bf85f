/*
 * Turns a frame's edits and check boxes into a filter and back. FFields pairs each field name with
 * a TFieldDef, which hooks the edit's events and holds the typed text to the code mask. GetFilter
 * rebuilds FFilter from the visible controls as NAME=value entries whose object slot marks
 * exclusion; parameters, XML, value lists and the row test are renderings of that list. User
 * changes run through ChangeFilter, which asks OnBeforeFilterChange and either tells
 * OnFilterChange or puts the remembered filter back. Fields must be registered before Init, which
 * connects just those already in FFields.
 */
#include "Mub2SorPack/frames/LineFilter_Frame.h"

#include <cstdint>
#include <functional>

#include "Mub2SorPack/core/BudgetCodeUtils.h"
#include "rilpack/NError.h"
#include "rilpack/Utils.h"
#include "sorpack/StdListForm.h"

namespace mub2 {

namespace {

// The characters a code edit takes in multi-budget mode (beside ".,*").
constexpr const char* cMultiBudgetChars =
    "0123456789АБВГДЕЖЗИКЛМНОПРСТУФХЦЧШЩЭЮЯабвгдежзиклмнопрстуфхцчшщэюя"
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// Code edits of a mask without dictionary take digits.
constexpr const char* cDigits = "1234567890";
constexpr const char* cCodeLengthError = "Введенное значение не соответствует длине маски кода.";

// A flag stored in a list's object slot, not a real object: it is compared by address alone. It
// must not be dereferenced or freed, so a list that carries it must not own its objects.
rtl::TObject* const cExcludedMark = reinterpret_cast<rtl::TObject*>(std::uintptr_t{1});

bool EndsWith(const String& Text, char C) {
    return !Text.empty() && Text.back() == C;
}

// The items of comma text.
rtl::TStringDynArray CommaItems(const String& Text) {
    rtl::TStringList list;
    list.SetCommaText(Text);
    return list.ToStringArray();
}

Integer Count(const rtl::TStringDynArray& Items) {
    return static_cast<Integer>(Items.size());
}

// The last character of the text; 0 for an empty text.
char32_t LastChar(const String& Text) {
    return rtl::CodePointAt(Text, rtl::Length(Text));
}

// The search of Contains: True for an empty list; otherwise, item by item (dots removed), r is
// whether the item equals the value, inverted for an excluded field, until r differs from the
// exclusion; the last r (True for a list of no items).
bool ListContains(const String& ValueList, const String& Value,
                  const std::function<bool(const String&, const String&)>& Equals, bool Excluded) {
    // No list means no condition, so the value passes even when the field is marked as excluded.
    if (ValueList.empty()) return true;
    const String value = ril::DeleteDots(Value);
    const rtl::TStringDynArray items = CommaItems(ValueList);
    bool result = true;
    for (Integer i = 0; i < Count(items); ++i) {
        result = Equals(ril::DeleteDots(items[i]), value) != Excluded;
        // Stops at the first match. List "1,2" and value "2": included, the results are false,
        // then true, so the value passes; excluded, they are true, then false, so it is refused.
        // Value "3" runs to the end and leaves false when included, true when excluded.
        if (result != Excluded) break;
    }
    return result;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TFieldDef

TFieldDef::TFieldDef(vcl::TWinControl* AControl, vcl::TCheckBox* ACheckBox, TCtrlType AType,
                     TGetMaskEvent aGetMaskProcedure, bool Multibudget)
    : FControl(AControl),
      FCheckBox(ACheckBox),
      FType(AType),
      FMultibudget(Multibudget),
      FGetMaskProcedure(std::move(aGetMaskProcedure)) {
    // A control of another class gets no handlers: neither its box nor its text is watched.
    auto* edit = dynamic_cast<sor::TReferenceEdit*>(AControl);
    if (!edit) return;
    // The edit's own handlers are kept and called from the new ones. The new ones are bound to
    // this object, so it must stay in place for as long as the edit can raise events.
    FOnChange = edit->OnChange;
    edit->OnChange = vcl::Method(this, &TFieldDef::OnControlChange);
    if (FType == ctCode) {
        FOnKeyPress = edit->OnKeyPress;
        edit->OnKeyPress = vcl::Method(this, &TFieldDef::OnControlKeyPress);
    }
    // Run once by hand so that the box and the length check fit the text the edit already holds.
    // The edit's earlier OnChange and, for codes, the mask callback can thus run during
    // construction and must be ready by then.
    OnControlChange(edit);
}

// The field's own flag wins; otherwise the mode of the frame owning the control is asked on each
// call, so a later switch of the frame takes effect without registering the field again.
bool TFieldDef::Multibudget() const {
    if (FMultibudget) return true;
    const auto* frame = FControl ? dynamic_cast<const TCustomFilterFrame*>(FControl->Owner()) : nullptr;
    return frame && frame->MultiBudget();
}

// The field's callback takes precedence over the mask found by the edit's reference name. Key
// filtering and the length check both come here, so they agree on the mask.
String TFieldDef::GetMask(sor::TCustomReferenceEdit* Edit) const {
    if (!Edit) return String();
    return FGetMaskProcedure ? FGetMaskProcedure(Edit) : GetCodeMask(Edit->RefName());
}

// Exclusion is read from the check box as it stands now, not from the mark stored with the filter
// entry.
bool TFieldDef::Contains(const String& ValueList, const String& Value) const {
    return ListContains(
        ValueList, Value, [this](const String& A, const String& B) { return EqualsImpl(A, B); },
        FCheckBox && FCheckBox->Checked());
}

// The edit's earlier handler sees the key first and may change or cancel it; what it leaves is
// then tested. A Key set to 0 is a swallowed key.
void TFieldDef::OnControlKeyPress(rtl::TObject* Sender, char32_t& Key) {
    (void)Sender;
    if (FOnKeyPress) FOnKeyPress(FControl, Key);
    // Backspace (8) is in no set of allowed characters and would be swallowed below.
    if (Key == 8) return;
    String allowed;
    if (Multibudget()) {
        allowed = cMultiBudgetChars;
    } else {
        allowed = CodeAllowedChars(GetMask(dynamic_cast<sor::TCustomReferenceEdit*>(FControl)));
        if (allowed.empty()) allowed = cDigits;
    }
    // The separators are added for every mode: "." inside a code, "," between codes, "*" beside
    // them.
    allowed += ".,*";
    if (Key == 0 || rtl::Pos(rtl::FromCodePoint(Key), allowed) == 0) {
        Key = 0;
        return;
    }
    // Stops the same separator from being doubled: after "01." another "." is dropped, while a ","
    // is still taken.
    if ((Key == U'.' || Key == U',') && LastChar(FControl->Text()) == Key) Key = 0;
}

// The order matters: the box follows the text, then the earlier handler runs, and the length check
// comes last because it may undo the text. Fields of type ctRefText skip that check.
void TFieldDef::OnControlChange(rtl::TObject* Sender) {
    if (auto* edit = dynamic_cast<sor::TReferenceEdit*>(Sender); edit && FCheckBox)
        FCheckBox->SetEnabled(!edit->Text().empty());
    if (FOnChange) FOnChange(FControl);
    if (FType == ctRef || FType == ctCode) CheckCodeLength(dynamic_cast<sor::TReferenceEdit*>(FControl));
}

void TFieldDef::CheckCodeLength(sor::TReferenceEdit* Edit) {
    if (!Edit || Multibudget()) return;
    const rtl::TStringDynArray items = CommaItems(Edit->Text());
    // Clearing the undo buffer accepts the present text, so a later Undo cannot go behind it.
    if (Count(items) == 0) {
        Edit->ClearUndo();
        return;
    }
    const Integer length = GetMaskLength(GetMask(Edit));
    for (Integer i = 0; i < Count(items); ++i) {
        // A mask length of 0 means the codes have no limit to check.
        if (length == 0) return;
        const Integer n = rtl::Length(ril::DeleteDots(items[i]));
        // Typing may stop short of the mask but not pass it. With length 4, "12." and "12.34"
        // stay; "12.345" has 5 characters without dots and is undone, and so is "12.34.", whose
        // last dot could have no character after it.
        if (n > length || (n == length && EndsWith(items[i], '.'))) {
            Edit->Undo();
            return;
        }
    }
    Edit->ClearUndo();
}

// Compares numbers, so "010" equals "10". Text that is no integer reads as 0, hence an empty
// stored value matches a filter value of 0.
bool TLargeIntFieldDef::EqualsImpl(const String& Value1, const String& Value2) const {
    return rtl::StrToInt64Def(Value1, 0) == rtl::StrToInt64Def(Value2, 0);
}

// Compares exact text, so "010" and "10" differ; the caller has already removed the dots.
bool TStringFieldDef::EqualsImpl(const String& Value1, const String& Value2) const {
    return Value1 == Value2;
}

// ---------------------------------------------------------------------------------------------
// TCustomFilterFrame

TCustomFilterFrame::TCustomFilterFrame(vcl::TComponent* AOwner) : sor::TStdFrame(AOwner) {}

TCustomFilterFrame::~TCustomFilterFrame() {
    // The field definitions go before the edits whose handlers call them: no edit event may run
    // from here on.
    Destroying();
}

void TCustomFilterFrame::ReadResource() {
    TCustomFilterFrame_Resource(*this);
}

// The cast is unchecked: every object put into FFields must be a TFieldDef.
TFieldDef* TCustomFilterFrame::FieldDef(Integer Index) const {
    return static_cast<TFieldDef*>(FFields.Objects(Index));
}

bool TCustomFilterFrame::IsExcluded(const rtl::TStrings& Filter, Integer Index) {
    return Filter.Objects(Index) == cExcludedMark;
}

// Counterpart of IsExcluded. An included entry has a null object, so an entry that a handler adds
// without an object counts as included.
rtl::TObject* TCustomFilterFrame::ExclusionMark(bool Excluded) {
    return Excluded ? cExcludedMark : nullptr;
}

// ---- Virtual operations ----

void TCustomFilterFrame::SetReadOnly(bool Value) {
    // The comparison has to come before the base call, which takes over the new value; with no
    // change the controls are left as they are.
    if (Value != GetReadOnly()) {
        for (Integer i = 0; i < ComponentCount(); ++i) {
            vcl::TComponent* c = Components(i);
            if (auto* edit = dynamic_cast<sor::TReferenceEdit*>(c))
                edit->SetReadOnly(Value);
            else if (auto* box = dynamic_cast<vcl::TCheckBox*>(c))
                box->SetEnabled(!Value);
            else if (auto* button = dynamic_cast<vcl::TButton*>(c))
                button->SetEnabled(!Value);
        }
    }
    sor::TStdFrame::SetReadOnly(Value);
}

String TCustomFilterFrame::GetFieldExtraName(const String& Name) {
    return Name + "_LIST";
}

// Judges by the trimmed text, not by the reference value, and counts hidden edits too, which
// GetFilter leaves out.
bool TCustomFilterFrame::GetIsEmpty() {
    for (Integer i = 0; i < FFields.Count(); ++i) {
        auto* edit = dynamic_cast<sor::TCustomReferenceEdit*>(FieldDef(i)->Control());
        if (edit && !rtl::Trim(edit->Text()).empty()) return false;
    }
    return true;
}

// Takes effect at the next pick, when _CODERefToEdit reads the flag; codes already in the edits
// are not reformatted.
void TCustomFilterFrame::SetMultiSelectKBK(bool Value) {
    FMultiselectKBK = Value;
}

String TCustomFilterFrame::GetEditorMask(sor::TCustomReferenceEdit* aEditor) {
    return aEditor ? GetCodeMask(aEditor->RefName()) : String();
}

void TCustomFilterFrame::Init(const hostapi::IClientObjectPtr& AObj, vcl::TNotifyEvent AOnFilterChange,
                              TBeforeFilterChangeEvent AOnBeforeFilterChange) {
    FObj = AObj;
    OnFilterChange = std::move(AOnFilterChange);
    OnBeforeFilterChange = std::move(AOnBeforeFilterChange);
    // Every reference edit of the frame opens its reference for the frame's client object.
    for (Integer i = 0; i < ComponentCount(); ++i)
        if (auto* refEdit = dynamic_cast<sor::TCustomReferenceEdit*>(Components(i))) refEdit->SetObj(AObj);
    // The second pass reaches edits through their field definitions and connects the events. It
    // replaces whatever OnRefToEdit, OnExit and OnClick held, so a frame with handlers of its own
    // must set them after this call.
    for (Integer i = 0; i < FFields.Count(); ++i) {
        TFieldDef* def = FieldDef(i);
        auto* edit = dynamic_cast<sor::TReferenceEdit*>(def->Control());
        if (!edit) continue;
        edit->SetObj(AObj);
        if (def->CtrlType() == ctCode) {
            edit->OnRefToEdit = vcl::Method(this, &TCustomFilterFrame::_CODERefToEdit);
            // The flag is read only here: setting FCheckOnExit after Init does not connect the
            // exit check.
            if (FCheckOnExit) edit->OnExit = vcl::Method(this, &TCustomFilterFrame::_CODEExit);
        }
        edit->OnClick = vcl::Method(this, &TCustomFilterFrame::FilterChange);
        if (def->CheckBox()) def->CheckBox()->OnClick = vcl::Method(this, &TCustomFilterFrame::FilterChange);
    }
}

// Read-only edits, such as those SetFilter locked, keep both their text and their box. The closing
// ChangeFilter runs even if nothing was cleared.
void TCustomFilterFrame::ClearFilter() {
    for (Integer i = 0; i < FFields.Count(); ++i) {
        TFieldDef* def = FieldDef(i);
        auto* edit = dynamic_cast<sor::TCustomReferenceEdit*>(def->Control());
        if (!edit) continue;
        if (auto* ref = dynamic_cast<sor::TReferenceEdit*>(edit); ref && ref->ReadOnly()) continue;
        edit->Clear();
        if (def->CheckBox()) def->CheckBox()->SetState(vcl::cbUnchecked);
    }
    ChangeFilter();
}

// With a list from the caller, entries are added to it and the result is the comma text of the
// whole list, including what it held before. Without one, a local list is used.
String TCustomFilterFrame::GetFilterParams(rtl::TStrings* aList) {
    rtl::TStringList own;
    rtl::TStrings& target = aList ? *aList : own;
    const rtl::TStringList& filter = GetFilter();
    for (Integer i = 0; i < filter.Count(); ++i) {
        const String name = filter.Names(i);
        String values = NormFilterValues(filter.ValueFromIndex(i));
        // One sign stands before the whole list, not before each item: an excluded "01.02,03"
        // becomes "-0102,03". An empty list gets no sign, so its exclusion is not passed on.
        if (IsExcluded(filter, i) && !values.empty())
            values = (rtl::StartsStr("BUDGET_ID_LIST", name) ? "!" : "-") + values;
        const String key = GetFieldExtraName(name);
        // A value the caller has already set for this key takes precedence over the frame's.
        if (target.Values(key).empty()) target.Add(key + "=" + values);
    }
    return target.CommaText();
}

// Unlike the change handler, which looks at the text alone, this also keeps the box of a read-only
// edit disabled.
void TCustomFilterFrame::UpdateCheckBoxEnabled() {
    for (Integer i = 0; i < FFields.Count(); ++i) {
        TFieldDef* def = FieldDef(i);
        auto* edit = dynamic_cast<sor::TReferenceEdit*>(def->Control());
        if (edit && def->CheckBox()) def->CheckBox()->SetEnabled(!edit->Text().empty() && !edit->ReadOnly());
    }
}

// ---- The filter and its renderings ----

rtl::TStringList& TCustomFilterFrame::GetFilter() {
    // The list is rebuilt in place and returned by reference, so a caller still reading an earlier
    // result sees it change. Hidden controls give no entry; visible ones give one even when their
    // value is empty.
    FFilter.Clear();
    FFilterTexts.Clear();
    for (Integer i = 0; i < FFields.Count(); ++i) {
        TFieldDef* def = FieldDef(i);
        vcl::TWinControl* control = def->Control();
        if (!control || !control->Visible()) continue;
        auto* edit = dynamic_cast<sor::TCustomReferenceEdit*>(control);
        String value;
        switch (def->CtrlType()) {
            case ctRef:
                // The identifier counts only while the edit shows text: emptying the text drops it
                // from the filter even if the edit still holds a value.
                if (edit && !edit->Text().empty()) value = rtl::VarToStr(edit->Value());
                // RestoreFrom needs the shown text as well, since an identifier alone does not
                // tell what the edit displayed.
                if (edit) FFilterTexts.Add(FFields[i] + "=" + edit->Text());
                break;
            case ctRefText:
                // Lets a ctRef and a ctRefText field share one edit. After a pick of identifier 7
                // the first yields 7 and the second nothing; with "12" typed and no pick, the
                // first is empty and the second yields "12".
                if (edit && edit->Value().IsNull() && !edit->Text().empty()) value = edit->Text();
                break;
            case ctCode:
                // Codes are stored as typed, dots included, so that a restore brings back the same
                // text; NormFilterValues removes the dots for output.
                value = control->Text();
                break;
        }
        const bool excluded = def->CheckBox() && def->CheckBox()->Checked();
        FFilter.AddObject(FFields[i] + "=" + value, ExclusionMark(excluded));
    }
    // Runs last, so the handler sees the finished list and may change it. Entries it adds need no
    // field definition; Filter handles those separately.
    if (OnGetFilter) OnGetFilter(this, &FFilter);
    return FFilter;
}

// Removes dots and drops blank items, so "01.02,,03" becomes "0102,03". An empty result means the
// field sets no condition.
String TCustomFilterFrame::NormFilterValues(const String& Value) {
    const rtl::TStringDynArray items = CommaItems(ril::DeleteDots(Value));
    String result;
    for (Integer i = 0; i < Count(items); ++i) {
        const String item = rtl::Trim(items[i]);
        if (item.empty()) continue;
        if (!result.empty()) result += ",";
        result += item;
    }
    return result;
}

xml::TXMLElement TCustomFilterFrame::GetFilterXMLElement(bool Extra) {
    xml::TXMLDocument doc;
    xml::TXMLElement element = doc.CreateElement("FILTER");
    const rtl::TStringList& filter = GetFilter();
    for (Integer i = 0; i < filter.Count(); ++i) {
        const String name = filter.Names(i);
        const String values = NormFilterValues(filter.ValueFromIndex(i));
        String attribute;
        // For the value "01,02" the extra form writes the whole list under the name from
        // GetFieldExtraName, while the plain form writes just "01" under the field's own name.
        // Either way a _FLAG attribute carries the exclusion.
        if (Extra) {
            attribute = GetFieldExtraName(name);
            element.SetAttribute(attribute, values);
        } else {
            attribute = name;
            const rtl::TStringDynArray items = CommaItems(values);
            element.SetAttribute(attribute, Count(items) > 0 ? items[0] : String());
        }
        element.SetAttribute(attribute + "_FLAG", IsExcluded(filter, i) ? "1" : "0");
    }
    return element;
}

String TCustomFilterFrame::GetFilterXML(bool Extra) {
    return GetFilterXMLElement(Extra).XML();
}

void TCustomFilterFrame::GetFilterValues(qv::TStringValueList& List, bool Multi, bool ForcedWrite) {
    const rtl::TStringList& filter = GetFilter();
    for (Integer i = 0; i < filter.Count(); ++i) {
        String values = NormFilterValues(filter.ValueFromIndex(i));
        // An excluded entry names the values a field must not have: no value for it to take.
        if (IsExcluded(filter, i) && !values.empty()) continue;
        if (!Multi) {
            const rtl::TStringDynArray items = CommaItems(values);
            // A single value is wanted, so a list of several gives none rather than an arbitrary
            // first one.
            values = Count(items) == 1 ? items[0] : String();
        }
        // ForcedWrite also writes empty values, which lets the caller's list be blanked. A value
        // containing "-" is not written even then.
        if ((!values.empty() || ForcedWrite) && rtl::Pos("-", values) == 0)
            List.SetValues(filter.Names(i), values);
    }
}

void TCustomFilterFrame::SetFilter(const String& Params, const String& ParamPrefix, bool IsSetZeroValues) {
    rtl::TStringList params;
    params.SetCommaText(Params);
    for (Integer i = 0; i < FFields.Count(); ++i) {
        const String name = FFields[i];
        String value = params.Values(ParamPrefix + name);
        // A "FILTER_" key beats the plain one and locks the edit. With prefix "P_" and field X,
        // "P_X=5" merely fills the edit, while "FILTER_P_X=5" fills it and makes it read-only.
        const String forced = params.Values("FILTER_" + ParamPrefix + name);
        const bool locked = !forced.empty();
        if (locked) value = forced;
        // A field named in neither key keeps its present content and lock.
        if (value.empty()) continue;
        auto* edit = dynamic_cast<sor::TReferenceEdit*>(FieldDef(i)->Control());
        if (!edit) continue;
        // The zero code of the field's mask counts as no value: it empties the edit unless the
        // caller asks for zeros to be set.
        const String zero = NormalizeCode(GetCodeMask(edit->RefName()), "0", U'0');
        // Without a reference to look the key up in, the edit shows the value itself.
        if (value != zero || IsSetZeroValues) {
            edit->SetValue(value);
            edit->SetText(value);
            // Also releases an edit locked by an earlier call when the value now comes from the
            // plain key.
            edit->SetReadOnly(locked);
        } else {
            edit->SetValue(rtl::Null());
            edit->SetText(String());
        }
    }
    // Has to follow the loop: setting the text enables the box through the change handler before
    // the edit becomes read-only, and this disables it again for locked edits.
    UpdateCheckBoxEnabled();
}

void TCustomFilterFrame::Filter(ril::TNDataStore* DataStore, Integer Row, bool& Accept) {
    // Accept is passed through a chain of tests: a row already refused stays refused.
    if (!Accept) return;
    // The filter is built anew for each row tested, so OnGetFilter runs once per row.
    const rtl::TStringList& filter = GetFilter();
    for (Integer i = 0; i < filter.Count(); ++i) {
        const String name = filter.Names(i);
        const Integer defIndex = FFields.IndexOf(name);
        const Integer field = DataStore->GetFieldIndex(name);
        // Each entry's name must be a field of the store, even when its value is empty, because
        // the lookup comes before the value is tested.
        if (field < 0) throw ril::ENError("Не найдено поле с именем " + name, -1);
        const String value = DataStore->GetAsString(Row, field);
        if (defIndex >= 0) {
            Accept = FieldDef(defIndex)->Contains(filter.ValueFromIndex(i), value);
        } else {
            // An entry that OnGetFilter added without a field definition: texts compare exactly, the
            // entry's own mark tells the exclusion.
            Accept = ListContains(
                filter.ValueFromIndex(i), value, [](const String& A, const String& B) { return A == B; },
                IsExcluded(filter, i));
        }
        // All conditions must hold; the first failure ends the test.
        if (!Accept) return;
    }
}

// ---- The change cycle ----

void TCustomFilterFrame::FilterChange(rtl::TObject* Sender) {
    (void)Sender;
    ChangeFilter();
}

void TCustomFilterFrame::ChangeFilter() {
    // What a refusal puts back is the filter as it was when the user's change began, whatever the
    // handlers build meanwhile (a handler that reads the filter builds the list anew).
    if (FChangeDepth == 0) {
        // This copies the list last built, not the present edits, which already hold the user's
        // change. A refusal therefore returns to what the last GetFilter call saw.
        FChangeStart.Assign(FFilter);
        FChangeStartTexts.Assign(FFilterTexts);
    }
    struct TDepth {
        Integer& Depth;
        explicit TDepth(Integer& D) : Depth(D) { ++Depth; }
        // The destructor lowers the depth on exceptions too. A depth left above 0 would stop later
        // cycles from taking a new start copy, and a refusal would bring back an outdated filter.
        ~TDepth() { --Depth; }
    } depth(FChangeDepth);

    bool canChange = true;
    if (OnBeforeFilterChange) {
        try {
            OnBeforeFilterChange(this, canChange);
        } catch (...) {
            // An exception from the handler counts as a refusal. The depth is still raised here,
            // so the restore uses the start copy even if the handler has rebuilt FFilter.
            RestoreFilter();
            throw;
        }
    }
    if (!canChange)
        RestoreFilter();
    else if (OnFilterChange)
        OnFilterChange(this);
}

void TCustomFilterFrame::RestoreFilter() {
    // Inside a change cycle (nested ones, run by a restored box's click, included) the list of the
    // outermost cycle's start; outside, the list last built.
    if (FChangeDepth > 0)
        RestoreFrom(FChangeStart, FChangeStartTexts);
    else
        RestoreFrom(FFilter, FFilterTexts);
}

// Mirrors GetFilter: hidden controls and fields without an entry are left alone, so before any
// list has been built a refusal changes nothing.
void TCustomFilterFrame::RestoreFrom(const rtl::TStrings& Filter, const rtl::TStrings& Texts) {
    for (Integer i = 0; i < FFields.Count(); ++i) {
        TFieldDef* def = FieldDef(i);
        vcl::TWinControl* control = def->Control();
        if (!control || !control->Visible()) continue;
        const Integer entry = Filter.IndexOfName(FFields[i]);
        if (entry < 0) continue;
        const String value = Filter.ValueFromIndex(entry);
        // The mark is stored even for empty values, so it is ignored here when there is nothing to
        // exclude.
        const bool checked = !value.empty() && IsExcluded(Filter, entry);
        switch (def->CtrlType()) {
            case ctRef:
                // A value that is there already is left alone (a typed text beside it stays); one
                // put back shows the text it showed when the list was built.
                if (auto* edit = dynamic_cast<sor::TCustomReferenceEdit*>(control);
                    edit && rtl::VarToStr(edit->Value()) != value) {
                    // An empty entry becomes Null, not an empty string, because GetFilter takes
                    // typed text for a ctRefText field only while the value is Null.
                    edit->SetValue(value.empty() ? rtl::Null() : Variant(value));
                    const Integer shown = Texts.IndexOfName(FFields[i]);
                    edit->SetText(shown >= 0 ? Texts.ValueFromIndex(shown) : value);
                }
                if (def->CheckBox()) def->CheckBox()->SetChecked(checked);
                break;
            case ctCode:
                RestoreCodeFilter(control, def->CheckBox(), value, checked);
                break;
            // Nothing is put back for this type; where a ctRef field shares the edit, that field's
            // entry restores the value and its text.
            case ctRefText:
                break;
        }
    }
}

void TCustomFilterFrame::RestoreCodeFilter(vcl::TWinControl* Edit, vcl::TCheckBox* Box, const String& Value,
                                           bool Checked) {
    if (!Edit || !Edit->Visible()) return;
    Edit->SetText(Value);
    // The box is set without a click so that restoring a code does not start another change cycle.
    if (Box) Box->SetStateWithoutClick(Checked ? vcl::cbChecked : vcl::cbUnchecked);
}

// ---- Code edits ----

void TCustomFilterFrame::CheckCodeLength(sor::TReferenceEdit* Edit) {
    // The strict check for a finished entry, unlike the one in TFieldDef that runs while typing.
    // With length 4, "12.34" passes, while "12.3" and "12.34." raise the error. An empty text has
    // no items and passes.
    if (!Edit) return;
    const rtl::TStringDynArray items = CommaItems(Edit->Text());
    for (Integer i = 0; i < Count(items); ++i) {
        const Integer length = GetMaskLength(GetCodeMask(Edit->RefName()));
        if (length == 0) return;
        if (rtl::Length(ril::DeleteDots(items[i])) != length || EndsWith(items[i], '.'))
            throw rtl::Exception(cCodeLengthError);
    }
}

void TCustomFilterFrame::CODERefToEdit(sor::TCustomReferenceEdit* Sender, Variant& LookupResult,
                                       bool ToReference, bool MultiSelectKBK,
                                       const TGetMaskEvent& aGetMaskProcedure) {
    if (!Sender) return;
    const String mask = aGetMaskProcedure ? aGetMaskProcedure(Sender) : GetCodeMask(Sender->RefName());
    // In text mode the typed text itself is the result, in both directions, with Null for an empty
    // edit.
    if (Sender->EditMode() == sor::cRefEditModeText) {
        const String text = Sender->Text();
        LookupResult = text.empty() ? rtl::Null() : Variant(text);
        return;
    }
    // On the way to the reference the value goes unchanged, and an empty pick has no code to
    // format.
    if (ToReference || LookupResult.IsNull()) return;
    if (MultiSelectKBK) {
        // For these two reference names the picked list arrives in LookupResult; for the others it
        // is read from the edit's value. Each item is then formatted by the mask and joined with
        // commas.
        const String list = rtl::Pos(Sender->RefName(), "GRANTINVESTMENT,CONGROUP") > 0
                                ? rtl::VarToStr(LookupResult)
                                : rtl::VarToStr(Sender->Value());
        const rtl::TStringDynArray items = CommaItems(list);
        String codes;
        for (Integer i = 0; i < Count(items); ++i) {
            if (items[i].empty()) continue;
            if (!codes.empty()) codes += ",";
            codes += FormatCodeNoDots(mask, items[i], U'0', true);
        }
        LookupResult = codes;
        return;
    }
    const String code = FormatCodeNoDots(mask, rtl::VarToStr(Sender->Value()), U'0', true);
    const String text = Sender->Text();
    // Only the part after the last comma is replaced. With "0101,02" in the edit and a picked code
    // "0303", the head is "0101," and the result "0101,0303". Without a comma the code replaces
    // the whole text.
    const std::size_t comma = text.rfind(',');
    if (comma != String::npos) {
        // A pick adds a code to a typed list: the text up to its last ",", then the code.
        const String head = text.substr(0, comma + 1);
        Sender->SetText(head);
        LookupResult = head + code;
    } else {
        LookupResult = code;
    }
}

// Supplies the frame's multi-select flag and GetEditorMask to the shared conversion. The mask is
// asked for at each pick, so it may depend on the frame's present state.
void TCustomFilterFrame::_CODERefToEdit(rtl::TObject* Sender, Variant& LookupResult, bool ToReference) {
    CODERefToEdit(dynamic_cast<sor::TCustomReferenceEdit*>(Sender), LookupResult, ToReference,
                  FMultiselectKBK,
                  [this](sor::TCustomReferenceEdit* Editor) { return GetEditorMask(Editor); });
}

// Connected by Init only when FCheckOnExit is set; a code of the wrong length raises the exception
// as the edit loses focus.
void TCustomFilterFrame::_CODEExit(rtl::TObject* Sender) {
    CheckCodeLength(dynamic_cast<sor::TReferenceEdit*>(Sender));
}

// ---- Settings ----

void TCustomFilterFrame::GetParams(rtl::TStrings& Params, const String& aPrefix) {
    sor::TStdListForm::GetFilterFromParams(Params, this, this, {}, aPrefix);
}

// Reads what GetParams wrote, so both need the same prefix.
void TCustomFilterFrame::SetParams(const rtl::TStrings& Params, const String& aPrefix) {
    sor::TStdListForm::SetFilterFromParams(Params, this, this, {}, aPrefix);
}

}  // namespace mub2
