// TNDataSet: a data set over the rows of a data store (TNDataStore).
//
// The records shown are the store's rows
//  - in the order of IndexFields (";"-list), through the store's index on those fields (made when the
//    store has none); in row order when IndexFields is empty;
//  - within the range (SetRange: the index key between the low and the high values, both included; fewer
//    values than index fields restrict the leading fields);
//  - that OnFilterRecord accepts, while Filtered.
// Several data sets may show one store, each with its own cursor, order, range and filter.
//
// Opening activates the store when it is not active (a store with a provider fetches). With no
// persistent fields the data set makes one field per store field (default fields), of the class
// CreateFieldForStoreField gives.
//
// The data set follows its store: on every change event (code 0) it takes the rows again and keeps
// the cursor on the same row (row id) when that row is still shown, else at the same position; when
// the store goes away (code 3) the data set closes and forgets it. It listens with priority 0, so that
// it has taken the rows again before the package's listeners (priority 5) walk it.
//
// Bookmarks hold store row ids (BookmarkToRowID). Posting writes the store row (UpdateRow) or adds
// one (AddRow); deleting deletes the store row.
//
// Locate and Lookup search through a store index whose leading fields are among the key fields (exact
// comparison: every key field that is not a text field under loCaseInsensitive or loPartialKey),
// checking the other key fields on the rows found; without such an index the records shown are
// scanned. The first record in the data set's order wins. An integer key field searched exactly is
// searched over the data set's own keys of that field (TNViewKeys) while the store's rows stand as
// the view took them: at once for the first field of the data set's order, for another field once
// it has been searched often enough to pay for sorting its keys; a single data field that Lookup
// gives often is read from its column beside those keys.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "rilpack/NDataStore.h"
#include "rilpack/NViewKeys.h"
#include "vcl/DB.h"
#include "vcl/DBFields.h"

namespace ril {

class TNDataSet;

// A field for a store field, owned by Owner, named after it (FieldName) and in no data set yet, of
// the class for the store field's type: TWideStringField of the field's size for text,
// TLargeintField for integers, TCurrencyField, TBCDField, TBlobField, TDateTimeField, TMemoField.
vcl::TField* CreateFieldForStoreField(const TNFieldDef& Def, vcl::TComponent* Owner);

// A Lookup found no record: AColumns is the key field list as given; ATryAgain (False on entry) set to
// True looks once more.
using TLookupNotFoundEvent =
    std::function<void(TNDataSet* ADataSet, const String& AColumns, bool& ATryAgain)>;

class TNDataSet : public vcl::TDataSet {
public:
    explicit TNDataSet(vcl::TComponent* AOwner = nullptr);
    ~TNDataSet() override;

    TNDataStore* DataStore() const { return FDataStore; }
    // Only while closed. Opening without a store raises "<Name>: Missing DataStore property".
    void SetDataStore(TNDataStore* Value);

    // The order, as given. Setting it removes the range; on an open data set the cursor stays on its
    // record. A name that is no store field raises ENError "Field "X" was not found in DataStore
    // "Y"." (the order stays as it was).
    const String& IndexFields() const { return FIndexFields; }
    void SetIndexFields(const String& Value);
    const String& IndexFieldNames() const { return FIndexFields; }
    void SetIndexFieldNames(const String& Value) { SetIndexFields(Value); }

    // Restricts the records to the index keys from Low to High (values for the leading index
    // fields, converted to their types; a value that does not convert leaves no record). Both empty:
    // no range. An open data set moves to the first record of the range. Needs IndexFields, and at
    // most one value per index field.
    void SetRange(const std::vector<Variant>& Low, const std::vector<Variant>& High);
    void CancelRange();
    bool RangeActive() const { return FRangeActive; }
    // The values of the range in force (empty without one).
    const std::vector<Variant>& RangeLow() const { return FRangeLow; }
    const std::vector<Variant>& RangeHigh() const { return FRangeHigh; }

