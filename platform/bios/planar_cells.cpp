// The 16-colour graphics modes' text and pixels as the video BIOS draws
// them through the Graphics Controller: a cell is a byte of each of its scan
// lines (8 dots, bit 7 the leftmost), the lines `columns` bytes apart. Each
// service sets every register it relies on and leaves them as the mode set
// has them (write mode 0, no set/reset, replace, bit mask 0xFF, all planes).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "bios/font.h"
#include "bios/video_services.h"
#include "dos.h"
#include "machine/bus.h"
#include "vga/memory_map.h"
#include "vga/vga.h"

namespace {

using pc::writeGraphics;

constexpr uint8_t everyPlane = 0x0F;
constexpr uint8_t xorColour = 0x80;  // colour bit 7: XOR with what is there
constexpr uint8_t functionReplace = 0x00, functionXor = 0x18;  // GC 3 bits 3-4
constexpr uint8_t writeMode0 = 0x00, writeMode1 = 0x01, writeMode2 = 0x02, readMode1 = 0x08;

uint16_t lineOffset(const pc::CellScreen& screen, uint8_t page, int line, int column) {
    return static_cast<uint16_t>(page * screen.pageSize + line * screen.columns + column);
}

// Scan line `scan` of the cell at `column` of character row `row`.
uint16_t cellLine(const pc::CellScreen& screen, uint8_t page, int column, int row, int scan) {
    return lineOffset(screen, page, row * screen.cellHeight + scan, column);
}

void writeModeState() {
    pc::writeSequencer(pc::sr::mapMask, everyPlane);
    writeGraphics(pc::gc::graphicsMode, writeMode0);
    writeGraphics(pc::gc::bitMask, 0xFF);
}

// Every plane written with 0 where Enable Set/Reset is set, the CPU's byte
// where not: the planes of `colour`'s 1 bits take the glyph, the others 0.
void selectColour(uint8_t colour, bool exclusive) {
    writeModeState();
    writeGraphics(pc::gc::setReset, 0x00);
    writeGraphics(pc::gc::enableSetReset, ~colour & everyPlane);
    writeGraphics(pc::gc::dataRotate, exclusive ? functionXor : functionReplace);
}

void plainWriteState() {
    writeGraphics(pc::gc::enableSetReset, 0x00);
    writeGraphics(pc::gc::setReset, 0x00);
    writeGraphics(pc::gc::dataRotate, functionReplace);
}

// A byte written through the logical function: the latches loaded from it first.
void writeThroughLatches(uint16_t offset, uint8_t value) {
    pc::memoryRead(pc::displaySegment, offset);
    pc::memoryWrite(pc::displaySegment, offset, value);
}

void copyRow(const pc::CellScreen& screen, uint8_t page, pc::CellWindow window, int from, int to) {
    for (int scan = 0; scan < screen.cellHeight; ++scan)
        for (int column = window.left; column <= window.right; ++column) {
            pc::memoryRead(pc::displaySegment, cellLine(screen, page, column, from, scan));
            pc::memoryWrite(pc::displaySegment, cellLine(screen, page, column, to, scan), 0);
        }
}

void fillRow(const pc::CellScreen& screen, uint8_t page, pc::CellWindow window, int row) {
    for (int scan = 0; scan < screen.cellHeight; ++scan)
        for (int column = window.left; column <= window.right; ++column)
            pc::memoryWrite(pc::displaySegment, cellLine(screen, page, column, row, scan), 0);
}

}  // namespace

