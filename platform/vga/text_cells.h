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

// The colour numbers of the cell at `counter` (memory address `address`) on
// its row `rowScan`: 8 or 9 dots into `dots`. A glyph's dot is the
// attribute's foreground (bits 0-3), the others its background (bits 4-6,
// and bit 7 unless it blinks); a blinking character in its hidden phase is
// all background; the cursor, on the rows from its start to its end, is the
// foreground across the glyph's eight dots.
void textCellDots(const Vga& vga, const TextCells& cells, uint16_t counter, uint16_t address,
                  uint8_t rowScan, uint8_t* dots);

}  // namespace pc
