// The video BIOS's character generator services (AH = 0x11) against their
// documented behaviour: fonts of a program's own (AL = 0x00 / 0x10) and the
// BIOS's 8 x 14, 8 x 8 and 8 x 16 (0x01 / 0x11, 0x02 / 0x12, 0x04 / 0x14)
// into plane 2's maps in text mode, the screen's rows fitted to the glyphs'
// height after the 0x1x loads (CRT controller and BIOS data area), the map
// select (0x03), and the font information (0x30) with its pointers into the
// BIOS's own glyphs.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "bios/font.h"
#include "dos.h"
#include "machine/machine.h"
#include "machine_fixture.h"
#include "text_model.h"
#include "vga_support.h"

namespace {

constexpr uint16_t mapOffsets[8] = {0x0000, 0x4000, 0x8000, 0xC000, 0x2000, 0x6000, 0xA000, 0xE000};

uint8_t crtc(uint8_t index) { return vgatest::crtcRegister(pc::vga(), index); }

// Plane 2 with every byte different, so that each write shows.
std::vector<uint8_t> fillPlane2() {
    auto& plane = pc::vga().planes[2];
    for (size_t i = 0; i < plane.size(); ++i) plane[i] = static_cast<uint8_t>(i * 7 + 3);
    return {plane.begin(), plane.end()};
}

// A font of the program's own: glyph g row r is g x 16 + r + 1.
std::vector<uint8_t> ownGlyphs(int count, int height) {
    std::vector<uint8_t> table(static_cast<size_t>(count * height));
    for (int g = 0; g < count; ++g)
        for (int r = 0; r < height; ++r)
            table[static_cast<size_t>(g * height + r)] = static_cast<uint8_t>(g * 16 + r + 1);
    return table;
}

struct LoadCase {
    std::string name;
    uint8_t al, map;
    int ownHeight;            // BH for AL = 0x00 / 0x10 (0: a BIOS font)
    uint16_t first, count;    // DX, CX for a font of the program's own
    const pc::BiosFont* rom;  // the BIOS's font AL loads
};

const LoadCase loadCases[] = {
    {"OwnGlyphsOf16Rows", 0x00, 1, 16, 'A', 2, nullptr},
    {"OwnGlyphsOf8RowsLeaveTheSlotsRest", 0x00, 0, 8, 0xB0, 3, nullptr},
    {"OwnGlyphsStopAtTheMapsEnd", 0x00, 7, 32, 0xFE, 5, nullptr},
    {"Rom8x16IntoMap2", 0x04, 2, 0, 0, 0, &pc::font8x16},
    {"Rom8x14IntoMap5", 0x01, 5, 0, 0, 0, &pc::font8x14},
    {"Rom8x8IntoMap3", 0x02, 3, 0, 0, 0, &pc::font8x8},
    {"MapBeyond7LoadsNothing", 0x04, 8, 0, 0, 0, nullptr},
    {"HeightZeroLoadsNothing", 0x00, 0, 0, 'A', 1, nullptr},
    {"Height33LoadsNothing", 0x00, 0, 33, 'A', 1, nullptr},
};

class LoadFont : public testsupport::QuietMachine,
                 public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadFont, WritesTheGlyphsIntoTheMap) {
    const LoadCase& c = GetParam();
    std::vector<uint8_t> expected = fillPlane2();
    const std::vector<uint8_t> table = ownGlyphs(c.count, c.ownHeight);
    const uint8_t bh = static_cast<uint8_t>(c.ownHeight);
    dos::Regs regs{dos::word(0x11, c.al), dos::word(bh, c.map), c.count, c.first, nullptr,
                   table.data()};
    const dos::Regs before = regs;
    dos::int86(0x10, regs);
    EXPECT_EQ(regs.ax, before.ax);
    EXPECT_EQ(regs.bx, before.bx);
    EXPECT_EQ(regs.cx, before.cx);
    EXPECT_EQ(regs.dx, before.dx);
    if (c.rom) {
        for (int ch = 0; ch < 256; ++ch)
            for (int row = 0; row < 32; ++row)
                expected[mapOffsets[c.map] + ch * 32 + row] =
                    row < c.rom->height ? c.rom->glyph(static_cast<uint8_t>(ch))[row] : 0;
    } else if (c.ownHeight >= 1 && c.ownHeight <= 32 && c.map < 8) {
        for (int g = 0; g < c.count && c.first + g < 256; ++g)
            for (int row = 0; row < c.ownHeight; ++row)
                expected[mapOffsets[c.map] + (c.first + g) * 32 + row] =
                    table[static_cast<size_t>(g * c.ownHeight + row)];
    }
    const auto& plane = pc::vga().planes[2];
    for (size_t i = 0; i < plane.size(); ++i)
        ASSERT_EQ(plane[i], expected[i]) << "plane 2 at " << i;
    // Back to the text mode's odd/even buffer at B800, its cells as they were.
    EXPECT_EQ(pc::vga().sequencer.mapMask, 0x03);
    EXPECT_EQ(pc::vga().sequencer.memoryMode, 0x02);
    EXPECT_EQ(pc::vga().graphics.miscellaneous, 0x0E);
    EXPECT_EQ(pc::vga().graphics.graphicsMode, 0x10);
    EXPECT_EQ(pc::vga().graphics.readMapSelect, 0x00);
    EXPECT_EQ(dos::peek(0xB800, 0), 0x0720);
    // A 0x0x load leaves the rows.
    EXPECT_EQ(dos::peekb(0x40, 0x84), 24);
    EXPECT_EQ(crtc(0x09), 0x4F);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoadFont, ::testing::ValuesIn(loadCases),
                         texttest::caseName<LoadCase>);

