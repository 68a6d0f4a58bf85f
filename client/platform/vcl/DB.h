// Data sets, fields, data sources and data links: the data model that forms, grids and data-aware
// controls work with.
//
// A data set (TDataSet) shows records one at a time through its fields (TField). A descendant supplies
// the records (TNDataSet shows the rows of a data store); the base keeps the cursor, the state, the
// edit buffer, the calculated values and the notifications:
//  - states: dsInactive (closed), dsBrowse, dsEdit (the current record is being changed), dsInsert (a
//    new record is being made), and, for the duration of a callback, dsCalcFields (OnCalcFields and
//    lookup fields compute the record's calculated values) and dsFilter (OnFilterRecord decides whether
//    a record is shown);
//  - the cursor: RecNo 1 .. RecordCount, Bof after First or a Prior at the first record, Eof after Last
//    or a Next at the last one, both on an empty data set. Moving the cursor while editing posts the
//    record when it is modified and cancels it otherwise (CheckBrowseMode);
//  - editing: field values are written only in dsEdit and dsInsert (and while the data set computes
//    its calculated values). Edit on a data set without records appends one. Post runs BeforePost,
//    checks the required data fields when ValidateRequiredFields is set ("Field 'X' must have a
//    value"), writes the record and runs AfterPost; a failure keeps the record in its edit state;
//  - calculated values: after every change of the current record (a move, a re-read, a post, and with
//    AutoCalcFields every field change while editing) the data set clears its calculated and lookup
//    fields, lets each lookup field compute its value (CalcLookupValue) and then runs OnCalcFields.
//    A data field assigned during that computation takes the value without events: into the edit
//    buffer while editing, otherwise into the shown record only (the stored row stays as it is).
//    The values are computed again, too, when the lookup data set of a lookup field opens, closes or
//    changes its records, whatever the order the two data sets were opened in (while the lookup
//    data set's controls are disabled, at its last EnableControls); Next, Prior and MoveBy of the
//    lookup data set do not count, its other moves may (they change no value). When that changes a
//    value of the current record, the data sources are told (deRecordChange);
//  - notifications: data sources (TDataSource) pass the data set's changes on to their data links
//    (TDataLink: grids, data-aware edits) and raise OnDataChange and OnStateChange. Between
//    DisableControls and the matching EnableControls (counted) nothing is passed on; the last
//    EnableControls passes one state change and one data-set change on when something happened
//    meanwhile. Data-set events (AfterScroll and the like) are not held back.
//
// Field names compare ignoring ASCII case. Errors are EDatabaseError; an error of the data set names
// it first ("cds_Budget_: Field 'CODE' not found").
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "rtl/Variant.h"
#include "vcl/Component.h"
#include "vcl/Controls.h"

namespace vcl {

using rtl::Currency;
using rtl::Int64;
using rtl::TDateTime;
using rtl::Variant;

class EDatabaseError : public rtl::Exception {
public:
    using Exception::Exception;
};

// Raises EDatabaseError with the message, prefixed with "<Name>: " when the component has a name.
[[noreturn]] void DatabaseError(const String& Message, const TComponent* Component = nullptr);

// The names of a ";"-list of fields, trimmed, empty entries left out ("ID; NAME" is ID, NAME).
rtl::TStringDynArray SplitFieldNames(const String& FieldNames);

enum TFieldType {
    ftUnknown,
    ftString,
    ftWideString,
    ftInteger,
    ftLargeint,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftBCD,
    ftDateTime,
    ftBlob,
    ftMemo
};

// fkData: a value of the record; fkCalculated: set by OnCalcFields; fkLookup: looked up through the
// field's key fields (CalcLookupValue).
enum TFieldKind { fkData, fkCalculated, fkLookup };

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert, dsCalcFields, dsFilter };

enum TLocateOption { loCaseInsensitive, loPartialKey };
using TLocateOptions = TSet<TLocateOption>;

