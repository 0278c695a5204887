// What a program prints appears on its screen: printf's bytes go to the
// console record as written and, as DOS's console sends them, through the
// video BIOS's teletype on the active page, the C runtime's LF written as CR
// LF and a tab as spaces to the next column of eight; in text mode the
// cells keep their attributes, in mode 0x12 the glyphs are light grey
// (colour 7), the colour DOS's console driver passes the BIOS.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "dos.h"
#include "machine/machine.h"
#include "machine_fixture.h"
#include "runtime/console.h"
#include "screen_support.h"
#include "text_model.h"

namespace {

using texttest::Cell;
using texttest::cellAt;
using texttest::Cursor;
using texttest::Planes;
using texttest::putCell;

Cursor cursorOf(int page) {
    const uint16_t word = dos::peek(0x40, static_cast<uint16_t>(0x50 + 2 * page));
    return {dos::lo(word), dos::hi(word)};
}

// The console's bytes in text mode as the PC shows them: each character in
// its cell with the cell's attribute, LF as CR LF, a tab as spaces to the
// next multiple of 8, BS, CR and BEL as the teletype takes them, and the
// page's rows moved up below the last, the new row in the attribute of the
// last cell of the row above.
Cursor textScreen(Planes& planes, int page, Cursor at, const std::string& bytes) {
    constexpr int columns = texttest::columns, rows = texttest::textRows;
    const auto lineFeed = [&] {
        if (at.row + 1 < rows) {
            ++at.row;
            return;
        }
        const uint8_t fill = cellAt(planes, page, columns - 1, rows - 1).attribute;
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column)
                putCell(planes, page, column, row,
                        row + 1 < rows ? cellAt(planes, page, column, row + 1) : Cell{' ', fill});
    };
    const auto put = [&](uint8_t character) {
        putCell(planes, page, at.column, at.row,
                {character, cellAt(planes, page, at.column, at.row).attribute});
        if (++at.column == columns) {
            at.column = 0;
            lineFeed();
        }
    };
    for (const char byte : bytes) {
        switch (byte) {
        case '\n':
            at.column = 0;
            lineFeed();
            break;
        case '\t':
            do put(' ');
            while (at.column % 8);
            break;
        case '\b': at.column = std::max(0, at.column - 1); break;
        case '\r': at.column = 0; break;
        case '\a': break;
        default: put(static_cast<uint8_t>(byte));
        }
    }
    return at;
}

struct PrintCase {
    std::string name;
    uint8_t activePage;
    Cursor from;
    std::string text;
    Cursor to;
};

const PrintCase textCases[] = {
    {"ALine", 0, {0, 0}, "Hello, PC.\n", {0, 1}},
    {"TwoLinesFromTheMiddle", 0, {30, 10}, "one\ntwo", {3, 11}},
    {"TabsToColumnsOfEight", 0, {0, 3}, "a\tb\t\tc\td\n", {0, 4}},
    {"ATabAtAStopIsEightSpaces", 0, {8, 3}, "\tx", {17, 3}},
    {"TheLastRowScrolls", 0, {0, 24}, "x\ny\n", {0, 24}},
    {"AWrapAtTheBottomScrolls", 0, {75, 24}, "1234567890", {5, 24}},
    {"ControlBytesAsTheTeletypeTakesThem", 0, {0, 5}, "ab\bc\r\a", {0, 5}},
    {"CodePage866Bytes", 0, {0, 0}, "\x8F\xE0\xA8\xA2\xA5\xE2\n", {0, 1}},
    {"OnTheActivePage", 2, {4, 4}, "page 2\n", {0, 5}},
};

class PrintedText : public ::testing::TestWithParam<PrintCase> {
protected:
    void SetUp() override { testsupport::quietMachine(testsupport::instantFrames); }
};

TEST_P(PrintedText, ShowsOnTheTextScreen) {
    const PrintCase& c = GetParam();
    dos::int86(0x10, static_cast<uint16_t>(0x0500 | c.activePage));
    texttest::fillCells(pc::vga().planes, 44);
    Planes expected = pc::vga().planes;
    dos::int86(0x10, 0x0200, static_cast<uint16_t>(c.activePage << 8), 0,
               dos::word(static_cast<uint8_t>(c.from.row), static_cast<uint8_t>(c.from.column)));
    EXPECT_EQ(dos::printf("%s", c.text.c_str()), static_cast<int>(c.text.size()));
    EXPECT_EQ(pc::console().bytes, c.text) << "the console keeps the bytes as written";
    const Cursor to = textScreen(expected, c.activePage, c.from, c.text);
    EXPECT_EQ(to.column, c.to.column);
    EXPECT_EQ(to.row, c.to.row);
    for (int page = 0; page < 8; ++page)
        for (int row = 0; row < texttest::textRows; ++row)
            for (int column = 0; column < texttest::columns; ++column)
                ASSERT_EQ(cellAt(pc::vga().planes, page, column, row),
                          cellAt(expected, page, column, row))
                    << "page " << page << " cell (" << column << ", " << row << ")";
    EXPECT_EQ(cursorOf(c.activePage).column, c.to.column);
    EXPECT_EQ(cursorOf(c.activePage).row, c.to.row);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintedText, ::testing::ValuesIn(textCases),
                         texttest::caseName<PrintCase>);

const PrintCase graphicsCases[] = {
    {"ALine", 0, {0, 0}, "Hello, PC.\n", {0, 1}},
    {"FromTheCursor", 0, {40, 12}, "here\nand there", {9, 13}},
    {"WrapsAtTheLinesEnd", 0, {76, 2}, "wrapped", {3, 3}},
    {"TheLastRowScrollsInColour0", 0, {0, 29}, "bottom\nline\n", {0, 29}},
    {"CodePage866Bytes", 0, {0, 7}, "\x8D\xA5 \xE5\xA2\xA0\xE2\xA0\xA5\xE2\n", {0, 8}},
};

class PrintedInGraphics : public ::testing::TestWithParam<PrintCase> {
protected:
    void SetUp() override {
        testsupport::quietMachine(testsupport::instantFrames);
        testsupport::setVideoMode(0x12);
    }
};

TEST_P(PrintedInGraphics, ShowsInLightGreyAtTheCursor) {
    const PrintCase& c = GetParam();
    Planes expected = screentest::background(9);
    dos::int86(0x10, 0x0200, 0, 0,
               dos::word(static_cast<uint8_t>(c.from.row), static_cast<uint8_t>(c.from.column)));
    dos::printf("%s", c.text.c_str());
    EXPECT_EQ(pc::console().bytes, c.text);
    const Cursor to = texttest::printed(expected, c.from, c.text, 0x07);
    EXPECT_EQ(to.column, c.to.column);
    EXPECT_EQ(to.row, c.to.row);
    EXPECT_EQ(screentest::firstDifference(expected), "");
    EXPECT_EQ(cursorOf(0).column, c.to.column);
    EXPECT_EQ(cursorOf(0).row, c.to.row);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintedInGraphics, ::testing::ValuesIn(graphicsCases),
                         texttest::caseName<PrintCase>);

}  // namespace
