// TDBCheckBox: a check box that shows a field of the current record of a data source (its data link,
// DBCtrls.h) and writes the user's click into it.
//
// The box is checked when the field's text is ValueChecked ("True" by default, or "1"), unchecked for
// any other value and for Null. A click of the user (UserClick) puts the data set into edit through
// the data source (which must allow it) and writes ValueChecked or ValueUnchecked ("False" by
// default) as the field's text; a read-only box, a disabled one, and one whose field cannot be put
// into edit refuse the click. Without a field the box is a plain check box.
#pragma once

#include "vcl/DBCtrls.h"
#include "vcl/StdCtrls.h"

namespace vcl {

class TDBCheckBox : public TCheckBox {
public:
    explicit TDBCheckBox(TComponent* AOwner);
    ~TDBCheckBox() override;

    TDataSource* DataSource() const { return FDataLink.DataSource(); }
    void SetDataSource(TDataSource* Value);
    const String& DataField() const { return FDataLink.FieldName(); }
    void SetDataField(const String& Value) { FDataLink.SetFieldName(Value); }
    TField* Field() const { return FDataLink.Field(); }

    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }
    const String& ValueChecked() const { return FValueChecked; }
    void SetValueChecked(const String& Value) { FValueChecked = Value; }
    const String& ValueUnchecked() const { return FValueUnchecked; }
    void SetValueUnchecked(const String& Value) { FValueUnchecked = Value; }

    void UserClick() override;

private:
    void DataChange();

    TFieldDataLink FDataLink;
    bool FReadOnly = false;
    String FValueChecked = "True";
    String FValueUnchecked = "False";
};

}  // namespace vcl