// What a data set tells its data sources.
enum TDataEvent {
    deFieldChange,    // a field of the current record changed (the field)
    deRecordChange,   // the current record changed as a whole
    deDataSetChange,  // the records changed: re-read everything
    deDataSetScroll,  // the cursor moved (the distance)
    deLayoutChange,   // the fields changed
    deUpdateRecord,   // write what the controls hold into the fields (before a post)
    deUpdateState,    // the state or the activity changed
    deFocusControl    // focus the control of the field
};

class TDataSet;
class TField;
class TDataSource;
class TDataLink;

// A remembered record. What it holds is the data set's (TNDataSet: the store row id); an unassigned
// bookmark is "no record".
class TBookmark {
public:
    TBookmark() = default;
    explicit TBookmark(Int64 Value) : FValue(Value), FAssigned(true) {}
    bool Assigned() const { return FAssigned; }
    Int64 Value() const { return FValue; }
    friend bool operator==(const TBookmark&, const TBookmark&) = default;

private:
    Int64 FValue = 0;
    bool FAssigned = false;
};

using TDataSetNotifyEvent = std::function<void(TDataSet* DataSet)>;
using TFilterRecordEvent = std::function<void(TDataSet* DataSet, bool& Accept)>;
using TFieldNotifyEvent = std::function<void(TField* Sender)>;
using TFieldGetTextEvent = std::function<void(TField* Sender, String& Text, bool DisplayText)>;
using TFieldSetTextEvent = std::function<void(TField* Sender, const String& Text)>;
using TDataChangeEvent = std::function<void(TObject* Sender, TField* Field)>;

// ---------------------------------------------------------------------------------------------
// Fields

// A column of a data set. A field belongs to one data set (SetDataSet) while its owner (a form, a
// data module, or the data set itself for the fields it makes on its own) frees it. Its values are
// those of the data set's current record; each field class holds its values in its own type and
// converts what is written to it.
class TField : public TComponent {
public:
    ~TField() override;

    TDataSet* DataSet() const { return FDataSet; }
    // Adds the field to the data set's fields (nullptr takes it out). Not while that data set is
    // open; a second field of the same FieldName is refused.
    void SetDataSet(TDataSet* Value);

    const String& FieldName() const { return FFieldName; }
    void SetFieldName(const String& Value);
    TFieldType DataType() const { return FDataType; }
    TFieldKind FieldKind() const { return FFieldKind; }
    void SetFieldKind(TFieldKind Value);
    bool Lookup() const { return FFieldKind == fkLookup; }
    void SetLookup(bool Value) { SetFieldKind(Value ? fkLookup : fkData); }
    // Position in the data set's fields, -1 without a data set.
    Integer Index() const { return FIndex; }
    // Position of a bound data field in the records (1-based), 0 for other fields.
    Integer FieldNo() const { return FFieldNo; }

