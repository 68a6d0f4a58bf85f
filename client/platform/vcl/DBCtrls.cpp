/*
 * Ties a radio group to one field through a data link. Changes of the record, the field or the
 * link reach DataChange, which turns the field's text into a selected item. A user's pick runs the
 * other way: SelectItem gets the data set into edit, the base class moves the selection, and Click
 * takes the item's value and writes it to the field. FInSetValue keeps the two paths apart, so a
 * selection made by SetValue is not taken for a pick.
 */
#include "vcl/DBCtrls.h"

#include "vcl/TypInfo.h"

namespace vcl {

// ---- TFieldDataLink ----

void TFieldDataLink::SetFieldName(const String& Value) {
    FFieldName = Value;
    DataChange();
}

TField* TFieldDataLink::Field() const {
    const TDataSet* dataSet = DataSet();
    return dataSet && !FFieldName.empty() ? dataSet->FindField(FFieldName) : nullptr;
}

void TFieldDataLink::RecordChanged(TField* AField) {
    if (!AField || AField == Field()) DataChange();
}

// ---- TDBRadioGroup ----

namespace {

void RegisterDBRadioGroupProps() {
    RegisterPropInfo(ObjectProp<TDBRadioGroup, TDataSource>(
        "DataSource", [](TDBRadioGroup& g) { return g.DataSource(); },
        [](TDBRadioGroup& g, TDataSource* v) { g.SetDataSource(v); }));
    RegisterPropInfo(StringProp<TDBRadioGroup>(
        "DataField", [](TDBRadioGroup& g) { return g.DataField(); },
        [](TDBRadioGroup& g, const String& v) { g.SetDataField(v); }));
    RegisterPropInfo(BooleanProp<TDBRadioGroup>(
        "ReadOnly", [](TDBRadioGroup& g) { return g.ReadOnly(); },
        [](TDBRadioGroup& g, bool v) { g.SetReadOnly(v); }));
}

}  // namespace

TDBRadioGroup::TDBRadioGroup(TComponent* AOwner) : TRadioGroup(AOwner) {
    static const bool registered = (RegisterDBRadioGroupProps(), true);
    (void)registered;
    FDataLink.OnDataChange = [this] { DataChange(); };
}

TDBRadioGroup::~TDBRadioGroup() {
    Destroying();
    // Cleared first, so that detaching the source cannot call back into a group being destroyed.
    FDataLink.OnDataChange = nullptr;
    FDataLink.SetDataSource(nullptr);
}

void TDBRadioGroup::SetDataSource(TDataSource* Value) {
    FDataLink.SetDataSource(Value);
    DataChange();
}

String TDBRadioGroup::ButtonValue(Integer Index) const {
    if (Index < FValues.Count() && !FValues[Index].empty()) return FValues[Index];
    if (Index < Items().Count()) return Items()[Index];
    return String();
}

void TDBRadioGroup::SetValue(const String& Value) {
    if (Value == FValue) return;
    FInSetValue = true;
    try {
        Integer index = ItemIndex();
        if (index < 0 || ButtonValue(index) != Value) {
            // The search runs from the end, so of two items with the same value the later one is
            // selected, unless the current item already has it. With values A, B, A and nothing
            // selected, value A gives index 2.
            index = Items().Count() - 1;
            while (index >= 0 && ButtonValue(index) != Value) --index;
            SetItemIndex(index);
        }
    } catch (...) {
        FInSetValue = false;
        throw;
    }
    FInSetValue = false;
    // Stored before OnChange runs, so that the handler reads the new value.
    FValue = Value;
    if (OnChange && EventsAllowed()) OnChange(this);
}

void TDBRadioGroup::SelectItem(Integer Index) {
    if (FReadOnly || !CanInteract() || Index < 0 || Index >= Items().Count() || !ItemEnabled(Index)) return;
    if (const TField* field = Field(); field && (!field->CanModify() || !FDataLink.Edit())) return;
    TRadioGroup::SelectItem(Index);
}

void TDBRadioGroup::Click() {
    if (FInSetValue) return;
    TRadioGroup::Click();
    const Integer index = ItemIndex();
    if (index < 0) return;
    SetValue(ButtonValue(index));
    TField* field = Field();
    if (field && FDataLink.Editing() && field->Text() != FValue) field->SetText(FValue);
}

void TDBRadioGroup::DataChange() {
    if (IsDestroying()) return;
    const TField* field = Field();
    SetValue(field ? field->Text() : String());
}

}  // namespace vcl
