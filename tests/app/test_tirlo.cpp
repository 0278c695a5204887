// TIRLO run headless with a deterministic clock, checked frame by frame
// against the sprite sheet decoded by a plain reference decoder.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <vector>

#include "bios/keyboard.h"
#include "machine/clock.h"
#include "machine/costs.h"
#include "machine/frames.h"
#include "machine/machine.h"
#include "machine/timing.h"
#include "machine_fixture.h"
#include "runtime/console.h"
#include "runtime/heap.h"
#include "runtime/runtime.h"
#include "scratch_dir.h"
#include "tirlo.h"
#include "trace/trace.h"

namespace {

constexpr int sheetWidth = 396, sheetHeight = 183;
constexpr int frameW = 66, frameH = 61, frameX = 280, frameY = 180;
constexpr uint8_t defaultPalette[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

// The sheet's pixels as colour numbers, decoded straight from the PCX bytes.
std::vector<uint8_t> referenceSheet() {
    std::vector<uint8_t> pixels(sheetWidth * sheetHeight, 0);
    const uint8_t* p = tirlo::tir + 128;
    std::vector<uint8_t> line(200);
    for (int y = 0; y < sheetHeight; ++y) {
        size_t n = 0;
        while (n < line.size()) {
            uint8_t count = 1, value = *p++;
            if ((value & 0xC0) == 0xC0) count = value & 0x3F, value = *p++;
            for (; count && n < line.size(); --count) line[n++] = value;
        }
        for (int x = 0; x < sheetWidth; ++x)
            for (int plane = 0; plane < 4; ++plane)
                if (line[plane * 50 + x / 8] & (0x80 >> x % 8))
                    pixels[y * sheetWidth + x] |= 1 << plane;
    }
    return pixels;
}

uint8_t framePixel(const std::vector<uint8_t>& sheet, int frame, int x, int y) {
    return sheet[(61 * (frame / 6) + y) * sheetWidth + 66 * (frame % 6) + x];
}

struct Shot {
    uint64_t ns;
    int width, height;
    std::vector<uint8_t> dacIndex;
    uint32_t groundRgb;  // the frame's top-left pixel, colour 1 while the palette is whole
};

// A front end that keeps every presented picture, types keys at given
// emulated times.
class RecordingFrontEnd : public pc::FrontEnd {
public:
    std::vector<Shot> shots;
    std::vector<std::pair<uint64_t, int>> keys;  // time, how many keystrokes

    void present(const pc::Frame& frame) override {
        const pc::Screen& s = *frame.screen;
        shots.push_back({frame.ns,
                         s.width,
                         s.height,
                         {s.dacIndex.begin(), s.dacIndex.end()},
                         s.rgb[frameY * s.width + frameX]});
    }
    bool pollInput() override {
        const uint64_t now = pc::now();
        while (!keys.empty() && keys.front().first <= now) {
            for (int i = 0; i < keys.front().second; ++i) pc::pushKey(0x39, ' ');
            keys.erase(keys.begin());
        }
        return true;
    }
    void waitUntil(uint64_t) override {}
    bool realTime() const override { return false; }
};

class Tirlo : public ::testing::Test {
protected:
    void SetUp() override { switchOn({}); }
    void switchOn(const pc::MachineConfig& config) {
        testsupport::quietMachine(config);
        auto fe = std::make_unique<RecordingFrontEnd>();
        frontEnd = fe.get();
        pc::frontEnd() = std::move(fe);
    }
    RecordingFrontEnd* frontEnd = nullptr;
};

// When each step's putimage begins: the Map Mask (SR 2) set to plane 3.
std::vector<uint64_t> stepTimes(const std::vector<pc::PortWrite>& trace) {
    std::vector<uint64_t> steps;
    for (size_t k = 1; k < trace.size(); ++k)
        if (trace[k - 1].port == 0x3C4 && trace[k - 1].value == 0x02 && trace[k].port == 0x3C5 &&
            trace[k].value == 0x08)
            steps.push_back(trace[k].ns);
    return steps;
}

// The frame a picture shows at (280, 180), or -1 (also for a picture of the
// text mode the run begins and ends in); -2 if anything outside it is not colour 0.
int shownFrame(const std::vector<uint8_t>& sheet, const Shot& shot) {
    if (shot.width != 640 || shot.height != 480) return -1;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const bool inside =
                x >= frameX && x < frameX + frameW && y >= frameY && y < frameY + frameH;
            if (!inside && shot.dacIndex[y * 640 + x] != defaultPalette[0]) return -2;
        }
    for (int f = 0; f < 18; ++f) {
        bool same = true;
        for (int y = 0; y < frameH && same; ++y)
            for (int x = 0; x < frameW && same; ++x)
                same = shot.dacIndex[(frameY + y) * 640 + frameX + x] ==
                       defaultPalette[framePixel(sheet, f, x, y)];
        if (same) return f;
    }
    return -1;
}

// On a bus without cost, with the whole picture made at the retrace, as on a
// PC whose drawing takes no time.
TEST_F(Tirlo, ShowsTheFramesInTurnEvery20msThenFadesToBlack) {
    switchOn(testsupport::instantFrames);
    frontEnd->keys = {{1'000'000'000, 1}};  // a key after one second
    pc::trace().tracing = true;
    ASSERT_EQ(tirlo::main(), 0);

    const std::vector<uint8_t> sheet = referenceSheet();
    std::vector<int> frames;
    for (const Shot& shot : frontEnd->shots) {
        const int f = shownFrame(sheet, shot);
        if (f == -1 && frames.empty()) continue;  // the cleared screen before the first frame
        if (f < 0 || shot.groundRgb != 0x0000AA) break;  // the fade has begun
        frames.push_back(f);
    }
    // One step every 20 ms and a picture every 16.7 ms: every step is seen,
    // from the first picture of the 640 x 480 mode, which is the frame after
    // the text-mode frame its mode set was made in: by then the first step
    // may have passed.
    ASSERT_GE(frames.size(), 49u);
    const int first = frames[0];
    ASSERT_LE(first, 1);
    for (size_t k = 0; k < frames.size(); ++k)
        EXPECT_EQ(frames[k], static_cast<int>((first + k) % 18)) << k;

    // Steps come 20 ms apart (and the few microseconds of the keyboard check).
    const auto& trace = pc::trace().portTrace;
    const std::vector<uint64_t> steps = stepTimes(trace);
    ASSERT_EQ(steps.size(), frames.size() + static_cast<size_t>(first));
    for (size_t k = 1; k < steps.size(); ++k)
        EXPECT_NEAR(static_cast<double>(steps[k] - steps[k - 1]), 20e6, 0.1e6) << k;

    // The fade's last load, before text mode returns, makes registers 0-63 black.
    size_t lastLoad = 0;
    for (size_t k = 0; k + 192 < trace.size(); ++k)
        if (trace[k].port == 0x3C8 && trace[k].value == 0 && trace[k + 192].port == 0x3C9 &&
            (k + 193 == trace.size() || trace[k + 193].port != 0x3C9))
            lastLoad = k;
    ASSERT_NE(lastLoad, 0u);
    for (size_t k = lastLoad + 1; k <= lastLoad + 192; ++k)
        EXPECT_EQ(trace[k].value, 0) << k - lastLoad;
    EXPECT_TRUE(pc::keyboard().buffer.empty());
}

// On the ISA bus a step is its 20 ms delay, the keyboard check, and the bus
// time of one putimage of the 66 x 61 frame: each of its 4 x 61 plane rows
// of 9 bytes read (to load the latches) and written, and the port writes
// that set up the Graphics Controller and the Sequencer.
TEST_F(Tirlo, OnTheIsaBusAStepAlsoTakesTheBusTimeOfItsPutimage) {
    switchOn({pc::BusModel::isa, pc::ScanOutMode::beam});
    frontEnd->keys = {{500'000'000, 1}};
    pc::trace().tracing = true;
    ASSERT_EQ(tirlo::main(), 0);
    const pc::BusTiming& isa = pc::busTiming(pc::BusModel::isa);
    constexpr uint64_t displayAccesses = 2 * 4 * 61 * 9;
    const auto& trace = pc::trace().portTrace;
    const std::vector<uint64_t> steps = stepTimes(trace);
    ASSERT_GE(steps.size(), 15u);
    for (size_t k = 1; k < steps.size(); ++k) {
        const auto portWrites = static_cast<uint64_t>(std::count_if(
            trace.begin(), trace.end(),
            [&](const pc::PortWrite& w) { return w.ns > steps[k - 1] && w.ns <= steps[k]; }));
        EXPECT_EQ(portWrites, 1000u) << "step " << k;
        EXPECT_EQ(steps[k] - steps[k - 1], 20'000'000 + pc::keyboardCallNs +
                                               displayAccesses * isa.displayMemoryNs +
                                               portWrites * isa.portNs)
            << "step " << k;
    }
}

TEST_F(Tirlo, FadeLoadsRegisters0To63On31ConsecutiveFrames) {
    frontEnd->keys = {{200'000'000, 1}};
    pc::trace().tracing = true;
    ASSERT_EQ(tirlo::main(), 0);

    // A load is the write index 0 on 0x3C8 and then 192 components on 0x3C9.
    std::vector<uint64_t> loadFrames;
    const auto& trace = pc::trace().portTrace;
    for (size_t k = 0; k < trace.size(); ++k) {
        if (trace[k].port != 0x3C8 || trace[k].value != 0) continue;
        size_t n = 0;
        while (k + 1 + n < trace.size() && trace[k + 1 + n].port == 0x3C9) ++n;
        if (n == 192) loadFrames.push_back(pc::beamAt(trace[k].ns).frame);
    }
    // The mode set loads the whole DAC once before; the fade's 31 loads come last.
    ASSERT_GE(loadFrames.size(), 31u);
    for (size_t k = loadFrames.size() - 30; k < loadFrames.size(); ++k)
        EXPECT_EQ(loadFrames[k], loadFrames[k - 1] + 1);
}

TEST_F(Tirlo, KeyPendingAtTheStartEndsItBeforeAnyFrame) {
    pc::pushKey(0x1C, '\r');
    ASSERT_EQ(tirlo::main(), 0);
    const std::vector<uint8_t> sheet = referenceSheet();
    for (const Shot& shot : frontEnd->shots) EXPECT_EQ(shownFrame(sheet, shot), -1);
    EXPECT_TRUE(pc::keyboard().buffer.empty());
}

TEST_F(Tirlo, AllKeysTypedDuringTheAnimationAreDrained) {
    frontEnd->keys = {{300'000'000, 5}};
    ASSERT_EQ(tirlo::main(), 0);
    EXPECT_TRUE(pc::keyboard().buffer.empty());
    EXPECT_FALSE(pc::runtime().extendedPending);
}

TEST_F(Tirlo, NoMemoryForTheSheetShowsNothingAndFails) {
    pc::heap().farBudget = 37'541;  // one byte short of the sheet's buffer
    EXPECT_NE(tirlo::main(), 0);
    EXPECT_EQ(pc::console().bytes,
              "\x8D\xA5 \xE5\xA2\xA0\xE2\xA0\xA5\xE2 \xAF\xA0\xAC\xEF\xE2\xA8!\n");
    const std::vector<uint8_t> sheet = referenceSheet();
    for (const Shot& shot : frontEnd->shots) EXPECT_EQ(shownFrame(sheet, shot), -1);
    EXPECT_EQ(pc::heap().farInUse, 0u);
}

TEST_F(Tirlo, NoMemoryForTheFrameBufferFails) {
    pc::heap().farBudget = 37'542 + 2'485;
    EXPECT_NE(tirlo::main(), 0);
    EXPECT_EQ(pc::console().bytes,
              "\x8D\xA5 \xE5\xA2\xA0\xE2\xA0\xA5\xE2 \xAF\xA0\xAC\xEF\xE2\xA8!\n");
    EXPECT_EQ(pc::heap().farInUse, 0u);
}

// ---- The sprite sheet ---------------------------------------------------------

TEST(SpriteSheet, HeaderHasTheFieldsOfTheFormat) {
    const uint8_t* h = tirlo::tir;
    const auto word = [&](int o) { return h[o] | h[o + 1] << 8; };
    EXPECT_EQ(h[0], 10);
    EXPECT_EQ(h[1], 3);
    EXPECT_EQ(h[2], 1);
    EXPECT_EQ(h[3], 1);
    EXPECT_EQ(word(4), 0);
    EXPECT_EQ(word(6), 0);
    EXPECT_EQ(word(8), 395);
    EXPECT_EQ(word(10), 182);
    EXPECT_EQ(word(12), 640);
    EXPECT_EQ(word(14), 480);
    EXPECT_EQ(h[64], 0);
    EXPECT_EQ(h[65], 4);
    EXPECT_EQ(word(66), 50);
    EXPECT_EQ(word(68), 0);
    EXPECT_EQ(word(70), 0);
    EXPECT_EQ(word(72), 4);
}

TEST(SpriteSheet, RunsStayInsideAPlanesBytesAndTheFileEndsWith14Zeros) {
    const uint8_t* p = tirlo::tir + 128;
    for (int line = 0; line < sheetHeight * 4; ++line) {
        int n = 0;
        while (n < 50) {
            int count = 1;
            if ((*p & 0xC0) == 0xC0) count = *p++ & 0x3F;
            ++p;
            n += count;
        }
        ASSERT_EQ(n, 50) << "plane row " << line;
    }
    ASSERT_EQ(static_cast<size_t>(p - tirlo::tir) + 14, tirlo::tirSize);
    for (int k = 0; k < 14; ++k) EXPECT_EQ(p[k], 0);
}

TEST(SpriteSheet, UsesOnlyItsFiveColoursAndAllEighteenFramesDiffer) {
    const std::vector<uint8_t> sheet = referenceSheet();
    const std::set<uint8_t> colours(sheet.begin(), sheet.end());
    EXPECT_EQ(colours, (std::set<uint8_t>{0, 1, 4, 9, 12}));
    for (int f = 0; f < 18; ++f)
        for (int g = f + 1; g < 18; ++g) {
            int differing = 0;
            for (int y = 0; y < frameH; ++y)
                for (int x = 0; x < frameW; ++x)
                    differing += framePixel(sheet, f, x, y) != framePixel(sheet, g, x, y);
            EXPECT_GT(differing, 0) << "frames " << f << " and " << g;
        }
}

TEST(SpriteSheet, GeneratorReproducesTheCommittedFile) {
    const testsupport::ScratchDir scratch;
    const std::string out = (scratch / "tir.pcx").string();
    const std::string command = std::filesystem::path(TOOLS_BIN_DIR) / "tirsheet";
    ASSERT_EQ(std::system((command + " " + out).c_str()), 0);
    std::ifstream made(out, std::ios::binary), committed(TIR_PCX, std::ios::binary);
    const std::vector<char> a{std::istreambuf_iterator<char>(made), {}};
    const std::vector<char> b{std::istreambuf_iterator<char>(committed), {}};
    EXPECT_EQ(a, b);
    EXPECT_EQ(b.size(), tirlo::tirSize);
}

// Options are not output paths: --help prints the usage, any other option
// is refused, and neither leaves a file behind.
TEST(SpriteSheet, GeneratorTakesOptionsAsOptions) {
    const testsupport::ScratchDir scratch;
    const struct {
        const char* arguments;
        int status;
        const char* stdoutHas;
    } cases[] = {{"--help", 0, "usage: tirsheet OUT.pcx"},
                 {"-h", 0, "usage: tirsheet OUT.pcx"},
                 {"-x", 2, ""},
                 {"", 2, ""},
                 {"a.pcx b.pcx", 2, ""}};
    for (const auto& c : cases) {
        const std::string command = "cd " + scratch.path().string() + " && " + TOOLS_BIN_DIR +
                                    "/tirsheet " + c.arguments + " >stdout.txt 2>/dev/null";
        const int result = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(result)) << c.arguments;
        EXPECT_EQ(WEXITSTATUS(result), c.status) << c.arguments;
        std::ifstream out(scratch / "stdout.txt");
        const std::string printed{std::istreambuf_iterator<char>(out), {}};
        EXPECT_NE(printed.find(c.stdoutHas), std::string::npos) << c.arguments << ": " << printed;
        std::filesystem::remove(scratch / "stdout.txt");
        EXPECT_TRUE(std::filesystem::is_empty(scratch.path())) << c.arguments << " wrote a file";
    }
}

}  // namespace
