// Display start, virtual screens and window scrolling on the emulated PC:
// screenBegin's register writes and when they are made; a pan over a
// virtual screen pixel by pixel, every presented frame against a per-pixel
// model of the virtual screen at the requested positions; screenChange's
// BIOS words and Offset, and the picture at that line width; shiftWin's
// moves against a copy made here; and arguments outside the domains.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "display_support.h"
#include "dos.h"
#include "frames_support.h"
#include "grlibpcx.h"
#include "machine/beam.h"
#include "machine/clock.h"
#include "machine/frames.h"
#include "machine/machine.h"
#include "machine/timing.h"
#include "machine_fixture.h"
#include "runtime/graphics_library.h"
#include "screen_support.h"
#include "trace/trace.h"

namespace {

using namespace grlibpcx;
using displaytest::Planes;
using testsupport::KeepingFrontEnd;

constexpr int width = 640, height = 480;

struct Write {
    uint16_t port;
    uint8_t value;
    bool operator==(const Write&) const = default;
};

void PrintTo(const Write& w, std::ostream* os) {
    *os << std::hex << w.port << "<-" << int(w.value);
}

std::vector<Write> writesTraced() {
    std::vector<Write> writes;
    for (const pc::PortWrite& w : pc::trace().portTrace) writes.push_back({w.port, w.value});
    return writes;
}

uint16_t biosWord(uint16_t at) {
    return static_cast<uint16_t>(pc::biosData()[at] | pc::biosData()[at + 1] << 8);
}

// ---- screenBegin's writes --------------------------------------------------------

struct BeginCase {
    int16_t x, y;
    uint8_t startHigh, startLow, pan;
};

// The start address in two 16-bit writes after a retrace has ended, with
// interrupts masked; in the next retrace Preset Row Scan 0 and the panning
// through the Attribute Controller's index 0x33, masked again. On the ISA
// bus with the beam, the machine a user has.
TEST(ScreenBegin, WritesTheStartAfterARetraceAndThePanningInTheNext) {
    const BeginCase cases[] = {{0, 0, 0x00, 0x00, 0},    {13, 2, 0x00, 0xA1, 5},
                               {2047, 0, 0x00, 0xFF, 7}, {639, 479, 0x95, 0xFF, 7},
                               {7, 819, 0xFF, 0xF0, 7},  {0, 820, 0x00, 0x40, 0}};
    for (const BeginCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        testsupport::quietMachine();
        testsupport::openGraphics();
        pc::advance(5'000'000);
        pc::trace().tracing = true;
        const uint64_t masks = pc::trace().interruptMaskCount;
        screenBegin(c.x, c.y);
        const std::vector<Write> expected = {
            {0x3D4, 0x0C}, {0x3D5, c.startHigh}, {0x3D4, 0x0D}, {0x3D5, c.startLow},
            {0x3D4, 0x08}, {0x3D5, 0x00},        {0x3C0, 0x33}, {0x3C0, c.pan}};
        ASSERT_EQ(writesTraced(), expected);
        const auto& trace = pc::trace().portTrace;
        const pc::BeamPosition start = pc::beamAt(trace[0].ns), startEnd = pc::beamAt(trace[3].ns);
        const pc::BeamPosition pan = pc::beamAt(trace[4].ns), panEnd = pc::beamAt(trace[7].ns);
        EXPECT_EQ(start.line, pc::verticalRetraceEndLine) << "just after the retrace";
        EXPECT_EQ(startEnd.frame, start.frame);
        EXPECT_EQ(pan.frame, start.frame + 1) << "the next frame's retrace";
        EXPECT_EQ(pan.line, pc::verticalRetraceStartLine);
        EXPECT_EQ(panEnd.frame, pan.frame);
        EXPECT_LT(panEnd.line, pc::verticalRetraceEndLine) << "before that retrace ends";
        for (const pc::PortWrite& w : trace) EXPECT_TRUE(w.interruptsMasked) << w.port;
        EXPECT_EQ(pc::trace().interruptMaskCount, masks + 2);
        EXPECT_TRUE(pc::machine().interruptsEnabled);
        EXPECT_EQ(pc::vga().attribute.index, 0x33) << "the display keeps the palette";
    }
}

// A call right after another takes one frame: a pan moves a pixel a frame
// (on the ISA bus with the beam; the waits hold on any machine).
TEST(ScreenBegin, ACallAfterAnotherTakesAFrame) {
    testsupport::quietMachine();
    testsupport::openGraphics();
    screenBegin(0, 0);
    for (int16_t x = 1; x < 10; ++x) {
        const uint64_t frame = pc::beamAt(pc::now()).frame;
        screenBegin(x, 0);
        EXPECT_EQ(pc::beamAt(pc::now()).frame, frame + 1) << x;
    }
}

// ---- A pan over a virtual screen, as the monitor shows it -----------------------

struct Position {
    int x, y;
    bool operator==(const Position&) const = default;
};

// Frame pixel (u, v) of a picture that starts at byte `start`, panned by
// `pan` pixels, with lines `lineBytes` apart: bit 7 - (pan + u) mod 8 of the
// byte at start + v x lineBytes + (pan + u) / 8 (mod 64 KB) in each plane,
// shown through the mode's palette.
bool showsPicture(const pc::Screen& s, const Planes& planes, int start, int lineBytes, int pan) {
    const auto& palette = pc::defaultLogicalPalette;
    for (int v = 0; v < height; ++v)
        for (int u = 0; u < width; ++u) {
            const size_t at = static_cast<size_t>(start + v * lineBytes + (pan + u) / 8) & 0xFFFF;
            int colour = 0;
            for (int p = 0; p < 4; ++p) colour |= (planes[p][at] >> (7 - (pan + u) % 8) & 1) << p;
            if (s.dacIndex[v * width + u] != palette[colour]) return false;
        }
    return true;
}

// The virtual screen of `columns` bytes a line at position p.
bool showsPosition(const pc::Screen& s, const Planes& planes, int columns, Position p) {
    return showsPicture(s, planes, p.y * columns + p.x / 8, columns, p.x % 8);
}

std::vector<Position> panPath() {
    std::vector<Position> path;
    for (int x = 0; x <= 20; ++x) path.push_back({x, 0});  // across two byte boundaries
    for (int y = 1; y <= 4; ++y) path.push_back({20, y});
    for (int x = 19; x >= 5; --x) path.push_back({x, 4});  // back across them
    path.push_back({384, 32});                             // the far corner of 1024 x 512
    path.push_back({383, 31});
    path.push_back({0, 0});
    return path;
}

class Pan : public ::testing::TestWithParam<pc::MachineConfig> {};

// Each presented frame shows the virtual screen at exactly one requested
// position, the positions in order, each of them: never a new start address
// with the old panning, nor the old start with the new panning.
TEST_P(Pan, EveryFrameShowsOneRequestedPositionInOrder) {
    testsupport::quietMachine(GetParam());
    testsupport::openGraphics();
    screenChange(1024, 512);
    displaytest::fillBackground(21);
    const Planes planes = displaytest::displayPlanes();
    pc::pictureRegistersChanged(pc::machine());  // display memory written past the bus
    pc::advance(40'000'000);
    KeepingFrontEnd& frontEnd = testsupport::keepFrames();
    const std::vector<Position> path = panPath();
    for (const Position& p : path)
        screenBegin(static_cast<int16_t>(p.x), static_cast<int16_t>(p.y));
    pc::advance(50'000'000);

    size_t at = 0;
    std::vector<bool> shown(path.size(), false);
    ASSERT_FALSE(frontEnd.shown.empty());
    for (size_t k = 0; k < frontEnd.shown.size(); ++k) {
        const pc::Screen& s = *frontEnd.shown[k].screen;
        size_t match = at;
        while (match < path.size() && !showsPosition(s, planes, 128, path[match])) ++match;
        ASSERT_LT(match, path.size())
            << "frame " << k << " of " << frontEnd.shown.size()
            << " shows no requested position after (" << path[at].x << ", " << path[at].y << ")";
        at = match;
        shown[at] = true;
    }
    for (size_t i = 1; i < path.size(); ++i)  // the first, (0, 0), was shown before
        EXPECT_TRUE(shown[i]) << "(" << path[i].x << ", " << path[i].y << ") never shown";
}

const pc::MachineConfig panMachines[] = {{pc::BusModel::isa, pc::ScanOutMode::beam},
                                         {pc::BusModel::local, pc::ScanOutMode::beam},
                                         {pc::BusModel::isa, pc::ScanOutMode::frame},
                                         testsupport::instantFrames};

std::string machineName(const ::testing::TestParamInfo<pc::MachineConfig>& info) {
    const char* buses[] = {"isa", "local", "instant"};
    return std::string(buses[static_cast<int>(info.param.bus)]) +
           (info.param.scanOut == pc::ScanOutMode::beam ? "_beam" : "_frame");
}

INSTANTIATE_TEST_SUITE_P(Machines, Pan, ::testing::ValuesIn(panMachines), machineName);

// ---- screenChange ----------------------------------------------------------------

struct ChangeCase {
    int16_t x, y;
    uint8_t columns, rowsLess1;
    uint16_t pageSize;
    uint8_t offset;
};

// The BIOS words and the Offset (one 16-bit write), and the picture: line v
// from byte v x 2 x Offset, the panned start from the BIOS's columns. 1000
// pixels is 125 columns but 62 words, a CRT controller line one byte shorter.
TEST(ScreenChange, SetsTheGeometryAndThePictureFollowsTheOffset) {
    const ChangeCase cases[] = {{1024, 512, 128, 31, 4096, 64},
                                {1000, 480, 125, 29, 3750, 62},
                                {640, 480, 80, 29, 2400, 40},
                                {2047, 4095, 255, 254, 65025, 127},
                                {8, 15, 1, 0xFF, 0, 0}};
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + " x " + std::to_string(c.y));
        testsupport::quietMachine({pc::BusModel::isa, pc::ScanOutMode::frame});
        testsupport::openGraphics();
        pc::biosData()[0x4B] = 0x5A;  // the high byte of the columns is not written
        pc::trace().tracing = true;
        screenChange(c.x, c.y);
        EXPECT_EQ(pc::biosData()[0x4A], c.columns);
        EXPECT_EQ(pc::biosData()[0x4B], 0x5A);
        EXPECT_EQ(pc::biosData()[0x84], c.rowsLess1);
        EXPECT_EQ(biosWord(0x4C), c.pageSize);
        EXPECT_EQ(writesTraced(), (std::vector<Write>{{0x3D4, 0x13}, {0x3D5, c.offset}}));
        EXPECT_EQ(pc::vga().crtc.offset, c.offset);
    }
    // The picture of a 1000-pixel virtual screen panned to (3, 2): start 2 x
    // 125, lines 124 bytes apart.
    testsupport::quietMachine({pc::BusModel::isa, pc::ScanOutMode::frame});
    testsupport::openGraphics();
    pc::biosData()[0x4B] = 0;
    screenChange(1000, 480);
    displaytest::fillBackground(8);
    KeepingFrontEnd& frontEnd = testsupport::keepFrames();
    screenBegin(3, 2);
    pc::advance(40'000'000);
    ASSERT_FALSE(frontEnd.shown.empty());
    EXPECT_TRUE(
        showsPicture(*frontEnd.shown.back().screen, displaytest::displayPlanes(), 2 * 125, 124, 3));
}

