// TNDataSet over TNDataStore: order, ranges, Locate and Lookup, filters and SoftRefresh, row ids,
// store events reaching open data sets, fetching and refreshing through the scripted server.
#include "rilpack/NDataSet.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <typeinfo>

#include "rilpack/Servintf.h"
#include "rtl/SysUtils.h"
#include "testkit/ScriptedServer.h"

using namespace ril;
using rtl::Null;
using rtl::VarArrayOf;
using testing::ElementsAre;
using vcl::loCaseInsensitive;
using vcl::loPartialKey;
using vcl::TBookmark;
using vcl::TLocateOptions;

namespace {

// Runs data sets over a shared in-memory store of five rows, whose row order 30, 10, 20, 50, 40
// differs from their ID order, so that a result tells which order produced it. The store holds the
// values and the indexes and reports changes; each data set adds its own order, range, filter and
// cursor on top. Most tests change one side and read the other. A second fixture further down puts
// a scripted server behind the store, so that opening and refreshing fetch rows.
class NDataSetTest : public testing::Test {
protected:
    void SetUp() override {
        owner = std::make_unique<vcl::TComponent>(nullptr);
        store = new TNDataStore(owner.get());
        store->SetName("ESTIMATE");
        store->AddFieldDef("ID", ndtLargeInt);
        store->AddFieldDef("BUDGET_ID", ndtLargeInt);
        store->AddFieldDef("CODE", ndtString, 10);
        store->AddFieldDef("CAPTION", ndtString, 100);
        store->AddFieldDef("AMOUNT", ndtCurrency);
        // Row order is not ID order.
        Add(30, 1, "0102", "Образование", "5");
        Add(10, 2, "0101", "Здравоохранение", "1.5");
        Add(20, 1, "0101", "здравоохранение", "");
        Add(50, 2, "0103", "Культура", "7");
        Add(40, 1, "0103", "Спорт", "2");
        ds = NewDataSet("cds");
    }
    // Writes to the store directly, not through a data set, so open data sets learn of the row
    // from the store alone. An empty amount leaves AMOUNT null, which the searches for null rely
    // on.
    void Add(rtl::Int64 id, rtl::Int64 budget, const String& code, const String& caption,
             const String& amount) {
        store->AddRow({Variant(id), Variant(budget), Variant(code), Variant(caption), Variant(amount)});
    }
    // Returns the data set closed, so a test can still set its order, range or filter before
    // opening. The name matters, as the error texts checked below begin with it.
    TNDataSet* NewDataSet(const String& name) {
        auto* d = new TNDataSet(owner.get());
        d->SetName(name);
        d->SetDataStore(store);
        return d;
    }
    // Walks the whole data set and gives the IDs in its present order, then goes back to the
    // record it started from, so tests can call it between two checks of the cursor. Controls are
    // disabled during the walk so that bound ones do not follow it. The bookmark is tested before
    // use, since an empty data set has no record to return to.
    std::vector<rtl::Int64> Ids(vcl::TDataSet* d = nullptr) {
        if (!d) d = ds;
        std::vector<rtl::Int64> ids;
        TBookmark b = d->GetBookmark();
        d->DisableControls();
        for (d->First(); !d->Eof(); d->Next()) ids.push_back(d->FieldByName("ID")->AsLargeInt());
        if (b.Assigned() && d->BookmarkValid(b)) d->GotoBookmark(b);
        d->EnableControls();
        return ids;
    }
    rtl::Int64 CurrentId() { return ds->FieldByName("ID")->AsLargeInt(); }

