// Program start-up in the web page: the VGAPC_* settings from the page's
// query string, which the page puts in the program's environment, checked
// by the same table as on the host. The page calls main and shows the
// status it returns.
#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bios/power_on.h"
#include "frontends/run/host_message.h"
#include "frontends/run/settings.h"
#include "frontends/web/web.h"
#include "machine/clock.h"
#include "machine/machine.h"
#include "program_entry.h"
#include "runtime/console.h"

namespace {

// The names of the settings in the page's address, in its order and as often
// as it gives them, one a line: the environment the page makes of them holds
// each once.
EM_JS(char*, pageSettingNames, (), { return allocateUTF8(Module.page.settingNames.join("\n")); });

std::vector<std::string> settingNamesOfPage() {
    char* const joined = pageSettingNames();
    std::vector<std::string> names;
    for (std::string_view rest = joined; !rest.empty();) {
        const size_t end = rest.find('\n');
        names.emplace_back(rest.substr(0, end));
        rest = end == std::string_view::npos ? "" : rest.substr(end + 1);
    }
    std::free(joined);
    return names;
}

}  // namespace

namespace pc {

int run(int (*program)()) {
    const SettingsRead read = readSettings(std::getenv, settingNamesOfPage(), FrontEndKind::page);
    if (!read.refusal.empty()) {
        tellUser(read.refusal);
        return exitStatus::badSetting;
    }
    // The real-time clock as VGAPC_CLOCK sets it: what the BIOS's tick count
    // starts from, and what time() reads.
    std::optional<uint64_t> calendarNs;
    if (read.settings.clock) calendarNs = *read.settings.clock * 1'000'000'000u;
    resetMachine(read.settings.machine, calendarNs);
    console().echoToHost = false;  // the front end shows it on the page
    machine().frontEnd = std::make_unique<WebFrontEnd>(read.settings);
    int status = 0;
    try {
        status = program();
    } catch (const ProgramStopped& stop) {
        status = stop.status;
    }
    // As on the host: the monitor goes on showing what the program left.
    presentFinalPicture();
    machine().frontEnd->finish();
    return status;
}

}  // namespace pc
