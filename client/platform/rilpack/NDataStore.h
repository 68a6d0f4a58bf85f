// TNDataStore: a client-side table filled from a server provider.
//
// A store has
//  - a provider name and typed parameters (TNParams); activating the store fetches the provider's
//    rows with the current parameters through Servintf (the wire form is described in Servintf.h);
//  - field definitions (TNFieldDefs): name, TNDataType, size and flags;
//  - rows: arrays of TNRowItem (one rtl::Variant per field, in field order), each with a row id
//    unique in the store;
//  - header values that come with a fetch answer (RECORD_COUNT, ...);
//  - index definitions (TNIndexDefs) over ";"-lists of fields, kept up to date on every row change;
//  - change listeners (AddEvent/DeleteEvent).
//
// Rows and positions. Rows keep the order in which they were fetched or added ("row order"). A row
// position runs 0 .. RowCount() - 1 and shifts down when an earlier row is deleted; a row id stays
// with its row as long as the row lives and is never given to another row of the same store. Row
// ids are positive and grow with every new row, so they follow row order. A row's id is not its ID
// field.
//
// Values. Each item holds the value in the field's type, whatever was written: text for
// ndtString/ndtMemo, Int64 for ndtInteger/ndtLargeInt, Currency for ndtCurrency/ndtBCD, a date
// (varDate) for ndtDateTime, the raw bytes as text for ndtBinary; Null for a missing value. Writing
// converts: text is read as the field's type (numbers with "." always, dates in the server's text
// form "yyyy-mm-dd" or "yyyy-mm-ddThh:nn:ss", binary as base64 when it comes as XML text); an empty
// text gives Null for every type; a value that does not convert raises ENError naming the field and
// the store, and the row is left as it was.
//
// Value text ("wire text"), used by GetAsString, GetRowStrings and the XML row forms: Null is the
// empty text; integers decimal; currency the shortest decimal text with "." ("100.15", "-0.5", "5");
// dates as DateTimeToNString writes them; binary as its raw bytes (GetAsString) or base64 (XML).
//
// Names. Field, parameter and header names compare ignoring ASCII case.
//
// Change events. A listener registered with AddEvent(handler, priority) is called with the store,
// an event code and the ids of the changed rows:
//  - code 0 (sdeChanged): rows changed. After a fetch, refetch, refresh, next packet, Clear,
//    SetActive(False), field definitions added to a store with rows, and after every AddRow,
//    UpdateRow, SetValue, DeleteRow and XML row write. The row ids name the rows added, updated or
//    deleted (a deleted row's id no longer resolves); an empty list means "any row may have changed,
//    read everything again".
//  - code 3 (sdeDestroying): the store is going away (sent from its destructor); listeners detach.
// Listeners run in ascending priority, in registration order within one priority (the package
// registers with 5; a data set over the store registers with a lower priority so that it has
// re-read the rows before the package's listeners walk it). A listener may call DeleteEvent (for
// itself or another) from inside the call. Between BeginUpdate and the matching EndUpdate (nestable)
// code-0 events are held back; the outermost EndUpdate sends one code 0 when anything changed,
// naming the rows changed meanwhile (or none when a whole-store change happened). OnDataStoreChange
// (a plain notify event) fires after the listeners with every code-0 event.
//
// Errors: bad positions raise vcl::EListError; definitions added to an active store raise
// rtl::EAssertionFailed "DataStore <Name> should not be active."; values and server answers that
// cannot be taken raise ENError naming the store and the field; a failed fetch leaves the rows,
// headers and state as they were.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "rilpack/NError.h"
#include "rtl/Currency.h"
#include "rtl/DateUtils.h"
#include "rtl/Variant.h"
#include "vcl/Component.h"
#include "xml/XMLDoc.h"

