// A program's command line, the same on the host and in the web page: a
// program takes no arguments, and answers --help with what it does and the
// settings that set up the PC.
#include <cstdio>
#include <string>
#include <string_view>

#include "frontends/run/host_message.h"
#include "frontends/run/settings.h"
#include "program_entry.h"

namespace pc {

std::string settingsHelp() { return settingsUsage(); }

int run(int (*program)(), int argc, char* argv[], const char* about) {
    const std::string name = program_invocation_short_name;
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        std::printf(
            "usage: %s\n%s\n\nA program on the emulated PC. It takes no arguments; the "
            "PC is set up from these\nsettings in the environment, each of them optional "
            "(docs/running.md tells more):\n%s",
            name.c_str(), about, settingsHelp().c_str());
        return std::fflush(stdout) == 0 ? 0 : exitStatus::badSetting;
    }
    if (argc > 1) {
        tellUser("takes no arguments, not " + quoted(argv[1]) + " (" + name +
                 " --help lists its settings)");
        return exitStatus::badArgument;
    }
    return run(program);
}

}  // namespace pc
