// The VGAPC_* settings a run starts from, all read and checked before the
// program runs. Each is one entry of a table: its name, what it expects
// (the line that refuses a malformed value says it), the front ends that
// use it, and how a value is read.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "frontends/run/session_options.h"
#include "frontends/scripts/mouse_script.h"
#include "machine/machine.h"

namespace pc {

// page: the web page, the front end of the WebAssembly build.
enum class FrontEndKind { window, headless, page };

struct RunSettings {
    FrontEndKind frontEnd = FrontEndKind::headless;
    int scale = 0;                     // window: 0 lets it choose
    SessionOptions session;            // keys, time limit, recording
    std::vector<ScriptedMouse> mouse;  // headless: the pointer's path
    std::string statsPath;
    MachineConfig machine;          // the bus and the scan-out
    std::optional<uint64_t> clock;  // the PC's calendar time at power-on, seconds since 1970
    bool virtualPace = false;       // page: the headless clock, paced to the page's
    bool headlessForWantOfDisplay = false;  // no display, and no front end asked for
};

// Headless, without VGAPC_SECONDS: the time limit after the last scripted key.
inline constexpr uint64_t defaultTimeLimitNs = 60'000'000'000;

struct Setting {
    const char* name;
    const char* expects;
    bool window, headless;  // the front ends that use it
    // Reads a value into `settings`; false if it is malformed, with what is
    // wrong with it in `detail` when there is more to say.
    bool (*read)(const std::string& value, RunSettings& settings, std::string& detail);
};

// Every setting with what it expects and the front end it is for, one a
// line, for a program's usage.
std::string settingsUsage();

// The line that refuses setting `name`: "NAME: expected ...; detail".
std::string settingRefusal(const std::string& name, const std::string& detail = "");

struct SettingsRead {
    RunSettings settings;
    std::string refusal;  // non-empty: the line that refuses a setting
};

// Every setting from `lookup` (std::getenv, or a test's table); unset and
// empty mean the same. `names` are the names of the environment's variables.
// Refused: a VGAPC_ name given more than once (an environment may hold a
// name twice, a page's address too), a VGAPC_ variable that is no setting
// (a typo), the first malformed value, and any setting that the chosen front
// end does not use. The front
// end is `given` (the web page, whose query string the environment holds),
// or chosen by VGAPC_FRONTEND or the display.
SettingsRead readSettings(const std::function<const char*(const char*)>& lookup,
                          const std::vector<std::string>& names,
                          std::optional<FrontEndKind> given = std::nullopt);

// The names of the process's environment variables, for readSettings.
std::vector<std::string> environmentNames();

}  // namespace pc
