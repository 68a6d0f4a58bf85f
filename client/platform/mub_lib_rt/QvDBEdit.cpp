#include "mub_lib_rt/QvDBEdit.h"

#include "vcl/TypInfo.h"

namespace qv {

namespace {

void RegisterQvDBEditProps() {
    vcl::RegisterPropInfo(vcl::ObjectProp<TQvDBEdit, vcl::TDataSource>(
        "DataSource", [](TQvDBEdit& e) { return e.DataSource(); },
        [](TQvDBEdit& e, vcl::TDataSource* v) { e.SetDataSource(v); }));
    vcl::RegisterPropInfo(vcl::StringProp<TQvDBEdit>(
        "DataField", [](TQvDBEdit& e) { return e.DataField(); },
        [](TQvDBEdit& e, const String& v) { e.SetDataField(v); }));
}

}  // namespace

TQvDBEdit::TQvDBEdit(vcl::TComponent* AOwner) : vcl::TCustomEdit(AOwner) {
    static const bool registered = (RegisterQvDBEditProps(), true);
    (void)registered;
    SetTabStop(true);
}

TQvDBEdit::~TQvDBEdit() {
    Destroying();
    FDataLink.SetDataSource(nullptr);
}

void TQvDBEdit::SetDataSource(vcl::TDataSource* Value) {
    FDataLink.SetDataSource(Value);
    DataChange();
}

void TQvDBEdit::SetDataField(const String& Value) {
    FDataField = Value;
    DataChange();
}

vcl::TField* TQvDBEdit::Field() const {
    const vcl::TDataSource* source = FDataLink.DataSource();
    const vcl::TDataSet* dataSet = source ? source->DataSet() : nullptr;
    return dataSet && !FDataField.empty() ? dataSet->FindField(FDataField) : nullptr;
}

void TQvDBEdit::DataChange() {
    if (IsDestroying()) return;
    const vcl::TField* field = Field();
    SetText(field ? field->DisplayText() : String());
}

void TQvDBEdit::DoExit() {
    vcl::TField* field = Field();
    if (field && Modified() && !ReadOnly() && FDataLink.Edit()) {
        const String typed = Text();
        SetModified(false);
        field->SetText(typed);
    }
    vcl::TCustomEdit::DoExit();
}

}  // namespace qv
