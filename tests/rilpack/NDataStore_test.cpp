// TNDataStore without a server: definitions, rows and row ids, typed values, change events,
// indexes and searches, and the XML row forms.
#include "rilpack/NDataStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "rilpack/Utils.h"
#include "rtl/SysUtils.h"

using namespace ril;
using rtl::Null;
using rtl::VarArrayOf;
using testing::ElementsAre;

namespace {

// A store without provider: ID, CODE, NAME, AMOUNT, DATE, FLAG.
class StoreTest : public testing::Test {
protected:
    // Six fields are defined before the store is activated, because an active store refuses new
    // definitions. The tests then address fields by literal position: ID 0, CODE 1, NAME 2, AMOUNT
    // 3, DATE 4, FLAG 5, so a new field in the middle would shift them.
    void SetUp() override {
        store = std::make_unique<TNDataStore>();
        store->SetName("strCodes");
        store->AddFieldDef("ID", ndtLargeInt);
        store->AddFieldDef("CODE", ndtString, 20);
        store->AddFieldDef("NAME", ndtString, 255);
        store->AddFieldDef("AMOUNT", ndtCurrency);
        store->AddFieldDef("DATE", ndtDateTime);
        store->AddFieldDef("FLAG", ndtInteger);
        store->SetActive(true);
    }
    // Returns the row position, not the row id. DATE and FLAG are left out and become Null, and so
    // do the defaulted empty name and amount, since empty text is stored as Null.
    Integer Add(Int64 id, const String& code, const String& name = "", const String& amount = "") {
        return store->AddRow({Variant(id), Variant(code), Variant(name), Variant(amount)});
    }
    // The events received: "code:rowid,rowid".
    void Listen(Integer priority = 5, const String& tag = "") {
        // The store pointer is copied at registration: while store.reset() runs the destructor,
        // store.get() is already null, so comparing with it inside the callback would fail for the
        // destroying event.
        store->AddEvent(
            [this, tag, expected = store.get()](TNDataStore* s, Integer code,
                                                const std::vector<Integer>& rows) {
                EXPECT_EQ(s, expected);
                String e = tag + rtl::IntToStr(code) + ":";
                // An empty list leaves just the code and colon, so "0:" in the expectations means
                // a change of the whole store and "0:7" a change of the row with id 7.
                for (std::size_t i = 0; i < rows.size(); ++i) {
                    if (i > 0) e += ",";
                    e += rtl::IntToStr(rows[i]);
                }
                events.push_back(e);
            },
            priority);
    }
    std::vector<String> events;  // before the store: its destruction still reports here
    std::unique_ptr<TNDataStore> store;
};

// There are two ways to look a field up: GetFieldIndex answers -1 for an absent name, while
// FieldIndexByName raises an ENError naming both the field and the store.
TEST_F(StoreTest, FieldsAreFoundIgnoringCaseAndAbsentOnesAreMinusOne) {
    EXPECT_EQ(store->GetFieldIndex("CODE"), 1);
    EXPECT_EQ(store->GetFieldIndex("code"), 1);
    EXPECT_EQ(store->GetFieldIndex("NOPE"), -1);
    EXPECT_THAT(store->GetFieldNames(), ElementsAre("ID", "CODE", "NAME", "AMOUNT", "DATE", "FLAG"));
    try {
        store->FieldIndexByName("NOPE");
        FAIL() << "no error";
    } catch (const ENError& e) {
        EXPECT_EQ(e.Message(), "Field \"NOPE\" was not found in DataStore \"strCodes\".");
        EXPECT_EQ(e.Code(), -1);
    }
}

// The refusal is an EAssertionFailed rather than the ENError used for bad data, and it covers
// parameters as well as fields. The field count shows that the refused call left nothing behind.
TEST_F(StoreTest, DefinitionsOfAnActiveStoreAreRefused) {
    try {
        store->AddFieldDef("X", ndtString);
        FAIL() << "no error";
    } catch (const rtl::EAssertionFailed& e) {
        EXPECT_EQ(e.Message(), "DataStore strCodes should not be active.");
    }
    EXPECT_THROW(store->Params().Add("P", ndtString), rtl::EAssertionFailed);
    EXPECT_EQ(store->FieldCount(), 6);
}

TEST_F(StoreTest, AFieldAddedToAStoreWithRowsIsNullInThem) {
    Add(1, "01");
    store->SetActive(false);
    // An inactive store without provider may still hold rows added to it.
    store->AddRow({Variant(2), Variant("02")});
    store->AddFieldDef("EXTRA", ndtString);
    // Deactivating dropped the row "01", so the only row left is the one added afterwards, and it
    // sits at position 0.
    ASSERT_EQ(store->RowCount(), 1);
    EXPECT_EQ(store->GetAsString(0, 1), "02");
    EXPECT_TRUE(store->GetItem(0, 6).IsNull());
    // The duplicate check ignores case: "extra" collides with "EXTRA".
    EXPECT_THROW(store->AddFieldDef("extra", ndtString), ENError);
}

TEST_F(StoreTest, TypeValuesOutsideTheRangeAreText) {
    store->SetActive(false);
    // 42 is cast past the enumeration on purpose. The definition accepts it and falls back to text
    // instead of raising.
    store->AddFieldDef("ODD", static_cast<TNDataType>(42));
    EXPECT_EQ(store->FieldDefs()[6].DataType(), ndtString);
}

TEST_F(StoreTest, ValuesAreHeldInTheFieldTypeAndReadAsWireText) {
    // Each value arrives in another form than its field's: text for the numbers and the date, a
    // number for CODE, a boolean for FLAG. Reading back gives one canonical text per type, so
    // "100.10" returns as "100.1" and true as "1".
    const Integer r = store->AddRow({Variant("12"), Variant(7), Variant("Оплата труда"), Variant("100.10"),
                                     Variant("2024-03-05T10:20:30"), Variant(true)});
    EXPECT_EQ(store->GetItem(r, 0).VarType(), rtl::varInt64);
    EXPECT_EQ(store->GetItem(r, 1).VarType(), rtl::varUString);
    EXPECT_EQ(store->GetItem(r, 3).VarType(), rtl::varCurrency);
    EXPECT_EQ(store->GetItem(r, 4).VarType(), rtl::varDate);
    EXPECT_THAT(store->GetRowStrings(r),
                ElementsAre("12", "7", "Оплата труда", "100.1", "2024-03-05T10:20:30", "1"));
    EXPECT_EQ(store->GetAsLong(r, 0), 12);
    EXPECT_EQ(store->GetAsLong(r, 1), 7);  // text field holding a number
    EXPECT_EQ(store->GetAsCurrency(r, 3), rtl::StrToCurr("100.1"));
}

TEST_F(StoreTest, EmptyAndNullValuesAreNullAndReadAsEmptyOrZero) {
    // Four values for six fields: the loop below also covers DATE and FLAG, which get no value at
    // all and must be as Null as the ones given empty.
    const Integer r = store->AddRow({Variant(""), Null(), Variant(""), Variant("")});
    for (Integer f = 0; f < store->FieldCount(); ++f) EXPECT_TRUE(store->GetItem(r, f).IsNull()) << f;
    EXPECT_EQ(store->GetAsString(r, 0), "");
    EXPECT_EQ(store->GetAsLong(r, 0), 0);
    EXPECT_EQ(store->GetAsLong(r, 1), 0);
}

TEST_F(StoreTest, AValueThatDoesNotConvertIsRefusedNamingFieldAndStoreAndTheRowStays) {
    const Integer r = Add(1, "01", "one", "5");
    struct Case {
        Integer Field;
        Variant Value;
    };
    // One refusal per kind of mismatch: trailing letters, a fraction in a 64-bit field, a decimal
    // comma, a date that is not in year-month-day form, and a fractional number for an integer
    // field. None is rounded or cut to fit.
    const Case cases[] = {{0, Variant("12a")},
                          {0, Variant("1.5")},
                          {3, Variant("1,5")},
                          {4, Variant("05.03.2024")},
                          {5, Variant(2.5)}};
    for (const Case& c : cases) {
        try {
            store->SetValue(r, c.Field, c.Value);
            ADD_FAILURE() << "no error for field " << c.Field;
        } catch (const ENError& e) {
            EXPECT_THAT(e.Message(), testing::HasSubstr("\"" + store->FieldDefs()[c.Field].Name() + "\""));
            EXPECT_THAT(e.Message(), testing::HasSubstr("\"strCodes\""));
        }
    }
    // The row still reads as it was added, so a failed SetValue leaves the old value in place.
    EXPECT_THAT(store->GetRowStrings(r), ElementsAre("1", "01", "one", "5", "", ""));
    // Seven values for six fields are refused as a whole. Too few values are fine and leave the
    // rest Null, but too many raise, and no row is added.
    EXPECT_THROW(
        store->AddRow({Variant(1), Variant(2), Variant(3), Variant(4), Variant(5), Variant(6), Variant(7)}),
        ENError);
    EXPECT_EQ(store->RowCount(), 1);
}

TEST_F(StoreTest, WholeNumbersInOtherFormsAreIntegers) {
    // Only a real fraction is refused: "5.0000" is stored as 5, whereas "1.5" for the same field
    // raises. A Currency of 9 is taken the same way.
    const Integer r = store->AddRow({Variant("5.0000")});
    EXPECT_EQ(store->GetAsLong(r, 0), 5);
    store->SetValue(r, 0, Variant(rtl::Currency(9)));
    EXPECT_EQ(store->GetAsString(r, 0), "9");
}

TEST_F(StoreTest, RowIdsAreUniqueStableAndNeverReused) {
    const Integer a = Add(10, "A"), b = Add(20, "B"), c = Add(30, "C");
    const Integer idA = store->GetRowID(a), idB = store->GetRowID(b), idC = store->GetRowID(c);
    EXPECT_LT(idA, idB);
    EXPECT_LT(idB, idC);
    EXPECT_GT(idA, 0);
    // Positions shift while ids stay: with B gone, C moves from position 2 to 1, yet its id still
    // finds it.
    store->DeleteRow(b);
    // Starts at -2 so that the check below proves GetByRowID itself writes -1 when the id is gone,
    // rather than leaving the variable alone.
    Integer row = -2;
    EXPECT_FALSE(store->GetByRowID(idB, row));
    EXPECT_EQ(row, -1);
    ASSERT_TRUE(store->GetByRowID(idC, row));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(store->GetAsString(row, 1), "C");
    const Integer d = Add(40, "D");
    const Integer idD = store->GetRowID(d);
    EXPECT_GT(idD, idC);
    // Clear removes the rows but does not restart the id sequence. Otherwise an id kept from
    // before could find an unrelated new row.
    store->Clear();
    const Integer e = Add(50, "E");
    EXPECT_GT(store->GetRowID(e), idD);
    EXPECT_FALSE(store->GetByRowID(idA, row));
}

TEST_F(StoreTest, BadPositionsRaise) {
    Add(1, "A");
    // With one row and six fields the valid positions are row 0 and fields 0 to 5. Each call here
    // is outside that range and must raise EListError instead of returning a default.
    EXPECT_THROW(store->GetItem(1, 0), vcl::EListError);
    EXPECT_THROW(store->GetItem(0, 6), vcl::EListError);
    EXPECT_THROW(store->DeleteRow(-1), vcl::EListError);
    EXPECT_THROW(store->GetSafeRow(5), vcl::EListError);
}

TEST_F(StoreTest, SafeRowIsACopyAndUpdateRowWritesBack) {
    const Integer r = Add(1, "A", "first");
    TNRowItems row = store->GetSafeRow(r);
    // Editing the copy must not reach the store. The change counts only once UpdateRow writes the
    // whole row back.
    row[2] = Variant("changed");
    EXPECT_EQ(store->GetAsString(r, 2), "first");
    store->UpdateRow(r, row);
    EXPECT_EQ(store->GetAsString(r, 2), "changed");
}

// ---- Events ----

TEST_F(StoreTest, RowChangesSendCodeZeroNamingTheRows) {
    Listen();
    const Integer r = Add(1, "A");
    // The id is read while the row exists, because the delete event below still names it after the
    // row has gone.
    const Integer id = store->GetRowID(r);
    store->SetValue(r, 2, Variant("x"));
    // Writing back an identical row still sends an event: listeners are told of the write, not of
    // a difference. Likewise Clear sends "0:" although the store is already empty by then.
    store->UpdateRow(r, store->GetSafeRow(r));
    store->DeleteRow(r);
    store->Clear();
    const String ids = rtl::IntToStr(id);
    EXPECT_THAT(events, ElementsAre("0:" + ids, "0:" + ids, "0:" + ids, "0:" + ids, "0:"));
}

TEST_F(StoreTest, ReloadsSendCodeZeroForTheWholeStore) {
    Listen();
    store->Refresh();  // no provider: the rows stay, listeners re-read
    // Deactivating and activating count as a reload each, so together with Refresh there are three
    // events, none of them naming rows.
    store->SetActive(false);
    store->SetActive(true);
    EXPECT_THAT(events, ElementsAre("0:", "0:", "0:"));
}

TEST_F(StoreTest, DestructionSendsCodeThreeAndListenersMayDetachInside) {
    Integer handle = 0;
    std::vector<Integer> codes;
    // The handle is captured by reference because its value is known only after AddEvent returns.
    // The listener removes itself in the middle of the dispatch, and the next listener must still
    // be called, which the "3:" below shows.
    handle = store->AddEvent([&](TNDataStore* s, Integer code, const std::vector<Integer>&) {
        codes.push_back(code);
        if (code == sdeDestroying) s->DeleteEvent(handle);
    });
    Listen();
    // Destroying the store here, rather than with the fixture, keeps handle and codes alive while
    // the listener uses them.
    store.reset();
    EXPECT_THAT(codes, ElementsAre(sdeDestroying));
    EXPECT_THAT(events, ElementsAre("3:"));
}

TEST_F(StoreTest, AFailingListenerDoesNotEscapeTheDestructor) {
    // An exception leaving a destructor would normally end the whole program, so the store has to
    // catch what its listeners throw while it reports its own destruction.
    store->AddEvent([](TNDataStore*, Integer, const std::vector<Integer>&) { throw rtl::Exception("boom"); });
    EXPECT_NO_THROW(store.reset());
}

TEST_F(StoreTest, ListenersRunByPriorityThenRegistrationAndMayRemoveOthers) {
    // Lower priority numbers run first, and equal ones in order of registration: b (0), c (3),
    // then a, the victim and d (all 5). c runs before the victim and removes it during the
    // dispatch, so "gone" must not appear and d must not be skipped.
    Listen(5, "a");
    Listen(0, "b");
    Integer victim = 0;
    store->AddEvent(
        [&](TNDataStore* s, Integer, const std::vector<Integer>&) {
            events.push_back("c");
            s->DeleteEvent(victim);
        },
        3);
    victim = store->AddEvent(
        [&](TNDataStore*, Integer, const std::vector<Integer>&) { events.push_back("gone"); }, 5);
    Listen(5, "d");
    store->Clear();
    EXPECT_THAT(events, ElementsAre("b0:", "c", "a0:", "d0:"));
    store.reset();  // the listeners above use locals of this test
}

TEST_F(StoreTest, DeletedEventsAreNotCalledAgain) {
    events.clear();
    const Integer h =
        store->AddEvent([&](TNDataStore*, Integer, const std::vector<Integer>&) { events.push_back("x"); });
    // Deleting the same handle twice, or one that was not given out here, is silently ignored, so
    // callers need not track whether a listener is still attached.
    store->DeleteEvent(h);
    store->DeleteEvent(h);
    store->DeleteEvent(12345);
    store->Clear();
    EXPECT_TRUE(events.empty());
}

TEST_F(StoreTest, UpdateModeHoldsEventsBackAndSendsOneAtTheOutermostEnd) {
    Listen();
    int notified = 0;
    store->OnDataStoreChange = [&](rtl::TObject* sender) {
        EXPECT_EQ(sender, store.get());
        ++notified;
    };
    // The updates nest: the count goes to 2, the inner EndUpdate brings it to 1 and sends nothing,
    // and the outer one brings it to 0 and sends the collected change.
    store->BeginUpdate();
    store->BeginUpdate();
    const Integer a = Add(1, "A");
    const Integer b = Add(2, "B");
    store->SetValue(a, 2, Variant("x"));
    store->EndUpdate();
    EXPECT_TRUE(events.empty());
    store->EndUpdate();
    // Row a was both added and changed, but its id appears once. Ids are listed in the order in
    // which the rows were first touched, and OnDataStoreChange fires once for the whole batch.
    EXPECT_THAT(events, ElementsAre("0:" + rtl::IntToStr(store->GetRowID(a)) + "," +
                                    rtl::IntToStr(store->GetRowID(b))));
    EXPECT_EQ(notified, 1);
    // Nothing changed: nothing is sent; a whole-store change names no rows.
    store->BeginUpdate();
    store->EndUpdate();
    store->BeginUpdate();
    Add(3, "C");
    store->Clear();
    store->EndUpdate();
    // The first entry is the batch checked above, and the empty BeginUpdate and EndUpdate pair
    // added none. In the last batch Clear overrides the row added before it, so no id is named.
    EXPECT_THAT(events, ElementsAre(testing::_, "0:"));
    store->EndUpdate();  // unbalanced: nothing happens
    EXPECT_EQ(store->UpdateCount(), 0);
}

// ---- Parameters ----

TEST(StoreParams, ParametersByNameAndTheirWireText) {
    // This store is not activated, which is what allows parameters to be added here.
    TNDataStore store;
    store.Params().Add("BUDGET_ID", ndtLargeInt);
    store.Params().Add("GROUP_FIELDS", ndtString, 255);
    EXPECT_EQ(store.Params().IndexOf("budget_id"), 0);
    EXPECT_EQ(store.Params().IndexOf("NOPE"), -1);
    TNParam& p = store.Params()[0];
    // Each setter receives five in another numeric type, and the parameter, though declared as
    // 64-bit, must give the same text "5" without trailing decimals.
    p.SetAsCurrency(rtl::Currency(5));
    EXPECT_EQ(p.AsString(), "5");
    p.SetAsInt64(5);
    EXPECT_EQ(p.AsString(), "5");
    p.SetAsInteger(5);
    EXPECT_EQ(p.AsString(), "5");
    p.SetValue(Variant(rtl::Currency(5)));
    EXPECT_EQ(p.AsString(), "5");
    p.SetAsString("7,7");  // list text in a 64-bit parameter
    EXPECT_EQ(p.AsString(), "7,7");
    // The text is kept as given and converted only on reading, so the error comes from AsInt64 and
    // not from the assignment. The same path lets "-3" be read as either number type.
    EXPECT_THROW(p.AsInt64(), rtl::EConvertError);
    p.SetAsString("-3");
    EXPECT_EQ(p.AsInt64(), -3);
    EXPECT_EQ(p.AsCurrency(), rtl::Currency(-3));
    // ClearValues empties the values but keeps the definitions, so the reference p stays usable.
    // An empty parameter reads as 0 instead of raising.
    store.Params().ClearValues();
    EXPECT_TRUE(p.IsEmpty());
    EXPECT_EQ(p.AsInt64(), 0);
    try {
        store.Params().ParamByName("ORG_ID");
        FAIL() << "no error";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Parameter \"ORG_ID\" not found.");
    }
    // Names are unique without regard to case, so the lower-case form of BUDGET_ID is a duplicate.
    EXPECT_THROW(store.Params().Add("budget_id", ndtString), ENError);
}

