// Comma text, delimited text, line text and name=value entries (rtl::TStringList, the runtime's
// one codec for them) over any text and any delimiter and quote: what the writer makes of the
// items read reads back as the same items, and a sorted list stays in its comparison's order.
//
// Input: a byte of choices (bit 0: delimited text rather than comma text, bit 1: strict
// delimiter, bit 2: a case-sensitive sorted list), the delimiter, the quote, then the text.
#include <string>

#include "FuzzSupport.h"
#include "rtl/Classes.h"

namespace {

std::string Items(const rtl::TStrings& list) {
    std::string out;
    for (rtl::Integer i = 0; i < list.Count(); ++i) out += "[" + list[i] + "]";
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    fuzz::TInput input(Data, Size);
    const std::uint8_t choices = input.Byte();
    const bool delimited = choices & 1, strict = choices & 2, caseSensitive = choices & 4;
    const char delimiter = static_cast<char>(input.Byte()), quote = static_cast<char>(input.Byte());
    const std::string text = input.Rest();

    rtl::TStringList list;
    list.SetStrictDelimiter(strict);
    list.SetDelimiter(delimiter);
    list.SetQuoteChar(quote);
    if (delimited)
        list.SetDelimitedText(text);
    else
        list.SetCommaText(text);

    // Written and read again, the items stay as they are, for delimiters and quotes that are
    // characters of their own (not blanks, which the reader passes over, and not one another).
    const char d = delimited ? delimiter : ',', q = delimited ? quote : '"';
    if (static_cast<unsigned char>(d) > ' ' && static_cast<unsigned char>(q) > ' ' && d != q) {
        const std::string written = delimited ? list.DelimitedText() : list.CommaText();
        rtl::TStringList back;
        back.SetStrictDelimiter(strict);
        back.SetDelimiter(delimiter);
        back.SetQuoteChar(quote);
        if (delimited)
            back.SetDelimitedText(written);
        else
            back.SetCommaText(written);
        FUZZ_CHECK(back.ToStringArray() == list.ToStringArray(),
                   "written as " + written + "\nread " + Items(list) + "\nread back " + Items(back));
    }

    // Line text of the items (which hold no line break after this) reads back as the same items.
    rtl::TStringList lines;
    lines.SetText(text);
    rtl::TStringList linesBack;
    linesBack.SetText(lines.Text());
    FUZZ_CHECK(linesBack.ToStringArray() == lines.ToStringArray(), "lines " + Items(lines));

    // Name=value entries: every name finds an entry with that name, at or before its own.
    for (rtl::Integer i = 0; i < list.Count(); ++i) {
        const std::string name = list.Names(i);
        if (name.empty()) continue;
        const rtl::Integer found = list.IndexOfName(name);
        FUZZ_CHECK(found >= 0 && found <= i, name);
        (void)list.Values(name);
        (void)list.ValueFromIndex(i);
    }

    // A sorted list keeps its items in the order of its comparison, and finds each of them.
    rtl::TStringList order;
    order.SetCaseSensitive(caseSensitive);
    order.Assign(list);
    order.AddStrings(lines);
    order.SetSorted(true);
    for (rtl::Integer i = 1; i < order.Count(); ++i)
        FUZZ_CHECK(order.CompareStrings(order[i - 1], order[i]) <= 0,
                   "out of order: [" + order[i - 1] + "] [" + order[i] + "]");
    for (rtl::Integer i = 0; i < order.Count(); ++i) {
        rtl::Integer at = -1;
        FUZZ_CHECK(order.Find(order[i], at) && at <= i && order.CompareStrings(order[at], order[i]) == 0,
                   "not found: [" + order[i] + "]");
    }
    return 0;
}
