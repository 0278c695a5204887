// The character generator of text mode: a cell a character clock, the
// character from plane 0 and its attribute from plane 1 at the counter's
// memory address, the glyph's row from plane 2 in the character map that
// Character Map Select (SR 3) and attribute bit 3 choose.
#pragma once

#include <cstdint>

#include "vga/vga.h"

namespace pc {

// What the cells of a line take from the registers, read once for the line.
struct TextCells {
    uint16_t mapA, mapB;      // plane 2 offsets of the maps SR 3 selects (A: attribute bit 3 set)
    bool nineDots;            // SR 1 bit 0 clear
    bool lineGraphics;        // AR 0x10 bit 2: the ninth dot of 0xC0-0xDF repeats the eighth
    bool blink;               // AR 0x10 bit 3: attribute bit 7 blinks, else bright backgrounds
    bool blinkingShown;       // the blink's phase
    bool cursorOn;            // CR 0x0A bit 5 clear and the cursor's blink phase shown
    uint16_t cursorLocation;  // CR 0x0E/0x0F, a counter value
    uint8_t cursorStart, cursorEnd;  // CR 0x0A / 0x0B bits 0-4: the cell's rows it covers
};
TextCells textCells(const Vga& vga, bool nineDots, bool cursorShown, bool blinkingShown);

// The plane 2 offset of character map n (0-7, as SR 3 encodes it): maps 0-3
// at 16 KB steps, 4-7 8 KB above them.
uint16_t characterMapOffset(uint8_t map);

// One row of one cell: the glyph's eight dots (bit 7 the leftmost), the
// colour numbers of its set and clear dots, and the ninth dot's.
struct CellRow {
    uint8_t glyph, foreground, background, ninth;
};

// The row `rowScan` of the cell at `counter` (memory address `address`). A
// glyph's dot is the attribute's foreground (bits 0-3), the others its
// background (bits 4-6, and bit 7 unless it blinks); a blinking character in
// its hidden phase is all background; the cursor, on the rows from its start
// to its end, is the foreground across the glyph's eight dots. The ninth dot
// is the background, or for 0xC0-0xDF with line graphics the eighth's colour.
inline CellRow textCellRow(const Vga& vga, const TextCells& cells, uint16_t counter,
                           uint16_t address, uint8_t rowScan) {
    constexpr uint8_t fontSelect = 0x08, blinkBit = 0x80;  // attribute bits 3 and 7
    constexpr int glyphSlot = 32;
    const uint8_t character = vga.planes[0][address];
    const uint8_t attribute = vga.planes[1][address];
    const uint16_t map = attribute & fontSelect ? cells.mapA : cells.mapB;
    uint8_t glyph = vga.planes[2][static_cast<uint16_t>(map + character * glyphSlot + rowScan)];
    const uint8_t foreground = attribute & 0x0F;
    uint8_t background = attribute >> 4;
    if (cells.blink) {
        background &= 0x07;
        if ((attribute & blinkBit) && !cells.blinkingShown) glyph = 0;
    }
    if (cells.cursorOn && counter == cells.cursorLocation && rowScan >= cells.cursorStart &&
        rowScan <= cells.cursorEnd)
        glyph = 0xFF;
    const bool repeats = cells.lineGraphics && character >= 0xC0 && character <= 0xDF;
    return {glyph, foreground, background, repeats && (glyph & 1) ? foreground : background};
}

}  // namespace pc
