// The web page's front end, in the WebAssembly build: the picture on the
// page's canvas, the keys typed on it and the mouse moved over it fed to the
// keyboard buffer and the mouse driver, the console's output shown below it,
// and the emulated clock held to the page's. The program blocks in the
// PC's calls as on the other front ends; waiting, it sleeps and the page
// runs, painting and taking input (cmake/web.cmake: how the module sleeps).
// The page's inspector panel, while open, gets each frame's snapshot as
// bytes, which the page's reader of snapshots, a module of its own, reads
// out; and it holds the clock for a pause and a step.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "bios/key_layout.h"
#include "frontends/run/settings.h"
#include "frontends/scripts/mouse_script.h"
#include "frontends/scripts/scripted_keys.h"
#include "inspect/inspector.h"
#include "machine/front_end.h"
#include "vga/memory_map.h"

namespace pc {

// What the page hands over at the PC's next poll of input, in the order the
// page saw it: a keystroke, or the mouse at a screen position with buttons.
struct PageEvent {
    std::optional<KeyStroke> key;
    int x = -1, y = -1;  // screen pixels; -1: the pointer did not move
    int buttons = -1;    // bit 0 left, 1 right, 2 middle; -1: unchanged
};

class WebFrontEnd : public FrontEnd {
public:
    explicit WebFrontEnd(const RunSettings& settings);
    ~WebFrontEnd() override;

    void present(const Frame& frame) override;
    bool pollInput() override;
    void waitUntil(uint64_t ns) override;
    void waitBetweenRetraces(uint64_t ns) override;
    // Both paces wait for the page's clock; only the real one is pulled
    // forward by it (hostNow).
    bool realTime() const override { return true; }
    uint64_t hostNow() const override;
    void finish() override;

    void queue(const PageEvent& event) { events_.push_back(event); }

private:
    void flushConsole();
    double pageMsAt(uint64_t ns) const;
    bool inspect();
    void takeInspectorCommands();
    void showSnapshot(const Snapshot& snapshot);

    std::vector<uint32_t> rgba_;  // the canvas's pixels, red in the lowest byte
    int width_ = screenWidth, height_ = screenHeight;  // the canvas's size
    std::deque<PageEvent> events_;
    uint64_t roomSeenNs_ = 0;  // the last poll that found room in the BIOS's buffer
    ScriptedKeys keys_;
    ScriptedMousePlayer mouse_;
    bool virtualPace_;
    double originMs_;  // the page's clock when emulated time was emulatedOrigin_
    uint64_t emulatedOrigin_;
    double lastYieldMs_;
    uint64_t framesPresented_ = 0;
    size_t consoleShown_ = 0;  // console bytes already on the page
    bool finished_ = false;
    Inspector inspector_;
    uint64_t inspectedFrame_ = 0;
};

}  // namespace pc
