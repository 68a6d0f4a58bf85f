// The fetch of a data store: the request, the reading of the answer (its plain form in one pass,
// any other form through the XML layer) and taking the rows into the store.
#include <algorithm>
#include <climits>
#include <cstring>

#include "rilpack/NDataStore.h"
#include "rilpack/NDataStoreImpl.h"
#include "rilpack/Servintf.h"
#include "rilpack/Utils.h"
#include "rtl/SysUtils.h"
#include "xml/XMLDoc.h"

namespace ril {

using namespace detail;

namespace {

// The rows (FieldCount() items each, flat) and header values of an answer.
struct TFetchResult {
    std::vector<TNRowItem> Items;
    Integer Rows = 0;
    std::vector<std::pair<String, Variant>> Headers;
};

}  // namespace

// =============================================================================================
// The request

String TNDataStore::BuildFetchRequest(Integer From, Integer Count) const {
    xml::TXMLDocument doc;
    const xml::TXMLElement root = doc.AppendChild(doc.CreateElement("DATASTORE"));
    root.SetAttribute("action", "fetch");
    root.SetAttribute("provider", FProviderName);
    root.SetAttribute("from", rtl::IntToStr(From));
    root.SetAttribute("packet", rtl::IntToStr(Count));
    for (Integer i = 0; i < FParams.Count(); ++i) {
        const TNParam& p = FParams.Items(i);
        if (!p.Utilized()) continue;
        const xml::TXMLElement e = root.AppendElement("PARAM");
        e.SetAttribute("name", p.Name());
        e.SetAttribute("type", rtl::IntToStr(static_cast<Integer>(p.DataType())));
        e.SetAttribute("value", p.AsString());
    }
    for (const auto& f : FFieldDefs.FItems) {
        if (!f->Fetched()) continue;
        const xml::TXMLElement e = root.AppendElement("FIELD");
        e.SetAttribute("name", f->Name());
        if (f->FetchRequired()) e.SetAttribute("required", "1");
    }
    return doc.XML();
}

// =============================================================================================
// The answer

namespace {

// Readers of value text in its plain forms; anything else goes to the general readers.

// Whole decimal numbers.
bool FastInt64(const char* p, std::size_t n, Int64& v) {
    const char* end = p + n;
    const bool neg = p < end && *p == '-';
    if (neg) ++p;
    if (p == end || end - p > 18) return false;
    Int64 acc = 0;
    for (; p < end; ++p) {
        if (*p < '0' || *p > '9') return false;
        acc = acc * 10 + (*p - '0');
    }
    v = neg ? -acc : acc;
    return true;
}

// Amounts "-123.45" with up to 14 whole digits and four decimals; longer ones are left to the
// general reader before they can overflow.
bool FastCurrency(const char* p, std::size_t n, Currency& c) {
    constexpr int cMaxWholeDigits = 14;
    const char* end = p + n;
    const bool neg = p < end && *p == '-';
    if (neg) ++p;
    Int64 whole = 0;
    int digits = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p, ++digits) {
        if (digits == cMaxWholeDigits) return false;
        whole = whole * 10 + (*p - '0');
    }
    if (digits == 0) return false;
    Int64 frac = 0;
    int decimals = 0;
    if (p < end && *p == '.') {
        ++p;
        for (; p < end && *p >= '0' && *p <= '9' && decimals < 4; ++p, ++decimals)
            frac = frac * 10 + (*p - '0');
        if (decimals == 0) return false;
    }
    if (p != end) return false;
    for (int d = decimals; d < 4; ++d) frac *= 10;
    const Int64 raw = whole * Currency::Scale + frac;
    c = Currency::FromRaw(neg ? -raw : raw);
    return true;
}

// Dates "yyyy-mm-dd" without time.
bool FastDate(const char* p, std::size_t n, TDateTime& d) {
    if (n != 10) return false;
    for (int i = 0; i < 10; ++i)
        if (i == 4 || i == 7 ? p[i] != '-' : p[i] < '0' || p[i] > '9') return false;
    const int y = (p[0] - '0') * 1000 + (p[1] - '0') * 100 + (p[2] - '0') * 10 + (p[3] - '0');
    const int m = (p[5] - '0') * 10 + (p[6] - '0');
    const int day = (p[8] - '0') * 10 + (p[9] - '0');
    if (y < 1 || m < 1 || m > 12 || day < 1) return false;
    static const int cDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
    if (day > cDays[m - 1] + (m == 2 && leap ? 1 : 0)) return false;
    // Days from the civil date (years beginning in March), counted from 1970-01-01, then from
    // 1899-12-30.
    const int yy = m <= 2 ? y - 1 : y;
    const int era = yy / 400;
    const int yoe = yy - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long long days = static_cast<long long>(era) * 146097 + doe - 719468;
    d = static_cast<TDateTime>(days + 25569);
    return true;
}

// Appends the item of an answer value (not empty); False (nothing appended) when the text is no
// value of the type.
inline bool AppendAnswerItem(TNDataType t, const char* text, std::size_t n, std::vector<TNRowItem>& out) {
    switch (t) {
        case ndtString:
        case ndtMemo:
            out.emplace_back(String(text, n));
            return true;
        case ndtInteger:
        case ndtLargeInt: {
            Int64 v = 0;
            if (!FastInt64(text, n, v) && !TextToInt64(String(text, n), v)) return false;
            out.emplace_back(v);
            return true;
        }
        case ndtCurrency:
        case ndtBCD: {
            Currency c;
            if (!FastCurrency(text, n, c) && !rtl::TryStrToCurr(String(text, n), c)) return false;
            out.emplace_back(c);
            return true;
        }
        case ndtDateTime: {
            TDateTime d = 0;
            if (!FastDate(text, n, d) && !TryNStringToDateTime(String(text, n), d)) return false;
            out.push_back(rtl::VarFromDateTime(d));
            return true;
        }
        case ndtBinary: {
            String bytes;
            if (!DecodeBase64(String(text, n), bytes)) return false;
            if (bytes.empty())
                out.emplace_back(rtl::Null());
            else
                out.emplace_back(std::move(bytes));
            return true;
        }
        default: {
            TNRowItem item;
            if (!ConvertItem(t, Variant(String(text, n)), item)) return false;
            out.push_back(std::move(item));
            return true;
        }
    }
}

inline bool IsXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
inline bool IsNameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':';
}
inline bool IsNameChar(char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

void AppendUtf8(String& s, unsigned cp) {
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | cp >> 6);
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | cp >> 12);
        s += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | cp >> 18);
        s += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        s += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Takes the header values and rows of an answer, attribute by attribute, whichever way the text is
