// Scan-out of the 640 x 480 picture against a per-pixel model of the
// documented display path: start address + row x 2 x Offset (mod 64 KB), a
// row on Maximum Scan Line + 1 lines (twice that with double scanning), the
// first row Preset Row Scan lines shorter, from offset 0 after the Line
// Compare line (unpanned with AR 0x10 bit 5), the border after the Vertical
// Display End; bit 7 first, panning, Color Plane Enable, palette, Color
// Select, PEL mask, DAC.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "vga/scanout.h"
#include "vga_support.h"

namespace {

using vgatest::newVga;
using vgatest::setAr;
using vgatest::writeIndexed;

constexpr int width = 640, height = 480;

uint32_t widen(uint8_t v) { return static_cast<uint32_t>(v << 2 | v >> 4); }

uint32_t rgbOf(const std::array<uint8_t, 3>& c) {
    return widen(c[0]) << 16 | widen(c[1]) << 8 | widen(c[2]);
}

// Display memory with an unrelated pseudo-random pattern in each plane, all
// palette registers and DAC entries distinct.
std::unique_ptr<pc::Vga> patternedVga() {
    auto vga = newVga();
    uint32_t x = 0x2545F491;
    for (int p = 0; p < 4; ++p)
        for (auto& byte : vga->planes[p]) {
            x ^= x << 13, x ^= x >> 17, x ^= x << 5;
            byte = static_cast<uint8_t>(x >> 11);
        }
    for (int i = 0; i < 256; ++i)
        vga->dac.rgb[i] = {uint8_t(i & 0x3F), uint8_t((i >> 2) & 0x3F),
                           uint8_t((i * 3 + 1) & 0x3F)};
    for (uint8_t n = 0; n < 16; ++n) setAr(*vga, n, static_cast<uint8_t>((n * 11 + 7) & 0x3F));
    setAr(*vga, 0x10, 0x01);
    setAr(*vga, 0x11, 0x2B);
    setAr(*vga, 0x12, 0x0F);
    pc::vgaOut(*vga, pc::attributeAddressDataPort, 0x20);
    vgatest::setMode12Layout(*vga);
    return vga;
}

struct Setting {
    uint16_t start;
    uint8_t offset, panning, planeEnable, modeControl, colorSelect, pelMask;
    uint16_t lineCompare = 0x3FF;  // 10 bits: CR 0x18, CR 7 bit 4, CR 9 bit 6
    uint8_t scanLines = 0x00;      // CR 9 bits 0-4 and 7 (double scanning)
    uint16_t displayEnd = 479;     // 10 bits: CR 0x12, CR 7 bits 1 and 6
    uint8_t presetRowScan = 0;     // CR 8 bits 0-4, at most Maximum Scan Line
};

void PrintTo(const Setting& s, std::ostream* os) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "start %04X offset %02X pan %d planes %X mode %02X select %X pel %02X compare %d "
                  "scan %02X end %d preset %d",
                  s.start, s.offset, s.panning, s.planeEnable, s.modeControl, s.colorSelect,
                  s.pelMask, s.lineCompare, s.scanLines, s.displayEnd, s.presetRowScan);
    *os << text;
}

uint8_t bitIf(bool on, uint8_t bit) { return on ? bit : 0; }

void apply(pc::Vga& vga, const Setting& s) {
    writeIndexed(vga, pc::crtcIndexPort, 0x13, s.offset);
    const uint8_t overflow = static_cast<uint8_t>(0x3E & ~0x52) |
                             bitIf(s.displayEnd & 0x100, 0x02) |
                             bitIf(s.lineCompare & 0x100, 0x10) | bitIf(s.displayEnd & 0x200, 0x40);
    writeIndexed(vga, pc::crtcIndexPort, 0x07, overflow);
    writeIndexed(vga, pc::crtcIndexPort, 0x09, s.scanLines | bitIf(s.lineCompare & 0x200, 0x40));
    writeIndexed(vga, pc::crtcIndexPort, 0x12, static_cast<uint8_t>(s.displayEnd));
    writeIndexed(vga, pc::crtcIndexPort, 0x18, static_cast<uint8_t>(s.lineCompare));
    writeIndexed(vga, pc::crtcIndexPort, 0x08, s.presetRowScan);
    setAr(vga, 0x10, s.modeControl);
    setAr(vga, 0x12, s.planeEnable);
    setAr(vga, 0x14, s.colorSelect);
    pc::vgaOut(vga, pc::attributeAddressDataPort, 0x20);
    pc::vgaOut(vga, pc::pelMaskPort, s.pelMask);
}

