// Data-aware controls: controls that show one field of the current record of a data source and
// write what the user chooses into it.
//
// TFieldDataLink is the link such a control keeps: a data source and the name of one field. It
// tells its control (OnDataChange) when the record it shows changes as a whole or when that field
// changes, and when the link becomes active or inactive; the field is found by name in the data
// source's data set each time (nullptr when there is none, or no name).
//
// TDBRadioGroup shows a field as the choice of one of its items. Each item stands for a value: the
// text of Values at its index when that is not empty, else the item's caption. The group's Value is
// the field's text; the item whose value it is is selected, none when no item has it. When the user
// picks an item the group puts the data set into edit (through its data source, which must allow
// it), takes the item's value as its Value and writes it into the field. A read-only group, one
// whose field cannot be put into edit, and a disabled item refuse the pick. OnChange runs whenever
// Value changes, by the user's pick or by the record (another record, the field written by code),
// before the field is written.
//
// Published properties (vcl/TypInfo.h): DataSource and DataField of both, ReadOnly of the group.
#pragma once

#include <functional>

#include "vcl/DB.h"
#include "vcl/ExtCtrls.h"

namespace vcl {

class TFieldDataLink : public TDataLink {
public:
    const String& FieldName() const { return FFieldName; }
    // The control is shown anew (OnDataChange).
    void SetFieldName(const String& Value);
    // The field FieldName of the data source's data set; nullptr when there is none.
    TField* Field() const;

    // The record or the field changed, or the link's activity: the control shows the field anew.
    std::function<void()> OnDataChange;
    // The control writes what it holds into the field (before a post).
    std::function<void()> OnUpdateData;

protected:
    void ActiveChanged() override { DataChange(); }
    void RecordChanged(TField* AField) override;
    void UpdateData() override {
        if (OnUpdateData) OnUpdateData();
    }

private:
    void DataChange() {
        if (OnDataChange) OnDataChange();
    }

    String FFieldName;
};

class TDBRadioGroup : public TRadioGroup {
public:
    explicit TDBRadioGroup(TComponent* AOwner);
    ~TDBRadioGroup() override;

    TDataSource* DataSource() const { return FDataLink.DataSource(); }
    void SetDataSource(TDataSource* Value);
    const String& DataField() const { return FDataLink.FieldName(); }
    void SetDataField(const String& Value) { FDataLink.SetFieldName(Value); }
    TField* Field() const { return FDataLink.Field(); }

    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }

    // The values of the items, by index (see above).
    rtl::TStringList& Values() { return FValues; }
    const rtl::TStringList& Values() const { return FValues; }
    // The value item Index stands for.
    String ButtonValue(Integer Index) const;

    const String& Value() const { return FValue; }
    // Selects the item of that value (none when no item has it); OnChange when the value changes.
    // The field is not written.
    void SetValue(const String& Value);

    // The user picks item Index (see above).
    void SelectItem(Integer Index) override;

    TNotifyEvent OnChange;

protected:
    void Click() override;

private:
    void DataChange();

    TFieldDataLink FDataLink;
    rtl::TStringList FValues;
    String FValue;
    bool FReadOnly = false;
    bool FInSetValue = false;
};

}  // namespace vcl