namespace ril {

using rtl::Currency;
using rtl::Int64;
using rtl::Integer;
using rtl::String;
using rtl::TDateTime;
using rtl::Variant;

class TNDataStore;
namespace detail {
class TNIndexOrder;
}

// Field and parameter types. 0..5 are the values the resources pass; any other value is taken as
// text. ndtDateTime and ndtMemo (text without a length limit) are the store's own additions.
enum TNDataType : Integer {
    ndtString = 0,
    ndtInteger = 1,  // the "long" integer: 64 bits, as ndtLargeInt
    ndtLargeInt = 2,
    ndtCurrency = 3,
    ndtBCD = 4,  // fixed-point number, held as Currency (four decimals)
    ndtBinary = 5,
    ndtDateTime = 6,
    ndtMemo = 7,
};

// The type as the store treats it: values outside 0..7 become ndtString.
TNDataType NormalizeDataType(TNDataType Type);

using TNRowItem = Variant;
using TNRowItems = std::vector<TNRowItem>;
// A row copy as search routines answer it; an empty array is "no row".
using TNRow = TNRowItems;

// Event codes of TNDataStore listeners.
constexpr Integer sdeChanged = 0;
constexpr Integer sdeDestroying = 3;

using TNDataStoreEvent =
    std::function<void(TNDataStore* Store, Integer Code, const std::vector<Integer>& RowIDs)>;
using TNDataStoreNotify = std::function<void(TNDataStore* Store)>;

// The items of a definition list, owned by it, in order.
template <class T>
class TNOwnedList {
public:
    TNOwnedList() = default;
    TNOwnedList(const TNOwnedList&) = delete;
    TNOwnedList& operator=(const TNOwnedList&) = delete;

    Integer Count() const { return static_cast<Integer>(FItems.size()); }
    // EListError outside 0 .. Count() - 1.
    T& Items(Integer Index) { return *FItems[Checked(Index)]; }
    const T& Items(Integer Index) const { return *FItems[Checked(Index)]; }
    T& operator[](Integer Index) { return Items(Index); }
    const T& operator[](Integer Index) const { return Items(Index); }

protected:
    std::size_t Checked(Integer Index) const {
        if (Index < 0 || Index >= Count()) vcl::EListError::IndexError(Index);
        return static_cast<std::size_t>(Index);
    }
    std::vector<std::unique_ptr<T>> FItems;
};

// ---------------------------------------------------------------------------------------------
// Field definitions

class TNFieldDef {
public:
    const String& Name() const { return FName; }
    TNDataType DataType() const { return FDataType; }
    // Length of text fields (0: no limit); not enforced. Position in the store.
    Integer Size() const { return FSize; }
    Integer Index() const { return FIndex; }

    // Decimals of a currency field as the resource gives them (4 unless set); values keep their
    // four decimals, the scale is for display.
    Integer Scale() const { return FScale; }
    void SetScale(Integer Value) { FScale = Value; }
    // The field must be filled (data sets validate it before posting).
    bool Required() const { return FRequired; }
    void SetRequired(bool Value) { FRequired = Value; }
    // Always fetched: asked from the server even when not utilized, and every answer row must
    // carry it (a row without it fails the fetch).
    bool FetchRequired() const { return FFetchRequired; }
    void SetFetchRequired(bool Value) { FFetchRequired = Value; }
    // Used: asked from the server in a fetch (on by default).
    bool Utilized() const { return FUtilized; }
    void SetUtilized(bool Value) { FUtilized = Value; }
    // Lives on the client only: never asked from the server (an answer may still carry it).
    bool ClientOnly() const { return FClientOnly; }
    void SetClientOnly(bool Value) { FClientOnly = Value; }

    // Asked from the server in a fetch: (Utilized or FetchRequired) and not ClientOnly.
    bool Fetched() const { return (FUtilized || FFetchRequired) && !FClientOnly; }