    Integer Size() const { return FSize; }
    void SetSize(Integer Value);
    // The label shown for the field; the field name unless set.
    const String& DisplayLabel() const { return FDisplayLabel.empty() ? FFieldName : FDisplayLabel; }
    void SetDisplayLabel(const String& Value) { FDisplayLabel = Value; }
    const String& DisplayName() const { return DisplayLabel(); }
    // Width in characters; the field's size for text fields, 10 for others, unless set.
    Integer DisplayWidth() const;
    void SetDisplayWidth(Integer Value) { FDisplayWidth = Value; }
    // Right for numbers, left for others, unless set.
    TAlignment Alignment() const;
    void SetAlignment(TAlignment Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value) { FVisible = Value; }
    bool Required() const { return FRequired; }
    void SetRequired(bool Value) { FRequired = Value; }
    // A read-only field refuses values ("Field 'X' cannot be modified"), except from the data set's
    // own computation of its calculated values.
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }
    const String& EditMask() const { return FEditMask; }
    void SetEditMask(const String& Value) { FEditMask = Value; }
    // The value a new record starts with, as the field's text ("0", "1", "'text'": a text in single
    // quotes stands for the text inside). Empty: none.
    const String& DefaultExpression() const { return FDefaultExpression; }
    void SetDefaultExpression(const String& Value) { FDefaultExpression = Value; }

    // Lookup fields: the value is LookupResultField of the record of LookupDataSet whose
    // LookupKeyFields equal this data set's KeyFields (";"-lists of the same length). KeyFields also
    // names the source fields of lookup fields that compute their value themselves.
    const String& KeyFields() const { return FKeyFields; }
    void SetKeyFields(const String& Value) { FKeyFields = Value; }
    TDataSet* LookupDataSet() const { return FLookupDataSet; }
    void SetLookupDataSet(TDataSet* Value);
    const String& LookupKeyFields() const { return FLookupKeyFields; }
    void SetLookupKeyFields(const String& Value) { FLookupKeyFields = Value; }
    const String& LookupResultField() const { return FLookupResultField; }
    void SetLookupResultField(const String& Value) { FLookupResultField = Value; }

    // ---- Values of the current record ----
    // Reading a field of a closed data set (or of an empty one) gives Null. Null reads as 0, False,
    // 0.0 and the empty text through the typed readers.
    bool IsNull() const { return GetData().IsNull(); }
    // The value in the field's type (Null when empty).
    Variant Value() const;
    Variant AsVariant() const { return Value(); }
    String AsString() const;
    rtl::Integer AsInteger() const;
    Int64 AsLargeInt() const;
    Currency AsCurrency() const;
    double AsFloat() const;
    TDateTime AsDateTime() const;
    bool AsBoolean() const;

    // Writing converts to the field's type; Null or Unassigned (and the empty text through
    // SetAsString) empty the field. Text that the field cannot read raises EDatabaseError
    // ("'abc' is not a valid integer value for field 'ID'").
    void SetValue(const Variant& Value);
    void SetAsVariant(const Variant& Value) { SetValue(Value); }
    void SetAsString(const String& Value);
    void SetAsInteger(rtl::Integer Value) { SetValue(Variant(Value)); }
    void SetAsLargeInt(Int64 Value) { SetValue(Variant(Value)); }
    void SetAsCurrency(Currency Value) { SetValue(Variant(Value)); }
    void SetAsFloat(double Value) { SetValue(Variant(Value)); }
    void SetAsDateTime(TDateTime Value) { SetValue(rtl::VarFromDateTime(Value)); }
    void SetAsBoolean(bool Value) { SetValue(Variant(Value)); }
    void Clear() { SetValue(rtl::Null()); }

    // The text to edit (Text) and to show (DisplayText): OnGetText when set, otherwise the field
    // class's own text (formats of numeric and date fields). SetText goes through OnSetText when
    // set, otherwise SetAsString.
    String Text() const { return GetTextOf(false); }
    String DisplayText() const { return GetTextOf(true); }
    void SetText(const String& Value);

    // True when a value may be written now: the data set can be modified and the field is not
    // read-only.
    bool CanModify() const;
    // Asks the data-aware control that shows the field to take the focus.
    void FocusControl();

    // Called by the data set when it opens (true) and closes (false). For lookup fields it checks
    // that the lookup is fully described and, while bound, follows the lookup data set (see the
    // header); a field class that computes its own lookup value overrides it.
    virtual void Bind(bool Binding);
    // Computes the value of a lookup field for the current record (the data set is in dsCalcFields):
    // the result field of the lookup data set's record, looked up without moving its cursor; Null when
    // a key is Null, when the lookup data set is closed or has no such record.
    virtual void CalcLookupValue();

    TFieldGetTextEvent OnGetText;
    TFieldSetTextEvent OnSetText;
    TFieldNotifyEvent OnChange;

    // Converts a value to the field's type (Null, Unassigned and the empty text give Null).
    // EVariantTypeCastError and EVariantOverflowError when it does not convert.
    virtual Variant ToFieldValue(const Variant& Value) const;

