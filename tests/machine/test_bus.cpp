// The bus's time on each machine: what an access to the adapter costs
// (display memory, ports, a 16-bit access as two bytes), that ordinary
// memory costs nothing, the times in the port trace; and polling Input
// Status 1 as programs do, exact to one read.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "dos.h"
#include "frames_support.h"
#include "machine/bus.h"
#include "machine/clock.h"
#include "machine/costs.h"
#include "machine/frames.h"
#include "machine/machine.h"
#include "machine/timing.h"
#include "machine_fixture.h"
#include "trace/trace.h"

namespace {

// ---- What each access costs ---------------------------------------------------

struct AccessCase {
    const char* what;
    std::function<void()> access;
    uint64_t isaNs, localNs, instantNs;  // what it takes on each machine
};

const std::vector<AccessCase>& accessCases() {
    static const std::vector<AccessCase> cases = {
        {"display memory byte read", [] { dos::peekb(0xA000, 100); }, 720, 150, 0},
        {"display memory byte write", [] { dos::pokeb(0xA000, 100, 0x5A); }, 720, 150, 0},
        {"display memory word read", [] { dos::peek(0xA000, 100); }, 1440, 300, 0},
        {"display memory word write", [] { dos::poke(0xA000, 100, 0x1234); }, 1440, 300, 0},
        {"port byte write", [] { dos::outportb(0x3CE, 8); }, 720, 180, 0},
        {"port byte read", [] { dos::inportb(0x3CF); }, 720, 180, 0},
        {"port word write", [] { dos::outport(0x3C4, 0x0F02); }, 1440, 360, 0},
        {"port word read", [] { dos::inport(0x3C4); }, 1440, 360, 0},
        {"Input Status 1 read", [] { dos::inportb(0x3DA); }, 720, 180, 1000},
        {"a read-then-write of a driver's putimage",
         [] {
             dos::peekb(0xA000, 5);
             dos::pokeb(0xA000, 5, 0x0F);
         },
         1440, 300, 0},
        {"a run of three read-then-writes",
         [] {
             const uint8_t values[] = {0x0F, 0xF0, 0x55};
             pc::memoryReadThenWrite(0xA000, 5, values, 3);
         },
         3 * 1440, 3 * 300, 0},
        {"a DAC register set through the video BIOS (0x3C8, then 3 x 0x3C9)",
         [] { dos::int86(0x10, 0x1010, 7, 0x1020, 0x3000); }, 4 * 720, 4 * 180, 0},
        {"BIOS data area word read and write", [] { dos::poke(0x40, 0x4A, dos::peek(0x40, 0x4A)); },
         0, 0, 0},
        {"memory nothing answers", [] { dos::peekb(0xB000, 0); }, 0, 0, 0},
    };
    return cases;
}

class BusCost : public testsupport::Mode12,
                public ::testing::WithParamInterface<std::tuple<size_t, pc::BusModel>> {};

TEST_P(BusCost, AnAccessTakesItsTimeOnTheMachinesBus) {
    const AccessCase& c = accessCases()[std::get<0>(GetParam())];
    const pc::BusModel bus = std::get<1>(GetParam());
    pc::machine().config.bus = bus;
    const uint64_t expected = bus == pc::BusModel::isa     ? c.isaNs
                              : bus == pc::BusModel::local ? c.localNs
                                                           : c.instantNs;
    const uint64_t before = pc::now();
    c.access();
    EXPECT_EQ(pc::now() - before, expected) << c.what;
}

std::string busName(pc::BusModel bus) {
    return bus == pc::BusModel::isa ? "isa" : bus == pc::BusModel::local ? "local" : "instant";
}

INSTANTIATE_TEST_SUITE_P(
    EveryMachine, BusCost,
    ::testing::Combine(::testing::Range<size_t>(0, accessCases().size()),
                       ::testing::Values(pc::BusModel::isa, pc::BusModel::local,
                                         pc::BusModel::instant)),
    [](const ::testing::TestParamInfo<std::tuple<size_t, pc::BusModel>>& param) {
        std::string name;
        for (const char* p = accessCases()[std::get<0>(param.param)].what; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
        return name + "_" + busName(std::get<1>(param.param));
    });

TEST(MachineSettings, TheValuesNameTheMachinesAndTheWaysOfMakingThePicture) {
    EXPECT_EQ(pc::busModelNamed("isa"), pc::BusModel::isa);
    EXPECT_EQ(pc::busModelNamed("local"), pc::BusModel::local);
    EXPECT_EQ(pc::busModelNamed("instant"), pc::BusModel::instant);
    for (const char* other : {"", "ISA", "pci", "isa ", "vlb"})
        EXPECT_FALSE(pc::busModelNamed(other)) << other;
    EXPECT_EQ(pc::scanOutModeNamed("beam"), pc::ScanOutMode::beam);
    EXPECT_EQ(pc::scanOutModeNamed("frame"), pc::ScanOutMode::frame);
    for (const char* other : {"", "Beam", "frames", "line"})
        EXPECT_FALSE(pc::scanOutModeNamed(other)) << other;
}

// A run of read-then-writes is those accesses byte by byte: over three
// frames, XORed with the latches under a Bit Mask, the screen's pictures,
// display memory and the clock come out the same, and so do the counts of
// accesses while they are counted.
struct RunOutcome {
    uint64_t ns, frames, framesOfTheRun, presented, reads, writes;
    std::array<std::array<uint8_t, pc::planeSize>, 4> planes;
    std::vector<uint32_t> rgb;
};

RunOutcome readThenWriteRun(bool byteByByte, bool counted) {
    testsupport::quietMachine();
    testsupport::openGraphics();
    pc::countAccesses(counted);
    pc::writeGraphics(pc::gc::dataRotate, 0x18);  // XOR with the latches
    pc::writeGraphics(pc::gc::bitMask, 0x3C);
    std::vector<uint8_t> values(38'400 - 1000);
    for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<uint8_t>(i * 7 + i / 80);
    constexpr uint16_t offset = 1000;
    const auto count = static_cast<int>(values.size());
    const uint64_t framesBefore = pc::framesDone();
    if (byteByByte) {
        for (int i = 0; i < count; ++i) {
            pc::memoryRead(0xA000, static_cast<uint16_t>(offset + i));
            pc::memoryWrite(0xA000, static_cast<uint16_t>(offset + i), values[i]);
        }
    } else {
        pc::memoryReadThenWrite(0xA000, offset, values.data(), count);
    }
    const uint64_t framesOfTheRun = pc::framesDone() - framesBefore;
    pc::advance(40'000'000);  // the last of it shown
    const pc::Trace& t = pc::trace();
    return {pc::now(),         pc::framesDone(),     framesOfTheRun,
            t.framesPresented, t.displayMemoryReads, t.displayMemoryWrites,
            pc::vga().planes,  pc::screen().rgb};
}

TEST(ReadThenWriteRun, IsTheAccessesByteByByte) {
    for (const bool counted : {false, true}) {
        const RunOutcome run = readThenWriteRun(false, counted);
        const RunOutcome bytes = readThenWriteRun(true, counted);
        EXPECT_EQ(run.ns, bytes.ns) << counted;
        EXPECT_GE(run.framesOfTheRun, 3u) << "the run spans frames";
        EXPECT_EQ(run.frames, bytes.frames);
        EXPECT_EQ(run.presented, bytes.presented);
        EXPECT_EQ(run.reads, bytes.reads);
        EXPECT_EQ(run.writes, bytes.writes);
        EXPECT_EQ(run.reads, counted ? 37'400u : 0u);
        EXPECT_TRUE(run.planes == bytes.planes) << "display memory";
        EXPECT_TRUE(run.rgb == bytes.rgb) << "the picture shown";
    }
}

// A write takes effect at the end of its bus cycle, and the trace says when.
using PortTrace = testsupport::Mode12;

TEST_F(PortTrace, CarriesEachWritesTimeWithItsCost) {
    pc::machine().config.bus = pc::BusModel::isa;
    pc::Trace& m = pc::trace();
    m.tracing = true;
    m.portTrace.clear();
    const uint64_t start = pc::now();
    dos::outport(0x3CE, 0xFF08);
    dos::pokeb(0xA000, 0, 1);
    dos::outportb(0x3C6, 0xFF);
    ASSERT_EQ(m.portTrace.size(), 3u);
    EXPECT_EQ(m.portTrace[0].ns, start + 720);
    EXPECT_EQ(m.portTrace[1].ns, start + 1440);
    EXPECT_EQ(m.portTrace[2].ns, start + 1440 + 720 + 720);
}

// ---- Polling Input Status 1 ---------------------------------------------------

uint8_t status() { return dos::inportb(0x3DA); }

uint64_t dotNs(uint64_t frame, uint32_t line, uint32_t dot = 0) {
    return testsupport::mode12DotNs(frame, line, dot);
}

class Polling : public testsupport::Mode12, public ::testing::WithParamInterface<pc::BusModel> {
protected:
    void SetUp() override {
        testsupport::Mode12::SetUp();
        pc::machine().config.bus = GetParam();
        readNs = pc::busTiming(GetParam()).statusReadNs;
        frame = pc::framesDone() + 2;
    }
    // The loop ended within one read of the edge at `edgeNs`.
    void expectJustAfter(uint64_t edgeNs, const char* what) {
        EXPECT_GE(pc::now(), edgeNs) << what;
        EXPECT_LT(pc::now(), edgeNs + readNs) << what;
    }
    uint64_t readNs = 0;
    uint64_t frame = 0;
};

// Waiting for the horizontal blanking at the end of a line: bit 0 is 0 on
// dots 0-639 and rises at dot 640.
TEST_P(Polling, TheHorizontalBlankingIdiomReturnsAtTheEndOfTheLine) {
    for (uint32_t line : {0u, 100u, 479u}) {
        pc::advanceTo(dotNs(frame, line, 10));
        while (status() & 1) {
        }
        while (!(status() & 1)) {
        }
        expectJustAfter(dotNs(frame, line, 640), "bit 0 rises at dot 640");
        ++frame;
    }
    // Started in the blanking at the end of line 100: the next line's.
    pc::advanceTo(dotNs(frame, 100, 700));
    while (status() & 1) {
    }
    expectJustAfter(dotNs(frame, 101, 0), "bit 0 falls at the next line");
    while (!(status() & 1)) {
    }
    expectJustAfter(dotNs(frame, 101, 640), "and rises at its dot 640");
}

TEST_P(Polling, TheVerticalIdiomsLandOnLines490And492) {
    pc::advanceTo(dotNs(frame, 100, 0));
    while (status() & 8) {
    }
    while (!(status() & 8)) {
    }
    expectJustAfter(dotNs(frame, 490, 0), "the retrace begins");
    while (!(status() & 8)) {
    }
    while (status() & 8) {
    }
    expectJustAfter(dotNs(frame, 492, 0), "the retrace ends");
    // From inside a retrace, the start of the next one.
    pc::advanceTo(dotNs(frame + 1, 491, 0));
    while (status() & 8) {
    }
    while (!(status() & 8)) {
    }
    expectJustAfter(dotNs(frame + 2, 490, 0), "a retrace under way is let pass");
}

// A tight loop of reads over several frames: the reads that see each bit
// are as many as the time the bit is set allows. Bit 0 is set on 160 of
// the 800 dots of the 480 displayed lines and on all 45 others, bit 3 on
// 2 of the 525 lines.
TEST_P(Polling, TheShareOfReadsThatSeeEachBitMatchesTheTiming) {
    pc::advanceTo(dotNs(frame, 0, 0));
    const uint64_t end = dotNs(frame + 10, 0, 0);
    uint64_t reads = 0, displayDisabled = 0, retrace = 0;
    while (pc::now() < end) {
        const uint8_t s = status();
        ++reads;
        displayDisabled += s & 1;
        retrace += (s >> 3) & 1;
    }
    EXPECT_EQ(reads, (end - dotNs(frame, 0, 0) + readNs - 1) / readNs);
    const double shareDisabled = (45.0 * 800 + 480.0 * 160) / (525.0 * 800);
    const double shareRetrace = 2.0 / 525;
    const auto share = [&](uint64_t n) {
        return static_cast<double>(n) / static_cast<double>(reads);
    };
    EXPECT_NEAR(share(displayDisabled), shareDisabled, 0.002);
    EXPECT_NEAR(share(retrace), shareRetrace, 0.0002);
}

INSTANTIATE_TEST_SUITE_P(EveryMachine, Polling,
                         ::testing::Values(pc::BusModel::isa, pc::BusModel::local,
                                           pc::BusModel::instant),
                         [](const ::testing::TestParamInfo<pc::BusModel>& param) {
                             return busName(param.param);
                         });

// A real-time front end whose host clock stands still: a program that only
// polls runs ahead of it by at most a frame, made to wait at the end of each
// retrace, and the clock looks at the host only at the retraces.
class StillHost : public pc::FrontEnd {
public:
    std::vector<uint64_t> waits;
    int looks = 0;
    void present(const pc::Frame&) override {}
    bool pollInput() override { return true; }
    void waitUntil(uint64_t ns) override { waits.push_back(ns); }
    bool realTime() const override { return true; }
    uint64_t hostNow() const override {
        ++const_cast<StillHost*>(this)->looks;
        return 0;
    }
};

TEST(PollingInRealTime, TheEmulatedClockWaitsForTheHostAtEveryRetrace) {
    testsupport::quietMachine();
    auto owned = std::make_unique<StillHost>();
    StillHost& host = *owned;
    pc::frontEnd() = std::move(owned);
    pc::advance(1);  // the clock sees the front end
    const uint64_t start = pc::now();
    const uint64_t frame = 14'268'060;  // the text mode the PC starts in: 70.09 Hz
    uint64_t reads = 0;
    while (pc::now() < start + 100'000'000) {
        status();
        ++reads;
    }
    ASSERT_GE(host.waits.size(), 5u);
    uint64_t previous = start;
    for (uint64_t wait : host.waits) {
        EXPECT_LE(wait - previous, frame + 720u) << "the clock ran ahead of the host";
        previous = wait;
    }
    // At the start and at the end of each of the 7 or 8 retraces.
    EXPECT_LE(host.looks, 2 * 8) << "looked at the host's clock " << host.looks << " times for "
                                 << reads << " reads";
}

// A front end that draws when it takes input, as the mouse driver's pointer
// does when the host mouse moves: its bus time passes inside the clock's
// retrace, and no retrace is lost or taken twice.
class DrawingFrontEnd : public pc::FrontEnd {
public:
    int presented = 0;
    uint8_t value = 1;  // the screen is black: each drawing changes it
    void present(const pc::Frame&) override { ++presented; }
    bool pollInput() override {
        for (int i = 0; i < 100; ++i)
            dos::pokeb(0xA000, static_cast<uint16_t>(80 * 200 + i), value);
        ++value;
        return true;
    }
    void waitUntil(uint64_t) override {}
    bool realTime() const override { return false; }
};

TEST(DrawingWhileTakingInput, EveryRetraceIsTakenOnceAndEachDrawingShows) {
    testsupport::quietMachine();
    testsupport::setVideoMode(0x12);
    auto owned = std::make_unique<DrawingFrontEnd>();
    DrawingFrontEnd& frontEnd = *owned;
    pc::frontEnd() = std::move(owned);
    const uint64_t frames = pc::framesDone();
    const uint64_t target = pc::now() + 1'000'000'000;
    pc::advanceTo(target);
    EXPECT_EQ(pc::now(), target) << "the drawings' time ends before the target";
    EXPECT_EQ(pc::framesDone() - frames, 60u);
    EXPECT_GE(frontEnd.presented, 59) << "each frame shows the drawing made at the retrace before";
}

}  // namespace
