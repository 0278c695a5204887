// Timing and pseudo-random numbers of the C runtime.
#include <cstdint>
#include <ctime>

#include "dos.h"
#include "machine.h"

namespace {

// The linear congruential generator of the C standard's example, which
// yields 15-bit values as a 16-bit runtime's rand does.
uint32_t randomState = 1;

}  // namespace

namespace dos {

void delay(unsigned milliseconds) {
    pc::machine().idleKeyboardPolls = 0;
    pc::advance(uint64_t{milliseconds} * 1'000'000);
}

long time(long* t) {
    const long now = static_cast<long>(std::time(nullptr));
    if (t) *t = now;
    return now;
}

void srand(unsigned seed) { randomState = seed; }

int rand() {
    randomState = randomState * 1103515245u + 12345u;
    return static_cast<int>(randomState / 65536u % 32768u);
}

}  // namespace dos