bool modelBorder(const Setting& s, int y) { return y > s.displayEnd; }

// The first byte of line y (not on the border): its row counted in scan
// lines from the top, or from the line after the Line Compare, where the rows
// begin again at offset 0 with none of them shortened.
uint16_t modelLineStart(const Setting& s, int y) {
    const int scans = (s.scanLines & 0x1F) + 1;
    const int lines = s.scanLines & 0x80 ? 2 : 1;  // a scan on two lines
    const bool split = y > s.lineCompare;
    const int scan = (split ? y - s.lineCompare - 1 : y) / lines + (split ? 0 : s.presetRowScan);
    return static_cast<uint16_t>((split ? 0 : s.start) + scan / scans * 2 * s.offset);
}

int modelColourNumber(const pc::Vga& vga, const Setting& s, int x, int y) {
    if (modelBorder(s, y)) return 0;
    const bool split = y > s.lineCompare;
    const int pan = split && (s.modeControl & 0x20) ? 0 : s.panning & 7;
    const int pixel = x + pan;
    const uint16_t address = static_cast<uint16_t>(modelLineStart(s, y) + pixel / 8);
    int n = 0;
    for (int p = 0; p < 4; ++p) n |= ((vga.planes[p][address] >> (7 - pixel % 8)) & 1) << p;
    return n;
}

uint8_t modelDacIndex(const pc::Vga& vga, const Setting& s, int x, int y) {
    if (modelBorder(s, y)) return static_cast<uint8_t>(vga.attribute.overscanColor & s.pelMask);
    const uint8_t palette = vga.attribute.palette[modelColourNumber(vga, s, x, y) & s.planeEnable];
    int index = palette & 0x0F;
    index |= (s.modeControl & 0x80) ? (s.colorSelect & 0x03) << 4 : palette & 0x30;
    index |= (s.colorSelect & 0x0C) << 4;
    return static_cast<uint8_t>(index & s.pelMask);
}

