// The video BIOS's character services, in text mode and in the graphics
// modes alike: scroll a window (AH = 0x06 / 0x07), read a character (0x08),
// write one CX times (0x09 / 0x0A), the teletype (0x0E) and write string
// (0x13), which DOS's console and programs print through.
#include <algorithm>
#include <cstdint>

#include "bios/video_bios.h"
#include "bios/video_services.h"
#include "dos.h"
#include "machine/bus.h"
#include "vga/memory_map.h"

namespace {

using pc::CellPosition;
using pc::CellScreen;

constexpr uint8_t bell = 0x07, backspace = 0x08, lineFeed = 0x0A, carriageReturn = 0x0D;

uint8_t activePage() { return pc::memoryRead(pc::biosDataSegment, pc::bdaActivePage); }

// CH, CL the top left corner, DH, DL the bottom right; a corner beyond the
// screen is taken at its edge.
bool windowOnScreen(const CellScreen& screen, const dos::Regs& regs, pc::CellWindow& window) {
    window.top = dos::hi(regs.cx);
    window.left = dos::lo(regs.cx);
    window.bottom = static_cast<uint8_t>(std::min<int>(dos::hi(regs.dx), screen.rows - 1));
    window.right = static_cast<uint8_t>(std::min<int>(dos::lo(regs.dx), screen.columns - 1));
    return screen.rows > 0 && screen.columns > 0 && window.top <= window.bottom &&
           window.left <= window.right;
}

void scrollPage(const CellScreen& screen, uint8_t page, pc::CellWindow window, int lines,
                uint8_t fill) {
    if (screen.text) pc::scrollTextWindow(screen, page, window, lines, fill);
    else pc::scrollPlanarWindow(screen, page, window, lines, fill);
}

// In text mode the attribute is written or the cell's kept; in graphics
// modes it is the colour, as always.
void writeCell(const CellScreen& screen, uint8_t page, CellPosition at, uint8_t character,
               uint8_t attribute, bool withAttribute) {
    if (screen.text) pc::writeTextCells(screen, page, at, character, attribute, withAttribute, 1);
    else pc::writeGlyphCells(screen, page, at, character, attribute, 1);
}

// Below the last row the page scrolls up a line. Its new line takes, in
// text mode, the attribute of the last character of the line above it (as
// the PC BIOS references describe the teletype); in graphics modes colour 0.
CellPosition nextLine(const CellScreen& screen, uint8_t page, CellPosition at) {
    if (at.row + 1 < screen.rows) return {at.column, static_cast<uint8_t>(at.row + 1)};
    const auto last = static_cast<uint8_t>(screen.rows - 1);
    uint8_t fill = 0;
    if (screen.text)
        fill = dos::hi(
            pc::readTextCell(screen, page, {static_cast<uint8_t>(screen.columns - 1), last}));
    scrollPage(screen, page, {0, 0, last, static_cast<uint8_t>(screen.columns - 1)}, 1, fill);
    return {at.column, last};
}

// One character through the teletype on `page`: BEL (the speaker, which
// this PC lacks) leaves the cursor, BS moves it left within the line, CR to
// the line's start, LF down; any other is written at the cursor, which
// moves on, at the line's end to the next line's start.
void teletypeCharacter(const CellScreen& screen, uint8_t page, uint8_t character, uint8_t attribute,
                       bool withAttribute) {
    if (screen.rows <= 0 || screen.columns <= 0) return;
    CellPosition at = pc::cursorPosition(page);
    switch (character) {
    case bell: return;
    case backspace:
        if (at.column > 0) --at.column;
        break;
    case carriageReturn: at.column = 0; break;
    case lineFeed: at = nextLine(screen, page, at); break;
    default:
        writeCell(screen, page, at, character, attribute, withAttribute);
        if (at.column + 1 < screen.columns) {
            ++at.column;
        } else {
            at.column = 0;
            at = nextLine(screen, page, at);
        }
        break;
    }
    pc::setCursorPosition(page, at);
}

}  // namespace

namespace pc {

// AL lines (0: the whole window blanked), BH the new lines' attribute (text)
// or colour (graphics), on the active page.
void scrollWindow(dos::Regs& regs, bool up) {
    const CellScreen screen = cellScreen();
    CellWindow window{};
    if (!windowOnScreen(screen, regs, window)) return;
    const int lines = dos::lo(regs.ax);
    scrollPage(screen, activePage(), window, up ? lines : -lines, dos::hi(regs.bx));
}

// BH the page. In graphics modes AH is 0 and AL the character whose glyph
// the cell shows.
void readCharacter(dos::Regs& regs) {
    const CellScreen screen = cellScreen();
    const uint8_t page = dos::hi(regs.bx);
    const CellPosition at = cursorPosition(page);
    regs.ax = screen.text ? readTextCell(screen, page, at) : readGlyphCell(screen, page, at);
}

// AL the character, BH the page, BL the attribute (graphics: the colour, for
// 0x0A too), CX the count; the cursor stays.
void writeCharacters(dos::Regs& regs, bool withAttribute) {
    const CellScreen screen = cellScreen();
    const uint8_t page = dos::hi(regs.bx), character = dos::lo(regs.ax);
    const CellPosition at = cursorPosition(page);
    if (screen.text)
        writeTextCells(screen, page, at, character, dos::lo(regs.bx), withAttribute, regs.cx);
    else writeGlyphCells(screen, page, at, character, dos::lo(regs.bx), regs.cx);
}

// AL the character, BH the page, BL the colour in graphics modes; in text
// mode the cell keeps its attribute.
void teletype(dos::Regs& regs) {
    teletypeCharacter(cellScreen(), dos::hi(regs.bx), dos::lo(regs.ax), dos::lo(regs.bx), false);
}

// AL bit 0: the cursor left after the string (else where it was); bit 1:
// the string is character and attribute pairs (else BL is every
// character's attribute). BH the page, CX the characters, DH, DL the row and
// column to start at, ES:BP the string. Through the teletype, so BEL, BS,
// CR and LF act, the line wraps and the page scrolls.
void writeString(dos::Regs& regs) {
    const uint8_t mode = dos::lo(regs.ax);
    constexpr uint8_t moveCursor = 0x01, withAttributes = 0x02;
    if (mode & ~(moveCursor | withAttributes) || !regs.esbp) return;
    const CellScreen screen = cellScreen();
    const uint8_t page = dos::hi(regs.bx);
    const CellPosition before = cursorPosition(page);
    setCursorPosition(page, {dos::lo(regs.dx), dos::hi(regs.dx)});
    const int step = mode & withAttributes ? 2 : 1;
    for (uint32_t i = 0; i < regs.cx; ++i) {
        const uint8_t* cell = regs.esbp + i * step;
        teletypeCharacter(screen, page, cell[0], step == 2 ? cell[1] : dos::lo(regs.bx), true);
    }
    if (!(mode & moveCursor)) setCursorPosition(page, before);
}

}  // namespace pc
