// The BIOS's tick count: the dword at 0040:006C, which the timer's interrupt
// advances 1,193,182 / 65,536 = 18.2065 times a second, and the midnight flag
// at 0040:0070. Interrupt 8 runs with the clock at the tick's instant, so it
// reaches the data area directly, at no cost.
#include "bios/bios_clock.h"

#include <array>

#include "machine/clock.h"
#include "machine/costs.h"
#include "machine/machine.h"
#include "machine/timer.h"

namespace pc {

namespace {

uint32_t ticks() {
    const std::array<uint8_t, 256>& bda = biosData();
    uint32_t count = 0;
    for (int i = 3; i >= 0; --i) count = count << 8 | bda[bdaTimerTicks + i];
    return count;
}

void setTicks(uint32_t count) {
    std::array<uint8_t, 256>& bda = biosData();
    for (int i = 0; i < 4; ++i) bda[bdaTimerTicks + i] = static_cast<uint8_t>(count >> 8 * i);
}

}  // namespace

void timerTick(dos::Regs&) {
    const uint32_t count = ticks() + 1;
    if (count < ticksPerDay) {
        setTicks(count);
        return;
    }
    setTicks(0);
    biosData()[bdaMidnightFlag] = 1;
}

void biosClock(dos::Regs& regs) {
    switch (dos::hi(regs.ax)) {
    case 0x00: {
        advance(biosClockReadNs);
        const uint32_t count = ticks();
        regs.cx = static_cast<uint16_t>(count >> 16);
        regs.dx = static_cast<uint16_t>(count);
        regs.ax = dos::word(dos::hi(regs.ax), biosData()[bdaMidnightFlag]);
        biosData()[bdaMidnightFlag] = 0;
        break;
    }
    case 0x01:
        setTicks(static_cast<uint32_t>(regs.cx) << 16 | regs.dx);
        biosData()[bdaMidnightFlag] = 0;
        break;
    default: break;
    }
}

void biosClockPowerOn(uint64_t calendarNs) {
    constexpr uint64_t usPerDay = 86'400'000'000;
    const uint64_t usOfDay = calendarNs / 1'000 % usPerDay;
    setTicks(static_cast<uint32_t>(usOfDay * timerInputHz / (timerDivisor * 1'000'000)));
    biosData()[bdaMidnightFlag] = 0;
}

}  // namespace pc
