// The view keys that searches by an integer field run over: their search against a plain one, and
// data sets searched often enough to build them (and the columns looked up beside them), checked
// against a scan of the records shown through row changes, held-back events and multi-field keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "rilpack/NDataSet.h"
#include "rilpack/NViewKeys.h"
#include "rtl/SysUtils.h"

using namespace ril;
using rtl::Int64;
using rtl::Null;
using rtl::String;
using rtl::Variant;

namespace {

// A store of one integer field (Null where the key is absent) and a text field.
struct TKeyStore {
    std::unique_ptr<vcl::TComponent> Owner = std::make_unique<vcl::TComponent>(nullptr);
    TNDataStore* Store = new TNDataStore(Owner.get());
    explicit TKeyStore(const std::vector<std::optional<Int64>>& Keys) {
        Store->AddFieldDef("ID", ndtLargeInt);
        Store->AddFieldDef("NAME", ndtString, 20);
        for (std::size_t i = 0; i < Keys.size(); ++i)
            Store->AddRow({Keys[i] ? Variant(*Keys[i]) : Null(), Variant("n" + rtl::IntToStr(Integer(i)))});
    }
};

TEST(ViewKeys, SearchesFindTheFirstOfEqualKeysAsAPlainSearchDoes) {
    struct TCase {
        const char* Name;
        std::vector<std::optional<Int64>> Keys;  // in view order
        bool InViewOrder;
    };
    std::vector<TCase> cases = {
        {"no records", {}, false},
        {"one record", {5}, true},
        {"only Null", {std::nullopt, std::nullopt}, true},
        {"a block and one more, sorted", {1, 2, 3, 4, 5, 6, 7, 8, 9}, true},
        {"unsorted with Null and repeats", {7, std::nullopt, 3, 7, -2, 3, std::nullopt, 100, 7, 0}, false},
    };
    TCase many{"many repeats across blocks", {}, false};
    for (int i = 0; i < 70; ++i)
        many.Keys.push_back(i % 9 == 0 ? std::optional<Int64>() : Int64((i * 37) % 11));
    cases.push_back(many);
    TCase sorted{"sorted, Null first, blocks of repeats", {std::nullopt, std::nullopt}, true};
    for (int i = 0; i < 41; ++i) sorted.Keys.push_back(Int64(i / 3));
    cases.push_back(sorted);
    // Enough records for several blocks of samples, some keys absent.
    TCase large{"large, unsorted", {}, false};
    TCase largeSorted{"large, sorted", {std::nullopt}, true};
    for (int i = 0; i < 700; ++i) {
        large.Keys.push_back(i % 50 == 0 ? std::optional<Int64>() : Int64((i * 7919) % 97));
        largeSorted.Keys.push_back(Int64(i / 7 + (i / 7) / 10));
    }
    cases.push_back(large);
    cases.push_back(largeSorted);

    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TKeyStore s(c.Keys);
        // The view: every row, in reverse store order when the order need not be kept.
        std::vector<Integer> view;
        for (std::size_t i = 0; i < c.Keys.size(); ++i)
            view.push_back(c.InViewOrder ? Integer(i) : Integer(c.Keys.size() - 1 - i));
        TNViewKeys keys;
        keys.Build(*s.Store, 0, view, c.InViewOrder);
        ASSERT_EQ(keys.Count(), view.size());
        // A plain search: the first view index with the key.
        auto keyAt = [&](std::size_t v) { return c.Keys[static_cast<std::size_t>(view[v])]; };
        for (Int64 probe = -3; probe <= 101; ++probe) {
            for (const bool null : {false, true}) {
                if (null && probe != 0) continue;
                std::optional<Int64> want = null ? std::optional<Int64>() : std::optional<Int64>(probe);
                Integer expected = -1;
                for (std::size_t v = 0; v < view.size() && expected < 0; ++v)
                    if (keyAt(v) == want) expected = Integer(v);
                const std::size_t pos = keys.LowerBound(null, probe);
                ASSERT_LE(pos, keys.Count());
                if (expected < 0) {
                    EXPECT_FALSE(pos < keys.Count() && keys.Holds(pos, null, probe)) << probe;
                    continue;
                }
                ASSERT_TRUE(pos < keys.Count() && keys.Holds(pos, null, probe)) << probe;
                const TNViewKeys::TRecord& r = keys.Record(pos);
                EXPECT_EQ(r.View, expected) << probe;
                EXPECT_EQ(r.Row, view[static_cast<std::size_t>(expected)]);
                EXPECT_EQ(r.RowID, s.Store->GetRowID(r.Row));
            }
        }
        // A column, once asked for often enough, holds the items in the keys' order.
        const std::vector<TNRowItem>* column = nullptr;
        for (int i = 0; i < 100 && !column; ++i) column = keys.Column(*s.Store, 1);
        ASSERT_NE(column, nullptr);
        ASSERT_EQ(column->size(), keys.Count());
        for (std::size_t p = 0; p < keys.Count(); ++p)
            EXPECT_EQ((*column)[p].AsString(), s.Store->GetItem(keys.Record(p).Row, 1).AsString());
    }
}

