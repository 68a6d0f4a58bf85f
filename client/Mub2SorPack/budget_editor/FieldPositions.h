// TFieldPositions: the positions of a store's fields by name, remembered from one row to the next
// for work that asks the same names for many rows (the lines of the save task).
#pragma once

#include <vector>

#include "rilpack/NDataStore.h"

namespace mub2 {

using rtl::Integer;
using rtl::String;

// Names are asked in the same order row after row, so a search starts after the name found last. A
// remembered position is taken only while the store's field at that position bears exactly that
// name (field names are unique, so it is the field the store would name); otherwise, and for a name
// the store lacks, the store is asked. The answer is always GetFieldIndex's, for any store.
class TFieldPositions {
public:
    Integer Of(const ril::TNDataStore& Store, const String& Name);

private:
    struct TEntry {
        String Name;
        Integer Position;
    };
    std::vector<TEntry> FEntries;
    std::size_t FNext = 0;
};

}  // namespace mub2
