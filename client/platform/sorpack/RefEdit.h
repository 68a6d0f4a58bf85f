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
// Picking. When the user picks a row of the reference (Pick), the row's key becomes the value, and
// the text to show (the row's lookup result) passes through the pick event OnRefToEdit(Sender, Value,
// ToReference = False), which may change it (into the formatted code, say), before the edit shows it.
// The same event runs with ToReference = True on the value the edit hands its reference
// (DoRefToEdit). EditMode tells the handlers how the edit is used: 2 is an edit whose text is
// typed (what it shows is what it means); the other values are edits of picked values. EditMask is
// the input mask of the edit's text (the form of vcl edit masks: "99.99;0;_").
//
// Choosing through the host reference. ButtonClick is the user pressing the edit's button: it runs
// OnButtonClick first (which may set RefParams), then opens the host reference RefName through the
// host's kernel (the local kernel of the edit's client object, else hostapi::LocalKernel) under the
// edit's client object, named after the edit, with RefParams, places it on the edit's value (its
// KeyFieldName, when the value is not Null) and shows it modally. When the user confirms a row (the
// modal result 1), the edit takes the row (TakeRow: the KeyFieldName value becomes the value, the
// ResultFieldName value the text, as Pick does) and then OnCloseOK runs. The reference opened last stays
// with the edit (Reference), its current row the one picked, so that handlers read further fields
// of it. Nothing happens on a read-only edit; without a kernel the button raises rtl::Exception
// "Справочник <RefName> не открыть: нет ядра хоста". The data-aware edits also write what they take
// into their fields (the key into DataField, the text into AlterDataField), putting the data set
// into edit through the data source.
//
// Clear empties an edit: the value becomes Null and the text empty. A data-aware edit also empties its
// field (putting the data set into edit through its data source when the source allows it), and a
// read-only one is left as it is, as it may not write its field.
//
// Published properties (vcl/TypInfo.h): RefName, RefParams, RefOnly, EditMode, EditMask, KeyFieldName,
// ResultFieldName; DataSource,
// DataField;
// AlterDataSource, AlterDataField.
#pragma once

#include <functional>
#include <memory>

#include "hostapi/HostIntf.h"
#include "rtl/Variant.h"
#include "vcl/DB.h"
#include "vcl/StdCtrls.h"

namespace sor {

using rtl::String;
using rtl::Variant;

// The pick event: Value is the text to show (ToReference False) or the value handed to the
// reference (ToReference True), and may be changed.
using TRefToEditEvent = std::function<void(rtl::TObject* Sender, Variant& Value, bool ToReference)>;

// EditMode of an edit whose text is typed.
inline constexpr rtl::Integer cRefEditModeText = 2;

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

    // 0 by default; cRefEditModeText (2) for an edit whose text is typed.
    rtl::Integer EditMode() const { return FEditMode; }
    void SetEditMode(rtl::Integer Value) { FEditMode = Value; }
    const String& EditMask() const { return FEditMask; }
    void SetEditMask(const String& Value) { FEditMask = Value; }

    // The key of the picked row; Null when nothing is picked.
    const Variant& Value() const { return FValue; }
    void SetValue(const Variant& Value) { FValue = Value; }

    // The user picks a row of the reference whose key is Key and whose lookup result is
    // LookupResult: the value becomes Key, then the edit shows LookupResult as its pick event leaves
    // it (as text; Null shows as the empty text). Nothing on a read-only edit.
    void Pick(const Variant& Key, const Variant& LookupResult);
    // Runs OnRefToEdit (when set) with the edit as Sender.
    void DoRefToEdit(Variant& Value, bool ToReference);

    TRefToEditEvent OnRefToEdit;

    // The field of the reference's rows that is the value ("ID" by default), and the one that is
    // shown (empty by default: none).
    const String& KeyFieldName() const { return FKeyFieldName; }
    void SetKeyFieldName(const String& Value) { FKeyFieldName = Value; }
    const String& ResultFieldName() const { return FResultFieldName; }
    void SetResultFieldName(const String& Value) { FResultFieldName = Value; }

    // The user presses the button (see above); nothing while the button is disabled.
    void ButtonClick();
    // The host reference the button opened last (or that the edit was given); none before.
    const hostapi::IReferencePtr& Reference() const { return FReference; }
    void SetReference(const hostapi::IReferencePtr& Value) { FReference = Value; }
    // The edit's reference object: Reference, or, while there is none, the reference RefName opened
    // now as the button opens it (not shown); errors as ButtonClick's.
    hostapi::IReferencePtr ReferenceObject();
    // The edit's button; enabled by default.
    bool ButtonEnabled() const { return FButtonEnabled; }
    void SetButtonEnabled(bool Value) { FButtonEnabled = Value; }
    // A 64-bit number the edit keeps for its owner (the organisation frames keep the last looked-up
    // id in it); 0 by default.
    rtl::Int64 LargeValue() const { return FLargeValue; }
    void SetLargeValue(rtl::Int64 Value) { FLargeValue = Value; }

    vcl::TNotifyEvent OnButtonClick;
    vcl::TNotifyEvent OnCloseOK;

    // The host's client object the edit opens its reference for, held without keeping it alive:
    // none before it is given and once the host object has gone.
    hostapi::IClientObjectPtr Obj() const { return FObj.lock(); }
    void SetObj(const hostapi::IClientObjectPtr& Value) { FObj = Value; }

    // Empties the edit (see above). Hides vcl::TCustomEdit::Clear, which empties the text only.
    virtual void Clear();

protected:
    // Takes the current row of the reference the user confirmed: Pick(KeyFieldName, ResultFieldName).
    virtual void TakeRow(hostapi::IReference& Reference);

private:
    // Opens the host reference RefName into Reference (see ButtonClick).
    void OpenReference();

private:
    String FRefName;
    String FRefParams;
    bool FRefOnly = true;
    rtl::Integer FEditMode = 0;
    String FEditMask;
    Variant FValue = rtl::Null();
    std::weak_ptr<hostapi::IClientObject> FObj;
    String FKeyFieldName = "ID";
    String FResultFieldName;
    hostapi::IReferencePtr FReference;
    bool FButtonEnabled = true;
    rtl::Int64 FLargeValue = 0;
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
    // The row's key is also written into the field.
    void TakeRow(hostapi::IReference& Reference) override;
    // The record changed: the value and the text are shown anew.
    void DataChange();
    // The text shown for the current record: the field's display text.
    virtual String FieldText() const;
    // The field is one the edit shows besides its data field (TExDBReferenceEdit's alternative).
    virtual bool IsOwnField(const vcl::TField* Field) const {
        (void)Field;
        return false;
    }

private:
    class TRefDataLink : public vcl::TDataLink {
    public:
        explicit TRefDataLink(TDBReferenceEdit& Edit) : FEdit(Edit) {}

    protected:
        void ActiveChanged() override { FEdit.DataChange(); }
        // The whole record, or one of the edit's own fields: a change of another field of the
        // record leaves the edit as it is (so that what a handler writes elsewhere does not bring
        // back a value the edit is leaving).
        void RecordChanged(vcl::TField* Field) override {
            if (!Field || Field == FEdit.Field() || FEdit.IsOwnField(Field)) FEdit.DataChange();
        }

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
    // The row's key and text are written into the field and the alternative field.
    void TakeRow(hostapi::IReference& Reference) override;
    // The alternative field's display text, the data field's when there is no alternative field.
    String FieldText() const override;
    bool IsOwnField(const vcl::TField* Field) const override { return Field == AlterField(); }

private:
    String FAlterDataField;
};

}  // namespace sor
