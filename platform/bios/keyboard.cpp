// The keyboard interrupt's side of the BIOS keyboard buffer.
#include "bios/keyboard.h"

#include "machine/machine.h"

namespace pc {

Keyboard& keyboard() { return powerOnState<Keyboard>(); }

bool pushKey(uint8_t scanCode, uint8_t ascii) {
    std::deque<uint16_t>& buffer = keyboard().buffer;
    if (buffer.size() >= Keyboard::capacity) return false;
    buffer.push_back(static_cast<uint16_t>(scanCode << 8 | ascii));
    return true;
}

}  // namespace pc