protected:
    TField(TComponent* AOwner, TFieldType ADataType);

    // Null, Unassigned and the empty text: what empties a field.
    static bool IsNoValue(const Variant& Value);

    // Reads text (SetAsString): the empty text gives Null; text that is no value of the field raises
    // EDatabaseError.
    virtual Variant TextToValue(const String& Text) const;
    // The field class's own edit or display text.
    virtual void GetText(String& Text, bool DisplayText) const;
    virtual Integer DefaultDisplayWidth() const { return 10; }
    virtual TAlignment DefaultAlignment() const { return taLeftJustify; }
    // EDatabaseError "'<text>' is not a valid <kind> value for field '<DisplayName>'".
    [[noreturn]] void InvalidValue(const String& Text, const char* Kind) const;

    void Notification(TComponent* AComponent, TOperation Operation) override;

    // The raw value of the current record as the data set holds it.
    Variant GetData() const;
    void SetData(const Variant& Value);

private:
    friend class TDataSet;
    friend class TFields;
    String GetTextOf(bool Display) const;
    void CheckInactive() const;

    TDataSet* FDataSet = nullptr;
    String FFieldName;
    TFieldType FDataType;
    TFieldKind FFieldKind = fkData;
    Integer FIndex = -1;
    Integer FFieldNo = 0;
    Integer FSize = 0;
    String FDisplayLabel;
    Integer FDisplayWidth = 0;
    TAlignment FAlignment = taLeftJustify;
    bool FAlignmentSet = false;
    bool FVisible = true;
    bool FRequired = false;
    bool FReadOnly = false;
    String FEditMask;
    String FDefaultExpression;
    String FKeyFields;
    TDataSet* FLookupDataSet = nullptr;
    String FLookupKeyFields;
    String FLookupResultField;
    std::vector<TField*> FKeyFieldList;  // resolved by Bind
    class TLookupLink;
    std::unique_ptr<TLookupLink> FLookupLink;  // follows the lookup data set while bound
};

// The fields of a data set, in order. The list does not own them.
class TFields {
public:
    Integer Count() const { return static_cast<Integer>(FList.size()); }
    // EListError outside 0 .. Count() - 1.
    TField* Fields(Integer Index) const;
    TField* operator[](Integer Index) const { return Fields(Index); }
    // The field of that FieldName (ASCII case ignored); nullptr when none.
    TField* FindField(const String& FieldName) const;
    // As FindField; EDatabaseError "<DataSet>: Field '<FieldName>' not found" when none.
    TField* FieldByName(const String& FieldName) const;
    Integer IndexOf(const TField* Field) const;
    std::vector<TField*>::const_iterator begin() const { return FList.begin(); }
    std::vector<TField*>::const_iterator end() const { return FList.end(); }

private:
    friend class TDataSet;
    friend class TField;
    explicit TFields(TDataSet* ADataSet) : FDataSet(ADataSet) {}
    void Add(TField* Field);
    void Remove(TField* Field);
    TDataSet* FDataSet;
    std::vector<TField*> FList;
};

// Makes a field of class F owned by Owner, with FieldName, in DataSet. Its component name is Name,
// or, when Name is empty, the data set's name followed by the field name ("cds_KES" + "CODE" is
// "cds_KESCODE"); no name when the data set has none.
template <class F>
F* NewField(TComponent* Owner, TDataSet* DataSet, const String& FieldName, const String& Name = String());
// What NewField does with the field once made: FieldName, DataSet and the component name as above.
// A step that fails frees the field and passes the error on. Answers the field.
TField* SetupNewField(TField* Field, TDataSet* DataSet, const String& FieldName,
                      const String& Name = String());

// ---------------------------------------------------------------------------------------------
// Data sets

class TDataSet : public TComponent {
public:
    explicit TDataSet(TComponent* AOwner);
    // A descendant closes itself in its destructor (CloseForDestruction); the base then lets go of
    // its fields and data sources.
    ~TDataSet() override;

