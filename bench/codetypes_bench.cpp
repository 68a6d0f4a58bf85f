// Registering a code type of 50,000 codes against formatting the same codes in a plain loop, and
// the formatted form of a registered code (a lookup) against formatting it, in the same run.
//   - BM_FormatLoop: FormatCode of every code, one after the other (the codes held in a vector);
//   - BM_RegisterCodeType: RegisterCodeType over the store of those codes (reading every row, making
//     and formatting every code, ordering them, checking uniqueness);
//   - BM_GetFormattedCode: GetFormattedCode of every registered code by name.
// At the end both ratios are printed; the program fails (exit code 1) when registration costs more
// than 2 formatting loops, when a lookup costs as much as a formatting, or when the registry does not
// answer what formatting answers.
#include <cstdio>
#include <memory>
#include <string>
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

BENCHMARK(BM_FormatLoop)->Apply(Setup);
BENCHMARK(BM_RegisterCodeType)->Apply(Setup);
BENCHMARK(BM_GetFormattedCode)->Apply(Setup);

// The registry answers every code as formatting does, and the codes were registered once each.
bool RegistryAnswersAsFormatting() {
    mub2::RegisterCodeType("KCSR", CodeStore, true);
    bool same = mub2::FindCodeType("KCSR")->CodeCount() == cCodes;
    for (const String& code : Codes)
        if (mub2::GetFormattedCode("KCSR", code) != mub2::FormatCode(cMask, code, U'0', true)) same = false;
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
        std::printf("the registry does not answer what formatting answers\n");
        return false;
    }
    std::printf("code type: %d codes, mask %s\n", cCodes, cMask);
    return true;
}

int Judge(const bench::TFastestReporter& Times) {
    const double format = Times.Time("BM_FormatLoop");
    const double reg = Times.Time("BM_RegisterCodeType");
    const double lookup = Times.Time("BM_GetFormattedCode");
    const double registerRatio = reg / format;
    const double lookupRatio = lookup / format;
    std::printf("registration / formatting loop: %.2f (bound %.1f)\n", registerRatio, cMaxRegisterRatio);
    std::printf("GetFormattedCode / FormatCode:  %.2f (bound below %.1f)\n", lookupRatio, cMaxLookupRatio);
    bool ok = true;
    if (registerRatio > cMaxRegisterRatio) {
        std::printf("FAILED: registering costs more than %.1f formatting loops\n", cMaxRegisterRatio);
        ok = false;
    }
    if (lookupRatio >= cMaxLookupRatio) {
        std::printf("FAILED: the formatted form of a registered code costs as much as formatting it\n");
        ok = false;
    }
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const int result = bench::Main(
        argc, argv, {"BM_FormatLoop", "BM_RegisterCodeType", "BM_GetFormattedCode"}, Prepare, Judge);
    mub2::BudgetCodeUtils_Finalize();
    mub2::SetCodeTypeCatalogue(nullptr);
    delete CodeStore;
    mub2::Mub2Client_Params_Finalize();
    return result;
}
