/*
 * Puts the name=value string list through its paces: writing and reading values by name, reading
 * them as 64-bit numbers, turning the list into delimited text and back, sorting, and owning the
 * objects attached to entries. An entry is plain text in one string, so the tests compare whole
 * entries as well as looking values up by name. Each test builds its own lists and shares no state
 * with the others. The expected positions depend on the order in which a test sets its values.
 */
#include "mub_lib_rt/StringValueList.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

// Takes the list as its base class and copies the entries out, so one comparison checks their
// number, order and exact text, including the spelling of the names.
rtl::TStringDynArray Items(const rtl::TStrings& List) {
    return List.ToStringArray();
}

TEST(StringValueList, SettingAValueWritesEmptyValuesTooAndNeverRemovesAnEntry) {
    TStringValueList list;
    list.SetValues("KFSR_CODE", "0102");
    list.SetValues("FSR_ID", "");
    list.SetValues("kfsr_code", "");  // names compare ignoring case; the entry takes the new text
    list.SetValues("KCSR_CODE", "a=b");
    EXPECT_EQ(Items(list), (rtl::TStringDynArray{"kfsr_code=", "FSR_ID=", "KCSR_CODE=a=b"}));
    // The entry with an empty value is still found by name. Values alone cannot tell it from an
    // absent name, since both read as an empty string; IndexOfName can, with 1 against -1.
    EXPECT_EQ(list.IndexOfName("FSR_ID"), 1);
    EXPECT_EQ(list.Values("KCSR_CODE"), "a=b");
    EXPECT_EQ(list.Values("KFSR_CODE"), "");
    EXPECT_EQ(list.Values("ABSENT"), "");
    EXPECT_EQ(list.IndexOfName("ABSENT"), -1);

    list.SetValueFromIndex(2, "");
    EXPECT_EQ(list[2], "KCSR_CODE=");
    EXPECT_EQ(list.Count(), 3);
    // Three entries take the indexes 0 to 2, so 3 is the first one refused. Writing by index does
    // not append.
    EXPECT_THROW(list.SetValueFromIndex(3, "x"), rtl::EStringListError);
}

