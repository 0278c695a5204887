// The table of VGAPC_* settings.
#include "frontends/run/settings.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <optional>
#include <string_view>

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include "frontends/run/host_message.h"
#include "frontends/scripts/key_script.h"
#include "machine/beam.h"
#include "machine/costs.h"

namespace {

using pc::RunSettings;

constexpr uint64_t nsPerSecond = 1'000'000'000;
constexpr int largestScale = 64;  // far beyond any desktop; the window checks its own

bool allDigits(const std::string& s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether `path` ends in `extension` (".gif"), in any case.
bool endsWith(const std::string& path, std::string_view extension) {
    if (path.size() < extension.size()) return false;
    return std::equal(
        extension.begin(), extension.end(), path.end() - extension.size(),
        [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

bool readFrontEnd(const std::string& value, RunSettings& s, std::string&) {
    if (value == "window") s.frontEnd = pc::FrontEndKind::window;
    else if (value == "headless") s.frontEnd = pc::FrontEndKind::headless;
    else return false;
    return true;
}

bool readScale(const std::string& value, RunSettings& s, std::string&) {
    if (!allDigits(value) || value.size() > 2) return false;
    s.scale = std::stoi(value);
    return s.scale >= 1 && s.scale <= largestScale;
}

bool readKeys(const std::string& value, RunSettings& s, std::string& detail) {
    auto keys = pc::parseKeyScript(value, &detail);
    if (!keys) return false;
    s.session.keys = std::move(*keys);
    return true;
}

bool readMouse(const std::string& value, RunSettings& s, std::string&) {
    auto points = pc::parseMouseScript(value);
    if (!points) return false;
    s.mouse = std::move(*points);
    return true;
}

bool readBus(const std::string& value, RunSettings& s, std::string&) {
    const std::optional<pc::BusModel> bus = pc::busModelNamed(value);
    if (bus) s.machine.bus = *bus;
    return bus.has_value();
}

bool readScanOut(const std::string& value, RunSettings& s, std::string&) {
    const std::optional<pc::ScanOutMode> mode = pc::scanOutModeNamed(value);
    if (mode) s.machine.scanOut = *mode;
    return mode.has_value();
}

// Whole seconds since 1970, up to the year 9999.
bool readClock(const std::string& value, RunSettings& s, std::string&) {
    constexpr uint64_t latestClock = 253'402'300'799;
    if (!allDigits(value) || value.size() > 12) return false;
    const uint64_t seconds = std::stoull(value);
    if (seconds > latestClock) return false;
    s.clock = seconds;
    return true;
}

// Whether the last name in `path` has an extension: a dot after its first
// character, as in "x.mp4", not in ".frames" or "..".
bool hasExtension(const std::string& path) {
    const std::string_view name = std::string_view(path).substr(path.rfind('/') + 1);
    const size_t dot = name.rfind('.');
    return dot != std::string_view::npos && dot > 0 && name != "..";
}

bool isFolder(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// A path the system takes: one longer is refused here, not echoed whole by
// the failure of the file it names.
bool pathFits(const std::string& value, std::string& detail) {
    if (value.size() < PATH_MAX) return true;
    detail = "a path of " + std::to_string(value.size()) + " bytes, longer than the " +
             std::to_string(PATH_MAX - 1) + " a path may have";
    return false;
}

// A .gif file; a .png file for one still, the last frame, or with "MS:"
// before it the frame on the screen at that emulated time; or a folder for
// PNG frames: a name without an extension, one that ends in '/', or a folder
// that exists. Any other extension names a file of a kind that is not
// recorded (x.mp4), which must not become a folder.
bool readRecord(const std::string& value, RunSettings& s, std::string& detail) {
    if (!pathFits(value, detail)) return false;
    if (endsWith(value, ".gif")) {
        s.session.gifPath = value;
        return true;
    }
    if (endsWith(value, ".png")) {
        const size_t colon = value.find(':');
        const std::optional<uint64_t> at =
            colon == std::string::npos ? std::nullopt : pc::scriptNs(value.substr(0, colon));
        s.session.stillPath = at ? value.substr(colon + 1) : value;
        s.session.stillAtNs = at;
        return true;
    }
    if (!value.ends_with('/') && hasExtension(value) && !isFolder(value)) {
        detail =
            "not " + pc::quoted(value) + ", a file of another kind (a new folder's name ends in /)";
        return false;
    }
    s.session.pngDirectory = value;
    return true;
}

// Decimal seconds, "10" or "2.5", above 0 and within a script's times.
bool readSeconds(const std::string& value, RunSettings& s, std::string&) {
    const size_t point = value.find('.');
    const std::string whole = value.substr(0, point);
    const std::string fraction = point == std::string::npos ? "0" : value.substr(point + 1);
    if (!allDigits(whole) || !allDigits(fraction)) return false;
    uint64_t ns = 0;
    for (const char c : whole) {
        ns = ns * 10 + static_cast<uint64_t>(c - '0') * nsPerSecond;
        if (ns > pc::latestScriptNs) return false;
    }
    uint64_t unit = nsPerSecond;
    for (size_t i = 0; i < fraction.size() && unit > 1; ++i) {
        unit /= 10;
        ns += static_cast<uint64_t>(fraction[i] - '0') * unit;
    }
    if (ns == 0 || ns > pc::latestScriptNs) return false;
    s.session.stopAfterNs = ns;
    return true;
}

bool readInspect(const std::string& value, RunSettings& s, std::string& detail) {
    auto snapshots = pc::parseSnapshotScript(value, detail);
    if (!snapshots) return false;
    s.session.snapshots = std::move(*snapshots);
    return true;
}

bool readStats(const std::string& value, RunSettings& s, std::string& detail) {
    if (!pathFits(value, detail)) return false;
    s.statsPath = value;
    return true;
}

bool readPace(const std::string& value, RunSettings& s, std::string&) {
    if (value == "virtual") s.virtualPace = true;
    else if (value != "real") return false;
    return true;
}

// VGAPC_FRONTEND first: the others are checked against the front end it
// chooses. A new setting is one more entry, and a field of RunSettings.
constexpr pc::Setting table[] = {
    {"VGAPC_FRONTEND", "window or headless", true, true, readFrontEnd},
    {"VGAPC_SCALE", "a whole number from 1 up to what the desktop holds", true, false, readScale},
    {"VGAPC_KEYS", "keys at emulated milliseconds, ms:key,... such as 1500:space,3000:esc", true,
     true, readKeys},
    {"VGAPC_MOUSE",
     "the pointer's path at emulated milliseconds, ms:x:y[:buttons],... such as "
     "500:100:80,1500:400:300:left",
     false, true, readMouse},
    {"VGAPC_RECORD",
     "a .gif file, a .png file of the last frame or ms:FILE.png of the frame at that time, or a "
     "folder for PNG frames, in a folder that exists",
     true, true, readRecord},
    {"VGAPC_SECONDS", "a number of emulated seconds above 0, such as 10 or 2.5", true, true,
     readSeconds},
    {"VGAPC_STATS", "a file that can be written", true, true, readStats},
    {"VGAPC_INSPECT",
     "snapshots of the machine as JSON files or the inspector's PNG pictures at emulated "
     "milliseconds, ms:FILE.json or ms:FILE.png,... such as 500:start.json,2000:later.png",
     true, true, readInspect},
    {"VGAPC_BUS", "isa, local or instant", true, true, readBus},
    {"VGAPC_SCANOUT", "beam or frame", true, true, readScanOut},
    {"VGAPC_CLOCK",
     "the PC's calendar time at power-on in whole seconds since 1970, such as 1798113600", true,
     true, readClock},
    {"VGAPC_PACE", "real or virtual", false, false, readPace},
};

// What the web page takes from its query string: no recording or statistics
// file (the page has no files of the host's), no choice of front end or scale.
constexpr std::string_view pageSettings[] = {"VGAPC_KEYS", "VGAPC_MOUSE",   "VGAPC_SECONDS",
                                             "VGAPC_BUS",  "VGAPC_SCANOUT", "VGAPC_CLOCK",
                                             "VGAPC_PACE"};

bool usedBy(const pc::Setting& setting, pc::FrontEndKind kind) {
    switch (kind) {
    case pc::FrontEndKind::window: return setting.window;
    case pc::FrontEndKind::headless: return setting.headless;
    case pc::FrontEndKind::page: break;
    }
    return std::find(std::begin(pageSettings), std::end(pageSettings), setting.name) !=
           std::end(pageSettings);
}

constexpr std::string_view settingPrefix = "VGAPC_";

// The line that refuses a VGAPC_ variable that is no setting; empty for one
// that is.
std::string unknownSettingRefusal(const std::string& name) {
    const auto named = [&](const pc::Setting& setting) { return name == setting.name; };
    if (std::any_of(std::begin(table), std::end(table), named)) return "";
    std::string line = (name.size() > pc::quotedLimit ? pc::quoted(name) : name) +
                       ": no such setting; the settings are ";
    for (const pc::Setting& setting : table)
        line += std::string(setting.name) + (&setting == std::end(table) - 1 ? "" : ", ");
    return line;
}

const char* frontEndName(pc::FrontEndKind kind) {
    switch (kind) {
    case pc::FrontEndKind::window: return "window";
    case pc::FrontEndKind::headless: return "headless";
    case pc::FrontEndKind::page: break;
    }
    return "web page";
}

}  // namespace

namespace pc {

std::string settingsUsage() {
    std::string lines;
    for (const Setting& s : table) {
        std::string name = s.name;
        name.resize(16, ' ');
        const char* only = s.window && s.headless ? ""
                           : s.window             ? "(window) "
                           : s.headless           ? "(headless) "
                                                  : "(web page) ";
        lines += "  " + name + only + s.expects + "\n";
    }
    return lines;
}

std::string settingRefusal(const std::string& name, const std::string& detail) {
    const auto entry = std::find_if(std::begin(table), std::end(table),
                                    [&](const Setting& s) { return name == s.name; });
    std::string line = name + ": expected " + (entry != std::end(table) ? entry->expects : "?");
    return detail.empty() ? line : line + "; " + detail;
}

SettingsRead readSettings(const std::function<const char*(const char*)>& lookup,
                          const std::vector<std::string>& names,
                          std::optional<FrontEndKind> given) {
    const auto valueOf = [&](const char* name) {
        const char* value = lookup(name);
        return std::string(value ? value : "");
    };
    SettingsRead result;
    for (auto name = names.begin(); name != names.end(); ++name) {
        if (name->starts_with(settingPrefix) && std::find(names.begin(), name, *name) != name) {
            result.refusal = *name + ": given more than once; give it once";
            return result;
        }
    }
    for (const std::string& name : names) {
        if (!name.starts_with(settingPrefix) || valueOf(name.c_str()).empty()) continue;
        result.refusal = unknownSettingRefusal(name);
        if (!result.refusal.empty()) return result;
    }
    RunSettings& s = result.settings;
    const bool display = !valueOf("DISPLAY").empty() || !valueOf("WAYLAND_DISPLAY").empty();
    s.frontEnd = display ? FrontEndKind::window : FrontEndKind::headless;
    for (const Setting& setting : table) {
        const std::string value = valueOf(setting.name);
        std::string detail;
        if (!value.empty() && !setting.read(value, s, detail)) {
            result.refusal = settingRefusal(setting.name, detail);
            return result;
        }
    }
    if (given) s.frontEnd = *given;
    for (const Setting& setting : table) {
        if (!usedBy(setting, s.frontEnd) && !valueOf(setting.name).empty()) {
            const bool pageOnly = !setting.window && !setting.headless;
            result.refusal = std::string(setting.name) + ": the " + frontEndName(s.frontEnd) +
                             " front end has no use for it" +
                             (pageOnly ? ", only the web page's front end uses it" : "") +
                             "; unset it";
            return result;
        }
    }
    s.headlessForWantOfDisplay =
        s.frontEnd == FrontEndKind::headless && !display && valueOf("VGAPC_FRONTEND").empty();
    if (s.frontEnd == FrontEndKind::headless && s.session.stopAfterNs == 0) {
        uint64_t lastKeyNs = 0;
        for (const ScriptedKey& key : s.session.keys) lastKeyNs = std::max(lastKeyNs, key.ns);
        for (const ScriptedMouse& point : s.mouse) lastKeyNs = std::max(lastKeyNs, point.ns);
        for (const ScriptedSnapshot& due : s.session.snapshots)
            lastKeyNs = std::max(lastKeyNs, due.ns);
        s.session.stopAfterNs = lastKeyNs + defaultTimeLimitNs;
        s.session.announceStop = true;
    }
    return result;
}

std::vector<std::string> environmentNames() {
    std::vector<std::string> names;
    for (char** variable = environ; *variable; ++variable) {
        const std::string_view entry = *variable;
        names.emplace_back(entry.substr(0, entry.find('=')));
    }
    return names;
}

}  // namespace pc