    // Copies type, size and flags (not the name) from another definition.
    void AssignFlags(const TNFieldDef& Source);

private:
    friend class TNFieldDefs;
    String FName;
    TNDataType FDataType = ndtString;
    Integer FSize = 0;
    Integer FIndex = -1;
    Integer FScale = 4;
    bool FRequired = false;
    bool FFetchRequired = false;
    bool FUtilized = true;
    bool FClientOnly = false;
};

class TNFieldDefs : public TNOwnedList<TNFieldDef> {
public:
    explicit TNFieldDefs(TNDataStore* Store) : FStore(Store) {}

    // Position of the field, -1 when absent (ASCII case ignored).
    Integer IndexOf(const String& Name) const;
    TNFieldDef* Find(const String& Name);
    const TNFieldDef* Find(const String& Name) const;

    // Adds a field at the end. The store must not be active (EAssertionFailed "DataStore <Name>
    // should not be active."); a duplicate name raises ENError. Rows the store already has get
    // Null in the new field.
    TNFieldDef& Add(const String& Name, TNDataType DataType, Integer Size = 0);
    // A currency field; ClientOnly as given.
    TNFieldDef& AddCurrency(const String& Name, bool ClientOnly);
    // A field with the name, type, size and flags of another store's definition.
    TNFieldDef& AddCopy(const TNFieldDef& Source);
    // Field names in store order.
    rtl::TStringDynArray Names() const;

private:
    friend class TNDataStore;
    TNDataStore* FStore;
    std::map<String, Integer> FByName;  // upper-cased name -> position
};

// ---------------------------------------------------------------------------------------------
// Parameters

class TNParam {
public:
    const String& Name() const { return FName; }
    TNDataType DataType() const { return FDataType; }
    Integer Size() const { return FSize; }
    // Sent with a fetch (on by default); a parameter that is not utilized is not sent.
    bool Utilized() const { return FUtilized; }
    void SetUtilized(bool Value) { FUtilized = Value; }

    // The value is kept as its wire text. Whole numbers give the same text through every setter
    // (SetAsCurrency(5), SetAsInt64(5), SetAsInteger(5), SetAsString("5") all give "5"). Text is
    // taken as it stands, whatever the type: a 64-bit parameter also holds list text ("7,7").
    const String& AsString() const { return FValue; }
    void SetAsString(const String& Value) { FValue = Value; }
    // Reads the text as a number; EConvertError naming the parameter when it is none (an empty
    // value reads as 0).
    Currency AsCurrency() const;
    void SetAsCurrency(Currency Value);
    Int64 AsInt64() const;
    void SetAsInt64(Int64 Value);
    Integer AsInteger() const;
    void SetAsInteger(Integer Value);
    // Null gives the empty text, other values their text.
    void SetValue(const Variant& Value);
    // Empties the value.
    void Clear() { FValue.clear(); }
    bool IsEmpty() const { return FValue.empty(); }

private:
    friend class TNParams;
    String FName;
    TNDataType FDataType = ndtString;
    Integer FSize = 0;
    bool FUtilized = true;
    String FValue;
};

class TNParams : public TNOwnedList<TNParam> {
public:
    explicit TNParams(TNDataStore* Store) : FStore(Store) {}

    // Position of the parameter, -1 when absent (ASCII case ignored).
    Integer IndexOf(const String& Name) const;
    TNParam* Find(const String& Name);
    // rtl::Exception "Parameter "<Name>" not found." when absent.
    TNParam& ParamByName(const String& Name);

    // Adds a parameter; the store must not be active (EAssertionFailed as for fields); a duplicate
    // name raises ENError.
    TNParam& Add(const String& Name, TNDataType DataType, Integer Size = 0);
    // Empties every value.
    void ClearValues();

private:
    TNDataStore* FStore;
};

// ---------------------------------------------------------------------------------------------
// Indexes
//
// An index orders the rows of its store by its fields in turn, ascending, with typed comparison:
// Null first, numbers and dates by value, text by code points (byte order of UTF-8); rows with
// equal keys stay in row order. Key values given to the searches are converted to each field's
// type first (texts for 64-bit fields are usual); a value that does not convert matches nothing
// (the searches answer "not found"). Fewer values than fields search a prefix of the fields.
// Indexes follow every row change of the store and every fetch. Index positions run
// 0 .. Count() - 1 and are valid until the store's rows change next.

class TNIndexDef {
public:
    TNIndexDef(const TNIndexDef&) = delete;
    TNIndexDef& operator=(const TNIndexDef&) = delete;
    ~TNIndexDef();

