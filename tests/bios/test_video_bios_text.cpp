// The video BIOS's character services in text mode 0x03, against models of
// their documented behaviour on every page's cells: scroll a window up and
// down (AH = 0x06 / 0x07), read the character and attribute at the cursor
// (0x08), write a character CX times with its attribute or keeping the
// cell's (0x09 / 0x0A), the teletype (0x0E) and write string (0x13); and
// the cursor and registers each leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "dos.h"
#include "machine/machine.h"
#include "machine_fixture.h"
#include "text_model.h"
#include "vga_support.h"

namespace {

using texttest::Cell;
using texttest::cellAt;
using texttest::columns;
using texttest::Cursor;
using texttest::Planes;
using texttest::putCell;
constexpr int rows = texttest::textRows;

dos::Regs call(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    return dos::int86(0x10, ax, bx, cx, dx);
}

Cursor cursorOf(int page) {
    const uint16_t word = dos::peek(0x40, static_cast<uint16_t>(0x50 + 2 * page));
    return {dos::lo(word), dos::hi(word)};
}

void setCursor(int page, Cursor at) {
    call(0x0200, static_cast<uint16_t>(page << 8), 0,
         dos::word(static_cast<uint8_t>(at.row), static_cast<uint8_t>(at.column)));
}

uint16_t crtcCursor() {
    const pc::Vga& v = pc::vga();
    return static_cast<uint16_t>(vgatest::crtcRegister(v, 0x0E) << 8 |
                                 vgatest::crtcRegister(v, 0x0F));
}

// The first cell of the eight pages where display memory differs from the model.
std::string firstDifference(const Planes& expected) {
    for (int page = 0; page < 8; ++page)
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column) {
                const Cell want = cellAt(expected, page, column, row);
                const Cell got = cellAt(pc::vga().planes, page, column, row);
                if (want != got)
                    return "page " + std::to_string(page) + " cell (" + std::to_string(column) +
                           ", " + std::to_string(row) + "): " + std::to_string(got.character) +
                           "/" + std::to_string(got.attribute) + ", wanted " +
                           std::to_string(want.character) + "/" + std::to_string(want.attribute);
            }
    return "";
}

// Text mode with every cell of the eight pages different.
class TextServices : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::quietMachine(testsupport::instantFrames);
        texttest::fillCells(pc::vga().planes, 30);
        cells = pc::vga().planes;
    }
    Planes cells;  // the model
};

// ---- AH = 0x06 / 0x07, scroll a window of the active page ------------------------

struct ScrollCase {
    std::string name;
    uint8_t page;
    uint16_t ax, bx, cx, dx;  // AL lines, BH the blanks' attribute, CX and DX the corners
};

// Each cell of the window takes the cell `lines` rows below (up) or above
// (down) it, if that is in the window, else a blank of BH's attribute; AL
// 0 blanks the window. Corners beyond the screen are at its edge.
void scrollModel(Planes& planes, const ScrollCase& c) {
    const int top = dos::hi(c.cx), left = dos::lo(c.cx);
    const int bottom = std::min<int>(dos::hi(c.dx), rows - 1);
    const int right = std::min<int>(dos::lo(c.dx), columns - 1);
    const int lines = dos::lo(c.ax);
    const bool up = dos::hi(c.ax) == 0x06;
    const Planes before = planes;
    for (int row = top; row <= bottom; ++row)
        for (int column = left; column <= right; ++column) {
            const int from = up ? row + lines : row - lines;
            const bool moved = lines != 0 && from >= top && from <= bottom;
            putCell(planes, c.page, column, row,
                    moved ? cellAt(before, c.page, column, from) : Cell{0x20, dos::hi(c.bx)});
        }
}

const ScrollCase scrollCases[] = {
    {"UpOneLineOfTheScreen", 0, 0x0601, 0x0700, 0x0000, 0x184F},
    {"UpThreeInAWindow", 0, 0x0603, 0x1E00, 0x0205, 0x0A30},
    {"DownTwoInAWindow", 0, 0x0702, 0x4F00, 0x0305, 0x0920},
    {"DownOneLineOfTheScreen", 0, 0x0701, 0x0700, 0x0000, 0x184F},
    {"ZeroLinesBlankTheWindow", 0, 0x0600, 0x7100, 0x0000, 0x184F},
    {"MoreLinesThanTheWindowBlankIt", 0, 0x0710, 0x2000, 0x0101, 0x0505},
    {"CornerBeyondTheScreen", 0, 0x0601, 0x0700, 0x1440, 0xFFFF},
    {"TopBelowBottomIsNoWindow", 0, 0x0601, 0x0700, 0x0A00, 0x054F},
    {"OneCell", 0, 0x0701, 0x0900, 0x0C28, 0x0C28},
    {"OnTheActivePage5", 5, 0x0602, 0x1700, 0x0000, 0x184F},
};

