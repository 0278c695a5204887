// The C runtime's own state: the pseudo-random generator, and what the
// keyboard calls keep between calls.
#pragma once

#include <cstdint>

namespace pc {

struct Runtime {
    uint32_t randomState = 1;      // the seed srand sets; 1 until then
    bool extendedPending = false;  // getch returned 0; the scan code comes next
    uint8_t pendingScanCode = 0;
    uint32_t idlePolls = 0;      // kbhit calls in a row that found nothing
    uint64_t lastCallEndNs = 0;  // when the last kbhit call returned
};

// The state; as above at power-on.
Runtime& runtime();

}  // namespace pc
