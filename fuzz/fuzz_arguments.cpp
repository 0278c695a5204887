// What a user types as text: the VGAPC_* settings (with their key, mouse
// and snapshot scripts) and pcxtool's --window, --at, --transparent and
// picture numbers. The first byte chooses what the rest is: an environment
// of settings, each "NAME" byte then its value up to a 0 byte; a key
// script; a mouse script; or one of pcxtool's arguments. What is taken,
// printed back in its plain form and read again, must give the same
// settings; what is refused is one line naming the setting, without a
// control character, and short whatever the value's length.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "frontends/run/settings.h"
#include "frontends/scripts/key_script.h"
#include "frontends/scripts/mouse_script.h"
#include "pcxtool/archive.h"
#include "pcxtool/encode.h"
#include "pcxtool/picture_file.h"
#include "pcxtool/show.h"

namespace {

constexpr const char* names[] = {"VGAPC_FRONTEND", "VGAPC_SCALE",   "VGAPC_KEYS",  "VGAPC_MOUSE",
                                 "VGAPC_RECORD",   "VGAPC_SECONDS", "VGAPC_STATS", "VGAPC_BUS",
                                 "VGAPC_SCANOUT",  "VGAPC_CLOCK",   "VGAPC_PACE",  "VGAPC_INSPECT",
                                 "VGAPC_SECOND",   "DISPLAY"};
constexpr size_t longestRefusal = 1000;

using Environment = std::map<std::string, std::string>;

pc::SettingsRead readFrom(const Environment& e, std::optional<pc::FrontEndKind> given) {
    std::vector<std::string> listed;
    for (const auto& [name, value] : e) listed.push_back(name);
    return pc::readSettings(
        [&](const char* name) -> const char* {
            const auto found = e.find(name);
            return found == e.end() ? nullptr : found->second.c_str();
        },
        listed, given);
}

void oneShortLine(const std::string& text) {
    if (text.size() > longestRefusal) __builtin_trap();
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) __builtin_trap();
}

std::string milliseconds(uint64_t ns) { return std::to_string(ns / 1'000'000); }

// Key scripts printed back with each entry's key as it was written.
std::string printKeys(const std::vector<pc::ScriptedKey>& keys,
                      const std::vector<std::string>& tokens) {
    std::string text;
    for (size_t i = 0; i < keys.size(); ++i) {
        // Piece by piece: GCC 12 at -O3 takes a "," + std::string for an overflow.
        if (i) text += ',';
        text += milliseconds(keys[i].ns);
        text += ':';
        text += tokens[i];
    }
    return text;
}

std::vector<std::string> keyNames(const std::string& script) {
    std::vector<std::string> out;
    size_t begin = 0;
    while (begin <= script.size()) {
        const size_t comma = std::min(script.find(',', begin), script.size());
        const std::string entry = script.substr(begin, comma - begin);
        out.push_back(entry.substr(std::min(entry.find(':') + 1, entry.size())));
        begin = comma + 1;
    }
    return out;
}

std::string printMouse(const std::vector<pc::ScriptedMouse>& points) {
    std::string text;
    for (size_t i = 0; i < points.size(); ++i) {
        const pc::ScriptedMouse& p = points[i];
        if (i) text += ',';
        text += milliseconds(p.ns);
        text += ':';
        text += std::to_string(p.x);
        text += ':';
        text += std::to_string(p.y);
        std::string buttons;
        for (const auto& [bit, name] : {std::pair{1, "left"}, {2, "right"}, {4, "middle"}})
            if (p.buttons & bit) {
                if (!buttons.empty()) buttons += '+';
                buttons += name;
            }
        if (!buttons.empty()) {
            text += ':';
            text += buttons;
        }
    }
    return text;
}

bool sameMouse(const std::vector<pc::ScriptedMouse>& a, const std::vector<pc::ScriptedMouse>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& p, const auto& q) {
        return p.ns == q.ns && p.x == q.x && p.y == q.y && p.buttons == q.buttons;
    });
}

void checkKeys(const std::string& script) {
    std::string fault;
    const auto keys = pc::parseKeyScript(script, &fault);
    if (!keys) return oneShortLine(fault);
    const auto again = pc::parseKeyScript(printKeys(*keys, keyNames(script)));
    if (!again || again->size() != keys->size()) __builtin_trap();
    for (size_t i = 0; i < keys->size(); ++i)
        if ((*again)[i].ns != (*keys)[i].ns || !((*again)[i].key == (*keys)[i].key))
            __builtin_trap();
}

void checkMouse(const std::string& script) {
    const auto points = pc::parseMouseScript(script);
    if (!points) return;
    const auto again = pc::parseMouseScript(printMouse(*points));
    if (!again || !sameMouse(*points, *again)) __builtin_trap();
}