    // The ";"-list as given ("ID;BEGIN_DATE"); names are trimmed when used.
    const String& Fields() const { return FFields; }
    // Replaces the fields; the index is rebuilt on its next use.
    void SetFields(const String& Fields);
    // The field names, trimmed, in order.
    const rtl::TStringDynArray& FieldNames() const { return FFieldNames; }

    // Number of rows (every row of the store).
    Integer Count() const;
    // The store row position at index position Pos (EListError outside 0 .. Count() - 1).
    Integer Get(Integer Pos) const;

    // First index position whose key is not below Values (a prefix of the fields): the place of
    // the first equal key when there is one. Count() when all keys are below; -1 when a value
    // does not convert.
    Integer FindByKey(const std::vector<Variant>& Values) const;
    // Index position of the first row whose key prefix equals Values, -1 when there is none.
    Integer FindByKeyWithCheck(const std::vector<Variant>& Values) const;
    // FindByKeyWithCheck of the string values Texts, when the index answers it without making
    // values of them: a text for every field, every field a text field, no text empty, and the
    // index's table of whole keys made (see NDataStoreImpl.h). -2 when it does not answer so.
    Integer FindByKeyTexts(std::span<const std::string_view> Texts) const;
    // Bounds of the rows whose key prefix equals Values: [LowerBound, UpperBound). Both are 0
    // when a value does not convert.
    Integer LowerBound(const std::vector<Variant>& Values) const;
    Integer UpperBound(const std::vector<Variant>& Values) const;
    // LowerBound, and in End the UpperBound when the index knows it without reading a row (one
    // value on an integer or currency first field), else -1.
    Integer LowerBound(const std::vector<Variant>& Values, Integer& End) const;
    // True when the row at store position Row has the key prefix Values.
    bool RowMatches(Integer Row, const std::vector<Variant>& Values) const;

    // Compares the keys of two store rows: negative, 0 or positive (row order not included).
    Integer CompareRows(Integer Row1, Integer Row2) const;

    // Unknown field names raise ENError "Field "<F>" was not found in DataStore "<Name>"." when the
    // index is first used.

private:
    friend class TNIndexDefs;
    friend class TNDataStore;
    TNIndexDef(TNDataStore* Store, const String& Fields);

    String FFields;
    rtl::TStringDynArray FFieldNames;
    // The order of the rows and the searches over it (NDataStoreImpl.h).
    std::unique_ptr<detail::TNIndexOrder> FOrder;
};

class TNIndexDefs : public TNOwnedList<TNIndexDef> {
public:
    explicit TNIndexDefs(TNDataStore* Store) : FStore(Store) {}

    // Adds an index on the ";"-list of fields (an index on the same fields already there is
    // answered instead of a second one).
    TNIndexDef& Add(const String& Fields);
    // The index on exactly these fields (names compared trimmed, ignoring ASCII case). With
    // APrefix an index whose first fields are these fields serves too (the one with the fewest
    // fields). None: a new index when ACreateIfMissing, else nullptr.
    TNIndexDef* FindKey(const String& Fields, bool ACreateIfMissing, bool APrefix = false);
    void Delete(Integer Index);
    void Clear();

private:
    friend class TNDataStore;
    TNDataStore* FStore;
};

// Options of FindRows.
struct TNLocateOptions {
    bool CaseInsensitive = false;  // text compared as AnsiSameText does
    bool PartialKey = false;       // text fields match when they begin with the value
};

// ---------------------------------------------------------------------------------------------
// The store

class TNDataStore : public vcl::TComponent {
public:
    explicit TNDataStore(vcl::TComponent* AOwner = nullptr);
    // Sends code 3 to the listeners (their exceptions are swallowed) and frees everything.
    ~TNDataStore() override;

