// The video BIOS's character generator services (AH = 0x11): fonts loaded
// into plane 2's character maps in text mode, of the program's own or the
// BIOS's, with the rows of the screen made anew for their height; the map
// select; and where the BIOS keeps its fonts (AL = 0x30).
#include <cstdint>
#include <span>

#include "bios/font.h"
#include "bios/video_bios.h"
#include "bios/video_services.h"
#include "dos.h"
#include "machine/bus.h"
#include "machine/machine.h"
#include "vga/memory_map.h"
#include "vga/text_cells.h"
#include "vga/vga.h"

namespace {

// Interrupt 0x43's font, which the graphics modes draw text in.
struct GraphicsFont {
    const pc::BiosFont* font = &pc::font8x8;
};

GraphicsFont& graphicsFontRecord() { return pc::powerOnState<GraphicsFont>(); }

// Glyph slots are 32 bytes of plane 2, a character map 256 of them.
constexpr int glyphSlot = 32, mapCharacters = 256, mapCount = 8;

// Plane 2 as the CPU reaches it to load a font: planar, at A000, only plane
// 2 written and read; and back to the text mode's odd/even state.
void openFontPlane() {
    pc::writeSequencer(pc::sr::mapMask, 0x04);
    pc::writeSequencer(pc::sr::memoryMode, 0x06);
    pc::writeGraphics(pc::gc::readMapSelect, 0x02);
    pc::writeGraphics(pc::gc::graphicsMode, 0x00);
    pc::writeGraphics(pc::gc::miscellaneous, 0x04);
}

void closeFontPlane() {
    pc::writeSequencer(pc::sr::mapMask, 0x03);
    pc::writeSequencer(pc::sr::memoryMode, 0x02);
    pc::writeGraphics(pc::gc::readMapSelect, 0x00);
    pc::writeGraphics(pc::gc::graphicsMode, 0x10);
    pc::writeGraphics(pc::gc::miscellaneous, 0x0E);
}

// `count` glyphs of `height` rows from `table`, from character `first` on
// (those past 255 are not in the map), into the map's slots; the slots' other
// rows stay as they were.
void loadGlyphs(const uint8_t* table, int height, int first, int count, uint8_t map) {
    const uint16_t mapOffset = pc::characterMapOffset(map);
    openFontPlane();
    for (int i = 0; i < count && first + i < mapCharacters; ++i)
        for (int row = 0; row < height; ++row)
            pc::memoryWrite(pc::displaySegment,
                            static_cast<uint16_t>(mapOffset + (first + i) * glyphSlot + row),
                            table[i * height + row]);
    closeFontPlane();
}

uint8_t readCrtc(uint8_t index) {
    pc::portOut(pc::crtcIndexPort, index);
    return pc::portIn(pc::crtcDataPort);
}

// After a load with AL = 0x1x, the screen's rows made anew for the glyphs'
// height: as many rows as the displayed scan lines hold, Maximum Scan Line
// and the cursor (on the cell's last two rows) for the height, the Vertical
// Display End at the rows' end, and the BIOS data area's rows, height, page
// size (rounded up to 256 bytes, 0x1000 for 25 rows) and cursor type.
void fitRowsToFont(int height) {
    const uint8_t overflow = readCrtc(pc::cr::overflow);
    const int lines =
        (readCrtc(pc::cr::verticalDisplayEnd) | (overflow & 0x02) << 7 | (overflow & 0x40) << 3) +
        1;
    const int rows = lines / height;
    if (rows < 1) return;
    const int displayEnd = rows * height - 1;
    const uint8_t maximumScanLine = readCrtc(pc::cr::maximumScanLine);
    const uint8_t retraceEnd = readCrtc(pc::cr::verticalRetraceEnd);
    const auto cursorStart = static_cast<uint8_t>(height > 1 ? height - 2 : 0);
    const auto cursorEnd = static_cast<uint8_t>(height - 1);
    pc::writeIndexed(pc::crtcIndexPort, pc::cr::maximumScanLine,
                     static_cast<uint8_t>((maximumScanLine & 0xE0) | (height - 1)));
    pc::writeIndexed(pc::crtcIndexPort, pc::cr::cursorStart, cursorStart);
    pc::writeIndexed(pc::crtcIndexPort, pc::cr::cursorEnd, cursorEnd);
    pc::writeIndexed(pc::crtcIndexPort, pc::cr::verticalDisplayEnd,
                     static_cast<uint8_t>(displayEnd));
    // Bits 8 and 9 of the display end are in CR 7, which CR 0x11 bit 7 protects.
    pc::writeIndexed(pc::crtcIndexPort, pc::cr::verticalRetraceEnd,
                     retraceEnd & ~pc::Crtc::protectRegisters0To7);
    pc::writeIndexed(pc::crtcIndexPort, pc::cr::overflow,
                     static_cast<uint8_t>((overflow & ~0x42) | (displayEnd >> 7 & 0x02) |
                                          (displayEnd >> 3 & 0x40)));
    pc::writeIndexed(pc::crtcIndexPort, pc::cr::verticalRetraceEnd, retraceEnd);
    const int columns = pc::memoryReadWord(pc::biosDataSegment, pc::bdaColumns);
    const int pageSize = (rows * columns * 2 + 0xFF) & ~0xFF;
    pc::memoryWrite(pc::biosDataSegment, pc::bdaRowsMinusOne, static_cast<uint8_t>(rows - 1));
    pc::memoryWriteWord(pc::biosDataSegment, pc::bdaCharacterHeight, static_cast<uint16_t>(height));
    pc::memoryWriteWord(pc::biosDataSegment, pc::bdaPageSize, static_cast<uint16_t>(pageSize));
    pc::memoryWrite(pc::biosDataSegment, pc::bdaCursorStart, cursorStart);
    pc::memoryWrite(pc::biosDataSegment, pc::bdaCursorEnd, cursorEnd);
}

const pc::BiosFont* romFont(uint8_t which) {
    switch (which) {
    case 0x01: return &pc::font8x14;
    case 0x02: return &pc::font8x8;
    case 0x04: return &pc::font8x16;
    default: return nullptr;
    }
}

// AL = 0x00 / 0x10: ES:BP the glyphs, CX how many, DX the first character,
// BL the map, BH the bytes a glyph (1-32); 0x01 / 0x11, 0x02 / 0x12, 0x04 /
// 0x14: the BIOS's 8 x 14, 8 x 8, 8 x 16 into map BL. A map beyond 7, or a
// height the slots cannot hold, loads nothing.
void loadFontService(const dos::Regs& regs) {
    const uint8_t al = dos::lo(regs.ax), map = dos::lo(regs.bx);
    if (map >= mapCount) return;
    int height = 0;
    if ((al & 0x0F) == 0x00) {
        height = dos::hi(regs.bx);
        if (height < 1 || height > glyphSlot || !regs.esbp) return;
        loadGlyphs(regs.esbp, height, regs.dx, regs.cx, map);
    } else if (const pc::BiosFont* font = romFont(al & 0x0F)) {
        height = font->height;
        pc::loadFont(*font, pc::characterMapOffset(map));
    } else {
        return;
    }
    if (al & 0x10) fitRowsToFont(height);
}

// The 9-dot alternates of the 8 x 14 and 8 x 16 glyphs (character, glyph,
// ..., 0): this BIOS's glyphs need none, so the tables end at once.
constexpr uint8_t noAlternates[1] = {0};

// BH which font: 0 interrupt 0x1F's (the 8 x 8 glyphs of 0x80-0xFF), 1
// interrupt 0x43's, 2 the 8 x 14, 3 the 8 x 8, 4 its 0x80-0xFF, 5 the 9 x
// 14 alternates, 6 the 8 x 16, 7 the 9 x 16 alternates. ES:BP points at it in
// the BIOS's own tables; CX is the screen's character height, DL its last row.
void fontInformation(dos::Regs& regs) {
    const uint8_t* upperHalf = pc::font8x8.glyphs.data() + 0x80 * pc::font8x8.height;
    const uint8_t* pointers[] = {upperHalf,
                                 pc::graphicsFont().glyphs.data(),
                                 pc::font8x14.glyphs.data(),
                                 pc::font8x8.glyphs.data(),
                                 upperHalf,
                                 noAlternates,
                                 pc::font8x16.glyphs.data(),
                                 noAlternates};
    const uint8_t which = dos::hi(regs.bx);
    if (which >= std::size(pointers)) return;
    regs.esbp = pointers[which];
    regs.cx = pc::memoryReadWord(pc::biosDataSegment, pc::bdaCharacterHeight);
    regs.dx = dos::word(dos::hi(regs.dx), pc::memoryRead(pc::biosDataSegment, pc::bdaRowsMinusOne));
}

}  // namespace

