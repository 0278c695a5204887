// The scripted mouse of the headless front end and the web page.
#include "frontends/scripts/mouse_script.h"

#include <string_view>

#include "bios/mouse_driver.h"

namespace {

constexpr uint64_t nsPerMs = 1'000'000;
constexpr uint64_t largestNumber = 1'000'000'000;  // ms: over eleven days
constexpr uint64_t largestCoordinate = 0x7FFF;     // the driver keeps 16-bit signed positions

std::optional<uint64_t> number(std::string_view s) {
    if (s.empty()) return std::nullopt;
    uint64_t n = 0;
    for (char c : s) {
        if (c < '0' || c > '9' || n > largestNumber) return std::nullopt;
        n = n * 10 + static_cast<uint64_t>(c - '0');
    }
    return n;
}

// "left", "right", "middle", joined by '+'.
std::optional<uint16_t> buttons(std::string_view s) {
    uint16_t held = 0;
    for (;;) {
        const size_t plus = s.find('+');
        const std::string_view name = s.substr(0, plus);
        if (name == "left") held |= 1;
        else if (name == "right") held |= 2;
        else if (name == "middle") held |= 4;
        else return std::nullopt;
        if (plus == std::string_view::npos) return held;
        s.remove_prefix(plus + 1);
    }
}

// The fields of "ms:x:y[:buttons]".
std::optional<pc::ScriptedMouse> point(std::string_view entry) {
    std::string_view fields[4];
    size_t count = 0;
    for (;;) {
        const size_t colon = entry.find(':');
        if (count == 4) return std::nullopt;
        fields[count++] = entry.substr(0, colon);
        if (colon == std::string_view::npos) break;
        entry.remove_prefix(colon + 1);
    }
    if (count < 3) return std::nullopt;
    const auto ms = number(fields[0]), x = number(fields[1]), y = number(fields[2]);
    const auto held = count == 4 ? buttons(fields[3]) : std::optional<uint16_t>(0);
    if (!ms || !x || !y || !held || *x > largestCoordinate || *y > largestCoordinate)
        return std::nullopt;
    return pc::ScriptedMouse{*ms * nsPerMs, static_cast<int>(*x), static_cast<int>(*y), *held};
}

int between(int a, int b, uint64_t done, uint64_t all) {
    return a + static_cast<int>((static_cast<int64_t>(b) - a) * static_cast<int64_t>(done) /
                                static_cast<int64_t>(all));
}

}  // namespace

namespace pc {

std::optional<std::vector<ScriptedMouse>> parseMouseScript(const std::string& script) {
    std::vector<ScriptedMouse> points;
    std::string_view rest = script;
    for (;;) {
        const size_t comma = rest.find(',');
        const auto p = point(rest.substr(0, comma));
        if (!p || (!points.empty() && p->ns < points.back().ns)) return std::nullopt;
        points.push_back(*p);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return points;
}

std::optional<ScriptedMouse> scriptedMouseAt(const std::vector<ScriptedMouse>& script,
                                             uint64_t ns) {
    if (script.empty() || ns < script.front().ns) return std::nullopt;
    for (size_t i = 1; i < script.size(); ++i) {
        const ScriptedMouse& a = script[i - 1];
        const ScriptedMouse& b = script[i];
        if (ns >= b.ns) continue;
        const uint64_t done = ns - a.ns, all = b.ns - a.ns;
        return ScriptedMouse{ns, between(a.x, b.x, done, all), between(a.y, b.y, done, all),
                             a.buttons};
    }
    ScriptedMouse last = script.back();
    last.ns = ns;
    return last;
}

void ScriptedMousePlayer::play(uint64_t now) {
    const std::optional<ScriptedMouse> mouse = scriptedMouseAt(script_, now);
    if (!mouse) return;
    if (!shown_ || mouse->x != shown_->x || mouse->y != shown_->y) mouseMovedTo(mouse->x, mouse->y);
    if (!shown_ || mouse->buttons != shown_->buttons) mouseButtons(mouse->buttons);
    shown_ = mouse;
}

}  // namespace pc