    // Owns the store and the data sets; the two pointers below only refer to them.
    std::unique_ptr<vcl::TComponent> owner;
    TNDataStore* store = nullptr;
    TNDataSet* ds = nullptr;
};

// ---- Order and ranges -----------------------------------------------------------------------------

TEST_F(NDataSetTest, IndexFieldsOrderTheRecordsThroughTheStoreIndex) {
    ds->Open();
    EXPECT_THAT(Ids(), ElementsAre(30, 10, 20, 50, 40));  // row order
    ds->SetIndexFields("ID");
    EXPECT_THAT(Ids(), ElementsAre(10, 20, 30, 40, 50));
    // SetUp defines no index, so the one found here came with the index fields.
    EXPECT_NE(store->IndexDefs().FindKey("ID", false), nullptr);
    // Budget 1 comes first with codes 0101, 0102, 0103 in rows 20, 30, 40, then budget 2 with 0101
    // and 0103 in rows 10 and 50.
    ds->SetIndexFieldNames("BUDGET_ID;CODE");
    EXPECT_EQ(ds->IndexFields(), "BUDGET_ID;CODE");
    EXPECT_THAT(Ids(), ElementsAre(20, 30, 40, 10, 50));  // equal keys keep row order
    // The cursor stays on its record when the order changes.
    ds->Locate("ID", Variant(40), {});
    ds->SetIndexFields("ID");
    EXPECT_EQ(CurrentId(), 40);
    // Record numbers count from 1: 40 is the fourth of 10, 20, 30, 40, 50.
    EXPECT_EQ(ds->RecNo(), 4);
    try {
        ds->SetIndexFields("ID;NOPE");
        FAIL();
    } catch (const ENError& e) {
        EXPECT_STREQ(e.what(), "Field \"NOPE\" was not found in DataStore \"ESTIMATE\".");
    }
    // The failed call left the former order in force, although its first field name was a good
    // one.
    EXPECT_EQ(ds->IndexFields(), "ID");
    EXPECT_THAT(Ids(), ElementsAre(10, 20, 30, 40, 50));
}

// One range and the IDs expected in it, in index order. Low and High give values for the leading
// index fields; either may be shorter than the index, and an empty one leaves its end open.
struct TRangeCase {
    const char* Name;
    std::vector<Variant> Low, High;
    std::vector<rtl::Int64> Ids;
};

// The index orders the rows 20, 30, 40, 10, 50. Both ends are inclusive, and a bound with fewer
// values than the index compares just those leading fields, so {1} to {1} takes all of budget 1.
// Bounds are compared as a whole, not field by field: from (1, 0102) to (2, 0101) come 30, 40 and
// 10, though 40 has a code above both.
TEST_F(NDataSetTest, RangesRestrictTheLeadingIndexFields) {
    ds->SetIndexFields("BUDGET_ID;CODE;ID");
    ds->Open();
    const TRangeCase cases[] = {
        {"prefix of one field", {Variant(1)}, {Variant(1)}, {20, 30, 40}},
        {"prefix as text", {Variant("2")}, {Variant("2")}, {10, 50}},
        {"two fields", {Variant(1), Variant("0101")}, {Variant(1), Variant("0102")}, {20, 30}},
        {"between", {Variant(1), Variant("0102")}, {Variant(2), Variant("0101")}, {30, 40, 10}},
        {"all three",
         {Variant(2), Variant("0103"), Variant(50)},
         {Variant(2), Variant("0103"), Variant(50)},
         {50}},
        {"open low", {}, {Variant(1)}, {20, 30, 40}},
        {"open high", {Variant(2)}, {}, {10, 50}},
        {"no such budget", {Variant(9)}, {Variant(9)}, {}},
        {"low above high", {Variant(2)}, {Variant(1)}, {}},
        {"not convertible", {Variant("abc")}, {Variant("abc")}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each range replaces the one before it, with no CancelRange in between.
        ds->SetRange(c.Low, c.High);
        // A range stays active even when it holds nothing: reversed bounds, or a value that does
        // not convert, give an empty data set and no error.
        EXPECT_TRUE(ds->RangeActive());
        EXPECT_EQ(ds->RecordCount(), static_cast<Integer>(c.Ids.size()));
        if (!c.Ids.empty()) {
            EXPECT_EQ(ds->RecNo(), 1);  // at the first record of the range
            EXPECT_EQ(CurrentId(), c.Ids.front());
        }
        EXPECT_EQ(Ids(), c.Ids);
    }
    ds->SetRange({Variant(1)}, {Variant(1)});
    // Puts the cursor on 40, so that a cursor kept after the range is removed can be told from one
    // sent back to the first record, 20.
    ds->Last();
    ds->SetRange({}, {});  // empty arrays remove it
    EXPECT_FALSE(ds->RangeActive());
    EXPECT_EQ(ds->RecordCount(), 5);
    EXPECT_EQ(CurrentId(), 40);  // the cursor stays
    ds->SetRange({Variant(2)}, {Variant(2)});
    ds->CancelRange();
    EXPECT_EQ(ds->RecordCount(), 5);
    ds->SetRange({Variant(2)}, {Variant(2)});
    ds->SetIndexFields("ID");  // a new order keeps no range
    EXPECT_FALSE(ds->RangeActive());
    EXPECT_EQ(ds->RecordCount(), 5);
}

TEST_F(NDataSetTest, RangeErrors) {
    ds->Open();
    try {
        ds->SetRange({Variant(1)}, {Variant(1)});
        FAIL();
    } catch (const vcl::EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "cds: A range needs index fields");
    }
    ds->SetIndexFields("ID");
    try {
        // Two low values against an index of one field: one side being too long is enough for the
        // refusal.
        ds->SetRange({Variant(1), Variant(2)}, {Variant(1)});
        FAIL();
    } catch (const vcl::EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "cds: Too many range values for the index fields 'ID'");
    }
    EXPECT_FALSE(ds->RangeActive());
}

// The range is kept while the data set is closed and takes effect on opening. The index fields
// have to come first, because a new order drops the range.
TEST_F(NDataSetTest, ARangeSetBeforeOpeningAppliesWhenOpened) {
    ds->SetIndexFields("BUDGET_ID");
    ds->SetRange({Variant(2)}, {Variant(2)});
    ds->Open();
    EXPECT_THAT(Ids(), ElementsAre(10, 50));
}

// ---- Locate and Lookup ------------------------------------------------------------------------------