// read. Rows are built item by item in field order; an attribute that comes after the fields that
// follow it is written into its place instead.
class TAnswerReader {
public:
    using THeaderDefs = std::vector<std::pair<String, TNDataType>>;

    TAnswerReader(const TNDataStore& Store, const THeaderDefs& HeaderDefs, TFetchResult& Result,
                  std::size_t TextSize)
        : FStore(Store),
          FHeaderDefs(HeaderDefs),
          FResult(Result),
          FTextSize(TextSize),
          FStride(static_cast<std::size_t>(Store.FieldCount())) {
        for (Integer i = 0; i < Store.FieldCount(); ++i) {
            const TNFieldDef& f = Store.FieldDefs().Items(i);
            FNames.push_back(f.Name().c_str());
            FNameSizes.push_back(f.Name().size());
            FTypes.push_back(f.DataType());
            if (f.FetchRequired() && !f.ClientOnly()) FRequired.push_back(FNames.size() - 1);
        }
        FSeen.assign(FStride, 0);
    }

    // Starts again (the answer is read once more another way).
    void Reset() {
        FResult.Items.clear();
        FResult.Headers.clear();
        FResult.Rows = 0;
        FSeen.assign(FStride, 0);
        FRow = 0;
    }

    void Header(const char* Name, std::size_t NameSize, const char* Value, std::size_t ValueSize) {
        if (!FStore.HeadersUtilized()) return;
        const String name(Name, NameSize);
        Variant value{String(Value, ValueSize)};
        for (const auto& h : FHeaderDefs)
            if (rtl::SameText(h.first, name)) {
                TNRowItem item;
                if (!ConvertItem(h.second, value, item))
                    throw ENError(Who() + ": invalid value " + Quoted(value.AsString()) + " of the header " +
                                  Quoted(name) + ".");
                value = item;
            }
        FResult.Headers.emplace_back(name, std::move(value));
    }

