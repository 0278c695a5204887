// The machine's clock: the frames the monitor shows of the text mode the PC
// starts in (28.322 MHz dot clock, 900 dots x 449 lines, retrace on lines
// 412-413) and of the 640 x 480 mode (frames.h's timeline), when the CRTC
// and the Attribute Controller take their values, and which lines are redrawn.
#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <vector>

#include "bios/keyboard.h"
#include "dos.h"
#include "machine/clock.h"
#include "machine/frames.h"
#include "machine/machine.h"
#include "machine/timing.h"
#include "machine_fixture.h"
#include "trace/trace.h"

namespace {

// Nanoseconds of line `line` of text-mode frame `frame`, from the documented timing.
uint64_t textNs(uint64_t frame, uint64_t line) {
    const uint64_t dots = (frame * 449 + line) * 900;
    return dots * 1'000'000'000 / 28'322'000;
}
uint64_t textRetraceEnd(uint64_t frame) { return textNs(frame, 414); }

// The same of the 640 x 480 mode's frames, which follow the text frame its
// mode set was made in.
uint64_t documentedNs(uint64_t frame, uint32_t line) { return pc::lineStart(frame, line); }
uint64_t retraceStart(uint64_t frame) { return documentedNs(frame, 490); }
uint64_t retraceEnd(uint64_t frame) { return documentedNs(frame, 492); }

struct Shown {
    uint64_t ns;
    int firstLine, lastLine;
    pc::DisplayLatch latch;
};

class RecordingFrontEnd : public pc::FrontEnd {
public:
    std::vector<Shown> shown;
    int polls = 0;
    bool open = true;
    void present(const pc::Frame& f) override {
        shown.push_back({f.ns, f.firstDirtyLine, f.lastDirtyLine, pc::machine().latch});
    }
    bool pollInput() override {
        ++polls;
        return open;
    }
    void waitUntil(uint64_t) override {}
    bool realTime() const override { return false; }
};

// On a bus without cost, with the whole picture made at the retrace.
class MachineClock : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::quietMachine(testsupport::instantFrames);
        auto owned = std::make_unique<RecordingFrontEnd>();
        frontEnd = owned.get();
        pc::frontEnd() = std::move(owned);
    }
    // Into mode 12h with a pattern in display memory that any other start
    // address or panning shows otherwise, and past the frame that shows it.
    void graphicsMode() {
        testsupport::setVideoMode(0x12);
        for (uint32_t offset = 0; offset < 0x10000; ++offset)
            dos::pokeb(0xA000, static_cast<uint16_t>(offset),
                       static_cast<uint8_t>(offset * 7 ^ offset >> 3));
        pc::advance(40'000'000);
        frontEnd->shown.clear();
    }
    RecordingFrontEnd* frontEnd = nullptr;
};

void writeStartAddress(uint16_t address) {
    dos::outport(0x3D4, static_cast<uint16_t>((address & 0xFF00) | 0x0C));
    dos::outport(0x3D4, static_cast<uint16_t>(address << 8 | 0x0D));
}

void writePixelPanning(uint8_t panning) {
    dos::inportb(0x3DA);         // flip-flop to "index"
    dos::outportb(0x3C0, 0x33);  // AR 0x13 with the palette address source kept on
    dos::outportb(0x3C0, panning);
}

