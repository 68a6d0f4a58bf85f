// A store fetch of 100,000 rows of ten fields (about 18 MB of answer text) against the plainest way
// of the same work: pugixml's parse of the same text and every value converted into the same typed
// row items (whole numbers, amounts, dates, texts; Null for an empty value), in the same run. The
// fetch goes the whole way: request built, answer taken from the transport, parsed, every value
// converted to its field's type, rows and row ids in place, listeners told. Both sides take their
// own copy of the text; what they built is dropped untimed.
// The ratio fetch/floor is the median of interleaved repetitions; the program fails (exit code 1)
// when it is above 1.2, or when the store did not take every row as the floor reads it.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "rilpack/NDataStore.h"
#include "rilpack/Servintf.h"

namespace {

const int cRows = 100000;
const double cMaxRatio = 1.2;

// ID, PARENT_ID, CODE, CAPTION (Cyrillic), BUDGET_ID, FIN_YEAR, AMOUNT, DOC_DATE, FLAG, NOTE
// (mostly empty, now and then a text to escape).
std::string MakeAnswer() {
    static const char* const captions[] = {"Оплата труда", "Коммунальные услуги", "Прочие выплаты",
                                           "Трансферты", "Услуги связи"};
    std::string s = "<ROWS RECORD_COUNT=\"" + std::to_string(cRows) + "\">";
    char buf[512];
    for (int i = 0; i < cRows; ++i) {
        const char* note = i % 50 == 0 ? "ООО &quot;Ромашка&quot; &amp; Ко" : "";
        std::snprintf(
            buf, sizeof buf,
            "<ROW ID=\"%d\" PARENT_ID=\"%d\" CODE=\"%04d.%04d\" CAPTION=\"%s\" BUDGET_ID=\"%d\" "
            "FIN_YEAR=\"2024\" AMOUNT=\"%d.%02d\" DOC_DATE=\"2024-%02d-%02d\" FLAG=\"%d\" NOTE=\"%s\"/>",
            100000 + i, 100000 + i / 10, i % 10000, i % 9973, captions[i % 5], 1 + i % 7, i * 37 % 100000,
            i % 100, 1 + i % 12, 1 + i % 28, i % 2, note);
        s += buf;
    }
    s += "</ROWS>";
    return s;
}

const std::string& Answer() {
    static const std::string answer = MakeAnswer();
    return answer;
}

// Answers every request with the prepared text.
class TFixedAnswer : public ril::IServerTransport {
public:
    std::string Send(const std::string&) override { return Answer(); }
};

std::unique_ptr<ril::TNDataStore> MakeStore() {
    auto store = std::make_unique<ril::TNDataStore>();
    store->SetName("strBench");
    store->SetProviderName("BENCH");
    store->AddFieldDef("ID", ril::ndtLargeInt).SetFetchRequired(true);
    store->AddFieldDef("PARENT_ID", ril::ndtLargeInt);
    store->AddFieldDef("CODE", ril::ndtString, 20);
    store->AddFieldDef("CAPTION", ril::ndtString, 255);
    store->AddFieldDef("BUDGET_ID", ril::ndtLargeInt);
    store->AddFieldDef("FIN_YEAR", ril::ndtInteger);
    store->AddFieldDef("AMOUNT", ril::ndtCurrency);
    store->AddFieldDef("DOC_DATE", ril::ndtDateTime);
    store->AddFieldDef("FLAG", ril::ndtInteger);
    store->AddFieldDef("NOTE", ril::ndtString, 255);
    store->AddHeaderDef("RECORD_COUNT", ril::ndtLargeInt);
    store->Params().Add("BUDGET_ID", ril::ndtLargeInt).SetAsInt64(5);
    return store;
}

// ---- The floor: pugixml's parse, then every value converted into the same typed row items ----

// Whole numbers, amounts with up to four decimals and dates "yyyy-mm-dd" as the plainest readers
// take them; an empty value is Null.
rtl::Variant BareItem(ril::TNDataType Type, const char* Text) {
    const std::size_t n = std::strlen(Text);
    if (n == 0) return rtl::Null();
    switch (Type) {
        case ril::ndtInteger:
        case ril::ndtLargeInt: {
            long long v = 0;
            std::from_chars(Text, Text + n, v);
            return rtl::Variant(rtl::Int64(v));  // as the store holds both integer types
        }
        case ril::ndtCurrency: {
            const bool negative = *Text == '-';
            const char* p = Text + (negative ? 1 : 0);
            long long whole = 0, frac = 0;
            p = std::from_chars(p, Text + n, whole).ptr;
            int decimals = 0;
            if (*p == '.')
                for (++p; *p && decimals < 4; ++p, ++decimals) frac = frac * 10 + (*p - '0');
            for (; decimals < 4; ++decimals) frac *= 10;
            const long long raw = whole * 10000 + frac;
            return rtl::Variant(rtl::Currency::FromRaw(negative ? -raw : raw));
        }
        case ril::ndtDateTime: {
            int y = 0, m = 0, d = 0;
            std::from_chars(Text, Text + 4, y);
            std::from_chars(Text + 5, Text + 7, m);
            std::from_chars(Text + 8, Text + 10, d);
            const std::chrono::sys_days day{std::chrono::year{y} / m / d};
            return rtl::VarFromDateTime(static_cast<rtl::TDateTime>(day.time_since_epoch().count() + 25569));
        }
        default:
            return rtl::Variant(rtl::String(Text, n));
    }
}

// The fields of the answer's rows, in store order, and their types.
const char* const cFields[] = {"ID",       "PARENT_ID", "CODE",     "CAPTION", "BUDGET_ID",
                               "FIN_YEAR", "AMOUNT",    "DOC_DATE", "FLAG",    "NOTE"};
const ril::TNDataType cTypes[] = {ril::ndtLargeInt, ril::ndtLargeInt, ril::ndtString,   ril::ndtString,
                                  ril::ndtLargeInt, ril::ndtInteger,  ril::ndtCurrency, ril::ndtDateTime,
                                  ril::ndtInteger,  ril::ndtString};

// The floor's rows, ten items each.
void BareRows(const std::string& Text, std::vector<rtl::Variant>& Items) {
    pugi::xml_document doc;
    doc.load_buffer(Text.data(), Text.size(), pugi::parse_default, pugi::encoding_utf8);
    Items.reserve(static_cast<std::size_t>(cRows) * 10);
    for (pugi::xml_node row : doc.first_child().children())
        for (std::size_t f = 0; f < 10; ++f)
            Items.push_back(BareItem(cTypes[f], row.attribute(cFields[f]).value()));
}

void BM_ParseAndConvert(benchmark::State& state) {
    for (auto _ : state) {
        const std::string text = Answer();  // the store, too, gets its own copy of the text
        std::vector<rtl::Variant> items;
        BareRows(text, items);
        benchmark::DoNotOptimize(items.data());
        state.PauseTiming();
        items = {};
        state.ResumeTiming();
    }
}

// A fetch into the store, as opening it does; dropping the rows of the fetch before is not timed.
void BM_StoreFetch(benchmark::State& state) {
    auto store = MakeStore();
    for (auto _ : state) {
        store->SetActive(true);
        benchmark::DoNotOptimize(store->RowCount());
        state.PauseTiming();
        store->SetActive(false);
        state.ResumeTiming();
    }
}

void Setup(benchmark::internal::Benchmark* b) {
    bench::Repeated(b, 10)->MinTime(0.25);
}

BENCHMARK(BM_ParseAndConvert)->Apply(Setup);
BENCHMARK(BM_StoreFetch)->Apply(Setup);

// The store takes every row of the answer, its values as written.
bool TakesTheAnswer() {
    ril::Servintf->SetTransport(std::make_shared<TFixedAnswer>());
    auto store = MakeStore();
    store->SetActive(true);
    if (store->RowCount() != cRows || store->GetAsString(cRows - 1, 6) != "99963.99" ||
        store->GetAsString(0, 9) != "ООО \"Ромашка\" & Ко") {
        std::printf("the store did not take the answer as written\n");
        return false;
    }
    std::vector<rtl::Variant> items;
    BareRows(Answer(), items);
    for (int r = 0; r < cRows; ++r)
        for (int f = 0; f < 10; ++f) {
            const rtl::Variant& bare = items[static_cast<std::size_t>(r) * 10 + static_cast<std::size_t>(f)];
            const rtl::Variant& item = store->GetItem(r, f);
            if (bare.IsNull() != item.IsNull() || (!bare.IsNull() && bare.AsString() != item.AsString())) {
                std::printf("the floor does not read row %d, field %s as the store: %s\n", r, cFields[f],
                            bare.IsNull() ? "Null" : bare.AsString().c_str());
                return false;
            }
        }
    std::printf("answer: %d rows of 10 fields, %.1f MB\n", cRows, static_cast<double>(Answer().size()) / 1e6);
    return true;
}

int Judge(const bench::TFastestReporter& Times) {
    return bench::Judged(
        Times, {{"store fetch, 100k rows of 10 fields", "BM_StoreFetch", "BM_ParseAndConvert", cMaxRatio}});
}

}  // namespace

int main(int argc, char** argv) {
    // A warm heap on both sides, as a long-running client has.
    bench::KeepFreedMemory();
    return bench::Main(argc, argv, {"BM_ParseAndConvert", "BM_StoreFetch"}, TakesTheAnswer, Judge);
}