    // The headers are read: room for the rows that RECORD_COUNT announces (never more than the text
    // can hold).
    void StartRows(const char* RecordCount, std::size_t Size) {
        Int64 announced = 0;
        if (!FastInt64(RecordCount, Size, announced) || announced < 0) announced = 0;
        announced = std::min<Int64>(announced, static_cast<Int64>(FTextSize / 8));
        FResult.Items.reserve(static_cast<std::size_t>(announced) * FStride);
    }

    void BeginRow() {
        ++FRow;
        FBase = FResult.Items.size();
        FNext = 0;
        FAttr = 0;
    }

    void Attribute(const char* Name, std::size_t NameSize, const char* Value, std::size_t ValueSize) {
        if (FAttr == FHint.size()) FHint.push_back(-1);
        Integer f = FHint[FAttr++];
        if (f < 0 || FNameSizes[static_cast<std::size_t>(f)] != NameSize ||
            std::memcmp(FNames[static_cast<std::size_t>(f)], Name, NameSize) != 0) {
            const String name(Name, NameSize);
            f = FStore.GetFieldIndex(name);
            if (f < 0)
                throw ENError("Field " + Quoted(name) + " of the server answer was not found in DataStore " +
                              Quoted(FStore.DisplayName()) + ".");
            FHint[FAttr - 1] = f;
        }
        const auto field = static_cast<std::size_t>(f);
        FSeen[field] = FRow;
        std::vector<TNRowItem>& items = FResult.Items;
        bool ok = true;
        if (field >= FNext) {
            for (; FNext < field; ++FNext) items.emplace_back(rtl::Null());
            if (ValueSize == 0)
                items.emplace_back(rtl::Null());
            else
                ok = AppendAnswerItem(FTypes[field], Value, ValueSize, items);
            ++FNext;
        } else if (ValueSize == 0) {
            items[FBase + field] = rtl::Null();
        } else {
            ok = AppendAnswerItem(FTypes[field], Value, ValueSize, items);
            if (ok) {
                items[FBase + field] = std::move(items.back());
                items.pop_back();
            }
        }
        if (!ok)
            throw ENError(
                rtl::Format("Invalid value \"%s\" for field \"%s\" of DataStore \"%s\" (answer row %d).",
                            String(Value, ValueSize), String(FNames[field]), FStore.DisplayName(), FRow));
    }

    void EndRow() {
        for (; FNext < FStride; ++FNext) FResult.Items.emplace_back(rtl::Null());
        for (std::size_t f : FRequired)
            if (FSeen[f] != FRow)
                throw ENError(rtl::Format(
                    "The answer row %d has no value for the required field \"%s\" of DataStore \"%s\".", FRow,
                    String(FNames[f]), FStore.DisplayName()));
        FResult.Rows = FRow;
    }