struct TSearchCase {
    // Shown in the trace of a failure. One name is also compared in the test to choose a separate
    // check, so the two texts must change together.
    const char* Name;
    // Names are separated by semicolons.
    const char* Fields;
    // A single value for one field, or an array with one value for each field named.
    Variant Values;
    TLocateOptions Options;
    rtl::Int64 Found;  // 0: none
};

// The parameter is the list of index fields that orders the data set.
class LocateTest : public NDataSetTest, public testing::WithParamInterface<const char*> {};

// Runs the whole table under each order, so an expected ID must not depend on the order. The one
// exception is code 0101 alone, which both 10 and 20 carry; its answer is worked out from the
// order in force.
TEST_P(LocateTest, LocateMovesAndLookupDoesNot) {
    // Each case runs over a data set ordered by GetParam(), so that index search and scan agree.
    ds->SetIndexFields(GetParam());
    // Gives the store an index on CODE even when the data set is ordered otherwise. A search by
    // CODE must still give the first match in the data set's order, not in the index's.
    store->IndexDefs().Add("CODE");
    ds->Open();
    const TSearchCase cases[] = {
        {"id", "ID", Variant(40), {}, 40},
        {"id as text", "ID", Variant("40"), {}, 40},
        {"id as one-element array", "ID", VarArrayOf({Variant(10)}), {}, 10},
        {"id absent", "ID", Variant(41), {}, 0},
        {"id that does not convert", "ID", Variant("4x"), {}, 0},
        {"code: first in the data set's order", "CODE", Variant("0101"), {}, 0},
        {"code and budget", "CODE;BUDGET_ID", VarArrayOf({Variant("0101"), Variant("1")}), {}, 20},
        {"budget and code", "BUDGET_ID;CODE", VarArrayOf({Variant(2), Variant("0103")}), {}, 50},
        {"three fields none",
         "BUDGET_ID;CODE;ID",
         VarArrayOf({Variant(2), Variant("0103"), Variant(10)}),
         {},
         0},
        {"caption exact", "CAPTION", Variant("здравоохранение"), {}, 20},
        {"caption case-insensitive", "CAPTION", Variant("КУЛЬТУРА"), {loCaseInsensitive}, 50},
        {"caption case differs", "CAPTION", Variant("КУЛЬТУРА"), {}, 0},
        {"caption partial", "CAPTION", Variant("Спо"), {loPartialKey}, 40},
        {"caption partial case-sensitive", "CAPTION", Variant("спо"), {loPartialKey}, 0},
        {"caption partial and case",
         "CAPTION;BUDGET_ID",
         VarArrayOf({Variant("ЗДРАВ"), Variant(1)}),
         {loPartialKey, loCaseInsensitive},
         20},
        {"options leave numbers exact", "ID", Variant("4"), {loPartialKey}, 0},
        {"null matches null", "AMOUNT", Null(), {}, 20},
        {"currency as text", "AMOUNT", Variant("1.50"), {}, 10},
        {"field names ignore case and blanks",
         "code; budget_id",
         VarArrayOf({Variant("0102"), Variant(1)}),
         {},
         30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts from the first record, so the cursor left by the case before does not
        // count.
        ds->First();
        const rtl::Int64 before = CurrentId();
        Variant looked = ds->Lookup(c.Fields, c.Values, "ID");
        EXPECT_EQ(CurrentId(), before);  // Lookup never moves
        bool found = ds->Locate(c.Fields, c.Values, c.Options);
        if (String(c.Name) == "code: first in the data set's order") {
            // the first record with that code in the data set's own order
            ASSERT_TRUE(found);
            // Ids() returns to the record it started from, so CurrentId() below still tells where
            // Locate stopped.
            std::vector<rtl::Int64> ids = Ids();
            rtl::Int64 first = 0;
            for (rtl::Int64 id : ids)
                if (first == 0 && (id == 10 || id == 20)) first = id;
            // Under ID this is 10; under BUDGET_ID;CAPTION it is 20, whose budget 1 sorts before
            // the budget 2 of 10.
            EXPECT_EQ(CurrentId(), first);
            EXPECT_EQ(looked.AsInt64(), first);
            // The 0 in the table does not mean "none" for this case, so the general checks below
            // must be skipped.
            continue;
        }
        EXPECT_EQ(found, c.Found != 0);
        EXPECT_EQ(CurrentId(), found ? c.Found : before);  // no move when not found
        // Lookup takes no options, so its result can be held against the table only where the case
        // passes none.
        if (c.Options.Empty()) {
            if (c.Found)
                EXPECT_EQ(looked.AsInt64(), c.Found);
            else
                EXPECT_TRUE(looked.IsNull());
        }
    }
}

// The empty string leaves the rows in row order. The other lists begin with different fields, so
// the same search meets a fitting index in one run and not in another.
INSTANTIATE_TEST_SUITE_P(Orders, LocateTest,
                         testing::Values("", "ID", "CODE;ID", "CAPTION", "BUDGET_ID;CAPTION", "AMOUNT;ID"));

TEST_F(NDataSetTest, LookupGivesOneValueOrAnArrayOfTheResultFields) {
    ds->Open();
    Variant both = ds->Lookup("ID", Variant(50), "CODE;CAPTION");
    ASSERT_TRUE(both.IsArray());
    EXPECT_EQ(both[0].AsString(), "0103");
    EXPECT_EQ(both[1].AsString(), "Культура");
    // A single result field comes back as a plain value of the field's own type, not as an array
    // and not as the text the row was added with.
    EXPECT_EQ(ds->Lookup("ID", Variant(50), "AMOUNT").VarType(), rtl::varCurrency);
    EXPECT_TRUE(ds->Lookup("ID", Variant(20), "AMOUNT").IsNull());
    try {
        // One value for two key fields is refused, not matched against the first field alone.
        ds->Lookup("ID;CODE", Variant(50), "ID");
        FAIL();
    } catch (const vcl::EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "cds: 2 key values expected for 'ID;CODE'");
    }
    // A field name that does not exist raises, whereas a value that is not found gives null or
    // false.
    EXPECT_THROW(ds->Lookup("ID", Variant(50), "NOPE"), vcl::EDatabaseError);
    EXPECT_THROW(ds->Locate("NOPE", Variant(50), {}), vcl::EDatabaseError);
    ds->Close();
    EXPECT_THROW(ds->Lookup("ID", Variant(50), "ID"), vcl::EDatabaseError);
}