const Setting settings[] = {
    {0x0000, 0x28, 0, 0x0F, 0x01, 0x00, 0xFF},  // mode 12h as set up
    {0x1234, 0x28, 3, 0x0F, 0x01, 0x00, 0xFF},
    {0xFFF0, 0x28, 7, 0x0F, 0x01, 0x00, 0xFF},     // line 0 wraps at 64 KB
    {0x8001, 0x50, 5, 0x0F, 0x01, 0x00, 0xFF},     // wide lines, later ones wrap
    {0x0100, 0x2C, 1, 0x0F, 0x01, 0x00, 0xFF},     // a wider virtual screen
    {0x0000, 0x14, 0, 0x0F, 0x01, 0x00, 0xFF},     // narrower than the screen: bytes repeat
    {0x0000, 0x28, 0x0B, 0x0F, 0x01, 0x00, 0xFF},  // panning 11 shifts by 3
    {0x0000, 0x28, 2, 0x05, 0x01, 0x00, 0xFF},     // planes 1 and 3 off
    {0x0000, 0x28, 0, 0x0A, 0x01, 0x00, 0xFF},
    {0x0000, 0x28, 0, 0x0F, 0x81, 0x09, 0xFF},  // bits 4-5 from colour select
    {0x0000, 0x28, 0, 0x0F, 0x01, 0x0E, 0xFF},  // bits 6-7 from colour select only
    {0x0000, 0x28, 0, 0x0F, 0x81, 0x06, 0xFF},
    {0x0000, 0x28, 4, 0x0F, 0x01, 0x0C, 0x3C},  // PEL mask
    {0x4000, 0x28, 6, 0x0E, 0x81, 0x0F, 0x0F},
    // The Offset at any value: a virtual screen's lines, down to none.
    {0x0000, 0x00, 0, 0x0F, 0x01, 0x00, 0xFF},  // every line shows the same bytes
    {0x1000, 0x01, 3, 0x0F, 0x01, 0x00, 0xFF},  // 2 bytes a line
    {0x0030, 0x40, 5, 0x0F, 0x01, 0x00, 0xFF},  // 1024 pixels a line
    {0x00FA, 0x3E, 3, 0x0F, 0x01, 0x00, 0xFF},  // 124 bytes a line: 1000 pixels, less a byte
    {0x9600, 0x7F, 1, 0x0F, 0x01, 0x00, 0xFF},  // beyond the 38,400 bytes of the screen
    {0xFFC0, 0xFF, 7, 0x0F, 0x01, 0x00, 0xFF},  // 510 bytes a line, wrapping at once
    // A split screen: from the line after the Line Compare, offset 0 again,
    // panned with the rest unless AR 0x10 bit 5 keeps it still.
    {0x1234, 0x28, 3, 0x0F, 0x01, 0x00, 0xFF, 0},
    {0x1234, 0x28, 3, 0x0F, 0x21, 0x00, 0xFF, 0},
    {0x1234, 0x28, 3, 0x0F, 0x01, 0x00, 0xFF, 100},
    {0x1234, 0x28, 3, 0x0F, 0x21, 0x00, 0xFF, 100},
    {0x0800, 0x2C, 5, 0x0F, 0x21, 0x00, 0xFF, 255},  // bit 8 clear
    {0x0800, 0x2C, 5, 0x0F, 0x21, 0x00, 0xFF, 256},  // bit 8 from CR 7
    {0x0000, 0x28, 7, 0x0F, 0x21, 0x00, 0xFF, 478},
    {0x0000, 0x28, 7, 0x0F, 0x21, 0x00, 0xFF, 479},    // the last line: no split shows
    {0x0000, 0x28, 7, 0x0F, 0x21, 0x00, 0xFF, 0x1FF},  // bit 9 clear: never reached either
    // Maximum Scan Line: each row on several lines; double scanning doubles that.
    {0x0000, 0x28, 0, 0x0F, 0x01, 0x00, 0xFF, 0x3FF, 0x01},
    {0x0000, 0x28, 0, 0x0F, 0x01, 0x00, 0xFF, 0x3FF, 0x80},
    {0x0100, 0x28, 2, 0x0F, 0x01, 0x00, 0xFF, 0x3FF, 0x81},
    {0x0100, 0x28, 2, 0x0F, 0x21, 0x00, 0xFF, 200, 0x03},  // the split part restarts its rows
    {0x0000, 0x28, 0, 0x0F, 0x01, 0x00, 0xFF, 0x3FF, 0x1F},
    // Preset Row Scan: the first row starts that many scans into it, as a
    // program scrolls by a line within a row.
    {0x0000, 0x28, 0, 0x0F, 0x01, 0x00, 0xFF, 0x3FF, 0x07, 479, 3},
    {0x0000, 0x28, 0, 0x0F, 0x01, 0x00, 0xFF, 0x3FF, 0x07, 479, 7},
    {0x0140, 0x28, 2, 0x0F, 0x01, 0x00, 0xFF, 0x3FF, 0x0F, 479, 1},
    {0x0100, 0x28, 0, 0x0F, 0x01, 0x00, 0xFF, 0x3FF, 0x83, 479, 2},  // double scanned
    {0x0100, 0x28, 3, 0x0F, 0x21, 0x00, 0xFF, 200, 0x03, 479, 2},    // not below the split
    // Vertical Display End: the border below it.
    {0x0000, 0x28, 0, 0x0F, 0x01, 0x00, 0xFF, 0x3FF, 0x00, 399},
    {0x0000, 0x28, 1, 0x0F, 0x21, 0x00, 0x3F, 100, 0x00, 399},
    {0x0000, 0x28, 0, 0x0F, 0x01, 0x00, 0xFF, 0x3FF, 0x00, 0},
    {0x0000, 0x28, 0, 0x0F, 0x01, 0x00, 0xFF, 0x3FF, 0x00, 0x2DF},  // bit 9: below the picture
};

