// kbhit and getch over the BIOS keyboard buffer.
#include "bios/keyboard.h"
#include "dos.h"
#include "machine/clock.h"
#include "machine/costs.h"
#include "machine/front_end.h"
#include "runtime/runtime.h"

namespace {

bool keystrokePending() { return pc::runtime().extendedPending || !pc::keyboard().buffer.empty(); }

// A status call costs its time; a program that let time pass since its last
// question (a delay, its bus accesses) was doing something else: it is not
// idle.
void statusCallTime(bool pending) {
    pc::Runtime& r = pc::runtime();
    if (pending || pc::now() != r.lastCallEndNs) r.idlePolls = 0;
    if (!pending) {
        const bool idle = r.idlePolls >= pc::pollsBeforeIdle;
        if (!idle) ++r.idlePolls;
        pc::advance(idle ? pc::idleKeyboardCallNs : pc::keyboardCallNs);
    }
    r.lastCallEndNs = pc::now();
}

}  // namespace

namespace dos {

int kbhit() {
    pc::pollInput();
    const bool pending = keystrokePending();
    statusCallTime(pending);
    return pending ? 1 : 0;
}

// Waits for a keystroke; an extended key (ASCII 0) reads as 0 and then its scan code.
int getch() {
    pc::Runtime& r = pc::runtime();
    if (r.extendedPending) {
        r.extendedPending = false;
        return r.pendingScanCode;
    }
    std::deque<uint16_t>& buffer = pc::keyboard().buffer;
    while (buffer.empty()) {
        pc::keyboardWait();
        pc::pollInput();
    }
    const uint16_t key = buffer.front();
    buffer.pop_front();
    r.idlePolls = 0;
    const uint8_t ascii = lo(key);
    if (ascii == 0) {
        r.extendedPending = true;
        r.pendingScanCode = hi(key);
    }
    return ascii;
}

}  // namespace dos
