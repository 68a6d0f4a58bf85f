// TFieldPositions: the positions of a store's fields by name, remembered from one row to the next
// for work that asks the same names for many rows (the lines of the save task).
#pragma once

#include <vector>

#include "rilpack/NDataStore.h"

namespace mub2 {

using rtl::Integer;
using rtl::String;

// Names are asked in the same order row after row, so each answer is first looked for after the one
// given last. A remembered position is taken only when the store's field at that position bears
// exactly the name asked (field names are unique, so it is the field the store would name);
// otherwise the store is asked. The answers are the store's own, for any store.
class TFieldPositions {
public:
    // GetFieldIndex: the field of that name, ASCII case ignored; -1 for none.
    Integer Of(const ril::TNDataStore& Store, const String& Name);
    // The field whose name is exactly Name; -1 for none.
    Integer ExactOf(const ril::TNDataStore& Store, const String& Name);

private:
    // The position remembered after the last answer when the store's field there is Name; else -1.
    Integer Expected(const ril::TNDataStore& Store, const String& Name);
    // Remembers the answer for the next call.
    Integer Answered(const String& Name, Integer Position);
    struct TEntry {
        String Name;
        Integer Position;
    };
    std::vector<TEntry> FEntries;
    std::size_t FNext = 0;
};

}  // namespace mub2
