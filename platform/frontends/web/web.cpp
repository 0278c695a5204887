// The web page's front end on emscripten's HTML5 interface. The page's own
// script (page.js) keeps the canvas and the text; this side hands it the
// pixels of the lines that changed, the console's text and the run's
// counts, through the functions below, and takes the page's events.
#include "frontends/web/web.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

#include <algorithm>
#include <cmath>
#include <string>

#include "bios/keyboard.h"
#include "bios/mouse_driver.h"
#include "frontends/web/web_keys.h"
#include "inspect/snapshot_bytes.h"
#include "machine/machine.h"
#include "runtime/console.h"
#include "trace/trace.h"

namespace {

constexpr const char* canvas = "#screen";
constexpr int buttonBits = 0x7;  // the browser's buttons are the driver's: left, right, middle

// The page's timers fire no finer than a millisecond.
constexpr double shortestSleepMs = 1;
// The page runs at least this often, also while the PC is busy.
constexpr double longestRunMs = 50;
// On the virtual clock, a page's clock further ahead than this (a throttled
// background tab, a slow host) moves the pacing on rather than running to
// catch up.
constexpr double largestLagMs = 100;
constexpr double nsPerMs = 1e6;
// How long a key the BIOS's buffer has no room for may wait for room: a frame
// of the 640 x 480 mode.
constexpr uint64_t keyPatienceNs = 16'683'000;

// A frame presented: the canvas's pixels where they are in the module's
// memory, the lines of them that changed, and the run's counts with it.
EM_JS(void, pagePresent,
      (const uint32_t* pixels, int width, int height, int firstLine, int lastLine, double ms,
       double frames, double images),
      {
          Module.page.present(Module, pixels, width, height, firstLine, lastLine, ms, frames,
                              images);
      });

// The picture's size changed (a mode change): the canvas takes it, in the same 4:3 area.
EM_JS(void, pageResize, (int width, int height), { Module.page.resize(width, height); });

EM_JS(void, pageConsole, (const char* utf8, size_t length),
      { Module.page.console(new TextDecoder().decode(HEAPU8.subarray(utf8, utf8 + length))); });

// The page's turn for `ms` milliseconds of its clock. Built with asyncify the
// module unwinds its stack and rewinds it when the timer fires; built for
// promise integration the page's loader makes this import a suspending one,
// so that the promise suspends the module's stack until it settles.
EM_JS(void, pageSleep, (double ms), {
    if (typeof Asyncify == "object")
        return Asyncify.handleSleep(function(wakeUp) { setTimeout(wakeUp, ms); });
    return new Promise(function(wakeUp) { setTimeout(wakeUp, ms); });
});

// The page wants the program gone (the visitor chose another picture).
EM_JS(int, pageAsksToStop, (), { return Module.page.stopAsked ? 1 : 0; });

// The inspector panel: whether it is open, and the visitor's commands, one
// at a time (inspectorPause, inspectorStep, inspectorResume; 0 for none).
EM_JS(int, pageInspectorOpen, (), { return Module.page.inspector.open ? 1 : 0; });
EM_JS(int, pageInspectorCommand, (), { return Module.page.inspector.commands.shift() || 0; });
// Whether the panel would show a snapshot now: it asks for fewer than the
// frames while the clock runs.
EM_JS(int, pageInspectorWants, (), { return Module.page.inspector.wants() ? 1 : 0; });
// The snapshot as bytes (snapshot_bytes.h), which the page's reader of
// snapshots reads out; a copy, as this module's memory may move.
EM_JS(void, pageInspect, (const uint8_t* bytes, size_t length),
      { Module.page.inspector.take(HEAPU8.slice(bytes, bytes + length)); });
constexpr int inspectorPause = 1, inspectorStep = 2, inspectorResume = 3;
constexpr double pausedSleepMs = 16;

// 0x00RRGGBB to the canvas's bytes red, green, blue, alpha.
uint32_t canvasPixel(uint32_t rgb) {
    return 0xFF000000u | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
}

// The same for the pixels [from, end), four at a time with SIMD: each
// pixel's bytes blue, green, red, 0 swapped to red, green, blue, 0xFF.
void toCanvas(const uint32_t* from, const uint32_t* end, uint32_t* to) {
#if defined(__wasm_simd128__)
    const v128_t opaque = wasm_i32x4_splat(static_cast<int32_t>(0xFF000000u));
    for (; end - from >= 4; from += 4, to += 4) {
        const v128_t pixels = wasm_v128_load(from);
        wasm_v128_store(to, wasm_v128_or(wasm_i8x16_shuffle(pixels, pixels, 2, 1, 0, 3, 6, 5, 4, 7,
                                                            10, 9, 8, 11, 14, 13, 12, 15),
                                         opaque));
    }
#endif
    std::transform(from, end, to, canvasPixel);
}

EM_BOOL onKeyDown(int, const EmscriptenKeyboardEvent* e, void* frontEnd) {
    if (e->metaKey) return EM_FALSE;  // the desktop's own shortcuts
    const std::optional<pc::KeyStroke> key =
        pc::pageKeyStroke(e->code, e->key, e->shiftKey, e->ctrlKey, e->altKey);
    if (!key) return EM_FALSE;
    static_cast<pc::WebFrontEnd*>(frontEnd)->queue({key});
    return EM_TRUE;  // the browser does nothing else with it
}

// Moves over the canvas, in CSS pixels of it, back on the 640 x 480 screen.
EM_BOOL onMouseMove(int, const EmscriptenMouseEvent* e, void* frontEnd) {
    double width = 0, height = 0;
    if (emscripten_get_element_css_size(canvas, &width, &height) != EMSCRIPTEN_RESULT_SUCCESS ||
        width <= 0 || height <= 0)
        return EM_FALSE;
    const auto toScreen = [](long at, double size, int pixels) {
        return std::clamp(static_cast<int>(std::floor(at * pixels / size)), 0, pixels - 1);
    };
    pc::PageEvent event;
    event.x = toScreen(e->targetX, width, pc::screenWidth);
    event.y = toScreen(e->targetY, height, pc::screenHeight);
    event.buttons = e->buttons & buttonBits;
    static_cast<pc::WebFrontEnd*>(frontEnd)->queue(event);
    return EM_FALSE;
}

// Presses on the canvas, releases anywhere on the page.
EM_BOOL onMouseButton(int, const EmscriptenMouseEvent* e, void* frontEnd) {
    pc::PageEvent event;
    event.buttons = e->buttons & buttonBits;
    static_cast<pc::WebFrontEnd*>(frontEnd)->queue(event);
    return EM_FALSE;  // a press still gives the canvas the focus
}

}  // namespace

