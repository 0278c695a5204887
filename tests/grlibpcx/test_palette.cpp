// Graphics Controller set-up, the DAC colour registers and the fades, seen
// through the port writes they make and the adapter state they leave.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "bgi.h"
#include "dac_support.h"
#include "dos.h"
#include "grlibpcx.h"
#include "machine/clock.h"
#include "machine/frames.h"
#include "machine/machine.h"
#include "machine/timing.h"
#include "machine_fixture.h"
#include "runtime/console.h"
#include "runtime/heap.h"
#include "trace/trace.h"
#include "vga/vga.h"

namespace {

using namespace dactest;
using PortValue = std::pair<uint16_t, uint8_t>;

void startTrace() {
    pc::trace().portTrace.clear();
    pc::trace().tracing = true;
}

std::vector<PortValue> tracedWrites() {
    std::vector<PortValue> writes;
    for (const pc::PortWrite& w : pc::trace().portTrace) writes.emplace_back(w.port, w.value);
    return writes;
}

// One load of DAC registers: the write index, then the components written to
// 0x3C9 with the emulated time of each.
struct DacLoad {
    uint8_t first;
    std::vector<uint8_t> bytes;
    std::vector<uint64_t> ns;
};

std::vector<DacLoad> dacLoads() {
    std::vector<DacLoad> loads;
    for (const pc::PortWrite& w : pc::trace().portTrace) {
        if (w.port == pc::dacWriteIndexPort) loads.push_back({w.value, {}, {}});
        if (w.port == pc::dacDataPort && !loads.empty()) {
            loads.back().bytes.push_back(w.value);
            loads.back().ns.push_back(w.ns);
        }
    }
    return loads;
}

// The load begins in the vertical retrace (lines 490-491) of one frame and
// ends in that frame's vertical blanking: on the ISA bus 64 registers, 193
// port writes, take longer than the 64 us pulse, never into the picture.
// Returns that frame.
uint64_t frameOfLoad(const DacLoad& load) {
    const pc::BeamPosition first = pc::beamAt(load.ns.front());
    EXPECT_TRUE(first.line == 490 || first.line == 491) << "line " << first.line;
    for (uint64_t ns : load.ns) {
        const pc::BeamPosition beam = pc::beamAt(ns);
        EXPECT_EQ(beam.frame, first.frame);
        EXPECT_GE(beam.line, 490u);
    }
    return first.frame;
}

void expectConsecutiveFrames(const std::vector<DacLoad>& loads) {
    for (size_t k = 0; k < loads.size(); ++k) {
        ASSERT_FALSE(loads[k].ns.empty());
        EXPECT_EQ(frameOfLoad(loads[k]), frameOfLoad(loads[0]) + k) << "load " << k;
    }
}

std::vector<int8_t> defaultTable() {
    std::vector<int8_t> table;
    for (int i = 0; i < 64; ++i)
        for (uint8_t c : modeSetColour(i)) table.push_back(static_cast<int8_t>(c));
    return table;
}

const std::string noMemoryMessage =
    "\n\x8D\xA5 \xE5\xA2\xA0\xE2\xA0\xA5\xE2 \xAF\xA0\xAC\xEF\xE2\xA8!\n";

class Palette : public testsupport::Mode12 {
protected:
    void SetUp() override {
        testsupport::Mode12::SetUp();
        grlibpcx::op = 0;
    }
};

// ---- Graphics Controller ---------------------------------------------------

TEST_F(Palette, OpenScreenWritesSetResetEnableAndFunction) {
    struct Case {
        int8_t op;
        uint8_t col;
        uint8_t dataRotate;
    };
    const Case cases[] = {{0, 1, 0x00}, {1, 7, 0x08}, {2, 15, 0x10}, {3, 5, 0x18}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.op});
        grlibpcx::op = c.op;
        startTrace();
        grlibpcx::openScreen(c.col);
        const std::vector<PortValue> expected = {{0x3CE, 0}, {0x3CF, c.col},
                                                 {0x3CE, 1}, {0x3CF, 0x0F},
                                                 {0x3CE, 3}, {0x3CF, c.dataRotate}};
        EXPECT_EQ(tracedWrites(), expected);
        EXPECT_EQ(grlibpcx::op, c.op);
    }
}