// ---- Indexes ----

TEST_F(StoreTest, FindKeyCreatesAMissingIndexOnlyWhenAsked) {
    // Without the create flag a missing index gives nullptr and leaves the list empty, so a plain
    // query does not add indexes as a side effect.
    EXPECT_EQ(store->IndexDefs().FindKey("CODE", false), nullptr);
    EXPECT_EQ(store->IndexDefs().Count(), 0);
    TNIndexDef* idx = store->IndexDefs().FindKey("CODE", true);
    ASSERT_NE(idx, nullptr);
    EXPECT_EQ(store->IndexDefs().Count(), 1);
    // Field lists are compared without regard to case or blanks around the names, so " code "
    // finds the index made for "CODE".
    EXPECT_EQ(store->IndexDefs().FindKey(" code ", false), idx);
    // A longer index serves a prefix only when asked.
    TNIndexDef& longer = store->IndexDefs().Add("ID; NAME;CODE");
    EXPECT_EQ(store->IndexDefs().FindKey("ID;NAME", false), nullptr);
    EXPECT_EQ(store->IndexDefs().FindKey("ID;NAME", false, true), &longer);
    // Adding a field list that already has an index returns that same definition. Later tests rely
    // on this to fetch an index again by calling Add.
    EXPECT_EQ(&store->IndexDefs().Add("ID;NAME;CODE"), &longer);
    EXPECT_EQ(store->IndexDefs().Count(), 2);
}

