// The searches and orders that large data sets take their short ways through: a data set ordered
// by a text field (its texts sorted over their first bytes, then whole), Locate on the data set's
// own integer key with the store's events held back or not, and searches by an integer field in a
// data set of another order (the store's index on that field, its block of equal keys).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "rilpack/NDataSet.h"

using namespace ril;
using rtl::Int64;
using rtl::Null;
using rtl::String;
using rtl::Variant;

namespace {

class IndexedSearchesTest : public testing::Test {
protected:
    void SetUp() override {
        owner = std::make_unique<vcl::TComponent>(nullptr);
        store = new TNDataStore(owner.get());
        store->SetName("LINES");
        store->AddFieldDef("ID", ndtLargeInt);
        store->AddFieldDef("CODE", ndtString, 40);
        store->AddFieldDef("NAME", ndtString, 40);
    }
    void Add(Variant id, Variant code, const String& name) { store->AddRow({id, code, Variant(name)}); }
    TNDataSet* Open(const String& order) {
        auto* d = new TNDataSet(owner.get());
        d->SetDataStore(store);
        d->SetIndexFields(order);
        d->Open();
        return d;
    }
    static std::vector<String> Column(TNDataSet* d, const String& field) {
        std::vector<String> values;
        for (d->First(); !d->Eof(); d->Next())
            values.push_back(d->FieldByName(field)->IsNull() ? String("(null)")
                                                             : d->FieldByName(field)->AsString());
        return values;
    }
    std::unique_ptr<vcl::TComponent> owner;
    TNDataStore* store = nullptr;
};

TEST_F(IndexedSearchesTest, ATextOrderComparesWholeTextsByteByByteEqualTextsInRowOrderNullFirst) {
    // Texts alike in their first sixteen bytes and beyond, shorter ones, bytes above 0x7F (Cyrillic
    // after Latin), an embedded zero byte, Null.
    Add(1, "ABCDEFGHIJKLMNOPQRS2", "a");
    Add(2, "ABCDEFGHIJKLMNOPQRS1", "b");
    Add(3, "ABCDEFGHIJKLMNOP", "c");
    Add(4, Null(), "d");
    Add(5, "Яблоко", "e");
    Add(6, "Zebra", "f");
    Add(7, "ABCDEFGHIJKLMNOPQRS1", "g");  // equal to row 2: after it
    Add(8, String("ABC\0D", 5), "h");
    Add(9, "ABC", "i");
    Add(10, "", "j");
    TNDataSet* d = Open("CODE");
    EXPECT_EQ(Column(d, "NAME"), (std::vector<String>{"d", "j", "i", "h", "c", "b", "g", "a", "f", "e"}));
    // The order follows a change of a key and an appended row.
    ASSERT_TRUE(d->Locate("ID", Variant(Int64(6)), {}));
    d->Edit();
    d->FieldByName("CODE")->SetAsString("A");
    d->Post();
    Add(11, "ABCDEFGHIJKLMNOPQRS0", "k");
    EXPECT_EQ(Column(d, "NAME"),
              (std::vector<String>{"d", "j", "f", "i", "h", "c", "k", "b", "g", "a", "e"}));
}

TEST_F(IndexedSearchesTest, LocateOnTheOwnKeySeesRowsChangedWhileTheStoresEventsAreHeldBack) {
    for (int i = 1; i <= 50; ++i) Add(Variant(Int64(i * 10)), "C", "line " + std::to_string(i));
    TNDataSet* d = Open("ID");
    ASSERT_TRUE(d->Locate("ID", Variant(Int64(200)), {}));
    EXPECT_EQ(d->FieldByName("NAME")->AsString(), "line 20");
    EXPECT_FALSE(d->Locate("ID", Variant(Int64(205)), {}));

    store->BeginUpdate();
    store->SetValue(19, 0, Variant(Int64(205)));  // 200 is gone
    EXPECT_FALSE(d->Locate("ID", Variant(Int64(200)), {}));
    EXPECT_TRUE(d->Lookup("ID", Variant(Int64(200)), "NAME").IsNull());
    store->EndUpdate();
    ASSERT_TRUE(d->Locate("ID", Variant(Int64(205)), {}));
    EXPECT_EQ(d->FieldByName("NAME")->AsString(), "line 20");
    EXPECT_FALSE(d->Locate("ID", Variant(Int64(200)), {}));
}

TEST_F(IndexedSearchesTest, SearchesByIdInAnotherOrderFindTheFirstShownOfEqualKeys) {
    // IDs twice over, the data set ordered by CODE against row order.
    Add(Variant(Int64(7)), "C", "seven, third by code");
    Add(Variant(Int64(5)), "B", "five");
    Add(Variant(Int64(7)), "A", "seven, first by code");
    Add(Null(), "D", "no id");
    Add(Variant(Int64(7)), "B", "seven, second by code");
    TNDataSet* d = Open("CODE");
    EXPECT_EQ(d->Lookup("ID", Variant(Int64(7)), "NAME").AsString(), "seven, first by code");
    ASSERT_TRUE(d->Locate("ID", Variant(Int64(7)), {}));
    EXPECT_EQ(d->FieldByName("NAME")->AsString(), "seven, first by code");
    EXPECT_EQ(d->Lookup("ID", Variant(Int64(5)), "NAME").AsString(), "five");
    EXPECT_TRUE(d->Lookup("ID", Variant(Int64(6)), "NAME").IsNull());
    EXPECT_EQ(d->Lookup("ID", Null(), "NAME").AsString(), "no id");
    EXPECT_TRUE(d->Lookup("ID", Variant(Int64(8)), "NAME").IsNull());  // past every key
    // A range that leaves the first one out finds the next one shown.
    d->SetRange({Variant(String("B"))}, {Variant(String("C"))});
    EXPECT_EQ(d->Lookup("ID", Variant(Int64(7)), "NAME").AsString(), "seven, second by code");
}

}  // namespace