TEST_F(MachineClock, EveryRetraceEndInTheIntervalIsAFrameDone) {
    const struct {
        uint64_t until;
        uint64_t frames;
    } cases[] = {{textRetraceEnd(0) - 1, 0},
                 {textRetraceEnd(0), 1},
                 {textRetraceEnd(2) + 5, 3},
                 {1'000'000'000, 70}};
    for (const auto& c : cases) {
        pc::advanceTo(c.until);
        EXPECT_EQ(pc::now(), c.until);
        EXPECT_EQ(pc::framesDone(), c.frames) << c.until;
    }
}

TEST_F(MachineClock, SmallStepsSeeEveryRetrace) {
    while (pc::now() < 100'000'000) pc::advance(1'000);
    EXPECT_EQ(pc::framesDone(), 7u);  // retrace ends at 13.2, 27.4, ... 98.8 ms
}

// On the text screen the PC starts with, its cursor switched off so that no
// blink presents frames of its own.
TEST_F(MachineClock, AFrameIsShownOnceAfterEachChangeAtItsRetrace) {
    dos::outport(0x3D4, 0x200A);
    pc::advance(1'000'000'000);
    ASSERT_EQ(frontEnd->shown.size(), 1u) << "the power-on picture, then nothing changes";
    EXPECT_NEAR(static_cast<double>(frontEnd->shown[0].ns), static_cast<double>(textRetraceEnd(0)),
                1);

    pc::advanceTo(textNs(70, 100));
    dos::outportb(0x3C8, 0);  // DAC 0, the background of the blank screen
    for (uint8_t c : std::array<uint8_t, 3>{10, 20, 30}) dos::outportb(0x3C9, c);
    pc::advance(500'000'000);
    ASSERT_EQ(frontEnd->shown.size(), 2u) << "one frame for the change, however many pass";
    EXPECT_NEAR(static_cast<double>(frontEnd->shown[1].ns), static_cast<double>(textRetraceEnd(70)),
                1);
    EXPECT_EQ(pc::trace().framesPresented, 2u);
}

TEST_F(MachineClock, TheStartAddressIsTakenAtTheStartOfRetrace) {
    graphicsMode();
    const pc::Machine& m = pc::machine();
    const uint64_t f = pc::framesDone();
    pc::advanceTo(documentedNs(f, 100));
    writeStartAddress(0x1234);
    pc::advanceTo(retraceStart(f) - 100);
    EXPECT_EQ(m.latch.startAddress, 0) << "written during the display, shown from the next frame";
    pc::advanceTo(retraceStart(f) + 100);
    EXPECT_EQ(m.latch.startAddress, 0x1234);
    writeStartAddress(0x5678);  // during the retrace: too late for this frame
    pc::advanceTo(retraceEnd(f) + 100);
    ASSERT_EQ(frontEnd->shown.size(), 1u);
    EXPECT_EQ(frontEnd->shown[0].latch.startAddress, 0x1234);
    EXPECT_EQ(frontEnd->shown[0].firstLine, 0);
    EXPECT_EQ(frontEnd->shown[0].lastLine, 480);
    pc::advanceTo(retraceEnd(f + 1) + 100);
    EXPECT_EQ(m.latch.startAddress, 0x5678);
}

TEST_F(MachineClock, ThePixelPanningIsTakenAfterTheRetrace) {
    graphicsMode();
    const pc::Machine& m = pc::machine();
    const uint64_t f = pc::framesDone();
    pc::advanceTo(retraceStart(f) + 1'000);
    writePixelPanning(3);  // during the retrace: this frame
    pc::advanceTo(retraceEnd(f) + 1'000);
    EXPECT_EQ(m.latch.pixelPanning, 3);
    writePixelPanning(5);  // during the display: the next frame
    pc::advanceTo(documentedNs(f + 1, 300));
    EXPECT_EQ(m.latch.pixelPanning, 3);
    pc::advanceTo(retraceEnd(f + 1) + 1'000);
    EXPECT_EQ(m.latch.pixelPanning, 5);
    ASSERT_EQ(frontEnd->shown.size(), 2u);
    EXPECT_EQ(frontEnd->shown[1].latch.pixelPanning, 5);
}

// A byte of display memory belongs to line (offset - start address) / 80.
TEST_F(MachineClock, OnlyTheLinesWrittenAreRedrawn) {
    graphicsMode();
    const struct {
        uint16_t start;
        std::vector<uint16_t> offsets;
        int first, last;
    } cases[] = {
        {0, {80 * 100 + 5}, 100, 101}, {0, {80 * 200 + 79, 80 * 100 + 1, 80 * 150 + 40}, 100, 201},
        {0, {80 * 479 + 3}, 479, 480}, {80 * 10, {80 * 15 + 3}, 5, 6},
        {0xFFF0, {0x0005}, 0, 1},  // the line wraps at 64 KB
    };
    for (const auto& c : cases) {
        writeStartAddress(c.start);
        pc::advance(40'000'000);
        frontEnd->shown.clear();
        for (uint16_t offset : c.offsets) dos::pokeb(0xA000, offset, 0x55);
        pc::advance(20'000'000);
        ASSERT_EQ(frontEnd->shown.size(), 1u) << c.first;
        EXPECT_EQ(frontEnd->shown[0].firstLine, c.first);
        EXPECT_EQ(frontEnd->shown[0].lastLine, c.last);
    }
}

TEST_F(MachineClock, DisplayMemoryBelowTheScreenChangesNothingShown) {
    graphicsMode();
    dos::pokeb(0xA000, 80 * 480 + 7, 0xFF);
    dos::pokeb(0xA000, 0xF000, 0xFF);
    pc::advance(100'000'000);
    EXPECT_TRUE(frontEnd->shown.empty());
}

TEST_F(MachineClock, TheShownPictureIsWhatDisplayMemoryHolds) {
    graphicsMode();
    dos::outport(0x3C4, 0x0402);  // Map Mask: plane 2 only, colour 4
    dos::pokeb(0xA000, 80 * 7 + 2, 0x80);
    pc::advance(20'000'000);
    const pc::Screen& s = pc::screen();
    EXPECT_EQ(s.dacIndex[7 * 640 + 16], 4);
    EXPECT_EQ(s.rgb[7 * 640 + 16], 0xAA0000u);
    EXPECT_EQ(s.dacIndex[7 * 640 + 17], 0);
}

TEST_F(MachineClock, TheFrontEndIsAskedForInputEveryFrame) {
    pc::advance(1'000'000'000);
    EXPECT_GE(frontEnd->polls, 70);
}

TEST_F(MachineClock, AClosedWindowEndsTheProgramAtTheNextFrame) {
    frontEnd->open = false;
    EXPECT_NO_THROW(pc::advance(1'000'000));
    EXPECT_THROW(pc::advance(20'000'000), pc::WindowClosed);
    EXPECT_THROW(pc::pollInput(), pc::WindowClosed);
}

// A signal's stop is taken once, at the first poll after it, as the program
// goes on until then.
TEST_F(MachineClock, AHostSignalStopsTheProgramAtItsNextPoll) {
    pc::requestStop(SIGTERM);
    try {
        pc::advance(20'000'000);
        FAIL() << "not stopped";
    } catch (const pc::ProgramStopped& stop) {
        EXPECT_EQ(stop.signal, SIGTERM);
        EXPECT_EQ(stop.status, 128 + SIGTERM);
    }
    EXPECT_NO_THROW(pc::advance(20'000'000));
}

// A real-time front end whose host clock the test sets.
class HostClock : public RecordingFrontEnd {
public:
    uint64_t host = 0;
    std::vector<uint64_t> waits;
    bool realTime() const override { return true; }
    uint64_t hostNow() const override { return host; }
    void waitUntil(uint64_t ns) override { waits.push_back(ns); }
};

TEST(MachineRealTime, EmulatedTimeKeepsUpWithTheHostAndWaitsForIt) {
    testsupport::quietMachine();
    auto owned = std::make_unique<HostClock>();
    HostClock* clock = owned.get();
    pc::frontEnd() = std::move(owned);

    const uint64_t start = pc::now();
    pc::advance(20'000'000);
    ASSERT_FALSE(clock->waits.empty());
    EXPECT_EQ(clock->waits.back(), start + 20'000'000)
        << "the host is made to wait for emulated time";

    clock->host = 2'000'000'000;  // the program computed for two seconds
    pc::advance(1'000);
    EXPECT_GE(pc::now(), 1'990'000'000u);
    EXPECT_LE(pc::now(), 2'000'000'000u);
    EXPECT_EQ(pc::framesDone(), 139u) << "every frame of those seconds was processed";
}

// A real-time front end paused in its first poll, which takes the host's
// clock up from where the PC stands, as the window's inspector does.
class PausedAtFirstPoll : public HostClock {
public:
    bool pollInput() override {
        if (polls == 0) host = pc::now();
        return HostClock::pollInput();
    }
};

// The lag the pause came in is not made up afterwards in frames that the
// program, waiting in its one bus access, gets no turn in.
TEST(MachineRealTime, APauseDropsTheLagItCameIn) {
    testsupport::quietMachine();
    auto owned = std::make_unique<PausedAtFirstPoll>();
    PausedAtFirstPoll* clock = owned.get();
    pc::frontEnd() = std::move(owned);

    const uint64_t frames = pc::framesDone();
    clock->host = 2'000'000'000;
    pc::advance(1'000);
    EXPECT_EQ(pc::framesDone(), frames + 1) << "frames run on after the pause";
}

// A real-time front end that tells the waits at the end of a retrace from
// those a program's delay ends with between two retraces.
class RetraceWaits : public HostClock {
public:
    std::vector<uint64_t> between;
    void waitBetweenRetraces(uint64_t ns) override { between.push_back(ns); }
};

TEST(MachineRealTime, ADelayEndsBetweenRetracesAndTheHostIsWaitedForAtEach) {
    testsupport::quietMachine();
    auto owned = std::make_unique<RetraceWaits>();
    RetraceWaits* clock = owned.get();
    pc::frontEnd() = std::move(owned);

    const uint64_t start = pc::now(), frames = pc::framesDone();
    pc::advance(100'000'000);
    EXPECT_EQ(clock->between, std::vector<uint64_t>{start + 100'000'000});
    const uint64_t retraces = pc::framesDone() - frames;
    ASSERT_EQ(clock->waits.size(), retraces) << "one wait at the end of each retrace";
    for (uint64_t k = 0; k < retraces; ++k)
        EXPECT_EQ(clock->waits[k], textRetraceEnd(frames + k)) << "retrace " << frames + k;
}

}  // namespace
