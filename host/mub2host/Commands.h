// The host's command line and its commands.
//
//   mub2host [--db PATH] [--reset] [COMMAND [ARGUMENT]]
//   mub2host --help
//
// Options, anywhere on the line: --db PATH (the sample database file), --reset (build it anew from
// the sample files; only a sample database or an empty file is replaced), --help or -h (the usage
// text; nothing else runs), --to FORM (the rtf command's form, and that command's only). Any other
// word that begins with "-" is an unknown option; the first other word is the command, the rest
// its arguments.
// Commands:
//   (none)        the standard scenario (Scenario.h)
//   codetypes     the code types, their formatted codes and the budget-mask dictionary
//   sysparams     the system parameters and what the system module makes of them
//   providers     the sample server's providers with their parameters and fields (Providers.h)
//   request XML   sends one request and writes the server's answer
//   rtf FILE --to xml|plainxml|rtf|text
//                 the rich text of the file in the form asked (RTFScenario.h)
//   editor [--budget ID] [--mode plan|prog] [--path CATEGORY=VALUE,...]
//                 the sample's expense budget editor: its tree and the lines of a node
//                 (EditorScenario.h); these options belong to this command only
//   editor --settings ACTIONS
//                 the editor's settings, its setup dialog's and the user's setting profiles, changed
//                 by the actions (EditorSettingsScenario.h); not with the options above
// Every command runs in a started session (HostSession.h): the package loaded and its data modules
// loaded from the sample server, then taken down again. No command writes the user's settings but
// editor --settings.
//
// Everything the host writes is Russian, as its users read it; --help lists every command, the
// sections of the standard scenario and an example of a request.
//
// Exit status: 0 when the command did what it was asked; 1 when it failed (the session could not
// start, the server refused the request, a step failed), with "mub2host: " and the reason on the
// error stream; 2 for a command line that is wrong, with the reason and a pointer to --help. What
// the session found amiss without failing (Warnings) goes to the error stream after "mub2host:
// предупреждение: ". Every word of the command line and every reason a message repeats is shown
// as one line of a readable length, its control characters escaped (sample::EchoText).
#pragma once

#include <iosfwd>
#include <vector>

#include "mub2host/HostSession.h"
#include "rtl/Exceptions.h"

namespace mub2host {

// A command line that asks for nothing the host can do.
class EUsageError : public rtl::Exception {
public:
    using Exception::Exception;
};

struct THostCommandLine {
    bool Help = false;
    String DatabasePath;  // empty: the default
    bool Reset = false;
    String Command;  // empty: the standard scenario
    std::vector<String> Arguments;
    String To;  // rtf: the form to write (--to)
    // editor: --budget, --mode, --path, --set, --delete (empty when not given), --save.
    String Budget;
    String Mode;
    String Path;
    String Drill;
    String Settings;  // editor: --settings
    String Set;
    String Delete;
    bool Save = false;
};

// Reads the arguments (without the program name). EUsageError for an unknown option or command,
// --db without a path, or a command given the wrong number of arguments.
THostCommandLine ParseCommandLine(const std::vector<String>& Args);

// The text of --help.
String HostUsage();

// The program: reads the arguments and runs the command in a session made from Base (its settings
// file; the command line gives the database and --reset). The command's output goes to Out, errors
// to Err; answers the exit status.
int RunHost(const std::vector<String>& Args, std::ostream& Out, std::ostream& Err,
            const THostConfig& Base = {});

}  // namespace mub2host
