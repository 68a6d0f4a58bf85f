// Locate and Lookup on the indexed ID field of a data set over a 100,000-row store: 1,000,000 calls
// each, against a std::map lookup of the same keys and against a linear scan of the store rows, in
// the same run. The linear scan is measured over fewer keys and scaled per call. At the end the
// ratios are printed; the program fails (exit code 1) when Locate or Lookup takes more than 3 times
// the map's time per call, when the linear scan is less than 100 times slower than either, or when
// the ways do not find the same rows. Shown beside them: the store's index search on ID alone
// (TNIndexDef::LowerBound), and Lookup by ID in a data set ordered by another field, which goes
// through that index.
#include <algorithm>
#include <cstdio>
#include <map>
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
const double cMaxMapRatio = 3.0;
const double cMinScanRatio = 100.0;

// A store of budget lines in server order (IDs shuffled), a data set ordered by ID, the keys to
// look for (every ID present), and the map of the same rows.
struct TFixture {
    std::unique_ptr<vcl::TComponent> Owner = std::make_unique<vcl::TComponent>(nullptr);
    ril::TNDataStore* Store = nullptr;
    ril::TNDataSet* DataSet = nullptr;
    // A data set over the same store in another order: its searches by ID go through the store's
    // index on ID.
    ril::TNDataSet* ByCode = nullptr;
    const ril::TNIndexDef* IdIndex = nullptr;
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
        ByCode = new ril::TNDataSet(Owner.get());
        ByCode->SetName("cdsByCode");
        ByCode->SetDataStore(Store);
        ByCode->SetIndexFields("CODE");
        ByCode->Open();
        IdIndex = Store->IndexDefs().FindKey("ID", false);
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

// The store's search alone: the first index position of the key, and the row's name.
String IndexFind(const ril::TNIndexDef& index, const ril::TNDataStore& store, std::vector<Variant>& key,
                 Int64 value) {
    key[0] = Variant(value);
    const Integer pos = index.LowerBound(key);
    if (pos >= index.Count()) return String();
    const Integer row = index.Get(pos);
    return store.GetItem(row, 0).AsInt64() == value ? store.GetItem(row, 3).AsString() : String();
}

void BM_IndexLowerBound(benchmark::State& state) {
    TFixture& f = Fixture();
    std::vector<Variant> key(1);
    for (auto _ : state) {
        for (Int64 value : f.Keys) {
            String name = IndexFind(*f.IdIndex, *f.Store, key, value);
            benchmark::DoNotOptimize(name.data());
        }
    }
}

void BM_LookupOtherOrder(benchmark::State& state) {
    TFixture& f = Fixture();
    for (auto _ : state) {
        for (Int64 key : f.Keys) {
            Variant name = f.ByCode->Lookup("ID", Variant(key), "NAME");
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

void Setup(benchmark::internal::Benchmark* b) {
    bench::Repeated(b, 7)->Iterations(1);
}

BENCHMARK(BM_MapFind)->Apply(Setup);
BENCHMARK(BM_Locate)->Apply(Setup);
BENCHMARK(BM_Lookup)->Apply(Setup);
BENCHMARK(BM_LinearScan)->Apply(Setup);
BENCHMARK(BM_IndexLowerBound)->Apply(Setup);
BENCHMARK(BM_LookupOtherOrder)->Apply(Setup);

// Every way finds the same rows.
bool SameAnswers(TFixture& f) {
    std::vector<Variant> indexKey(1);
    for (int i = 0; i < cScanCalls; ++i) {
        const Int64 key = f.Keys[static_cast<std::size_t>(i)];
        const String expected = f.Map.find(key)->second;
        if (ScanFor(*f.Store, key) != expected) return false;
        if (IndexFind(*f.IdIndex, *f.Store, indexKey, key) != expected) return false;
        if (f.ByCode->Lookup("ID", Variant(key), "NAME").AsString() != expected) return false;
        if (f.DataSet->Lookup("ID", Variant(key), "NAME").AsString() != expected) return false;
        if (!f.DataSet->Locate("ID", Variant(key), {}) ||
            f.DataSet->FieldByName("NAME")->AsString() != expected)
            return false;
    }
    return !f.DataSet->Locate("ID", Variant(Int64(3)), {}) &&
           f.DataSet->Lookup("ID", Variant(Int64(3)), "NAME").IsNull() &&
           f.ByCode->Lookup("ID", Variant(Int64(3)), "NAME").IsNull() &&
           IndexFind(*f.IdIndex, *f.Store, indexKey, 3).empty();
}

bool Prepare() {
    TFixture& f = Fixture();
    if (!SameAnswers(f)) {
        std::printf("Locate, Lookup, the map and the scan do not find the same rows\n");
        return false;
    }
    std::printf("store: %d rows; %d Locate, Lookup and map calls, %d scans\n", cRows, cCalls, cScanCalls);
    return true;
}

int Judge(const bench::TFastestReporter& Times) {
    // Time per call of each.
    const double map = Times.Time("BM_MapFind") / cCalls;
    const double locate = Times.Time("BM_Locate") / cCalls;
    const double lookup = Times.Time("BM_Lookup") / cCalls;
    const double scan = Times.Time("BM_LinearScan") / cScanCalls;
    const double locateMap = locate / map, lookupMap = lookup / map;
    const double scanLocate = scan / locate, scanLookup = scan / lookup;
    std::printf("per call (ms): map %.6f, Locate %.6f, Lookup %.6f, linear scan %.6f\n", map, locate, lookup,
                scan);
    // The store's index search, alone and under a data set of another order (shown, not bounded).
    const double index = Times.Time("BM_IndexLowerBound") / cCalls;
    const double other = Times.Time("BM_LookupOtherOrder") / cCalls;
    if (index > 0.0 && other > 0.0)
        std::printf("store index search/map %.2f, Lookup in another order/map %.2f\n", index / map,
                    other / map);
    std::printf("Locate/map %.2f, Lookup/map %.2f (limit %.1f)\n", locateMap, lookupMap, cMaxMapRatio);
    std::printf("scan/Locate %.0f, scan/Lookup %.0f (at least %.0f)\n", scanLocate, scanLookup,
                cMinScanRatio);
    const bool ok = locateMap <= cMaxMapRatio && lookupMap <= cMaxMapRatio && scanLocate >= cMinScanRatio &&
                    scanLookup >= cMinScanRatio;
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    return bench::Main(argc, argv, {"BM_MapFind", "BM_Locate", "BM_Lookup", "BM_LinearScan"}, Prepare, Judge);
}