    bool Locate(const String& KeyFields, const Variant& KeyValues, vcl::TLocateOptions Options) override;
    // Runs OnLookupNotFoound when nothing is found.
    Variant Lookup(const String& KeyFields, const Variant& KeyValues, const String& ResultFields) override;

    // The store row id of the record the fields read (the current one, or the one being filtered or
    // computed); -1 without one and for a record being inserted.
    Integer GetRowID() const;
    // Moves to the row of that id when it is shown; False otherwise (no move).
    bool LocateByRowID(Integer RowID);
    // The row id a bookmark holds; -1 for an unassigned one.
    static Integer BookmarkToRowID(const vcl::TBookmark& Bookmark);

    // Runs the filter again over the store's rows, without fetching.
    void SoftRefresh();
    // Refreshes the store (a store with a provider fetches again; one without keeps its rows) and
    // takes the rows again; the cursor stays on its record, found again by the store's key fields
    // (KeyFields, else IndexFields) when the fetch gave the rows new ids.
    void Refresh() override;

    TLookupNotFoundEvent OnLookupNotFoound;

protected:
    void InternalOpen() override;
    void InternalClose() override;
    Integer InternalRecordCount() const override { return static_cast<Integer>(FView.size()); }
    void InternalSetToRecord(Integer Index) override;
    Variant InternalGetFieldData(const vcl::TField* Field) const override;
    vcl::TBookmark InternalGetBookmark(Integer Index) const override;
    Integer InternalBookmarkIndex(const vcl::TBookmark& Bookmark) const override;
    vcl::TBookmark InternalPost(bool Inserting, const std::vector<Variant>& Buffer) override;
    void InternalDelete() override;
    void InternalBuildRecords() override { BuildView(); }
    bool GetCanModify() const override { return vcl::TDataSet::GetCanModify() && FDataStore != nullptr; }

private:
    // How one key field is compared.
    struct TKeyMatch {
        vcl::TField* Field = nullptr;
        Integer StoreField = -1;  // -1: a calculated or lookup field
        bool ByText = false;      // text compared under the locate options
        bool IntegerKey = false;  // a store field of integers compared exactly
        bool CaseInsensitive = false;
        bool Partial = false;
        bool NullKey = false;
        TNRowItem Item;  // the key in the field's type
        String Text;     // the key as text (ByText)
    };
    struct TFieldListCache {
        bool Valid = false;
        String Text;
        Integer Generation = 0;
        std::vector<vcl::TField*> Fields;
    };
    struct TIndexChoice {
        bool Valid = false;
        String KeyText;
        unsigned ExactMask = 0;
        Integer Generation = 0;
        String OrderFields;
        std::vector<const TNIndexDef*> Defs;
        rtl::TStringDynArray DefFields;
        const TNIndexDef* Chosen = nullptr;
        std::vector<std::size_t> Order;  // key positions in the index's field order
        bool SameOrder = false;          // the index orders rows as the data set does
    };

