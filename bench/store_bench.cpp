// A store fetch of 100,000 rows of ten fields (about 18 MB of answer text) against a bare pugixml
// parse of the same text, in the same run. The fetch goes the whole way: request built, answer taken
// from the transport, parsed, every value converted to its field's type, rows and row ids in place,
// listeners told.
// At the end the ratio fetch/parse is printed; the program fails (exit code 1) when it is above 3 or
// when the store did not take every row.
#include <cstdio>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "rilpack/NDataStore.h"
#include "rilpack/Servintf.h"

namespace {

const int cRows = 100000;
const double cMaxRatio = 3.0;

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

void BM_ParseBare(benchmark::State& state) {
    for (auto _ : state) {
        const std::string text = Answer();  // the store, too, gets its own copy of the text
        pugi::xml_document doc;
        pugi::xml_parse_result r =
            doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
        benchmark::DoNotOptimize(r);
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

BENCHMARK(BM_ParseBare)->Apply(Setup);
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
    std::printf("answer: %d rows of 10 fields, %.1f MB\n", cRows, static_cast<double>(Answer().size()) / 1e6);
    return true;
}

int Judge(const bench::TFastestReporter& Times) {
    const double ratio = Times.Time("BM_StoreFetch") / Times.Time("BM_ParseBare");
    std::printf("fetch/parse ratio: %.2f (limit %.2f)\n", ratio, cMaxRatio);
    return ratio > cMaxRatio ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    // A warm heap on both sides, as a long-running client has.
    bench::KeepFreedMemory();
    return bench::Main(argc, argv, {"BM_ParseBare", "BM_StoreFetch"}, TakesTheAnswer, Judge);
}