class Scroll : public TextServices, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(Scroll, MovesTheWindowsCells) {
    const ScrollCase& c = GetParam();
    call(static_cast<uint16_t>(0x0500 | c.page));
    setCursor(c.page, {7, 9});
    const dos::Regs before{c.ax, c.bx, c.cx, c.dx};
    dos::Regs regs = before;
    dos::int86(0x10, regs);
    if (dos::hi(c.cx) <= dos::hi(c.dx) && dos::lo(c.cx) <= dos::lo(c.dx)) scrollModel(cells, c);
    EXPECT_EQ(firstDifference(cells), "");
    EXPECT_EQ(regs.ax, before.ax);
    EXPECT_EQ(regs.bx, before.bx);
    EXPECT_EQ(regs.cx, before.cx);
    EXPECT_EQ(regs.dx, before.dx);
    EXPECT_EQ(cursorOf(c.page).column, 7);  // the cursor stays
    EXPECT_EQ(cursorOf(c.page).row, 9);
}

INSTANTIATE_TEST_SUITE_P(Cases, Scroll, ::testing::ValuesIn(scrollCases),
                         texttest::caseName<ScrollCase>);

// ---- AH = 0x08, read the character and attribute at the cursor --------------------

struct ReadCase {
    std::string name;
    uint8_t activePage, page;
    Cursor at;
};

const ReadCase readCases[] = {
    {"TopLeft", 0, 0, {0, 0}},
    {"Page0Middle", 0, 0, {33, 12}},
    {"LastCellOfPage7", 0, 7, {79, 24}},
    {"PageNotShown", 2, 6, {5, 20}},
};

