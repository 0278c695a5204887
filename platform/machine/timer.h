// The timer: channel 0 of the programmable interval timer, which the BIOS
// leaves counting 65,536 periods of its 1,193,182 Hz input, raises IRQ 0
// 18.2065 times a second; the CPU serves it as interrupt 8, at once or, while
// it masks interrupts, when it unmasks them.
#pragma once

#include <cstdint>

namespace pc {

struct Machine;

inline constexpr uint64_t timerInputHz = 1'193'182;
inline constexpr uint64_t timerDivisor = 65'536;  // the count of 0 the BIOS sets
inline constexpr uint8_t timerInterrupt = 0x08;   // IRQ 0 through the interrupt controller

// Where the BIOS counts the interrupts, in its data area (segment 0x40): the
// ticks since midnight, a dword, and the flag it sets when they pass 24 hours.
inline constexpr uint16_t bdaTimerTicks = 0x6C;
inline constexpr uint16_t bdaMidnightFlag = 0x70;

// The emulated nanosecond of the n-th IRQ 0 since power-on (n >= 1).
uint64_t timerInterruptNs(uint64_t n);

// The clock has reached the next IRQ 0.
void raiseTimerInterrupt(Machine& m);

// STI: an IRQ 0 held while interrupts were masked is served now.
void unmaskInterrupts(Machine& m);

}  // namespace pc
