// Timing and pseudo-random numbers of the C runtime.
#include <cstdint>

#include "dos.h"
#include "machine/costs.h"
#include "machine/machine.h"
#include "runtime/runtime.h"

namespace dos {

void delay(unsigned milliseconds) { pc::delayMilliseconds(milliseconds); }

// The calendar time the PC keeps: its clock at power-on, advanced by the
// emulated time since, so that seconds pass as the program's time does.
long time(long* t) {
    const pc::Machine& m = pc::machine();
    const long now = static_cast<long>((m.calendarAtPowerOnNs + m.ns) / 1'000'000'000u);
    if (t) *t = now;
    return now;
}

void srand(unsigned seed) { pc::runtime().randomState = seed; }

// The linear congruential generator of the C standard's example, which
// yields 15-bit values as a 16-bit runtime's rand does.
int rand() {
    uint32_t& state = pc::runtime().randomState;
    state = state * 1103515245u + 12345u;
    return static_cast<int>(state / 65536u % 32768u);
}

}  // namespace dos