TEST_F(NDataSetTest, LocateAndLookupSeeOnlyTheRecordsShown) {
    ds->SetIndexFields("BUDGET_ID;ID");
    ds->Open();
    ds->SetRange({Variant(1)}, {Variant(1)});
    // Rows 10 and 50 do have budget 2, but they lie outside the range.
    EXPECT_FALSE(ds->Locate("BUDGET_ID", Variant(2), {}));
    // Of the rows 20, 30 and 40 in the range, 20 comes first by ID.
    EXPECT_EQ(ds->Lookup("BUDGET_ID", Variant(1), "ID").AsInt64(), 20);
    EXPECT_FALSE(ds->Locate("ID", Variant(10), {}));
    EXPECT_TRUE(ds->Lookup("ID", Variant(10), "CODE").IsNull());
    EXPECT_TRUE(ds->Locate("ID", Variant(40), {}));
    ds->CancelRange();
    ds->OnFilterRecord = [](vcl::TDataSet* DataSet, bool& Accept) {
        // The comparison is strict, so 40 with exactly 2 is refused along with 10 at 1.5 and 20
        // with no amount. That leaves 30 at 5 and 50 at 7.
        Accept = DataSet->FieldByName("AMOUNT")->AsCurrency() > rtl::Currency(2);
    };
    ds->SetFiltered(true);
    EXPECT_THAT(Ids(), ElementsAre(30, 50));
    EXPECT_FALSE(ds->Locate("ID", Variant(40), {}));
    EXPECT_EQ(ds->Lookup("CODE", Variant("0103"), "ID").AsInt64(), 50);  // not 40, which is filtered out
}

// A Lookup that finds nothing calls the handler, which may add the row and ask for a second
// search. The flag comes in false each time, and the second search does not call the handler
// again, so a handler that keeps asking to try again cannot make it loop.
TEST_F(NDataSetTest, LookupOfAMissingRecordAsksOnceAndMayTryAgain) {
    ds->Open();
    std::vector<String> asked;
    ds->OnLookupNotFoound = [&](TNDataSet* ADataSet, const String& AColumns, bool& ATryAgain) {
        asked.push_back(AColumns);
        EXPECT_EQ(ADataSet, ds);
        EXPECT_FALSE(ATryAgain);
        if (AColumns == "CODE") {  // as a module refreshes its store from the server
            Add(60, 3, "0999", "Новая", "");
            ATryAgain = true;
        }
    };
    EXPECT_EQ(ds->Lookup("CODE", Variant("0999"), "ID").AsInt64(), 60);
    EXPECT_THAT(asked, ElementsAre("CODE"));
    EXPECT_TRUE(ds->Lookup("ID", Variant(99), "CODE").IsNull());
    EXPECT_THAT(asked, ElementsAre("CODE", "ID"));
    EXPECT_TRUE(ds->Lookup("CODE", Variant("0888"), "ID").IsNull());  // tried again once, still none
    EXPECT_EQ(asked.size(), 3u);
    EXPECT_FALSE(ds->Locate("CODE", Variant("0777"), {}));  // Locate does not ask
    EXPECT_EQ(asked.size(), 3u);
    // A lookup that finds its record does not call the handler either.
    ds->Lookup("ID", Variant(10), "CODE");
    EXPECT_EQ(asked.size(), 3u);
}