    // ---- Opening ----
    bool Active() const { return FState != dsInactive; }
    void SetActive(bool Value);
    // BeforeOpen, the records, AfterOpen, then AfterScroll when there is a record. A failure leaves
    // the data set closed.
    void Open();
    // Drops a pending edit without posting and closes.
    void Close();
    TDataSetState State() const { return FState; }
    // Reads the records again, keeping the cursor on its record.
    virtual void Refresh() = 0;

    // ---- Fields ----
    TFields& Fields() { return FFields; }
    const TFields& Fields() const { return FFields; }
    Integer FieldCount() const { return FFields.Count(); }
    TField* FindField(const String& FieldName) const { return FFields.FindField(FieldName); }
    TField* FieldByName(const String& FieldName) const { return FFields.FieldByName(FieldName); }
    // The value of one field, or an array of the values of a ";"-list of fields.
    Variant FieldValues(const String& FieldNames) const;
    // True while the fields are the ones the data set made itself at Open (it had no persistent
    // fields); they are freed at Close.
    bool DefaultFields() const { return FDefaultFields; }

    // ---- Cursor ----
    void First();
    void Last();
    void Next();
    void Prior();
    // Moves by Distance records (stopping at either end); answers the distance moved.
    Integer MoveBy(Integer Distance);
    bool Bof() const { return FBof; }
    bool Eof() const { return FEof; }
    // No record to show (closed, or no record and none being inserted).
    bool IsEmpty() const;
    // 1-based position of the current record; -1 without one (closed, empty, inserting).
    Integer RecNo() const;
    void SetRecNo(Integer Value);
    // Records shown (within the range and the filter); 0 when closed.
    Integer RecordCount() const;
    // Runs Read while the fields read record ARecNo (1 .. RecordCount) in place of the current one,
    // as a grid draws the rows it shows: the cursor stays where it is, an edit in progress is kept,
    // and no event runs but the computation of that record's calculated values (OnCalcFields). For
    // the current record Read runs as it stands. EDatabaseError "Record not found" outside the
    // records (and on a closed data set).
    void ReadRecord(Integer ARecNo, const std::function<void()>& Read);

    // ---- Bookmarks ----
    // The current record; unassigned when there is none.
    TBookmark GetBookmark() const;
    TBookmark Bookmark() const { return GetBookmark(); }
    // Moves to the bookmarked record (nothing for an unassigned bookmark); EDatabaseError "Record not
    // found" when it is not shown any more.
    void GotoBookmark(const TBookmark& Bookmark);
    void SetBookmark(const TBookmark& Bookmark) { GotoBookmark(Bookmark); }
    // Forgets the bookmark (it becomes unassigned).
    void FreeBookmark(TBookmark& Bookmark) const { Bookmark = TBookmark(); }
    // True when the bookmarked record is still shown.
    bool BookmarkValid(const TBookmark& Bookmark) const;

    // ---- Controls ----
    void DisableControls();
    // Nothing when the controls are not disabled.
    void EnableControls();
    bool ControlsDisabled() const { return FDisableCount > 0; }

