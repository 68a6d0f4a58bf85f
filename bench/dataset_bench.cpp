// Locate and Lookup on the indexed ID field of a data set over a 100,000-row store: 1,000,000 calls
// each, against a std::map lookup of the same keys and against a linear scan of the store rows, in
// the same run. The linear scan is measured over fewer keys and scaled per call. At the end the
// ratios are printed; the program fails (exit code 1) when Locate or Lookup takes more than 3 times
// the map's time per call, when the linear scan is less than 100 times slower than either, or when
// the four do not find the same rows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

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
const double cMaxMapRatio = 3.0;
const double cMinScanRatio = 100.0;

// A store of budget lines in server order (IDs shuffled), a data set ordered by ID, the keys to
// look for (every ID present), and the map of the same rows.
struct TFixture {
    std::unique_ptr<vcl::TComponent> Owner = std::make_unique<vcl::TComponent>(nullptr);
    ril::TNDataStore* Store = nullptr;
    ril::TNDataSet* DataSet = nullptr;
    std::vector<Int64> Keys;
    std::map<Int64, String> Map;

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
        for (Int64 id : ids) {
            const String name = "Line " + rtl::IntToStr(id);
            Store->AddRow({Variant(id), Variant(Int64(5)),
                           Variant(rtl::Format("%.4d.%.4d", id % 97, id % 9973)), Variant(name),
                           Variant(rtl::Currency(id % 1000))});
            Map.emplace(id, name);
        }
        Store->EndUpdate();
        DataSet = new ril::TNDataSet(Owner.get());
        DataSet->SetName("cds");
        DataSet->SetDataStore(Store);
        DataSet->SetIndexFields("ID");
        DataSet->Open();
        std::uniform_int_distribution<std::size_t> pick(0, ids.size() - 1);
        Keys.resize(cCalls);
        for (Int64& k : Keys) k = ids[pick(random)];
    }
};

TFixture& Fixture() {
    static TFixture fixture;
    return fixture;
}

void BM_MapFind(benchmark::State& state) {
    TFixture& f = Fixture();
    for (auto _ : state) {
        for (Int64 key : f.Keys) {
            String name = f.Map.find(key)->second;
            benchmark::DoNotOptimize(name.data());
        }
    }
}

void BM_Locate(benchmark::State& state) {
    TFixture& f = Fixture();
    for (auto _ : state) {
        for (Int64 key : f.Keys) {
            bool found = f.DataSet->Locate("ID", Variant(key), {});
            benchmark::DoNotOptimize(found);
        }
    }
}

void BM_Lookup(benchmark::State& state) {
    TFixture& f = Fixture();
    for (auto _ : state) {
        for (Int64 key : f.Keys) {
            Variant name = f.DataSet->Lookup("ID", Variant(key), "NAME");
            benchmark::DoNotOptimize(&name);
        }
    }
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

double Fastest(const std::vector<double>& times) {
    return *std::min_element(times.begin(), times.end());
}

void Setup(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7)->DisplayAggregatesOnly(true);
    b->ComputeStatistics("min", Fastest);
}

BENCHMARK(BM_MapFind)->Apply(Setup);
BENCHMARK(BM_Locate)->Apply(Setup);
BENCHMARK(BM_Lookup)->Apply(Setup);
BENCHMARK(BM_LinearScan)->Apply(Setup);

// Shows the runs as usual and keeps the fastest repetition of each benchmark.
class TFastestReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> Fastest;
    void ReportRuns(const std::vector<Run>& reports) override {
        for (const Run& r : reports)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "min")
                Fastest[r.run_name.function_name] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(reports);
    }
};

// The four ways find the same rows.
bool SameAnswers(TFixture& f) {
    for (int i = 0; i < cScanCalls; ++i) {
        const Int64 key = f.Keys[static_cast<std::size_t>(i)];
        const String expected = f.Map.find(key)->second;
        if (ScanFor(*f.Store, key) != expected) return false;
        if (f.DataSet->Lookup("ID", Variant(key), "NAME").AsString() != expected) return false;
        if (!f.DataSet->Locate("ID", Variant(key), {}) ||
            f.DataSet->FieldByName("NAME")->AsString() != expected)
            return false;
    }
    return !f.DataSet->Locate("ID", Variant(Int64(3)), {}) &&
           f.DataSet->Lookup("ID", Variant(Int64(3)), "NAME").IsNull();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);  // a later argument of the caller's still wins
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;

    TFixture& f = Fixture();
    if (!SameAnswers(f)) {
        std::printf("Locate, Lookup, the map and the scan do not find the same rows\n");
        return 1;
    }
    std::printf("store: %d rows; %d Locate, Lookup and map calls, %d scans\n", cRows, cCalls, cScanCalls);

    TFastestReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // Time per call of each.
    const auto perCall = [&](const char* name, int calls) {
        const auto it = reporter.Fastest.find(name);
        return it == reporter.Fastest.end() ? 0.0 : it->second / calls;
    };
    const double map = perCall("BM_MapFind", cCalls);
    const double locate = perCall("BM_Locate", cCalls);
    const double lookup = perCall("BM_Lookup", cCalls);
    const double scan = perCall("BM_LinearScan", cScanCalls);
    if (map == 0.0 || locate == 0.0 || lookup == 0.0 || scan == 0.0) {
        std::printf("ratios not measured (a benchmark was filtered out)\n");
        return 0;
    }
    const double locateMap = locate / map, lookupMap = lookup / map;
    const double scanLocate = scan / locate, scanLookup = scan / lookup;
    std::printf("per call (ms): map %.6f, Locate %.6f, Lookup %.6f, linear scan %.6f\n", map, locate, lookup,
                scan);
    std::printf("Locate/map %.2f, Lookup/map %.2f (limit %.1f)\n", locateMap, lookupMap, cMaxMapRatio);
    std::printf("scan/Locate %.0f, scan/Lookup %.0f (at least %.0f)\n", scanLocate, scanLookup,
                cMinScanRatio);
    const bool ok = locateMap <= cMaxMapRatio && lookupMap <= cMaxMapRatio && scanLocate >= cMinScanRatio &&
                    scanLookup >= cMinScanRatio;
    return ok ? 0 : 1;
}