// LABEL is no store column; the handler builds it from CODE. While Lookup computes it for another
// row, FieldByName and GetRowID inside the handler must answer for that row, and the current
// record, 30, must keep its own computed value.
TEST_F(NDataSetTest, LookupOfACalculatedResultComputesItForThatRecord) {
    auto* id = vcl::NewField<vcl::TLargeintField>(owner.get(), ds, "ID");
    vcl::NewField<vcl::TWideStringField>(owner.get(), ds, "CODE");
    auto* label = vcl::NewField<vcl::TWideStringField>(owner.get(), ds, "LABEL");
    label->SetFieldKind(vcl::fkCalculated);
    std::vector<Integer> rowIds;
    ds->OnCalcFields = [&](vcl::TDataSet* DataSet) {
        rowIds.push_back(static_cast<TNDataSet*>(DataSet)->GetRowID());
        DataSet->FieldByName("LABEL")->SetAsString("#" + DataSet->FieldByName("CODE")->AsString());
    };
    ds->Open();
    EXPECT_EQ(label->AsString(), "#0102");
    // Drops the row ids recorded while opening, so that the check below sees only the work done by
    // Lookup.
    rowIds.clear();
    EXPECT_EQ(ds->Lookup("ID", Variant(40), "LABEL").AsString(), "#0103");
    EXPECT_THAT(rowIds, ElementsAre(store->GetRowID(4)));  // computed for the row looked up
    EXPECT_EQ(label->AsString(), "#0102");                 // the current record's value stays
    EXPECT_EQ(id->AsLargeInt(), 30);
    // A calculated key field is compared after computing it.
    EXPECT_TRUE(ds->Locate("LABEL", Variant("#0103"), {}));
    // Both 50 and 40 have code 0103, hence the same label; 50 comes first in row order.
    EXPECT_EQ(id->AsLargeInt(), 50);
}

// ---- Filters ---------------------------------------------------------------------------------------

TEST_F(NDataSetTest, FilteredRecordsAndSoftRefresh) {
    // The filter reads this set, so changing it changes what the filter would answer, but the
    // records shown stay the same until SoftRefresh runs the filter again.
    std::set<rtl::Int64> hidden = {20};
    std::vector<vcl::TDataSetState> states;
    std::vector<Integer> filterRowIds;
    ds->OnFilterRecord = [&](vcl::TDataSet* DataSet, bool& Accept) {
        // During the filter call the state is dsFilter, and the fields and GetRowID belong to the
        // record under test, not to the one under the cursor. The state is back to dsBrowse
        // afterwards.
        states.push_back(DataSet->State());
        filterRowIds.push_back(static_cast<TNDataSet*>(DataSet)->GetRowID());
        Accept = hidden.count(DataSet->FieldByName("ID")->AsLargeInt()) == 0;
    };
    ds->Open();
    EXPECT_EQ(ds->RecordCount(), 5);  // not filtered yet
    ds->SetFiltered(true);
    EXPECT_THAT(Ids(), ElementsAre(30, 10, 50, 40));
    EXPECT_EQ(states.front(), vcl::dsFilter);
    EXPECT_EQ(filterRowIds.front(), store->GetRowID(0));
    EXPECT_EQ(ds->State(), vcl::dsBrowse);
    ds->Locate("ID", Variant(50), {});
    hidden = {20, 30, 10};
    EXPECT_EQ(ds->RecordCount(), 4);  // the filter runs when asked to
    ds->SoftRefresh();
    EXPECT_THAT(Ids(), ElementsAre(50, 40));
    EXPECT_EQ(CurrentId(), 50);  // the cursor stays on its record
    // 50 was the first of the two records left, so once it is hidden the cursor stands at position
    // 1, which is now 30.
    hidden = {50};
    ds->SoftRefresh();
    EXPECT_THAT(Ids(), ElementsAre(30, 10, 20, 40));
    EXPECT_EQ(ds->RecNo(), 1);  // its record went: the same position
    ds->SetFiltered(false);
    EXPECT_EQ(ds->RecordCount(), 5);
    ds->OnFilterRecord = nullptr;
    ds->SetFiltered(true);  // filtered without a filter: every record
    EXPECT_EQ(ds->RecordCount(), 5);
}

// TWICE has to be computed for each record before the filter reads it. The amounts 5 and 7 double
// to 10 and 14, which keeps 30 and 50; 1.5 and 2 give 3 and 4 and fall out.
TEST_F(NDataSetTest, AFilterSeesTheCalculatedValuesOfTheRecordItTests) {
    vcl::NewField<vcl::TLargeintField>(owner.get(), ds, "ID");
    vcl::NewField<vcl::TCurrencyField>(owner.get(), ds, "AMOUNT");
    auto* twice = vcl::NewField<vcl::TCurrencyField>(owner.get(), ds, "TWICE");
    twice->SetFieldKind(vcl::fkCalculated);
    ds->OnCalcFields = [](vcl::TDataSet* DataSet) {
        rtl::Currency a = DataSet->FieldByName("AMOUNT")->AsCurrency();
        DataSet->FieldByName("TWICE")->SetAsCurrency(a + a);
    };
    ds->OnFilterRecord = [](vcl::TDataSet* DataSet, bool& Accept) {
        // The filter already runs during Open, and the data set has to count as active by then.
        EXPECT_TRUE(DataSet->Active());
        Accept = DataSet->FieldByName("TWICE")->AsCurrency() >= rtl::Currency(10);
    };
    ds->SetFiltered(true);
    ds->Open();  // filtered from the start
    EXPECT_THAT(Ids(), ElementsAre(30, 50));
    EXPECT_EQ(twice->AsString(), "10");
    ds->Last();
    EXPECT_EQ(twice->AsString(), "14");
    ds->Edit();
    ds->FieldByName("AMOUNT")->SetAsString("1");
    ds->Close();  // closing drops the pending edit
    // Row 3 is ID 50, the record being edited, and field 4 is AMOUNT: the 1 set above never
    // reached the store.
    EXPECT_EQ(store->GetAsString(3, 4), "7");
}