class ScanOut : public testing::TestWithParam<Setting> {};

// The picture is the displayed lines of the 525-line frame, a row a line,
// or a row a pair of them when double-scanned, which shows the pair's first.
TEST_P(ScanOut, EveryPixelMatchesTheDisplayPathModel) {
    const Setting s = GetParam();
    auto vga = patternedVga();
    apply(*vga, s);
    auto screen = std::make_unique<pc::Screen>();
    pc::scanOut(*vga, {s.start, s.panning}, *screen);
    const int perRow = s.scanLines & 0x80 ? 2 : 1;
    const int rows = (std::min(s.displayEnd + 1, 525) + perRow - 1) / perRow;
    ASSERT_EQ(screen->width, width);
    ASSERT_EQ(screen->height, rows);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t index = modelDacIndex(*vga, s, x, y * perRow);
            ASSERT_EQ(screen->dacIndex[y * width + x], index) << "x " << x << " y " << y;
            ASSERT_EQ(screen->rgb[y * width + x], rgbOf(vga->dac.rgb[index]))
                << "x " << x << " y " << y;
        }
}

TEST_P(ScanOut, ColourNumberAtIsThePlaneValueAfterPanning) {
    const Setting s = GetParam();
    auto vga = patternedVga();
    apply(*vga, s);
    for (int y = 0; y < height; y += 7)
        for (int x = 0; x < width; ++x)
            ASSERT_EQ(pc::colourNumberAt(*vga, {s.start, s.panning}, x, y),
                      modelColourNumber(*vga, s, x, y))
                << "x " << x << " y " << y;
}

// The lines that show a byte of display memory are those whose 81 fetched
// bytes (80, and one more for the panning) hold it, by the model's rows.
TEST_P(ScanOut, TheLinesShowingAByteAreTheLinesThatFetchIt) {
    const Setting s = GetParam();
    auto vga = patternedVga();
    apply(*vga, s);
    const pc::RowMap map = pc::rowMapOf(*vga, {s.start, s.panning}, pc::PictureFrame{});
    std::vector<uint16_t> offsets;
    for (uint32_t o = 0; o < 0x10000; o += 37) offsets.push_back(static_cast<uint16_t>(o));
    for (int d = -2; d < 84; ++d) {
        offsets.push_back(static_cast<uint16_t>(s.start + d));
        offsets.push_back(static_cast<uint16_t>(d));
        offsets.push_back(static_cast<uint16_t>(s.start + 2 * s.offset + d));
    }
    for (uint16_t offset : offsets) {
        std::vector<bool> expected(height, false);
        for (int y = 0; y < height; ++y) {
            if (modelBorder(s, y)) continue;
            expected[y] = static_cast<uint16_t>(offset - modelLineStart(s, y)) <= 80;
        }
        const pc::LinesShowing shown = pc::linesShowing(map, offset);
        std::vector<bool> got(height, shown.everyLine);
        for (int i = 0; i < shown.count; ++i)
            for (int y = shown.ranges[i].first; y < shown.ranges[i].last; ++y) got[y] = true;
        for (int y = 0; y < height; ++y) {
            if (shown.everyLine)
                break;  // a plane's worth of rows: every line is taken as showing it
            ASSERT_EQ(got[y], expected[y]) << "offset " << offset << " line " << y;
        }
    }
}

