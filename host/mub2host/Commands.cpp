/*
 * Turns the words of a command line into one command run over a host session, and its outcome into
 * an exit status. RunHost drives it: ParseCommandLine checks the words, the session starts, the
 * entry of the command table runs, and the session shuts down. The same table serves the lookup,
 * the argument count and the help text. Option values reach a command as positional arguments,
 * which the two Check functions put in the order its entry reads them. Wrong usage raises
 * EUsageError and gives 2 before a session exists; a failed start, run or shutdown gives 1.
 */
#include "mub2host/Commands.h"

#include <algorithm>
#include <exception>
#include <ostream>

#include "mub2host/Console.h"
#include "mub2host/EditorScenario.h"
#include "mub2host/EditorSettingsScenario.h"
#include "mub2host/Providers.h"
#include "mub2host/RTFScenario.h"
#include "mub2host/Scenario.h"
#include "rilpack/NError.h"
#include "rtl/SysUtils.h"
#include "sample_server/EchoText.h"

namespace mub2host {

namespace {

// How long a reason or a warning may be on the error stream, in characters.
constexpr Integer cReasonMaxChars = 600;

// One entry of the command table. Run may index its arguments without checking them, because
// ParseCommandLine has already compared their number with Arguments.
struct TCommand {
    const char* Name;
    // The number ParseCommandLine demands. It is 1 for rtf, although its Run reads two, because
    // the form is appended after the count; it is 8 for editor, whose arguments all come from
    // options.
    std::size_t Arguments;
    // A plain function pointer: the lambdas of the table convert to it only as long as they
    // capture nothing, so what a command needs must come through the parameters.
    void (*Run)(THostSession& Session, const std::vector<String>& Arguments, std::ostream& Out);
    const char* Usage;  // as --help lists it
    const char* Does;
};

const std::vector<TCommand>& Commands() {
    // Built once, at the first call, and kept until the program ends, so the pointers FindCommand
    // returns stay valid as long as nothing alters the vector. The order of the entries is the
    // order in the help text.
    static const std::vector<TCommand> commands = {
        {"", 0,
         [](THostSession& s, const std::vector<String>&, std::ostream& out) { RunStandardScenario(s, out); },
         "(без команды)", "стандартный сценарий (make demo); его разделы:"},
        {"codetypes", 0,
         [](THostSession& s, const std::vector<String>&, std::ostream& out) {
             WriteCodeTypes(s, out);
             WriteFormattedCodes(s, out);
             WriteBudgetMasks(s, out);
         },
         "codetypes", "типы кодов, несколько кодов каждого типа, словарь масок бюджета"},
        {"sysparams", 0,
         [](THostSession& s, const std::vector<String>&, std::ostream& out) {
             WriteSystemParameters(s, out);
         },
         "sysparams", "системные параметры и что из них выводит системный модуль"},
        {"providers", 0,
         [](THostSession& s, const std::vector<String>&, std::ostream& out) { WriteProviders(s, out); },
         "providers", "провайдеры сервера примера: их таблицы, параметры и поля"},
        {"request", 1,
         [](THostSession& s, const std::vector<String>& args, std::ostream& out) {
             WriteRequest(s, args[0], out);
         },
         "request XML", "отправляет запрос XML серверу примера и печатает его ответ или ошибку"},
        {"rtf", 1,
         [](THostSession&, const std::vector<String>& args, std::ostream& out) {
             // args[0] is the file from the command line and args[1] the form that
             // CheckRichTextForm appended. The session is not used, though RunHost has started it
             // as for the other commands.
             ConvertRichText(args[0], args[1], out);
         },
         "rtf ФАЙЛ --to ФОРМА",
         "форматированный текст файла (RTF, XML FORMATEDTEXT, простой XML или текст) в форме xml, "
         "plainxml, rtf или text"},
        // The arguments are the options --budget, --mode, --path, --settings, --drill, --set,
        // --delete and --save (CheckEditorOptions).
        {"editor", 8,
         [](THostSession& s, const std::vector<String>& args, std::ostream& out) {
             // args[3] holds --settings. CheckEditorOptions refuses it together with the other
             // editor options, so returning here ignores nothing the user asked for.
             if (!args[3].empty()) {
                 WriteEditorSettings(s, out, args[3]);
                 return;
             }
             TEditorOptions options;
             // An empty text means that the option was not given, and budget 0 stands for that.
             // StrToInt64 gets only text that TryStrToInt64 has accepted in CheckEditorOptions.
             options.Budget = args[0].empty() ? 0 : rtl::StrToInt64(args[0]);
             // Without --mode the default set by TEditorOptions itself stays in force.
             if (!args[1].empty()) options.Mode = args[1];
             options.Path = args[2];
             options.Drill = args[4];
             options.Set = args[5];
             options.Delete = args[6];
             // The flag travels as text like the other arguments: "1" when --save was given,
             // otherwise empty.
             options.Save = args[7] == "1";
             WriteBudgetEditor(s, out, options);
         },
         "editor [--budget ИД] [--mode РЕЖИМ] [--path ПУТЬ] [--drill СТРОКА] [--set ПРАВКИ] [--delete ИДЫ]",
         "редактор бюджетных строк примера (роспись расходов): дерево категорий, строки узла пути "
         "(ESTIMATE_ID=2,KFSR_CODE=0104) с суммами документов, таблица редактора с итогами; с --drill — "
         "документы строки, которые открывает «Документы по строке»; правка сумм строк, удаление строк и "
         "с --save сохранение на сервере; editor --settings ДЕЙСТВИЯ — его настройки, настройки его диалога "
         "и "
         "профили настроек пользователя, которые действия меняют"},
    };
    return commands;
}

// The name must match exactly. The empty name finds the standard scenario, and null means that
// there is no such command.
const TCommand* FindCommand(const String& Name) {
    for (const TCommand& c : Commands())
        if (Name == c.Name) return &c;
    return nullptr;
}

// A word of the command line as a message quotes it.
String Quoted(const String& Word) {
    return "«" + sample::EchoText(Word) + "»";
}

// The reason of the error in flight, as the host reports it: one line, cut to a readable length.
String Reason() {
    String reason;
    try {
        // Throws the current exception again to learn its type, so Reason may be called only from
        // inside a catch block; with no exception in flight this statement ends the program.
        throw;
    } catch (const ril::ENError& e) {
        // This handler has to stay ahead of the general one: handlers are tried in order, and a
        // broader type placed first would hide the error code.
        reason = "ошибка " + rtl::IntToStr(e.Code()) + ": " + e.Message();
    } catch (const std::exception& e) {
        reason = e.what();
    } catch (...) {
        reason = "неизвестная ошибка";
    }
    return sample::EchoText(reason, cReasonMaxChars);
}

// The text wrapped within the console, every line after Indent blanks.
String Wrapped(const String& Text, Integer Indent = 0) {
    return HangingText(rtl::StringOfChar(' ', Indent), Text, Indent);
}

// The rtf command's form: asked with --to, one RichTextForms() knows, and then its second argument;
// --to on another command is wrong.
void CheckRichTextForm(THostCommandLine& Line) {
    // An option given to the wrong command is an error, not something to ignore, and for other
    // commands nothing else is checked here.
    if (Line.Command != "rtf") {
        if (!Line.To.empty()) throw EUsageError("--to: только для команды rtf");
        return;
    }
    const std::vector<String>& forms = RichTextForms();
    if (Line.To.empty()) throw EUsageError("rtf: нужно --to xml, plainxml, rtf или text");
    if (std::find(forms.begin(), forms.end(), Line.To) == forms.end())
        throw EUsageError("rtf: неизвестная форма «" + Line.To + "» (xml, plainxml, rtf или text)");
    // Becomes args[1] of the command: "rtf a.rtf --to xml" ends with the arguments a.rtf and xml.
    // It must come after the count, which allows rtf one word.
    Line.Arguments.push_back(Line.To);
}

// The editor's options: checked, and handed to the editor command as its three arguments; on
// another command they are wrong.
void CheckEditorOptions(THostCommandLine& Line) {
    // --settings is left out of this test because it excludes the options counted here; it gets
    // its own checks below.
    const bool given = !Line.Budget.empty() || !Line.Mode.empty() || !Line.Path.empty() ||
                       !Line.Drill.empty() || !Line.Set.empty() || !Line.Delete.empty() || Line.Save;
    if (Line.Command != "editor") {
        if (given)
            throw EUsageError(
                "--budget, --mode, --path, --drill, --set, --delete и --save: только для команды editor");
        if (!Line.Settings.empty()) throw EUsageError("--settings: только для команды editor");
        return;
    }
    if (given && !Line.Settings.empty())
        throw EUsageError(
            "--settings не сочетается с --budget, --mode, --path, --drill, --set, --delete и --save");
    Int64 budget = 0;
    // Zero and negative numbers are refused along with text that is no number, as 0 is what the
    // editor entry uses for "not given". The parsed value serves only this check; the text itself
    // is passed on.
    if (!Line.Budget.empty() && (!rtl::TryStrToInt64(Line.Budget, budget) || budget <= 0))
        throw EUsageError("--budget: нужен идентификатор бюджета, а не " + Quoted(Line.Budget));
    if (!Line.Mode.empty() && Line.Mode != "plan" && Line.Mode != "prog")
        throw EUsageError("--mode: plan или prog, а не " + Quoted(Line.Mode));
    // Fills all eight places on each editor run, with an empty text where an option is absent, so
    // the count in ParseCommandLine comes out right. The positions are a contract with the editor
    // entry, which reads them by index: settings at 3, drill at 4, save at 7. A change of order
    // has to be made in both places.
    Line.Arguments = {Line.Budget, Line.Mode, Line.Path,   Line.Settings,
                      Line.Drill,  Line.Set,  Line.Delete, Line.Save ? "1" : ""};
}

}  // namespace

THostCommandLine ParseCommandLine(const std::vector<String>& Args) {
    THostCommandLine line;
    std::vector<String> positional;
    for (std::size_t i = 0; i < Args.size(); ++i) {
        const String& arg = Args[i];
        // The scan goes on after --help, so a malformed option elsewhere on the line still raises
        // an error; only the checks after the loop are skipped.
        if (arg == "--help" || arg == "-h") {
            line.Help = true;
        } else if (arg == "--db") {
            // The value must exist, be non-empty and not begin with a dash. "--db --reset" is thus
            // an error and does not create a file named --reset; a path that does begin with a
            // dash has to be written as ./-name.
            if (i + 1 >= Args.size() || Args[i + 1].empty() || rtl::StartsStr("-", Args[i + 1]))
                throw EUsageError("--db: нужен путь к файлу базы данных");
            line.DatabasePath = Args[++i];
        } else if (arg == "--reset") {
            line.Reset = true;
        } else if (arg == "--budget" || arg == "--mode" || arg == "--path" || arg == "--settings" ||
                   arg == "--drill" || arg == "--set" || arg == "--delete") {
            // The conditional chain below picks the member to assign, and its last branch takes
            // whatever is left as --delete. A new option with a value must therefore be added both
            // to the condition above and to the chain. arg remains bound to the option's own word
            // when i moves on, and a repeated option overwrites the earlier value.
            if (i + 1 >= Args.size() || Args[i + 1].empty() || rtl::StartsStr("-", Args[i + 1]))
                throw EUsageError(arg + ": нужно значение");
            (arg == "--budget"     ? line.Budget
             : arg == "--mode"     ? line.Mode
             : arg == "--path"     ? line.Path
             : arg == "--drill"    ? line.Drill
             : arg == "--settings" ? line.Settings
             : arg == "--set"      ? line.Set
                                   : line.Delete) = Args[++i];
        } else if (arg == "--save") {
            line.Save = true;
        } else if (arg == "--to") {
            if (i + 1 >= Args.size() || Args[i + 1].empty() || rtl::StartsStr("-", Args[i + 1]))
                throw EUsageError("--to: нужна форма (xml, plainxml, rtf или text)");
            line.To = Args[++i];
        } else if (rtl::StartsStr("-", arg)) {
            // Reached only after the known options, so a mistyped one is reported and not taken
            // for a command or an argument. A lone dash is refused too.
            throw EUsageError("неизвестный параметр " + Quoted(arg));
        } else {
            positional.push_back(arg);
        }
    }
    // Help is answered before the command is looked up, so "nosuch --help" prints the text instead
    // of an error.
    if (line.Help) return line;
    if (!positional.empty()) {
        line.Command = positional.front();
        line.Arguments.assign(positional.begin() + 1, positional.end());
    }
    // An empty word on the line names no command (the standard scenario is the absence of one).
    const TCommand* command =
        positional.empty() || !line.Command.empty() ? FindCommand(line.Command) : nullptr;
    if (!command) throw EUsageError("неизвестная команда " + Quoted(line.Command));
    // This has to be tested before CheckEditorOptions, which replaces Arguments and would silently
    // drop the extra words.
    if (line.Command == "editor" && !line.Arguments.empty())
        throw EUsageError(
            "команда «editor» не принимает аргументов, только параметры --budget, --mode, --path, "
            "--drill, --settings, --set, --delete и --save");
    // The order of the next three checks matters: the editor's arguments must be in place before
    // they are counted, while the form of rtf is added only after its single word has been
    // counted.
    CheckEditorOptions(line);
    if (line.Arguments.size() != command->Arguments)
        throw EUsageError("команда " + Quoted(line.Command) +
                          (command->Arguments == 0 ? String(" не принимает аргументов")
                                                   : String(" принимает один аргумент")) +
                          ", дано " + rtl::IntToStr(static_cast<Integer>(line.Arguments.size())));
    CheckRichTextForm(line);
    return line;
}

String HostUsage() {
    // Where the descriptions of commands and options begin.
    constexpr Integer cDoes = 17;
    String text =
        "Использование: mub2host [--db ФАЙЛ] [--reset] [КОМАНДА [АРГУМЕНТ] [--to ФОРМА]]\n"
        "               mub2host --help\n"
        "\n";
    text += Wrapped(
        "Запускает пакет Mub2SorPack без окон над встроенным сервером приложений примера, как его "
        "запускает настольный хост: ставит хранилище настроек, консольный интерфейс пользователя и "
        "сервер примера, загружает пакет и его модули данных, выполняет команду и снимает всё обратно. "
        "Настройки пользователя команды только читают; пишет их только editor --settings.");
    text += "\nКоманды:\n";
    // Commands come from the table, so a new entry appears in the help by itself. The options
    // further down are written by hand and must be kept in step with ParseCommandLine.
    for (const TCommand& c : Commands()) {
        text += HangingText(String("  ") + c.Usage, c.Does, cDoes);
        // The empty name marks the standard scenario; its steps are listed beneath it, with the
        // dash after 17 blanks and the wrapped text at 19.
        if (c.Name[0] == '\0')
            for (const TScenarioStep& step : StandardScenarioSteps())
                text += HangingText(rtl::StringOfChar(' ', cDoes) + "-", step.Shows, cDoes + 2);
    }
    text +=
        "\nПример запроса (три кода КФСР бюджета 1 с их наименованиями):\n"
        "  mub2host request '<DATASTORE action=\"fetch\" provider=\"KFSR\" packet=\"3\">\n"
        "    <PARAM name=\"BUDGET_ID\" type=\"2\" value=\"1\"/><FIELD name=\"CODE\"/><FIELD "
        "name=\"CAPTION\"/>\n"
        "  </DATASTORE>'\n";
    text += Wrapped(
        "Выборка без элементов FIELD получает все поля провайдера. Имена элементов и атрибутов пишутся "
        "как в примере, с учётом регистра; имена параметров и полей — в любом регистре. Провайдеров, "
        "их параметры и поля называет команда providers.");
    text += "\nПараметры:\n";
    text +=
        HangingText("  --db ФАЙЛ",
                    "файл базы данных примера; по умолчанию свой для каждого набора файлов примера: "
                    "$XDG_DATA_HOME/mub2sorpack/sample-ОТПЕЧАТОК.db (или ~/.local/share/mub2sorpack/...). "
                    "Если файла нет или он пуст, база строится из файлов примера",
                    cDoes);
    text += HangingText("  --reset",
                        "построить базу данных примера заново; заменяет только базу данных примера или "
                        "пустой файл",
                        cDoes);
    text += HangingText("  --to ФОРМА",
                        "форма, в которую команда rtf переводит текст: xml, plainxml, rtf или text", cDoes);
    text += HangingText("  --budget ИД",
                        "команда editor: бюджет, строки которого показывает редактор (по умолчанию бюджет "
                        "сеанса)",
                        cDoes);
    text += HangingText("  --mode РЕЖИМ", "команда editor: plan (планы по кварталам, по умолчанию) или prog",
                        cDoes);
    text += HangingText("  --path ПУТЬ",
                        "команда editor: узел дерева, строки которого показать, как КАТЕГОРИЯ=ЗНАЧЕНИЕ через "
                        "запятую от верхнего уровня (по умолчанию бюджет)",
                        cDoes);
    text +=
        HangingText("  --drill СТРОКА[:ПОЛЕ]",
                    "команда editor: документы, которые открывает «Документы по строке» для строки с этим ID "
                    "в колонке ПОЛЕ (по умолчанию первый квартал с суммой)",
                    cDoes);
    text += HangingText("  --settings ДЕЙСТВИЯ",
                        "команда editor: действия с настройками редактора планов через запятую, по порядку: "
                        "show (только показать), apply=ПРОФИЛЬ, add=ПРОФИЛЬ (профиль из настроек диалога), "
                        "delete=ПРОФИЛЬ, КЛЮЧ=ЗНАЧЕНИЕ (LeftPanelWidth, ChangeMode, ShowCategoryTree, "
                        "AutoLoadLevel, Columns, Categories, GroupFields, NegativeAmtColor, GroupMode); "
                        "настройки сохраняются, профили записываются на сервер",
                        cDoes);
    text +=
        HangingText("  --set ПРАВКИ",
                    "команда editor: суммы строк узла как ИД:ПОЛЕ=СУММА через запятую (3:Q2_AMT=4200000); "
                    "каждую правку вносит редактор строки",
                    cDoes);
    text += HangingText("  --delete ИДЫ", "команда editor: удалить строки узла с этими ИД (через запятую)",
                        cDoes);
    text +=
        HangingText("  --save",
                    "команда editor: сохранить правки на сервере примера (без него редактор закрывается без "
                    "них)",
                    cDoes);
    text += HangingText("  --help, -h", "напечатать этот текст и выйти", cDoes);
    text += "\n";
    text += Wrapped(
        "Файлы примера (*.sql) программа берёт из ../share/mub2sorpack/sample рядом со своей папкой, "
        "иначе из PREFIX/share/mub2sorpack/sample (PREFIX — куда её ставит cmake --install). "
        "Настройки (параметры клиента) лежат в $XDG_CONFIG_HOME/mub2sorpack/settings.ini (или "
        "~/.config/mub2sorpack/settings.ini); строки, которые не удалось прочитать, хост называет с их "
        "номерами и оставляет в файле как есть.");
    // These codes have to agree with what RunHost returns.
    text += "\nКод выхода: 0 — команда выполнена, 1 — не выполнена, 2 — неверная командная строка.\n";
    return text;
}

int RunHost(const std::vector<String>& Args, std::ostream& Out, std::ostream& Err, const THostConfig& Base) {
    THostCommandLine line;
    try {
        // Only EUsageError is turned into status 2; an exception of another type would leave
        // RunHost, as no other handler surrounds this call.
        line = ParseCommandLine(Args);
    } catch (const EUsageError& e) {
        Err << "mub2host: " << e.Message() << " (см. mub2host --help)" << std::endl;
        return 2;
    }
    if (line.Help) {
        Out << HostUsage();
        return 0;
    }

    // The command line is laid over a copy of the caller's settings: the path changes only if --db
    // was given, and a reset asked for by either side holds.
    THostConfig config = Base;
    if (!line.DatabasePath.empty()) config.DatabasePath = line.DatabasePath;
    config.Reset = config.Reset || line.Reset;

    THostSession session(Out);
    // Reads the session's warnings when it is called, so the same lambda serves both a failed and
    // a successful start.
    const auto writeWarnings = [&] {
        for (const String& warning : session.Warnings())
            Err << "mub2host: предупреждение: " << sample::EchoText(warning, cReasonMaxChars) << std::endl;
    };
    try {
        session.Start(config);
    } catch (...) {
        // Out is flushed before anything goes to Err, so that where both end in one terminal the
        // message follows the output already produced. The handlers below do the same.
        Out.flush();
        writeWarnings();
        Err << "mub2host: хост не запустился: " << Reason() << std::endl;
        // After a failed start neither the command nor Shutdown is called.
        return 1;
    }
    writeWarnings();
    int status = 0;
    try {
        // The pointer cannot be null here, because ParseCommandLine has thrown for a name the
        // table does not hold.
        FindCommand(line.Command)->Run(session, line.Arguments, Out);
    } catch (...) {
        Out.flush();
        Err << "mub2host: " << Reason() << std::endl;
        // The status is noted and not returned at once, so a failed command still goes through the
        // shutdown below.
        status = 1;
    }
    try {
        session.Shutdown();
    } catch (...) {
        Out.flush();
        Err << "mub2host: хост не завершил работу чисто: " << Reason() << std::endl;
        // A failed shutdown makes the run a failure even if the command succeeded; if both fail,
        // both messages are printed.
        status = 1;
    }
    Out.flush();
    return status;
}

}  // namespace mub2host
