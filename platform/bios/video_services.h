// The video BIOS's character, cursor, page, pixel and font services
// (interrupt 0x10), which video_bios.cpp dispatches, and the screen they work
// on as the BIOS data area describes it: the text modes' cells in the buffer
// at B800 (text_buffer.cpp), the 16-colour graphics modes' cells and pixels
// in the planes at A000 (planar_cells.cpp).
#pragma once

#include <cstdint>

#include "bios/font.h"
#include "dos.h"

namespace pc {

// The screen of the mode set last: columns, rows and page size from 0040:004A,
// 0084 and 004C, a character row's scan lines from 0040:0085.
struct CellScreen {
    bool text;  // modes 0-3 and 7; the others are planar graphics
    int columns, rows;
    uint16_t pageSize;
    int cellHeight;
    int pages;  // the pages that fit, at most 8: 32 KB of text buffer, 64 KB of plane
};
CellScreen cellScreen();

struct CellPosition {
    uint8_t column, row;
};

// A window of whole cells, corners included.
struct CellWindow {
    uint8_t top, left, bottom, right;
};

// The cursor of page 0-7 at 0040:0050 + 2 x page (column, then row); setting
// the active page's in text mode moves the CRT controller's cursor with it.
CellPosition cursorPosition(uint8_t page);
void setCursorPosition(uint8_t page, CellPosition at);

// The text buffer's cells: character and attribute of `count` cells from
// `at` on (the attribute kept unless `withAttribute`), one cell read
// (attribute in the high byte), a window scrolled by `lines` (up when
// positive; all of it blanked for 0 or when the window is no taller) with
// its new rows blanks of attribute `fill`.
void writeTextCells(const CellScreen& screen, uint8_t page, CellPosition at, uint8_t character,
                    uint8_t attribute, bool withAttribute, uint16_t count);
uint16_t readTextCell(const CellScreen& screen, uint8_t page, CellPosition at);
void scrollTextWindow(const CellScreen& screen, uint8_t page, CellWindow window, int lines,
                      uint8_t fill);

// The graphics modes' cells: the glyph of the BIOS's graphics font in colour
// `colour` on colour 0, or XORed with what is there when bit 7 is set, in
// `count` cells along the row (not past its end); the character whose glyph
// a cell's non-zero pixels match (0 when none does); a window scrolled by
// whole character rows of pixels, the new rows colour `fill`.
void writeGlyphCells(const CellScreen& screen, uint8_t page, CellPosition at, uint8_t character,
                     uint8_t colour, uint16_t count);
uint8_t readGlyphCell(const CellScreen& screen, uint8_t page, CellPosition at);
void scrollPlanarWindow(const CellScreen& screen, uint8_t page, CellWindow window, int lines,
                        uint8_t fill);

// The pixel at (x, y) of `page`: colour bits 0-3, XORed when bit 7 is set.
void writePixel(const CellScreen& screen, uint8_t page, uint16_t x, uint16_t y, uint8_t colour);
uint8_t readPixel(const CellScreen& screen, uint8_t page, uint16_t x, uint16_t y);

// The font the graphics modes draw text in (interrupt 0x43's): the 8 x 8 from
// power-on, and at each graphics mode set the one of its character height.
const BiosFont& graphicsFont();
void selectGraphicsFont(uint8_t characterHeight);

// A font into plane 2's character map at `mapOffset`, rows beyond its
// height blank; the text mode's odd/even addressing after it.
void loadFont(const BiosFont& font, uint16_t mapOffset);

// The services, by AH: 0x01 cursor type, 0x02 / 0x03 set and read the
// cursor, 0x05 active page; 0x06 / 0x07 scroll the active page's window up
// and down, 0x08 read a character (and attribute), 0x09 / 0x0A write one CX
// times (with its attribute, or keeping the cell's), 0x0E teletype, 0x13
// write a string; 0x0C / 0x0D write and read a pixel; 0x11 the character
// generator's fonts.
void setCursorType(dos::Regs& regs);
void setCursor(dos::Regs& regs);
void readCursor(dos::Regs& regs);
void selectActivePage(dos::Regs& regs);
void scrollWindow(dos::Regs& regs, bool up);
void readCharacter(dos::Regs& regs);
void writeCharacters(dos::Regs& regs, bool withAttribute);
void teletype(dos::Regs& regs);
void writeString(dos::Regs& regs);
void pixelService(dos::Regs& regs, bool write);
void fontService(dos::Regs& regs);

}  // namespace pc