struct FitCase {
    std::string name;
    uint16_t ax, bx;  // for AL = 0x10, BH the height
    int rows, height;
    uint8_t maximumScanLine, cursorStart, cursorEnd, displayEnd;  // CR 9, 0x0A, 0x0B, 0x12
    uint16_t pageSize;                                            // 0040:004C
};

// As many rows as the 400 displayed lines hold, each glyph's rows a row of
// cells, the cursor on the cell's last two rows, the display ending with
// the last row (bits 8-9 in CR 7 stay 1 and 0 for every height of 400
// lines), and the page size rounded up to 256 bytes.
const FitCase fitCases[] = {
    {"Rom8x16", 0x1114, 0x0000, 25, 16, 0x4F, 14, 15, 0x8F, 0x1000},
    {"Rom8x14", 0x1111, 0x0000, 28, 14, 0x4D, 12, 13, 0x87, 0x1200},
    {"Rom8x8", 0x1112, 0x0000, 50, 8, 0x47, 6, 7, 0x8F, 0x2000},
    {"OwnOf10Rows", 0x1110, 0x0A00, 40, 10, 0x49, 8, 9, 0x8F, 0x1900},
    {"OwnOf12Rows", 0x1110, 0x0C00, 33, 12, 0x4B, 10, 11, 0x8B, 0x1500},
};

class FitRows : public testsupport::QuietMachine, public ::testing::WithParamInterface<FitCase> {};

