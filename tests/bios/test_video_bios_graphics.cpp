// The video BIOS's character and pixel services in mode 0x12, against
// per-pixel models of their documented behaviour over a background whose
// planes all differ: a character CX times (AH = 0x09 / 0x0A: the glyph in
// colour BL, its other dots colour 0, or XORed with BL bit 7), the teletype
// (0x0E) and write string (0x13) in 30 rows of 8 x 16 cells, scrolling by
// whole character rows of pixels (0x06 / 0x07), the character a cell's glyph
// shows (0x08), and pixels (0x0C / 0x0D); the registers each leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "bios/font.h"
#include "dos.h"
#include "machine/machine.h"
#include "machine_fixture.h"
#include "screen_support.h"
#include "text_model.h"

namespace {

using displaytest::pixelOf;
using screentest::firstDifference;
using screentest::setPixel;
using texttest::Cursor;
using texttest::drawGlyph;
using texttest::Planes;
constexpr int columns = texttest::columns, rows = texttest::graphicsRows;
constexpr int cellHeight = texttest::cellHeight;

dos::Regs call(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    return dos::int86(0x10, ax, bx, cx, dx);
}

void setCursor(Cursor at) {
    call(0x0200, 0, 0, dos::word(static_cast<uint8_t>(at.row), static_cast<uint8_t>(at.column)));
}

Cursor cursor() {
    const uint16_t word = dos::peek(0x40, 0x50);
    return {dos::lo(word), dos::hi(word)};
}

void expectSameRegisters(const dos::Regs& after, const dos::Regs& before) {
    EXPECT_EQ(after.ax, before.ax);
    EXPECT_EQ(after.bx, before.bx);
    EXPECT_EQ(after.cx, before.cx);
    EXPECT_EQ(after.dx, before.dx);
}

// A program's drawing may leave any write state; the BIOS sets its own and
// leaves the mode set's.
void leaveOddWriteState() {
    dos::outport(0x3CE, 0x0305);  // write mode 3
    dos::outport(0x3CE, 0x0B03);  // rotate 3, AND
    dos::outport(0x3CE, 0x0F01);  // set/reset in every plane
    dos::outport(0x3CE, 0x0A00);
    dos::outport(0x3CE, 0x3C08);  // bit mask
    dos::outport(0x3CE, 0x0304);  // read map 3
    dos::outport(0x3C4, 0x0502);  // planes 0 and 2
}

void expectModeSetWriteState() {
    const pc::GraphicsController& gc = pc::vga().graphics;
    EXPECT_EQ(gc.setReset, 0x00);
    EXPECT_EQ(gc.enableSetReset, 0x00);
    EXPECT_EQ(gc.dataRotate, 0x00);
    EXPECT_EQ(gc.graphicsMode, 0x00);
    EXPECT_EQ(gc.bitMask, 0xFF);
    EXPECT_EQ(gc.colorDontCare, 0x0F);
    EXPECT_EQ(pc::vga().sequencer.mapMask, 0x0F);
}

// Mode 0x12 over a background whose planes all differ.
class GraphicsText : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::quietMachine(testsupport::instantFrames);
        call(0x0012);
        planes = screentest::background(21);
    }
    Planes planes;  // the model
};

// ---- AH = 0x09 / 0x0A ---------------------------------------------------------

struct GlyphCase {
    std::string name;
    uint8_t ah, character, colour;
    Cursor at;
    uint16_t count;
    int cellsDrawn;  // along the row, not past its end
};

const GlyphCase glyphCases[] = {
    {"OneInWhite", 0x09, 'A', 0x0F, {0, 0}, 1, 1},
    {"ColourInSomePlanes", 0x09, 'g', 0x05, {10, 4}, 1, 1},
    {"Colour0", 0x09, 0xDB, 0x00, {20, 7}, 1, 1},
    {"XorWithTheBackground", 0x09, 0x8F, 0x8E, {33, 12}, 1, 1},
    {"ThreeCells", 0x09, 0xB1, 0x0A, {40, 20}, 3, 3},
    {"StopsAtTheRowsEnd", 0x09, '#', 0x0C, {78, 3}, 5, 2},
    {"CountZeroDrawsNothing", 0x09, 'W', 0x0F, {5, 5}, 0, 0},
    {"AhAUsesTheColourToo", 0x0A, 'q', 0x09, {79, 29}, 1, 1},
    {"HighColourBitsIgnored", 0x09, 'K', 0x73, {1, 1}, 2, 2},
    {"CursorPastTheRowsEnd", 0x09, 'Z', 0x0F, {85, 2}, 3, 0},
};