// The store has five rows, but the filter hides them all, so Edit finds no record to change and
// starts an insert instead.
TEST_F(NDataSetTest, EditAppendsWhenTheFilterLeavesNoRecord) {
    ds->OnFilterRecord = [](vcl::TDataSet*, bool& Accept) { Accept = false; };
    ds->SetFiltered(true);
    ds->Open();
    ASSERT_TRUE(ds->IsEmpty());
    ds->Edit();
    EXPECT_EQ(ds->State(), vcl::dsInsert);
    ds->FieldByName("ID")->SetAsInteger(70);
    ds->Post();
    EXPECT_EQ(store->RowCount(), 6);
    EXPECT_TRUE(ds->IsEmpty());  // the new row is filtered out too
}

// ---- Rows and store events ----------------------------------------------------------------------------

TEST_F(NDataSetTest, RowIdsOfRecords) {
    ds->SetIndexFields("ID");
    ds->Open();
    EXPECT_EQ(ds->GetRowID(), store->GetRowID(1));  // ID 10 is the second row
    // A row id belongs to the row whatever the order is, so it can be taken from the store and
    // used in a data set sorted by ID.
    const Integer last = store->GetRowID(3);        // ID 50
    EXPECT_TRUE(ds->LocateByRowID(last));
    EXPECT_EQ(CurrentId(), 50);
    EXPECT_EQ(TNDataSet::BookmarkToRowID(ds->GetBookmark()), last);
    // An unknown id gives false and leaves the cursor where it was.
    EXPECT_FALSE(ds->LocateByRowID(9999));
    EXPECT_EQ(CurrentId(), 50);
    // Until the post the new record has no store row, hence the -1. Posting adds it as the sixth
    // row, index 5, while its ID of 5 puts it before 10 in the data set.
    ds->Append();
    EXPECT_EQ(ds->GetRowID(), -1);
    ds->FieldByName("ID")->SetAsInteger(5);
    ds->Post();
    EXPECT_EQ(ds->GetRowID(), store->GetRowID(5));
    EXPECT_EQ(ds->RecNo(), 1);  // the new row takes its place in the order
    EXPECT_EQ(TNDataSet::BookmarkToRowID(TBookmark()), -1);
}

TEST_F(NDataSetTest, StoreChangesReachOpenDataSets) {
    ds->SetIndexFields("ID");
    ds->Open();
    TNDataSet* other = NewDataSet("cds2");
    other->Open();
    vcl::TDataSource source(nullptr);
    source.SetDataSet(ds);
    // Counts the notices that reach bound controls. It is set back to zero after each Locate,
    // because moving the cursor raises the event as well.
    int changes = 0;
    source.OnDataChange = [&](rtl::TObject*, vcl::TField*) { ++changes; };
    // The package's listener runs after the data sets have taken the rows again.
    std::vector<Integer> seenCounts;
    store->AddEvent(
        [&](TNDataStore*, Integer Code, const std::vector<Integer>&) {
            // Reading the count inside the listener shows the order of events: it is already 6
            // here, so the data set took the new row first.
            if (Code == sdeChanged) seenCounts.push_back(ds->RecordCount());
        },
        5);
    ds->Locate("ID", Variant(30), {});
    changes = 0;
    // 25 sorts between 20 and 30, which moves the current record from position 3 to 4.
    Add(25, 1, "0104", "Новая", "");
    EXPECT_THAT(seenCounts, ElementsAre(6));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(CurrentId(), 30);  // on the same row
    EXPECT_EQ(ds->RecNo(), 4);
    EXPECT_EQ(other->RecordCount(), 6);
    // Row 0 is ID 30, the current record, and field 3 is CAPTION; the field shows the new text
    // with no refresh.
    store->SetValue(0, 3, Variant("Изменено"));
    EXPECT_EQ(ds->FieldByName("CAPTION")->AsString(), "Изменено");
    store->DeleteRow(0);  // the current row goes: the cursor keeps its position
    // Without 30 the order is 10, 20, 25, 40, 50, so position 4 now holds 40.
    EXPECT_EQ(ds->RecNo(), 4);
    EXPECT_EQ(CurrentId(), 40);
    // Posting through one data set shows in the other.
    other->Locate("ID", Variant(10), {});
    other->Edit();
    other->FieldByName("CAPTION")->SetAsString("через другой");
    other->Post();
    EXPECT_EQ(ds->Lookup("ID", Variant(10), "CAPTION").AsString(), "через другой");
    EXPECT_EQ(CurrentId(), 40);
    // Changes held back by BeginUpdate arrive once.
    changes = 0;
    store->BeginUpdate();
    // With 30 gone, the store's rows begin with 10 and 20, and these two calls remove them.
    store->DeleteRow(0);
    store->DeleteRow(0);
    EXPECT_EQ(CurrentId(), 40);  // read by row id while the positions moved
    for (rtl::Int64 id : {60, 61, 62}) Add(id, 1, "0105", "Добавлена", "");
    EXPECT_EQ(ds->Lookup("ID", Variant(62), "CODE").AsString(), "0105");  // a search takes the rows again
    EXPECT_EQ(ds->Lookup("ID", Variant(25), "CODE").AsString(), "0104");
    EXPECT_TRUE(ds->Lookup("ID", Variant(10), "CODE").IsNull());
    EXPECT_TRUE(ds->Locate("ID", Variant(50), {}));
    EXPECT_EQ(CurrentId(), 50);
    ds->Locate("ID", Variant(40), {});
    changes = 0;
    // Two deletions and three additions end in a single notice. The rows left are 50, 40, 25, 60,
    // 61 and 62.
    store->EndUpdate();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(ds->RecordCount(), 6);
    store->Clear();
    EXPECT_TRUE(ds->IsEmpty());
    // Clearing the store empties the data set but does not close it.
    EXPECT_TRUE(ds->Active());
}