TEST(StringValueList, ReadsAValueAsInt64OrTheDefault) {
    TStringValueList list;
    const std::pair<const char*, const char*> entries[] = {
        {"A", "12"},
        {"B", ""},
        {"C", "abc"},
        {"D", "-5"},
        {"E", "9223372036854775807"},
        {"F", "9223372036854775808"},
        {"G", "7 "},
        {"H", "$FF"},
        {"I", "1.5"},
    };
    for (const auto& [name, value] : entries) list.SetValues(name, value);
    struct Case {
        const char* name;
        Int64 expected;
    } cases[] = {
        {"A", 12},  {"a", 12},                    // the name compares ignoring case
        {"B", -1},                                // empty value
        {"C", -1},                                // no number
        {"D", -5},  {"E", INT64_MAX}, {"F", -1},  // out of range
        {"G", -1},                                // trailing blank
        {"H", 255}, {"I", -1},        {"ABSENT", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(list.ValueAsInt64(c.name, -1), c.expected) << c.name;
    // Another default than the -1 above shows that the caller's own default comes back, not a
    // fixed value.
    EXPECT_EQ(list.ValueAsInt64("ABSENT", 255), 255);
}

TEST(StringValueList, DelimitedTextReadsBackTheSameEntries) {
    // Most of these hold a character that delimited text has to quote or protect. The comma
    // matters in the first pass below and the semicolon in the second.
    const rtl::TStringDynArray values = {
        "plain",
        "two words",
        "a,b",
        "say \"hi\"",
        "x=y=z",
        "",
        " lead",
        "trail ",
        "\"",
        "Файл обмена.ini",
        "C:\\Обмен\\in;out.ini",
        "tab\there",
        "line\nbreak",
    };
    for (const char delimiter : {',', ';'}) {
        TStringValueList list;
        list.SetDelimiter(delimiter);
        for (std::size_t i = 0; i < values.size(); ++i) list.SetValues("N" + std::to_string(i), values[i]);

        TStringValueList back;
        back.SetDelimiter(delimiter);
        back.SetDelimitedText(list.DelimitedText());
        EXPECT_EQ(Items(back), Items(list)) << list.DelimitedText();
        for (std::size_t i = 0; i < values.size(); ++i)
            EXPECT_EQ(back.Values("N" + std::to_string(i)), values[i]) << delimiter << i;

        // Comma text is read by a list whose delimiter was never set, even in the pass where the
        // source list uses a semicolon.
        TStringValueList comma;
        comma.SetCommaText(list.CommaText());
        EXPECT_EQ(Items(comma), Items(list)) << list.CommaText();
    }
}

TEST(StringValueList, RefillingFromDelimitedTextReplacesTheEntries) {
    TStringValueList list;
    list.SetValues("OLD", "1");
    // The quotes enclose the whole entry, name included, which keeps the blank in the path from
    // ending it.
    list.SetDelimitedText("\"IN=/home/u/in dir/a.ini\",OUT=b.ini");
    EXPECT_EQ(Items(list), (rtl::TStringDynArray{"IN=/home/u/in dir/a.ini", "OUT=b.ini"}));
}

TEST(StringValueList, ASortedListKeepsItsEntriesInOrderWhenValuesAreSet) {
    TStringValueList list;
    list.SetSorted(true);
    list.SetValues("7_SUM", "10");
    list.SetValues("12_SUM", "");
    list.SetValues("3_NAME", "x");
    // Entries sort as text, not as numbers: "12_SUM" comes before "3_NAME" because '1' sorts
    // before '3'.
    EXPECT_EQ(Items(list), (rtl::TStringDynArray{"12_SUM=", "3_NAME=x", "7_SUM=10"}));
    list.SetValues("12_SUM", "5");
    list.SetValues("3_NAME", "");
    EXPECT_EQ(Items(list), (rtl::TStringDynArray{"12_SUM=5", "3_NAME=", "7_SUM=10"}));
    EXPECT_EQ(list.IndexOfName("7_SUM"), 2);
    Integer index = -1;
    // Find looks for the full entry text, so it needs "3_NAME=" with the value emptied just above;
    // the name by itself is what IndexOfName takes.
    EXPECT_TRUE(list.Find("3_NAME=", index));
    EXPECT_EQ(index, 1);
}

// An object that counts how often it was freed.
class TCounted : public rtl::TObject {
public:
    // Keeps a reference to the counter, so the counter has to outlive the object.
    explicit TCounted(int& Freed) : FFreed(Freed) {}
    ~TCounted() override { ++FFreed; }

private:
    int& FFreed;
};

TEST(StringValueList, AnOwningListFreesTheObjectsOfItsEntries) {
    int freed = 0;
    {
        TStringValueList list(true);
        list.SetSorted(true);
        list.AddObject("5_SUM", new TCounted(freed));
        list.AddObject("1_SUM", new TCounted(freed));
        list.AddObject("3_SUM", new TCounted(freed));
        Integer index = -1;
        ASSERT_TRUE(list.Find("3_SUM", index));
        list.Delete(index);
        EXPECT_EQ(freed, 1);
        EXPECT_EQ(Items(list), (rtl::TStringDynArray{"1_SUM", "5_SUM"}));
    }
    // Delete freed one object, and the list freed the other two when it went out of scope.
    EXPECT_EQ(freed, 3);

    // Lives on the stack, so a list that freed it would delete memory that never came from new.
    TCounted kept(freed);
    {
        TStringValueList list;
        list.AddObject("A", &kept);
        list.Clear();
    }
    EXPECT_EQ(freed, 3);  // a list made without ownership frees nothing
}

}  // namespace
}  // namespace qv