class WriteGlyphs : public GraphicsText, public ::testing::WithParamInterface<GlyphCase> {};

TEST_P(WriteGlyphs, DrawTheGlyphInItsCells) {
    const GlyphCase& c = GetParam();
    setCursor(c.at);
    leaveOddWriteState();
    const dos::Regs before{dos::word(c.ah, c.character), c.colour, c.count, 0x4444};
    dos::Regs regs = before;
    dos::int86(0x10, regs);
    for (int i = 0; i < c.cellsDrawn; ++i)
        drawGlyph(planes, c.at.column + i, c.at.row, c.character, c.colour);
    EXPECT_EQ(firstDifference(planes), "");
    expectSameRegisters(regs, before);
    if (c.cellsDrawn) expectModeSetWriteState();
    EXPECT_EQ(cursor().column, c.at.column);
    EXPECT_EQ(cursor().row, c.at.row);
}

INSTANTIATE_TEST_SUITE_P(Cases, WriteGlyphs, ::testing::ValuesIn(glyphCases),
                         texttest::caseName<GlyphCase>);

TEST_F(GraphicsText, XorTwiceLeavesTheBackground) {
    setCursor({12, 9});
    call(0x0941, 0x008B, 4);
    call(0x0941, 0x008B, 4);
    EXPECT_EQ(firstDifference(planes), "");
}

// ---- AH = 0x0E teletype and AH = 0x13 write string ----------------------------

// The teletype in a graphics mode: the glyph in BL's colour at the cursor,
// BEL, BS, CR and LF as in text mode, and below the last row the screen's
// character rows moved up with the new row in colour 0.
Cursor teletypeModel(Planes& planes, Cursor at, const std::string& bytes, uint8_t colour) {
    const auto lineFeed = [&] {
        if (at.row + 1 < rows) ++at.row;
        else texttest::scrollGraphicsUp(planes);
    };
    for (const char byte : bytes) {
        const auto character = static_cast<uint8_t>(byte);
        if (character == 0x07) continue;
        if (character == 0x08) {
            at.column = std::max(0, at.column - 1);
        } else if (character == 0x0D) {
            at.column = 0;
        } else if (character == 0x0A) {
            lineFeed();
        } else {
            drawGlyph(planes, at.column, at.row, character, colour);
            if (++at.column == columns) {
                at.column = 0;
                lineFeed();
            }
        }
    }
    return at;
}

struct TeletypeCase {
    std::string name;
    Cursor from;
    std::string bytes;
    uint8_t colour;
    Cursor to;
};

const TeletypeCase teletypeCases[] = {
    {"PrintableCharactersMoveOn", {0, 0}, "Hi", 0x07, {2, 0}},
    {"WrapsAtTheLinesEnd", {79, 6}, "ab", 0x0E, {1, 7}},
    {"BackspaceDoesNotErase", {4, 4}, "x\b\b", 0x0F, {3, 4}},
    {"CarriageReturnAndLineFeed", {30, 10}, "end\r\nnext", 0x0B, {4, 11}},
    {"LineFeedAtTheBottomScrollsInColour0", {6, 29}, "\n", 0x0F, {6, 29}},
    {"WrapAtTheBottomScrolls", {79, 29}, "!?", 0x0A, {1, 29}},
    {"BellDrawsNothing", {8, 8}, "\a", 0x0F, {8, 8}},
    {"XorColour", {2, 2}, "XOR", 0x8F, {5, 2}},
};

class GraphicsTeletype : public GraphicsText, public ::testing::WithParamInterface<TeletypeCase> {};

TEST_P(GraphicsTeletype, DrawsAndMovesAsDocumented) {
    const TeletypeCase& c = GetParam();
    setCursor(c.from);
    leaveOddWriteState();
    for (const char byte : c.bytes) {
        const dos::Regs before{dos::word(0x0E, static_cast<uint8_t>(byte)), c.colour, 0x1111,
                               0x2222};
        dos::Regs regs = before;
        dos::int86(0x10, regs);
        expectSameRegisters(regs, before);
    }
    const Cursor to = teletypeModel(planes, c.from, c.bytes, c.colour);
    EXPECT_EQ(to.column, c.to.column);
    EXPECT_EQ(to.row, c.to.row);
    EXPECT_EQ(firstDifference(planes), "");
    EXPECT_EQ(cursor().column, c.to.column);
    EXPECT_EQ(cursor().row, c.to.row);
    if (c.bytes != "\a") expectModeSetWriteState();  // a bell alone draws nothing
}

INSTANTIATE_TEST_SUITE_P(Cases, GraphicsTeletype, ::testing::ValuesIn(teletypeCases),
                         texttest::caseName<TeletypeCase>);