// ---- Data sets searched often -----------------------------------------------------------------------

class OftenSearchedTest : public testing::Test {
protected:
    void SetUp() override { MakeStore(); }
    // A fresh store (and owner: the data sets over the last one go with it).
    void MakeStore() {
        owner = std::make_unique<vcl::TComponent>(nullptr);
        store = new TNDataStore(owner.get());
        store->SetName("LINES");
        store->AddFieldDef("ID", ndtLargeInt);
        store->AddFieldDef("BUDGET_ID", ndtInteger);
        store->AddFieldDef("CODE", ndtString, 20);
        store->AddFieldDef("NAME", ndtString, 40);
        // IDs repeated and some Null, codes against the IDs' order.
        for (int i = 0; i < cRows; ++i) {
            const Variant id = i % 17 == 0 ? Null() : Variant(Int64((i * 7919) % 150));
            store->AddRow({id, Variant(Int64(i % 3)), Variant(rtl::Format("C%.4d", (i * 31) % 97)),
                           Variant("line " + rtl::IntToStr(i))});
        }
    }
    TNDataSet* Open(const String& order) {
        auto* d = new TNDataSet(owner.get());
        d->SetDataStore(store);
        d->SetIndexFields(order);
        d->Open();
        return d;
    }
    // The first record shown whose fields hold the values (Null for Null), by a walk of the records.
    struct TExpected {
        Integer RecNo = 0;  // 0: none
        String Name;
        Integer RowID = -1;
    };
    static TExpected Scan(TNDataSet* d, const std::vector<Variant>& id, const std::vector<Variant>& budget) {
        TExpected e;
        Integer recNo = 1;
        for (d->First(); !d->Eof(); d->Next(), ++recNo) {
            auto same = [](vcl::TField* f, const Variant& v) {
                return v.IsNull() ? f->IsNull() : !f->IsNull() && f->AsLargeInt() == v.AsInt64();
            };
            if (!same(d->FieldByName("ID"), id[0])) continue;
            if (!budget.empty() && !same(d->FieldByName("BUDGET_ID"), budget[0])) continue;
            e.RecNo = recNo;
            e.Name = d->FieldByName("NAME")->AsString();
            e.RowID = d->GetRowID();
            return e;
        }
        return e;
    }
    // Many searches of every key (and of some absent ones), each against the walk.
    void CheckSearches(TNDataSet* d) {
        for (int round = 0; round < 3; ++round) {
            for (Int64 k = -2; k < 152; ++k) {
                const Variant key = k == -2 ? Null() : Variant(k);
                SCOPED_TRACE("key " + (key.IsNull() ? String("Null") : rtl::IntToStr(k)));
                if (round < 2) {
                    const Variant name = d->Lookup("ID", key, "NAME");
                    // The walk below moves the cursor; the searches are made first.
                    const bool located = d->Locate("ID", key, {});
                    const Integer recNo = located ? d->RecNo() : 0;
                    const String locatedName = located ? d->FieldByName("NAME")->AsString() : String();
                    const Integer rowID = located ? d->GetRowID() : -1;
                    const TExpected e = Scan(d, {key}, {});
                    EXPECT_EQ(recNo, e.RecNo);
                    EXPECT_EQ(locatedName, e.Name);
                    EXPECT_EQ(rowID, e.RowID);
                    if (e.RecNo == 0)
                        EXPECT_TRUE(name.IsNull());
                    else
                        EXPECT_EQ(name.AsString(), e.Name);
                } else {
                    const Variant budget = Variant(Int64(k & 1));
                    const Variant both =
                        d->Lookup("ID;BUDGET_ID", rtl::VarArrayOf({key, budget}), "NAME;CODE");
                    const TExpected e = Scan(d, {key}, {budget});
                    if (e.RecNo == 0)
                        EXPECT_TRUE(both.IsNull());
                    else
                        EXPECT_EQ(both[0].AsString(), e.Name);
                }
            }
        }
    }
    static constexpr int cRows = 400;
    std::unique_ptr<vcl::TComponent> owner;
    TNDataStore* store = nullptr;
};

