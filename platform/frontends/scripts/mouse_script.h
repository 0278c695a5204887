// A mouse moved by a script, for headless runs and the web page: pointer
// positions and the buttons held, at emulated times.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pc {

struct ScriptedMouse {
    uint64_t ns;       // emulated time at which the pointer is here
    int x, y;          // screen pixels
    uint16_t buttons;  // held from here to the next point: bit 0 left, 1 right, 2 middle
};

// "500:100:80,1500:400:300:left,2000:400:300": points at emulated
// milliseconds, ms:x:y with the buttons held from there joined by '+'
// (left, right, middle); in time order. nullopt if malformed.
std::optional<std::vector<ScriptedMouse>> parseMouseScript(const std::string& script);

// Where the scripted mouse is at `ns`: on a straight line between the points
// before and after it, with the buttons of the point before; at the last
// point after it; nullopt before the first.
std::optional<ScriptedMouse> scriptedMouseAt(const std::vector<ScriptedMouse>& script, uint64_t ns);

// The script played to the mouse driver: at each poll, a move where the
// pointer has moved since the last and the buttons where they changed.
class ScriptedMousePlayer {
public:
    explicit ScriptedMousePlayer(std::vector<ScriptedMouse> script) : script_(std::move(script)) {}
    void play(uint64_t now);

private:
    std::vector<ScriptedMouse> script_;
    std::optional<ScriptedMouse> shown_;  // as last reported to the driver
};

}  // namespace pc
