// The budget-line editor's save task: 10,000 changed budget lines (every quarter of each line differs
// from the backup copy taken when editing began) turned into the TASK of deltas and serialised, as
// the editor's GetSaveTask collects them (AppendSaveTaskLines with the base operations of the form:
// the comparison of every field of each line with its backup copy, the key and amount fields of the
// line element, the deltas). Against the bare floor of the same work on the same stores: each line's
// backup row found through the same index, every field compared with it (amounts as fixed-point
// numbers), the deltas computed as fixed-point numbers and the same elements built with bare
// pugixml, then serialised into a string.
// Both run paired (bench::RunPaired), the ratio the median of the ratios within eleven
// repetitions (one "bound:" line). The program fails (exit code 1) when the ratio save/floor is
// above 2 or when the two texts differ.
#include <cstdio>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "Mub2SorPack/budget_editor/StdBudgetEditor_Save.h"
#include "rilpack/NDataStore.h"

namespace {

using rtl::Integer;
using rtl::String;

const int cLines = 10000;
const double cMaxRatio = 2.0;

const char* const cKeyFields[] = {"ESTIMATE_ID", "RECIPIENT_ID", "KFSR_CODE",         "KCSR_CODE",
                                  "KVR_CODE",    "KESR_CODE",    "KADMR_CODE",        "KDF_CODE",
                                  "KDE_CODE",    "KDR_CODE",     "PURPOSEFULGRANT_ID"};
const char* const cAmounts[] = {"Q1_AMT", "Q2_AMT", "Q3_AMT", "Q4_AMT"};

std::unique_ptr<ril::TNDataStore> Store(const char* Name) {
    auto store = std::make_unique<ril::TNDataStore>();
    store->SetName(Name);
    for (const char* f : {"ID", "VERSION", "BUDGET_ID", "ANAL_KIND", "ESTIMATE_ID", "RECIPIENT_ID"})
        store->AddFieldDef(f, ril::ndtLargeInt);
    for (const char* f : {"KFSR_CODE", "KCSR_CODE", "KVR_CODE", "KESR_CODE", "KADMR_CODE", "KDF_CODE",
                          "KDE_CODE", "KDR_CODE"})
        store->AddFieldDef(f, ril::ndtString, 20);
    store->AddFieldDef("PURPOSEFULGRANT_ID", ril::ndtLargeInt);
    for (const char* a : cAmounts) store->AddCurrencyFieldDef(a, false);
    store->IndexDefs().Add("ID");
    store->Open();
    return store;
}

void Fill(ril::TNDataStore& Store, bool Changed) {
    char code[32];
    for (int i = 0; i < cLines; ++i) {
        ril::TNRowItems items;
        for (rtl::Int64 v : {rtl::Int64(i + 1), rtl::Int64(1), rtl::Int64(1), rtl::Int64(1),
                             rtl::Int64(2 + i % 7), rtl::Int64(0)})
            items.emplace_back(v);
        std::snprintf(code, sizeof code, "%04d", 100 + i % 1300);
        items.emplace_back(String(code));
        std::snprintf(code, sizeof code, "%010d", i);
        items.emplace_back(String(code));
        std::snprintf(code, sizeof code, "%03d", 100 + i % 800);
        items.emplace_back(String(code));
        for (const char* c : {"221", "901", "000", "000", "01001"}) items.emplace_back(String(c));
        items.emplace_back(rtl::Int64(0));
        for (int q = 0; q < 4; ++q)
            items.emplace_back(rtl::StrToCurr(
                std::to_string(1000 + i * 7 % 90000 + (Changed ? q * 10 + 5 : 0)) + (q % 2 ? ".25" : "")));
        Store.AddRow(items);
    }
}

struct TInput {
    std::unique_ptr<ril::TNDataStore> Lines = Store("strLines");
    std::unique_ptr<ril::TNDataStore> BackUp = Store("BackUp");
    rtl::TStringList KeyFields;
    rtl::TStringList AmtFields;
    TInput() {
        Fill(*BackUp, false);
        Fill(*Lines, true);
        for (const char* k : cKeyFields) KeyFields.Add(k);
        for (const char* a : cAmounts) AmtFields.Add(a);
    }
};

TInput& Input() {
    static TInput input;
    return input;
}

const char* const cDocument = "BUDGETPLANCHANGE";
const char* const cLine = "BUDGETPLANCHANGELINE";

// The editor's way.
String EditorTask() {
    TInput& in = Input();
    xml::TXMLDocument doc;
    doc.LoadXML("<TASK/>");
    const xml::TXMLElement task = doc.DocumentElement();
    const xml::TXMLElement container = doc.CreateElement(cLine);
    mub2::TSaveTaskLines lines;
    lines.Lines = in.Lines.get();
    lines.BackUp = in.BackUp.get();
    lines.Mode = mub2::semPlans;
    lines.LineNode = cLine;
    lines.AmtFields = &in.AmtFields;
    lines.IsDeleted = [](const String&) { return false; };
    mub2::TFieldPositions positions;  // the form's own
    lines.WriteRow = [&](Integer Row, const xml::TXMLElement& Element) {
        mub2::WriteSaveLineFields(*in.Lines, Row, Element, in.KeyFields, in.AmtFields, positions);
    };
    const auto pure = [](const String& Name) { return Name; };
    mub2::TSaveAmountNames names;  // the form's own
    lines.LineParams = [&](mub2::TStdEditMode Mode, const mub2::TSaveLineRow& OldRow,
                           const mub2::TSaveLineRow& NewRow, const xml::TXMLElement& Element, bool NewLine,
                           bool DeletedLine) {
        return mub2::SetSaveLineDeltas(Mode, OldRow, NewRow, Element, NewLine, DeletedLine,
                                       names.Of(in.AmtFields, pure));
    };
    mub2::AppendSaveTaskLines(doc, container, lines);
    const xml::TXMLElement document = task.AppendChild(doc.CreateElement(cDocument));
    document.AppendChild(container);
    document.SetAttribute("BUDGET_ID", "1");
    document.SetAttribute("CHANGE_DATE", "2026-03-15");
    document.SetAttribute("action", "change_doc_lines");
    task.SetAttribute("changed_docs_in_res", "");
    return task.XML();
}

// The floor.
String BareTask() {
    TInput& in = Input();
    const ril::TNDataStore& store = *in.Lines;
    const ril::TNDataStore& backUp = *in.BackUp;
    const ril::TNIndexDef* index = in.BackUp->IndexDefs().FindKey("ID", false);
    std::vector<Integer> keys;
    for (const char* k : cKeyFields) keys.push_back(store.FieldIndexByName(k));
    std::vector<Integer> amounts;
    std::vector<std::string> deltaNames;
    for (const char* a : cAmounts) {
        amounts.push_back(store.FieldIndexByName(a));
        deltaNames.push_back(std::string(a, 2) + "_DELTA");
    }
    const Integer id = store.FieldIndexByName("ID");
    // The comparison with the backup copy covers every field: amounts as currency, the others as
    // values; a plan line is sent when anything but a forecast amount differs.
    struct TField {
        Integer Line, BackUp;
        bool Amount;
    };
    std::vector<TField> fields;
    for (Integer f = 0; f < store.FieldCount(); ++f) {
        const String& name = store.FieldDefs()[f].Name();
        if (name.find("PLAN_AMT") != String::npos) continue;
        fields.push_back({f, backUp.FieldIndexByName(name), in.AmtFields.IndexOf(name) >= 0});
    }
    pugi::xml_document doc;
    pugi::xml_node task = doc.append_child("TASK");
    task.append_attribute("changed_docs_in_res") = "";
    pugi::xml_node document = task.append_child(cDocument);
    document.append_attribute("BUDGET_ID") = "1";
    document.append_attribute("CHANGE_DATE") = "2026-03-15";
    document.append_attribute("action") = "change_doc_lines";
    pugi::xml_node container = document.append_child(cLine);
    for (Integer row = 0; row < store.RowCount(); ++row) {
        const Integer back = index->Get(index->FindByKeyWithCheck({rtl::Variant(store.GetAsLong(row, id))}));
        bool changed = false;
        for (const TField& f : fields) {
            changed = f.Amount ? store.GetAsCurrency(row, f.Line) != backUp.GetAsCurrency(back, f.BackUp)
                               : !(store.GetItem(row, f.Line) == backUp.GetItem(back, f.BackUp));
            if (changed) break;
        }
        if (!changed) continue;
        pugi::xml_node line = container.append_child(cLine);
        for (std::size_t k = 0; k < keys.size(); ++k)
            line.append_attribute(cKeyFields[k]) = store.GetAsString(row, keys[k]).c_str();
        for (std::size_t a = 0; a < amounts.size(); ++a) {
            const rtl::Currency delta =
                store.GetAsCurrency(row, amounts[a]) - backUp.GetAsCurrency(back, amounts[a]);
            line.append_attribute(deltaNames[a].c_str()) = rtl::CurrToStr(delta).c_str();
        }
    }
    struct TWriter final : pugi::xml_writer {
        String Out;
        void write(const void* data, size_t size) override {
            Out.append(static_cast<const char*>(data), size);
        }
    } out;
    doc.document_element().print(out, "", pugi::format_raw);
    return std::move(out.Out);
}

// The editor's task and the floor's, in turns.
void BM_EditorSaveTask(benchmark::State& state) {
    bench::RunPaired(
        state, "save task", [] { benchmark::DoNotOptimize(EditorTask().size()); },
        [] { benchmark::DoNotOptimize(BareTask().size()); });
}

BENCHMARK(BM_EditorSaveTask)->Apply([](benchmark::internal::Benchmark* b) {
    bench::Repeated(b, 11)->Iterations(4);
});

bool SameText() {
    Input();  // the stores made before either way runs
    const String editor = EditorTask();
    const String bare = BareTask();
    if (editor != bare) {
        std::printf("the editor's task is not the floor's (%zu and %zu bytes)\n%.400s\n%.400s\n",
                    editor.size(), bare.size(), editor.c_str(), bare.c_str());
        return false;
    }
    std::printf("save task of %d changed lines: %.1f MB\n", cLines, static_cast<double>(editor.size()) / 1e6);
    return true;
}

int Judge(const bench::TFastestReporter&) {
    return bench::JudgedPairs({{"budget-line editor save task, 10k changed lines", "save task", cMaxRatio}});
}

}  // namespace

int main(int argc, char** argv) {
    bench::KeepFreedMemory();
    return bench::Main(argc, argv, {"BM_EditorSaveTask"}, SameText, Judge);
}