TEST_F(Palette, CloseScreenWritesBitMaskEnableAndOpItself) {
    for (int8_t op : std::array<int8_t, 2>{0, 3}) {
        SCOPED_TRACE(int{op});
        grlibpcx::op = op;
        startTrace();
        grlibpcx::closeScreen();
        const std::vector<PortValue> expected = {{0x3CE, 8}, {0x3CF, 0xFF}, {0x3CE, 1},
                                                 {0x3CF, 0}, {0x3CE, 3},    {0x3CF, uint8_t(op)}};
        EXPECT_EQ(tracedWrites(), expected);
    }
}

// After openScreen every plane takes Set/Reset: any CPU byte writes the colour.
TEST_F(Palette, OpenScreenMakesWritesTheColour) {
    grlibpcx::openScreen(5);
    dos::pokeb(0xA000, 100, 0x3C);
    const std::array<uint8_t, 4> expected = {0xFF, 0x00, 0xFF, 0x00};  // 5 = planes 0 and 2
    for (int p = 0; p < 4; ++p) EXPECT_EQ(vga().planes[p][100], expected[p]) << "plane " << p;
}

TEST_F(Palette, ResetSequenceLeavesPlainWrites) {
    for (auto [index, value] : {PortValue{0, 0x0A}, {1, 0x05}, {3, 0x13}, {8, 0x3C}}) {
        dos::outportb(0x3CE, static_cast<uint8_t>(index));
        dos::outportb(0x3CF, value);
    }
    grlibpcx::op = 2;

    grlibpcx::resetWrites();

    EXPECT_EQ(grlibpcx::op, 0);
    const pc::GraphicsController& gc = vga().graphics;
    EXPECT_EQ(gc.setReset, 1);
    EXPECT_EQ(gc.enableSetReset, 0);
    EXPECT_EQ(gc.dataRotate, 0);
    EXPECT_EQ(gc.bitMask, 0xFF);
    dos::pokeb(0xA000, 7, 0xA5);
    for (int p = 0; p < 4; ++p) EXPECT_EQ(vga().planes[p][7], 0xA5) << "plane " << p;
}

// ---- Colour registers --------------------------------------------------------

TEST_F(Palette, SetOverscan) {
    for (int8_t i : std::array<int8_t, 3>{9, 0, -1}) {
        grlibpcx::setOverscan(i);
        EXPECT_EQ(vga().attribute.overscanColor, static_cast<uint8_t>(i));
        EXPECT_EQ(vga().attribute.index, 0x20);
    }
}

TEST_F(Palette, GetColorReadsABlockAndWraps) {
    for (int i = 0; i < 256; ++i) vga().dac.rgb[i] = marker(i);
    std::array<int8_t, 15> buffer{};
    buffer.fill(-1);
    grlibpcx::getColor(buffer.data(), 254, 4);
    const int registers[] = {254, 255, 0, 1};
    for (int n = 0; n < 4; ++n)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(buffer[3 * n + c], marker(registers[n])[c]) << registers[n];
    for (int k = 12; k < 15; ++k) EXPECT_EQ(buffer[k], -1);
}

// setColor goes through the palette registers: colour 6 is remapped first.
TEST_F(Palette, SetColorShiftsTheSixteenColoursIntoTheirRegisters) {
    dos::int86(0x10, 0x1000, 0x3006);  // palette register 6 -> DAC 48
    uint8_t table[48];
    for (int c = 0; c < 16; ++c) {
        table[3 * c] = static_cast<uint8_t>(16 * c + 3);
        table[3 * c + 1] = static_cast<uint8_t>(255 - 16 * c);
        table[3 * c + 2] = static_cast<uint8_t>(5 * c);
    }
    table[18] = 255, table[19] = 4, table[20] = 3;
    grlibpcx::setColor(table);

    EXPECT_EQ(vga().dac.rgb[48], (Rgb{63, 1, 0}));
    EXPECT_EQ(vga().dac.rgb[20], modeSetColour(20));
    const int dacOfColour[16] = {0, 1, 2, 3, 4, 5, 48, 7, 56, 57, 58, 59, 60, 61, 62, 63};
    for (int c = 0; c < 16; ++c) {
        const Rgb expected = {uint8_t(table[3 * c] / 4), uint8_t(table[3 * c + 1] / 4),
                              uint8_t(table[3 * c + 2] / 4)};
        EXPECT_EQ(vga().dac.rgb[dacOfColour[c]], expected) << "colour " << c;
    }
}