// A setting by the registers where it differs from mode 12h's, such as
// "start1234_pan3": the name of its case.
std::string settingName(const testing::TestParamInfo<Setting>& p) {
    const Setting& s = p.param;
    const Setting mode12 = settings[0];
    std::string name;
    const auto field = [&](bool differs, const char* label, unsigned value, const char* format) {
        if (!differs) return;
        char text[24];
        std::snprintf(text, sizeof text, format, value);
        name += (name.empty() ? "" : "_") + std::string(label) + text;
    };
    field(s.start != mode12.start, "start", s.start, "%04X");
    field(s.offset != mode12.offset, "offset", s.offset, "%02X");
    field(s.panning != mode12.panning, "pan", s.panning, "%u");
    field(s.planeEnable != mode12.planeEnable, "planes", s.planeEnable, "%X");
    field(s.modeControl != mode12.modeControl, "mode", s.modeControl, "%02X");
    field(s.colorSelect != mode12.colorSelect, "select", s.colorSelect, "%X");
    field(s.pelMask != mode12.pelMask, "pel", s.pelMask, "%02X");
    field(s.lineCompare != mode12.lineCompare, "compare", s.lineCompare, "%u");
    field(s.scanLines != mode12.scanLines, "scan", s.scanLines, "%02X");
    field(s.displayEnd != mode12.displayEnd, "end", s.displayEnd, "%u");
    field(s.presetRowScan != mode12.presetRowScan, "preset", s.presetRowScan, "%u");
    return name.empty() ? "mode12h" : name;
}
INSTANTIATE_TEST_SUITE_P(Settings, ScanOut, testing::ValuesIn(settings), settingName);