// With 1024 x 512, screenBegin(0, 10) starts at 10 x 128.
TEST(ScreenChange, ScreenBeginTakesTheNewColumns) {
    testsupport::quietMachine(testsupport::instantFrames);
    testsupport::openGraphics();
    screenChange(1024, 512);
    screenBegin(0, 10);
    EXPECT_EQ(pc::vgaStartAddress(pc::vga()), 1280);
}

// ---- Arguments outside the domains -----------------------------------------------

// Nothing written, no time waited: no 8-bit division would overflow, and
// none divides by a character height of 0.
TEST(OutsideTheDomains, ScreenBeginAndScreenChangeChangeNothing) {
    const std::pair<int16_t, int16_t> begins[] = {
        {-1, 0}, {2048, 0}, {-32768, 5}, {0, -1}, {32767, 0}};
    const std::pair<int16_t, int16_t> changes[] = {
        {-1, 480}, {2048, 480}, {640, -1}, {640, 4096}, {640, 32767}};
    testsupport::quietMachine();
    testsupport::openGraphics();
    const auto bios = pc::biosData();
    const pc::Crtc crtc = pc::vga().crtc;
    pc::trace().tracing = true;
    const uint64_t ns = pc::now();
    for (const auto& [x, y] : begins) screenBegin(x, y);
    for (const auto& [x, y] : changes) screenChange(x, y);
    pc::biosData()[0x85] = 0;
    screenChange(640, 480);
    pc::biosData()[0x85] = 16;
    EXPECT_TRUE(pc::trace().portTrace.empty());
    EXPECT_EQ(pc::now(), ns);
    EXPECT_TRUE(pc::biosData() == bios);
    EXPECT_EQ(pc::vga().crtc.offset, crtc.offset);
    // The largest in the domain are taken.
    screenChange(2047, 4095);
    EXPECT_EQ(pc::biosData()[0x4A], 255);
}