TEST_F(StoreTest, IndexOrdersTypedWithNullFirstAndEqualKeysInRowOrder) {
    Add(10, "B");
    Add(9, "A");
    Add(100, "C");
    store->AddRow({Null(), Variant("N")});
    Add(9, "D");
    // Rows 1 and 4 both have ID 9 and must keep their row order, A before D. The Null ID at row 3
    // comes before every number. The index is created after the rows, so it has to order rows that
    // already exist.
    TNIndexDef& byId = store->IndexDefs().Add("ID");
    std::vector<String> codes;
    for (Integer i = 0; i < byId.Count(); ++i) codes.push_back(store->GetAsString(byId.Get(i), 1));
    // Numbers as numbers: 9 < 10 < 100 (text would give 10 < 100 < 9).
    EXPECT_THAT(codes, ElementsAre("N", "A", "D", "B", "C"));
}

TEST_F(StoreTest, FindByKeyAndFindByKeyWithCheck) {
    Add(1, "0102", "a");
    Add(2, "0104", "b");
    Add(3, "0104", "c");
    Add(4, "0113", "d");
    // The rows were added in key order, so index positions 0 to 3 equal row positions here, and
    // the numbers in the cases can be read as either.
    TNIndexDef& idx = store->IndexDefs().Add("CODE;ID");
    struct Case {
        const char* Name;
        std::vector<Variant> Key;
        Integer ByKey, WithCheck;
    };
    const Case cases[] = {
        {"a prefix: the first of two", {Variant("0104")}, 1, 1},
        {"text for a 64-bit field", {Variant("0104"), Variant("3")}, 2, 2},
        {"between: the lower bound, no match", {Variant("0103")}, 1, -1},
        {"after all", {Variant("0200")}, 4, -1},
        {"a value that does not convert matches nothing", {Variant("0104"), Variant("x")}, -1, -1},
        {"no values", {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // FindByKey gives the place where the key would stand, even without a match: "0103" gives
        // 1, the position of the first "0104", and "0200" gives 4, the row count.
        // FindByKeyWithCheck turns such misses into -1.
        EXPECT_EQ(idx.FindByKey(c.Key), c.ByKey);
        EXPECT_EQ(idx.FindByKeyWithCheck(c.Key), c.WithCheck);
    }
    // The two bounds enclose the rows equal to the prefix: positions 1 and 2, so the upper bound
    // is 3 and the difference is the number of matches.
    EXPECT_EQ(idx.LowerBound({Variant("0104")}), 1);
    EXPECT_EQ(idx.UpperBound({Variant("0104")}), 3);
    // More values than index fields is a caller's error and raises, unlike a value that does not
    // convert, which merely finds nothing.
    EXPECT_THROW(idx.FindByKey({Variant("1"), Variant("2"), Variant("3")}), ENError);
    // RowMatches takes a row position, not a position in the index, and compares just the values
    // given, so a prefix is enough.
    EXPECT_TRUE(idx.RowMatches(2, {Variant("0104")}));
    EXPECT_FALSE(idx.RowMatches(0, {Variant("0104")}));
}

TEST_F(StoreTest, AnIndexOnAnUnknownFieldFailsNamingIt) {
    // The definition accepts an unknown field, and adding a row does not fail either. The names
    // are resolved at the first search, which is where the error appears.
    TNIndexDef& idx = store->IndexDefs().Add("CODE;NOPE");
    Add(1, "A");
    try {
        idx.FindByKey({Variant("A")});
        FAIL() << "no error";
    } catch (const ENError& e) {
        EXPECT_EQ(e.Message(), "Field \"NOPE\" was not found in DataStore \"strCodes\".");
    }
    // The store itself is unharmed.
    Add(2, "B");
    EXPECT_EQ(store->RowCount(), 2);
}

// The index must agree with a sorted copy after every kind of change.
TEST_F(StoreTest, IndexesFollowEveryRowChange) {
    TNIndexDef& idx = store->IndexDefs().Add("CODE;ID");
    // A failed ASSERT inside this lambda returns from the lambda only, so the test goes on with
    // its next step. The step name in each message tells which change broke the order.
    auto check = [&](const char* step) {
        ASSERT_EQ(idx.Count(), store->RowCount()) << step;
        for (Integer i = 1; i < idx.Count(); ++i) {
            const Integer a = idx.Get(i - 1), b = idx.Get(i);
            const Integer c = idx.CompareRows(a, b);
            // Rows with equal keys must stand in ascending row order, which makes the expected
            // order unique and the first match predictable.
            EXPECT_TRUE(c < 0 || (c == 0 && a < b)) << step << " at " << i;
        }
        std::vector<Integer> all;
        for (Integer i = 0; i < idx.Count(); ++i) all.push_back(idx.Get(i));
        // Sorted, the row positions must be exactly 0 to n-1. This catches a row listed twice in
        // place of another, which the count alone would miss.
        std::sort(all.begin(), all.end());
        for (Integer i = 0; i < static_cast<Integer>(all.size()); ++i) ASSERT_EQ(all[i], i) << step;
    };
    // The formula yields 13 different codes over 40 rows, so each code occurs three or four times
    // and ties are broken by the second field, ID. Code "5", for example, falls on rows 10, 23 and
    // 36.
    for (int i = 0; i < 40; ++i) Add(i, rtl::IntToStr(i * 7 % 13));
    check("built");
    EXPECT_EQ(idx.FindByKeyWithCheck({Variant("5")}) >= 0, true);
    for (int i = 0; i < 3; ++i) Add(100 + i, "5");  // few appends: placed one by one
    check("few appended");
    for (int i = 0; i < 30; ++i) Add(200 + i, rtl::IntToStr(i % 4));  // many: merged
    check("many appended");
    // "zz" sorts after every digit, so row 0 must travel to the last index position although its
    // row position does not change.
    store->SetValue(0, 1, Variant("zz"));
    check("updated");
    EXPECT_EQ(store->GetAsString(idx.Get(idx.Count() - 1), 1), "zz");
    // Every delete moves the later rows down by one, so the index must renumber its entries
    // besides dropping one. The delete of the last row further down is the case in which no other
    // row moves.
    store->DeleteRow(5);
    store->DeleteRow(0);
    check("deleted");
    store->DeleteRow(store->RowCount() - 1);
    check("deleted last");
    // The row with ID 101 is one of those appended with code "5". Looking it up by ID in the store
    // and by whole key in the index must lead to the same row, even after the deletes have shifted
    // it.
    const Integer row = store->FindFirstRow("ID", {Variant(101)});
    const Integer pos = idx.FindByKeyWithCheck({Variant("5"), Variant(101)});
    ASSERT_GE(pos, 0);
    EXPECT_EQ(idx.Get(pos), row);
    // Long runs of changes with no search in between, keys changed or not.
    for (Integer r = 0; r < store->RowCount(); ++r) store->SetValue(r, 2, Variant(rtl::Format("n%d", r)));
    check("names changed");
    // Now every row gets a new key, with just five different codes, so nearly the whole order
    // changes between two checks.
    for (Integer r = 0; r < store->RowCount(); ++r) store->SetValue(r, 1, Variant(rtl::IntToStr(r % 5)));
    check("codes changed");
    // Running from the end downwards keeps the positions of the rows still to be deleted valid.
    for (Integer r = store->RowCount() - 1; r >= 0; r -= 2) store->DeleteRow(r);
    check("every other deleted");
    store->Clear();
    check("cleared");
    Add(1, "x");
    check("after clear");
}

// Indexes whose first field is a number search by their own copy of the first keys: after every
// kind of change, their order and every search must agree with a scan of the rows.
TEST_F(StoreTest, NumericIndexesSearchAsAScanAfterEveryChange) {
    // Reference comparison of a key prefix (converted to the field types) with a row.
    auto compareItem = [](TNDataType t, const Variant& a, const Variant& b) {
        // Null equals Null and precedes every value, whatever the type.
        if (a.IsNull() || b.IsNull()) return a.IsNull() == b.IsNull() ? 0 : (a.IsNull() ? -1 : 1);
        if (t == ndtLargeInt || t == ndtInteger)
            return a.AsInt64() < b.AsInt64() ? -1 : (a.AsInt64() > b.AsInt64() ? 1 : 0);
        if (t == ndtCurrency)
            return a.AsCurrency() < b.AsCurrency() ? -1 : (a.AsCurrency() > b.AsCurrency() ? 1 : 0);
        return a.AsString() < b.AsString() ? -1 : (a.AsString() > b.AsString() ? 1 : 0);
    };
    // StoreFields repeats Fields as store positions and must name the same fields in the same
    // order, because the reference scan compares through it while the index goes by the names.
    struct TIndexCase {
        const char* Fields;
        std::vector<Integer> StoreFields;
        std::vector<std::vector<Variant>> Probes;
    };
    // The probes include Null, values below and above all rows, text forms such as "12", prefixes,
    // and "x", which does not convert. The empty probe for ID equals every row. -5 matches nothing
    // at first and becomes a real key in the update step.
    const TIndexCase indexes[] = {
        {"ID",
         {0},
         {{Null()},
          {Variant(-5)},
          {Variant(0)},
          {Variant(3)},
          {Variant(4)},
          {Variant(7)},
          {Variant(12)},
          {Variant("12")},
          {Variant(13)},
          {Variant(1000)},
          {Variant("x")},
          {}}},
        {"AMOUNT;CODE",
         {3, 1},
         {{Null()},
          {Variant("1.5")},
          {Variant(rtl::Currency(2))},
          {Variant("2"), Variant("B")},
          {Variant("2"), Variant("Z")},
          {Null(), Variant("A")},
          {Variant("0.25")},
          {Variant("99")},
          {Variant("x")}}},
        {"FLAG;ID",
         {5, 0},
         {{Null()},
          {Variant(0)},
          {Variant(1)},
          {Variant(1), Variant(4)},
          {Variant(1), Null()},
          {Variant(2)},
          {Variant(2), Variant(100)},
          {Variant(3)}}},
    };
    std::vector<TNIndexDef*> defs;
    // The addresses are kept through the whole test, so a definition must not move when others are
    // added. The indexes exist before any row does, and have to follow the rows from empty.
    for (const TIndexCase& c : indexes) defs.push_back(&store->IndexDefs().Add(c.Fields));

    auto check = [&](const String& step) {
        for (std::size_t n = 0; n < std::size(indexes); ++n) {
            const TIndexCase& c = indexes[n];
            const TNIndexDef& idx = *defs[n];
            SCOPED_TRACE(step + " " + c.Fields);
            // Negative when the key sorts before the row. Only as many fields as the key has are
            // compared, so a shorter key equals every row that starts with it.
            auto compareRow = [&](const std::vector<Variant>& key, Integer row) {
                for (std::size_t k = 0; k < key.size(); ++k) {
                    const Integer f = c.StoreFields[k];
                    const Integer r =
                        compareItem(store->FieldDefs()[f].DataType(), key[k], store->GetItem(row, f));
                    if (r != 0) return r;
                }
                return 0;
            };
            ASSERT_EQ(idx.Count(), store->RowCount());
            std::vector<Integer> seen;
            for (Integer p = 0; p < idx.Count(); ++p) {
                const Integer row = idx.Get(p);
                seen.push_back(row);
                if (p == 0) continue;
                const Integer prev = idx.Get(p - 1);
                std::vector<Variant> prevKey;
                for (Integer f : c.StoreFields) prevKey.push_back(store->GetItem(prev, f));
                const Integer order = compareRow(prevKey, row);
                EXPECT_TRUE(order < 0 || (order == 0 && prev < row)) << "at " << p;
            }
            std::sort(seen.begin(), seen.end());
            // Together with the count check this proves that every row is listed exactly once.
            for (std::size_t i = 0; i < seen.size(); ++i) ASSERT_EQ(seen[i], static_cast<Integer>(i));
            for (const std::vector<Variant>& probe : c.Probes) {
                std::vector<Variant> key;
                bool converts = true;
                for (std::size_t k = 0; k < probe.size(); ++k) {
                    TNRowItem item;
                    // Once one value fails, the rest are no longer converted. The key is then
                    // incomplete, but it is not used in that case.
                    converts = converts && store->TryConvertValue(c.StoreFields[k], probe[k], item);
                    key.push_back(item);
                }
                // The expected bounds come from a plain walk: lower counts the rows that sort
                // before the key, and upper goes on past the equal ones. For a key that does not
                // convert both stay 0, an empty range, while the two find methods answer -1.
                Integer lower = 0, upper = 0;
                if (converts) {
                    while (lower < idx.Count() && compareRow(key, idx.Get(lower)) > 0) ++lower;
                    upper = lower;
                    while (upper < idx.Count() && compareRow(key, idx.Get(upper)) == 0) ++upper;
                }
                const String what = probe.empty() ? String("none") : rtl::VarToStr(probe[0]);
                EXPECT_EQ(idx.LowerBound(probe), lower) << what;
                EXPECT_EQ(idx.UpperBound(probe), upper) << what;
                EXPECT_EQ(idx.FindByKey(probe), converts ? lower : -1) << what;
                EXPECT_EQ(idx.FindByKeyWithCheck(probe), converts && upper > lower ? lower : -1) << what;
            }
        }
    };
    // ID, CODE, NAME, AMOUNT (halves), DATE, FLAG; some of each Null.
    auto add = [&](int i) {
        auto nullOr = [&](int every, Variant v) { return i % every == 0 ? Null() : v; };
        // For i = 3 this gives ID 15, CODE "D", AMOUNT "1.5" and FLAG 0. IDs stay within 0 to 22
        // and amounts go in halves from 0.0 to 2.5, so keys repeat. ID is Null in every 7th row,
        // AMOUNT in every 5th and FLAG in every 9th.
        store->AddRow({nullOr(7, Variant(i * 5 % 23)), Variant(String(1, static_cast<char>('A' + i % 4))),
                       Variant(""), nullOr(5, Variant(rtl::Format("%d.%d", i % 6 / 2, i % 2 * 5))), Null(),
                       nullOr(9, Variant(i % 3))});
    };
    for (int i = 0; i < 40; ++i) add(i);
    check("built");
    for (int i = 40; i < 43; ++i) add(i);  // few: placed one by one
    check("few appended");
    for (int i = 43; i < 70; ++i) add(i);  // many: merged
    check("many appended");
    // These changes move a row in front of all other numbers, turn a number into Null, and make
    // 0.25 exist, which was a miss until now. The change of NAME touches no index and must leave
    // the orders as they are.
    store->SetValue(3, 0, Variant(-5));
    store->SetValue(4, 0, Null());
    store->SetValue(5, 3, Variant("0.25"));
    store->SetValue(6, 2, Variant("name only"));
    check("updated");
    // Each delete shifts the rows after it, so position 10 in the next call is the row that stood
    // at 11 before.
    store->DeleteRow(0);
    store->DeleteRow(10);
    store->DeleteRow(store->RowCount() - 1);
    check("deleted");
    for (Integer r = 0; r < store->RowCount(); r += 2) store->SetValue(r, 0, Variant(r % 11));
    check("many keys changed");
    // Deleting from the end keeps the positions still to be visited valid.
    for (Integer r = store->RowCount() - 1; r >= 0; r -= 3) store->DeleteRow(r);
    check("many deleted");
    store->Clear();
    check("cleared");
    add(1);
    // 7 gives a Null ID, so this later row must come before the first one in the index on ID.
    add(7);
    check("after clear");
}

TEST_F(StoreTest, TextIndexesSearchAsAScanOfTheTexts) {
    // Reference: texts in byte order (code points), Null (and the empty text) before every text.
    using TText = std::optional<String>;
    // Null, an unset value and the empty text all come out as no text, just as the store keeps
    // them. A number is searched by its text, so 104 finds "104" but not "0104".
    auto probeText = [](const Variant& v) -> TText {
        const String s = rtl::VarToStr(v);
        return s.empty() ? TText() : TText(s);
    };
    auto rowText = [&](Integer row, Integer f) -> TText {
        const Variant& v = store->GetItem(row, f);
        return v.IsNull() ? TText() : TText(v.AsString());
    };
    auto compare = [](const TText& a, const TText& b) {
        if (!a || !b) return !a == !b ? 0 : (!a ? -1 : 1);
        return a->compare(*b) < 0 ? -1 : (*a == *b ? 0 : 1);
    };
    // Chosen to trip a comparison by case or language: spellings that differ in case only, a
    // trailing blank, a text that is the start of another. In code point order "Ёлка" comes before
    // "Абв" and "ёлка" after "я", which no alphabet would do.
    const char* const texts[] = {"Ёлка",  "ёлка",   "ЁЛКА", "Абв", "абв", "Аб",   "alpha", "Alpha",
                                 "ALPHA", "alpha ", "я",    "z",   "",    "0104", "104"};
    const int count = static_cast<int>(std::size(texts));
    // Seven and the 15 texts have no common factor, so NAME runs through all texts in another
    // order than CODE. Row 1, for example, gets "ёлка" and "Alpha". Every fourth NAME is Null.
    auto add = [&](int i) {
        store->AddRow(
            {Variant(i % 5), Variant(texts[i % count]), i % 4 == 0 ? Null() : Variant(texts[i * 7 % count])});
    };
    for (int i = 0; i < 60; ++i) add(i);
    struct TIndexCase {
        const char* Fields;
        std::vector<Integer> StoreFields;
    };
    const TIndexCase indexes[] = {{"CODE", {1}}, {"CODE;NAME", {1, 2}}, {"NAME;CODE", {2, 1}}};
    std::vector<std::vector<Variant>> probes = {{}, {Null()}, {Variant()}, {Variant("")}, {Variant(104)}};
    for (const char* t : texts) {
        probes.push_back({Variant(t)});
        // "nope" is in no row, so these keys share a first field with real rows but miss on the
        // second.
        for (const char* u : {"ёлка", "Alpha", "", "nope"}) probes.push_back({Variant(t), Variant(u)});
        probes.push_back({Variant(t), Null()});
    }
    probes.push_back({Null(), Variant("ёлка")});
    auto check = [&](const String& step) {
        for (const TIndexCase& c : indexes) {
            // Add creates the index on the first check and returns the same one later, so the
            // later checks test an index that was carried through the changes.
            const TNIndexDef& idx = store->IndexDefs().Add(c.Fields);
            SCOPED_TRACE(step + " " + c.Fields);
            auto compareRow = [&](const std::vector<Variant>& key, Integer row) {
                for (std::size_t k = 0; k < key.size(); ++k) {
                    const Integer r = compare(probeText(key[k]), rowText(row, c.StoreFields[k]));
                    if (r != 0) return r;
                }
                return 0;
            };
            ASSERT_EQ(idx.Count(), store->RowCount());
            for (Integer p = 1; p < idx.Count(); ++p) {
                std::vector<Variant> prev;
                for (Integer f : c.StoreFields) prev.push_back(store->GetItem(idx.Get(p - 1), f));
                const Integer order = compareRow(prev, idx.Get(p));
                EXPECT_TRUE(order < 0 || (order == 0 && idx.Get(p - 1) < idx.Get(p))) << "at " << p;
            }
            for (const std::vector<Variant>& probe : probes) {
                // Two values for a one-field index would raise instead of searching.
                if (probe.size() > c.StoreFields.size()) continue;
                Integer lower = 0;
                while (lower < idx.Count() && compareRow(probe, idx.Get(lower)) > 0) ++lower;
                Integer upper = lower;
                while (upper < idx.Count() && compareRow(probe, idx.Get(upper)) == 0) ++upper;
                String what;
                for (const Variant& v : probe) what += "[" + rtl::VarToStr(v) + "]";
                EXPECT_EQ(idx.LowerBound(probe), lower) << what;
                EXPECT_EQ(idx.UpperBound(probe), upper) << what;
                // No -1 is expected here, unlike in the numeric test, because each probe converts
                // to text.
                EXPECT_EQ(idx.FindByKey(probe), lower) << what;
                EXPECT_EQ(idx.FindByKeyWithCheck(probe), upper > lower ? lower : -1) << what;
                // RowMatches is tried on a sample of rows, every seventh, and must agree with the
                // reference for matching and non-matching rows alike.
                for (Integer r = 0; r < store->RowCount(); r += 7)
                    EXPECT_EQ(idx.RowMatches(r, probe), compareRow(probe, r) == 0) << what << " row " << r;
            }
        }
    };
    check("built");
    for (int i = 60; i < 63; ++i) add(i);
    check("appended");
    store->SetValue(2, 1, Variant("Ёж"));
    // The empty text turns the field into Null, so this row moves to the front of the index that
    // starts with NAME.
    store->SetValue(5, 2, Variant(""));
    store->DeleteRow(0);
    check("changed");
}

TEST_F(StoreTest, ManyWholeKeySearchesAgreeWithTheRowsThroughEveryChange) {
    // Enough whole-key searches between changes for the index to answer them from its key table,
    // and changes of every kind in between: the answer is always the first position of the key.
    auto nullOr = [](bool null, Variant v) { return null ? Null() : v; };
    // ID, CODE and AMOUNT together repeat only after 300 rows, so whole keys without Null are
    // unique at first, while CODE alone has 75 rows per key. Row 207 gets 7, "D" and 0.5, the key
    // that one probe below gives in other forms.
    auto add = [&](int i) {
        store->AddRow({nullOr(i % 13 == 0, Variant(i % 50)),
                       Variant(String(1, static_cast<char>('A' + i % 4))), Variant("n"),
                       nullOr(i % 11 == 0, Variant(rtl::Format("%d.5", i % 3))),
                       Variant(rtl::VarFromDateTime(45000.0 + i % 7)), Variant(i % 2)});
    };
    for (int i = 0; i < 300; ++i) add(i);
    struct TIndexCase {
        const char* Fields;
        std::vector<Integer> StoreFields;
    };
    const TIndexCase indexes[] = {{"ID;CODE;AMOUNT", {0, 1, 3}},
                                  {"CODE;FLAG", {1, 5}},
                                  {"CODE;NAME", {1, 2}},
                                  {"CODE", {1}},
                                  {"ID", {0}},
                                  {"DATE;ID", {4, 0}}};
    auto check = [&](const String& step) {
        for (const TIndexCase& c : indexes) {
            const TNIndexDef& idx = store->IndexDefs().Add(c.Fields);
            SCOPED_TRACE(step + " " + c.Fields);
            std::vector<std::vector<Variant>> probes;
            // Every row's own key is searched, so duplicates are probed as well, and each must
            // lead to the first position that holds the key.
            for (Integer r = 0; r < store->RowCount(); ++r) {
                std::vector<Variant> key;
                for (Integer f : c.StoreFields) key.push_back(store->GetItem(r, f));
                probes.push_back(key);
            }
            probes.push_back(std::vector<Variant>(c.StoreFields.size(), Variant(999)));
            probes.push_back(std::vector<Variant>(c.StoreFields.size(), Null()));
            // Values in other forms than the fields': converted before the search.
            if (c.StoreFields.size() == 3)
                probes.push_back({Variant("7"), Variant("D"), Variant(rtl::Currency(1) / 2)});
            // For ID the text "7" has to become a number. For CODE the empty text has to count as
            // Null.
            if (c.StoreFields.size() == 1) probes.push_back({Variant(c.StoreFields[0] == 0 ? "7" : "")});
            if (c.StoreFields.size() == 2 && c.StoreFields[0] == 1)
                probes.push_back({Variant("B"), Variant("1")});
            // "m" sorts just before the "n" held in every NAME, so the search lands right beside
            // real rows and must still report a miss.
            if (c.StoreFields.size() == 2 && c.StoreFields[1] == 2)
                probes.push_back({Variant("B"), Variant("m")});
            std::vector<Integer> expected;
            for (const std::vector<Variant>& probe : probes) {
                // The reference walks the index and takes the first position whose row matches. It
                // relies on RowMatches and on the index order, not on the searches being tested.
                Integer first = -1;
                for (Integer p = 0; p < idx.Count() && first < 0; ++p)
                    if (idx.RowMatches(idx.Get(p), probe)) first = p;
                expected.push_back(first);
            }
            auto text = [](const std::vector<Variant>& key) {
                String t;
                for (const Variant& v : key) t += "[" + rtl::VarToStr(v) + "]";
                return t;
            };
            // The same searches given as texts, where every value is a text that is not empty: the
            // index answers them as the values (or leaves them to FindByKeyWithCheck, -2).
            auto texts = [](const std::vector<Variant>& key, std::vector<std::string_view>& out) {
                out.clear();
                for (const Variant& v : key) {
                    const String* s = v.StringPtr();
                    if (!s || s->empty()) return false;
                    // The views point into the key's own strings, so the probe has to outlive
                    // keyTexts and stay unchanged while they are used. The probes are complete
                    // before the passes start.
                    out.push_back(*s);
                }
                return true;
            };
            int answeredAsTexts = 0;
            std::vector<std::string_view> keyTexts;
            // Three passes over some 300 probes give enough searches for the index to change its
            // way of answering in between. The answers must be the same before and after that.
            for (int pass = 0; pass < 3; ++pass)
                for (std::size_t i = 0; i < probes.size(); ++i) {
                    ASSERT_EQ(idx.FindByKeyWithCheck(probes[i]), expected[i])
                        << "pass " << pass << " key " << text(probes[i]);
                    if (!texts(probes[i], keyTexts)) continue;
                    const Integer found = idx.FindByKeyTexts(keyTexts);
                    // -2 means the index leaves the question to FindByKeyWithCheck, which is
                    // different from -1, a definite miss. It is not counted as an answer.
                    if (found == -2) continue;
                    ++answeredAsTexts;
                    ASSERT_EQ(found, expected[i]) << "as texts, pass " << pass << " key " << text(probes[i]);
                }
            // An index of text fields only answers texts once its table of whole keys stands.
            const bool textsOnly = String(c.Fields) == "CODE;NAME" || String(c.Fields) == "CODE";
            // The indexes on ID and on CODE with FLAG also get an all-text probe, "7" and "B" with
            // "1". As they hold a field that is not text, they must decline it with -2, so their
            // count stays 0.
            EXPECT_EQ(answeredAsTexts > 0, textsOnly);
        }
    };
    check("built");
    add(300);
    // Row 301 repeats the whole key of row 1: ID 1, CODE "B", AMOUNT 1.5. The first position must
    // still be that of row 1.
    add(301);  // few: placed one by one
    check("few appended");
    for (int i = 302; i < 340; ++i) add(i);  // many: merged
    check("many appended");
    // With the next line, row 250 goes from 0, "C", 1.5 to 1, "B", 1.5. Rows 1, 250 and 301 then
    // share one key, and searches must keep answering with row 1.
    store->SetValue(250, 0, Variant(1));  // takes the key of earlier rows
    store->SetValue(250, 1, Variant("B"));
    store->SetValue(3, 0, Null());
    check("updated");
    // Deleting the first row renumbers all others, so any row position the index remembers from
    // earlier searches is out of date.
    store->DeleteRow(0);
    store->DeleteRow(100);
    check("deleted");
    // Half of the rows change to one new code at once, and that code then has far more duplicates
    // than any before.
    for (Integer r = 0; r < store->RowCount(); r += 2) store->SetValue(r, 1, Variant("Z"));
    check("many keys changed");
}

TEST_F(StoreTest, FindRowsUsesTheIndexAndAgreesWithAScan) {
    // 17 rows get "Alpha", 17 "alpha" and 16 "Beta", which the sizes checked below come from.
    for (int i = 0; i < 50; ++i) {
        store->AddRow({Variant(i), Variant(i % 3 == 0 ? "Alpha" : (i % 3 == 1 ? "alpha" : "Beta")),
                       Variant(rtl::IntToStr(i % 5)), Variant(rtl::IntToStr(i % 2))});
    }
    struct Case {
        String Fields;
        std::vector<Variant> Values;
        // The first flag ignores case, and the second accepts a value that is just the start of
        // the field.
        TNLocateOptions Options;
    };
    const Case cases[] = {
        {"CODE", {Variant("Alpha")}, {}},
        {"CODE;NAME", {Variant("Beta"), Variant("2")}, {}},
        {"NAME;CODE", {Variant("2"), Variant("Beta")}, {}},
        {"CODE", {Variant("al")}, {false, true}},
        {"CODE", {Variant("Al")}, {false, true}},
        {"CODE", {Variant("alpha")}, {true, false}},
        {"CODE", {Variant("AL")}, {true, true}},
        {"AMOUNT", {Variant("1")}, {}},
        {"ID", {Variant("x")}, {}},
        {"CODE", {Variant("")}, {false, true}},
    };
    std::vector<std::vector<Integer>> scanned;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Fields);
        // These results are taken before any index exists and serve as the reference. The later
        // comparison is of whole vectors, so the order of the rows counts too, even for
        // "NAME;CODE", whose fields come in another order than the index has them.
        scanned.push_back(store->FindRows(c.Fields, c.Values, c.Options));
    }
    store->IndexDefs().Add("CODE;NAME");
    store->IndexDefs().Add("AMOUNT");
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(store->FindRows(cases[i].Fields, cases[i].Values, cases[i].Options), scanned[i]) << i;
    EXPECT_EQ(scanned[0].size(), 17u);
    EXPECT_EQ(scanned[3].size(), 17u);  // "alpha" only: case kept
    EXPECT_EQ(scanned[5].size(), 34u);  // both spellings
    // A value that does not convert finds nothing instead of raising, whereas a wrong number of
    // values or an unknown field does raise.
    EXPECT_TRUE(scanned[8].empty());
    // The empty text as a start matches every row.
    EXPECT_EQ(scanned[9].size(), 50u);
    // "Beta" needs i % 3 == 2 and NAME "2" needs i % 5 == 2. The first row with both is 2, and 17,
    // 32 and 47 follow.
    EXPECT_EQ(store->FindFirstRow("CODE;NAME", {Variant("Beta"), Variant("2")}), 2);
    EXPECT_EQ(store->FindFirstRow("CODE", {Variant("Gamma")}), -1);
    EXPECT_THROW(store->FindRows("CODE;NAME", {Variant("x")}), ENError);
    EXPECT_THROW(store->FindRows("NOPE", {Variant("x")}), ENError);
}

