// What the emulated PC shows and hears: a front end receives each presented
// picture and feeds the keyboard and mouse from the host.
#pragma once

#include <cstdint>

#include "vga/scanout.h"

namespace pc {

// A whole picture and the emulated time at which it was presented: the end
// of the vertical retrace after the beam drew it (or, made whole, at which
// it was made).
struct Frame {
    const Screen* screen;  // its size the mode's (Screen::width, height)
    uint64_t ns;
    int firstDirtyLine, lastDirtyLine;  // rows that changed since the last frame
    double frameRateHz = 0;             // the frame's refresh rate, from its timing
};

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
    // Real time: emulated time has passed to `ns` between two retraces (a
    // delay, a poll). A front end may leave the wait to the end of the next
    // retrace, which comes within a frame while the display runs.
    virtual void waitBetweenRetraces(uint64_t ns) { waitUntil(ns); }
    virtual bool realTime() const = 0;
    // Real time: the host clock in emulated nanoseconds (emulated time is kept
    // from falling behind it). Headless: 0.
    virtual uint64_t hostNow() const { return 0; }
    virtual void finish() {}  // the program ended: flush recordings, close the window
};

// Thrown out of a platform call when the host ends a program that is still
// running; `run` catches it and ends the process with `status`, or, when a
// signal stopped it, by that signal once the run is cleaned up.
struct ProgramStopped {
    int status;
    int signal = 0;
};

// The user closed the window: the program just ends, with status 0.
struct WindowClosed : ProgramStopped {
    WindowClosed() : ProgramStopped{0} {}
};

// Take the front end's pending input; throws WindowClosed once it is closed,
// and ProgramStopped for a stop the host asked for.
void pollInput();

// The host received `signal` (SIGTERM, SIGINT, SIGHUP): the program stops at
// its next poll of input. Safe to call from a signal handler.
void requestStop(int signal);
// A stop the host asked for waits to be taken at the next poll of input: a
// front end that holds the program (paused) lets it go on to that poll.
bool stopRequested();

}  // namespace pc
