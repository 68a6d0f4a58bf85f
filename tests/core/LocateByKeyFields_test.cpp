// LocateByKey over one store with key lists whose fields change from call to call (the searches
// of one profile's lines reuse the last call's fields): each call searches its own fields.
#include <gtest/gtest.h>

#include <memory>

#include "Mub2SorPack/core/Budget_DM.h"
#include "testkit/StoreFixtures.h"

namespace {

using rtl::Integer;

TEST(LocateByKeyFieldsTest, EachCallSearchesTheFieldsOfItsOwnKeyList) {
    auto owner = std::make_unique<vcl::TComponent>(nullptr);
    ril::TNDataStore* lines = testkit::NewStore(
        owner.get(), {"A", "AB", "B"}, {{"1", "x", "p"}, {"2", "y", "q"}, {"2", "x", "r"}, {"3", "z", "q"}});
    struct TCase {
        const char* Name;
        std::vector<const char*> Keys;
        Integer Row;
    };
    const TCase cases[] = {
        {"two fields", {"A=2", "AB=x"}, 2},
        {"the first of them alone (the first in the order of the index on both)", {"A=2"}, 2},
        {"the two again", {"A=2", "AB=x"}, 2},
        {"a name that begins as another", {"AB=z"}, 3},
        {"the other order of the names", {"AB=x", "A=2"}, 2},
        {"another field after the same first", {"A=2", "B=q"}, 1},
        {"the same fields, no such row", {"A=2", "B=p"}, -1},
        {"an entry without a value", {"A=3", "B"}, -1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        rtl::TStringList keys;
        for (const char* k : c.Keys) keys.Add(k);
        Integer row = -5;
        EXPECT_EQ(mub2::LocateByKey(lines, keys, row), c.Row >= 0);
        EXPECT_EQ(row, c.Row);
    }
}

}  // namespace
