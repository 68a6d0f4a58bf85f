#include "mub2host/Commands.h"

#include <exception>
#include <ostream>

#include "mub2host/EditorScenario.h"
#include "mub2host/Scenario.h"
#include "rilpack/NError.h"
#include "rtl/SysUtils.h"

namespace mub2host {

namespace {

struct TCommand {
    const char* Name;
    std::size_t Arguments;
    void (*Run)(THostSession& Session, const std::vector<String>& Arguments, std::ostream& Out);
};

const std::vector<TCommand>& Commands() {
    static const std::vector<TCommand> commands = {
        {"", 0,
         [](THostSession& s, const std::vector<String>&, std::ostream& out) { RunStandardScenario(s, out); }},
        {"codetypes", 0,
         [](THostSession& s, const std::vector<String>&, std::ostream& out) {
             WriteCodeTypes(s, out);
             WriteFormattedCodes(s, out);
             WriteBudgetMasks(s, out);
         }},
        {"sysparams", 0,
         [](THostSession& s, const std::vector<String>&, std::ostream& out) {
             WriteSystemParameters(s, out);
         }},
        {"request", 1,
         [](THostSession& s, const std::vector<String>& args, std::ostream& out) {
             WriteRequest(s, args[0], out);
         }},
        // The arguments are the options --budget, --mode and --path (CheckEditorOptions).
        {"editor", 3,
         [](THostSession& s, const std::vector<String>& args, std::ostream& out) {
             TEditorOptions options;
             options.Budget = args[0].empty() ? 0 : rtl::StrToInt64(args[0]);
             if (!args[1].empty()) options.Mode = args[1];
             options.Path = args[2];
             WriteBudgetEditor(s, out, options);
         }},
    };
    return commands;
}

const TCommand* FindCommand(const String& Name) {
    for (const TCommand& c : Commands())
        if (Name == c.Name) return &c;
    return nullptr;
}

// The editor's options: checked, and handed to the editor command as its three arguments; on
// another command they are wrong.
void CheckEditorOptions(THostCommandLine& Line) {
    const bool given = !Line.Budget.empty() || !Line.Mode.empty() || !Line.Path.empty();
    if (Line.Command != "editor") {
        if (given) throw EUsageError("--budget, --mode and --path belong to the editor command");
        return;
    }
    Int64 budget = 0;
    if (!Line.Budget.empty() && (!rtl::TryStrToInt64(Line.Budget, budget) || budget <= 0))
        throw EUsageError("--budget needs the id of a budget, not '" + Line.Budget + "'");
    if (!Line.Mode.empty() && Line.Mode != "plan" && Line.Mode != "prog")
        throw EUsageError("--mode is plan or prog, not '" + Line.Mode + "'");
    if (!Line.Arguments.empty()) return;  // the count check below says what is wrong
    Line.Arguments = {Line.Budget, Line.Mode, Line.Path};
}

// The reason of the error in flight, as the host reports it.
String Reason() {
    try {
        throw;
    } catch (const ril::ENError& e) {
        return "error " + rtl::IntToStr(e.Code()) + ": " + e.Message();
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace

THostCommandLine ParseCommandLine(const std::vector<String>& Args) {
    THostCommandLine line;
    std::vector<String> positional;
    for (std::size_t i = 0; i < Args.size(); ++i) {
        const String& arg = Args[i];
        if (arg == "--help" || arg == "-h") {
            line.Help = true;
        } else if (arg == "--db") {
            if (i + 1 >= Args.size() || Args[i + 1].empty() || rtl::StartsStr("-", Args[i + 1]))
                throw EUsageError("--db needs the path of a database file");
            line.DatabasePath = Args[++i];
        } else if (arg == "--reset") {
            line.Reset = true;
        } else if (arg == "--budget" || arg == "--mode" || arg == "--path") {
            if (i + 1 >= Args.size() || Args[i + 1].empty() || rtl::StartsStr("-", Args[i + 1]))
                throw EUsageError(arg + " needs a value");
            (arg == "--budget" ? line.Budget : arg == "--mode" ? line.Mode : line.Path) = Args[++i];
        } else if (rtl::StartsStr("-", arg)) {
            throw EUsageError("unknown option '" + arg + "'");
        } else {
            positional.push_back(arg);
        }
    }
    if (line.Help) return line;
    if (!positional.empty()) {
        line.Command = positional.front();
        line.Arguments.assign(positional.begin() + 1, positional.end());
    }
    // An empty word on the line names no command (the standard scenario is the absence of one).
    const TCommand* command =
        positional.empty() || !line.Command.empty() ? FindCommand(line.Command) : nullptr;
    if (!command) throw EUsageError("unknown command '" + line.Command + "'");
    CheckEditorOptions(line);
    if (line.Arguments.size() != command->Arguments)
        throw EUsageError("'" + line.Command + "' takes " +
                          (command->Arguments == 0 ? String("no argument") : String("one argument")) + ", " +
                          rtl::IntToStr(static_cast<Integer>(line.Arguments.size())) + " given");
    return line;
}

String HostUsage() {
    return "Usage: mub2host [--db PATH] [--reset] [COMMAND [ARGUMENT]]\n"
           "       mub2host --help\n"
           "\n"
           "Runs the Mub2SorPack package headless over the embedded sample application server, as the\n"
           "desktop host runs it: installs the settings store, the console user interface and the sample\n"
           "server, loads the package and its data modules, runs the command, and takes all down again.\n"
           "\n"
           "Commands:\n"
           "  (none)        the standard scenario: the session and the loaded modules, the code types with\n"
           "                their masks, labels and formatted codes, the budget-mask dictionary, system\n"
           "                parameters, the profiles with their coordinates, a few budget lines with their\n"
           "                profile keys, coordinate texts and year amounts, budget-control check masks,\n"
           "                and requests the server refuses with the errors the package raises\n"
           "  codetypes     the code types, a few formatted codes of each, the budget-mask dictionary\n"
           "  sysparams     system parameters and what the system module makes of them\n"
           "  request XML   sends the request XML and prints the server's answer, or its error\n"
           "  editor [--budget ID] [--mode plan|prog] [--path CATEGORY=VALUE,...]\n"
           "                opens the sample's expense budget editor: its category tree and the lines of\n"
           "                the node of the path (ESTIMATE_ID=2,KFSR_CODE=0104), with the documents'\n"
           "                amounts merged in\n"
           "\n"
           "Options:\n"
           "  --db PATH     the sample database file (default $XDG_DATA_HOME/mub2sorpack/sample.db, or\n"
           "                ~/.local/share/mub2sorpack/sample.db); built from the sample files when missing\n"
           "  --reset       build the sample database anew from the sample files\n"
           "  --help        print this text and exit\n"
           "\n"
           "Settings (the client parameters) are kept in $XDG_CONFIG_HOME/mub2sorpack/settings.ini, or\n"
           "~/.config/mub2sorpack/settings.ini.\n"
           "\n"
           "Exit status: 0 when the command succeeded, 1 when it failed, 2 for a wrong command line.\n";
}

int RunHost(const std::vector<String>& Args, std::ostream& Out, std::ostream& Err, const THostConfig& Base) {
    THostCommandLine line;
    try {
        line = ParseCommandLine(Args);
    } catch (const EUsageError& e) {
        Err << "mub2host: " << e.Message() << " (see mub2host --help)" << std::endl;
        return 2;
    }
    if (line.Help) {
        Out << HostUsage();
        return 0;
    }

    THostConfig config = Base;
    if (!line.DatabasePath.empty()) config.DatabasePath = line.DatabasePath;
    config.Reset = config.Reset || line.Reset;

    THostSession session(Out);
    try {
        session.Start(config);
    } catch (...) {
        Out.flush();
        Err << "mub2host: the host could not start: " << Reason() << std::endl;
        return 1;
    }
    int status = 0;
    try {
        FindCommand(line.Command)->Run(session, line.Arguments, Out);
    } catch (...) {
        Out.flush();
        Err << "mub2host: " << Reason() << std::endl;
        status = 1;
    }
    try {
        session.Shutdown();
    } catch (...) {
        Out.flush();
        Err << "mub2host: the host could not shut down cleanly: " << Reason() << std::endl;
        status = 1;
    }
    Out.flush();
    return status;
}

}  // namespace mub2host
