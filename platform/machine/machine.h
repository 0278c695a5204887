// The emulated PC's hardware: the VGA adapter, the BIOS data area, the
// clock and the calendar clock, the timer, the picture as far as the beam has
// made it, the CPU's interrupt flag, and the front end that shows the screen. The
// services above it (keyboard buffer, mouse driver, heaps, console, runtime,
// graphics library) keep their state in records of their own folders, and
// the counters and traces are in trace.h; a power-on makes this record anew
// and runs their resets. There is one machine per process, as there is one
// PC under a DOS program; tests reset it between cases.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "machine/beam.h"
#include "machine/costs.h"
#include "machine/front_end.h"
#include "machine/timer.h"
#include "machine/timing.h"
#include "vga/scanout.h"
#include "vga/vga.h"

namespace pc {

// The retrace of one frame: the CRTC takes the start address at its start,
// the Attribute Controller the pixel panning at its end.
struct Retrace {
    uint64_t frame = ~uint64_t{0};
    uint64_t startNs = 0, endNs = 0;
};

// What kind of PC it is: the bus to the adapter, and how the picture is made.
struct MachineConfig {
    BusModel bus = BusModel::isa;
    ScanOutMode scanOut = ScanOutMode::beam;
};

struct Machine {
    MachineConfig config;
    Vga vga;
    std::array<uint8_t, 256> biosData{};  // segment 0x40
    // The calendar time at power-on, which the BIOS reads from the real-time
    // clock and emulated time advances, since 1970-01-01 00:00 UTC.
    uint64_t calendarAtPowerOnNs = 0;

    uint64_t ns = 0;  // emulated time, from the program's start (startDisplay)
    // The clock's next retrace edge or timer interrupt (clockEventNs): a bus
    // access that ends before nextEventNs only adds its time. While accesses
    // are counted, nextEventNs is 0, so that each takes the slow way, which
    // counts it.
    uint64_t nextEventNs = 0;
    uint64_t clockEventNs = 0;
    bool countingAccesses = false;
    uint64_t framesDone = 0;  // frames whose retrace has been processed
    Retrace retrace;          // of the frame the clock reached last
    // Frames run once the BIOS has set up the display at power-on; each
    // keeps the timing it began with (frames.h).
    bool displayRunning = false;
    Timeline timeline, earlierTimeline;
    DisplayLatch latch;
    Raster raster;  // the lines of the frame being drawn
    Screen screen;  // the picture as far as it has been made

    // Input Status 1 (0x3DA) as it reads until its bits next change.
    uint8_t inputStatus = 0;
    uint64_t inputStatusUntilNs = 0;

    // The timer's IRQ 0s raised since power-on, when the next comes, and one
    // held while the CPU masks interrupts.
    uint64_t timerInterrupts = 0;
    uint64_t nextTimerInterruptNs = timerInterruptNs(1);
    bool timerInterruptPending = false;

    bool interruptsEnabled = true;
    // How the CPU finds the handler of a hardware interrupt: the vector the
    // BIOS sets up at power-on (null before, and nothing is served).
    void (*serveHardwareInterrupt)(uint8_t number) = nullptr;

    std::unique_ptr<FrontEnd> frontEnd;  // null: headless, nothing shown
};

Machine& machine();

// The parts of the record that tests and tools look at.
inline Vga& vga() { return machine().vga; }
inline std::array<uint8_t, 256>& biosData() { return machine().biosData; }
inline const Screen& screen() { return machine().screen; }
inline std::unique_ptr<FrontEnd>& frontEnd() { return machine().frontEnd; }

// A fresh record: every chip, service and the clock as at power-on, before
// the BIOS has run (see resetMachine for a PC that has started), and then
// every reset registered with atPowerOn.
void replaceMachine();

// What a power-on does besides making the record anew: each service of the
// PC, and each library a program links (through dos::atPowerOn), registers
// the reset that puts its own state as a program starts with it. They run in
// the order registered; a search for atPowerOn and powerOnState finds them
// all. A power-on leaves alone only the host's side of a run, which belongs
// to the process: the window's watch on its X11 connection (window_x11.cpp),
// the signal handling with the run's session and statistics file
// (program_run.cpp) and the stop a signal asks for (clock.cpp), and the
// table of the unfinished files of the outputs being written
// (files/unfinished.cpp).
void atPowerOn(void (*reset)());

// What a record holds that a power-on gives back before making it anew: for
// most records nothing.
template <class Record>
void holdsNothing(Record&) {}

// The state record of a service, which every power-on after its first use
// sets back to the record's initial values (until then it has them anyway),
// once `release` has given back what it held.
template <class Record, void (*release)(Record&) = holdsNothing<Record>>
Record& powerOnState() {
    static Record record;
    [[maybe_unused]] static const bool registered = (atPowerOn([] {
                                                         release(record);
                                                         record = Record{};
                                                     }),
                                                     true);
    return record;
}

}  // namespace pc
