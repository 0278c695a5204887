// The BIOS's clock: the timer's interrupt (8) counts ticks since midnight in
// the BIOS data area, and interrupt 0x1A reads and sets them.
#pragma once

#include <cstdint>

#include "dos.h"

namespace pc {

// 24 hours of ticks: at this count the tick count returns to 0.
inline constexpr uint32_t ticksPerDay = 0x1800B0;

// Interrupt 8: one tick more, and past midnight the count back to 0 and the
// midnight flag (0040:0070) set.
void timerTick(dos::Regs& regs);

// Interrupt 0x1A: AH = 0 reads the count (CX high word, DX low word) and the
// midnight flag (AL), clearing the flag; AH = 1 sets the count from CX:DX and
// clears the flag. Other services return with every register as it was.
void biosClock(dos::Regs& regs);

// At power-on the BIOS takes the time of day from the real-time clock: here
// the calendar time the PC started at (UTC), as ticks since midnight.
void biosClockPowerOn(uint64_t calendarNs);

}  // namespace pc