TEST(StoreKeyValues, ArraysGiveTheirElementsAndOtherValuesThemselves) {
    EXPECT_EQ(TNDataStore::KeyValues(Variant(5)).size(), 1u);
    // An array becomes a key of several values, one per element, and a plain value a key of one,
    // so callers can pass either form.
    const auto list = TNDataStore::KeyValues(VarArrayOf({Variant("a"), Variant(2)}));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].AsInteger(), 2);
}

// ---- XML rows ----

TEST_F(StoreTest, XMLRowWritesEveryFieldInOrderWithNullAsEmpty) {
    const Integer r = store->AddRow({Variant(7), Variant("0102"), Null(), Variant("-0.5")});
    // The element already has attributes: action belongs to no field and must survive, and NAME is
    // overwritten where it stands, with empty text for Null. The other fields are appended in
    // field order.
    xml::TXMLDocument doc = xml::TXMLDocument::Parse("<LINE action=\"x\" NAME=\"old\"/>");
    store->GetXMLRow(r, doc.DocumentElement());
    EXPECT_EQ(doc.XML(),
              "<LINE action=\"x\" NAME=\"\" ID=\"7\" CODE=\"0102\" AMOUNT=\"-0.5\" DATE=\"\" FLAG=\"\"/>");
    xml::TXMLDocument local = xml::TXMLDocument::Parse("<LINE/>");
    store->GetXMLRowLocal(r, local.DocumentElement());
    EXPECT_EQ(local.XML(), "<LINE ID=\"7\" CODE=\"0102\" NAME=\"\" AMOUNT=\"-0.5\" DATE=\"\" FLAG=\"\"/>");
}