TEST_F(Palette, SetColorOneSetsTheRegisterOfOneColour) {
    dos::int86(0x10, 0x1000, 0x2A09);  // palette register 9 -> DAC 42
    grlibpcx::setColorOne(9, 10, 20, 63);
    EXPECT_EQ(vga().dac.rgb[42], (Rgb{10, 20, 63}));
    EXPECT_EQ(vga().dac.rgb[57], modeSetColour(57));
    grlibpcx::setColorOne(15, 1, 2, 3);
    EXPECT_EQ(vga().dac.rgb[63], (Rgb{1, 2, 3}));
}

// The load waits for the next start of a vertical retrace; one under way is let pass.
TEST_F(Palette, SetColor256LoadsAtTheStartOfTheNextRetrace) {
    struct Case {
        uint32_t line;
        uint64_t frame;
    };
    const Case cases[] = {{0, 5},   {100, 5}, {479, 5}, {480, 5}, {489, 5},
                          {490, 6}, {491, 6}, {492, 6}, {524, 6}};
    const std::vector<int8_t> table = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        testsupport::quietMachine();
        testsupport::setVideoMode(0x12);
        pc::advanceTo(pc::lineStart(5, c.line));
        startTrace();
        grlibpcx::setColor256(table.data(), 255, 3);
        const std::vector<DacLoad> loads = dacLoads();
        ASSERT_EQ(loads.size(), 1u);
        EXPECT_EQ(loads[0].first, 255);
        EXPECT_EQ(loads[0].bytes, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
        EXPECT_EQ(frameOfLoad(loads[0]), c.frame);
        EXPECT_EQ(vga().dac.rgb[255], (Rgb{1, 2, 3}));
        EXPECT_EQ(vga().dac.rgb[1], (Rgb{7, 8, 9}));
    }
}

// ---- Fades --------------------------------------------------------------------

// One component falling to 0 in 30 steps, worked out by hand: increment
// -16v / 30 truncated, running value 16v + k * increment, shown >> 4.
const std::array<uint8_t, 30> fall63 = {60, 58, 56, 54, 52, 50, 48, 46, 44, 42, 40, 38, 36, 34, 32,
                                        30, 27, 25, 23, 21, 19, 17, 15, 13, 11, 9,  7,  5,  3,  1};
const std::array<uint8_t, 30> fall42 = {40, 39, 37, 36, 35, 33, 32, 31, 29, 28, 26, 25, 24, 22, 21,
                                        20, 18, 17, 15, 14, 13, 11, 10, 9,  7,  6,  4,  3,  2,  0};
const std::array<uint8_t, 30> fall21 = {20, 19, 18, 18, 17, 16, 16, 15, 14, 14, 13, 12, 12, 11, 10,
                                        10, 9,  8,  7,  7,  6,  5,  5,  4,  3,  3,  2,  1,  1,  0};

uint8_t fallingValue(uint8_t from, size_t step) {
    switch (from) {
    case 63: return fall63[step];
    case 42: return fall42[step];
    case 21: return fall21[step];
    default: return 0;
    }
}

TEST_F(Palette, ScreenOffFadesTheSixtyFourRegistersOverThirtyOneFrames) {
    for (int i = 64; i < 256; ++i) vga().dac.rgb[i] = marker(i);
    startTrace();
    EXPECT_EQ(grlibpcx::screenOff(30), 0);

    const std::vector<DacLoad> loads = dacLoads();
    ASSERT_EQ(loads.size(), 31u);
    expectConsecutiveFrames(loads);
    for (size_t k = 0; k < loads.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "load " << k);
        EXPECT_EQ(loads[k].first, 0);
        ASSERT_EQ(loads[k].bytes.size(), 192u);
        for (int r = 0; r < 64; ++r)
            for (int c = 0; c < 3; ++c) {
                const uint8_t expected = k < 30 ? fallingValue(modeSetColour(r)[c], k) : 0;
                EXPECT_EQ(loads[k].bytes[3 * r + c], expected) << "DAC " << r << " component " << c;
            }
    }
    for (int i = 0; i < 64; ++i) EXPECT_EQ(vga().dac.rgb[i], (Rgb{0, 0, 0})) << i;
    for (int i = 64; i < 256; ++i) EXPECT_EQ(vga().dac.rgb[i], marker(i)) << i;
    EXPECT_EQ(pc::heap().nearInUse, 0u);
}

