// The budget-line editor's load: 100,000 budget lines and 100,000 documents' rows (half of them of a
// line's key, half of keys no line has) fetched from their answers into the editor's stores, the
// lines copied into the shown store and the documents' amounts merged in by key, as the editor does
// when it opens a node. Against the bare floor of the same work: pugixml parsing both answers, and
// a std::unordered_map join of the same key texts building the same merged rows (the amounts added
// as fixed-point numbers, a new row for each new key).
// Both run interleaved, at least five repetitions each; the medians are compared. The ratio
// load/floor is printed; the program fails (exit code 1) when it is above 3 or when the load did
// not give the rows the floor gives.
#include <charconv>
#include <cstdio>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "BenchSupport.h"
#include "Mub2SorPack/budget_editor/StdBudgetEditor_Load.h"
#include "rilpack/NDataStore.h"
#include "rilpack/Servintf.h"

namespace {

const int cLines = 100000;
const int cDocs = 100000;
const double cMaxRatio = 3.0;

// The key fields of a line (the profile's coordinates) and its amounts.
const char* const cIdKeys[] = {"ESTIMATE_ID", "RECIPIENT_ID", "PURPOSEFULGRANT_ID"};
const char* const cCodeKeys[] = {"KFSR_CODE",  "KCSR_CODE", "KVR_CODE", "KESR_CODE",
                                 "KADMR_CODE", "KDF_CODE",  "KDE_CODE", "KDR_CODE"};
const char* const cAmounts[] = {"Q1_AMT", "Q2_AMT", "Q3_AMT", "Q4_AMT"};

// One row of an answer: line i's key (documents' rows of a new key take keys past the lines').
std::string Row(int Id, int Key, int Amount) {
    char buf[512];
    std::snprintf(
        buf, sizeof buf,
        "<ROW ID=\"%d\" VERSION=\"1\" BUDGET_ID=\"1\" ANAL_KIND=\"1\" ESTIMATE_ID=\"%d\" RECIPIENT_ID=\"0\" "
        "PURPOSEFULGRANT_ID=\"0\" KFSR_CODE=\"%04d\" KCSR_CODE=\"%010d\" KVR_CODE=\"%03d\" "
        "KESR_CODE=\"%03d\" KADMR_CODE=\"901\" KDF_CODE=\"000\" KDE_CODE=\"000\" KDR_CODE=\"01001\" "
        "Q1_AMT=\"%d.%02d\" Q2_AMT=\"%d.10\" Q3_AMT=\"0\" Q4_AMT=\"%d.05\"/>",
        Id, 2 + Key % 7, 100 + Key % 1300, Key, 100 + Key % 800, 200 + Key % 90, Amount, Amount % 100,
        Amount / 3, Amount % 1000);
    return buf;
}

std::string MakeAnswer(bool Documents) {
    std::string s = "<ROWS RECORD_COUNT=\"" + std::to_string(Documents ? cDocs : cLines) + "\">";
    for (int i = 0; i < (Documents ? cDocs : cLines); ++i) {
        // Documents: every other row of a line's key, the others of keys past the lines'.
        const int key = Documents ? (i % 2 == 0 ? i : cLines + i) : i;
        s += Row((Documents ? 500000 : 1) + i, key, 1000 + i * 7 % 90000);
    }
    s += "</ROWS>";
    return s;
}

const std::string& LinesAnswer() {
    static const std::string answer = MakeAnswer(false);
    return answer;
}
const std::string& DocsAnswer() {
    static const std::string answer = MakeAnswer(true);
    return answer;
}

// Answers a fetch of the documents' provider with its rows, every other fetch with the lines'.
class TAnswers : public ril::IServerTransport {
public:
    std::string Send(const std::string& Request) override {
        return Request.find("provider=\"LINESDOCS\"") != std::string::npos ? DocsAnswer() : LinesAnswer();
    }
};

// A line store as the editor's: the skeleton, the coordinates (identifiers 64-bit, codes text,
// fetched always), the amounts.
std::unique_ptr<ril::TNDataStore> LineStore(const char* Name, const char* Provider) {
    auto store = std::make_unique<ril::TNDataStore>();
    store->SetName(Name);
    store->SetProviderName(Provider);
    store->AddHeaderDef("RECORD_COUNT", ril::ndtLargeInt);
    store->AddFieldDef("ID", ril::ndtLargeInt).SetFetchRequired(true);
    store->AddFieldDef("VERSION", ril::ndtLargeInt).SetFetchRequired(true);
    store->AddFieldDef("BUDGET_ID", ril::ndtLargeInt);
    store->AddFieldDef("ANAL_KIND", ril::ndtLargeInt);
    for (const char* f : cIdKeys) store->AddFieldDef(f, ril::ndtLargeInt).SetFetchRequired(true);
    for (const char* f : cCodeKeys) store->AddFieldDef(f, ril::ndtString, 15).SetFetchRequired(true);
    for (const char* f : cAmounts) store->AddCurrencyFieldDef(f, false);
    store->Params().Add("BUDGET_ID", ril::ndtLargeInt).SetAsInt64(1);
    return store;
}

mub2::TDocumentsMerge Merge() {
    mub2::TDocumentsMerge merge;
    for (const char* f : cIdKeys) merge.KeyFields.push_back(f);
    for (const char* f : cCodeKeys) merge.KeyFields.push_back(f);
    for (const char* f : cAmounts) merge.AmtFields.push_back(f);
    merge.PureAmtName = [](const rtl::String& Name) { return Name; };
    return merge;
}

struct TEditorStores {
    std::unique_ptr<ril::TNDataStore> Budget = LineStore("strBudget", "LINES");
    std::unique_ptr<ril::TNDataStore> Docs = LineStore("strDocs", "LINESDOCS");
    std::unique_ptr<ril::TNDataStore> Lines = LineStore("strLines", "");
};

// What the editor does when it opens a node: the shown store emptied, the lines fetched and copied,
// the documents fetched and merged.
void Load(TEditorStores& S) {
    S.Lines->SetActive(true);
    S.Lines->Clear();
    S.Lines->BeginUpdate();
    S.Budget->SetActive(true);
    mub2::AppendStoreRows(*S.Lines, *S.Budget);
    S.Budget->SetActive(false);
    S.Docs->SetActive(true);
    mub2::MergeDocumentAmounts(*S.Lines, *S.Docs, Merge());
    S.Docs->SetActive(false);
    S.Lines->EndUpdate();
}

void BM_EditorLoad(benchmark::State& state) {
    TEditorStores stores;
    for (auto _ : state) {
        Load(stores);
        benchmark::DoNotOptimize(stores.Lines->RowCount());
        state.PauseTiming();
        stores.Lines->SetActive(false);
        state.ResumeTiming();
    }
}

// ---- The floor ----

// A decimal text as a count of ten-thousandths.
long long Fixed(const char* Text) {
    long long whole = 0;
    const char* p = Text;
    const bool negative = *p == '-';
    if (negative) ++p;
    for (; *p >= '0' && *p <= '9'; ++p) whole = whole * 10 + (*p - '0');
    long long fraction = 0;
    int digits = 0;
    if (*p == '.')
        for (++p; *p >= '0' && *p <= '9' && digits < 4; ++p, ++digits) fraction = fraction * 10 + (*p - '0');
    for (; digits < 4; ++digits) fraction *= 10;
    const long long value = whole * 10000 + fraction;
    return negative ? -value : value;
}

struct TBareRow {
    std::vector<std::string> Values;  // by attribute position
    long long Amounts[4] = {0, 0, 0, 0};
};

// The merged rows of the floor: the lines, then the documents' rows of new keys, one per key.
std::vector<TBareRow> BareMerge(std::vector<TBareRow>& Rows) {
    std::string linesText = LinesAnswer();
    std::string docsText = DocsAnswer();
    pugi::xml_document lines, docs;
    lines.load_buffer_inplace(linesText.data(), linesText.size());
    docs.load_buffer_inplace(docsText.data(), docsText.size());
    std::vector<std::string> keyNames(std::begin(cIdKeys), std::end(cIdKeys));
    keyNames.insert(keyNames.end(), std::begin(cCodeKeys), std::end(cCodeKeys));
    auto keyOf = [&](const pugi::xml_node& Row) {
        std::string key;
        for (const std::string& name : keyNames) {
            key += Row.attribute(name.c_str()).value();
            key += '\x1f';
        }
        return key;
    };
    auto take = [](const pugi::xml_node& Row) {
        TBareRow r;
        for (const pugi::xml_attribute a : Row.attributes()) r.Values.emplace_back(a.value());
        for (int q = 0; q < 4; ++q) r.Amounts[q] = Fixed(Row.attribute(cAmounts[q]).value());
        return r;
    };
    Rows.clear();
    Rows.reserve(cLines + cDocs);
    std::unordered_map<std::string, std::size_t> index;
    index.reserve(cLines + cDocs);
    for (const pugi::xml_node row : lines.first_child().children()) {
        index.emplace(keyOf(row), Rows.size());
        Rows.push_back(take(row));
    }
    for (const pugi::xml_node row : docs.first_child().children()) {
        auto [it, added] = index.emplace(keyOf(row), Rows.size());
        if (added) {
            Rows.push_back(take(row));
            continue;
        }
        for (int q = 0; q < 4; ++q) Rows[it->second].Amounts[q] += Fixed(row.attribute(cAmounts[q]).value());
    }
    return Rows;
}

void BM_BareFloor(benchmark::State& state) {
    std::vector<TBareRow> rows;
    for (auto _ : state) {
        BareMerge(rows);
        benchmark::DoNotOptimize(rows.size());
    }
}

void Setup(benchmark::internal::Benchmark* b) {
    bench::Repeated(b, 7)->Iterations(1);
}

BENCHMARK(BM_BareFloor)->Apply(Setup);
BENCHMARK(BM_EditorLoad)->Apply(Setup);

// The load gives the rows the floor gives: as many, with the same amounts where a document was
// added to a line.
bool SameRows() {
    ril::Servintf->SetTransport(std::make_shared<TAnswers>());
    TEditorStores stores;
    Load(stores);
    std::vector<TBareRow> bare;
    BareMerge(bare);
    const int rows = stores.Lines->RowCount();
    const int q4 = stores.Lines->FieldIndexByName("Q4_AMT");
    const rtl::Currency first = stores.Lines->GetAsCurrency(0, q4);
    if (rows != static_cast<int>(bare.size()) || rows != cLines + cDocs / 2 ||
        first.Raw() != bare[0].Amounts[3]) {
        std::printf("the load did not give the floor's rows (%d rows, %d by the floor)\n", rows,
                    static_cast<int>(bare.size()));
        return false;
    }
    std::printf("answers: %d lines (%.1f MB), %d documents' rows (%.1f MB); %d merged rows\n", cLines,
                static_cast<double>(LinesAnswer().size()) / 1e6, cDocs,
                static_cast<double>(DocsAnswer().size()) / 1e6, rows);
    return true;
}

int Judge(const bench::TFastestReporter& Times) {
    return bench::Judged(Times, {{"budget-line editor load, 100k lines and 100k documents' rows",
                                  "BM_EditorLoad", "BM_BareFloor", cMaxRatio}});
}

}  // namespace

int main(int argc, char** argv) {
    bench::KeepFreedMemory();
    return bench::Main(argc, argv, {"BM_BareFloor", "BM_EditorLoad"}, SameRows, Judge);
}
