// Parsing and serialising a server answer of 100,000 rows (about 13 MB) through the XML layer and
// through bare pugixml in the same run. At the end the ratios layer/bare are printed; the program
// fails (exit code 1) when the layer adds more than 20% to either, or when the two do not give
// the same text.
#include <algorithm>
#include <cstdio>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "BenchSupport.h"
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

void Setup(benchmark::internal::Benchmark* b) {
    bench::Repeated(b, 15)->MinTime(0.25);
}

BENCHMARK(BM_ParseBare)->Apply(Setup);
BENCHMARK(BM_ParseLayer)->Apply(Setup);
BENCHMARK(BM_SerialiseBare)->Apply(Setup);
BENCHMARK(BM_SerialiseLayer)->Apply(Setup);

// The comparison is fair only when both sides read and write the same thing.
bool SameText() {
    pugi::xml_document bare;
    bare.load_buffer(Answer().data(), Answer().size(), cBareParse, pugi::encoding_utf8);
    const std::string layerText = xml::TXMLDocument::Parse(Answer()).XML();
    if (BareSerialise(bare) != layerText || layerText != Answer()) {
        std::printf("the layer and pugixml do not give the same text\n");
        return false;
    }
    std::printf("answer: %d rows, %.1f MB\n", cRows, static_cast<double>(Answer().size()) / 1e6);
    return true;
}

int Judge(const bench::TFastestReporter& Times) {
    const double parse = Times.Time("BM_ParseLayer") / Times.Time("BM_ParseBare");
    const double serialise = Times.Time("BM_SerialiseLayer") / Times.Time("BM_SerialiseBare");
    std::printf("parse ratio: %.2f, serialise ratio: %.2f (limit %.2f)\n", parse, serialise, cMaxRatio);
    return std::max(parse, serialise) > cMaxRatio ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Both sides run over a warm heap: the 13 MB answer is parsed again and again.
    bench::KeepFreedMemory();
    return bench::Main(argc, argv, {"BM_ParseBare", "BM_ParseLayer", "BM_SerialiseBare", "BM_SerialiseLayer"},
                       SameText, Judge);
}
