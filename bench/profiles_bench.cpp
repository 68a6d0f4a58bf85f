// Profile keys and locating by key, on the sizes of a budget-line editor: 100,000 lines as XML
// elements of a profile of ten coordinates (an answer's text read into a document, as the package
// meets lines; the floor reads its own document from the same text), and a lines store of 100,000
// rows with its index on the profile's fields, against the plainest way of the same work, in the
// same run.
//   - the package's way: for every line, its profile key into a fresh key list (GetProfileKey over
//     the element, default "0"), then the row of that key in the store (LocateByKey through the
//     index);
//   - the floor: for every line, the same key text made from the same attributes read through
//     pugixml (the same document text parsed by it), and one probe of a std::unordered_map from
//     each row's key text to its position, made once.
// The store's index and the floor's map exist before the timing, as a loaded store's index does. The
// profile catalogue comes from a scripted server through the profile module's stores. The two run
// paired (bench::RunPaired), the ratio the median of the ratios within the repetitions; the program
// fails (exit code 1) when it is above 1.5, or when a line is not found at its row or the floor's
// key text is not the package's.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <numeric>
#include <pugixml.hpp>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "BenchSupport.h"
#include "Mub2SorPack/core/Budget_DM.h"
#include "rilpack/Servintf.h"
#include "testkit/ScriptedServer.h"
#include "xml/XMLDoc.h"

namespace {

using mub2::String;

const int cLines = 100000;
const double cMaxRatio = 1.5;
const char* const cProfile = "EXPENSE_LINE";

// The ten coordinates of the profile: name, field, digits of a code.
struct TCoord {
    const char* Name;
    const char* Field;
    int Digits;
};
const TCoord cCoords[] = {
    {"KFSR", "KFSR_CODE", 4},
    {"KCSR", "KCSR_CODE", 10},
    {"KVR", "KVR_CODE", 3},
    {"KES", "KESR_CODE", 3},
    {"KADM", "KADM_CODE", 3},
    {"FINSOURCE", "FINSOURCE_ID", 3},
    {"GRANT", "PURPOSEFULGRANT_ID", 5},
    {"KDF", "KDF_CODE", 3},
    {"KDE", "KDE_CODE", 3},
    {"KDR", "KDR_CODE", 3},
};
const int cCoordCount = static_cast<int>(std::size(cCoords));

std::shared_ptr<testkit::ScriptedServer> Server;
mub2::TBudgetDM* Module = nullptr;
ril::TNDataStore* Lines = nullptr;
xml::TXMLDocument Document;
std::vector<xml::TXMLElement> Elements;
std::vector<int> RowOfLine;         // the store row each line is at
std::vector<std::string> RowKeys;   // the key text of each store row
std::vector<std::string> LineKeys;  // the key text of each line
pugi::xml_document BareDocument;    // the floor's own parse of the lines' text
std::vector<pugi::xml_node> BareElements;
std::unordered_map<std::string, int> BareRows;  // the floor's map of the rows' key texts

// The coordinate values of line i: a budget's lines differ mostly in the deeper coordinates.
std::vector<std::string> Values(int i) {
    const long long parts[] = {i % 40, i / 40 % 700, i % 9, i % 31, 801 + i % 3,
                               i % 5,  i / 7 % 1000, i % 2, i % 3,  0};
    std::vector<std::string> values;
    char buf[32];
    for (int c = 0; c < cCoordCount; ++c) {
        std::snprintf(buf, sizeof buf, "%0*lld", cCoords[c].Digits, parts[c]);
        values.emplace_back(buf);
    }
    // Lines are unique: the KDR code tells the lines that the other codes do not.
    std::snprintf(buf, sizeof buf, "%03d", i / (40 * 700) % 1000);
    values[cCoordCount - 1] = buf;
    return values;
}

// The catalogue: the bench profile among nineteen others of ten coordinates each.
void ServeCatalogue() {
    auto& coords = Server->Provider("BUDGET.PROFILECOORDINATE");
    for (int p = 0; p < 20; ++p) {
        const String profile = p == 7 ? String(cProfile) : "PROFILE_" + std::to_string(p);
        for (int c = 0; c < cCoordCount; ++c) {
            coords.AddRow({{"PROFILE_NAME", profile},
                           {"NAME", cCoords[c].Name},
                           {"FIELD_NAME", cCoords[c].Field},
                           {"CAPTION", String("Координата ") + cCoords[c].Name},
                           {"ORDER", std::to_string(c + 1)},
                           {"TYPE", "1"}});
        }
    }
    Server->Provider("BUDGET.PROFILE").AddRow({{"NAME", cProfile}});
}

// The floor's key text of a line: "FIELD=value" of each coordinate, joined by ",", "0" for a
// missing or empty value (the values are codes: nothing to quote).
std::string BareKey(const pugi::xml_node& Line) {
    std::string key;
    key.reserve(160);
    for (const TCoord& c : cCoords) {
        const char* value = Line.attribute(c.Field).value();
        if (!key.empty()) key += ',';
        key += c.Field;
        key += '=';
        key += *value ? value : "0";
    }
    return key;
}

bool Prepare() {
    bench::KeepFreedMemory();
    Server = std::make_shared<testkit::ScriptedServer>();
    ril::Servintf->SetTransport(Server);
    ServeCatalogue();
    Module = vcl::Create<mub2::TBudgetDM>(nullptr);
    mub2::BudgetDM = Module;
    Module->cds_ProfileCoord->Open();  // fetches the catalogue

    // The lines as elements, and the store with the same lines in another order.
    xml::TXMLElement root = Document.AppendChild(Document.CreateElement("LINES"));
    std::vector<int> order(cLines);
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), std::mt19937(20240601));
    RowOfLine.assign(cLines, -1);
    Lines = new ril::TNDataStore();
    Lines->SetName("strLines");
    Lines->AddFieldDef("ID", ril::ndtLargeInt);
    for (const TCoord& c : cCoords) Lines->AddFieldDef(c.Field, ril::ndtString, 20);
    Lines->AddFieldDef("AMOUNT", ril::ndtCurrency);
    Lines->Open();
    for (int r = 0; r < cLines; ++r) {
        const int line = order[r];
        const std::vector<std::string> values = Values(line);
        ril::TNRowItems items{rtl::Variant(static_cast<rtl::Int64>(line + 1))};
        for (const std::string& v : values) items.emplace_back(v);
        items.emplace_back(rtl::Currency(line));
        Lines->AddRow(items);
        RowOfLine[line] = r;
    }
    std::string fields;
    for (const TCoord& c : cCoords) fields += (fields.empty() ? "" : ";") + std::string(c.Field);
    Lines->IndexDefs().Add(fields).FindByKey({});  // the index in place

    for (int i = 0; i < cLines; ++i) {
        xml::TXMLElement e = root.AppendElement("LINE");
        e.SetAttribute("ID", std::to_string(i + 1));
        e.SetAttribute("BUDGET_ID", "77");
        const std::vector<std::string> values = Values(i);
        for (int c = 0; c < cCoordCount; ++c) e.SetAttribute(cCoords[c].Field, values[c]);
        e.SetAttribute("AMOUNT", std::to_string(i) + ".50");
    }
    // The lines as the package meets them, an answer's text read into a document: the text the
    // floor's document is read from too.
    const std::string text = Document.XML();
    if (!Document.LoadXML(text)) {
        std::printf("the lines' text is not read back\n");
        return false;
    }
    for (xml::TXMLElement e = Document.DocumentElement().FirstChildElement(); e; e = e.NextSiblingElement())
        Elements.push_back(e);
    if (static_cast<int>(Elements.size()) != cLines) {
        std::printf("%d lines read back of %d\n", static_cast<int>(Elements.size()), cLines);
        return false;
    }

    // The key texts of the baseline, and the check that every line is found at its row.
    RowKeys.resize(cLines);
    LineKeys.resize(cLines);
    for (int i = 0; i < cLines; ++i) {
        rtl::TStringList keys;
        LineKeys[i] = mub2::GetProfileKey({String("#") + cProfile}, Elements[i], &keys, "0");
        RowKeys[RowOfLine[i]] = LineKeys[i];
        rtl::Integer row = -1;
        if (!mub2::LocateByKey(Lines, keys, row) || row != RowOfLine[i]) {
            std::printf("line %d is not found at its row %d (found %d): %s\n", i, RowOfLine[i], row,
                        LineKeys[i].c_str());
            return false;
        }
    }
    BareDocument.load_buffer(text.data(), text.size());
    for (pugi::xml_node e : BareDocument.first_child().children()) BareElements.push_back(e);
    for (int r = 0; r < cLines; ++r) BareRows.emplace(RowKeys[r], r);
    for (int i = 0; i < cLines; ++i)
        if (BareKey(BareElements[i]) != LineKeys[i]) {
            std::printf("the floor's key text of line %d is not the package's: %s\n", i,
                        BareKey(BareElements[i]).c_str());
            return false;
        }
    std::printf("%d lines of %d coordinates, %d store rows; key text of line 1: %s\n", cLines, cCoordCount,
                Lines->RowCount(), LineKeys[0].c_str());
    return true;
}

