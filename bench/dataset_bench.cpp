// Searches and the opening of data sets over large stores, each against its floor in the same run.
//
// Locate and Lookup on the integer ID field of a data set over a 100,000-row store, 1,000,000 calls
// each, in a data set ordered by ID and in one ordered by a text field (both searching the data
// set's own keys of ID, the latter once it has been searched often enough to sort them): against a
// binary search of a sorted vector of the same keys (Locate's floor finds the position, Lookup's
// floor copies out the name found beside it). Locate also moves the current record; the floor does
// not.
//
// Opening a data set ordered by a text field over a store of 100,000 and of 1,000,000 rows (its
// index built, the view of every row made): against std::sort of the same key texts compared the
// same way (byte by byte, as the store compares text).
//
// A search runs paired with its floor (bench::RunPaired), its ratio the median of the ratios within
// its repetitions; an opening's ratio is the median of its repetitions over the median of its
// floor's. The program fails (exit code 1) when one is above its bound, when a linear scan of the
// rows is less than 100 times slower than the indexed searches (the index is not used), or when the
// ways do not find the same rows and the same order.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "rilpack/NDataSet.h"
#include "rtl/SysUtils.h"

namespace {

using rtl::Int64;
using rtl::Integer;
using rtl::String;
using rtl::Variant;

const int cRows = 100000;
const int cCalls = 1000000;
const int cScanCalls = 2000;
// Searches checked against the floor before the runs: enough for every short way to be taken.
const int cCheckedCalls = 40000;
const double cMaxSearchRatio = 2.0;
const double cMaxOpenRatio = 3.0;
const double cMinScanRatio = 100.0;

// The code text of an ID, as a budget's codes read: "0042.001234".
String CodeOf(Int64 Id) {
    return rtl::Format("%.4d.%.6d", Id % 9973, Id / 7 % 1000000);
}

// A store of budget lines in server order (IDs shuffled), a data set ordered by ID and one ordered
// by CODE over it, the keys to look for (every ID present), and the floor's sorted vector of the
// same keys with the name of each.
struct TFixture {
    std::unique_ptr<vcl::TComponent> Owner = std::make_unique<vcl::TComponent>(nullptr);
    ril::TNDataStore* Store = nullptr;
    ril::TNDataSet* DataSet = nullptr;
    ril::TNDataSet* ByCode = nullptr;
    std::vector<Int64> Keys;
    std::vector<Int64> SortedIds;
    std::vector<String> SortedNames;

