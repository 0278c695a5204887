// The picture the beam makes: each line as display memory and the registers
// are when the beam reaches it, against a per-line model of which state each
// line of each presented frame shows; the start address and panning taken
// once a frame; the Vertical Display End in the picture and in Input Status
// 1; and a whole-screen putimage seen being drawn across the frames its bus
// time spans.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "bgi.h"
#include "dos.h"
#include "frames_support.h"
#include "machine/clock.h"
#include "machine/frames.h"
#include "machine/machine.h"
#include "machine/timing.h"
#include "machine_fixture.h"
#include "vga/scanout.h"

namespace {

constexpr int width = 640, height = 480;

uint64_t dotNs(uint64_t frame, uint32_t line, uint32_t dot = 0) {
    return testsupport::mode12DotNs(frame, line, dot);
}

using testsupport::KeepingFrontEnd;
using testsupport::Shown;

// Mode 12h on a machine of the given kind, its frames kept.
KeepingFrontEnd& switchOn(const pc::MachineConfig& config) {
    testsupport::quietMachine(config);
    KeepingFrontEnd& frontEnd = testsupport::keepFrames();
    testsupport::setVideoMode(0x12);
    return frontEnd;
}

void fillScreen(uint8_t colour) {
    dos::outport(0x3CE, static_cast<uint16_t>(colour << 8 | 0x00));  // Set/Reset
    dos::outport(0x3CE, 0x0F01);                                     // Enable Set/Reset
    for (uint16_t offset = 0; offset < 80 * height; ++offset) dos::pokeb(0xA000, offset, 0xFF);
    dos::outport(0x3CE, 0x0001);
}

uint64_t retraceEnd(uint64_t frame) { return dotNs(frame, 492); }

// ---- A change made at a known line --------------------------------------------

enum class Change { displayMemory, dacEntry };

struct ChangeCase {
    Change change;
    uint32_t line;
    pc::ScanOutMode mode;
    bool programEnds;  // right after the change: the monitor shows what it left
};

// Pixel (320, y): display memory column 40 in every row, written from black
// to colour 15. Pixel (5, y): colour 1 everywhere, its DAC register made red.
void makeChange(Change change) {
    if (change == Change::displayMemory) {
        for (uint16_t y = 0; y < height; ++y)
            dos::pokeb(0xA000, static_cast<uint16_t>(y * 80 + 40), 0xFF);
    } else {
        dos::outportb(0x3C8, 1);
        for (uint8_t c : std::array<uint8_t, 3>{63, 0, 0}) dos::outportb(0x3C9, c);
    }
}

bool showsChange(Change change, const pc::Screen& s, int y) {
    if (change == Change::displayMemory) return s.dacIndex[y * width + 320] == 63;
    return s.rgb[y * width + 5] == 0xFF0000;
}

class AChangeAtALine : public ::testing::TestWithParam<ChangeCase> {};

// The beam has made the lines up to and including the one it is on: the
// change shows below it in this frame and everywhere from the next. Made
// whole at the retrace, the frame shows it everywhere. A program that ends
// right after it leaves the same frames, and nothing after them.
TEST_P(AChangeAtALine, ShowsFromTheNextLineOrTheNextFrame) {
    const ChangeCase c = GetParam();
    KeepingFrontEnd& frontEnd = switchOn({pc::BusModel::instant, c.mode});
    fillScreen(c.change == Change::dacEntry ? 1 : 0);
    pc::advance(40'000'000);
    const uint64_t f = pc::framesDone() + 1;
    pc::advanceTo(dotNs(f, c.line, 300));
    frontEnd.shown.clear();
    makeChange(c.change);
    if (c.programEnds) pc::presentFinalPicture();
    else pc::advance(40'000'000);

    // The model: which frames are presented and which lines show the change.
    const bool beam = c.mode == pc::ScanOutMode::beam;
    std::vector<std::pair<uint64_t, int>> expected;  // when, first line showing it
    if (beam && c.line + 1 < height)
        expected.push_back({retraceEnd(f), static_cast<int>(c.line) + 1});
    expected.push_back({retraceEnd(beam ? f + 1 : f), 0});
    if (beam && c.line + 1 >= height) expected.front().first = retraceEnd(f + 1);

    ASSERT_EQ(frontEnd.shown.size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k) {
        EXPECT_NEAR(double(frontEnd.shown[k].ns), double(expected[k].first), 1.0) << "frame " << k;
        for (int y = 0; y < height; ++y)
            ASSERT_EQ(showsChange(c.change, *frontEnd.shown[k].screen, y), y >= expected[k].second)
                << "frame " << k << " line " << y;
    }
    if (!c.programEnds) return;
    pc::presentFinalPicture();
    EXPECT_EQ(frontEnd.shown.size(), expected.size()) << "a frame that shows nothing new";
}

std::vector<ChangeCase> changeCases() {
    std::vector<ChangeCase> cases;
    for (Change change : {Change::displayMemory, Change::dacEntry})
        for (uint32_t line : {0u, 100u, 478u, 479u})
            for (pc::ScanOutMode mode : {pc::ScanOutMode::beam, pc::ScanOutMode::frame})
                for (bool programEnds : {false, true})
                    cases.push_back({change, line, mode, programEnds});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(MemoryAndDac, AChangeAtALine, ::testing::ValuesIn(changeCases()),
                         [](const ::testing::TestParamInfo<ChangeCase>& p) {
                             return std::string(p.param.change == Change::displayMemory ? "memory"
                                                                                        : "dac") +
                                    "_line" + std::to_string(p.param.line) +
                                    (p.param.mode == pc::ScanOutMode::beam ? "_beam" : "_frame") +
                                    (p.param.programEnds ? "_then_the_program_ends" : "");
                         });

// ---- The start address and the panning, taken once a frame ---------------------

void writeStartAddress(uint16_t address) {
    dos::outport(0x3D4, static_cast<uint16_t>((address & 0xFF00) | 0x0C));
    dos::outport(0x3D4, static_cast<uint16_t>(address << 8 | 0x0D));
}

void writePixelPanning(uint8_t panning) {
    dos::inportb(0x3DA);
    dos::outportb(0x3C0, 0x33);
    dos::outportb(0x3C0, panning);
}

// The beam draws a frame with the start address taken at the start of the
// retrace before it and the panning at that retrace's end: a start address
// written in the display period shows from the next frame, one written in
// the retrace a frame later; a panning written up to the retrace's end
// shows from the next frame.
TEST(BeamLatches, TheStartAddressAndThePanningApplyFromTheFrameAfterTheirLatch) {
    KeepingFrontEnd& frontEnd = switchOn({pc::BusModel::instant, pc::ScanOutMode::beam});
    for (uint32_t offset = 0; offset < 0x10000; ++offset)
        dos::pokeb(0xA000, static_cast<uint16_t>(offset),
                   static_cast<uint8_t>(offset * 7 ^ offset >> 3));
    pc::advance(40'000'000);
    const uint64_t f = pc::framesDone() + 1;
    const auto picture = [](uint16_t start, uint8_t pan) {
        auto s = std::make_shared<pc::Screen>();
        pc::scanOut(pc::vga(), {start, pan}, *s);
        return s;
    };
    frontEnd.shown.clear();
    pc::advanceTo(dotNs(f, 100));
    writeStartAddress(800);  // display period of f: from frame f + 1
    pc::advanceTo(dotNs(f + 1, 491));
    writeStartAddress(1600);  // retrace of f + 1: from frame f + 3
    writePixelPanning(5);     // before that retrace ends: from frame f + 2
    pc::advance(100'000'000);

    ASSERT_EQ(frontEnd.shown.size(), 3u) << "frame f shows nothing new";
    const std::shared_ptr<pc::Screen> expected[] = {picture(800, 0), picture(800, 5),
                                                    picture(1600, 5)};
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_NEAR(double(frontEnd.shown[k].ns), double(retraceEnd(f + 1 + k)), 1.0) << k;
        EXPECT_TRUE(frontEnd.shown[k].screen->dacIndex == expected[k]->dacIndex)
            << "frame f + " << k + 1;
    }
}

// ---- The Vertical Display End --------------------------------------------------

void writeVerticalDisplayEnd(uint16_t line) {
    // CR 0x11 bit 7 protects CR 7, so its display end bits 8 and 9 stay as
    // the mode set them (bit 8 set, bit 9 clear): lines 256-511.
    ASSERT_EQ(line >> 8, 1);
    dos::outport(0x3D4, static_cast<uint16_t>((line & 0xFF) << 8 | 0x12));
}

// With a display end of 399 the lines below show the overscan colour, and
// bit 0 of Input Status 1 stays set from line 400 to the end of the frame.
TEST(VerticalDisplayEnd, ShowsTheBorderBelowAndDisablesTheDisplayFromTheNextLine) {
    KeepingFrontEnd& frontEnd = switchOn({pc::BusModel::isa, pc::ScanOutMode::beam});
    fillScreen(9);
    dos::int86(0x10, 0x1001, 0x0400);  // overscan colour 4
    pc::advance(40'000'000);
    const uint64_t f = pc::framesDone() + 1;
    pc::advanceTo(dotNs(f, 399, 100));
    EXPECT_EQ(dos::inportb(0x3DA) & 1, 0) << "line 399 of 480 is displayed";
    pc::advanceTo(dotNs(f + 1, 10));
    writeVerticalDisplayEnd(399);
    for (uint32_t line : {0u, 200u, 399u}) {
        pc::advanceTo(dotNs(f + 1, line, 100));
        EXPECT_EQ(dos::inportb(0x3DA) & 1, 0) << "line " << line;
    }
    for (uint32_t line : {400u, 450u, 479u, 489u}) {
        pc::advanceTo(dotNs(f + 1, line, 100));
        EXPECT_EQ(dos::inportb(0x3DA) & 1, 1) << "line " << line;
    }
    writeVerticalDisplayEnd(479);  // the status read just now must not stand for the rest
    pc::advanceTo(dotNs(f + 2, 450, 100));
    EXPECT_EQ(dos::inportb(0x3DA) & 1, 0) << "line 450 with 480 lines displayed";

    const pc::Screen* frame = nullptr;
    for (const Shown& s : frontEnd.shown)
        if (s.ns > dotNs(f + 1, 0) && s.ns < dotNs(f + 2, 0)) frame = s.screen.get();
    ASSERT_NE(frame, nullptr);
    for (int y : {0, 10, 399, 400, 479})
        for (int x : {0, 333, 639}) {
            EXPECT_EQ(frame->dacIndex[y * width + x], y < 400 ? 57 : 4) << "x " << x << " y " << y;
        }
}

// ---- A long drawing ------------------------------------------------------------

// A picture buffer of the whole screen in colour 15: 4 planes of 480 rows of 80 bytes.
std::vector<uint8_t> whiteScreenImage() {
    std::vector<uint8_t> image(4 + 4 * 80 * height, 0xFF);
    image[0] = (width - 1) & 0xFF, image[1] = (width - 1) >> 8;
    image[2] = (height - 1) & 0xFF, image[3] = (height - 1) >> 8;
    return image;
}

// How many of the planes 3, 2, 1, 0 putimage has written into a pixel,
// from the colour it shows: black, 8, 12, 14, 15 (DAC 0, 56, 60, 62, 63).
int planesWritten(uint8_t dacIndex) {
    switch (dacIndex) {
    case 0: return 0;
    case 56: return 1;
    case 60: return 2;
    case 62: return 3;
    case 63: return 4;
    default: return -1;
    }
}

// On the ISA bus a putimage of the whole screen reads and writes each of
// 4 x 480 x 80 plane bytes and sets up the adapter with 32 port writes:
// about 221 ms, so the beam draws 13 or 14 frames meanwhile. Each shows the
// drawing so far: plane by plane, each plane from the top, so in every
// column a pixel has at least as many planes written as any pixel below it.
// (The frame the drawing begins in may show none of it: the beam is ahead.)
TEST(ALongDrawing, IsSeenProgressingTopFirstInTheFramesItsBusTimeSpans) {
    KeepingFrontEnd& frontEnd = switchOn({pc::BusModel::isa, pc::ScanOutMode::beam});
    pc::advance(40'000'000);
    frontEnd.shown.clear();
    const std::vector<uint8_t> image = whiteScreenImage();
    const uint64_t start = pc::now();
    bgi::putimage(0, 0, image.data(), bgi::COPY_PUT);
    const uint64_t end = pc::now();
    EXPECT_EQ(end - start, (2 * 4 * 480 * 80 + 32) * 720u);
    pc::advance(100'000'000);

    std::vector<uint64_t> retracesDuring;
    for (uint64_t f = 0; retraceEnd(f) <= end; ++f)
        if (retraceEnd(f) > start + 16'700'000) retracesDuring.push_back(retraceEnd(f));
    ASSERT_GE(retracesDuring.size(), 12u);
    std::vector<uint64_t> shownDuring;
    for (const Shown& s : frontEnd.shown)
        if (s.ns > start + 16'700'000 && s.ns <= end) shownDuring.push_back(s.ns);
    EXPECT_EQ(shownDuring.size(), retracesDuring.size()) << "a frame at every retrace";
    for (size_t k = 0; k < std::min(shownDuring.size(), retracesDuring.size()); ++k)
        EXPECT_NEAR(double(shownDuring[k]), double(retracesDuring[k]), 1.0) << k;
    // Where a plane's pass crosses the beam the frame shows two levels; a
    // pass takes 3.3 frames, so most frames show one.
    size_t crossed = 0;
    double previousMean = -1;
    for (size_t k = 0; k + 1 < frontEnd.shown.size(); ++k) {
        const pc::Screen& s = *frontEnd.shown[k].screen;
        std::set<int> levels;
        double sum = 0;
        for (int x = 0; x < width; x += 7) {
            int above = 4;
            for (int y = 0; y < height; ++y) {
                const int level = planesWritten(s.dacIndex[y * width + x]);
                ASSERT_GE(level, 0) << "frame " << k << " x " << x << " y " << y;
                ASSERT_LE(level, above) << "frame " << k << " x " << x << " y " << y;
                above = level;
                levels.insert(level);
                sum += level;
            }
        }
        EXPECT_LT(*levels.begin(), 4) << "frame " << k << " is not yet the whole picture";
        EXPECT_GT(sum, previousMean) << "frame " << k << " has more of it than the one before";
        previousMean = sum;
        crossed += levels.size() > 1;
    }
    EXPECT_GE(2 * crossed, frontEnd.shown.size()) << "frames partly drawn";
    const pc::Screen& last = *frontEnd.shown.back().screen;
    EXPECT_TRUE(
        std::all_of(last.dacIndex.begin(), last.dacIndex.end(), [](uint8_t i) { return i == 63; }));
    EXPECT_LT(frontEnd.shown.back().ns, end + 16'700'000);
}

}  // namespace
