// Printing in the graphics mode as a DOS program does, over the landscape by
// day: printf goes through DOS's console to the video BIOS's teletype, which
// draws each character in an 8 x 16 cell at the BIOS's cursor, light grey on
// black; the video BIOS puts text where a program asks (the cursor moved,
// AH = 0x02), in a colour of its own (write string, AH = 0x13) or XORed
// into the picture (AH = 0x09 with BL bit 7), and scrolls a window of
// character rows (AH = 0x06).
#include <cstdint>
#include <cstring>

#include "bgi.h"
#include "dos.h"
#include "grlibpcx.h"
#include "guide_pictures.h"
#include "program_entry.h"

namespace {

// The BIOS's cursor of page 0 at a character row and column of the 80 x 30 cells.
void moveCursor(uint8_t row, uint8_t column) {
    dos::int86(0x10, 0x0200, 0x0000, 0, dos::word(row, column));
}

// Write string, AL = 1: every character in colour BL, the cursor left after it.
void writeInColour(uint8_t row, uint8_t column, const char* text, uint8_t colour) {
    dos::Regs regs{0x1301,
                   colour,
                   static_cast<uint16_t>(std::strlen(text)),
                   dos::word(row, column),
                   nullptr,
                   reinterpret_cast<const uint8_t*>(text)};
    dos::int86(0x10, regs);
}

// AH = 0x09 a character at a time along a row, BL bit 7 set: the glyph's dots
// XORed with the colour, the picture's other dots as they were.
void writeXored(uint8_t row, uint8_t column, const char* text, uint8_t colour) {
    for (const char* c = text; *c; ++c, ++column) {
        moveCursor(row, column);
        dos::int86(0x10, dos::word(0x09, static_cast<uint8_t>(*c)), 0x80 | colour, 1);
    }
}

int printing() {
    const guide::Picture day = guide::loadPicture("day.pcx");
    if (!day.bytes) return 1;
    bgi::registerbgidriver(bgi::EGAVGA_driver);
    int16_t driver = bgi::VGA, mode = bgi::VGAHI;
    bgi::initgraph(&driver, &mode, "");
    grlibpcx::PCXheader header;
    uint8_t colours[48];
    grlibpcx::headerPCXMem(day.bytes, day.size, &header, colours);
    grlibpcx::writePCXMem(day.bytes, day.size, header, 0, 0, 0, 0, -1, -1);

    // The mode set left the cursor at the top left: printf starts there.
    dos::printf("printf in the graphics mode: light grey on black cells,\n");
    dos::printf("from the BIOS's cursor on, line after line.\n");

    moveCursor(9, 46);
    dos::printf("at row 9, column 46");
    writeInColour(11, 46, "write string in yellow", bgi::YELLOW);
    writeInColour(12, 46, "and in light red", bgi::LIGHTRED);
    writeXored(5, 30, "XORed into the sky", bgi::WHITE);

    // Rows 18-21 of the left half as a window: three lines printed into it,
    // then scrolled up one row, the new row in blue.
    moveCursor(18, 2);
    dos::printf("one\n");
    moveCursor(19, 2);
    dos::printf("two\n");
    moveCursor(20, 2);
    dos::printf("three, then scrolled up a row");
    dos::int86(0x10, 0x0601, dos::word(bgi::BLUE, 0), dos::word(18, 0), dos::word(21, 39));

    moveCursor(28, 0);
    guide::sayAKeyEnds();
    dos::getch();
    dos::farfree(day.bytes);
    bgi::closegraph();
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    return pc::run(printing, argc, argv,
                   "Text printed in the graphics mode over the landscape: printf through the\n"
                   "video BIOS's teletype, and the BIOS's own text services. A key ends it.");
}
