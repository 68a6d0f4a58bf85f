/*
 * Checks TStringList through its public calls: reading and writing comma, delimited and line text,
 * name=value entries, sorted order, object ownership and change events. The text tests run tables
 * of cases. Fill puts items in without parsing, so the writer can be checked alone, and Items
 * takes the whole content out as an array to compare. What was written is then read into a second
 * list, which ties writer and reader together. The later tests instead take one list through a
 * series of edits, so each expectation there depends on the edits before it.
 */
#include "rtl/Classes.h"

#include <gtest/gtest.h>

#include <memory>

namespace rtl {
namespace {

TStringDynArray Items(const TStrings& list) {
    return list.ToStringArray();
}

// The items go in as they are, so one holding a comma, a quote or a line break stays one item.
// Clearing first lets a test fill the same list again.
void Fill(TStrings& list, const TStringDynArray& items) {
    list.Clear();
    list.AddStrings(items);
}

// ---- Comma text ----

struct RoundTripCase {
    TStringDynArray items;
    const char* text;
};

TEST(StringListCommaText, WritesAndReadsBack) {
    // An item is quoted when it holds a blank, a control character, a comma or a double quote, and
    // quotes inside it are doubled: a"b becomes "a""b". A single empty item has to be written as
    // "", because an empty text reads back as no items at all. Two empty items need no quotes,
    // since the comma between them already tells them apart.
    const RoundTripCase cases[] = {
        {{}, ""},
        {{""}, "\"\""},  // one empty item
        {{"a"}, "a"},
        {{"a", "b"}, "a,b"},
        {{"a b"}, "\"a b\""},
        {{"a,b"}, "\"a,b\""},
        {{"a\"b"}, "\"a\"\"b\""},
        {{"\""}, "\"\"\"\""},
        {{" "}, "\" \""},
        {{"tab\there", "cr\rx"}, "\"tab\there\",\"cr\rx\""},
        {{"", ""}, ","},
        {{"a", ""}, "a,"},
        {{"", "a"}, ",a"},
        {{"a", "", "b"}, "a,,b"},
        {{"Январь", "ёлка"}, "Январь,ёлка"},
        {{"Январь 2024", "I квартал"}, "\"Январь 2024\",\"I квартал\""},
        {{"KFSR_CODE_LIST=-0102,0103", "PURPOSEFULGRANT_ID_LIST=", "FSR_ID_LIST=5"},
         "\"KFSR_CODE_LIST=-0102,0103\",PURPOSEFULGRANT_ID_LIST=,FSR_ID_LIST=5"},
        {{"NAME=Мой \"дом\""}, "\"NAME=Мой \"\"дом\"\"\""},
        {{"x=a'b"}, "x=a'b"},
    };
    for (const RoundTripCase& c : cases) {
        SCOPED_TRACE(c.text);
        TStringList list;
        Fill(list, c.items);
        EXPECT_EQ(list.CommaText(), c.text);
        TStringList back;
        // Reads what the list wrote rather than the expected text, so a wrong spelling and a text
        // that cannot be read back show up as separate failures.
        back.SetCommaText(list.CommaText());
        EXPECT_EQ(Items(back), c.items) << c.text;
    }
}

// One direction only: many of these texts are not the form the list would write. The line text
// test uses the same struct with SetText.
struct ReadCase {
    const char* text;
    TStringDynArray items;
};

TEST(StringListCommaText, ReadsBlanksQuotesAndEmptyItems) {
    // A quote opens a quoted item only at the item's start. In KFSR="01 02" it comes later, so it
    // is an ordinary character and the blank splits the text into KFSR="01 and 02". A closing
    // quote ends its item even with no delimiter after it, so "a b"c gives two items.
    const ReadCase cases[] = {
        {"", {}},
        {"   ", {}},
        {"a b", {"a", "b"}},  // blanks outside quotes split
        {" a , b ", {"a", "b"}},
        {"a\tb\nc", {"a", "b", "c"}},
        {"a,, b", {"a", "", "b"}},
        // Only a delimiter that is the very last character adds an empty item.
        {"a, ", {"a"}},
        {"a,", {"a", ""}},
        {",", {"", ""}},
        {",,\t ", {"", ""}},
        {" , ", {""}},
        {"\"a b\",", {"a b", ""}},
        {"\"a b\" ,\n", {"a b"}},
        {"\"\"", {""}},
        {"\"\",\"\"", {"", ""}},
        {"\"a b\"c", {"a b", "c"}},
        {"\"a b\" , c", {"a b", "c"}},
        {"\"unterminated, text", {"unterminated, text"}},
        {"a\"b", {"a\"b"}},  // a quote inside an item is kept
        {"KFSR=\"01 02\"", {"KFSR=\"01", "02\""}},
        {"MODE=PLAN,MULTIBUDGET", {"MODE=PLAN", "MULTIBUDGET"}},
        {"\"A=1, 2\",B=ёлка", {"A=1, 2", "B=ёлка"}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.text);
        TStringList list;
        list.SetCommaText(c.text);
        // The square brackets make leading and trailing blanks visible in a failure message.
        EXPECT_EQ(Items(list), c.items) << '[' << c.text << ']';
    }
}

TEST(StringListCommaText, ReadingReplacesTheItems) {
    TStringList list;
    list.SetCommaText("a,b,c");
    list.SetCommaText("x");
    EXPECT_EQ(Items(list), TStringDynArray{"x"});
}

TEST(StringListCommaText, KeepsCommaAndQuoteWhateverTheDelimiter) {
    TStringList list;
    list.SetDelimiter(';');
    list.SetQuoteChar('\'');
    // The semicolon is an ordinary character in comma text, so a;b is written there without
    // quotes. Delimited text on the same list must quote it, with the list's own quote character,
    // which also shows that using CommaText leaves both settings in place.
    list.SetCommaText("\"a;b\",c");
    EXPECT_EQ(Items(list), (TStringDynArray{"a;b", "c"}));
    EXPECT_EQ(list.CommaText(), "a;b,c");
    EXPECT_EQ(list.DelimitedText(), "'a;b';c");
}

// ---- Delimited text ----

TEST(StringListDelimitedText, OtherDelimiters) {
    struct Case {
        char delimiter;
        bool strict;
        const char* text;
        TStringDynArray items;
        const char* written;  // how the items are written back
    };
    // The written form differs from the text read where reading drops something. Without strict
    // mode a blank also separates items, so "a b;c" gives three items and is written "a;b;c". In
    // strict mode only the delimiter separates: blanks belong to the items and do not cause
    // quoting, and "a; " ends in an item of one blank.
    const Case cases[] = {
        {';', false, "A=1;B=2", {"A=1", "B=2"}, "A=1;B=2"},
        {';', false, "a,b;c", {"a,b", "c"}, "a,b;c"},  // the comma is no delimiter here
        {';', false, "a b;c", {"a", "b", "c"}, "a;b;c"},
        {';', false, "\"c d\";e", {"c d", "e"}, "\"c d\";e"},
        {';', false, "BUDGET_ID;KFSR_CODE;", {"BUDGET_ID", "KFSR_CODE", ""}, "BUDGET_ID;KFSR_CODE;"},
        {';', false, "BUDGET_ID;KFSR_CODE; ", {"BUDGET_ID", "KFSR_CODE"}, "BUDGET_ID;KFSR_CODE"},
        {';', true, "a;", {"a", ""}, "a;"},
        {';', true, "a; ", {"a", " "}, "a; "},
        {';', true, "a b;c", {"a b", "c"}, "a b;c"},
        {';', true, " a ; b ", {" a ", " b "}, " a ; b "},
        {';', true, "a;;b", {"a", "", "b"}, "a;;b"},
        {';', true, "\"c;d\";e\"f", {"c;d", "e\"f"}, "\"c;d\";\"e\"\"f\""},
        {';', true, "", {}, ""},
        {';', true, "\"\"", {""}, "\"\""},
        {'|', true, "Январь|Февраль март", {"Январь", "Февраль март"}, "Январь|Февраль март"},
        {',', true, "12,40,41", {"12", "40", "41"}, "12,40,41"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TStringList list;
        // Both settings come before the text because they decide how it is split. The second list
        // below needs the same ones to read the text back.
        list.SetDelimiter(c.delimiter);
        list.SetStrictDelimiter(c.strict);
        list.SetDelimitedText(c.text);
        EXPECT_EQ(Items(list), c.items) << '[' << c.text << "] strict=" << c.strict;
        EXPECT_EQ(list.DelimitedText(), c.written) << '[' << c.text << "] strict=" << c.strict;
        TStringList back;
        back.SetDelimiter(c.delimiter);
        back.SetStrictDelimiter(c.strict);
        back.SetDelimitedText(list.DelimitedText());
        EXPECT_EQ(Items(back), c.items) << "round trip of [" << c.text << ']';
    }
}

// ---- Name=value entries ----

TEST(StringListValues, GetSetAndRemove) {
    TStringList list;
    list.SetCommaText("MODE=PLAN,FILTERED=1,\"CAPTION=Январь 2024\",KEY=a=b,PLAIN");
    EXPECT_EQ(list.Values("MODE"), "PLAN");
    EXPECT_EQ(list.Values("mode"), "PLAN");  // names compare without regard to case by default
    EXPECT_EQ(list.Values("CAPTION"), "Январь 2024");
    EXPECT_EQ(list.Values("KEY"), "a=b");  // the value is everything after the first "="
    EXPECT_EQ(list.Values("PLAIN"), "");   // an entry without "=" has no name
    EXPECT_EQ(list.Values("ABSENT"), "");
    EXPECT_EQ(list.IndexOfName("FILTERED"), 1);
    EXPECT_EQ(list.IndexOfName("PLAIN"), -1);
    // Index 4 is PLAIN: without a separator both its name and its value read as empty.
    EXPECT_EQ(list.Names(4), "");
    EXPECT_EQ(list.ValueFromIndex(4), "");
    EXPECT_EQ(list.Names(3), "KEY");

    list.SetValues("MODE", "PROG");  // replaced in place
    EXPECT_EQ(list.Strings(0), "MODE=PROG");
    list.SetValues("DOCSTATUS", "1");  // appended
    EXPECT_EQ(list.Strings(list.Count() - 1), "DOCSTATUS=1");
    list.SetValues("filtered", "");  // an empty value removes the entry
    EXPECT_EQ(list.IndexOfName("FILTERED"), -1);
    list.SetValues("NEVER", "");  // removing an absent name changes nothing
    EXPECT_EQ(list.CommaText(), "MODE=PROG,\"CAPTION=Январь 2024\",KEY=a=b,PLAIN,DOCSTATUS=1");

    // With FILTERED gone the entries are MODE, CAPTION, KEY, PLAIN, DOCSTATUS, so index 2 is KEY.
    // Setting an empty value by index removes the entry, just as SetValues does.
    list.SetValueFromIndex(2, "c");
    EXPECT_EQ(list.Strings(2), "KEY=c");
    list.SetValueFromIndex(2, "");
    EXPECT_EQ(list.IndexOfName("KEY"), -1);
}

TEST(StringListValues, CyrillicNamesAndOtherSeparator) {
    TStringList list;
    // With ":" as the separator, "=" is an ordinary character and can be part of a name.
    list.SetNameValueSeparator(':');
    list.Add("Ёлка:1");
    list.Add("a=b:2");
    EXPECT_EQ(list.Values("ёЛКА"), "1");
    EXPECT_EQ(list.Values("a=b"), "2");
    // Case sensitivity governs the lookup of names as well as of whole items.
    list.SetCaseSensitive(true);
    EXPECT_EQ(list.Values("ёЛКА"), "");
    EXPECT_EQ(list.Values("Ёлка"), "1");
}

TEST(StringListValues, SettingAValueInASortedListKeepsItSorted) {
    auto* list = new TStringList(true);
    std::unique_ptr<TStringList> guard(list);
    list->SetSorted(true);
    list->AddObject("B=1", new TObject);
    list->AddObject("C=1", new TObject);
    TObject* a = new TObject;
    list->AddObject("A=1", a);
    // SetValues is allowed on a sorted list, although SetStrings by index throws there.
    list->SetValues("A", "9");
    EXPECT_EQ(Items(*list), (TStringDynArray{"A=9", "B=1", "C=1"}));
    EXPECT_EQ(list->Objects(0), a);  // the entry keeps its object
    list->SetValues("D", "0");
    list->SetValues("B", "");
    EXPECT_EQ(Items(*list), (TStringDynArray{"A=9", "C=1", "D=0"}));

    // A new text that a dupError list already holds is refused, and the entry stays as it was.
    TStringList strict;
    strict.SetSorted(true);
    strict.SetDuplicates(dupError);
    // Sorted without regard to case, the list is A=1, a=2, B=2. Setting A to 2 would make A=2,
    // which equals the a=2 already there.
    strict.SetCommaText("A=1,B=2,a=2");
    EXPECT_THROW(strict.SetValues("A", "2"), EStringListError);
    EXPECT_EQ(Items(strict), (TStringDynArray{"A=1", "a=2", "B=2"}));
}

// ---- Line text ----

TEST(StringListText, LinesAndBreaks) {
    TStringList list;
    Fill(list, {"a", "", "Январь"});
    // Every line is followed by a break, the last one too, so the empty item shows as two breaks
    // in a row.
    EXPECT_EQ(list.Text(), String("a") + sLineBreak + sLineBreak + "Январь" + sLineBreak);
    // CR LF counts as one break, but LF CR as two, so "a\n\r" holds an empty second line. A final
    // break only ends its line and adds no empty item, unlike a final comma in comma text. Blanks
    // are kept.
    const ReadCase cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\r\nb\rc\n\nd", {"a", "b", "c", "", "d"}},
        {"\n", {""}},
        {"a\n\r", {"a", ""}},
        {" x \r\n", {" x "}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.text);
        list.SetText(c.text);
        EXPECT_EQ(Items(list), c.items);
    }
}

// ---- Sorted lists ----

TEST(StringListSorted, CaseInsensitiveRussianOrderAndDuplicates) {
    TStringList list;
    list.SetSorted(true);
    for (const char* s : {"май", "Январь", "ёлка", "Апрель", "Ель", "ЯНВАРЬ", "ЁЛКА", "Zebra", "alpha"})
        list.Add(s);
    // dupIgnore (the default): "ЯНВАРЬ" and "ЁЛКА" are the items already there.
    // Russian order: Cyrillic before Latin, ё with е ("ёлка" before "Ель" by the letters after it).
    EXPECT_EQ(Items(list), (TStringDynArray{"Апрель", "ёлка", "Ель", "май", "Январь", "alpha", "Zebra"}));
    // Adding an ignored duplicate returns the index of the item already there, here "Январь" at 4.
    EXPECT_EQ(list.Add("ЯНВАРЬ"), 4);
    EXPECT_EQ(list.Count(), 7);
    Integer index = -1;
    EXPECT_TRUE(list.Find("ЕЛЬ", index));
    // Find sets the index on failure too: "Июнь" would go between "Ель" at 2 and "май" at 3.
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(list.Find("Июнь", index));
    EXPECT_EQ(index, 3);                 // where it would go
    EXPECT_EQ(list.IndexOf("MAЙ"), -1);  // Latin M and A are other letters
    EXPECT_EQ(list.IndexOf("МАЙ"), 3);
}

TEST(StringListSorted, DuplicatePolicies) {
    TStringList accept;
    accept.SetSorted(true);
    accept.SetDuplicates(dupAccept);
    for (const char* s : {"b", "B", "a", "b"}) accept.Add(s);
    EXPECT_EQ(Items(accept), (TStringDynArray{"a", "b", "B", "b"}));  // equal items in arrival order
    Integer index = -1;
    EXPECT_TRUE(accept.Find("B", index));
    // The item at 1 is spelled "b": the search ignores case, so it does not look for the exact
    // spelling.
    EXPECT_EQ(index, 1);  // the first of the equal items

    TStringList error;
    error.SetSorted(true);
    error.SetDuplicates(dupError);
    error.Add("KFSR");
    try {
        error.Add("kfsr");
        ADD_FAILURE() << "duplicate accepted";
    } catch (const EStringListError& e) {
        EXPECT_EQ(e.Message(), "String list does not allow duplicates");
    }
    // The refused item must not have been added before the exception.
    EXPECT_EQ(error.Count(), 1);

    // A case-sensitive sorted list keeps both spellings and finds each exactly.
    TStringList sensitive;
    // Set before the items are added: compared without case, the second spelling would be a
    // duplicate and dupError would throw.
    sensitive.SetCaseSensitive(true);
    sensitive.SetSorted(true);
    sensitive.SetDuplicates(dupError);
    for (const char* s : {"ёлка", "ЁЛКА", "Ёлка"}) sensitive.Add(s);
    EXPECT_EQ(sensitive.Count(), 3);
    EXPECT_EQ(sensitive.Strings(sensitive.IndexOf("Ёлка")), "Ёлка");
    EXPECT_EQ(sensitive.IndexOf("ёЛка"), -1);
}

TEST(StringListSorted, SortingAndSwitchingCase) {
    TStringList list;
    Fill(list, {"b", "A", "a", "B"});
    EXPECT_EQ(list.IndexOf("a"), 1);  // unsorted: the first equal item
    list.SetSorted(true);
    EXPECT_EQ(Items(list), (TStringDynArray{"A", "a", "b", "B"}));  // stable among equal items
    list.SetCaseSensitive(true);                                    // re-sorted by the new rule
    // Among letters that differ only in case, the lower case one comes first.
    EXPECT_EQ(Items(list), (TStringDynArray{"a", "A", "b", "B"}));
    // In a sorted list the comparison decides the positions, so calls that would place or
    // overwrite an item at a given index throw.
    EXPECT_THROW(list.Insert(0, "x"), EStringListError);
    EXPECT_THROW(list.SetStrings(0, "x"), EStringListError);
    EXPECT_THROW(list.Exchange(0, 1), EStringListError);
}

TEST(StringListSorted, CustomSortGetsPositionsBeforeSorting) {
    TStringList list;
    // The list is unsorted, so both "9" items stay although duplicates are ignored by default.
    Fill(list, {"10", "9", "100", "-1", "9"});
    // The callback gets indexes, not texts, so Strings must keep returning the old order until the
    // sort is done. It compares instead of subtracting because an Int64 difference may not fit the
    // Integer result.
    list.CustomSort([](TStringList& l, Integer i1, Integer i2) -> Integer {
        const Int64 a = StrToInt64(l.Strings(i1)), b = StrToInt64(l.Strings(i2));
        return a < b ? -1 : a > b ? 1 : 0;
    });
    EXPECT_EQ(Items(list), (TStringDynArray{"-1", "9", "9", "10", "100"}));
    list.SetDelimiter(';');
    EXPECT_EQ(list.DelimitedText(), "-1;9;9;10;100");
}

// ---- Items, objects and ownership ----

struct Counted : TObject {
    // Counts live objects in the caller's variable, which must outlive them, so the tests declare
    // it before the list.
    explicit Counted(int& alive) : FAlive(alive) { ++FAlive; }
    ~Counted() override { --FAlive; }
    int& FAlive;
};

TEST(StringListObjects, OwningListFreesWhatItDrops) {
    int alive = 0;
    {
        TStringList list(true);
        list.AddObject("a", new Counted(alive));
        list.AddObject("b", new Counted(alive));
        list.AddObject("c", new Counted(alive));
        list.AddObject("d", new Counted(alive));
        EXPECT_EQ(alive, 4);
        list.Delete(0);
        EXPECT_EQ(alive, 3);
        // The new object makes four for a moment; freeing the one it replaces brings the count
        // back to three.
        list.SetObjects(0, new Counted(alive));  // the replaced object is freed
        EXPECT_EQ(alive, 3);
        list.SetObjects(0, list.Objects(0));  // the same object again is kept
        EXPECT_EQ(alive, 3);
        list.SetValues("c", "");  // no such name: nothing removed
        // From b, c, d the exchange gives d, c, b, and moving the last item to the front gives b,
        // d, c. Neither may free an object.
        list.Exchange(0, 2);
        list.Move(2, 0);
        EXPECT_EQ(alive, 3);
        EXPECT_EQ(Items(list), (TStringDynArray{"b", "d", "c"}));
        list.Clear();
        EXPECT_EQ(alive, 0);
        list.AddObject("e", new Counted(alive));
    }
    EXPECT_EQ(alive, 0);  // the destructor frees the rest
}

TEST(StringListObjects, CopiesShareObjectsWithoutOwningThem) {
    int alive = 0;
    auto owner = std::make_unique<TStringList>(true);
    TObject* first = new Counted(alive);
    owner->AddObject("x", first);
    owner->AddObject("y", new Counted(alive));
    owner->SetDelimiter(';');
    {
        TStringList copy;
        // Assign copies the object pointers and the delimiter but not the ownership; if both lists
        // owned the objects, each would be freed twice.
        copy.Assign(*owner);
        EXPECT_EQ(Items(copy), (TStringDynArray{"x", "y"}));
        EXPECT_EQ(copy.Objects(0), first);
        EXPECT_EQ(copy.Delimiter(), ';');
        EXPECT_FALSE(copy.OwnsObjects());
        copy.Delete(0);
        copy.Clear();
    }
    EXPECT_EQ(alive, 2);  // the copy freed nothing
    EXPECT_EQ(owner->IndexOfObject(first), 0);
    EXPECT_EQ(owner->IndexOfObject(nullptr), -1);
    owner.reset();
    EXPECT_EQ(alive, 0);
}

TEST(StringListObjects, NonOwningListLeavesObjectsAlone) {
    int alive = 0;
    // This object is on the stack, so a list that freed it would be deleting memory it must not.
    // The item is added again after Delete so that the list's destructor is covered too.
    Counted kept(alive);
    {
        TStringList list;
        list.AddObject("a", &kept);
        list.Delete(0);
        list.AddObject("a", &kept);
    }
    EXPECT_EQ(alive, 1);
}

TEST(StringListItems, IndexErrorsAndEditing) {
    TStringList list;
    Fill(list, {"a", "b", "c"});
    try {
        list.Strings(3);
        ADD_FAILURE() << "no index error";
    } catch (const EStringListError& e) {
        EXPECT_EQ(e.Message(), "List index out of bounds (3)");
    }
    EXPECT_THROW(list.Objects(-1), EStringListError);
    EXPECT_THROW(list.Delete(3), EStringListError);
    // Insert accepts an index equal to the count, which appends, so the first bad index is 4 here,
    // while for Strings and Delete it is 3.
    EXPECT_THROW(list.Insert(4, "x"), EStringListError);
    list.Insert(3, "d");  // at the end
    list.Insert(0, "z");
    list.SetStrings(1, "A");
    // The items are now z, A, b, c, d; moving z to index 4 puts it last.
    list.Move(0, 4);
    EXPECT_EQ(Items(list), (TStringDynArray{"A", "b", "c", "d", "z"}));
    // The source grows while it is being read, so the call must stop after the five items it had
    // at the start.
    list.AddStrings(list);  // adding a list to itself doubles it
    EXPECT_EQ(list.Count(), 10);
    EXPECT_EQ(list.Strings(9), "z");
    EXPECT_EQ(list[5], "A");
}

TEST(StringListItems, CapacityReservesRoomButNeverBelowTheItems) {
    TStringList list;
    Fill(list, {"a", "b", "c"});
    list.SetCapacity(100);
    EXPECT_GE(list.Capacity(), 100);
    EXPECT_EQ(Items(list), (TStringDynArray{"a", "b", "c"}));
    const String* first = &list.Strings(0);
    // Three items and 97 more fill the requested capacity of 100 exactly. The address of the first
    // item would change if the storage were moved.
    for (int i = 0; i < 97; ++i) list.Add("x");
    EXPECT_EQ(&list.Strings(0), first);  // nothing moved within the capacity
    try {
        list.SetCapacity(99);
        ADD_FAILURE() << "no capacity error";
    } catch (const EStringListError& e) {
        EXPECT_EQ(e.Message(), "List capacity out of bounds (99)");
    }
    EXPECT_EQ(list.Count(), 100);
}

TEST(StringListItems, OnChangeFiresOncePerChangeOrBlock) {
    TStringList list;
    int changes = 0;
    TObject* sender = nullptr;
    list.OnChange = [&](TObject* s) {
        ++changes;
        sender = s;
    };
    list.Add("a");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(sender, &list);
    // Replacing the content drops one item and adds four, yet it counts as a single change.
    list.SetCommaText("a,b,c,d");
    EXPECT_EQ(changes, 2);
    list.BeginUpdate();
    list.Add("e");
    list.Delete(0);
    list.BeginUpdate();
    list.SetStrings(0, "x");
    // Ends only the inner block, so the event still waits for the outer EndUpdate, which fires
    // once for all three edits.
    list.EndUpdate();
    EXPECT_EQ(changes, 2);
    list.EndUpdate();
    EXPECT_EQ(changes, 3);
    list.Clear();
    list.Clear();  // an empty list does not change
    EXPECT_EQ(changes, 4);
}

}  // namespace
}  // namespace rtl
