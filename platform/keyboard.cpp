// kbhit and getch over the BIOS keyboard buffer.
#include "keyboard.h"

#include "dos.h"
#include "machine.h"

namespace {

// A keyboard status call costs the program about ten microseconds; a program
// that does nothing but ask is idle, and from then on each question lets a
// millisecond pass, so that waiting for a key does not spin the host.
constexpr uint64_t keyboardCallNs = 10'000;
constexpr uint64_t idleKeyboardCallNs = 1'000'000;
constexpr uint32_t pollsBeforeIdle = 16;

bool keystrokePending() {
    const pc::Keyboard& k = pc::machine().keyboard;
    return k.extendedPending || !k.buffer.empty();
}

}  // namespace

namespace pc {

bool pushKey(uint8_t scanCode, uint8_t ascii) {
    Keyboard& k = machine().keyboard;
    if (k.buffer.size() >= Keyboard::capacity) return false;
    k.buffer.push_back(static_cast<uint16_t>(scanCode << 8 | ascii));
    return true;
}

}  // namespace pc

namespace dos {

int kbhit() {
    pc::Machine& m = pc::machine();
    pc::pollInput();
    if (keystrokePending()) {
        m.idleKeyboardPolls = 0;
        return 1;
    }
    const bool idle = m.idleKeyboardPolls >= pollsBeforeIdle;
    if (!idle) ++m.idleKeyboardPolls;
    pc::advance(idle ? idleKeyboardCallNs : keyboardCallNs);
    return 0;
}

// Waits for a keystroke; an extended key (ASCII 0) reads as 0 and then its scan code.
int getch() {
    pc::Keyboard& k = pc::machine().keyboard;
    if (k.extendedPending) {
        k.extendedPending = false;
        return k.pendingScanCode;
    }
    while (k.buffer.empty()) {
        pc::advance(idleKeyboardCallNs);
        pc::pollInput();
    }
    const uint16_t key = k.buffer.front();
    k.buffer.pop_front();
    pc::machine().idleKeyboardPolls = 0;
    const uint8_t ascii = lo(key);
    if (ascii == 0) {
        k.extendedPending = true;
        k.pendingScanCode = hi(key);
    }
    return ascii;
}

}  // namespace dos
