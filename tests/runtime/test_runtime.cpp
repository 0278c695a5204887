// The DOS runtime of the machine: heaps and their budgets, the console's
// code page 866, the BIOS keyboard buffer, time and rand, and what ports and
// segment:offset memory reach.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <set>
#include <vector>

#include "bios/keyboard.h"
#include "dos.h"
#include "machine/clock.h"
#include "machine/costs.h"
#include "machine/frames.h"
#include "machine/machine.h"
#include "machine/timing.h"
#include "machine_fixture.h"
#include "runtime/console.h"
#include "runtime/heap.h"
#include "trace/trace.h"

namespace {

using Runtime = testsupport::QuietMachine;

TEST_F(Runtime, HeapsYieldNullPastTheirBudgetAndGiveBytesBackOnFree) {
    pc::Heap& heap = pc::heap();
    heap.farBudget = 1000;
    void* a = dos::farmalloc(600);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(dos::farmalloc(401), nullptr);
    void* b = dos::farmalloc(400);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(heap.farInUse, 1000u);
    dos::farfree(a);
    EXPECT_EQ(heap.farBudget, 600u);
    EXPECT_NE(dos::farmalloc(600), nullptr);
    dos::farfree(nullptr);  // ignored

    heap.nearBudget = 100;
    EXPECT_EQ(dos::malloc(101), nullptr);
    void* n = dos::malloc(100);
    ASSERT_NE(n, nullptr);
    dos::free(n);
    EXPECT_EQ(heap.nearInUse, 0u);
    dos::free(nullptr);
}

TEST_F(Runtime, NearBlocksAreAtMost64KBAndCallocZeroFills) {
    EXPECT_EQ(dos::malloc(65'536), nullptr);
    void* big = dos::malloc(65'535);
    EXPECT_NE(big, nullptr);
    dos::free(big);
    EXPECT_EQ(dos::calloc(65'536 / 16, 16), nullptr);
    EXPECT_EQ(dos::calloc(SIZE_MAX / 2, 4), nullptr);  // the product overflows
    auto* z = static_cast<uint8_t*>(dos::calloc(300, 3));
    ASSERT_NE(z, nullptr);
    for (int i = 0; i < 900; ++i) EXPECT_EQ(z[i], 0);
    dos::free(z);
    void* far = dos::farmalloc(200'000);  // far blocks may exceed 64 KB
    EXPECT_NE(far, nullptr);
    dos::farfree(far);
}

TEST_F(Runtime, ResetReleasesWhatTheProgramStillHeld) {
    pc::heap().farBudget = 5000;
    ASSERT_NE(dos::farmalloc(5000), nullptr);
    pc::resetMachine();
    EXPECT_EQ(pc::heap().farInUse, 0u);
    EXPECT_NE(dos::farmalloc(5000), nullptr);
}

TEST_F(Runtime, ConsoleKeepsTheBytesAndShowsCodePage866AsUtf8) {
    EXPECT_EQ(dos::printf("%s %d\n", "\x8D\xA5 \xE5\xA2\xA0\xE2\xA0\xA5\xE2", 42), 14);
    EXPECT_EQ(pc::console().bytes, "\x8D\xA5 \xE5\xA2\xA0\xE2\xA0\xA5\xE2 42\n");
    EXPECT_EQ(pc::cp866ToUtf8(pc::console().bytes), "Не хватает 42\n");
    EXPECT_EQ(pc::cp866ToUtf8("\x80\x9F\xA0\xAF\xE0\xEF\xF0\xF1\xB3\xC4\xDB"), "АЯапряЁё│─█");
}

TEST_F(Runtime, KeyboardBufferHoldsFifteenKeystrokes) {
    for (int i = 0; i < 15; ++i) EXPECT_TRUE(pc::pushKey(0x1E, static_cast<uint8_t>('a' + i)));
    EXPECT_FALSE(pc::pushKey(0x1E, 'z'));  // full: the keystroke is lost
    for (int i = 0; i < 15; ++i) {
        ASSERT_TRUE(dos::kbhit());
        EXPECT_EQ(dos::getch(), 'a' + i);
    }
    EXPECT_FALSE(dos::kbhit());
}

TEST_F(Runtime, ExtendedKeysReadAsZeroThenTheScanCode) {
    pc::pushKey(0x48, 0);  // cursor up
    pc::pushKey(0x1C, '\r');
    EXPECT_EQ(dos::getch(), 0);
    EXPECT_TRUE(dos::kbhit());
    EXPECT_EQ(dos::getch(), 0x48);
    EXPECT_EQ(dos::getch(), '\r');
    EXPECT_FALSE(dos::kbhit());
}

TEST_F(Runtime, WaitingForAKeyLetsTimePass) {
    const uint64_t start = pc::now();
    for (int i = 0; i < 1000; ++i) dos::kbhit();
    EXPECT_GT(pc::now() - start, 900'000'000u);  // idle polls cost a millisecond each
    dos::delay(20);
    EXPECT_GT(pc::now() - start, 920'000'000u);
}

// A program that does something between its questions (here it polls the
// retrace, as a raster effect does) is not idle: each kbhit takes its 10 us.
TEST_F(Runtime, AKeyboardCheckBetweenOtherWorkIsNeverIdle) {
    for (int i = 0; i < 100; ++i) {
        dos::inportb(0x3DA);
        const uint64_t before = pc::now();
        EXPECT_FALSE(dos::kbhit());
        EXPECT_EQ(pc::now() - before, pc::keyboardCallNs) << i;
    }
}

// The PC's clock starts from the host's time at power-on and runs with the
// emulated time from there, whatever the host's clock does meanwhile.
TEST_F(Runtime, TimeIsThePowerOnTimeAdvancedByEmulatedTime) {
    const long host = static_cast<long>(std::time(nullptr));
    const long atPowerOn = dos::time(nullptr);
    EXPECT_LE(std::labs(atPowerOn - host), 2);
    pc::machine().calendarAtPowerOnNs = 86'400'000'000'000 + 700'000'000 - pc::now();
    long stored = 0;
    EXPECT_EQ(dos::time(&stored), 86'400);
    EXPECT_EQ(stored, 86'400);
    pc::advance(299'999'999);
    EXPECT_EQ(dos::time(nullptr), 86'400) << "a nanosecond before the next second";
    pc::advance(1);
    EXPECT_EQ(dos::time(nullptr), 86'401);
    dos::delay(5'000);
    EXPECT_EQ(dos::time(nullptr), 86'406);
}

TEST_F(Runtime, RandYields15BitValuesAndSrandRepeatsThem) {
    dos::srand(1234);
    std::set<int> seen;
    int first[8];
    for (int i = 0; i < 100'000; ++i) {
        const int r = dos::rand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, dos::randMax);
        if (i < 8) first[i] = r;
        seen.insert(r);
    }
    EXPECT_GT(seen.size(), 30'000u);  // spread over the whole range
    EXPECT_LT(*seen.begin(), 100);
    EXPECT_GT(*seen.rbegin(), dos::randMax - 100);
    dos::srand(1234);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(dos::rand(), first[i]);
}

// The C standard's example generator, seeded with 1 until srand is called,
// on every machine from its power-on.
TEST_F(Runtime, RandStartsFromSeedOneAfterEveryReset) {
    const int expected[] = {16838, 5758, 10113, 17515, 31051};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        for (int r : expected) EXPECT_EQ(dos::rand(), r);
        dos::srand(99);
        testsupport::quietMachine();
    }
}

TEST_F(Runtime, WordPortWritesAreTwoByteWritesLowByteFirst) {
    pc::trace().tracing = true;
    dos::outport(0x3CE, 0xFF08);  // Bit Mask 0xFF
    const auto& trace = pc::trace().portTrace;
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_EQ(trace[0].port, 0x3CE);
    EXPECT_EQ(trace[0].value, 0x08);
    EXPECT_EQ(trace[1].port, 0x3CF);
    EXPECT_EQ(trace[1].value, 0xFF);
    EXPECT_EQ(pc::vga().graphics.bitMask, 0xFF);
}

TEST_F(Runtime, SegmentsReachTheBiosDataAreaAndDisplayMemory) {
    EXPECT_EQ(dos::peek(0x40, 0x63), 0x3D4);
    dos::poke(0x40, 0x4A, 0x1234);
    EXPECT_EQ(pc::biosData()[0x4A], 0x34);
    EXPECT_EQ(pc::biosData()[0x4B], 0x12);
    EXPECT_EQ(dos::peekb(0xA000, 0x0100), 0xFF) << "text mode maps display memory at B800";
    dos::pokeb(0xB800, 0x0101, 0x5A);  // odd: the attribute plane
    EXPECT_EQ(pc::vga().planes[1][0x0100], 0x5A);
    EXPECT_EQ(dos::peekb(0xB800, 0x0101), 0x5A);
    EXPECT_EQ(dos::peekb(0xB000, 0), 0xFF);  // nothing else is there
}

// Wait for 100 retrace starts the way a program does: first let a pulse
// under way pass, then wait for the next one to begin (lines 412-413 of the
// text mode the PC starts in). Each read is one I/O cycle on the ISA bus,
// and nothing else lets time pass.
TEST_F(Runtime, PollingTheRetraceSeesEveryPulseAndEachReadTakesItsBusTime) {
    pc::machine().config.bus = pc::BusModel::isa;
    std::vector<uint64_t> frames;
    uint64_t reads = 0;
    const uint64_t start = pc::now();
    for (int n = 0; n < 100; ++n) {
        while (++reads, dos::inportb(0x3DA) & 0x08) {
        }
        while (++reads, !(dos::inportb(0x3DA) & 0x08)) {
        }
        const pc::BeamPosition at = pc::beamAt(pc::now());
        EXPECT_GE(at.line, 412u);
        EXPECT_LT(at.line, 414u);
        frames.push_back(at.frame);
    }
    for (size_t n = 1; n < frames.size(); ++n) EXPECT_EQ(frames[n], frames[n - 1] + 1);
    EXPECT_EQ(pc::now() - start, reads * pc::busTiming(pc::BusModel::isa).statusReadNs);
}

TEST_F(Runtime, InterruptMaskingIsRecorded) {
    dos::disable();
    EXPECT_FALSE(pc::machine().interruptsEnabled);
    dos::enable();
    EXPECT_TRUE(pc::machine().interruptsEnabled);
    EXPECT_EQ(pc::trace().interruptMaskCount, 1u);
}

}  // namespace