class ReadCharacter : public TextServices, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadCharacter, GivesTheCellAtThePagesCursor) {
    const ReadCase& c = GetParam();
    call(static_cast<uint16_t>(0x0500 | c.activePage));
    setCursor(c.page, c.at);
    setCursor(c.page == 0 ? 1 : 0, {1, 1});  // another page's cursor elsewhere
    const dos::Regs regs = call(0x0800, static_cast<uint16_t>(c.page << 8 | 0x34), 0x5678, 0x9ABC);
    const Cell cell = cellAt(cells, c.page, c.at.column, c.at.row);
    EXPECT_EQ(regs.ax, dos::word(cell.attribute, cell.character));
    EXPECT_EQ(regs.bx, c.page << 8 | 0x34);
    EXPECT_EQ(regs.cx, 0x5678);
    EXPECT_EQ(regs.dx, 0x9ABC);
    EXPECT_EQ(firstDifference(cells), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadCharacter, ::testing::ValuesIn(readCases),
                         texttest::caseName<ReadCase>);

// ---- AH = 0x09 / 0x0A, write a character CX times at the cursor -------------------

struct WriteCase {
    std::string name;
    uint8_t ah, character, attribute, page;
    Cursor at;
    uint16_t count;
};

// CX cells from the cursor on, across rows and pages, as far as the 32 KB
// buffer at B800 goes; 0x0A leaves the cells' attributes.
const WriteCase writeCases[] = {
    {"OneWithItsAttribute", 0x09, 'A', 0x1E, 0, {0, 0}, 1},
    {"FiveKeepingTheAttributes", 0x0A, 'b', 0x1E, 0, {10, 3}, 5},
    {"RunOnIntoTheNextRow", 0x09, 0xB1, 0x4F, 0, {77, 6}, 6},
    {"CountZeroWritesNothing", 0x09, 'X', 0x70, 0, {4, 4}, 0},
    {"OnPage3", 0x09, 0xDB, 0x0C, 3, {40, 12}, 3},
    {"IntoTheNextPage", 0x0A, '*', 0x00, 1, {70, 24}, 200},
    {"NothingPastTheBuffer", 0x09, '#', 0x2A, 7, {79, 24}, 300},
};

class WriteCharacters : public TextServices, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(WriteCharacters, FillCellsFromTheCursor) {
    const WriteCase& c = GetParam();
    setCursor(c.page, c.at);
    const dos::Regs before{dos::word(c.ah, c.character),
                           static_cast<uint16_t>(c.page << 8 | c.attribute), c.count, 0x1234};
    dos::Regs regs = before;
    dos::int86(0x10, regs);
    const size_t first = texttest::cellAddress(c.page, c.at.column, c.at.row);
    for (size_t i = 0; i < c.count; ++i) {
        const size_t at = first + 2 * i;
        if (at >= 0x8000) break;
        cells[0][at] = c.character;
        if (c.ah == 0x09) cells[1][at] = c.attribute;
    }
    EXPECT_EQ(firstDifference(cells), "");
    EXPECT_EQ(std::memcmp(pc::vga().planes[0].data() + 0x8000, cells[0].data() + 0x8000, 0x8000), 0)
        << "memory past the buffer";
    EXPECT_EQ(regs.ax, before.ax);
    EXPECT_EQ(regs.bx, before.bx);
    EXPECT_EQ(regs.cx, before.cx);
    EXPECT_EQ(cursorOf(c.page).column, c.at.column);
    EXPECT_EQ(cursorOf(c.page).row, c.at.row);
}

INSTANTIATE_TEST_SUITE_P(Cases, WriteCharacters, ::testing::ValuesIn(writeCases),
                         texttest::caseName<WriteCase>);

// ---- AH = 0x0E teletype and AH = 0x13 write string --------------------------------

// The teletype as documented: BEL nothing, BS left within the line, CR to
// its start, LF down; another character written at the cursor (with
// `attribute` when given, else keeping the cell's), the cursor moving on and
// to the next line at the line's end. Below the last row the page scrolls up
// and its new line takes the attribute of the last character of the line above.
Cursor teletypeModel(Planes& planes, int page, Cursor at, const std::string& bytes,
                     std::optional<uint8_t> attribute) {
    const auto lineFeed = [&] {
        if (at.row + 1 < rows) {
            ++at.row;
            return;
        }
        const uint8_t fill = cellAt(planes, page, columns - 1, rows - 1).attribute;
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column)
                putCell(planes, page, column, row,
                        row + 1 < rows ? cellAt(planes, page, column, row + 1) : Cell{0x20, fill});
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
            const Cell old = cellAt(planes, page, at.column, at.row);
            putCell(planes, page, at.column, at.row,
                    {character, attribute.value_or(old.attribute)});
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
    uint8_t activePage, page;
    Cursor from;
    std::string bytes;
    Cursor to;
};

const TeletypeCase teletypeCases[] = {
    {"PrintableCharactersMoveOn", 0, 0, {0, 0}, "AB", {2, 0}},
    {"WrapsAtTheLinesEnd", 0, 0, {78, 3}, "xyz", {1, 4}},
    {"BellLeavesTheCursor", 0, 0, {5, 2}, "\a", {5, 2}},
    {"BackspaceMovesLeft", 0, 0, {5, 2}, "\b", {4, 2}},
    {"BackspaceStopsAtTheLinesStart", 0, 0, {0, 2}, "\b", {0, 2}},
    {"CarriageReturn", 0, 0, {5, 2}, "\r", {0, 2}},
    {"LineFeedKeepsTheColumn", 0, 0, {5, 2}, "\n", {5, 3}},
    {"LineFeedAtTheBottomScrolls", 0, 0, {5, 24}, "\n", {5, 24}},
    {"WrapAtTheBottomScrolls", 0, 0, {78, 24}, "AB", {0, 24}},
    {"ALineOfDosOutput", 0, 0, {0, 23}, "Hello\r\nagain\r\n", {0, 24}},
    {"ControlBytesBetweenOthers", 0, 0, {10, 10}, "a\bb\rc\a\nd", {2, 11}},
    {"PageNotShown", 0, 4, {3, 24}, "ok\r\n!", {1, 24}},
    {"ActivePage6", 6, 6, {79, 0}, "Zq", {1, 1}},
};

class Teletype : public TextServices, public ::testing::WithParamInterface<TeletypeCase> {};

TEST_P(Teletype, WritesAndMovesAsDocumented) {
    const TeletypeCase& c = GetParam();
    call(static_cast<uint16_t>(0x0500 | c.activePage));
    setCursor(c.page, c.from);
    for (const char byte : c.bytes) {
        const dos::Regs before{dos::word(0x0E, static_cast<uint8_t>(byte)),
                               static_cast<uint16_t>(c.page << 8 | 0x5A), 0x1111, 0x2222};
        dos::Regs regs = before;
        dos::int86(0x10, regs);
        ASSERT_EQ(regs.ax, before.ax);
        ASSERT_EQ(regs.bx, before.bx);
        ASSERT_EQ(regs.cx, before.cx);
        ASSERT_EQ(regs.dx, before.dx);
    }
    const Cursor to = teletypeModel(cells, c.page, c.from, c.bytes, std::nullopt);
    EXPECT_EQ(to.column, c.to.column);
    EXPECT_EQ(to.row, c.to.row);
    EXPECT_EQ(firstDifference(cells), "");
    EXPECT_EQ(cursorOf(c.page).column, c.to.column);
    EXPECT_EQ(cursorOf(c.page).row, c.to.row);
    // The CRT controller's cursor is the active page's.
    const Cursor shown = cursorOf(c.activePage);
    EXPECT_EQ(crtcCursor(), c.activePage * 0x800 + shown.row * columns + shown.column);
}

INSTANTIATE_TEST_SUITE_P(Cases, Teletype, ::testing::ValuesIn(teletypeCases),
                         texttest::caseName<TeletypeCase>);

struct StringCase {
    std::string name;
    uint8_t mode, page, attribute;
    Cursor start;
    std::string bytes;  // characters, or character and attribute pairs
    Cursor to;          // the page's cursor after it
};

const StringCase stringCases[] = {
    {"Mode0TheCursorStays", 0, 0, 0x1F, {10, 5}, "Hi", {3, 2}},
    {"Mode1TheCursorMoves", 1, 0, 0x1F, {10, 5}, "Hi", {12, 5}},
    {"Mode2PairsTheCursorStays", 2, 0, 0, {10, 5}, "H\x4Ei\x2F", {3, 2}},
    {"Mode3PairsTheCursorMoves", 3, 0, 0, {10, 5}, "H\x4Ei\x2F", {12, 5}},
    {"ControlCharactersAct", 1, 0, 0x70, {5, 5}, "A\r\nB\bC", {1, 6}},
    {"WrapsAndScrolls", 1, 0, 0x3C, {78, 24}, "ABC", {1, 24}},
    {"PairsScrollWithTheLastAttribute", 3, 0, 0, {79, 24}, "X\x5B\n\x01Y\x13", {1, 24}},
    {"NothingWritten", 1, 0, 0x07, {40, 20}, "", {40, 20}},
    {"OnAPageNotShown", 1, 3, 0x0E, {0, 0}, "page", {4, 0}},
    {"ReservedModeDoesNothing", 4, 0, 0x1F, {10, 5}, "Hi", {3, 2}},
};

class WriteString : public TextServices, public ::testing::WithParamInterface<StringCase> {};

TEST_P(WriteString, WritesThroughTheTeletype) {
    const StringCase& c = GetParam();
    setCursor(c.page, {3, 2});
    const bool pairs = c.mode & 2;
    const auto* bytes = reinterpret_cast<const uint8_t*>(c.bytes.data());
    dos::Regs regs{
        dos::word(0x13, c.mode),
        static_cast<uint16_t>(c.page << 8 | c.attribute),
        static_cast<uint16_t>(c.bytes.size() / (pairs ? 2 : 1)),
        dos::word(static_cast<uint8_t>(c.start.row), static_cast<uint8_t>(c.start.column)),
        nullptr,
        bytes};
    const dos::Regs before = regs;
    dos::int86(0x10, regs);
    EXPECT_EQ(regs.ax, before.ax);
    EXPECT_EQ(regs.bx, before.bx);
    EXPECT_EQ(regs.cx, before.cx);
    EXPECT_EQ(regs.dx, before.dx);
    EXPECT_EQ(regs.esbp, before.esbp);
    if (c.mode <= 3) {
        Cursor at = c.start;
        for (size_t i = 0; i < c.bytes.size(); i += pairs ? 2 : 1)
            at = teletypeModel(cells, c.page, at, c.bytes.substr(i, 1),
                               pairs ? static_cast<uint8_t>(c.bytes[i + 1]) : c.attribute);
    }
    EXPECT_EQ(firstDifference(cells), "");
    EXPECT_EQ(cursorOf(c.page).column, c.to.column);
    EXPECT_EQ(cursorOf(c.page).row, c.to.row);
}

INSTANTIATE_TEST_SUITE_P(Cases, WriteString, ::testing::ValuesIn(stringCases),
                         texttest::caseName<StringCase>);

}  // namespace