// ---- shiftWin --------------------------------------------------------------------

struct ShiftCase {
    const char* name;
    int16_t sx, sy, sw, sh, sdx, sdy;
};

void PrintTo(const ShiftCase& c, std::ostream* os) { *os << c.name; }

// The window's bytes copied whole from a copy of display memory: byte
// columns sx / 8 on, sw / 8 of them (arithmetic shifts), at 80 bytes a line.
Planes shiftedModel(const Planes& before, const ShiftCase& c) {
    Planes after = before;
    const int sx = c.sx >> 3, sw = c.sw >> 3, sdx = c.sdx >> 3;
    for (int line = 0; line < c.sh; ++line)
        for (int i = 0; i < sw; ++i) {
            const int from = (c.sy + line) * 80 + sx + i;
            const int to = (c.sy + c.sdy + line) * 80 + sx + sdx + i;
            for (int p = 0; p < 4; ++p) after[p][to] = before[p][from];
        }
    return after;
}

const ShiftCase shiftCases[] = {
    {"Down10", 0, 100, 640, 50, 0, 10},
    {"Up10", 0, 110, 640, 50, 0, -10},
    {"RightAByte", 16, 0, 64, 1, 8, 0},
    {"LeftAByte", 16, 0, 64, 1, -8, 0},
    {"Right4IsNoByte", 16, 0, 64, 1, 4, 0},
    {"Left4IsAByte", 16, 0, 64, 1, -4, 0},
    {"DownRightOverlapping", 40, 200, 200, 60, 24, 3},
    {"DownLeftOverlapping", 200, 200, 200, 60, -24, 3},
    {"UpRightOverlapping", 40, 200, 200, 60, 24, -3},
    {"UpLeftOverlapping", 200, 200, 200, 60, -24, -3},
    {"RightOverlappingOnTheSameLines", 8, 300, 400, 20, 56, 0},
    {"LeftOverlappingOnTheSameLines", 64, 300, 400, 20, -56, 0},
    {"DownByOneLine", 0, 0, 640, 400, 0, 1},
    {"UpByOneLine", 0, 1, 640, 400, 0, -1},
    {"RaggedPixelsRoundDown", 21, 7, 37, 5, -11, 2},  // bytes 2.., 4 wide, moved -2
    {"LinesRunOn", 560, 10, 240, 4, 0, 1},            // bytes 70-99: into the next line
    {"FromBelowThePicture", 0, 700, 640, 119, 0, -300},
    {"ToTheLastByte", 0, 818, 128, 1, 0, 1},  // line 819: bytes 65,520-65,535
};

