// The machine's clock: emulated time moves forward in calls to advance, every
// frame whose vertical retrace passes is latched, made and shown the way a
// monitor would show it, and every IRQ 0 of the timer is raised.
#pragma once

#include <cstdint>

namespace pc {

// Emulated nanoseconds since power-on, and the frames whose vertical retrace
// has ended since.
uint64_t now();
uint64_t framesDone();

// While on, the program's display-memory accesses are counted in the trace
// (displayMemoryReads, displayMemoryWrites); off, they cost nothing more.
void countAccesses(bool on);

// Emulated time passes (a delay, the cost of an I/O access): the frames whose
// retrace falls in it are latched and presented, the timer interrupts that
// fall in it served, and in real time the host waits until it catches up.
void advance(uint64_t ns);

// Wait until emulated time `ns` (no-op if already past).
void advanceTo(uint64_t ns);

// The program has ended: the monitor goes on showing what it left. The frame
// the beam is drawing is finished and presented at the end of its retrace,
// then the next one, made wholly from that state, if it comes out otherwise
// (lines the beam had passed before the last changes). No input is taken
// and the host does not wait.
void presentFinalPicture();

}  // namespace pc
