// mub2host: the headless host of the package over its embedded sample application server. The
// command line and the commands are in Commands.h, the session with the package in HostSession.h,
// the scenario in Scenario.h.
#include <iostream>
#include <vector>

#include "mub2host/Commands.h"

int main(int argc, char** argv) {
    const std::vector<rtl::String> args(argv + 1, argv + argc);
    return mub2host::RunHost(args, std::cout, std::cerr);
}