// The package's way: every line's profile key, then the row of that key; the number found.
long KeysAndLocate() {
    static const mub2::TProfileList profiles{String("#") + cProfile};
    long found = 0;
    for (int i = 0; i < cLines; ++i) {
        rtl::TStringList keys;
        benchmark::DoNotOptimize(mub2::GetProfileKey(profiles, Elements[i], &keys, "0"));
        rtl::Integer row = -1;
        found += mub2::LocateByKey(Lines, keys, row) ? 1 : 0;
    }
    return found;
}

// The floor's way: the same key text from the same attributes, one probe of the map.
long BareKeysAndProbe() {
    long found = 0;
    for (int i = 0; i < cLines; ++i) {
        const auto it = BareRows.find(BareKey(BareElements[i]));
        found += it != BareRows.end() && it->second == RowOfLine[i] ? 1 : 0;
    }
    return found;
}

void BM_KeysAndLocate(benchmark::State& state) {
    long figure = 0, floor = 0;
    bench::RunPaired(
        state, "keys", [&] { figure = KeysAndLocate(); }, [&] { floor = BareKeysAndProbe(); });
    if (figure != cLines || floor != cLines) state.SkipWithError("a line was not found");
}

BENCHMARK(BM_KeysAndLocate)->Apply([](benchmark::internal::Benchmark* b) {
    bench::Repeated(b, 11)->Iterations(2);
});

int Judge(const bench::TFastestReporter&) {
    return bench::JudgedPairs({{"profile keys and LocateByKey, 100k lines", "keys", cMaxRatio}});
}

}  // namespace

int main(int argc, char** argv) {
    const int result = bench::Main(argc, argv, {"BM_KeysAndLocate"}, Prepare, Judge);
    delete Lines;
    mub2::BudgetDM = nullptr;
    delete Module;
    ril::Servintf->SetTransport(nullptr);
    return result;
}
