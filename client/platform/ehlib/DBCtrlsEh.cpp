/*
 * Carries text both ways between a combo box and one field of the current record. Link
 * notifications and property setters end in DataChange, which pulls the field's display text in;
 * SelectItem and EnterText end in UserChange, which pushes the text out. Both share FWriting, so a
 * write is not answered by a read.
 */
#include "ehlib/DBCtrlsEh.h"

namespace ehlib {

TDBComboBoxEh::TDBComboBoxEh(vcl::TComponent* AOwner) : vcl::TWinControl(AOwner) {
    SetTabStop(true);
    SetColor(vcl::clWindow);
}

TDBComboBoxEh::~TDBComboBoxEh() {
    // Comes first so that a DataChange raised while the link is detached returns at once.
    Destroying();
    FDataLink.SetDataSource(nullptr);
}

void TDBComboBoxEh::SetDataSource(vcl::TDataSource* Value) {
    FDataLink.SetDataSource(Value);
    DataChange();
}

void TDBComboBoxEh::SetDataField(const String& Value) {
    FDataField = Value;
    DataChange();
}

vcl::TField* TDBComboBoxEh::Field() const {
    const vcl::TDataSource* source = FDataLink.DataSource();
    const vcl::TDataSet* dataSet = source ? source->DataSet() : nullptr;
    return dataSet && !FDataField.empty() ? dataSet->FindField(FDataField) : nullptr;
}

Integer TDBComboBoxEh::ItemIndex() const {
    const String text = Text();
    for (Integer i = 0; i < FItems.Count(); ++i) {
        // With duplicate items the first match wins.
        if (FItems.Strings(i) == text) return i;
    }
    return -1;
}

void TDBComboBoxEh::SetItemIndex(Integer Value) {
    if (Value >= 0 && Value < FItems.Count()) SetText(FItems.Strings(Value));
}

void TDBComboBoxEh::SelectItem(Integer Index) {
    if (Index < 0 || Index >= FItems.Count()) return;
    UserChange(FItems.Strings(Index));
}

void TDBComboBoxEh::EnterText(const String& Text) {
    UserChange(Text);
}

void TDBComboBoxEh::UserChange(const String& Text) {
    if (FReadOnly || !CanInteract()) return;
    SetText(Text);
    if (vcl::TField* field = Field(); field && FDataLink.Edit()) {
        // Notifications raised by the write would make DataChange replace the text in mid-write.
        // The flag must also be cleared on an exception, or the combo would stop following the
        // record.
        FWriting = true;
        try {
            field->SetText(Text);
        } catch (...) {
            FWriting = false;
            throw;
        }
        FWriting = false;
    }
    if (OnChange) OnChange(this);
}

void TDBComboBoxEh::DataChange() {
    if (IsDestroying() || FWriting) return;
    const vcl::TField* field = Field();
    SetText(field ? field->DisplayText() : String());
}

}  // namespace ehlib