    TFixture() {
        Store = new ril::TNDataStore(Owner.get());
        Store->SetName("strLines");
        Store->AddFieldDef("ID", ril::ndtLargeInt);
        Store->AddFieldDef("BUDGET_ID", ril::ndtLargeInt);
        Store->AddFieldDef("CODE", ril::ndtString, 20);
        Store->AddFieldDef("NAME", ril::ndtString, 100);
        Store->AddFieldDef("AMOUNT", ril::ndtCurrency);
        std::mt19937_64 random(20240305);
        std::vector<Int64> ids(cRows);
        for (int i = 0; i < cRows; ++i) ids[static_cast<std::size_t>(i)] = 1000 + 7 * Int64(i);
        std::shuffle(ids.begin(), ids.end(), random);
        Store->BeginUpdate();
        for (Int64 id : ids)
            Store->AddRow({Variant(id), Variant(Int64(5)), Variant(CodeOf(id)), Variant(NameOf(id)),
                           Variant(rtl::Currency(id % 1000))});
        Store->EndUpdate();
        DataSet = Open("cds", "ID");
        ByCode = Open("cdsByCode", "CODE");
        SortedIds = ids;
        std::sort(SortedIds.begin(), SortedIds.end());
        for (Int64 id : SortedIds) SortedNames.push_back(NameOf(id));
        std::uniform_int_distribution<std::size_t> pick(0, ids.size() - 1);
        Keys.resize(cCalls);
        for (Int64& k : Keys) k = ids[pick(random)];
    }
    static String NameOf(Int64 Id) { return "Line " + rtl::IntToStr(Id); }
    ril::TNDataSet* Open(const char* Name, const char* Order) {
        auto* d = new ril::TNDataSet(Owner.get());
        d->SetName(Name);
        d->SetDataStore(Store);
        d->SetIndexFields(Order);
        d->Open();
        return d;
    }
    // The floor's search: the position of the key in the sorted vector, -1 when absent.
    std::ptrdiff_t Find(Int64 Key) const {
        const auto it = std::lower_bound(SortedIds.begin(), SortedIds.end(), Key);
        return it != SortedIds.end() && *it == Key ? it - SortedIds.begin() : -1;
    }
};

TFixture& Fixture() {
    static TFixture fixture;
    return fixture;
}

// The floors: the position of each key in the sorted vector; that and the name beside it.
void FloorFind() {
    const TFixture& f = Fixture();
    for (Int64 key : f.Keys) benchmark::DoNotOptimize(f.Find(key));
}

void FloorLookup() {
    const TFixture& f = Fixture();
    for (Int64 key : f.Keys) {
        const std::ptrdiff_t at = f.Find(key);
        String name = at >= 0 ? f.SortedNames[static_cast<std::size_t>(at)] : String();
        benchmark::DoNotOptimize(name.data());
    }
}

void Locating(benchmark::State& state, const char* Path, ril::TNDataSet* DataSet) {
    bench::RunPaired(
        state, Path,
        [DataSet] {
            for (Int64 key : Fixture().Keys)
                benchmark::DoNotOptimize(DataSet->Locate("ID", Variant(key), {}));
        },
        FloorFind);
}

void LookingUp(benchmark::State& state, const char* Path, ril::TNDataSet* DataSet) {
    bench::RunPaired(
        state, Path,
        [DataSet] {
            for (Int64 key : Fixture().Keys) {
                Variant name = DataSet->Lookup("ID", Variant(key), "NAME");
                benchmark::DoNotOptimize(&name);
            }
        },
        FloorLookup);
}

void BM_Locate(benchmark::State& state) {
    Locating(state, "locate", Fixture().DataSet);
}
void BM_Lookup(benchmark::State& state) {
    LookingUp(state, "lookup", Fixture().DataSet);
}
void BM_LocateOtherOrder(benchmark::State& state) {
    Locating(state, "locate other order", Fixture().ByCode);
}
void BM_LookupOtherOrder(benchmark::State& state) {
    LookingUp(state, "lookup other order", Fixture().ByCode);
}

// The plain way without an index: every row's ID compared until the key is met.
String ScanFor(const ril::TNDataStore& store, Int64 key) {
    const Integer rows = store.RowCount();
    for (Integer r = 0; r < rows; ++r) {
        if (store.GetItem(r, 0).AsInt64() == key) return store.GetItem(r, 3).AsString();
    }
    return String();
}

void BM_LinearScan(benchmark::State& state) {
    TFixture& f = Fixture();
    for (auto _ : state) {
        for (int i = 0; i < cScanCalls; ++i) {
            String name = ScanFor(*f.Store, f.Keys[static_cast<std::size_t>(i)]);
            benchmark::DoNotOptimize(name.data());
        }
    }
}

// ---- Opening ordered by a text field ----

// A store of Rows lines in server order, and the key texts of its CODE field.
struct TOpenFixture {
    std::unique_ptr<vcl::TComponent> Owner = std::make_unique<vcl::TComponent>(nullptr);
    ril::TNDataStore* Store = nullptr;
    ril::TNDataSet* DataSet = nullptr;
    std::vector<String> Codes;

    explicit TOpenFixture(int Rows) {
        Store = new ril::TNDataStore(Owner.get());
        Store->SetName("strLines");
        Store->AddFieldDef("ID", ril::ndtLargeInt);
        Store->AddFieldDef("CODE", ril::ndtString, 20);
        Store->AddFieldDef("AMOUNT", ril::ndtCurrency);
        std::mt19937_64 random(20240611);
        std::uniform_int_distribution<Int64> pick(0, 100000000);
        Store->BeginUpdate();
        for (int i = 0; i < Rows; ++i) {
            const Int64 id = pick(random);
            Codes.push_back(CodeOf(id));
            Store->AddRow({Variant(id), Variant(Codes.back()), Variant(rtl::Currency(id % 1000))});
        }
        Store->EndUpdate();
        DataSet = new ril::TNDataSet(Owner.get());
        DataSet->SetName("cdsByCode");
        DataSet->SetDataStore(Store);
        DataSet->SetIndexFields("CODE");
    }
    // Closed, with no index: the next opening builds the order anew.
    void Reset() {
        DataSet->Close();
        Store->IndexDefs().Clear();
    }
};

TOpenFixture& OpenFixture(int Rows) {
    static TOpenFixture small(cRows);
    static TOpenFixture large(10 * cRows);
    return Rows == cRows ? small : large;
}

void BM_OpenByText(benchmark::State& state) {
    TOpenFixture& f = OpenFixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        f.Reset();
        state.ResumeTiming();
        f.DataSet->Open();
        benchmark::DoNotOptimize(f.DataSet->RecordCount());
    }
}

void BM_SortTexts(benchmark::State& state) {
    const TOpenFixture& f = OpenFixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<String> codes = f.Codes;
        state.ResumeTiming();
        std::sort(codes.begin(), codes.end());
        benchmark::DoNotOptimize(codes.data());
        state.PauseTiming();
        codes = {};
        state.ResumeTiming();
    }
}

void Setup(benchmark::internal::Benchmark* b) {
    bench::Repeated(b, 7)->Iterations(1);
}

