// The text modes' cells as the video BIOS reaches them: a character byte and
// an attribute byte a cell in the buffer at B800, page after page, through
// the adapter's odd/even addressing and on the bus like any access.
#include <cstdint>
#include <cstdlib>

#include "bios/video_services.h"
#include "machine/bus.h"
#include "vga/memory_map.h"

namespace {

constexpr uint8_t blank = 0x20;

uint16_t cellOffset(const pc::CellScreen& screen, uint8_t page, int column, int row) {
    return static_cast<uint16_t>(page * screen.pageSize + (row * screen.columns + column) * 2);
}

void copyRow(const pc::CellScreen& screen, uint8_t page, pc::CellWindow window, int from, int to) {
    for (int column = window.left; column <= window.right; ++column) {
        const uint16_t cell =
            pc::memoryReadWord(pc::textSegment, cellOffset(screen, page, column, from));
        pc::memoryWriteWord(pc::textSegment, cellOffset(screen, page, column, to), cell);
    }
}

void blankRow(const pc::CellScreen& screen, uint8_t page, pc::CellWindow window, int row,
              uint8_t fill) {
    for (int column = window.left; column <= window.right; ++column)
        pc::memoryWriteWord(pc::textSegment, cellOffset(screen, page, column, row),
                            static_cast<uint16_t>(fill << 8 | blank));
}

}  // namespace

namespace pc {

void writeTextCells(const CellScreen& screen, uint8_t page, CellPosition at, uint8_t character,
                    uint8_t attribute, bool withAttribute, uint16_t count) {
    const uint16_t first = cellOffset(screen, page, at.column, at.row);
    for (uint32_t i = 0; i < count; ++i) {
        const auto offset = static_cast<uint16_t>(first + 2 * i);
        memoryWrite(textSegment, offset, character);
        if (withAttribute) memoryWrite(textSegment, static_cast<uint16_t>(offset + 1), attribute);
    }
}

uint16_t readTextCell(const CellScreen& screen, uint8_t page, CellPosition at) {
    return memoryReadWord(textSegment, cellOffset(screen, page, at.column, at.row));
}

void scrollTextWindow(const CellScreen& screen, uint8_t page, CellWindow window, int lines,
                      uint8_t fill) {
    const int height = window.bottom - window.top + 1;
    const int moved = std::abs(lines) >= height ? 0 : std::abs(lines);
    const int kept = moved ? height - moved : 0;
    for (int i = 0; i < kept; ++i) {
        if (lines > 0) copyRow(screen, page, window, window.top + i + moved, window.top + i);
        else copyRow(screen, page, window, window.bottom - i - moved, window.bottom - i);
    }
    for (int i = kept; i < height; ++i)
        blankRow(screen, page, window, lines > 0 ? window.top + i : window.bottom - i, fill);
}

}  // namespace pc
