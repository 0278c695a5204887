// The emulated PC as a whole: the VGA adapter, the BIOS data area, keyboard,
// mouse, console, heaps and the clock, plus the front end that shows the
// screen. There is one machine per process, as there is one PC under a DOS
// program; tests reset it between cases.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "scanout.h"
#include "vga.h"

namespace pc {

// BIOS keyboard buffer: 16 words at 0040:001E, one always kept free, so 15
// keystrokes; each keystroke is scan code (high byte) and ASCII (low byte).
struct Keyboard {
    static constexpr size_t capacity = 15;
    std::deque<uint16_t> buffer;
    bool extendedPending = false;  // getch returned 0; the scan code comes next
    uint8_t pendingScanCode = 0;
};

// State of the mouse driver (interrupt 0x33).
struct Mouse {
    bool installed = false;
    int16_t x = 0, y = 0;
    int16_t minX = 0, maxX = 639, minY = 0, maxY = 479;
    uint16_t buttons = 0;  // bit 0 left, bit 1 right, bit 2 middle
    int16_t cursorLevel = -1;  // driver cursor shown at 0: AX 1 raises it, AX 2 lowers it
};

// Console output: the bytes the program wrote, as written (code page 866).
struct Console {
    std::string bytes;
    bool echoToHost = true;  // also write them to the host's stdout as UTF-8
};

// Far and near heaps. A budget is the number of bytes still to be had.
struct Heap {
    static constexpr uint64_t unlimited = ~uint64_t{0};
    uint64_t farBudget = unlimited;
    uint64_t nearBudget = unlimited;
    uint64_t farInUse = 0;
    uint64_t nearInUse = 0;
};

struct PortWrite {
    uint64_t ns;      // emulated time of the write
    uint16_t port;
    uint8_t value;
};

// What a front end receives: a whole picture and the emulated time at which
// the monitor started showing it.
struct Frame {
    const Screen* screen;
    uint64_t ns;
    int firstDirtyLine, lastDirtyLine;  // lines that changed since the last frame
};

// A front end shows the frames and feeds the keyboard and mouse.
class FrontEnd {
public:
    virtual ~FrontEnd() = default;
    virtual void present(const Frame& frame) = 0;
    // Take pending host input (keys to the keyboard buffer, the mouse);
    // returns false once the user has closed the window.
    virtual bool pollInput() = 0;
    // Real time: block until the host clock reaches emulated time `ns`.
    // Headless: nothing, the clock is virtual.
    virtual void waitUntil(uint64_t ns) = 0;
    virtual bool realTime() const = 0;
    // Real time: the host clock in emulated nanoseconds (emulated time is kept
    // from falling behind it). Headless: 0.
    virtual uint64_t hostNow() const { return 0; }
    virtual void finish() {}  // the program ended: flush recordings, close the window
};

struct Machine {
    Vga vga;
    std::array<uint8_t, 256> biosData{};  // segment 0x40
    Keyboard keyboard;
    Mouse mouse;
    Console console;
    Heap heap;

    uint64_t ns = 0;             // emulated time
    uint64_t framesDone = 0;     // frames whose retrace has been processed
    DisplayLatch latch;
    bool displayDirty = true;    // something visible changed since the last frame
    int dirtyFirstLine = 0, dirtyLastLine = screenHeight;
    Screen screen;               // the last picture scanned out
    uint64_t framesPresented = 0;

    // Whole images put on the screen, and the emulated times of the first and the last.
    uint64_t imagesPut = 0;
    uint64_t firstImageNs = 0, lastImageNs = 0;

    // Consecutive reads of Input Status 1 (0x3DA) returning the same value:
    // the program is polling the retrace.
    bool statusPolling = false;
    uint8_t lastStatus = 0;
    uint32_t idleKeyboardPolls = 0;  // kbhit calls in a row that found nothing

    bool interruptsEnabled = true;
    uint64_t interruptMaskCount = 0;  // how often `disable` was called

    bool tracing = false;
    std::vector<PortWrite> portTrace;

    std::unique_ptr<FrontEnd> frontEnd;  // null: headless, nothing shown
};

Machine& machine();

// Power on: a fresh machine in text mode 3 state, virtual clock at 0, no
// front end, budgets unlimited, console echo on.
void resetMachine();

// Emulated time passes (a delay, the cost of an I/O access): the frames whose
// retrace falls in it are latched and presented, and in real time the host
// waits until it catches up.
void advance(uint64_t ns);

// Wait until emulated time `ns` (no-op if already past).
void advanceTo(uint64_t ns);

// Display memory or a visible register changed.
void markDisplayDirty();
void markDisplayMemoryDirty(uint16_t offset);

// Thrown out of a platform call when the user closes the window; `run` catches it.
struct WindowClosed {};

// Starts the machine as the environment says (window or headless, scripted
// keys, recording), runs the program and shuts the front end down. Returns
// the program's result.
int run(int (*program)());

}  // namespace pc

namespace pc {

// Frees every far and near block still allocated: the program has ended.
void releaseProgramMemory();

// Code page 866 text as UTF-8, for the host's terminal.
std::string cp866ToUtf8(const std::string& bytes);

}  // namespace pc
