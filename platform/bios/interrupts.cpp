// The one table of the interrupts the PC serves, for software interrupts and
// the hardware's alike.
#include "bios/interrupts.h"

#include <array>

#include "bios/bios_clock.h"
#include "bios/mouse_driver.h"
#include "bios/video_bios.h"
#include "machine/front_end.h"
#include "machine/machine.h"

namespace pc {

namespace {

// The host mouse's moves and clicks reach the driver as they come, as its
// interrupt would have delivered them before the call.
void mouseInterrupt(dos::Regs& regs) {
    pollInput();
    mouseDriver(regs);
}

struct Vector {
    int number;
    void (*handler)(dos::Regs&);
};

constexpr std::array<Vector, 4> vectors{{
    {0x08, timerTick},
    {0x10, videoBios},
    {0x1A, biosClock},
    {0x33, mouseInterrupt},
}};

}  // namespace

void serveInterrupt(int number, dos::Regs& regs) {
    for (const Vector& v : vectors)
        if (v.number == number) return v.handler(regs);
}

void installInterruptVectors() {
    machine().serveHardwareInterrupt = [](uint8_t number) {
        dos::Regs regs;
        serveInterrupt(number, regs);
    };
}

}  // namespace pc