    // ---- Definition ----
    const String& ProviderName() const { return FProviderName; }
    // May change at any time; the next fetch uses it. Empty: nothing is fetched.
    void SetProviderName(const String& Value) { FProviderName = Value; }
    // Rows a fetch asks for: -1 all (the default), n > 0 packets of n rows.
    Integer PacketSize() const { return FPacketSize; }
    void SetPacketSize(Integer Value);
    // Header values are read from fetch answers (on by default).
    bool HeadersUtilized() const { return FHeadersUtilized; }
    void SetHeadersUtilized(bool Value) { FHeadersUtilized = Value; }
    // The store's default order and key list, as ";"-text for the data sets; the store keeps them
    // as given (names of absent fields included).
    const String& IndexFields() const { return FIndexFields; }
    void SetIndexFields(const String& Value) { FIndexFields = Value; }
    const String& KeyFields() const { return FKeyFields; }
    void SetKeyFields(const String& Value) { FKeyFields = Value; }

    TNFieldDefs& FieldDefs() { return FFieldDefs; }
    const TNFieldDefs& FieldDefs() const { return FFieldDefs; }
    TNParams& Params() { return FParams; }
    const TNParams& Params() const { return FParams; }
    TNIndexDefs& IndexDefs() { return FIndexDefs; }
    const TNIndexDefs& IndexDefs() const { return FIndexDefs; }

    Integer FieldCount() const { return FFieldDefs.Count(); }
    // Position of the field, -1 when absent (ASCII case ignored).
    Integer GetFieldIndex(const String& Name) const { return FFieldDefs.IndexOf(Name); }
    // As GetFieldIndex; ENError "Field "<Name>" was not found in DataStore "<store>"." when absent.
    Integer FieldIndexByName(const String& Name) const;
    rtl::TStringDynArray GetFieldNames() const { return FFieldDefs.Names(); }
    // Shorthands of FieldDefs().Add / AddCurrency.
    TNFieldDef& AddFieldDef(const String& Name, TNDataType DataType, Integer Size = 0) {
        return FFieldDefs.Add(Name, DataType, Size);
    }
    TNFieldDef& AddCurrencyFieldDef(const String& Name, bool ClientOnly) {
        return FFieldDefs.AddCurrency(Name, ClientOnly);
    }

    // Header fields expected in fetch answers, with their types (RECORD_COUNT ndtLargeInt).
    void AddHeaderDef(const String& Name, TNDataType DataType);
    // The header value of the last fetch (typed when declared, else text); Null when absent.
    Variant GetHeaderValue(const String& Name) const;
    // The value as 64-bit integer, Default when absent or Null.
    Int64 GetHeaderAsInt64(const String& Name, Int64 Default = 0) const;

    // ---- Life cycle ----
    bool Active() const { return FActive; }
    // True: with a provider, fetch (all rows, or the first packet) and become active; without
    // one, become active with the rows the store has. A failed fetch raises and leaves the store
    // inactive and unchanged. False: drop the rows and the headers.
    void SetActive(bool Value);
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }
    // Active with a provider: fetch again from the first packet, replacing the rows (a failure
    // raises and keeps the rows). Active without a provider: the rows stay; listeners re-read
    // (code 0). Inactive: Refetch opens the store, Refresh does nothing.
    void Refetch();
    void Refresh();
    // A partly fetched store fetches its next packet and appends it; True when rows came. With
    // AFetchAll the rest comes in one request. False (nothing asked) when inactive, without a
    // provider or when everything is fetched.
    bool FetchNextPacket(bool AFetchAll = false);
    // True when the last fetch brought the provider's last row.
    bool AllFetched() const { return FAllFetched; }
    // Called with the store before every fetch (the rows are still those of before).
    TNDataStoreNotify OnBeforeFetch;
    // Called with every code-0 event, after the listeners.
    vcl::TNotifyEvent OnDataStoreChange;

