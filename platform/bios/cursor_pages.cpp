// The video BIOS's cursor and pages: the screen the BIOS data area
// describes, the cursor type (AH = 0x01), the eight pages' cursor positions
// (0x02, 0x03) and the active page (0x05), with the CRT controller's cursor
// and start address following them in text mode.
#include <algorithm>
#include <cstdint>

#include "bios/video_bios.h"
#include "bios/video_services.h"
#include "dos.h"
#include "machine/bus.h"
#include "vga/memory_map.h"
#include "vga/vga.h"

namespace {

constexpr int cursorCount = 8;  // 0040:0050-005F, one word a page
constexpr uint32_t textBufferBytes = 0x8000, planeBytes = 0x10000;

uint8_t biosByte(uint16_t offset) { return pc::memoryRead(pc::biosDataSegment, offset); }
uint16_t biosWord(uint16_t offset) { return pc::memoryReadWord(pc::biosDataSegment, offset); }

uint8_t activePage() { return biosByte(pc::bdaActivePage); }

void writeCrtc(uint8_t index, uint16_t value) {
    pc::writeIndexed(biosWord(pc::bdaCrtcPort), index, static_cast<uint8_t>(value));
}

// The CRT controller counts text mode's cells in characters (a word each).
uint16_t pageStart(const pc::CellScreen& screen, uint8_t page) {
    const uint32_t bytes = uint32_t{page} * screen.pageSize;
    return static_cast<uint16_t>(screen.text ? bytes / 2 : bytes);
}

void showCursorAt(const pc::CellScreen& screen, uint8_t page, pc::CellPosition at) {
    const auto location =
        static_cast<uint16_t>(pageStart(screen, page) + at.row * screen.columns + at.column);
    writeCrtc(pc::cr::cursorLocationHigh, location >> 8);
    writeCrtc(pc::cr::cursorLocationLow, location);
}

// The VGA's cursor emulation: a cursor type in rows of the CGA's 8-row cell
// (both rows 0-7) is shown in the taller cell with its rows 0-3 where they
// are and rows 4-7 as far from the cell's second-last row as from row 7, so
// the mode set's 0x0607 is rows 13-14 of 16.
uint8_t emulatedRow(uint8_t row, int cellHeight) {
    return row < 4 ? row : static_cast<uint8_t>(row + cellHeight - 9);
}

// Cursor start bits 5-6: anything but 00 hides the cursor on the VGA, which
// CR 0x0A bit 5 does.
constexpr uint8_t cursorRowBits = 0x1F, cursorHidden = 0x60, crtcCursorOff = 0x20;

}  // namespace

namespace pc {

CellScreen cellScreen() {
    const uint8_t mode = biosByte(bdaVideoMode);
    CellScreen screen{};
    screen.text = mode <= 0x03 || mode == 0x07;
    screen.columns = biosWord(bdaColumns);
    screen.rows = biosByte(bdaRowsMinusOne) + 1;
    screen.pageSize = biosWord(bdaPageSize);
    screen.cellHeight = biosWord(bdaCharacterHeight);
    const uint32_t memory = screen.text ? textBufferBytes : planeBytes;
    screen.pages = screen.pageSize
                       ? static_cast<int>(std::min<uint32_t>(cursorCount, memory / screen.pageSize))
                       : 1;
    return screen;
}

CellPosition cursorPosition(uint8_t page) {
    const uint16_t position =
        biosWord(static_cast<uint16_t>(bdaCursorPositions + 2 * (page % cursorCount)));
    return {dos::lo(position), dos::hi(position)};
}

void setCursorPosition(uint8_t page, CellPosition at) {
    page %= cursorCount;
    memoryWriteWord(biosDataSegment, static_cast<uint16_t>(bdaCursorPositions + 2 * page),
                    dos::word(at.row, at.column));
    const CellScreen screen = cellScreen();
    if (screen.text && page == activePage()) showCursorAt(screen, page, at);
}

void setCursorType(dos::Regs& regs) {
    const uint8_t start = dos::hi(regs.cx), end = dos::lo(regs.cx);
    memoryWrite(biosDataSegment, bdaCursorStart, start);
    memoryWrite(biosDataSegment, bdaCursorEnd, end);
    const CellScreen screen = cellScreen();
    if (!screen.text) return;
    uint8_t first = start & cursorRowBits, last = end & cursorRowBits;
    if (screen.cellHeight > 8 && first < 8 && last < 8) {
        first = emulatedRow(first, screen.cellHeight);
        last = emulatedRow(last, screen.cellHeight);
    }
    writeCrtc(cr::cursorStart, first | (start & cursorHidden ? crtcCursorOff : 0));
    writeCrtc(cr::cursorEnd, last);
}

void setCursor(dos::Regs& regs) {
    setCursorPosition(dos::hi(regs.bx), {dos::lo(regs.dx), dos::hi(regs.dx)});
}

void readCursor(dos::Regs& regs) {
    const CellPosition at = cursorPosition(dos::hi(regs.bx));
    regs.dx = dos::word(at.row, at.column);
    regs.cx = dos::word(biosByte(bdaCursorStart), biosByte(bdaCursorEnd));
}

// A page the mode does not have changes nothing.
void selectActivePage(dos::Regs& regs) {
    const uint8_t page = dos::lo(regs.ax);
    const CellScreen screen = cellScreen();
    if (page >= screen.pages) return;
    memoryWrite(biosDataSegment, bdaActivePage, page);
    memoryWriteWord(biosDataSegment, bdaPageOffset,
                    static_cast<uint16_t>(uint32_t{page} * screen.pageSize));
    const uint16_t start = pageStart(screen, page);
    writeCrtc(cr::startAddressHigh, start >> 8);
    writeCrtc(cr::startAddressLow, start);
    if (screen.text) showCursorAt(screen, page, cursorPosition(page));
}

}  // namespace pc