TEST_F(StoreTest, XMLRowsRoundTripCyrillicEscapingNullAndDates) {
    // Quotes, markup characters, a tab and a line break in one value. An XML parser turns a raw
    // tab or line break in an attribute into a blank, so these survive only if they are written as
    // character references.
    const String name = "ООО \"Ромашка\" & <Ко> 'лтд'\tтаб\nстрока";
    // The ID is one below the 32-bit range, so it is lost if any step narrows it.
    const Integer r = store->AddRow({Variant(-2147483649LL), Variant("0102"), Variant(name),
                                     Variant("100.15"), Variant("1899-12-29T06:00:00"), Null()});
    xml::TXMLDocument doc;
    const xml::TXMLElement e = doc.AppendChild(doc.CreateElement("ROW"));
    store->GetXMLRow(r, e);
    const xml::TXMLDocument back = xml::TXMLDocument::Parse(doc.XML());
    const Integer r2 = store->AddXMLRow(back.DocumentElement());
    EXPECT_EQ(store->GetRowStrings(r2), store->GetRowStrings(r));
    EXPECT_EQ(store->GetAsString(r2, 2), name);
    EXPECT_TRUE(store->GetItem(r2, 5).IsNull());
    // Day 0 is 1899-12-30, and the time part is counted forward even on negative days: one day
    // before is -1, and six hours are a quarter, which gives -1.25 and not -0.75.
    EXPECT_EQ(store->GetItem(r2, 4).AsDateTime(), -1.25);
}