TEST_F(GraphicsText, WriteStringTakesItsColoursAndKeepsTheCursor) {
    setCursor({1, 1});
    const uint8_t pairs[] = {'R', 0x0C, 'G', 0x0A, 'B', 0x89};
    dos::Regs regs{0x1302, 0x0000, 3, 0x1C4E, nullptr, pairs};
    dos::int86(0x10, regs);
    // R and G at (78, 28), (79, 28); the line wraps, B XORed at (0, 29).
    drawGlyph(planes, 78, 28, 'R', 0x0C);
    drawGlyph(planes, 79, 28, 'G', 0x0A);
    drawGlyph(planes, 0, 29, 'B', 0x89);
    EXPECT_EQ(firstDifference(planes), "");
    EXPECT_EQ(cursor().column, 1);
    EXPECT_EQ(cursor().row, 1);
    const uint8_t text[] = {'o', 'k'};
    regs = {0x1301, 0x000D, 2, 0x0203, nullptr, text};
    dos::int86(0x10, regs);
    drawGlyph(planes, 3, 2, 'o', 0x0D);
    drawGlyph(planes, 4, 2, 'k', 0x0D);
    EXPECT_EQ(firstDifference(planes), "");
    EXPECT_EQ(cursor().column, 5);
    EXPECT_EQ(cursor().row, 2);
}

// ---- AH = 0x06 / 0x07 ---------------------------------------------------------

struct ScrollCase {
    std::string name;
    uint16_t ax, bx, cx, dx;  // AL lines, BH the new rows' colour
};

const ScrollCase scrollCases[] = {
    {"UpOneRowOfTheScreen", 0x0601, 0x0000, 0x0000, 0x1D4F},
    {"UpThreeInAWindow", 0x0603, 0x0E00, 0x0205, 0x0C30},
    {"DownTwoInAWindow", 0x0702, 0x0900, 0x0300, 0x1D4F},
    {"ZeroBlanksTheWindow", 0x0600, 0x0400, 0x0A0A, 0x1414},
    {"MoreLinesThanTheWindow", 0x0740, 0x0F00, 0x0000, 0x0101},
    {"CornerBeyondTheScreen", 0x0601, 0x0300, 0x1B40, 0xFFFF},
    {"HighColourBitsIgnored", 0x0601, 0xF500, 0x0000, 0x0505},
};

// Each pixel of the window's cells takes the pixel `lines` character rows
// (16 lines each) below or above it when that is in the window, else BH's colour.
void scrollModel(Planes& planes, const ScrollCase& c) {
    const int top = dos::hi(c.cx), left = dos::lo(c.cx);
    const int bottom = std::min<int>(dos::hi(c.dx), rows - 1);
    const int right = std::min<int>(dos::lo(c.dx), columns - 1);
    const int lines = dos::lo(c.ax);
    const bool up = dos::hi(c.ax) == 0x06;
    const Planes before = planes;
    for (int y = top * cellHeight; y < (bottom + 1) * cellHeight; ++y)
        for (int x = left * 8; x < (right + 1) * 8; ++x) {
            const int from = y / cellHeight + (up ? lines : -lines);
            const bool moved = lines != 0 && from >= top && from <= bottom;
            setPixel(planes, x, y,
                     moved ? pixelOf(before, x, from * cellHeight + y % cellHeight)
                           : dos::hi(c.bx) & 0x0F);
        }
}

class GraphicsScroll : public GraphicsText, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(GraphicsScroll, MovesWholeCharacterRowsOfPixels) {
    const ScrollCase& c = GetParam();
    leaveOddWriteState();
    const dos::Regs before{c.ax, c.bx, c.cx, c.dx};
    dos::Regs regs = before;
    dos::int86(0x10, regs);
    scrollModel(planes, c);
    EXPECT_EQ(firstDifference(planes), "");
    expectSameRegisters(regs, before);
    expectModeSetWriteState();
}

INSTANTIATE_TEST_SUITE_P(Cases, GraphicsScroll, ::testing::ValuesIn(scrollCases),
                         texttest::caseName<ScrollCase>);

// ---- AH = 0x08 ----------------------------------------------------------------

struct ReadCase {
    std::string name;
    uint8_t drawn, colour;  // the glyph drawn in the cell
    uint8_t read;           // AL
};

