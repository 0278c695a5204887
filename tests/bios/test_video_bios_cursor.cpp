// The video BIOS's cursor and pages in text mode and in mode 0x12: the
// cursor type (AH = 0x01) and the VGA's emulation of the CGA's 8-row
// cursor, the eight pages' cursor positions (0x02, 0x03) and the active page
// (0x05), each against the documented data area, CRT controller registers
// and returned registers.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "dos.h"
#include "machine/machine.h"
#include "machine_fixture.h"
#include "text_model.h"
#include "vga_support.h"

namespace {

dos::Regs call(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    return dos::int86(0x10, ax, bx, cx, dx);
}

uint8_t crtc(uint8_t index) { return vgatest::crtcRegister(pc::vga(), index); }
uint16_t crtcWord(uint8_t high) { return static_cast<uint16_t>(crtc(high) << 8 | crtc(high + 1)); }
uint16_t cursorLocation() { return crtcWord(0x0E); }
uint16_t startAddress() { return crtcWord(0x0C); }
uint16_t cursorWord(int page) { return dos::peek(0x40, static_cast<uint16_t>(0x50 + 2 * page)); }

void expectSameRegisters(const dos::Regs& after, const dos::Regs& before) {
    EXPECT_EQ(after.ax, before.ax);
    EXPECT_EQ(after.bx, before.bx);
    EXPECT_EQ(after.cx, before.cx);
    EXPECT_EQ(after.dx, before.dx);
}

// ---- AH = 0x01, the cursor type --------------------------------------------------

struct CursorTypeCase {
    std::string name;
    uint8_t mode;
    uint16_t cx;
    uint8_t start, end;  // CR 0x0A and 0x0B after it (in mode 0x12: the mode set's, kept)
};

// CH bits 0-4 the start row, bits 5-6 other than 00 hide the cursor; CL the
// end row. Rows of the CGA's 8-row cell (both 0-7) are shown in the 16-row
// cell with rows 0-3 kept and 4-7 moved down by 7, as the mode set's 0x0607
// is rows 13-14; larger values are taken as they are.
const CursorTypeCase cursorTypeCases[] = {
    {"Underline", 0x03, 0x0607, 0x0D, 0x0E},
    {"Block", 0x03, 0x0007, 0x00, 0x0E},
    {"UpperHalf", 0x03, 0x0003, 0x00, 0x03},
    {"LowerHalf", 0x03, 0x0407, 0x0B, 0x0E},
    {"HiddenByBit5", 0x03, 0x2607, 0x2D, 0x0E},
    {"HiddenByBit6", 0x03, 0x4607, 0x2D, 0x0E},
    {"NoCursorValue2000", 0x03, 0x2000, 0x20, 0x00},
    {"RowsOfTheTallCell", 0x03, 0x0E0F, 0x0E, 0x0F},
    {"StartAfterEnd", 0x03, 0x0706, 0x0E, 0x0D},
    {"OneRowEmulatedOneNot", 0x03, 0x060C, 0x06, 0x0C},
    {"GraphicsModeKeepsTheRegisters", 0x12, 0x0007, 0x00, 0x00},
};

class CursorType : public testsupport::QuietMachine,
                   public ::testing::WithParamInterface<CursorTypeCase> {};

TEST_P(CursorType, SetsTheDataAreaAndTheCrtc) {
    const CursorTypeCase& c = GetParam();
    call(c.mode);
    const dos::Regs before{0x0100, 0x1234, c.cx, 0x5678};
    dos::Regs regs = before;
    dos::int86(0x10, regs);
    expectSameRegisters(regs, before);
    EXPECT_EQ(dos::peekb(0x40, 0x60), dos::lo(c.cx));
    EXPECT_EQ(dos::peekb(0x40, 0x61), dos::hi(c.cx));
    EXPECT_EQ(crtc(0x0A), c.start);
    EXPECT_EQ(crtc(0x0B), c.end);
    // AH = 0x03 reads the type back as given.
    EXPECT_EQ(call(0x0300).cx, c.cx);
}

INSTANTIATE_TEST_SUITE_P(Cases, CursorType, ::testing::ValuesIn(cursorTypeCases),
                         texttest::caseName<CursorTypeCase>);

// ---- AH = 0x02 / 0x03, the cursor positions ---------------------------------------

struct CursorCase {
    std::string name;
    uint8_t mode, activePage;
    uint16_t bx, dx;    // BH the page, DH row, DL column
    int page;           // the word of 0040:0050 it sets
    uint16_t location;  // CR 0x0E/0x0F after it
};

// The active page's cursor is the CRT controller's, counted in characters
// from display memory's start: page x 0x800 + row x 80 + column.
const CursorCase cursorCases[] = {
    {"TopLeft", 0x03, 0, 0x0000, 0x0000, 0, 0},
    {"BottomRight", 0x03, 0, 0x0000, 0x184F, 0, 1999},
    {"MiddleOfPage0", 0x03, 0, 0x0000, 0x0C28, 0, 12 * 80 + 40},
    {"PageNotShownLeavesTheCrtc", 0x03, 0, 0x0300, 0x0506, 3, 0},
    {"ActivePage3", 0x03, 3, 0x0300, 0x0506, 3, 3 * 0x800 + 5 * 80 + 6},
    {"ActivePage7", 0x03, 7, 0x0700, 0x1801, 7, 7 * 0x800 + 24 * 80 + 1},
    {"PageNumberTakenModulo8", 0x03, 0, 0x0900, 0x0102, 1, 0},
    {"Mode12SharesTheDataArea", 0x12, 0, 0x0000, 0x1D4F, 0, 0},
    {"Mode12OtherPageWord", 0x12, 0, 0x0200, 0x0304, 2, 0},
};

class CursorPosition : public testsupport::QuietMachine,
                       public ::testing::WithParamInterface<CursorCase> {};

TEST_P(CursorPosition, SetAndReadBack) {
    const CursorCase& c = GetParam();
    call(c.mode);
    call(static_cast<uint16_t>(0x0500 | c.activePage));
    call(0x0100, 0, 0x0607);
    const dos::Regs before{0x0200, c.bx, 0x4321, c.dx};
    dos::Regs regs = before;
    dos::int86(0x10, regs);
    expectSameRegisters(regs, before);
    for (int page = 0; page < 8; ++page)
        EXPECT_EQ(cursorWord(page), page == c.page ? c.dx : 0) << "page " << page;
    EXPECT_EQ(dos::peekb(0x40, 0x62), c.activePage);  // 0040:0060-0063 untouched
    EXPECT_EQ(dos::peek(0x40, 0x60), 0x0607);
    EXPECT_EQ(cursorLocation(), c.location);

    // AH = 0x03: DH, DL the page's position, CH, CL the cursor type.
    const dos::Regs read = call(0x0300, c.bx, 0x1111, 0x2222);
    EXPECT_EQ(read.dx, c.dx);
    EXPECT_EQ(read.cx, 0x0607);
    EXPECT_EQ(read.ax, 0x0300);
    EXPECT_EQ(read.bx, c.bx);
}

INSTANTIATE_TEST_SUITE_P(Cases, CursorPosition, ::testing::ValuesIn(cursorCases),
                         texttest::caseName<CursorCase>);

// ---- AH = 0x05, the active page --------------------------------------------------

struct PageCase {
    std::string name;
    uint8_t mode, page;
    bool taken;
    uint16_t offset;  // 0040:004E
    uint16_t start;   // CR 0x0C/0x0D: text counts characters, graphics bytes
};

const PageCase pageCases[] = {
    {"Page0", 0x03, 0, true, 0x0000, 0x0000},  {"Page1", 0x03, 1, true, 0x1000, 0x0800},
    {"Page7", 0x03, 7, true, 0x7000, 0x3800},  {"Page8IsNotThere", 0x03, 8, false, 0, 0},
    {"Mode12HasOnePage", 0x12, 0, true, 0, 0}, {"Mode12Page1IsNotThere", 0x12, 1, false, 0, 0},
};

class ActivePage : public testsupport::QuietMachine,
                   public ::testing::WithParamInterface<PageCase> {};

TEST_P(ActivePage, ShowsThePageAndItsCursor) {
    const PageCase& c = GetParam();
    call(c.mode);
    for (uint8_t page = 0; page < 8; ++page) call(0x0200, page << 8, 0, dos::word(page, page));
    const dos::Regs before{static_cast<uint16_t>(0x0500 | c.page), 0x1111, 0x2222, 0x3333};
    dos::Regs regs = before;
    dos::int86(0x10, regs);
    expectSameRegisters(regs, before);
    const uint8_t page = c.taken ? c.page : 0;
    EXPECT_EQ(dos::peekb(0x40, 0x62), page);
    EXPECT_EQ(dos::peek(0x40, 0x4E), c.offset);
    EXPECT_EQ(startAddress(), c.start);
    if (c.mode == 0x03) {  // the page's own cursor, at (page, page)
        EXPECT_EQ(cursorLocation(), c.start + page * 80 + page);
    }
    EXPECT_EQ(dos::hi(call(0x0F00).bx), page);
}

INSTANTIATE_TEST_SUITE_P(Cases, ActivePage, ::testing::ValuesIn(pageCases),
                         texttest::caseName<PageCase>);

// Mode 0x12's mode set puts every page's cursor at 0, 0 and leaves the type.
TEST(GraphicsModeSet, PutsTheCursorsAtTheTopLeft) {
    testsupport::quietMachine();
    for (uint8_t page = 0; page < 8; ++page) call(0x0200, page << 8, 0, 0x0A0B);
    call(0x0100, 0, 0x0007);
    call(0x0012);
    for (int page = 0; page < 8; ++page) EXPECT_EQ(cursorWord(page), 0) << "page " << page;
    EXPECT_EQ(dos::peek(0x40, 0x60), 0x0007);
    EXPECT_EQ(dos::peekb(0x40, 0x84), 29);
}

}  // namespace