TEST_P(FitRows, TheScreenTakesTheGlyphsHeight) {
    const FitCase& c = GetParam();
    const std::vector<uint8_t> table = ownGlyphs(256, dos::hi(c.bx));
    dos::Regs regs{c.ax, c.bx, 256, 0, nullptr, table.data()};
    dos::int86(0x10, regs);
    EXPECT_EQ(crtc(0x09), c.maximumScanLine);
    EXPECT_EQ(crtc(0x0A), c.cursorStart);
    EXPECT_EQ(crtc(0x0B), c.cursorEnd);
    EXPECT_EQ(crtc(0x12), c.displayEnd);
    EXPECT_EQ(crtc(0x07), 0x1F);
    EXPECT_EQ(crtc(0x11) & 0x80, 0x80) << "CR 0-7 protected again";
    EXPECT_EQ(dos::peekb(0x40, 0x84), c.rows - 1);
    EXPECT_EQ(dos::peek(0x40, 0x85), c.height);
    EXPECT_EQ(dos::peek(0x40, 0x4C), c.pageSize);
    EXPECT_EQ(dos::peekb(0x40, 0x60), c.cursorEnd);
    EXPECT_EQ(dos::peekb(0x40, 0x61), c.cursorStart);
    // The teletype scrolls at the new last row.
    dos::int86(0x10, 0x0200, 0, 0, dos::word(static_cast<uint8_t>(c.rows - 1), 0));
    dos::int86(0x10, 0x0E0A);
    EXPECT_EQ(dos::hi(dos::peek(0x40, 0x50)), c.rows - 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, FitRows, ::testing::ValuesIn(fitCases),
                         texttest::caseName<FitCase>);

// BL bits 0-1 and 4 map B (attribute bit 3 clear), bits 2-3 and 5 map A.
TEST(MapSelect, SetsSequencer3) {
    testsupport::quietMachine();
    dos::int86(0x10, 0x1103, 0x0024);
    EXPECT_EQ(pc::vga().sequencer.characterMapSelect, 0x24);
    dos::int86(0x10, 0x1103, 0x00C5);
    EXPECT_EQ(pc::vga().sequencer.characterMapSelect, 0x05);
}

// Plane 2 is the picture's bit 2 in a graphics mode: the loads and the map
// select leave it.
TEST(GraphicsModeFonts, ChangeNothing) {
    testsupport::quietMachine();
    dos::int86(0x10, 0x0012);
    const std::vector<uint8_t> before = fillPlane2();
    const std::vector<uint8_t> table = ownGlyphs(1, 16);
    for (const uint16_t ax : std::array<uint16_t, 5>{0x1100, 0x1104, 0x1114, 0x1112, 0x1103}) {
        dos::Regs regs{ax, 0x1001, 1, 'A', nullptr, table.data()};
        dos::int86(0x10, regs);
    }
    const auto& plane = pc::vga().planes[2];
    EXPECT_TRUE(std::equal(plane.begin(), plane.end(), before.begin()));
    EXPECT_EQ(pc::vga().sequencer.characterMapSelect, 0x00);
    EXPECT_EQ(dos::peekb(0x40, 0x84), 29);
}

// ---- AX = 0x1130, font information ----------------------------------------------

struct InformationCase {
    std::string name;
    uint8_t mode, bh;
    const uint8_t* pointer;
    uint16_t cx;
    uint8_t dl;
};

const uint8_t* glyphsOf(const pc::BiosFont& font, int from = 0) {
    return font.glyphs.data() + from * font.height;
}

// Interrupt 0x1F's font is the 8 x 8 glyphs of 0x80-0xFF; 0x43's the graphics
// modes': the 8 x 8 from power-on, the mode's own after a graphics mode set.
const InformationCase informationCases[] = {
    {"Interrupt1F", 0x03, 0, glyphsOf(pc::font8x8, 0x80), 16, 24},
    {"Interrupt43InTextMode", 0x03, 1, glyphsOf(pc::font8x8), 16, 24},
    {"Interrupt43InMode12", 0x12, 1, glyphsOf(pc::font8x16), 16, 29},
    {"Interrupt43InMode10", 0x10, 1, glyphsOf(pc::font8x14), 14, 24},
    {"Interrupt43InMode0E", 0x0E, 1, glyphsOf(pc::font8x8), 8, 24},
    {"Font8x14", 0x03, 2, glyphsOf(pc::font8x14), 16, 24},
    {"Font8x8", 0x03, 3, glyphsOf(pc::font8x8), 16, 24},
    {"Font8x8UpperHalf", 0x12, 4, glyphsOf(pc::font8x8, 0x80), 16, 29},
    {"Font8x16", 0x03, 6, glyphsOf(pc::font8x16), 16, 24},
};

class FontInformation : public testsupport::QuietMachine,
                        public ::testing::WithParamInterface<InformationCase> {};

TEST_P(FontInformation, PointsIntoTheBiosFonts) {
    const InformationCase& c = GetParam();
    dos::int86(0x10, c.mode);
    const dos::Regs regs = dos::int86(0x10, 0x1130, dos::word(c.bh, 0x55), 0x1111, 0x2222);
    EXPECT_EQ(regs.esbp, c.pointer);
    EXPECT_EQ(regs.cx, c.cx);
    EXPECT_EQ(regs.dx, dos::word(0x22, c.dl));
    EXPECT_EQ(regs.ax, 0x1130);
    EXPECT_EQ(regs.bx, dos::word(c.bh, 0x55));
}

INSTANTIATE_TEST_SUITE_P(Cases, FontInformation, ::testing::ValuesIn(informationCases),
                         texttest::caseName<InformationCase>);

// The 9-dot alternates (BH 5 and 7) are empty tables: a 0 at once. BH 8 is
// no font: nothing changes.
TEST(FontInformation, AlternatesAreEmptyAndBh8IsNone) {
    testsupport::quietMachine();
    for (const uint8_t bh : std::array<uint8_t, 2>{5, 7}) {
        const dos::Regs regs = dos::int86(0x10, 0x1130, dos::word(bh, 0));
        ASSERT_NE(regs.esbp, nullptr);
        EXPECT_EQ(regs.esbp[0], 0) << "BH " << int{bh};
    }
    const dos::Regs none = dos::int86(0x10, 0x1130, 0x0800, 0x1111, 0x2222);
    EXPECT_EQ(none.esbp, nullptr);
    EXPECT_EQ(none.cx, 0x1111);
    EXPECT_EQ(none.dx, 0x2222);
}

// A program reads the BIOS's glyphs through the pointer: the 8 x 16 font's
// are the glyphs the mode set loaded into plane 2.
TEST(FontInformation, TheGlyphsAreThoseOfPlane2) {
    testsupport::quietMachine();
    const uint8_t* glyphs = dos::int86(0x10, 0x1130, 0x0600).esbp;
    for (int c = 0; c < 256; ++c)
        for (int row = 0; row < 16; ++row)
            ASSERT_EQ(glyphs[c * 16 + row], pc::vga().planes[2][c * 32 + row]) << c << " " << row;
}

}  // namespace