TEST_F(Palette, ScreenOffStartsFromThePresentColours) {
    for (int i = 0; i < 64; ++i) vga().dac.rgb[i] = marker(i + 100);
    startTrace();
    EXPECT_EQ(grlibpcx::screenOff(2), 0);
    const std::vector<DacLoad> loads = dacLoads();
    ASSERT_EQ(loads.size(), 3u);
    // Step 1 of 2: the running value 16v - 8v, shown >> 4, is v / 2 rounded down.
    for (int r = 0; r < 64; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(loads[0].bytes[3 * r + c], marker(r + 100)[c] / 2);
    for (size_t k = 1; k < 3; ++k)
        EXPECT_EQ(loads[k].bytes, std::vector<uint8_t>(192, 0)) << "load " << k;
}

TEST_F(Palette, ScreenOnFadesInFromBlackWhateverTheDacHolds) {
    for (int i = 0; i < 256; ++i) vga().dac.rgb[i] = marker(i);
    const std::vector<int8_t> target = defaultTable();
    startTrace();
    EXPECT_EQ(grlibpcx::screenOn(target.data(), 2), 0);
    const std::vector<DacLoad> loads = dacLoads();
    ASSERT_EQ(loads.size(), 3u);
    expectConsecutiveFrames(loads);
    // Step 1 of 2 from 0: 8v >> 4; 0, 21, 42, 63 show 0, 10, 21, 31.
    const auto half = [](uint8_t v) -> uint8_t {
        return v == 63 ? 31 : v == 42 ? 21 : v == 21 ? 10 : 0;
    };
    for (int r = 0; r < 64; ++r)
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(loads[0].bytes[3 * r + c], half(modeSetColour(r)[c]));
            EXPECT_EQ(loads[1].bytes[3 * r + c], modeSetColour(r)[c]);
            EXPECT_EQ(loads[2].bytes[3 * r + c], modeSetColour(r)[c]);
        }
    for (int i = 64; i < 256; ++i) EXPECT_EQ(vga().dac.rgb[i], marker(i)) << i;
}

TEST_F(Palette, StepsAreClampedToOneThroughSixtyThree) {
    struct Case {
        int16_t st;
        size_t loads;
    };
    const Case cases[] = {{0, 2}, {-5, 2}, {1, 2}, {2, 3}, {63, 64}, {64, 64}, {100, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.st);
        testsupport::setVideoMode(0x12);
        startTrace();
        EXPECT_EQ(grlibpcx::screenOff(c.st), 0);
        const std::vector<DacLoad> loads = dacLoads();
        EXPECT_EQ(loads.size(), c.loads);
        expectConsecutiveFrames(loads);
        if (c.loads == 2) {
            // The whole difference in the one step.
            EXPECT_EQ(loads[0].bytes, std::vector<uint8_t>(192, 0));
        }
    }
}

// An increment that truncates to 0 counts as rising: 2 -> 0 drops to the
// target at once, 0 -> 2 only arrives with the final load.
TEST_F(Palette, SmallDifferencesOverSixtyThreeSteps) {
    const int8_t colOld[3] = {2, 0, 5};
    const int8_t col[3] = {0, 2, 5};
    startTrace();
    EXPECT_EQ(grlibpcx::screenPal(col, colOld, 63, 100, 1), 0);
    const std::vector<DacLoad> loads = dacLoads();
    ASSERT_EQ(loads.size(), 64u);
    expectConsecutiveFrames(loads);
    for (size_t k = 0; k < 64; ++k) {
        EXPECT_EQ(loads[k].first, 100);
        const std::vector<uint8_t> expected = {0, static_cast<uint8_t>(k < 63 ? 0 : 2), 5};
        EXPECT_EQ(loads[k].bytes, expected) << "load " << k;
    }
    EXPECT_EQ(vga().dac.rgb[100], (Rgb{0, 2, 5}));
}