    // ---- Rows ----
    // Loaded rows.
    Integer RowCount() const { return FRowCount; }
    // The provider's record count: the RECORD_COUNT header while the store is partly fetched,
    // otherwise the loaded rows.
    Integer RecordCount() const;

    // Fast read access; EListError for a bad position or field.
    const TNRowItem& GetItem(Integer Row, Integer Field) const;
    std::span<const TNRowItem> GetRow(Integer Row) const;
    // A copy of the row's items.
    TNRowItems GetSafeRow(Integer Row) const;
    // The value as wire text (Null: "").
    String GetAsString(Integer Row, Integer Field) const;
    // The value as 64-bit integer: Null 0; text and currency converted (EConvertError when it is no
    // number).
    Int64 GetAsLong(Integer Row, Integer Field) const;
    Currency GetAsCurrency(Integer Row, Integer Field) const;
    // Every item as wire text, in field order.
    rtl::TStringDynArray GetRowStrings(Integer Row) const;

    Integer GetRowID(Integer Row) const;
    // The position of the row with that id; False (Row = -1) when there is none.
    bool GetByRowID(Integer RowID, Integer& Row) const;
    // The position of the row id, -1 when there is none.
    Integer IndexOfRowID(Integer RowID) const;

    // Converts a value to the field's item (see Values above); ENError naming field and store.
    TNRowItem ConvertValue(Integer Field, const Variant& Value) const;
    // As ConvertValue without raising: False when the value does not convert.
    bool TryConvertValue(Integer Field, const Variant& Value, TNRowItem& Item) const;

    // Appends a row and answers its position. Items beyond the field count raise ENError; missing
    // trailing items are Null. Each item is converted to its field's type.
    Integer AddRow(const TNRowItems& Items);
    // Replaces every item of a row (converted; the row stays as it was on failure).
    void UpdateRow(Integer Row, const TNRowItems& Items);
    // Writes one item (converted).
    void SetValue(Integer Row, Integer Field, const Variant& Value);
    void DeleteRow(Integer Row);
    // Removes every row; the store stays active.
    void Clear();

    // ---- Rows and XML ----
    // Writes every field of the row onto the element as attributes named after the fields, in
    // field order, Null as an empty attribute; attributes of the same name are replaced in place,
    // other attributes stay. GetXMLRowLocal writes the same (the store has no second row form).
    void GetXMLRow(Integer Row, const xml::TXMLElement& Element) const;
    void GetXMLRowLocal(Integer Row, const xml::TXMLElement& Element) const;
    // Adds a row from the element's attributes: an attribute named after a field sets it (empty:
    // Null), a field without an attribute is Null, attributes that name no field are passed over.
    // Answers the new row's position. ANotifyRow: the change event names the new row (True) or
    // asks the listeners to read everything again (False).
    Integer AddXMLRow(const xml::TXMLElement& Element, bool ANotifyRow = false);
    // Sets the fields named by the element's attributes; a field without an attribute keeps its
    // value, attributes that name no field are passed over. ANotifyRow as for AddXMLRow.
    void UpdateXMLRow(Integer Row, const xml::TXMLElement& Element, bool ANotifyRow = false);
    // Every row as an element named ARowName under the parent, in row order.
    void GetXMLData(const xml::TXMLElement& Parent, const String& ARowName = "ROW") const;
    // Every row as text: <ROWS><ROW .../>...</ROWS> (the row element named ARowName).
    String GetXMLData(const String& ARowName = "ROW") const;