    // ---- Editing ----
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }
    // Whether Post checks the required data fields.
    bool ValidateRequiredFields() const { return FValidateRequiredFields; }
    void SetValidateRequiredFields(bool Value) { FValidateRequiredFields = Value; }
    bool AutoCalcFields() const { return FAutoCalcFields; }
    void SetAutoCalcFields(bool Value) { FAutoCalcFields = Value; }
    // Open and not read-only.
    bool CanModify() const;
    // Edit: dsEdit on the current record (BeforeEdit, AfterEdit); appends when there is none.
    void Edit();
    // A new record (BeforeInsert, BeforeScroll, default values, OnNewRecord, AfterInsert,
    // AfterScroll). Records take their place by the data set's order when posted, so Append and
    // Insert differ only in the record the cursor returns to when the new one is cancelled (the last
    // one, or the current one).
    void Append();
    void Insert();
    void Post();
    // Drops the changes of dsEdit or dsInsert (AfterCancel); nothing in dsBrowse.
    void Cancel();
    // Deletes the current record (BeforeDelete, BeforeScroll, AfterDelete, AfterScroll); the cursor
    // stays at the same position. While inserting, cancels the new record instead.
    void Delete();
    // Posts a pending edit when it is modified, cancels it otherwise.
    void CheckBrowseMode();
    // Asks the data links to write what their controls hold into the fields.
    void UpdateRecord();
    // Some field was written since Edit, Append or Insert (OnNewRecord not counted).
    bool Modified() const { return FModified; }
    // EDatabaseError "Field '<DisplayName>' must have a value" for the first required data field
    // that is empty (its control asked to take the focus first).
    void CheckRequiredFields();

    // ---- Searching ----
    // Moves to the first record (in the data set's order, within range and filter) whose KeyFields
    // (";"-list) equal KeyValues: one value for one field, an array of values for several. Values are
    // converted to the fields' types, one that does not convert matching nothing. loCaseInsensitive
    // and loPartialKey (the field begins with the value) apply to text fields. False, and no move,
    // when there is none.
    virtual bool Locate(const String& KeyFields, const Variant& KeyValues, TLocateOptions Options) = 0;
    // The value (or an array of the values for a ";"-list) of ResultFields of the record that Locate
    // would find, without moving; Null when there is none.
    virtual Variant Lookup(const String& KeyFields, const Variant& KeyValues, const String& ResultFields) = 0;

    // ---- Filter ----
    // While Filtered, only the records that OnFilterRecord accepts are shown (all without a handler).
    bool Filtered() const { return FFiltered; }
    void SetFiltered(bool Value);

    // ---- Events ----
    TDataSetNotifyEvent BeforeOpen;
    TDataSetNotifyEvent AfterOpen;
    TDataSetNotifyEvent BeforeEdit;
    TDataSetNotifyEvent AfterEdit;
    TDataSetNotifyEvent BeforeInsert;
    TDataSetNotifyEvent AfterInsert;
    TDataSetNotifyEvent OnNewRecord;
    TDataSetNotifyEvent BeforePost;
    TDataSetNotifyEvent AfterPost;
    TDataSetNotifyEvent AfterCancel;
    TDataSetNotifyEvent BeforeDelete;
    TDataSetNotifyEvent AfterDelete;
    TDataSetNotifyEvent BeforeScroll;
    TDataSetNotifyEvent AfterScroll;
    TDataSetNotifyEvent OnCalcFields;
    TFilterRecordEvent OnFilterRecord;

