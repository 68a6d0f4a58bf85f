// Registering a code type of 50,000 codes against the plainest way of the same work, and the
// formatted form of a registered code (a lookup) against formatting it, in the same run.
//   - BM_BareRegistration: the floor: every row's code and description read from the store, the
//     code formatted by a bare loop (padded with "0", a dot where the mask has one), the three
//     texts kept, uniqueness checked through a std::unordered_set of the codes;
//   - BM_RegisterCodeType: RegisterCodeType over the same store (reading every row, making and
//     formatting every code, checking uniqueness);
//   - BM_FormatLoop: FormatCode of every code, one after the other (the codes held in a vector);
//   - BM_GetFormattedCode: GetFormattedCode of every registered code by name.
// What is built is dropped untimed on both sides. The ratios are medians of interleaved
// repetitions; the program fails (exit code 1) when registration costs more than twice its floor,
// when a lookup costs as much as a formatting, or when the registry and the floor do not answer
// what formatting answers.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "BenchSupport.h"
#include "Mub2SorPack/core/BudgetCodeUtils.h"
#include "Mub2SorPack/core/Mub2Client_Params.h"
#include "rilpack/Params.h"

namespace {

using mub2::String;

const int cCodes = 50000;
const double cMaxRegisterRatio = 2.0;
const double cMaxLookupRatio = 1.0;
const char* const cMask = "99.9.99.99999";

// The one catalogue row the bench registers.
class TBenchCatalogue : public mub2::ICodeTypeCatalogue {
public:
    bool CodeTypeCatalogueIsEmpty() override { return false; }
    bool FindCodeTypeRow(const String& Name, mub2::TCodeTypeRow& Row) override {
        if (Name != "KCSR") return false;
        Row = {cMask, "ЦСР", "Целевая статья"};
        return true;
    }
    void RefreshCodeTypeCatalogue() override {}
    String getCodetypeMask(const String& CodeName) override { return CodeName == "KCSR" ? cMask : ""; }
};

TBenchCatalogue Catalogue;
ril::TNDataStore* CodeStore = nullptr;
std::vector<String> Codes;

// Target-item codes as a budget holds them: ten digits, in no particular order.
void MakeCodes() {
    static const char* const descriptions[] = {"Обеспечение деятельности органов власти",
                                               "Государственная программа развития образования",
                                               "Резервный фонд", "Межбюджетные трансферты"};
    CodeStore = new ril::TNDataStore();
    CodeStore->SetName("KCSR");
    CodeStore->AddFieldDef("ID", ril::ndtLargeInt);
    CodeStore->AddFieldDef("CODE", ril::ndtString, 15);
    CodeStore->AddFieldDef("DESCRIPTION", ril::ndtString, 2000);
    CodeStore->Open();
    char buf[32];
    for (int i = 0; i < cCodes; ++i) {
        const long long n = (static_cast<long long>(i) * 7919 + 12345) % 10000000000LL;
        std::snprintf(buf, sizeof buf, "%02d%d%02d%05d", static_cast<int>(n % 100),
                      static_cast<int>(n / 100 % 10), static_cast<int>(n / 1000 % 100), i);
        Codes.emplace_back(buf);
        CodeStore->AddRow({rtl::Variant(static_cast<rtl::Int64>(i + 1)), rtl::Variant(String(buf)),
                           rtl::Variant(String(descriptions[i % 4]))});
    }
}

// The plainest formatting of a code by the mask: padded with "0" on the left to the mask's
// positions, then a dot wherever the mask has one.
std::string BareFormat(std::string_view Mask, std::string_view Code) {
    const auto positions = Mask.size() - static_cast<std::size_t>(std::count(Mask.begin(), Mask.end(), '.'));
    std::string padded(positions > Code.size() ? positions - Code.size() : 0, '0');
    padded.append(Code);
    std::string out;
    out.reserve(Mask.size());
    std::size_t next = 0;
    for (const char m : Mask) {
        if (m == '.')
            out.push_back('.');
        else if (next < padded.size())
            out.push_back(padded[next++]);
    }
    return out;
}

struct TBareCode {
    std::string Code;
    std::string Formatted;
    std::string Description;
};

// The floor's registration: false when a code is met twice.
bool BareRegister(std::vector<TBareCode>& Table, std::unordered_set<std::string_view>& Seen) {
    const ril::TNDataStore& store = *CodeStore;
    const rtl::Integer codeField = store.FieldIndexByName("CODE");
    const rtl::Integer descField = store.FieldIndexByName("DESCRIPTION");
    const rtl::Integer rows = store.RowCount();
    Table.reserve(static_cast<std::size_t>(rows));
    Seen.reserve(static_cast<std::size_t>(rows));
    for (rtl::Integer row = 0; row < rows; ++row) {
        TBareCode& code = Table.emplace_back();
        code.Code = store.GetAsString(row, codeField);
        code.Formatted = BareFormat(cMask, code.Code);
        code.Description = store.GetAsString(row, descField);
        if (!Seen.insert(code.Code).second) return false;
    }
    return true;
}

void BM_BareRegistration(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<TBareCode> table;
        std::unordered_set<std::string_view> seen;
        if (!BareRegister(table, seen)) state.SkipWithError("a code was met twice");
        state.PauseTiming();
        seen = {};
        table = {};
        state.ResumeTiming();
    }
}