TEST_F(OftenSearchedTest, SearchesByIdAgreeWithAWalkOfTheRecordsThroughRowChanges) {
    for (const char* order : {"CODE", "ID", "", "NAME;ID"}) {
        SCOPED_TRACE(String("ordered by ") + order);
        MakeStore();
        TNDataSet* d = Open(order);
        CheckSearches(d);
        // An appended row whose ID is new, one whose ID is taken, a changed ID and name, a deleted row.
        store->AddRow({Variant(Int64(151)), Variant(Int64(1)), Variant("A0000"), Variant("appended")});
        store->AddRow({Variant(Int64(3)), Variant(Int64(0)), Variant("A0001"), Variant("appended too")});
        ASSERT_TRUE(d->Locate("ID", Variant(Int64(5)), {}));
        d->Edit();
        d->FieldByName("ID")->SetAsLargeInt(149);
        d->FieldByName("NAME")->SetAsString("edited");
        d->Post();
        ASSERT_TRUE(d->Locate("ID", Variant(Int64(7)), {}));
        d->Delete();
        CheckSearches(d);
        // Rows changed while the store holds its events back.
        store->BeginUpdate();
        store->SetValue(10, 0, Variant(Int64(150)));
        store->SetValue(11, 3, Variant("renamed while held"));
        store->SetValue(12, 0, Null());
        CheckSearches(d);
        store->EndUpdate();
        CheckSearches(d);
    }
}

TEST_F(OftenSearchedTest, AFilteredDataSetFindsOnlyTheRecordsItShows) {
    TNDataSet* d = new TNDataSet(owner.get());
    d->SetDataStore(store);
    d->SetIndexFields("CODE");
    d->OnFilterRecord = [](vcl::TDataSet* ds, bool& accept) {
        accept = ds->FieldByName("BUDGET_ID")->AsInteger() != 1;
    };
    d->SetFiltered(true);
    d->Open();
    CheckSearches(d);
    d->SetRange({Variant("C0010")}, {Variant("C0060")});
    CheckSearches(d);
}

