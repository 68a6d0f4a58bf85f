// TQvFieldLabel: the label of a data field's control. Beside its caption it shows a trailing text
// (SetTrail) that the program changes as the field's value changes (a count of characters, a
// warning), so that the designed caption stays as it is: the label shows Caption followed by
// Trail.
//
// The label names the field it stands for: a data source and a field name (DataSource,
// DataField), as the control it labels (its focus control) is bound; Field() is that field of the
// data source's data set, nullptr when there is none. A data source that is freed is let go.
//
// Published properties (vcl/TypInfo.h): DataSource, DataField.
#pragma once

#include "vcl/DB.h"
#include "vcl/StdCtrls.h"

namespace qv {

using rtl::String;

class TQvFieldLabel : public vcl::TCustomLabel {
public:
    explicit TQvFieldLabel(vcl::TComponent* AOwner);

    const String& Trail() const { return FTrail; }
    void SetTrail(const String& Value) { FTrail = Value; }
    // What the label shows: the caption, then the trailing text.
    String DisplayCaption() const { return Caption() + FTrail; }

    vcl::TDataSource* DataSource() const { return FDataSource; }
    void SetDataSource(vcl::TDataSource* Value) { SetReference(FDataSource, Value); }
    const String& DataField() const { return FDataField; }
    void SetDataField(const String& Value) { FDataField = Value; }
    vcl::TField* Field() const;

protected:
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

private:
    String FTrail;
    vcl::TDataSource* FDataSource = nullptr;
    String FDataField;
};

}  // namespace qv
