// Parsing and serialising a server answer of 100,000 rows (about 13 MB) through the XML layer and
// through bare pugixml, and building elements of k attributes (k = 10, 50, 200; the same number of
// attributes in all) through the layer's SetAttribute and through pugixml's append, in the same
// run. The program fails (exit code 1) when the layer adds more than 10% to parsing or serialising,
// when building costs more than 1.5 times pugixml's append at any k, when the time per attribute
// at k = 200 is more than 1.5 times that at k = 10, or when the two do not give the same text.
//
// Every path runs paired with its floor (bench::RunPaired): the two sides of a ratio always ran on
// the same machine.
#include <algorithm>
#include <cstdio>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "xml/XMLDoc.h"

namespace {

const int cRows = 100000;
const double cMaxRatio = 1.1;
const double cMaxBuildRatio = 1.5;
const int cBuiltAttributes = 200000;  // in every building run, whatever k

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

void BM_Parse(benchmark::State& state) {
    const std::string& text = Answer();
    bench::RunPaired(
        state, "parse",
        [&] {
            xml::TXMLDocument doc;
            bool ok = doc.LoadXML(text);
            benchmark::DoNotOptimize(ok);
        },
        [&] {
            pugi::xml_document doc;
            pugi::xml_parse_result r =
                doc.load_buffer(text.data(), text.size(), cBareParse, pugi::encoding_utf8);
            benchmark::DoNotOptimize(r);
        });
}

void BM_Serialise(benchmark::State& state) {
    pugi::xml_document bare;
    bare.load_buffer(Answer().data(), Answer().size(), cBareParse, pugi::encoding_utf8);
    xml::TXMLDocument doc = xml::TXMLDocument::Parse(Answer());
    bench::RunPaired(
        state, "serialise",
        [&] {
            std::string out = doc.XML();
            benchmark::DoNotOptimize(out.data());
        },
        [&] {
            std::string out = BareSerialise(bare);
            benchmark::DoNotOptimize(out.data());
        });
}

// ---- Building elements ----

// The attribute names of a built element (as field names read) and the values of each element.
const std::vector<std::string>& BuildNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (int i = 0; i < 200; ++i) n.push_back("FIELD_" + std::to_string(i) + "_CODE");
        return n;
    }();
    return names;
}

std::string BuildValue(int Element, int Attribute) {
    return std::to_string((Element * 7919 + Attribute * 104729) % 1000000);
}

const std::vector<std::string>& BuildValues() {
    static const std::vector<std::string> values = [] {
        std::vector<std::string> v;
        for (int i = 0; i < 4096; ++i) v.push_back(BuildValue(i / 200, i % 200));
        return v;
    }();
    return values;
}

// Elements of k attributes under one root, as a request or an answer is written.
std::string BuildLayer(int K) {
    const std::vector<std::string>& names = BuildNames();
    const std::vector<std::string>& values = BuildValues();
    xml::TXMLDocument doc;
    xml::TXMLElement root = doc.AppendChild(doc.CreateElement("ROWS"));
    const int elements = cBuiltAttributes / K;
    std::size_t v = 0;
    for (int e = 0; e < elements; ++e) {
        xml::TXMLElement row = root.AppendElement("ROW");
        for (int i = 0; i < K; ++i, v = (v + 1) & 4095) row.SetAttribute(names[i], values[v]);
    }
    return root.LastChild() ? std::string() : "?";
}

std::string BuildBare(int K) {
    const std::vector<std::string>& names = BuildNames();
    const std::vector<std::string>& values = BuildValues();
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("ROWS");
    const int elements = cBuiltAttributes / K;
    std::size_t v = 0;
    for (int e = 0; e < elements; ++e) {
        pugi::xml_node row = root.append_child("ROW");
        for (int i = 0; i < K; ++i, v = (v + 1) & 4095)
            row.append_attribute(names[i].c_str()).set_value(values[v].data(), values[v].size());
    }
    return root.last_child() ? std::string() : "?";
}

void BM_Build(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    bench::RunPaired(
        state, "build/" + std::to_string(k), [&] { benchmark::DoNotOptimize(BuildLayer(k)); },
        [&] { benchmark::DoNotOptimize(BuildBare(k)); });
}

// The layer's building at 200 attributes an element against itself at 10.
void BM_BuildFlat(benchmark::State& state) {
    bench::RunPaired(
        state, "flat", [&] { benchmark::DoNotOptimize(BuildLayer(200)); },
        [&] { benchmark::DoNotOptimize(BuildLayer(10)); });
}

// Repetitions of a fixed number of iterations, so that each repetition is one paired run.
void Setup(benchmark::internal::Benchmark* b, int Iterations) {
    bench::Repeated(b, 15)->Iterations(Iterations);
}

BENCHMARK(BM_Parse)->Apply([](auto* b) { Setup(b, 8); });
BENCHMARK(BM_Serialise)->Apply([](auto* b) { Setup(b, 8); });
BENCHMARK(BM_Build)->Apply([](auto* b) { Setup(b, 25); }) -> Arg(10) -> Arg(50) -> Arg(200);
BENCHMARK(BM_BuildFlat)->Apply([](auto* b) { Setup(b, 25); });

// The comparison is fair only when both sides read and write the same thing.
bool SameText() {
    pugi::xml_document bare;
    bare.load_buffer(Answer().data(), Answer().size(), cBareParse, pugi::encoding_utf8);
    const std::string layerText = xml::TXMLDocument::Parse(Answer()).XML();
    if (BareSerialise(bare) != layerText || layerText != Answer()) {
        std::printf("the layer and pugixml do not give the same text\n");
        return false;
    }
    // Built elements: the same text both ways.
    {
        const std::vector<std::string>& names = BuildNames();
        xml::TXMLDocument doc;
        xml::TXMLElement row = doc.AppendChild(doc.CreateElement("ROW"));
        pugi::xml_document bareDoc;
        pugi::xml_node bareRow = bareDoc.append_child("ROW");
        for (int i = 0; i < 200; ++i) {
            row.SetAttribute(names[i], BuildValue(0, i));
            bareRow.append_attribute(names[i].c_str()).set_value(BuildValue(0, i).c_str());
        }
        row.SetAttribute(names[7], "again");  // a name already there keeps its place
        bareRow.attribute(names[7].c_str()).set_value("again");
        if (row.XML() != BareSerialise(bareDoc) || row.AttributeCount() != 200) {
            std::printf("the layer and pugixml do not build the same element\n");
            return false;
        }
    }
    std::printf("answer: %d rows, %.1f MB\n", cRows, static_cast<double>(Answer().size()) / 1e6);
    return true;
}

int Judge(const bench::TFastestReporter&) {
    return bench::JudgedPairs({{"XML parse, 13 MB answer", "parse", cMaxRatio},
                               {"XML serialise, 13 MB answer", "serialise", cMaxRatio},
                               {"building elements of 10 attributes", "build/10", cMaxBuildRatio},
                               {"building elements of 50 attributes", "build/50", cMaxBuildRatio},
                               {"building elements of 200 attributes", "build/200", cMaxBuildRatio},
                               {"building, 200 attributes an element against 10", "flat", cMaxBuildRatio}});
}

}  // namespace

int main(int argc, char** argv) {
    // Both sides run over a warm heap: the 13 MB answer is parsed again and again.
    bench::KeepFreedMemory();
    return bench::Main(
        argc, argv,
        {"BM_Parse", "BM_Serialise", "BM_Build/10", "BM_Build/50", "BM_Build/200", "BM_BuildFlat"}, SameText,
        Judge);
}