void BM_FormatLoop(benchmark::State& state) {
    for (auto _ : state)
        for (const String& code : Codes) benchmark::DoNotOptimize(mub2::FormatCode(cMask, code, U'0', true));
}

void BM_RegisterCodeType(benchmark::State& state) {
    for (auto _ : state) {
        mub2::RegisterCodeType("KCSR", CodeStore, true);
        state.PauseTiming();
        mub2::BudgetCodeUtils_Finalize();
        mub2::BudgetCodeUtils_Initialize();
        state.ResumeTiming();
    }
}

void BM_GetFormattedCode(benchmark::State& state) {
    mub2::RegisterCodeType("KCSR", CodeStore, true);
    for (auto _ : state)
        for (const String& code : Codes) benchmark::DoNotOptimize(mub2::GetFormattedCode("KCSR", code));
    mub2::BudgetCodeUtils_Finalize();
    mub2::BudgetCodeUtils_Initialize();
}

void Setup(benchmark::internal::Benchmark* b) {
    bench::Repeated(b, 10)->MinTime(0.2);
}

BENCHMARK(BM_BareRegistration)->Apply(Setup);
BENCHMARK(BM_FormatLoop)->Apply(Setup);
BENCHMARK(BM_RegisterCodeType)->Apply(Setup);
BENCHMARK(BM_GetFormattedCode)->Apply(Setup);

// The registry answers every code as formatting does, and the codes were registered once each.
bool RegistryAnswersAsFormatting() {
    mub2::RegisterCodeType("KCSR", CodeStore, true);
    bool same = mub2::FindCodeType("KCSR")->CodeCount() == cCodes;
    std::vector<TBareCode> table;
    std::unordered_set<std::string_view> seen;
    same = BareRegister(table, seen) && same && table.size() == Codes.size();
    for (std::size_t i = 0; same && i < Codes.size(); ++i) {
        const String formatted = mub2::FormatCode(cMask, Codes[i], U'0', true);
        same = mub2::GetFormattedCode("KCSR", Codes[i]) == formatted && table[i].Formatted == formatted;
    }
    mub2::BudgetCodeUtils_Finalize();
    mub2::BudgetCodeUtils_Initialize();
    return same;
}

bool Prepare() {
    ril::SetSettingsStore(nullptr);
    // DisplayDotInCodes is read from the parameters at every formatting, as in the client.
    mub2::InitClientParams();
    mub2::BudgetCodeUtils_Initialize();
    mub2::SetCodeTypeCatalogue(&Catalogue);
    MakeCodes();
    if (!RegistryAnswersAsFormatting()) {
        std::printf("the registry and the floor do not answer what formatting answers\n");
        return false;
    }
    std::printf("code type: %d codes, mask %s\n", cCodes, cMask);
    return true;
}

int Judge(const bench::TFastestReporter& Times) {
    return bench::Judged(Times, {{"code-type registration, 50k codes", "BM_RegisterCodeType",
                                  "BM_BareRegistration", cMaxRegisterRatio},
                                 {"GetFormattedCode of 50k registered codes, below formatting them",
                                  "BM_GetFormattedCode", "BM_FormatLoop", cMaxLookupRatio}});
}

}  // namespace

int main(int argc, char** argv) {
    const int result = bench::Main(
        argc, argv, {"BM_BareRegistration", "BM_FormatLoop", "BM_RegisterCodeType", "BM_GetFormattedCode"},
        Prepare, Judge);
    mub2::BudgetCodeUtils_Finalize();
    mub2::SetCodeTypeCatalogue(nullptr);
    delete CodeStore;
    mub2::Mub2Client_Params_Finalize();
    return result;
}