// A store may be deleted before the data sets that use it: they close, drop their pointer to it
// and tell the bound source once. Opening again then fails for want of a store.
TEST_F(NDataSetTest, AStoreGoingAwayClosesItsDataSets) {
    ds->Open();
    vcl::TDataSource source(nullptr);
    source.SetDataSet(ds);
    int states = 0;
    source.OnStateChange = [&](rtl::TObject*) { ++states; };
    delete store;
    // The fixture's pointer would otherwise still refer to the deleted store.
    store = nullptr;
    EXPECT_FALSE(ds->Active());
    EXPECT_EQ(ds->DataStore(), nullptr);
    EXPECT_EQ(states, 1);
    try {
        ds->Open();
        FAIL();
    } catch (const vcl::EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "cds: Missing DataStore property");
    }
}

// Changing the store of an open data set raises; once closed, it can be moved to another. Add
// still writes to the fixture's first store, so row 99 must not show in the data set that left it.
TEST_F(NDataSetTest, TheStoreIsSetOnlyWhileClosed) {
    ds->Open();
    auto* second = new TNDataStore(owner.get());
    EXPECT_THROW(ds->SetDataStore(second), vcl::EDatabaseError);
    ds->Close();
    ds->SetDataStore(second);
    ds->Open();
    EXPECT_TRUE(ds->IsEmpty());
    Add(99, 1, "", "", "");  // the former store's events no longer reach it
    EXPECT_TRUE(ds->IsEmpty());
}

// Every store type has its field class, for persistent fields made from a store and for the data
// set's own default fields alike.
TEST(StoreFieldClasses, EveryStoreTypeGivesItsFieldClass) {
    // The size is used twice: to define the store field and as the size expected back from the
    // field made for it.
    struct Case {
        TNDataType Type;
        vcl::TFieldType FieldType;
        Integer Size;
    };
    // Both integer types give the same large integer field. The number 42, cast to the type and
    // not named by it, still gives a wide string field that keeps its size.
    const Case cases[] = {
        {ndtString, vcl::ftWideString, 15},
        {ndtInteger, vcl::ftLargeint, 0},
        {ndtLargeInt, vcl::ftLargeint, 0},
        {ndtCurrency, vcl::ftCurrency, 0},
        {ndtBCD, vcl::ftBCD, 0},
        {ndtBinary, vcl::ftBlob, 0},
        {ndtDateTime, vcl::ftDateTime, 0},
        {ndtMemo, vcl::ftMemo, 0},
        {TNDataType(42), vcl::ftWideString, 7},
    };
    vcl::TComponent owner(nullptr);
    auto* s = new TNDataStore(&owner);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        s->AddFieldDef("F" + rtl::IntToStr(static_cast<Integer>(i)), cases[i].Type, cases[i].Size);
    auto* d = new TNDataSet(&owner);
    d->SetDataStore(s);
    d->Open();
    // No persistent fields were made, so the data set created its own, one for each store field
    // and at the same index.
    ASSERT_TRUE(d->DefaultFields());
    ASSERT_EQ(d->FieldCount(), static_cast<Integer>(std::size(cases)));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        // The field gets an owner but no data set, so it does not join the data set's own fields
        // compared with it below.
        vcl::TField* made = CreateFieldForStoreField(s->FieldDefs()[static_cast<Integer>(i)], &owner);
        EXPECT_EQ(made->Owner(), &owner);
        EXPECT_EQ(made->DataSet(), nullptr);
        EXPECT_EQ(made->FieldName(), s->FieldDefs()[static_cast<Integer>(i)].Name());
        EXPECT_EQ(made->DataType(), c.FieldType);
        EXPECT_EQ(made->Size(), c.Size);
        // Through a reference to a polymorphic base, typeid gives the class of the object itself,
        // so the check below compares the real field classes.
        const vcl::TField& own = *d->Fields()[static_cast<Integer>(i)];
        const vcl::TField& mine = *made;
        EXPECT_EQ(own.FieldName(), made->FieldName());
        EXPECT_EQ(own.DataType(), c.FieldType);
        EXPECT_EQ(own.Size(), c.Size);
        EXPECT_EQ(typeid(own), typeid(mine));
        delete made;
    }
}

