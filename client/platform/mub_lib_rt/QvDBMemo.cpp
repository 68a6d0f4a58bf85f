#include "mub_lib_rt/QvDBMemo.h"

namespace qv {

TQvDBMemo::TQvDBMemo(vcl::TComponent* AOwner) : vcl::TMemo(AOwner) {}

TQvDBMemo::~TQvDBMemo() {
    Destroying();
    FDataLink.SetDataSource(nullptr);
}

void TQvDBMemo::SetDataSource(vcl::TDataSource* Value) {
    FDataLink.SetDataSource(Value);
    DataChange();
}

void TQvDBMemo::SetDataField(const String& Value) {
    FDataField = Value;
    DataChange();
}

vcl::TField* TQvDBMemo::Field() const {
    const vcl::TDataSource* source = FDataLink.DataSource();
    const vcl::TDataSet* dataSet = source ? source->DataSet() : nullptr;
    return dataSet && !FDataField.empty() ? dataSet->FindField(FDataField) : nullptr;
}

void TQvDBMemo::DataChange() {
    if (IsDestroying()) return;
    const vcl::TField* field = Field();
    SetText(field ? field->AsString() : String());
}

void TQvDBMemo::DoExit() {
    vcl::TField* field = Field();
    if (field && Modified() && !ReadOnly() && FDataLink.Edit()) {
        const String typed = Text();
        SetModified(false);
        field->SetAsString(typed);
    }
    vcl::TMemo::DoExit();
}

}  // namespace qv
