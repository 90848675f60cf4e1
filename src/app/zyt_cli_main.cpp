// zyt-cli [-c "COMMANDS"] [SCRIPT-FILE]: runs Zyt's commands without a window.
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/script/ScriptRunner.h"

namespace {
void usage() {
    std::cerr << "usage: zyt-cli [-c \"COMMANDS\"] [SCRIPT-FILE]\n"
                 "Commands are separated by newlines or ';'; '#' starts a comment.\n";
}
}  // namespace

// Builds one script text from every -c string and script file, in argument order, each ending with
// a newline; with neither given, the script is read from standard input.
int main(int argc, char** argv) {
    std::string script;
    bool any = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A trailing "-c" with nothing after it fails this test and is taken as a script file
        // name.
        if (arg == "-c" && i + 1 < argc) {
            script += argv[++i];
            script += "\n";
            any = true;
        } else if (arg == "-h" || arg == "--help") {
            usage();
            return 0;
        } else {
            std::ifstream in(arg, std::ios::binary);
            if (!in) {
                std::cerr << "error: cannot read script file \"" << arg << "\"\n";
                return 1;
            }
            std::ostringstream ss;
            ss << in.rdbuf();
            script += ss.str();
            script += "\n";
            any = true;
        }
    }
    if (!any) {
        std::ostringstream ss;
        ss << std::cin.rdbuf();
        script = ss.str();
    }
    // The stream sync is turned off only after standard input has been read.
    std::ios::sync_with_stdio(false);
    auto state = std::make_unique<zyt::State>();
    zyt::initialiseState(*state);
    zyt::ScriptRunner runner(*state, std::cout, std::cerr);
    // Progress is shown only when standard error is a terminal.
    runner.scriptReporter().showProgress = isatty(STDERR_FILENO) != 0;
    // The process exit status is whatever the runner returns for the script.
    return runner.run(script);
}
