// The display's frames over emulated time: each frame keeps the timing it
// began with, so a register write that changes the timing (a mode set, a
// program's own CRT controller values) acts from the next frame's start, as
// a monitor resyncs to it. Two timelines are kept: the one in force and,
// until the new one's first frame begins, the one before it.
#pragma once

#include <cstdint>

#include "machine/timing.h"

namespace pc {

struct Machine;

// The timeline that frame `frame`, or the instant `ns`, belongs to.
const Timeline& timelineOf(const Machine& m, uint64_t frame);
const Timeline& timelineAt(const Machine& m, uint64_t ns);

// The same of the machine's frames: where the beam is at `ns`, when a frame
// or one of its lines begins.
BeamPosition beamAt(uint64_t ns);
uint64_t frameStart(uint64_t frame);
uint64_t lineStart(uint64_t frame, uint32_t line);

// A register that shapes the timing was written: the frame after the one
// the beam is in takes the timing the registers now give.
void displayTimingChanged(Machine& m);

// The BIOS has set up the display (power-on's self test is over): emulated
// time starts at 0, with frame 0 in the registers' timing.
void startDisplay(Machine& m);

}  // namespace pc
