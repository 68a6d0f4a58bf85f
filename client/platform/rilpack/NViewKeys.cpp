#include "rilpack/NViewKeys.h"

#include <algorithm>

namespace ril {

void TNViewKeys::Build(const TNDataStore& Store, Integer Field, const std::vector<Integer>& View,
                       bool InViewOrder) {
    FNulls = 0;
    FRecords.assign(View.size(), TRecord());
    std::vector<char> nulls(View.size(), 0);
    for (std::size_t i = 0; i < View.size(); ++i) {
        const Integer row = View[i];
        const Variant& item = Store.GetItem(row, Field);
        TRecord& r = FRecords[i];
        if (item.IsNull()) {
            ++FNulls;
            nulls[i] = 1;
        } else {
            r.Key = item.AsInt64();
        }
        r.View = static_cast<Integer>(i);
        r.Row = row;
        r.RowID = Store.GetRowID(row);
    }
    if (!InViewOrder) {
        std::sort(FRecords.begin(), FRecords.end(), [&nulls](const TRecord& a, const TRecord& b) {
            const char an = nulls[static_cast<std::size_t>(a.View)];
            const char bn = nulls[static_cast<std::size_t>(b.View)];
            if (an != bn) return an > bn;
            if (a.Key != b.Key) return a.Key < b.Key;
            return a.View < b.View;
        });
    }
    FSample.clear();
    for (std::size_t i = FNulls; i < FRecords.size(); i += cBlock) FSample.push_back(FRecords[i].Key);
    FTop.clear();
    for (std::size_t i = 0; i < FSample.size(); i += cBlock) FTop.push_back(FSample[i]);
}

namespace {

// Asks for the memory of Count items from First on, to be read soon.
template <class T>
void Prefetch(const T* First, std::size_t Count) {
    const char* begin = reinterpret_cast<const char*>(First);
    const char* end = reinterpret_cast<const char*>(First + Count);
    for (const char* p = begin; p < end; p += 64) __builtin_prefetch(p);
    if (Count > 0) __builtin_prefetch(end - 1);
}

}  // namespace

std::size_t TNViewKeys::LowerBound(bool NullKey, Int64 Key, const std::vector<TNRowItem>* Beside) const {
    if (NullKey || FSample.empty()) return NullKey ? 0 : FNulls;
    // Without branches on the keys (their comparisons cannot be foreseen): the first top sample
    // not below the key, then the first sample in the block before it, then the record.
    const std::size_t top = BlockBound(FTop.data(), FTop.size(), Key);
    const std::size_t sample = top == 0 ? 0 : InBlock(FSample.data(), FSample.size(), top, Key);
    if (sample == 0) return FNulls;
    std::size_t pos = FNulls + (sample - 1) * cBlock + 1;
    const std::size_t end = std::min(FNulls + sample * cBlock, FRecords.size());
    // The block's records (and the column's items beside them, and the one after: the position
    // found may be the next sample's) are fetched at once, not one after the other.
    const std::size_t last = std::min(end + 1, FRecords.size());
    Prefetch(FRecords.data() + pos, last - pos);
    if (Beside && Beside->size() == FRecords.size()) Prefetch(Beside->data() + pos, last - pos);
    std::size_t below = 0;
    for (std::size_t i = pos; i < end; ++i) below += FRecords[i].Key < Key ? 1 : 0;
    return pos + below;
}

std::size_t TNViewKeys::BlockBound(const Int64* Keys, std::size_t Count, Int64 Key) {
    if (Count == 0) return 0;
    const Int64* base = Keys;
    std::size_t length = Count;
    while (length > 1) {
        const std::size_t half = length / 2;
        base += half & (std::size_t(0) - static_cast<std::size_t>(base[half - 1] < Key));
        length -= half;
    }
    return static_cast<std::size_t>(base - Keys) + (*base < Key ? 1 : 0);
}

std::size_t TNViewKeys::InBlock(const Int64* Keys, std::size_t Count, std::size_t Next, Int64 Key) {
    // Keys[(Next - 1) * cBlock] is below the key, Keys[Next * cBlock] (when there) is not.
    const std::size_t first = (Next - 1) * cBlock + 1;
    const std::size_t end = std::min(Next * cBlock, Count);
    std::size_t below = 0;
    for (std::size_t i = first; i < end; ++i) below += Keys[i] < Key ? 1 : 0;
    return first + below;
}

const std::vector<TNRowItem>* TNViewKeys::TakenColumn(Integer Field) const {
    for (const TColumn& c : FColumns) {
        if (c.Field == Field && c.Items.size() == FRecords.size() && !FRecords.empty()) return &c.Items;
    }
    return nullptr;
}

const std::vector<TNRowItem>* TNViewKeys::Column(const TNDataStore& Store, Integer Field) {
    TColumn* column = nullptr;
    for (TColumn& c : FColumns) {
        if (c.Field == Field) column = &c;
    }
    if (!column) {
        if (FColumns.size() >= cColumns) return nullptr;
        FColumns.reserve(cColumns);  // a column given out stays where it is
        FColumns.push_back(TColumn{Field, 0, {}});
        column = &FColumns.back();
    }
    if (column->Items.empty() && !FRecords.empty()) {
        if (column->Asked < std::max(cColumnAsks, FRecords.size() / 16)) {
            ++column->Asked;
            return nullptr;
        }
        column->Items.reserve(FRecords.size());
        for (const TRecord& r : FRecords) column->Items.push_back(Store.GetItem(r.Row, Field));
    }
    return &column->Items;
}

}  // namespace ril