TEST_F(StoreTest, AddXMLRowTakesFieldsPassesOverOthersAndLeavesAbsentOnesNull) {
    // TERM and DocAction are no fields and are passed over, and "code" finds CODE in spite of its
    // case. AMOUNT is present but empty and NAME is absent, and both end as Null.
    const xml::TXMLDocument doc =
        xml::TXMLDocument::Parse("<ROW TERM=\"3\" code=\"0102\" ID=\"5\" AMOUNT=\"\" DocAction=\"Insert\"/>");
    Listen();
    const Integer r = store->AddXMLRow(doc.DocumentElement());
    EXPECT_THAT(store->GetRowStrings(r), ElementsAre("5", "0102", "", "", "", ""));
    EXPECT_TRUE(store->GetItem(r, 2).IsNull());
    // The flag changes only what is reported: without it the event covers the whole store, with it
    // the event names the new row.
    store->AddXMLRow(doc.DocumentElement(), true);
    EXPECT_THAT(events, ElementsAre("0:", "0:" + rtl::IntToStr(store->GetRowID(1))));
}

TEST_F(StoreTest, UpdateXMLRowNeverClearsAFieldWithoutAttribute) {
    const Integer r = store->AddRow({Variant(5), Variant("0102"), Variant("name"), Variant("10")});
    // Both values of the flag must give the same result: absent attributes leave their fields
    // alone. DAMOUNT is not a field and must not be taken for AMOUNT.
    for (bool flag : {false, true}) {
        const xml::TXMLDocument doc = xml::TXMLDocument::Parse("<LINE NAME=\"new\" DAMOUNT=\"3\"/>");
        store->UpdateXMLRow(r, doc.DocumentElement(), flag);
        EXPECT_THAT(store->GetRowStrings(r), ElementsAre("5", "0102", "new", "10", "", "")) << flag;
    }
    // An attribute that is present but empty does clear its field, which is how a Null travels in
    // an update.
    const xml::TXMLDocument clear = xml::TXMLDocument::Parse("<LINE AMOUNT=\"\"/>");
    store->UpdateXMLRow(r, clear.DocumentElement());
    EXPECT_TRUE(store->GetItem(r, 3).IsNull());
}

