// TNDBDateEdit: the date edit (TNDateEdit) bound to a date field of a data source. It shows the
// field's date of the current record (a null field as the empty text) and follows the record. What
// the user typed is written into the field when the edit is left with a modified text, and when the
// data set asks its controls for their values before a post: the empty text empties the field, any
// other text is read as a date (rtl::EConvertError for a text that is none, the field left as it
// was). Writing puts the data set into edit through the data source; a read-only edit writes nothing.
//
// Published properties (vcl/TypInfo.h): DataSource, DataField (and TCustomEdit's ReadOnly).
#pragma once

#include "rilpack/NDateEdit.h"
#include "vcl/DBCtrls.h"

namespace ril {

class TNDBDateEdit : public TNDateEdit {
public:
    explicit TNDBDateEdit(vcl::TComponent* AOwner);
    ~TNDBDateEdit() override;

    vcl::TDataSource* DataSource() const { return FDataLink.DataSource(); }
    void SetDataSource(vcl::TDataSource* Value);
    const rtl::String& DataField() const { return FDataLink.FieldName(); }
    void SetDataField(const rtl::String& Value) { FDataLink.SetFieldName(Value); }
    vcl::TField* Field() const { return FDataLink.Field(); }

protected:
    void DoExit() override;

private:
    void DataChange();
    void UpdateData();

    vcl::TFieldDataLink FDataLink;
};

}  // namespace ril
