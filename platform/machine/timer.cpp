// The timer's IRQ 0, and the CPU's interrupt flag that holds it back.
#include "machine/timer.h"

#include "machine/machine.h"

namespace pc {

namespace {

// One period is 65,536 / 1,193,182 s = 2^15 x 10^9 / 596,591 ns: split so
// that no product overflows 64 bits.
constexpr uint64_t periodNumerator = timerDivisor * 1'000'000'000 / 2;
constexpr uint64_t periodDenominator = timerInputHz / 2;
static_assert(periodNumerator * 2 == timerDivisor * 1'000'000'000);
static_assert(periodDenominator * 2 == timerInputHz);
constexpr uint64_t wholeNs = periodNumerator / periodDenominator;
constexpr uint64_t restNs = periodNumerator % periodDenominator;

void serve(Machine& m) {
    if (m.serveHardwareInterrupt) m.serveHardwareInterrupt(timerInterrupt);
}

}  // namespace

// ceil(n x period): the interrupt comes in the nanosecond its period ends.
uint64_t timerInterruptNs(uint64_t n) {
    const uint64_t whole = n / periodDenominator, part = n % periodDenominator;
    return whole * periodNumerator + part * wholeNs +
           (part * restNs + periodDenominator - 1) / periodDenominator;
}

void raiseTimerInterrupt(Machine& m) {
    ++m.timerInterrupts;
    m.nextTimerInterruptNs = timerInterruptNs(m.timerInterrupts + 1);
    if (m.interruptsEnabled) serve(m);
    else m.timerInterruptPending = true;
}

void unmaskInterrupts(Machine& m) {
    m.interruptsEnabled = true;
    if (!m.timerInterruptPending) return;
    m.timerInterruptPending = false;
    serve(m);
}

}  // namespace pc