class ShiftWin : public testsupport::Mode12, public ::testing::WithParamInterface<ShiftCase> {};

// Over display memory whose planes all differ, on the ISA bus: a read and a
// write a byte, and four port writes for the write mode.
TEST_P(ShiftWin, CopiesTheWindowWholeAndEndsInWriteMode0) {
    const ShiftCase c = GetParam();
    const Planes before = screentest::background(c.sx * 7 + c.sy);
    const uint64_t ns = pc::now();
    shiftWin(c.sx, c.sy, c.sw, c.sh, c.sdx, c.sdy);
    EXPECT_EQ(screentest::firstDifference(shiftedModel(before, c)), "");
    EXPECT_EQ(pc::vga().graphics.graphicsMode, 0x00);
    EXPECT_EQ(pc::now() - ns, (2u * (c.sw >> 3) * c.sh + 4) * 720);
}

INSTANTIATE_TEST_SUITE_P(Moves, ShiftWin, ::testing::ValuesIn(shiftCases),
                         [](const ::testing::TestParamInfo<ShiftCase>& p) {
                             return std::string(p.param.name);
                         });

// The copy runs at 80 bytes a line whatever the virtual screen.
TEST_F(ShiftWin, KeepsEightyBytesALineOnAVirtualScreen) {
    screenChange(1024, 512);
    const ShiftCase c{"Down", 0, 10, 320, 20, 8, 5};
    const Planes before = screentest::background(99);
    shiftWin(c.sx, c.sy, c.sw, c.sh, c.sdx, c.sdy);
    EXPECT_EQ(screentest::firstDifference(shiftedModel(before, c)), "");
}

// Narrower than a byte, no lines, or a window or its destination reaching
// outside the 64 KB of a plane: nothing written, the Graphics Controller alone.
TEST_F(ShiftWin, RefusesWindowsOutsideDisplayMemory) {
    const ShiftCase refused[] = {
        {"narrower than 8", 0, 0, 7, 10, 0, 1},     {"no width", 0, 0, 0, 10, 0, 1},
        {"negative width", 0, 0, -8, 10, 0, 1},     {"no lines", 0, 0, 64, 0, 0, 1},
        {"negative height", 0, 0, 64, -5, 0, 1},    {"past the plane", 0, 819, 640, 2, 0, -1},
        {"moved past it", 0, 818, 640, 1, 0, 2},    {"moved above it", 0, 0, 640, 10, 0, -1},
        {"left of offset 0", 0, 0, 64, 1, -8, 0},   {"starts left of it", -8, 0, 64, 1, 8, 0},
        {"far below", 0, 30000, 640, 1, 0, -30000}, {"tall", 0, 0, 640, 32767, 0, 0}};
    const Planes before = screentest::background(5);
    pc::trace().tracing = true;
    for (const ShiftCase& c : refused) shiftWin(c.sx, c.sy, c.sw, c.sh, c.sdx, c.sdy);
    EXPECT_EQ(screentest::firstDifference(before), "");
    EXPECT_TRUE(pc::trace().portTrace.empty());
}

}  // namespace