    String Who() const { return "DataStore " + Quoted(FStore.DisplayName()); }

private:
    const TNDataStore& FStore;
    const THeaderDefs& FHeaderDefs;
    TFetchResult& FResult;
    std::size_t FTextSize;
    std::size_t FStride;
    std::vector<const char*> FNames;
    std::vector<std::size_t> FNameSizes;
    std::vector<TNDataType> FTypes;
    std::vector<std::size_t> FRequired;
    std::vector<Integer> FSeen;  // the last row that carried the field
    std::vector<Integer> FHint;  // the field of each attribute position in the row before
    Integer FRow = 0;
    std::size_t FBase = 0, FNext = 0, FAttr = 0;
};

// Reads an answer in its plain form: optional blanks, <ROWS attributes> with <ROW attributes/>
// children separated by blanks, </ROWS> (or <ROWS attributes/>), optional blanks; attribute values
// in double or single quotes, with the predefined entities and character references, blanks in
// them read as spaces (a CR LF as one), as every XML parser reads attribute values. This is what
// servers send; it is read in one pass without building a tree. False as soon as the text leaves
// that form (a comment, a declaration, other elements or text, anything unusual): the caller then
// reads it the general way, which gives the same values or tells what is wrong.
class TPlainAnswer {
public:
    TPlainAnswer(const String& Text, TAnswerReader& Reader)
        : p(Text.data()), end(Text.data() + Text.size()), r(Reader) {}

    bool Read() {
        SkipSpace();
        if (!Tag("<ROWS")) return false;
        const int rows = Attributes(true);
        if (rows < 0) return false;
        r.StartRows(FRecordCount.data(), FRecordCount.size());
        if (rows == 0) {
            while (true) {
                SkipSpace();
                if (end - p >= 2 && p[0] == '<' && p[1] == '/') break;
                if (!Tag("<ROW")) return false;
                r.BeginRow();
                if (Attributes(false) != 1) return false;
                r.EndRow();
            }
            p += 2;
            if (end - p < 4 || std::memcmp(p, "ROWS", 4) != 0) return false;
            p += 4;
            SkipSpace();
            if (p == end || *p != '>') return false;
            ++p;
        }
        SkipSpace();
        return p == end;
    }

private:
    void SkipSpace() {
        while (p < end && IsXmlSpace(*p)) ++p;
    }

    // The start of an element of that name, followed by a blank, "/" or ">".
    bool Tag(const char* open) {
        const std::size_t n = std::strlen(open);
        if (static_cast<std::size_t>(end - p) <= n || std::memcmp(p, open, n) != 0) return false;
        const char c = p[n];
        if (!IsXmlSpace(c) && c != '/' && c != '>') return false;
        p += n;
        return true;
    }

    // Attributes up to ">" (0) or "/>" (1); -1 when the text leaves the plain form.
    int Attributes(bool header) {
        while (true) {
            const char* before = p;
            SkipSpace();
            if (p == end) return -1;
            if (*p == '/') {
                if (end - p < 2 || p[1] != '>') return -1;
                p += 2;
                return 1;
            }
            if (*p == '>') {
                ++p;
                return 0;
            }
            if (p == before || !IsNameStart(*p)) return -1;
            const char* name = p;
            while (p < end && IsNameChar(*p)) ++p;
            const std::size_t nameSize = static_cast<std::size_t>(p - name);
            if (p < end && static_cast<unsigned char>(*p) >= 0x80) return -1;
            SkipSpace();
            if (p == end || *p != '=') return -1;
            ++p;
            SkipSpace();
            if (p == end || (*p != '"' && *p != '\'')) return -1;
            const char quote = *p++;
            const char* value = p;
            while (p < end && *p != quote && *p != '&' && *p != '\t' && *p != '\n' && *p != '\r') ++p;
            if (p == end) return -1;
            const char* text = value;
            std::size_t size = static_cast<std::size_t>(p - value);
            if (*p != quote) {
                if (!Decode(value, quote)) return -1;
                text = FValue.data();
                size = FValue.size();
            }
            ++p;  // the closing quote
            if (header) {
                if (nameSize == 12 && std::memcmp(name, "RECORD_COUNT", 12) == 0)
                    FRecordCount.assign(text, size);
                r.Header(name, nameSize, text, size);
            } else {
                r.Attribute(name, nameSize, text, size);
            }
        }
    }

