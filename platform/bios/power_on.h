// Switching the emulated PC on.
#pragma once

#include <cstdint>
#include <optional>

#include "machine/machine.h"

namespace pc {

// Power on: a fresh machine of the kind `config` says (every chip, service
// and the clock at power-on, the memory a program held released), then the
// BIOS installs its interrupt handlers, takes the time of day from the
// real-time clock (`calendarNs`, nanoseconds since 1970; the host's time
// unless given) and sets text mode 3. No front end, heap budgets unlimited,
// console echo on.
void resetMachine(const MachineConfig& config = {},
                  std::optional<uint64_t> calendarNs = std::nullopt);

}  // namespace pc