// The sixteen colours of mode 12h as its registers are documented: palette
// 00 01 02 03 04 05 14 07 38-3F over the 64-colour DAC table.
TEST(ScanOutWorked, ModeTwelveColours) {
    auto vga = newVga();
    const uint8_t palette[16] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
    for (uint8_t n = 0; n < 16; ++n) setAr(*vga, n, palette[n]);
    setAr(*vga, 0x10, 0x01);
    setAr(*vga, 0x12, 0x0F);
    pc::vgaOut(*vga, pc::attributeAddressDataPort, 0x20);
    vgatest::setMode12Layout(*vga);
    pc::vgaOut(*vga, pc::dacWriteIndexPort, 0);
    for (int i = 0; i < 64; ++i) {
        const auto b = [i](int n) { return (i >> n) & 1; };
        for (int v :
             {0x2A * b(2) + 0x15 * b(5), 0x2A * b(1) + 0x15 * b(4), 0x2A * b(0) + 0x15 * b(3)})
            pc::vgaOut(*vga, pc::dacDataPort, static_cast<uint8_t>(v));
    }
    // Pixels 0-15 of line 2 in colours 0-15: plane bytes at 160 and 161.
    for (int x = 0; x < 16; ++x)
        for (int p = 0; p < 4; ++p)
            if ((x >> p) & 1) vga->planes[p][160 + x / 8] |= 0x80 >> (x % 8);
    const uint32_t expected[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                   0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                   0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    auto screen = std::make_unique<pc::Screen>();
    pc::scanOut(*vga, {0, 0}, *screen);
    for (int x = 0; x < 16; ++x) {
        EXPECT_EQ(screen->rgb[2 * width + x], expected[x]) << "colour " << x;
        EXPECT_EQ(screen->dacIndex[2 * width + x], palette[x]) << "colour " << x;
    }
    EXPECT_EQ(screen->rgb[2 * width + 16], 0x000000u);
}

TEST(ScanOutWorked, DacComponentsWidenToEightBits) {
    struct Case {
        uint8_t six;
        uint32_t eight;
    };
    const Case cases[] = {{0x00, 0}, {0x01, 4}, {0x15, 85}, {0x2A, 170}, {0x10, 65}, {0x3F, 255}};
    auto vga = newVga();
    for (const Case& c : cases) {
        vga->dac.rgb[200] = {c.six, 0x00, c.six};
        EXPECT_EQ(pc::dacColours(*vga)[200], c.eight << 16 | c.eight) << int(c.six);
    }
}

// Pixel 7 of line 0 has colour 1, pixel 8 (the next byte's bit 7) colour 8.
TEST(ScanOutWorked, PanningTakesPixelsFromTheNextByte) {
    auto vga = patternedVga();
    for (auto& plane : vga->planes) plane.fill(0);
    vga->planes[0][0] = 0x01;
    vga->planes[3][1] = 0x80;
    auto screen = std::make_unique<pc::Screen>();
    for (uint8_t pan = 0; pan < 8; ++pan) {
        pc::scanOut(*vga, {0, pan}, *screen, 0, 1);
        for (int x = 0; x < 16; ++x) {
            const int shown = x + pan;
            const uint8_t colour = shown == 7 ? 1 : shown == 8 ? 8 : 0;
            EXPECT_EQ(pc::colourNumberAt(*vga, {0, pan}, x, 0), colour)
                << "pan " << int(pan) << " x " << x;
            EXPECT_EQ(screen->dacIndex[x], vga->attribute.palette[colour])
                << "pan " << int(pan) << " x " << x;
        }
    }
}

TEST(ScanOutPartial, OnlyTheGivenLinesAreWritten) {
    auto vga = patternedVga();
    const Setting s = settings[1];
    apply(*vga, s);
    auto screen = std::make_unique<pc::Screen>();
    std::fill(screen->dacIndex.begin(), screen->dacIndex.end(), 0xAB);
    std::fill(screen->rgb.begin(), screen->rgb.end(), 0xDEADBEEF);
    pc::scanOut(*vga, {s.start, s.panning}, *screen, 180, 241);
    for (int y = 0; y < height; ++y) {
        const bool inside = y >= 180 && y < 241;
        for (int x = 0; x < width; ++x) {
            const uint8_t index = inside ? modelDacIndex(*vga, s, x, y) : 0xAB;
            ASSERT_EQ(screen->dacIndex[y * width + x], index) << "x " << x << " y " << y;
            if (!inside) {
                ASSERT_EQ(screen->rgb[y * width + x], 0xDEADBEEFu) << "y " << y;
            }
        }
    }
}

TEST(ScanOutPartial, RangesOutsideThePictureAreClipped) {
    auto vga = patternedVga();
    auto screen = std::make_unique<pc::Screen>();
    std::fill(screen->dacIndex.begin(), screen->dacIndex.end(), 0xAB);
    pc::scanOut(*vga, {0, 0}, *screen, -5, 2);
    pc::scanOut(*vga, {0, 0}, *screen, 478, 1000);
    pc::scanOut(*vga, {0, 0}, *screen, 300, 300);
    pc::scanOut(*vga, {0, 0}, *screen, 310, 305);
    const Setting s = settings[0];
    for (int y : {0, 1, 478, 479})
        EXPECT_EQ(screen->dacIndex[y * width + 9], modelDacIndex(*vga, s, 9, y));
    for (int y : {2, 300, 305, 477}) EXPECT_EQ(screen->dacIndex[y * width + 9], 0xAB) << y;
    EXPECT_EQ(pc::colourNumberAt(*vga, {0, 0}, -1, 0), 0);
    EXPECT_EQ(pc::colourNumberAt(*vga, {0, 0}, 0, 480), 0);
}

// No display memory is shown while the palette belongs to the CPU (AR index
// bit 5 clear): the overscan colour fills the picture. With the screen
// disabled (SR 1 bit 5) the output is black.
TEST(ScanOutBlank, BorderOnlyStates) {
    struct Case {
        const char* what;
        uint8_t attributeIndex, modeControl, clockingMode;
        bool black;
    };
    const Case cases[] = {{"palette address source off", 0x00, 0x01, 0x01, false},
                          {"screen disabled", 0x20, 0x01, 0x21, true}};
    for (const Case& c : cases) {
        auto vga = patternedVga();
        setAr(*vga, 0x11, 0x9D);
        setAr(*vga, 0x10, c.modeControl);
        writeIndexed(*vga, pc::sequencerIndexPort, 0x01, c.clockingMode);
        pc::vgaOut(*vga, pc::pelMaskPort, 0xF7);
        pc::vgaOut(*vga, pc::attributeAddressDataPort, c.attributeIndex);
        auto screen = std::make_unique<pc::Screen>();
        pc::scanOut(*vga, {0, 0}, *screen);
        const uint8_t border = 0x9D & 0xF7;
        const uint32_t rgb = c.black ? 0 : rgbOf(vga->dac.rgb[border]);
        for (int i = 0; i < width * height; i += 97) {
            if (!c.black) {
                ASSERT_EQ(screen->dacIndex[i], border) << c.what;
            }
            ASSERT_EQ(screen->rgb[i], rgb) << c.what;
        }
    }
}

}  // namespace
