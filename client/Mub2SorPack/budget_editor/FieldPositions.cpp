#include "Mub2SorPack/budget_editor/FieldPositions.h"

namespace mub2 {

namespace {

// At most this many names are remembered; past it the list starts again.
const std::size_t cMaxNames = 64;

}  // namespace

Integer TFieldPositions::Of(const ril::TNDataStore& Store, const String& Name) {
    const std::size_t count = FEntries.size();
    for (std::size_t k = 0, i = FNext; k < count; ++k, ++i) {
        if (i >= count) i = 0;
        TEntry& entry = FEntries[i];
        if (entry.Name != Name) continue;
        FNext = i + 1;
        const Integer p = entry.Position;
        if (p >= 0 && p < Store.FieldCount() && Store.FieldDefs()[p].Name() == Name) return p;
        entry.Position = Store.GetFieldIndex(Name);
        return entry.Position;
    }
    if (count >= cMaxNames) FEntries.clear();
    FEntries.push_back({Name, Store.GetFieldIndex(Name)});
    FNext = FEntries.size();
    return FEntries.back().Position;
}

}  // namespace mub2