TEST_F(StoreTest, ABadXMLValueAddsNothingAndChangesNothing) {
    const Integer r = store->AddRow({Variant(5), Variant("0102")});
    const xml::TXMLDocument doc = xml::TXMLDocument::Parse("<ROW ID=\"5x\" CODE=\"9\"/>");
    EXPECT_THROW(store->AddXMLRow(doc.DocumentElement()), ENError);
    EXPECT_EQ(store->RowCount(), 1);
    try {
        store->UpdateXMLRow(r, doc.DocumentElement());
        FAIL() << "no error";
    } catch (const ENError& e) {
        EXPECT_EQ(e.Message(), "Invalid value \"5x\" for field \"ID\" of DataStore \"strCodes\".");
    }
    // CODE "9" would have been acceptable, but the bad ID refuses the row as a whole, so no part
    // of it is applied.
    EXPECT_EQ(store->GetAsString(r, 1), "0102");
}

TEST_F(StoreTest, GetXMLDataWritesEveryRowUnderAGivenElement) {
    Add(1, "01", "один");
    Add(2, "02");
    EXPECT_EQ(store->GetXMLData(),
              "<ROWS><ROW ID=\"1\" CODE=\"01\" NAME=\"один\" AMOUNT=\"\" DATE=\"\" FLAG=\"\"/>"
              "<ROW ID=\"2\" CODE=\"02\" NAME=\"\" AMOUNT=\"\" DATE=\"\" FLAG=\"\"/></ROWS>");
    xml::TXMLDocument doc = xml::TXMLDocument::Parse("<TASK Name=\"x\"/>");
    // The rows go under an element the caller owns, with a row name of the caller's choice, in
    // place of the default ROWS and ROW.
    store->GetXMLData(doc.DocumentElement(), "SYMBCASHLINE");
    const auto rows = doc.DocumentElement().ChildElements("SYMBCASHLINE");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].GetAttribute("CODE"), "02");
    // Read back into another store with the same layout.
    TNDataStore copy;
    // Copying the definitions in order gives both stores the same positions. The copy is never
    // activated, and still takes rows as it has no provider.
    for (const String& f : store->GetFieldNames()) copy.FieldDefs().AddCopy(*store->FieldDefs().Find(f));
    for (const auto& row : rows) copy.AddXMLRow(row);
    EXPECT_EQ(copy.GetXMLData(), store->GetXMLData());
}