// A paired search runs its figure and its floor once a repetition.
void PairedSetup(benchmark::internal::Benchmark* b) {
    bench::Repeated(b, 9)->Iterations(1);
}

BENCHMARK(BM_Locate)->Apply(PairedSetup);
BENCHMARK(BM_Lookup)->Apply(PairedSetup);
BENCHMARK(BM_LocateOtherOrder)->Apply(PairedSetup);
BENCHMARK(BM_LookupOtherOrder)->Apply(PairedSetup);
BENCHMARK(BM_LinearScan)->Apply(Setup);
BENCHMARK(BM_OpenByText)->Apply(Setup)->Arg(cRows)->Arg(10 * cRows);
BENCHMARK(BM_SortTexts)->Apply(Setup)->Arg(cRows)->Arg(10 * cRows);

// Every way finds the same rows, the scan for the first keys.
bool SameAnswers(TFixture& f) {
    for (int i = 0; i < cCheckedCalls; ++i) {
        const Int64 key = f.Keys[static_cast<std::size_t>(i)];
        const String expected = f.SortedNames[static_cast<std::size_t>(f.Find(key))];
        if (i < cScanCalls && ScanFor(*f.Store, key) != expected) return false;
        for (ril::TNDataSet* d : {f.DataSet, f.ByCode}) {
            if (d->Lookup("ID", Variant(key), "NAME").AsString() != expected) return false;
            if (!d->Locate("ID", Variant(key), {}) || d->FieldByName("NAME")->AsString() != expected)
                return false;
        }
    }
    for (ril::TNDataSet* d : {f.DataSet, f.ByCode})
        if (d->Locate("ID", Variant(Int64(3)), {}) || !d->Lookup("ID", Variant(Int64(3)), "NAME").IsNull())
            return false;
    return f.Find(3) < 0;
}

// The opened data set shows the codes in the order std::sort gives them.
bool SameOrder(TOpenFixture& f) {
    f.Reset();
    f.DataSet->Open();
    std::vector<String> codes = f.Codes;
    std::sort(codes.begin(), codes.end());
    vcl::TField* code = f.DataSet->FieldByName("CODE");
    std::size_t i = 0;
    for (f.DataSet->First(); !f.DataSet->Eof(); f.DataSet->Next(), ++i)
        if (i >= codes.size() || code->AsString() != codes[i]) return false;
    return i == codes.size();
}

bool Prepare() {
    TFixture& f = Fixture();
    if (!SameAnswers(f)) {
        std::printf("Locate, Lookup, the sorted vector and the scan do not find the same rows\n");
        return false;
    }
    if (!SameOrder(OpenFixture(cRows))) {
        std::printf("the data set ordered by CODE does not show the order of std::sort\n");
        return false;
    }
    std::printf("store: %d rows; %d Locate, Lookup and floor calls, %d scans; opening over %d and %d rows\n",
                cRows, cCalls, cScanCalls, cRows, 10 * cRows);
    return true;
}

int Judge(const bench::TFastestReporter& Times) {
    const int searches = bench::JudgedPairs(
        {{"Locate by ID, 1M calls, 100k rows, ordered by ID", "locate", cMaxSearchRatio},
         {"Lookup by ID, 1M calls, 100k rows, ordered by ID", "lookup", cMaxSearchRatio},
         {"Locate by ID, 1M calls, 100k rows, ordered by CODE", "locate other order", cMaxSearchRatio},
         {"Lookup by ID, 1M calls, 100k rows, ordered by CODE", "lookup other order", cMaxSearchRatio}});
    const int opening =
        bench::Judged(Times, {{"open ordered by a text field, 100k rows", "BM_OpenByText/100000",
                               "BM_SortTexts/100000", cMaxOpenRatio},
                              {"open ordered by a text field, 1M rows", "BM_OpenByText/1000000",
                               "BM_SortTexts/1000000", cMaxOpenRatio}});
    // The index is used at all: a scan of the rows is far slower per call.
    const double scan = Times.Median("BM_LinearScan") / cScanCalls;
    const double locate = bench::PairedFigure("locate") / cCalls;
    const double lookup = bench::PairedFigure("lookup") / cCalls;
    const bool indexed = scan >= cMinScanRatio * locate && scan >= cMinScanRatio * lookup;
    std::printf("linear scan per call / Locate %.0f, / Lookup %.0f (at least %.0f)%s\n", scan / locate,
                scan / lookup, cMinScanRatio, indexed ? "" : ": FAILED");
    return searches != 0 || opening != 0 || !indexed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    return bench::Main(
        argc, argv,
        {"BM_Locate", "BM_Lookup", "BM_LocateOtherOrder", "BM_LookupOtherOrder", "BM_LinearScan",
         "BM_OpenByText/100000", "BM_OpenByText/1000000", "BM_SortTexts/100000", "BM_SortTexts/1000000"},
        Prepare, Judge);
}
