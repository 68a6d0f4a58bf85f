// Reference edits: edits whose value is picked from a host reference (RefName, with the parameter
// text RefParams). The value is the key of the picked row, Null while nothing is picked; the text is
// what the edit shows. An edit that is not RefOnly also takes typed text, which stands beside the
// value (the two are kept apart: typing does not change the value).
//
// The data-aware edits show a field of a data set through a data source: TDBReferenceEdit takes
// its value from the field DataField (and shows that field's text); TExDBReferenceEdit shows the text
// of its alternative field instead, the field AlterDataField of the data set of AlterDataSource (of
// DataSource when no alternative source is set), which holds the picked row's text beside its key.
// Both follow the record: every change of the data set's current record shows the fields anew.
//
// Clear empties an edit: the value becomes Null and the text empty. A data-aware edit also empties its
// field (putting the data set into edit through its data source when the source allows it), and a
// read-only one is left as it is, as it may not write its field.
//
// Published properties (vcl/TypInfo.h): RefName, RefParams, RefOnly; DataSource, DataField;
// AlterDataSource, AlterDataField.
#pragma once

#include "rtl/Variant.h"
#include "vcl/DB.h"
#include "vcl/StdCtrls.h"

namespace sor {

using rtl::String;
using rtl::Variant;

class TCustomReferenceEdit : public vcl::TCustomEdit {
public:
    explicit TCustomReferenceEdit(vcl::TComponent* AOwner);

    const String& RefName() const { return FRefName; }
    void SetRefName(const String& Value) { FRefName = Value; }
    const String& RefParams() const { return FRefParams; }
    void SetRefParams(const String& Value) { FRefParams = Value; }
    // Only values picked from the reference; False also takes typed text. True by default.
    bool RefOnly() const { return FRefOnly; }
    void SetRefOnly(bool Value) { FRefOnly = Value; }

    // The key of the picked row; Null when nothing is picked.
    const Variant& Value() const { return FValue; }
    void SetValue(const Variant& Value) { FValue = Value; }

    // Empties the edit (see above). Hides vcl::TCustomEdit::Clear, which empties the text only.
    virtual void Clear();

private:
    String FRefName;
    String FRefParams;
    bool FRefOnly = true;
    Variant FValue = rtl::Null();
};

class TReferenceEdit : public TCustomReferenceEdit {
public:
    explicit TReferenceEdit(vcl::TComponent* AOwner) : TCustomReferenceEdit(AOwner) {}
};

class TDBReferenceEdit : public TCustomReferenceEdit {
public:
    explicit TDBReferenceEdit(vcl::TComponent* AOwner);
    ~TDBReferenceEdit() override;

    vcl::TDataSource* DataSource() const { return FDataLink.DataSource(); }
    void SetDataSource(vcl::TDataSource* Value);
    const String& DataField() const { return FDataField; }
    void SetDataField(const String& Value);
    // The field DataField of the data source's data set; nullptr when there is none.
    vcl::TField* Field() const;

    void Clear() override;

protected:
    // The record changed: the value and the text are shown anew.
    void DataChange();
    // The text shown for the current record: the field's display text.
    virtual String FieldText() const;

private:
    class TRefDataLink : public vcl::TDataLink {
    public:
        explicit TRefDataLink(TDBReferenceEdit& Edit) : FEdit(Edit) {}

    protected:
        void ActiveChanged() override { FEdit.DataChange(); }
        void RecordChanged(vcl::TField*) override { FEdit.DataChange(); }

    private:
        TDBReferenceEdit& FEdit;
    };
    friend class TExDBReferenceEdit;

    TRefDataLink FDataLink{*this};
    TRefDataLink FAlterLink{*this};  // TExDBReferenceEdit's alternative source
    String FDataField;
};

class TExDBReferenceEdit : public TDBReferenceEdit {
public:
    explicit TExDBReferenceEdit(vcl::TComponent* AOwner);

    // The source of the alternative field; nullptr: DataSource.
    vcl::TDataSource* AlterDataSource() const { return FAlterLink.DataSource(); }
    void SetAlterDataSource(vcl::TDataSource* Value);
    const String& AlterDataField() const { return FAlterDataField; }
    void SetAlterDataField(const String& Value);
    // The field AlterDataField of the alternative source's data set; nullptr when there is none.
    vcl::TField* AlterField() const;

protected:
    // The alternative field's display text, the data field's when there is no alternative field.
    String FieldText() const override;

private:
    String FAlterDataField;
};

}  // namespace sor