protected:
    // ---- What a descendant supplies ----
    // Makes the records available: binds each data field (SetFieldNo, EDatabaseError "Field 'X'
    // not found" for one the records lack), making default fields first when there are none
    // (MarkDefaultFields).
    virtual void InternalOpen() = 0;
    // Prepares the records shown: after opening (the fields bound, the state dsBrowse) and when the
    // filter changed.
    virtual void InternalBuildRecords() = 0;
    virtual void InternalClose() = 0;
    // Records shown.
    virtual Integer InternalRecordCount() const = 0;
    // Record Index (0-based, -1 none) becomes the one the data fields read.
    virtual void InternalSetToRecord(Integer Index) = 0;
    // The value of a bound data field in the record the fields read.
    virtual Variant InternalGetFieldData(const TField* Field) const = 0;
    virtual TBookmark InternalGetBookmark(Integer Index) const = 0;
    // Position of the bookmarked record among the records shown, -1 when not shown.
    virtual Integer InternalBookmarkIndex(const TBookmark& Bookmark) const = 0;
    // Writes the edit buffer (one value per field position; data fields only) as a new record or
    // over the record being edited, and answers the bookmark of the written record. The records
    // shown are up to date when it returns.
    virtual TBookmark InternalPost(bool Inserting, const std::vector<Variant>& Buffer) = 0;
    // Deletes the current record; the records shown are up to date when it returns.
    virtual void InternalDelete() = 0;
    virtual bool GetCanModify() const { return !FReadOnly; }

    // ---- Services for descendants ----
    void SetFieldNo(TField* Field, Integer FieldNo) { Field->FFieldNo = FieldNo; }
    // The fields just made by the descendant are its own defaults.
    void MarkDefaultFields() { FDefaultFields = true; }
    // After the records shown changed: the cursor goes to the bookmarked record when shown, else
    // stays at its position (the last record when it was beyond); the calculated values are computed
    // again and the data sources told (deDataSetChange).
    void Resync(const TBookmark& Keep);
    // Moves the cursor to record Index, computes, tells the data sources and runs AfterScroll (the
    // caller ran BeforeScroll).
    void ScrollToRecord(Integer Index);
    // Calls OnFilterRecord for the record the fields read (in dsFilter, its calculated values
    // computed first); True without a handler.
    bool FilterRecord();
    // The value of a calculated or lookup field for the record the fields read, computed apart from
    // the current record's.
    Variant CalcValueOfRecord(const TField* Field);
    bool FilterActive() const { return FFiltered && static_cast<bool>(OnFilterRecord); }
    bool HasCalcFields() const { return FCalcFieldCount > 0; }
    // The cursor's record position (0-based), -1 none.
    Integer CurrentIndex() const { return FRecNo; }
    // Closing from a descendant's destructor: no events, no errors.
    void CloseForDestruction();
    void DataEvent(TDataEvent Event, TField* Field = nullptr, Integer Distance = 0);
    void CheckActive() const;
    void CheckInactive() const;
    void DoEvent(const TDataSetNotifyEvent& Event);

    // While it lives, the fields read a record apart from the current one (the descendant points
    // them at it): the edit buffer is passed over and calculated values are computed apart.
    class TOtherRecord {
    public:
        explicit TOtherRecord(TDataSet& DataSet);
        ~TOtherRecord();
        TOtherRecord(const TOtherRecord&) = delete;
        TOtherRecord& operator=(const TOtherRecord&) = delete;

    private:
        TDataSet& FDataSet;
        std::vector<Variant> FSavedCalc;
        std::vector<char> FSavedOverlay;
    };
    bool ReadingOtherRecord() const { return FOtherRecord > 0; }
    // The fields read a new record that is not written yet.
    bool ReadingNewRecord() const { return FEditing && FInserting && !ReadingOtherRecord(); }
    // Grows whenever fields join or leave the data set.
    Integer FieldsGeneration() const { return FFieldsGeneration; }

private:
    friend class TField;
    friend class TFields;
    friend class TDataSource;

    Variant GetFieldValue(const TField* Field) const;
    void SetFieldValue(TField* Field, const Variant& Value);
    void CalculateFields();
    void SetState(TDataSetState Value);
    void SetCursor(Integer Index);
    void OpenCursor();
    void CloseCursor();
    void DestroyDefaultFields();
    void FieldsChanged();
    void BeginNew(bool AppendMode);
    void ApplyDefaultValues();
    void AddDataSource(TDataSource* Source);
    void RemoveDataSource(TDataSource* Source);
    // A lookup data set of one of the fields opened, closed or changed its records.
    void LookupDataChanged();

    TFields FFields;
    std::vector<TDataSource*> FDataSources;
    TDataSetState FState = dsInactive;
    bool FDefaultFields = false;
    bool FReadOnly = false;
    bool FValidateRequiredFields = false;
    bool FAutoCalcFields = true;
    bool FFiltered = false;
    bool FModified = false;
    bool FBof = true;
    bool FEof = true;
    Integer FRecNo = -1;       // the cursor's record, -1 none
    Integer FInsertFrom = -1;  // where the cursor returns when an insertion is cancelled
    Integer FCalcFieldCount = 0;
    Integer FDisableCount = 0;
    bool FPendingState = false;
    bool FPendingChange = false;
    bool FEditing = false;    // the edit buffer holds the current record
    bool FInserting = false;  // ... and it is a new one
    bool FCalculating = false;
    bool FLookupChanging = false;
    Integer FOtherRecord = 0;
    Integer FFieldsGeneration = 0;
    std::vector<Variant> FBuffer;      // edit buffer, by field position
    std::vector<Variant> FCalcBuffer;  // calculated values, and data values set while computing
    std::vector<char> FCalcOverlay;    // data fields whose shown value comes from FCalcBuffer
};

