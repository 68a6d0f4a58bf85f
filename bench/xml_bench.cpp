// Parsing and serialising a server answer of 100,000 rows (about 13 MB) through the XML layer and
// through bare pugixml in the same run. At the end the ratios layer/bare are printed; the program
// fails (exit code 1) when the layer adds more than 20% to either, or when the two do not give
// the same text.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "xml/XMLDoc.h"

namespace {

const int cRows = 100000;
const double cMaxRatio = 1.2;

// <ROWS><ROW ID=".." PID=".." CODE=".." NAME=".." .../>...</ROWS>: ten attributes a row, Cyrillic
// names, now and then a quote or an ampersand to escape.
std::string MakeAnswer() {
    static const char* const names[] = {"Связь", "Налоги", "Аренда", "Услуги", "Прочее"};
    std::string s = "<ROWS>";
    char buf[512];
    for (int i = 0; i < cRows; ++i) {
        const char* note = i % 50 == 0 ? "ООО &quot;Ромашка&quot; &amp; Ко" : "";
        std::snprintf(buf, sizeof buf,
                      "<ROW ID=\"%d\" PID=\"%d\" CODE=\"%04d.%04d\" NAME=\"%s\" BID=\"%d\" FY=\"2024\" "
                      "AMT=\"%d.%02d\" DT=\"2024-%02d-%02d\" FL=\"%d\" NOTE=\"%s\"/>",
                      100000 + i, 10000 + i / 10, i % 10000, i % 9973, names[i % 5], 1 + i % 7,
                      i * 37 % 100000, i % 100, 1 + i % 12, 1 + i % 28, i % 2, note);
        s += buf;
    }
    s += "</ROWS>";
    return s;
}

const std::string& Answer() {
    static const std::string answer = MakeAnswer();
    return answer;
}

struct TStringWriter : pugi::xml_writer {
    std::string Out;
    void write(const void* data, size_t size) override { Out.append(static_cast<const char*>(data), size); }
};

const unsigned cBareParse = pugi::parse_default;
const unsigned cBareFormat = pugi::format_raw | pugi::format_no_declaration;

std::string BareSerialise(const pugi::xml_document& doc) {
    TStringWriter w;
    doc.save(w, "", cBareFormat, pugi::encoding_utf8);
    return std::move(w.Out);
}

void BM_ParseBare(benchmark::State& state) {
    const std::string& text = Answer();
    for (auto _ : state) {
        pugi::xml_document doc;
        pugi::xml_parse_result r = doc.load_buffer(text.data(), text.size(), cBareParse, pugi::encoding_utf8);
        benchmark::DoNotOptimize(r);
    }
}

void BM_ParseLayer(benchmark::State& state) {
    const std::string& text = Answer();
    for (auto _ : state) {
        xml::TXMLDocument doc;
        bool ok = doc.LoadXML(text);
        benchmark::DoNotOptimize(ok);
    }
}

void BM_SerialiseBare(benchmark::State& state) {
    pugi::xml_document doc;
    doc.load_buffer(Answer().data(), Answer().size(), cBareParse, pugi::encoding_utf8);
    for (auto _ : state) {
        std::string out = BareSerialise(doc);
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_SerialiseLayer(benchmark::State& state) {
    xml::TXMLDocument doc = xml::TXMLDocument::Parse(Answer());
    for (auto _ : state) {
        std::string out = doc.XML();
        benchmark::DoNotOptimize(out.data());
    }
}

// Each benchmark is repeated; the repetitions of all four run interleaved in random order (see
// main), so that a slow patch of a shared machine falls on both sides alike. The ratios compare the
// fastest repetitions: other load on the machine only ever adds time.
double Fastest(const std::vector<double>& times) {
    return *std::min_element(times.begin(), times.end());
}

void Setup(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->Repetitions(15)->MinTime(0.25)->DisplayAggregatesOnly(true);
    b->ComputeStatistics("min", Fastest);
}

BENCHMARK(BM_ParseBare)->Apply(Setup);
BENCHMARK(BM_ParseLayer)->Apply(Setup);
BENCHMARK(BM_SerialiseBare)->Apply(Setup);
BENCHMARK(BM_SerialiseLayer)->Apply(Setup);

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

}  // namespace

int main(int argc, char** argv) {
    // Keep freed memory in the process: otherwise every parse of the 13 MB answer maps fresh pages
    // and the kernel's page faults, not the parsers, decide the times (and their noise). Both
    // sides run under the same setting, as a long-running client's warm heap does.
    mallopt(M_MMAP_THRESHOLD, 512 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);  // a later argument of the caller's still wins
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;

    // The comparison is fair only when both sides read and write the same thing.
    pugi::xml_document bare;
    bare.load_buffer(Answer().data(), Answer().size(), cBareParse, pugi::encoding_utf8);
    const std::string layerText = xml::TXMLDocument::Parse(Answer()).XML();
    if (BareSerialise(bare) != layerText || layerText != Answer()) {
        std::printf("the layer and pugixml do not give the same text\n");
        return 1;
    }
    std::printf("answer: %d rows, %.1f MB\n", cRows, static_cast<double>(Answer().size()) / 1e6);

    TFastestReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto ratio = [&](const char* layer, const char* plain) {
        const auto l = reporter.Fastest.find(layer), p = reporter.Fastest.find(plain);
        return l == reporter.Fastest.end() || p == reporter.Fastest.end() ? 0.0 : l->second / p->second;
    };
    const double parse = ratio("BM_ParseLayer", "BM_ParseBare");
    const double serialise = ratio("BM_SerialiseLayer", "BM_SerialiseBare");
    if (parse == 0.0 || serialise == 0.0) {
        std::printf("ratios not measured (a benchmark was filtered out)\n");
        return 0;
    }
    std::printf("parse ratio: %.2f, serialise ratio: %.2f (limit %.2f)\n", parse, serialise, cMaxRatio);
    return std::max(parse, serialise) > cMaxRatio ? 1 : 0;
}