    // A value with entities or blanks, from its start to the closing quote (p is left on it).
    bool Decode(const char* value, char quote) {
        FValue.assign(value, p);
        while (true) {
            if (p == end) return false;
            const char c = *p;
            if (c == quote) return true;
            if (c == '\t' || c == '\n') {
                FValue += ' ';
                ++p;
            } else if (c == '\r') {
                FValue += ' ';
                ++p;
                if (p < end && *p == '\n') ++p;
            } else if (c == '&') {
                if (!Entity()) return false;
            } else {
                FValue += c;
                ++p;
            }
        }
    }

    // A predefined entity or a character reference at p.
    bool Entity() {
        static const struct {
            const char* Text;
            char Value;
        } cNamed[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
        for (const auto& e : cNamed) {
            const std::size_t n = std::strlen(e.Text);
            if (static_cast<std::size_t>(end - p) >= n && std::memcmp(p, e.Text, n) == 0) {
                FValue += e.Value;
                p += n;
                return true;
            }
        }
        if (end - p < 4 || p[1] != '#') return false;
        const char* q = p + 2;
        const bool hex = *q == 'x';
        if (hex) ++q;
        unsigned cp = 0;
        int digits = 0;
        for (; q < end && *q != ';'; ++q, ++digits) {
            const char c = *q;
            unsigned d = 0;
            if (c >= '0' && c <= '9')
                d = static_cast<unsigned>(c - '0');
            else if (hex && c >= 'a' && c <= 'f')
                d = static_cast<unsigned>(c - 'a' + 10);
            else if (hex && c >= 'A' && c <= 'F')
                d = static_cast<unsigned>(c - 'A' + 10);
            else
                return false;
            if (digits >= 6) return false;
            cp = cp * (hex ? 16 : 10) + d;
        }
        if (q == end || digits == 0 || cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        AppendUtf8(FValue, cp);
        p = q + 1;
        return true;
    }

    const char* p;
    const char* end;
    TAnswerReader& r;
    String FValue;
    String FRecordCount;
};

// Reads the answer's headers and rows (an error answer raises its error).
void ReadAnswer(const String& Answer, TAnswerReader& reader) {
    const String who = reader.Who();
    // A character 0 is refused, as the XML layer refuses it.
    if (std::memchr(Answer.data(), 0, Answer.size()) != nullptr)
        throw ENError(who + ": the server answer is not valid XML: a character 0.");
    // A fetch answer is the largest text the client reads: its plain form is read in one pass.
    if (TPlainAnswer(Answer, reader).Read()) return;
    reader.Reset();

    // Any other form through the XML layer, which decides what it refuses.
    const xml::TXMLDocument doc;
    if (!doc.LoadXML(Answer)) {
        const xml::TXMLParseError& e = doc.ParseError();
        throw ENError(rtl::Format("%s: the server answer is not valid XML: %s at byte %d.", who, e.Reason,
                                  static_cast<Integer>(std::min<rtl::Int64>(e.Offset, INT32_MAX))));
    }
    const xml::TXMLElement root = doc.DocumentElement();
    const String rootName = root.TagName();
    if (rootName == "ERROR")
        TServintf::RaiseErrorAnswer(root.GetAttribute("code"), root.GetAttribute("message"));
    if (rootName != "ROWS") throw ENError(who + ": unexpected answer element <" + rootName + ">.");

    const std::vector<xml::TXMLAttribute> headers = root.Attributes();
    for (const xml::TXMLAttribute& a : headers)
        reader.Header(a.Name.data(), a.Name.size(), a.Value.data(), a.Value.size());
    const String count = root.GetAttribute("RECORD_COUNT");
    reader.StartRows(count.data(), count.size());
    for (xml::TXMLNode n = root.FirstChild(); n; n = n.NextSibling()) {
        if (!n.IsElement() || n.NodeName() != "ROW")
            throw ENError(who + ": unexpected answer content " + Quoted(n.NodeName()) + ".");
        reader.BeginRow();
        for (const xml::TXMLAttribute& a : n.AsElement().Attributes())
            reader.Attribute(a.Name.data(), a.Name.size(), a.Value.data(), a.Value.size());
        reader.EndRow();
    }
}

}  // namespace

// =============================================================================================
// Fetching

void TNDataStore::Fetch(bool Append, bool All) {
    if (OnBeforeFetch) OnBeforeFetch(this);
    const Integer from = Append ? FFetchedCount : 0;
    const Integer count = All ? -1 : FPacketSize;
    const String request = BuildFetchRequest(from, count);
    TFetchResult result;
    try {
        const String answer = Servintf->Send(request);
        TAnswerReader reader(*this, FHeaderDefs, result, answer.size());
        ReadAnswer(answer, reader);
    } catch (const rtl::EAbort&) {
        throw;
    } catch (const ENError& e) {
        if (rtl::Pos(Quoted(DisplayName()), e.Message()) > 0) throw;
        throw ENError(e.Message() + " (DataStore " + Quoted(DisplayName()) + ", provider " +
                          Quoted(FProviderName) + ")",
                      e.Code());
    } catch (const rtl::Exception& e) {
        throw ENError(e.Message() + " (DataStore " + Quoted(DisplayName()) + ", provider " +
                      Quoted(FProviderName) + ")");
    }

    // The answer is taken: nothing below fails.
    bool complete = count < 0 || result.Rows < count;
    if (Append) {
        FItems.reserve(FItems.size() + result.Items.size());
        for (Integer r = 0; r < result.Rows; ++r) {
            const auto first =
                result.Items.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(r) * FStride);
            AppendConverted(
                TNRowItems(std::make_move_iterator(first),
                           std::make_move_iterator(first + static_cast<std::ptrdiff_t>(FStride))));
        }
        FFetchedCount += result.Rows;
    } else {
        FItems = std::move(result.Items);
        FRowCount = result.Rows;
        FRowIDs.resize(static_cast<std::size_t>(result.Rows));
        for (auto& id : FRowIDs) id = FNextRowID++;
        FFetchedCount = result.Rows;
        InvalidateIndexes();
    }
    FHeaders = std::move(result.Headers);
    if (!complete) {
        const Int64 total = GetHeaderAsInt64("RECORD_COUNT", -1);
        if (total >= 0 && FFetchedCount >= total) complete = true;
    }
    FAllFetched = complete;
    FActive = true;
    ChangedAll();
}

void TNDataStore::SetActive(bool Value) {
    if (Value == FActive) return;
    if (Value) {
        if (!FProviderName.empty()) {
            Fetch(false, false);
            return;
        }
        FActive = true;
        FAllFetched = true;
        ChangedAll();
        return;
    }
    FActive = false;
    FItems.clear();
    FRowIDs.clear();
    FRowCount = 0;
    FFetchedCount = 0;
    FAllFetched = true;
    FHeaders.clear();
    InvalidateIndexes();
    ChangedAll();
}

void TNDataStore::Refetch() {
    if (!FActive) {
        SetActive(true);
        return;
    }
    if (FProviderName.empty()) {
        ChangedAll();
        return;
    }
    Fetch(false, false);
}

void TNDataStore::Refresh() {
    if (FActive) Refetch();
}

bool TNDataStore::FetchNextPacket(bool AFetchAll) {
    if (!FActive || FAllFetched || FProviderName.empty()) return false;
    const Integer before = FRowCount;
    Fetch(true, AFetchAll);
    return FRowCount > before;
}

}  // namespace ril
