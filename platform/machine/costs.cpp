// The machines by name, and the emulated time that the runtime's waiting
// services let pass.
#include "machine/costs.h"

#include "machine/clock.h"

namespace pc {

std::optional<BusModel> busModelNamed(std::string_view name) {
    if (name == "isa") return BusModel::isa;
    if (name == "local") return BusModel::local;
    if (name == "instant") return BusModel::instant;
    return std::nullopt;
}

void keyboardWait() { advance(idleKeyboardCallNs); }

void delayMilliseconds(unsigned milliseconds) { advance(uint64_t{milliseconds} * 1'000'000); }

}  // namespace pc