namespace pc {

WebFrontEnd::WebFrontEnd(const RunSettings& settings)
    : rgba_(screenWidth * screenHeight),
      keys_(settings.session),
      mouse_(settings.mouse),
      virtualPace_(settings.virtualPace),
      originMs_(emscripten_get_now()),
      emulatedOrigin_(machine().ns),
      lastYieldMs_(originMs_) {
    emscripten_set_keydown_callback(canvas, this, EM_FALSE, onKeyDown);
    emscripten_set_mousemove_callback(canvas, this, EM_FALSE, onMouseMove);
    emscripten_set_mousedown_callback(canvas, this, EM_FALSE, onMouseButton);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_FALSE,
                                    onMouseButton);
}

WebFrontEnd::~WebFrontEnd() { finish(); }

void WebFrontEnd::finish() {
    if (finished_) return;
    finished_ = true;
    flushConsole();
    emscripten_html5_remove_all_event_listeners();
}

void WebFrontEnd::present(const Frame& frame) {
    const Screen& screen = *frame.screen;
    if (screen.width != width_ || screen.height != height_) {
        width_ = screen.width;
        height_ = screen.height;
        rgba_.assign(screen.rgb.size(), 0);
        pageResize(width_, height_);
    }
    const auto first = static_cast<size_t>(frame.firstDirtyLine) * static_cast<size_t>(width_);
    const auto last = static_cast<size_t>(frame.lastDirtyLine) * static_cast<size_t>(width_);
    toCanvas(screen.rgb.data() + first, screen.rgb.data() + last, rgba_.data() + first);
    pagePresent(rgba_.data(), width_, height_, frame.firstDirtyLine, frame.lastDirtyLine,
                static_cast<double>(frame.ns) / nsPerMs, static_cast<double>(++framesPresented_),
                static_cast<double>(trace().imagesPut));
}

void WebFrontEnd::takeInspectorCommands() {
    inspector_.watch(pageInspectorOpen() != 0);
    for (int command; (command = pageInspectorCommand()) != 0;) {
        if (command == inspectorPause) inspector_.pause();
        else if (command == inspectorStep) inspector_.step();
        else if (command == inspectorResume) inspector_.resume();
    }
}

