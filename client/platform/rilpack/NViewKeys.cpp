#include "rilpack/NViewKeys.h"

#include <algorithm>
#include <limits>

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
    FLevels.clear();
    std::vector<Int64> samples;
    for (std::size_t i = FNulls; i < FRecords.size(); i += cBlock) samples.push_back(FRecords[i].Key);
    while (!samples.empty()) {
        std::vector<TKeyBlock>& level = FLevels.emplace_back((samples.size() + cBlock - 1) / cBlock);
        for (std::size_t b = 0; b < level.size(); ++b)
            for (std::size_t i = 0; i < cBlock; ++i) {
                const std::size_t at = b * cBlock + i;
                level[b].Keys[i] = at < samples.size() ? samples[at] : std::numeric_limits<Int64>::max();
            }
        if (level.size() == 1) break;
        std::vector<Int64> above;
        for (const TKeyBlock& block : level) above.push_back(block.Keys[0]);
        samples = std::move(above);
    }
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

// How many of a block's keys are below the key, without branches on the keys (their comparisons
// cannot be foreseen).
template <std::size_t N>
std::size_t CountBelow(const Int64 (&Keys)[N], Int64 Key) {
    std::size_t below = 0;
    for (std::size_t i = 0; i < N; ++i) below += Keys[i] < Key ? 1 : 0;
    return below;
}

}  // namespace

std::size_t TNViewKeys::SamplesBelow(Int64 Key) const {
    // On each level the answer lies in the last block whose first key (a key of the level above)
    // is below the key.
    std::size_t below = CountBelow(FLevels.back()[0].Keys, Key);
    for (std::size_t j = FLevels.size() - 1; j-- > 0;) {
        if (below == 0) return 0;
        below = (below - 1) * cBlock + CountBelow(FLevels[j][below - 1].Keys, Key);
    }
    return below;
}

std::size_t TNViewKeys::LowerBound(bool NullKey, Int64 Key, const std::vector<TNRowItem>* Beside) const {
    if (NullKey || FLevels.empty()) return NullKey ? 0 : FNulls;
    // The first sample not below the key closes the block of records that holds the answer.
    const std::size_t sample = SamplesBelow(Key);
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