// ---- Fetching and refreshing ----------------------------------------------------------------------------

class NDataSetFetchTest : public testing::Test {
protected:
    // Puts the scripted server in place as the transport before anything can send a request, and
    // keeps the previous transport for TearDown.
    void SetUp() override {
        server = std::make_shared<testkit::ScriptedServer>();
        previous = Servintf->SetTransport(server);
        owner = std::make_unique<vcl::TComponent>(nullptr);
        store = new TNDataStore(owner.get());
        store->SetName("KES");
        store->SetProviderName("KES");
        // Refresh finds the current record again by this key, since fetched rows get new row ids.
        store->SetKeyFields("ID");
        store->AddFieldDef("ID", ndtLargeInt).SetFetchRequired(true);
        store->AddFieldDef("CODE", ndtString, 15);
        // Points into the server object, which the fixture holds; tests change this table to
        // decide what the next fetch brings.
        table = &server->Provider("KES");
        for (int i = 1; i <= 3; ++i)
            table->AddRow({{"ID", rtl::IntToStr(i * 10)}, {"CODE", "C" + rtl::IntToStr(i)}});
        ds = new TNDataSet(owner.get());
        ds->SetName("cds_KES");
        ds->SetDataStore(store);
    }
    // The owner goes first, so the store and data set are destroyed while the scripted transport
    // is still in place, and a stray request of theirs would show in the check. The previous
    // transport comes back last, for the tests that follow.
    void TearDown() override {
        owner.reset();
        EXPECT_TRUE(server->Unexpected().empty());
        Servintf->SetTransport(previous);
    }
    std::shared_ptr<testkit::ScriptedServer> server;
    std::shared_ptr<IServerTransport> previous;
    std::unique_ptr<vcl::TComponent> owner;
    TNDataStore* store = nullptr;
    TNDataSet* ds = nullptr;
    testkit::ScriptedServer::TTable* table = nullptr;
};

TEST_F(NDataSetFetchTest, OpeningFetchesAndRefreshKeepsTheRecordByItsKey) {
    ds->Open();
    EXPECT_TRUE(store->Active());
    EXPECT_EQ(server->RequestsOf("DATASTORE").size(), 1u);
    EXPECT_EQ(ds->RecordCount(), 3);
    ds->Locate("ID", Variant(20), {});
    const Integer oldRowId = ds->GetRowID();
    table->Clear();
    table->AddRow({{"ID", "5"}, {"CODE", "C0"}});
    table->AddRow({{"ID", "20"}, {"CODE", "C2 new"}});
    table->AddRow({{"ID", "30"}, {"CODE", "C3"}});
    ds->Refresh();
    EXPECT_EQ(server->RequestsOf("DATASTORE").size(), 2u);
    EXPECT_NE(ds->GetRowID(), oldRowId);  // the fetch made new rows
    EXPECT_EQ(ds->FieldByName("ID")->AsInteger(), 20);
    EXPECT_EQ(ds->FieldByName("CODE")->AsString(), "C2 new");
    EXPECT_EQ(ds->RecNo(), 2);
    // The record gone from the server: the same position.
    table->Clear();
    table->AddRow({{"ID", "5"}, {"CODE", "C0"}});
    ds->Refresh();
    // The cursor stood at position 2, but only one row came back, so it ends on the last position
    // there is.
    EXPECT_EQ(ds->RecNo(), 1);
    EXPECT_EQ(ds->FieldByName("ID")->AsInteger(), 5);
}

// The server's error leaves Open as an ENError carrying the server's code, and the data set is
// back in its closed state, fields included.
TEST_F(NDataSetFetchTest, AFailedFetchLeavesTheDataSetClosed) {
    server->SetProviderError("KES", 2529, "Нет доступа");
    try {
        ds->Open();
        FAIL();
    } catch (const ENError& e) {
        EXPECT_EQ(e.Code(), 2529);
    }
    EXPECT_FALSE(ds->Active());
    EXPECT_EQ(ds->FieldCount(), 0);  // no default fields left behind
}

// With no provider name there is nowhere to fetch from, so neither Open nor Refresh sends a
// request, and Refresh must not empty the store first: the row added by hand exists nowhere else.
TEST_F(NDataSetFetchTest, RefreshWithoutAProviderKeepsTheLocalRows) {
    store->SetProviderName("");
    store->AddRow({Variant(1), Variant("local")});
    ds->Open();
    ds->Refresh();
    EXPECT_EQ(ds->RecordCount(), 1);
    EXPECT_EQ(ds->FieldByName("CODE")->AsString(), "local");
    EXPECT_TRUE(server->Requests().empty());
}

}  // namespace