TEST_F(StoreTest, BinaryValuesTravelAsBase64) {
    store->SetActive(false);
    store->AddFieldDef("DATA", ndtBinary);
    // The length is given because the text starts with a zero byte and would otherwise be read as
    // empty. The literal is split because "abc" are hexadecimal digits and would be taken into the
    // escape before them.
    const String bytes(
        "\x00\x01\xFF\xFE"
        "abc",
        7);
    // One item for each of the seven fields. The items not assigned stay Null, and the binary
    // field is the last, at position 6.
    TNRowItems row(7);
    row[6] = Variant(bytes);
    const Integer r = store->AddRow(row);
    xml::TXMLDocument doc = xml::TXMLDocument::Parse("<ROW/>");
    store->GetXMLRow(r, doc.DocumentElement());
    EXPECT_EQ(doc.DocumentElement().GetAttribute("DATA"), EncodeBase64(bytes));
    const Integer r2 = store->AddXMLRow(doc.DocumentElement());
    EXPECT_EQ(store->GetAsString(r2, 6), bytes);
    const xml::TXMLDocument bad = xml::TXMLDocument::Parse("<ROW DATA=\"@@@\"/>");
    // Text that is not Base64 is refused like any other bad value instead of being stored as it
    // came.
    EXPECT_THROW(store->AddXMLRow(bad.DocumentElement()), ENError);
}

TEST(StoreFieldDefs, CopiesAndFlags) {
    TNDataStore a, b;
    // The second argument makes the field client-only, and such a field is not fetched.
    TNFieldDef& f = a.AddCurrencyFieldDef("DPLAN_AMT1", true);
    EXPECT_TRUE(f.ClientOnly());
    EXPECT_FALSE(f.Fetched());
    f.SetScale(2);
    f.SetFetchRequired(true);
    // The copy takes over the type, scale and flags as well as the name, so the flags have to be
    // set before copying.
    const TNFieldDef& copy = b.FieldDefs().AddCopy(f);
    EXPECT_EQ(copy.Name(), "DPLAN_AMT1");
    EXPECT_EQ(copy.DataType(), ndtCurrency);
    EXPECT_EQ(copy.Scale(), 2);
    EXPECT_TRUE(copy.FetchRequired());
    EXPECT_TRUE(copy.ClientOnly());
    TNFieldDef& g = b.AddFieldDef("PLAN_AMT1", ndtCurrency);
    g.SetUtilized(false);
    EXPECT_FALSE(g.Fetched());
    // A field that is not utilized is not fetched, but a required fetch outweighs that and
    // switches it on again.
    g.SetFetchRequired(true);
    EXPECT_TRUE(g.Fetched());
}

}  // namespace
