/*
 * Resolves the label's field on demand from a data source pointer and a field name, and drops the
 * pointer when the source is freed. No field is cached, so another data set put behind the source
 * is seen at the next Field call.
 */
#include "mub_lib_rt/QvFieldLabel.h"

#include "vcl/TypInfo.h"

namespace qv {

namespace {

void RegisterQvFieldLabelProps() {
    vcl::RegisterPropInfo(vcl::ObjectProp<TQvFieldLabel, vcl::TDataSource>(
        "DataSource", [](TQvFieldLabel& l) { return l.DataSource(); },
        [](TQvFieldLabel& l, vcl::TDataSource* v) { l.SetDataSource(v); }));
    vcl::RegisterPropInfo(vcl::StringProp<TQvFieldLabel>(
        "DataField", [](TQvFieldLabel& l) { return l.DataField(); },
        [](TQvFieldLabel& l, const String& v) { l.SetDataField(v); }));
}

}  // namespace

TQvFieldLabel::TQvFieldLabel(vcl::TComponent* AOwner) : vcl::TCustomLabel(AOwner) {
    static const bool registered = (RegisterQvFieldLabelProps(), true);
    (void)registered;
}

vcl::TField* TQvFieldLabel::Field() const {
    const vcl::TDataSet* dataSet = FDataSource ? FDataSource->DataSet() : nullptr;
    return dataSet && !FDataField.empty() ? dataSet->FindField(FDataField) : nullptr;
}

void TQvFieldLabel::Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) {
    // Without this reset, Field would follow a dangling pointer once the source is gone.
    if (Operation == vcl::opRemove && AComponent == FDataSource) FDataSource = nullptr;
    vcl::TCustomLabel::Notification(AComponent, Operation);
}

}  // namespace qv
