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

}  // namespace pc
