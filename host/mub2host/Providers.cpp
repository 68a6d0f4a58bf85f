/*
 * Prints a catalogue of the sample server's providers: the source of each, its parameters with
 * their rules, and its fields. The definitions come from SampleProviders and the fields from the
 * session's database, so the listing follows both without a list of its own. Nothing is fetched
 * through the providers.
 */
#include "mub2host/Providers.h"

#include <ostream>

#include "mub2host/Console.h"
#include "rtl/SysUtils.h"
#include "sample_server/SampleServer.h"

namespace mub2host {

namespace {

// Rules other than filter and flag fall into the last text, so a new rule needs a case of its own
// here, or it will be described as accepting only an empty value.
String RuleText(sample::TParamRule Rule) {
    switch (Rule) {
        case sample::prFilter:
            return "отбор";
        case sample::prFlag:
            return "флаг";
        default:
            return "только пустой";
    }
}

// Puts ", " between items; no items give an empty text, which the caller replaces for the
// parameters.
String Joined(const std::vector<String>& Items) {
    String text;
    for (const String& item : Items) text += (text.empty() ? "" : ", ") + item;
    return text;
}

}  // namespace

void WriteProviders(THostSession& Session, std::ostream& Out) {
    sample::TSampleDatabase& database = Session.Server().Database();
    WriteHeading(Out, "Провайдеры сервера примера");
    WriteParagraph(Out,
                   "провайдер отдаёт строки таблицы или представления базы данных примера. Параметр "
                   "«отбор» отбирает строки, когда у него есть значение; «флаг» принимается и ничего не "
                   "меняет в данных примера; «только пустой» принимается лишь без значения. Выборка без "
                   "элементов FIELD получает все поля провайдера.",
                   true);
    constexpr Integer cIndent = 16;
    for (const sample::TProviderDef& provider : sample::SampleProviders()) {
        std::vector<String> params;
        for (const sample::TProviderParam& p : provider.Params)
            params.push_back(p.Name + " (" + RuleText(p.Rule) + ")");
        // A provider whose source is not in the database is still listed, with a remark.
        Out << "  " << provider.Name << " — источник " << provider.Source
            << (database.HasRelation(provider.Source) ? "" : " (его нет в базе данных)") << '\n';
        Out << HangingText("    параметры:", params.empty() ? String(cEmptyCell) : Joined(params), cIndent);
        // The same check guards Columns, which is asked only about a relation that exists;
        // otherwise the empty mark is printed.
        Out << HangingText("    поля:",
                           database.HasRelation(provider.Source) ? Joined(database.Columns(provider.Source))
                                                                 : String(cEmptyCell),
                           cIndent)
            << '\n';
    }
    WriteParagraph(Out,
                   "провайдеров: " + rtl::IntToStr(static_cast<Integer>(sample::SampleProviders().size())));
}

}  // namespace mub2host