    // ---- Searches ----
    // Positions (ascending) of the rows whose fields (";"-list) equal the values, one value per
    // field. An index whose first fields are these fields is used when one exists (and for
    // PartialKey when the partial field is the last one); otherwise the rows are scanned. Values are
    // converted to the field types; one that does not convert matches nothing. Unknown fields raise
    // ENError naming field and store.
    std::vector<Integer> FindRows(const String& Fields, const std::vector<Variant>& Values,
                                  TNLocateOptions Options = {}) const;
    // The first (lowest) such position, -1 when there is none.
    Integer FindFirstRow(const String& Fields, const std::vector<Variant>& Values,
                         TNLocateOptions Options = {}) const;
    // A Variant of key values as a list: the elements of an array, else the one value.
    static std::vector<Variant> KeyValues(const Variant& Values);

    // ---- Change events ----
    // Registers a listener; answers its handle (positive). See the header comment for the order.
    Integer AddEvent(TNDataStoreEvent Handler, Integer Priority = 5);
    // Removes the listener; nothing for an unknown handle.
    void DeleteEvent(Integer Handle);
    void BeginUpdate();
    void EndUpdate();
    Integer UpdateCount() const { return FUpdateCount; }
    // Counts the changes of the rows (every one, told at once or held back): while it stands
    // still, positions, row ids and items are as they were when it was read.
    std::uint64_t ChangeStamp() const { return FChangeStamp; }

    // The store's name for messages: its component name, or its class name when it has none.
    String DisplayName() const;

private:
    friend class TNFieldDefs;
    friend class TNParams;
    friend class TNIndexDef;
    friend class TNIndexDefs;
    friend class detail::TNIndexOrder;
    struct TListener {
        Integer Handle;
        Integer Priority;
        TNDataStoreEvent Handler;
    };

    void CheckInactive() const;
    void CheckRow(Integer Row) const;
    void CheckField(Integer Field) const;
    TNRowItem* RowPtr(Integer Row) { return FItems.data() + static_cast<std::size_t>(Row) * FStride; }
    const TNRowItem* RowPtr(Integer Row) const {
        return FItems.data() + static_cast<std::size_t>(Row) * FStride;
    }
    void FieldAdded();
    void InvalidateIndexes();
    Integer AppendConverted(TNRowItems&& Items);
    void ReplaceConverted(Integer Row, TNRowItems&& Items);
    TNRowItems ConvertRow(const TNRowItems& Items) const;
    void ReadXMLRow(const xml::TXMLElement& Element, TNRowItems& Items) const;

    // Fetching.
    void Fetch(bool Append, bool All);
    String BuildFetchRequest(Integer From, Integer Count) const;

    // Events.
    void Changed(std::vector<Integer> RowIDs);
    void ChangedAll() { Changed({}); }
    void Send(Integer Code, const std::vector<Integer>& RowIDs);

    TNFieldDefs FFieldDefs;
    TNParams FParams;
    TNIndexDefs FIndexDefs;
    String FProviderName;
    Integer FPacketSize = -1;
    bool FHeadersUtilized = true;
    String FIndexFields;
    String FKeyFields;
    std::vector<std::pair<String, TNDataType>> FHeaderDefs;
    std::vector<std::pair<String, Variant>> FHeaders;

    bool FActive = false;
    bool FAllFetched = true;
    Integer FFetchedCount = 0;  // rows the server gave so far (the offset of the next packet)

    // Rows: FRowCount rows of FStride items, flat; row ids ascend with position.
    std::vector<TNRowItem> FItems;
    std::vector<Integer> FRowIDs;
    Integer FRowCount = 0;
    std::size_t FStride = 0;
    Integer FNextRowID = 1;

    std::vector<TListener> FListeners;
    Integer FNextHandle = 1;
    Integer FUpdateCount = 0;
    std::uint64_t FChangeStamp = 0;
    bool FPendingChange = false;
    bool FPendingAll = false;
    std::vector<Integer> FPendingRows;
};

}  // namespace ril