TEST_F(Palette, RisingTruncatedIncrementEndsExactlyOnTheTarget) {
    const int8_t colOld[3] = {0, 10, 63};
    const int8_t col[3] = {63, 12, 62};
    startTrace();
    EXPECT_EQ(grlibpcx::screenPal(col, colOld, 30, 7, 1), 0);
    const std::vector<DacLoad> loads = dacLoads();
    ASSERT_EQ(loads.size(), 31u);
    // 0 -> 63: increment 1008 / 30 = 33, step 30 shows 990 >> 4 = 61.
    // 10 -> 12: increment 32 / 30 = 1, step 30 shows (160 + 30) >> 4 = 11.
    // 63 -> 62: increment -16 / 30 = 0, so at the target from step 1.
    EXPECT_EQ(loads[0].bytes, (std::vector<uint8_t>{2, 10, 62}));
    EXPECT_EQ(loads[29].bytes, (std::vector<uint8_t>{61, 11, 62}));
    EXPECT_EQ(loads[30].bytes, (std::vector<uint8_t>{63, 12, 62}));
}

TEST_F(Palette, NoMemoryPrintsTheMessageAndLeavesTheDac) {
    const std::vector<int8_t> target = defaultTable();
    const std::vector<int8_t> black(192, 0);
    struct Case {
        const char* name;
        uint64_t budget;
        int16_t (*fade)(const std::vector<int8_t>&, const std::vector<int8_t>&);
        int16_t result;
    };
    const auto pal = [](const std::vector<int8_t>& col, const std::vector<int8_t>& old) {
        return grlibpcx::screenPal(col.data(), old.data(), 30, 0, 64);
    };
    const auto on = [](const std::vector<int8_t>& col, const std::vector<int8_t>&) {
        return grlibpcx::screenOn(col.data(), 30);
    };
    const auto off = [](const std::vector<int8_t>&, const std::vector<int8_t>&) {
        return grlibpcx::screenOff(30);
    };
    // Needs: screenPal 192 + 384 + 384 bytes; screenOn 192 more, screenOff 384 more.
    const Case cases[] = {
        {"screenPal", 0, pal, 1},    {"screenPal", 191, pal, 1}, {"screenPal", 575, pal, 1},
        {"screenPal", 959, pal, 1},  {"screenPal", 960, pal, 0}, {"screenOn", 0, on, 1},
        {"screenOn", 191, on, 1},    {"screenOn", 383, on, 1},   {"screenOn", 767, on, 1},
        {"screenOn", 1151, on, 1},   {"screenOn", 1152, on, 0},  {"screenOff", 0, off, 1},
        {"screenOff", 383, off, 1},  {"screenOff", 575, off, 1}, {"screenOff", 767, off, 1},
        {"screenOff", 1343, off, 1}, {"screenOff", 1344, off, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " budget " << c.budget);
        testsupport::quietMachine();
        testsupport::setVideoMode(0x12);
        for (int i = 0; i < 64; ++i) vga().dac.rgb[i] = marker(i);
        const auto before = vga().dac.rgb;
        pc::heap().nearBudget = c.budget;
        startTrace();
        EXPECT_EQ(c.fade(target, black), c.result);
        EXPECT_EQ(pc::heap().nearInUse, 0u);
        EXPECT_EQ(pc::heap().nearBudget, c.budget);
        if (c.result == 1) {
            EXPECT_EQ(pc::console().bytes, noMemoryMessage);
            const std::string text = pc::cp866ToUtf8(pc::console().bytes);
            EXPECT_EQ(text, "\nНе хватает памяти!\n");
            EXPECT_EQ(vga().dac.rgb, before);
            EXPECT_TRUE(dacLoads().empty());
        } else {
            EXPECT_EQ(pc::console().bytes, "");
            EXPECT_EQ(dacLoads().size(), 31u);
        }
    }
}

}  // namespace