// Every setting taken, printed back as a user would write it.
Environment printed(const pc::RunSettings& s, const Environment& asked) {
    Environment e;
    const auto keep = [&](const char* name, const std::string& value) {
        if (asked.count(name) && !asked.at(name).empty()) e[name] = value;
    };
    keep("VGAPC_FRONTEND", s.frontEnd == pc::FrontEndKind::window ? "window" : "headless");
    keep("VGAPC_SCALE", std::to_string(s.scale));
    if (asked.count("VGAPC_KEYS"))
        keep("VGAPC_KEYS", printKeys(s.session.keys, keyNames(asked.at("VGAPC_KEYS"))));
    keep("VGAPC_MOUSE", printMouse(s.mouse));
    keep("VGAPC_RECORD", s.session.gifPath.empty() ? s.session.pngDirectory : s.session.gifPath);
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%llu.%09llu",
                  static_cast<unsigned long long>(s.session.stopAfterNs / 1'000'000'000),
                  static_cast<unsigned long long>(s.session.stopAfterNs % 1'000'000'000));
    keep("VGAPC_SECONDS", seconds);
    keep("VGAPC_STATS", s.statsPath);
    for (const char* name : {"VGAPC_BUS", "VGAPC_SCANOUT", "VGAPC_PACE", "DISPLAY"})
        if (asked.count(name)) keep(name, asked.at(name));
    if (s.clock) keep("VGAPC_CLOCK", std::to_string(*s.clock));
    std::string snapshots;
    for (const pc::ScriptedSnapshot& snap : s.session.snapshots) {
        if (!snapshots.empty()) snapshots += ',';
        snapshots += milliseconds(snap.ns);
        snapshots += ':';
        snapshots += snap.path;
    }
    keep("VGAPC_INSPECT", snapshots);
    return e;
}

void checkSettings(const uint8_t* data, size_t size) {
    Environment e;
    std::optional<pc::FrontEndKind> given;
    if (size > 0 && data[0] == 'P') given = pc::FrontEndKind::page;
    for (size_t i = size > 0 ? 1 : 0; i < size;) {
        const std::string name = names[data[i++] % std::size(names)];
        std::string value;
        while (i < size && data[i] != 0) value += static_cast<char>(data[i++]);
        ++i;
        e[name] = value;
    }
    const pc::SettingsRead read = readFrom(e, given);
    if (!read.refusal.empty()) {
        oneShortLine(read.refusal);
        if (read.refusal.rfind("VGAPC_", 0) != 0) __builtin_trap();
        return;
    }
    // The scripts' times as printed back lose nothing: whole milliseconds.
    const Environment again = printed(read.settings, e);
    const pc::SettingsRead reread = readFrom(again, given);
    const pc::RunSettings& a = read.settings;
    const pc::RunSettings& b = reread.settings;
    if (!reread.refusal.empty() || a.frontEnd != b.frontEnd || a.scale != b.scale ||
        a.session.keys.size() != b.session.keys.size() || !sameMouse(a.mouse, b.mouse) ||
        a.session.gifPath != b.session.gifPath ||
        a.session.pngDirectory != b.session.pngDirectory ||
        a.session.stopAfterNs != b.session.stopAfterNs || a.statsPath != b.statsPath ||
        a.clock != b.clock || a.virtualPace != b.virtualPace ||
        a.session.snapshots.size() != b.session.snapshots.size())
        __builtin_trap();
}

// pcxtool's numbers: taken within their range, and printed back read alike.
void checkToolArgument(uint8_t which, const std::string& text) {
    try {
        switch (which % 5) {
        case 0: {
            const pcxtool::Window w = pcxtool::parseWindow(text);
            if ((w.w != -1 && w.w < 1) || (w.h != -1 && w.h < 1)) __builtin_trap();
            const pcxtool::Window v =
                pcxtool::parseWindow(std::to_string(w.dx) + "," + std::to_string(w.dy) + "," +
                                     std::to_string(w.w) + "," + std::to_string(w.h));
            if (v.dx != w.dx || v.dy != w.dy || v.w != w.w || v.h != w.h) __builtin_trap();
            break;
        }
        case 1: {
            int x = -1, y = -1, x2 = -1, y2 = -1;
            pcxtool::parseAt(text, x, y);
            if (x < 0 || x >= 640 || y < 0 || y >= 480) __builtin_trap();
            pcxtool::parseAt(std::to_string(x) + "," + std::to_string(y), x2, y2);
            if (x2 != x || y2 != y) __builtin_trap();
            break;
        }
        case 2: {
            int x = -1, y = -1, x2 = -1, y2 = -1;
            pcxtool::parseCorner(text, x, y);
            if (x < 0 || x > 32767 || y < 0 || y > 32767) __builtin_trap();
            pcxtool::parseCorner(std::to_string(x) + "," + std::to_string(y), x2, y2);
            if (x2 != x || y2 != y) __builtin_trap();
            break;
        }
        case 3: {
            const int n = pcxtool::parseTransparent(text);
            if (n < 0 || n > 15 || pcxtool::parseTransparent(std::to_string(n)) != n)
                __builtin_trap();
            break;
        }
        default: {
            const int16_t n = pcxtool::parsePictureNumber(text);
            if (pcxtool::parsePictureNumber(std::to_string(n)) != n) __builtin_trap();
        }
        }
    } catch (const pcxtool::Failure&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    switch (data[0] % 4) {
    case 0: checkSettings(data + 1, size - 1); break;
    case 1: checkKeys(text); break;
    case 2: checkMouse(text); break;
    default: checkToolArgument(data[1], text);
    }
    return 0;
}