TEST_F(OftenSearchedTest, ACalculatedKeyThatSearchesAndChangesTheRowsMeanwhileIsCheckedOnTheRowsFound) {
    // Ordered by ID, a calculated key ("ID" read again through a Lookup of the same data set) and,
    // once, a row appended while a search computes it: the keys searched go away under the search.
    TNDataSet* d = new TNDataSet(owner.get());
    d->SetDataStore(store);
    for (const char* name : {"ID", "BUDGET_ID", "CODE", "NAME"}) {
        const Integer i = store->GetFieldIndex(name);
        CreateFieldForStoreField(store->FieldDefs()[i], owner.get())->SetDataSet(d);
    }
    auto* same = vcl::NewField<vcl::TWideStringField>(owner.get(), d, "SAME");
    same->SetFieldKind(vcl::fkCalculated);
    bool append = false;
    d->OnCalcFields = [&](vcl::TDataSet* ds) {
        const Variant id = ds->FieldByName("ID")->AsVariant();
        if (append) {
            append = false;
            store->AddRow(
                {Variant(Int64(500)), Variant(Int64(0)), Variant("B0000"), Variant("added meanwhile")});
        }
        const Variant name = id.IsNull() ? Variant() : d->Lookup("ID", id, "NAME");
        ds->FieldByName("SAME")->SetAsString(name.IsNull() ? String("-") : name.AsString());
    };
    d->SetIndexFields("ID");
    d->Open();
    for (int round = 0; round < 2; ++round) {
        for (Int64 k = 0; k < 150; ++k) {
            SCOPED_TRACE("key " + rtl::IntToStr(k));
            if (round == 1 && k == 75) append = true;
            const Variant first = d->Lookup("ID", Variant(k), "NAME");
            const bool found = d->Locate("ID;SAME", rtl::VarArrayOf({Variant(k), first}), {});
            EXPECT_EQ(found, !first.IsNull());
            if (found) {
                EXPECT_EQ(d->FieldByName("ID")->AsLargeInt(), k);
            }
        }
    }
    EXPECT_EQ(d->Lookup("ID", Variant(Int64(500)), "NAME").AsString(), "added meanwhile");
}

TEST_F(OftenSearchedTest, AKeyOfAnyFormTheFieldTakesFindsWhatItsIntegerFinds) {
    // Integers go straight to the view keys; texts, whole numbers of other types and the like are
    // converted first, and a value the field cannot hold finds nothing.
    struct TForm {
        const char* Name;
        Variant (*Of)(Int64);
        bool Finds;
    };
    const TForm forms[] = {
        {"Int64", [](Int64 k) { return Variant(k); }, true},
        {"Integer", [](Int64 k) { return Variant(static_cast<Integer>(k)); }, true},
        {"text", [](Int64 k) { return Variant(rtl::IntToStr(k)); }, true},
        {"double", [](Int64 k) { return Variant(static_cast<double>(k)); }, true},
        {"currency", [](Int64 k) { return Variant(rtl::Currency(k)); }, true},
        {"fraction", [](Int64 k) { return Variant(static_cast<double>(k) + 0.5); }, false},
        {"not a number", [](Int64 k) { return Variant("x" + rtl::IntToStr(k)); }, false},
    };
    for (const char* order : {"CODE", "ID"}) {
        TNDataSet* d = Open(order);
        // Enough searches for the keys of ID to be built in either order.
        for (int round = 0; round < 2; ++round)
            for (Int64 k = 0; k < 150; ++k) {
                for (const char* field : {"ID", "BUDGET_ID"}) {
                    const Int64 key = std::string(field) == "ID" ? k : k % 4;
                    const bool exists = d->Locate(field, Variant(key), {});
                    const Integer recNo = exists ? d->RecNo() : 0;
                    const Variant name = d->Lookup(field, Variant(key), "NAME");
                    for (const TForm& form : forms) {
                        SCOPED_TRACE(String("ordered by ") + order + ", " + field + " " + rtl::IntToStr(key) +
                                     " as " + form.Name);
                        const bool located = d->Locate(field, form.Of(key), {});
                        EXPECT_EQ(located, exists && form.Finds);
                        if (located) {
                            EXPECT_EQ(d->RecNo(), recNo);
                        }
                        const Variant found = d->Lookup(field, form.Of(key), "NAME");
                        if (exists && form.Finds)
                            EXPECT_EQ(found.AsString(), name.AsString());
                        else
                            EXPECT_TRUE(found.IsNull());
                    }
                }
            }
    }
}

}  // namespace