namespace pc {

const BiosFont& graphicsFont() { return *graphicsFontRecord().font; }

void selectGraphicsFont(uint8_t characterHeight) {
    for (const BiosFont* font : {&font8x8, &font8x14, &font8x16})
        if (font->height == characterHeight) graphicsFontRecord().font = font;
}

void loadFont(const BiosFont& font, uint16_t mapOffset) {
    openFontPlane();
    for (int c = 0; c < mapCharacters; ++c) {
        const std::span<const uint8_t> glyph = font.glyph(static_cast<uint8_t>(c));
        for (int row = 0; row < glyphSlot; ++row)
            memoryWrite(displaySegment, static_cast<uint16_t>(mapOffset + c * glyphSlot + row),
                        row < font.height ? glyph[static_cast<size_t>(row)] : 0);
    }
    closeFontPlane();
}

// The loads and the map select act in text mode only: in a graphics mode
// plane 2 is the picture.
void fontService(dos::Regs& regs) {
    const uint8_t al = dos::lo(regs.ax);
    if (al == 0x30) return fontInformation(regs);
    if (!cellScreen().text) return;
    if (al == 0x03) writeSequencer(sr::characterMapSelect, dos::lo(regs.bx) & 0x3F);
    else if ((al & 0xE0) == 0 && (al & 0x0F) <= 0x04 && (al & 0x0F) != 0x03) loadFontService(regs);
}

}  // namespace pc