// ---------------------------------------------------------------------------------------------
// Data sources and links

class TDataSource : public TComponent {
public:
    explicit TDataSource(TComponent* AOwner);
    ~TDataSource() override;

    TDataSet* DataSet() const { return FDataSet; }
    void SetDataSet(TDataSet* Value);
    // A disabled source passes nothing on and its links are inactive.
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    // Whether data-aware controls may put the data set into edit themselves (Edit).
    bool AutoEdit() const { return FAutoEdit; }
    void SetAutoEdit(bool Value) { FAutoEdit = Value; }
    // The data set's state; dsInactive without a data set or while disabled.
    TDataSetState State() const;
    // Puts a browsing data set into edit when AutoEdit is on.
    void Edit();

    // Field changes (with the field), record, data-set and scroll changes (without).
    TDataChangeEvent OnDataChange;
    // State and activity changes.
    TNotifyEvent OnStateChange;

private:
    friend class TDataSet;
    friend class TDataLink;
    void DataEvent(TDataEvent Event, TField* Field, Integer Distance);
    void NotifyLinksState();

    TDataSet* FDataSet = nullptr;
    bool FEnabled = true;
    bool FAutoEdit = true;
    std::vector<TDataLink*> FLinks;
};

// What a data-aware control keeps to follow a data source: the hooks below are called as the data
// set changes, while the link is active (its source enabled, with an open data set).
class TDataLink {
public:
    TDataLink() = default;
    TDataLink(const TDataLink&) = delete;
    TDataLink& operator=(const TDataLink&) = delete;
    virtual ~TDataLink();

    TDataSource* DataSource() const { return FDataSource; }
    void SetDataSource(TDataSource* Value);
    TDataSet* DataSet() const;
    bool Active() const { return FActive; }
    // The data set is in dsEdit or dsInsert (and the link active).
    bool Editing() const { return FEditing; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    // Puts the data set into edit when the link is not read-only and the source allows it;
    // answers Editing.
    bool Edit();
    // Writes the control's pending value (UpdateData) now.
    void UpdateRecord();

protected:
    virtual void ActiveChanged() {}
    virtual void EditingChanged() {}
    virtual void DataSetChanged() { RecordChanged(nullptr); }
    virtual void DataSetScrolled(Integer Distance) {
        (void)Distance;
        DataSetChanged();
    }
    virtual void LayoutChanged() { DataSetChanged(); }
    // A field changed (Field), or the whole record (nullptr).
    virtual void RecordChanged(TField* Field) { (void)Field; }
    // Write the control's value into the field.
    virtual void UpdateData() {}
    virtual void FocusControl(TField* Field) { (void)Field; }

private:
    friend class TDataSource;
    void DataEvent(TDataEvent Event, TField* Field, Integer Distance);
    void UpdateState();

    TDataSource* FDataSource = nullptr;
    bool FActive = false;
    bool FEditing = false;
    bool FReadOnly = false;
    bool FUpdating = false;
};

// ---------------------------------------------------------------------------------------------

template <class F>
F* NewField(TComponent* Owner, TDataSet* DataSet, const String& FieldName, const String& Name) {
    static_assert(std::is_base_of_v<TField, F>, "NewField makes fields");
    F* field = Create<F>(Owner);
    SetupNewField(field, DataSet, FieldName, Name);
    return field;
}

}  // namespace vcl