    void StoreEvent(TNDataStore* Store, Integer Code);
    TNDataStore& Store() const;
    // The index that orders the records, nullptr for row order; checks the field names.
    TNIndexDef* OrderIndex() const;
    void BuildView();
    bool FilterRow(Integer Row);
    // The store position of the cursor's row and of the row the fields read, found again by id when
    // the store's rows moved; -1 when gone.
    Integer CurrentRow() const;
    Integer ReadRow() const;
    Integer ViewIndexOfRow(Integer Row) const;
    // While the store holds its change events back, rows may have come or gone unseen: a search
    // takes the rows again first.
    void CatchUp();
    const std::vector<vcl::TField*>& ResolveFields(const String& Names, TFieldListCache& Cache) const;
    // A record a search found: its view index (-1: none), store position and row id (-1: read it
    // from the store); found through view keys over the rows as they stand, those keys and the
    // record's position in them.
    struct TFound {
        Integer View = -1;
        Integer Row = -1;
        Integer RowID = -1;
        TNViewKeys* Keys = nullptr;
        std::size_t Pos = 0;
    };
    // The first record matching. ResultField: the store field Lookup reads next (-1: none).
    TFound FindRecord(const String& KeyFields, const Variant& KeyValues, vcl::TLocateOptions Options,
                      Integer ResultField = -1);
    TFound FoundAt(Integer ViewIndex) const;
    // The view and its keys still stand for the store's rows as they are.
    bool ViewKeysCurrent() const;
    // A search of one integer data field by an integer value (no conversion to make, no other key
    // to check) straight through its view keys; false when it cannot be answered that way.
    bool FindByIntegerKey(const String& KeyFields, const Variant& KeyValues, Integer ResultField,
                          TFound& Found);
    // The first record of the view keys holding the key for which Rest(store position) holds.
    template <class TRest>
    static TFound FirstWithKey(TNViewKeys& Keys, bool NullKey, Int64 Key, Integer ResultField, bool Held,
                               const TRest& Rest);
    // The view's keys of an integer store field, built when a search of it should use them (see
    // cKeySearches); nullptr otherwise.
    const std::shared_ptr<TNViewKeys>* ViewKeys(Integer StoreField);
    // The keys ViewKeys gives now, without counting a search; nullptr when it would give none.
    TNViewKeys* ReadyViewKeys(Integer StoreField);
    bool PrepareKeys(const String& KeyFields, const Variant& KeyValues, vcl::TLocateOptions Options,
                     std::vector<TKeyMatch>& Keys);
    const TIndexChoice& ChooseIndex(const String& KeyFields, const std::vector<TKeyMatch>& Keys,
                                    unsigned Exact);
    bool KeyMatches(const TKeyMatch& Key, const Variant& Value) const;
    Variant RowValue(Integer Row, const vcl::TField* Field);
    // The value a data field shows for a store item of its field.
    static Variant ItemValue(const vcl::TField* Field, const TNRowItem& Item);
    void CreateDefaultFields();

    TNDataStore* FDataStore = nullptr;
    Integer FEventHandle = 0;
    String FIndexFields;
    bool FRangeActive = false;
    std::vector<Variant> FRangeLow;
    std::vector<Variant> FRangeHigh;

    std::vector<Integer> FView;       // store positions of the records shown, in order
    std::vector<Integer> FRowToView;  // store position -> view index, -1 when not shown
    // Without a filter the view is the slice from FSliceStart of the order index (or all rows in row
    // order without one): a position found in an index of the same order is a view index at once.
    bool FViewIsSlice = false;
    bool FSliceIndexed = false;
    Integer FSliceStart = 0;
    // The store's change stamp when the view was taken: while it stands, the view and its keys hold.
    std::uint64_t FViewStamp = 0;
    // The order's first field when it is an integer field (store field, -1 otherwise): its view keys
    // are taken when a search first needs them.
    Integer FViewKeyField = -1;
    // The view keys of the integer fields searched since the view was taken (at most cKeyFields),
    // each with the searches it has served; dropped with the view.
    struct TKeySlot {
        Integer Field = -1;
        Integer Searches = 0;
        std::shared_ptr<TNViewKeys> Keys;  // held by a search that may compute fields
    };
    static constexpr std::size_t cKeyFields = 4;
    static constexpr Integer cKeySearches = 64;
    std::vector<TKeySlot> FKeySlots;
    // The record Locate scrolls to, as its search found it (taken by InternalSetToRecord).
    TFound FSought;
    // Key buffers of the outermost search (a search inside a calculation makes its own).
    Integer FSearchDepth = 0;
    std::vector<TKeyMatch> FKeysBuffer;
    std::vector<Variant> FPrefixBuffer;
    Integer FCurrentRow = -1;
    Integer FCurrentRowID = -1;
    mutable Integer FReadRow = -1;
    Integer FReadRowID = -1;
    bool FInStoreCall = false;

    mutable TFieldListCache FKeyCache;
    mutable TFieldListCache FResultCache;
    TIndexChoice FIndexChoice;
};

}  // namespace ril