void WebFrontEnd::showSnapshot(const Snapshot& snapshot) {
    const std::vector<uint8_t> bytes = snapshotBytes(snapshot);
    pageInspect(bytes.data(), bytes.size());
}

// Once a frame: the panel's commands, its snapshot, and while paused the
// page's turn until the visitor steps or resumes. The clock then goes on
// from where it stood, so that the pause makes no burst; false if the page
// wants the program gone meanwhile.
bool WebFrontEnd::inspect() {
    if (machine().framesDone == inspectedFrame_) return true;
    inspectedFrame_ = machine().framesDone;
    takeInspectorCommands();
    if (inspector_.poll() && pageInspectorWants()) showSnapshot(inspector_.snapshot());
    if (!inspector_.paused()) return true;
    bool shown = inspector_.watching();
    while (inspector_.paused()) {
        flushConsole();
        pageSleep(pausedSleepMs);
        if (pageAsksToStop()) return false;
        takeInspectorCommands();
        if (inspector_.watching() && !shown) showSnapshot(inspector_.snapshotNow());
        shown = inspector_.watching();
    }
    originMs_ = lastYieldMs_ = emscripten_get_now();
    emulatedOrigin_ = machine().ns;
    return true;
}

// The page hands over what it took since the last poll, a page's turn's
// worth at once, where the PC has an interrupt a key. A key the BIOS's full
// buffer has no room for waits, with what came after it, while the program
// makes room: on the PC it would have come after the program's next read. A
// buffer that stays full for a frame's time loses it, as the PC's does.
bool WebFrontEnd::pollInput() {
    if (pageAsksToStop() || !inspect()) return false;
    const uint64_t now = machine().ns;
    if (keyboard().buffer.size() < Keyboard::capacity) roomSeenNs_ = now;
    while (!events_.empty()) {
        const PageEvent event = events_.front();
        if (event.key && !pushKey(event.key->scanCode, event.key->ascii) &&
            now - roomSeenNs_ < keyPatienceNs)
            break;
        // Popped first: a move draws the driver's pointer, whose bus time may
        // reach a retrace, where input is polled again.
        events_.pop_front();
        const Mouse& mouse = pc::mouse();
        if (event.x >= 0 && (event.x != mouse.x || event.y != mouse.y))
            mouseMovedTo(event.x, event.y);
        if (event.buttons >= 0) mouseButtons(static_cast<uint16_t>(event.buttons));
    }
    mouse_.play(machine().ns);
    keys_.typeDue(machine().ns);
    return true;
}

double WebFrontEnd::pageMsAt(uint64_t ns) const {
    return originMs_ + static_cast<double>(ns - emulatedOrigin_) / nsPerMs;
}

uint64_t WebFrontEnd::hostNow() const {
    if (virtualPace_) return 0;
    const double elapsedMs = std::max(0.0, emscripten_get_now() - originMs_);
    return emulatedOrigin_ + static_cast<uint64_t>(elapsedMs * nsPerMs);
}

// Sleeping is the page's turn: it paints what was presented and takes input.
void WebFrontEnd::waitUntil(uint64_t ns) {
    if (ns < emulatedOrigin_) return;
    const double now = emscripten_get_now();
    if (virtualPace_ && now - pageMsAt(ns) > largestLagMs)
        originMs_ += now - pageMsAt(ns) - largestLagMs;
    const double aheadMs = pageMsAt(ns) - now;
    if (aheadMs < shortestSleepMs && now - lastYieldMs_ < longestRunMs) return;
    flushConsole();
    pageSleep(aheadMs < shortestSleepMs ? 0 : std::ceil(aheadMs));
    lastYieldMs_ = emscripten_get_now();
}

// Each turn of the page costs a timer, a promise and the module's stack
// suspended and resumed: while the display runs, the wait is left to the end
// of the next retrace, within a frame.
void WebFrontEnd::waitBetweenRetraces(uint64_t ns) {
    if (!machine().displayRunning) waitUntil(ns);
}

void WebFrontEnd::flushConsole() {
    const std::string& bytes = console().bytes;
    if (consoleShown_ >= bytes.size()) return;
    const std::string text = cp866ToUtf8(bytes.substr(consoleShown_));
    consoleShown_ = bytes.size();
    pageConsole(text.data(), text.size());
}

}  // namespace pc
