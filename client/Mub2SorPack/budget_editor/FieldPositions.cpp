/*
 * Remembers field positions in the order the names were first asked and guesses that the next
 * question follows the last one. Each guess is checked against the store at hand, so a wrong guess
 * costs a store lookup, not a wrong answer.
 */
#include "Mub2SorPack/budget_editor/FieldPositions.h"

namespace mub2 {

namespace {

// At most this many names are remembered; past it the list starts again.
const std::size_t cMaxNames = 64;

bool IsNamed(const ril::TNDataStore& Store, Integer Position, const String& Name) {
    // The bounds come first: a position remembered from another store may lie past this one's
    // fields, and -1 stands for a name without a field.
    return Position >= 0 && Position < Store.FieldCount() && Store.FieldDefs()[Position].Name() == Name;
}

}  // namespace

Integer TFieldPositions::Expected(const ril::TNDataStore& Store, const String& Name) {
    if (FEntries.empty()) return -1;
    if (FNext >= FEntries.size()) FNext = 0;  // the next row asks the first name again
    const Integer p = FEntries[FNext].Position;
    return IsNamed(Store, p, Name) ? p : -1;
}

Integer TFieldPositions::Answered(const String& Name, Integer Position) {
    for (std::size_t i = 0; i < FEntries.size(); ++i)
        if (FEntries[i].Name == Name) {
            FEntries[i].Position = Position;
            // A name found at index 4 makes index 5 the next guess, so a row that skips names
            // falls back into step.
            FNext = i + 1;
            return Position;
        }
    if (FEntries.size() >= cMaxNames) FEntries.clear();
    FEntries.push_back({Name, Position});
    FNext = FEntries.size();
    return Position;
}

Integer TFieldPositions::Of(const ril::TNDataStore& Store, const String& Name) {
    const Integer expected = Expected(Store, Name);
    if (expected >= 0) {
        ++FNext;
        return expected;
    }
    return Answered(Name, Store.GetFieldIndex(Name));
}

Integer TFieldPositions::ExactOf(const ril::TNDataStore& Store, const String& Name) {
    const Integer expected = Expected(Store, Name);
    if (expected >= 0) {
        ++FNext;
        return expected;
    }
    const Integer p = Store.GetFieldIndex(Name);
    return Answered(Name, IsNamed(Store, p, Name) ? p : -1);
}

}  // namespace mub2
