// TNViewKeys: the keys of one integer field of a data store over the records a data set shows, in
// the order a search needs them: Null keys first, then ascending; equal keys in the records' order.
// Each key stands beside the record's view index, store position and row id, so that a search by
// that field finds its record without reading the view or the store's rows again. Samples lead the
// search there: the key of every cBlock-th record, the first of every cBlock of those, and so on up
// to a single block, each level kept in blocks of cBlock keys that fill one cache line, so that a
// search reads one line a level and the records of one block.
//
// A field looked up often through the keys has its items copied beside them too (a column, in the
// keys' order), so that the value found is read from there and not from the store's rows: a column
// is taken once it has been asked for as often as a sixteenth of the records (at least 64 times),
// for at most cColumns fields.
//
// Keys and columns are taken when built and do not follow the store: the owner builds them for one
// view, uses them only while the store's rows stand as they were, and drops them when it takes the
// rows again.
#pragma once

#include <cstddef>
#include <vector>

#include "rilpack/NDataStore.h"

namespace ril {

class TNViewKeys {
public:
    struct TRecord {
        Int64 Key = 0;      // 0 for Null
        Integer View = -1;  // index in the view
        Integer Row = -1;   // store position
        Integer RowID = -1;
    };

    // Takes the keys of store field Field (an integer field) of the records at the store positions
    // View. InViewOrder: the view is ordered by that field already (Null first), so no sorting.
    void Build(const TNDataStore& Store, Integer Field, const std::vector<Integer>& View, bool InViewOrder);
    std::size_t Count() const { return FRecords.size(); }

    // The first position whose key is not below the key (Null: the first of all); Count() when none.
    // Beside: a column (see Column) whose items at the positions searched are fetched from memory
    // meanwhile, to be read next.
    std::size_t LowerBound(bool NullKey, Int64 Key, const std::vector<TNRowItem>* Beside = nullptr) const;
    // The key at position Pos is the key (Pos < Count()).
    bool Holds(std::size_t Pos, bool NullKey, Int64 Key) const {
        return NullKey ? Pos < FNulls : Pos >= FNulls && FRecords[Pos].Key == Key;
    }
    const TRecord& Record(std::size_t Pos) const { return FRecords[Pos]; }

    // The items of store field Field in the keys' order, once asked for often enough (see above);
    // nullptr before. Store: the store the keys were built over, its rows unchanged since.
    const std::vector<TNRowItem>* Column(const TNDataStore& Store, Integer Field);
    // That column when it has been taken; nullptr otherwise.
    const std::vector<TNRowItem>* TakenColumn(Integer Field) const;

private:
    struct TColumn {
        Integer Field = -1;
        std::size_t Asked = 0;
        std::vector<TNRowItem> Items;  // empty until taken
    };
    static constexpr std::size_t cColumns = 2;
    static constexpr std::size_t cColumnAsks = 64;
    std::vector<TColumn> FColumns;
    static constexpr std::size_t cBlock = 8;
    // cBlock keys of a level of samples, one cache line; a last block is filled up with the
    // largest key, which no key is below.
    struct alignas(64) TKeyBlock {
        Int64 Keys[cBlock];
    };
    std::size_t FNulls = 0;         // the first FNulls records hold Null
    std::vector<TRecord> FRecords;  // sorted as above
    // FLevels[0]: the key of every cBlock-th record after the Null ones; FLevels[j + 1]: the first
    // key of every block of FLevels[j]; the last level is one block.
    std::vector<std::vector<TKeyBlock>> FLevels;
    // The number of samples of the lowest level below the key.
    std::size_t SamplesBelow(Int64 Key) const;
};

}  // namespace ril