// The first character whose glyph the cell's non-zero dots match: a blank
// cell is character 0, and a glyph two characters share reads as the first.
const ReadCase readCases[] = {
    {"LetterInWhite", 'A', 0x0F, 'A'},           {"LetterInBlue", 'A', 0x01, 'A'},
    {"CyrillicLetter", 0x8F, 0x0E, 0x8F},        {"FullBlock", 0xDB, 0x07, 0xDB},
    {"SpaceReadsAsCharacter0", ' ', 0x0F, 0x00}, {"CyrillicAReadsAsLatinA", 0x80, 0x0F, 'A'},
};

class GraphicsReadCharacter : public GraphicsText,
                              public ::testing::WithParamInterface<ReadCase> {};

TEST_P(GraphicsReadCharacter, FindsTheCharacterByItsGlyph) {
    const ReadCase& c = GetParam();
    drawGlyph(planes, 17, 13, c.drawn, c.colour);
    pc::vga().planes = planes;
    setCursor({17, 13});
    leaveOddWriteState();
    const dos::Regs regs = call(0x0800, 0x0012, 0x3333, 0x4444);
    EXPECT_EQ(regs.ax, c.read);
    EXPECT_EQ(regs.bx, 0x0012);
    EXPECT_EQ(regs.cx, 0x3333);
    EXPECT_EQ(regs.dx, 0x4444);
    EXPECT_EQ(firstDifference(planes), "");
    // The registers the read relies on, left as the mode set has them.
    EXPECT_EQ(pc::vga().graphics.graphicsMode, 0x00);
    EXPECT_EQ(pc::vga().graphics.colorCompare, 0x00);
    EXPECT_EQ(pc::vga().graphics.colorDontCare, 0x0F);
}

INSTANTIATE_TEST_SUITE_P(Cases, GraphicsReadCharacter, ::testing::ValuesIn(readCases),
                         texttest::caseName<ReadCase>);

TEST_F(GraphicsText, ACellNoGlyphMatchesReadsAs0) {
    setCursor({3, 3});  // the background's random dots
    EXPECT_EQ(call(0x0800).ax, 0);
}

// ---- AH = 0x0C / 0x0D ---------------------------------------------------------

struct PixelCase {
    std::string name;
    uint16_t x, y;
    uint8_t al;
};

const PixelCase pixelCases[] = {
    {"Set", 100, 200, 0x0C},
    {"Colour0", 101, 200, 0x00},
    {"XorFlipsTheColoursBits", 102, 201, 0x85},
    {"LeftmostDotOfAByte", 0, 0, 0x0F},
    {"RightmostDotOfTheLine", 639, 7, 0x03},
    {"LastLine", 320, 479, 0x0A},
    {"BitsFourToSixIgnored", 5, 5, 0x79},
};

class Pixels : public GraphicsText, public ::testing::WithParamInterface<PixelCase> {};

TEST_P(Pixels, WriteOneDotAndReadItBack) {
    const PixelCase& c = GetParam();
    leaveOddWriteState();
    const dos::Regs before{dos::word(0x0C, c.al), 0x0034, c.x, c.y};
    dos::Regs regs = before;
    dos::int86(0x10, regs);
    const int colour = c.al & 0x80 ? pixelOf(planes, c.x, c.y) ^ (c.al & 0x0F) : c.al & 0x0F;
    setPixel(planes, c.x, c.y, colour);
    EXPECT_EQ(firstDifference(planes), "");
    expectSameRegisters(regs, before);
    // The registers the write relies on, left as the mode set has them.
    const pc::GraphicsController& gc = pc::vga().graphics;
    EXPECT_EQ(gc.dataRotate, 0x00);
    EXPECT_EQ(gc.graphicsMode, 0x00);
    EXPECT_EQ(gc.bitMask, 0xFF);
    EXPECT_EQ(pc::vga().sequencer.mapMask, 0x0F);
    EXPECT_EQ(gc.readMapSelect, 0x03);  // the write leaves it
    const dos::Regs read = call(0x0D77, 0x0034, c.x, c.y);
    EXPECT_EQ(read.ax, dos::word(0x0D, static_cast<uint8_t>(colour)));
    EXPECT_EQ(read.bx, 0x0034);
    EXPECT_EQ(pc::vga().graphics.readMapSelect, 0x00);
}

INSTANTIATE_TEST_SUITE_P(Cases, Pixels, ::testing::ValuesIn(pixelCases),
                         texttest::caseName<PixelCase>);

// In text mode the pixel services change nothing.
TEST(TextModePixels, ChangeNothing) {
    testsupport::quietMachine(testsupport::instantFrames);
    const Planes before = pc::vga().planes;
    call(0x0C0F, 0, 10, 10);
    EXPECT_EQ(call(0x0D00, 0, 10, 10).ax, 0x0D00);
    EXPECT_EQ(firstDifference(before), "");
}

}  // namespace
