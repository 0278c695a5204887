// The character generator of text mode, from the register descriptions: a
// glyph slot is 32 bytes of plane 2, one a row from the top, bit 7 the
// leftmost dot; a character map is 8 KB of them. The ninth dot of a 9-dot
// cell is the background, but for the line-drawing characters 0xC0-0xDF
// with AR 0x10 bit 2 set, which repeat the eighth so that lines join.
#include "vga/text_cells.h"

namespace pc {

namespace {

constexpr uint8_t lineGraphicsEnable = 0x04;  // AR 0x10 bit 2
constexpr uint8_t cursorOff = 0x20;           // CR 0x0A bit 5
constexpr uint8_t cursorRowBits = 0x1F;       // CR 0x0A / 0x0B bits 0-4
constexpr uint8_t fontSelect = 0x08;          // attribute bit 3
constexpr uint8_t blinkBit = 0x80;            // attribute bit 7
constexpr int glyphSlot = 32;

}  // namespace

uint16_t characterMapOffset(uint8_t map) {
    return static_cast<uint16_t>((map & 3) * 0x4000 + (map >> 2 & 1) * 0x2000);
}

TextCells textCells(const Vga& vga, bool nineDots, bool cursorShown, bool blinkingShown) {
    const uint8_t select = vga.sequencer.characterMapSelect;
    const uint8_t a = static_cast<uint8_t>((select >> 2 & 3) | (select >> 3 & 4));
    const uint8_t b = static_cast<uint8_t>((select & 3) | (select >> 2 & 4));
    const Crtc& c = vga.crtc;
    const uint8_t mode = vga.attribute.modeControl;
    return {characterMapOffset(a),
            characterMapOffset(b),
            nineDots,
            (mode & lineGraphicsEnable) != 0,
            (mode & AttributeController::blinkEnable) != 0,
            blinkingShown,
            cursorShown && !(c.cursorStart & cursorOff),
            static_cast<uint16_t>(c.cursorLocationHigh << 8 | c.cursorLocationLow),
            static_cast<uint8_t>(c.cursorStart & cursorRowBits),
            static_cast<uint8_t>(c.cursorEnd & cursorRowBits)};
}

void textCellDots(const Vga& vga, const TextCells& cells, uint16_t counter, uint16_t address,
                  uint8_t rowScan, uint8_t* dots) {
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
    for (int k = 0; k < 8; ++k) dots[k] = glyph >> (7 - k) & 1 ? foreground : background;
    if (!cells.nineDots) return;
    const bool repeats = cells.lineGraphics && character >= 0xC0 && character <= 0xDF;
    dots[8] = repeats && (glyph & 1) ? foreground : background;
}

}  // namespace pc
