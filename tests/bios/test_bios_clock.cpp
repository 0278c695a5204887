// The BIOS's clock as the BIOS data area and the interrupt references give it:
// the timer's channel 0 divides 1,193,182 Hz by 65,536, so IRQ 0 comes 18.2065
// times a second and its handler counts ticks in the dword at 0040:006C; at
// 1800B0h (24 hours) the count returns to 0 and the byte at 0040:0070 is set.
// INT 1Ah AH = 00h reads CX:DX (CX high) and AL = that flag, which the read
// clears; AH = 01h sets the count from CX:DX. An interrupt request made while
// the CPU masks interrupts waits for it to unmask them, one per line.
#include <gtest/gtest.h>

#include <cstdint>

#include "bios/power_on.h"
#include "dos.h"
#include "machine/clock.h"
#include "machine/machine.h"
#include "machine_fixture.h"

namespace {

uint32_t readTicks(uint8_t* midnight = nullptr) {
    const dos::Regs regs = dos::int86(0x1A, 0x0000);
    if (midnight) *midnight = dos::lo(regs.ax);
    return static_cast<uint32_t>(regs.cx) << 16 | regs.dx;
}

void setTicks(uint32_t ticks) {
    dos::int86(0x1A, 0x0100, 0, static_cast<uint16_t>(ticks >> 16), static_cast<uint16_t>(ticks));
}

// As a program peeks it (each byte's read takes its time).
uint32_t ticksInDataArea() {
    return static_cast<uint32_t>(dos::peek(0x40, 0x6E)) << 16 | dos::peek(0x40, 0x6C);
}

// As it stands at this instant.
uint32_t ticksNow() {
    const auto& bda = pc::biosData();
    return static_cast<uint32_t>(bda[0x6F] << 24 | bda[0x6E] << 16 | bda[0x6D] << 8 | bda[0x6C]);
}

using BiosClock = testsupport::QuietMachine;

// Counted from power-on, the n-th tick comes at n x 65,536 / 1,193,182 s.
TEST_F(BiosClock, CountsTicksOfTheTimerFromPowerOn) {
    struct Case {
        uint64_t ns;
        uint32_t ticks;
    };
    const Case cases[] = {
        {54'925'401, 0},              // the first period, 54.9254012 ms, not yet ended
        {54'925'402, 1},              // and ended
        {109'850'802, 1},             // two periods: 109.8508023 ms
        {109'850'803, 2},             // and ended
        {1'000'000'000, 18},          // 18.2065 a second
        {10'000'000'000, 182},        // 182.065 in ten seconds
        {3'600'000'000'000, 65'543},  // an hour: 65,543.3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ns);
        testsupport::quietMachine({pc::BusModel::instant, pc::ScanOutMode::frame});
        setTicks(0);
        pc::advanceTo(c.ns);
        EXPECT_EQ(ticksNow(), c.ticks);
    }
}

// Whatever the phase of the timer when it begins, a second's delay sees 18
// or 19 ticks.
TEST_F(BiosClock, ADelayOfASecondSeesEighteenOrNineteenTicks) {
    bool seen18 = false, seen19 = false;
    for (uint64_t phase = 0; phase < 55'000'000; phase += 2'500'000) {
        SCOPED_TRACE(phase);
        pc::advance(phase);
        const uint32_t before = readTicks();
        dos::delay(1000);
        const uint32_t passed = readTicks() - before;
        EXPECT_TRUE(passed == 18 || passed == 19) << passed;
        seen18 |= passed == 18;
        seen19 |= passed == 19;
    }
    EXPECT_TRUE(seen18 && seen19);
}

// At 1800B0h the count starts again from 0 and the midnight flag is set;
// the first read reports it and clears it.
TEST_F(BiosClock, MidnightWrapsTheCountAndSetsTheFlagUntilRead) {
    setTicks(0x1800AF);
    uint8_t midnight = 0xFF;
    EXPECT_EQ(readTicks(&midnight), 0x1800AFu);
    EXPECT_EQ(midnight, 0);
    for (int ms = 0; ticksNow() == 0x1800AF && ms < 100; ++ms) pc::advance(1'000'000);
    EXPECT_EQ(dos::peekb(0x40, 0x70), 1);
    EXPECT_EQ(readTicks(&midnight), 0u);
    EXPECT_EQ(midnight, 1);
    EXPECT_EQ(dos::peekb(0x40, 0x70), 0);
    readTicks(&midnight);
    EXPECT_EQ(midnight, 0);
}

TEST_F(BiosClock, SettingTheCountClearsTheMidnightFlag) {
    dos::pokeb(0x40, 0x70, 1);
    setTicks(0x00123456);
    EXPECT_EQ(dos::peekb(0x40, 0x70), 0);
    EXPECT_EQ(ticksInDataArea(), 0x00123456u);
    uint8_t midnight = 0xFF;
    EXPECT_EQ(readTicks(&midnight), 0x00123456u);
    EXPECT_EQ(midnight, 0);
}

// The real-time clock's services of interrupt 1Ah (AH = 02h-07h) are not
// there, nor interrupts the PC does not serve: the registers come back as
// they went in, and the count stands.
TEST_F(BiosClock, ServicesNotThereLeaveTheRegisters) {
    struct Case {
        int interrupt;
        uint16_t ax;
    };
    const Case cases[] = {{0x1A, 0x0200}, {0x1A, 0x0400}, {0x1A, 0x0700},
                          {0x1A, 0xFF00}, {0x21, 0x2C00}, {0x15, 0x8600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.interrupt << " " << c.ax);
        setTicks(0x00123456);
        const dos::Regs regs = dos::int86(c.interrupt, c.ax, 0x1111, 0x2222, 0x3333);
        EXPECT_EQ(regs.ax, c.ax);
        EXPECT_EQ(regs.bx, 0x1111);
        EXPECT_EQ(regs.cx, 0x2222);
        EXPECT_EQ(regs.dx, 0x3333);
        EXPECT_EQ(ticksNow(), 0x00123456u);
    }
}

// A program that waits for the next tick by reading the count, from the data
// area or through the BIOS, lets time pass with each read (a microsecond a
// byte, or a call), and its wait ends at the tick: from one tick to the next
// the loop takes one period.
TEST_F(BiosClock, ALoopWaitingForTheNextTickEnds) {
    for (bool throughTheBios : {false, true}) {
        SCOPED_TRACE(throughTheBios);
        const auto read = [throughTheBios] {
            return throughTheBios ? readTicks() : ticksInDataArea();
        };
        // Bounded: two periods' worth of reads at a microsecond each.
        const auto waitForTheNext = [&read] {
            uint64_t reads = 0;
            for (const uint32_t start = read(); read() == start && reads < 110'000;) ++reads;
            return reads;
        };
        waitForTheNext();
        const uint64_t startNs = pc::now();
        const uint64_t reads = waitForTheNext();
        EXPECT_GT(reads, 10'000u);
        EXPECT_NEAR(double(pc::now() - startNs), 54'925'401.0, 10'000.0);
    }
}

// However a program lets its time pass, the timer's interrupts come in it:
// waiting for 18 ticks by any of the ways a program waits ends after 18
// periods (0.9887 s) of emulated time, give or take one of its steps.
TEST(BiosClockWaits, TicksComeInEveryWayAProgramWaits) {
    struct Case {
        const char* what;
        pc::BusModel bus;
        void (*step)();
    };
    const Case cases[] = {
        {"delay", pc::BusModel::instant, [] { dos::delay(1); }},
        {"kbhit", pc::BusModel::instant, [] { dos::kbhit(); }},
        {"retrace poll", pc::BusModel::instant, [] { dos::inportb(0x3DA); }},
        {"retrace poll, ISA", pc::BusModel::isa, [] { dos::inportb(0x3DA); }},
        {"port poll, ISA", pc::BusModel::isa, [] { dos::inportb(0x3C6); }},
        {"text memory, local bus", pc::BusModel::local, [] { dos::peekb(0xB800, 0); }},
        {"tick count poll", pc::BusModel::instant, [] { dos::peek(0x40, 0x6C); }},
        {"midnight flag poll", pc::BusModel::instant, [] { dos::peekb(0x40, 0x70); }},
        {"interrupt 1Ah", pc::BusModel::instant, [] { readTicks(); }},
    };
    constexpr double periodNs = 65'536 * 1e9 / 1'193'182;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::quietMachine({c.bus, pc::ScanOutMode::frame});
        setTicks(0);
        // Bounded: ten million steps are more than 19 periods of any of them.
        int steps = 0;
        for (; ticksNow() == 0 && steps < 10'000'000; ++steps) c.step();
        const uint32_t start = ticksNow();
        const uint64_t startNs = pc::now();
        for (; ticksNow() - start < 18 && steps < 10'000'000; ++steps) c.step();
        EXPECT_EQ(ticksNow() - start, 18u);
        EXPECT_NEAR(double(pc::now() - startNs), 18 * periodNs, 1'000'000.0);
    }
}

// Masked, the timer's requests wait; unmasked, the one held is served, the
// interrupt controller keeping no more than one.
TEST_F(BiosClock, TicksWaitWhileInterruptsAreMasked) {
    setTicks(100);
    dos::disable();
    pc::advance(3 * 55'000'000);
    EXPECT_EQ(ticksInDataArea(), 100u);
    dos::enable();
    EXPECT_EQ(ticksInDataArea(), 101u);
    pc::advance(55'000'000);
    EXPECT_EQ(ticksInDataArea(), 102u);
}

// At power-on the BIOS sets the count from the real-time clock's time of day.
TEST_F(BiosClock, StartsFromTheTimeOfDayAtPowerOn) {
    const uint64_t calendarNs = pc::machine().calendarAtPowerOnNs;
    const double secondsOfDay = double(calendarNs % 86'400'000'000'000) / 1e9;
    EXPECT_NEAR(double(ticksInDataArea()), secondsOfDay * 1'193'182 / 65'536, 1.0);
    EXPECT_LT(ticksInDataArea(), 0x1800B0u);
}

// A real-time clock set for the run (VGAPC_CLOCK) is the one the BIOS reads:
// at 23:59:59 the count is a second's ticks short of midnight, the same each time.
TEST_F(BiosClock, StartsFromTheRealTimeClockItIsGiven) {
    constexpr uint64_t second = 1'000'000'000;
    constexpr uint64_t lastSecondOfADay = (1'798'156'800 - 1) * second;  // 2026-12-24 23:59:59 UTC
    for (int run = 0; run < 2; ++run) {
        pc::resetMachine({}, lastSecondOfADay);
        EXPECT_EQ(pc::machine().calendarAtPowerOnNs, lastSecondOfADay);
        EXPECT_EQ(ticksNow(), 0x1800B0u - 16u) << "86,399 s of 18.2065 ticks, rounded down";
    }
}

}  // namespace