namespace pc {

void writeGlyphCells(const CellScreen& screen, uint8_t page, CellPosition at, uint8_t character,
                     uint8_t colour, uint16_t count) {
    const int cells = std::min<int>(count, screen.columns - at.column);
    if (cells <= 0) return;
    const BiosFont& font = graphicsFont();
    const std::span<const uint8_t> glyph = font.glyph(character);
    const bool exclusive = colour & xorColour;
    selectColour(colour, exclusive);
    for (int i = 0; i < cells; ++i)
        for (int scan = 0; scan < screen.cellHeight; ++scan) {
            const uint8_t dots = scan < font.height ? glyph[static_cast<size_t>(scan)] : 0;
            const uint16_t offset = cellLine(screen, page, at.column + i, at.row, scan);
            if (exclusive) writeThroughLatches(offset, dots);
            else memoryWrite(displaySegment, offset, dots);
        }
    plainWriteState();
}

// Read mode 1 against colour 0 in every plane gives 1 for each dot of
// colour 0: its complement is the glyph's dots.
uint8_t readGlyphCell(const CellScreen& screen, uint8_t page, CellPosition at) {
    writeGraphics(gc::colorCompare, 0x00);
    writeGraphics(gc::colorDontCare, everyPlane);
    writeGraphics(gc::graphicsMode, readMode1);
    uint8_t dots[32] = {};
    const int lines = std::min<int>(screen.cellHeight, sizeof dots);
    for (int scan = 0; scan < lines; ++scan)
        dots[scan] = static_cast<uint8_t>(
            ~memoryRead(displaySegment, cellLine(screen, page, at.column, at.row, scan)));
    writeGraphics(gc::graphicsMode, writeMode0);
    const BiosFont& font = graphicsFont();
    for (int c = 0; c < 256; ++c) {
        const std::span<const uint8_t> glyph = font.glyph(static_cast<uint8_t>(c));
        bool same = true;
        for (int scan = 0; scan < lines && same; ++scan)
            same = dots[scan] == (scan < font.height ? glyph[static_cast<size_t>(scan)] : 0);
        if (same) return static_cast<uint8_t>(c);
    }
    return 0;
}

// Rows move through the latches (write mode 1, a read and a write a byte);
// the new rows are written from Set/Reset.
void scrollPlanarWindow(const CellScreen& screen, uint8_t page, CellWindow window, int lines,
                        uint8_t fill) {
    const int height = window.bottom - window.top + 1;
    const int moved = std::abs(lines) >= height ? 0 : std::abs(lines);
    const int kept = moved ? height - moved : 0;
    writeModeState();
    writeGraphics(gc::graphicsMode, writeMode1);
    for (int i = 0; i < kept; ++i) {
        if (lines > 0) copyRow(screen, page, window, window.top + i + moved, window.top + i);
        else copyRow(screen, page, window, window.bottom - i - moved, window.bottom - i);
    }
    writeGraphics(gc::graphicsMode, writeMode0);
    writeGraphics(gc::setReset, fill & everyPlane);
    writeGraphics(gc::enableSetReset, everyPlane);
    writeGraphics(gc::dataRotate, functionReplace);
    for (int i = kept; i < height; ++i)
        fillRow(screen, page, window, lines > 0 ? window.top + i : window.bottom - i);
    plainWriteState();
}

// Write mode 2: each plane from its bit of the colour, under a bit mask of
// the one dot.
void writePixel(const CellScreen& screen, uint8_t page, uint16_t x, uint16_t y, uint8_t colour) {
    const uint16_t offset = lineOffset(screen, page, y, x / 8);
    writeModeState();
    writeGraphics(gc::dataRotate, colour & xorColour ? functionXor : functionReplace);
    writeGraphics(gc::graphicsMode, writeMode2);
    writeGraphics(gc::bitMask, static_cast<uint8_t>(0x80 >> (x % 8)));
    writeThroughLatches(offset, colour & everyPlane);
    writeGraphics(gc::bitMask, 0xFF);
    writeGraphics(gc::graphicsMode, writeMode0);
    writeGraphics(gc::dataRotate, functionReplace);
}

uint8_t readPixel(const CellScreen& screen, uint8_t page, uint16_t x, uint16_t y) {
    const uint16_t offset = lineOffset(screen, page, y, x / 8);
    writeGraphics(gc::graphicsMode, writeMode0);
    uint8_t colour = 0;
    for (uint8_t plane = 0; plane < 4; ++plane) {
        writeGraphics(gc::readMapSelect, plane);
        const uint8_t bits = memoryRead(displaySegment, offset);
        colour |= static_cast<uint8_t>((bits >> (7 - x % 8) & 1) << plane);
    }
    writeGraphics(gc::readMapSelect, 0);
    return colour;
}

// AL the colour (0x0C) or AL <- it (0x0D), BH the page, CX the column, DX
// the line; in the graphics modes only.
void pixelService(dos::Regs& regs, bool write) {
    const CellScreen screen = cellScreen();
    if (screen.text) return;
    const uint8_t page = dos::hi(regs.bx);
    if (write) writePixel(screen, page, regs.cx, regs.dx, dos::lo(regs.ax));
    else regs.ax = dos::word(dos::hi(regs.ax), readPixel(screen, page, regs.cx, regs.dx));
}

}  // namespace pc
