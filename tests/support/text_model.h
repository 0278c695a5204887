// Models of what the video BIOS's character services leave, written from
// their documented behaviour: text mode's cells as planes 0 and 1 hold them
// (odd/even addressing puts cell n's character and attribute at offset 2n),
// and the graphics mode's 8 x 16 glyph cells drawn into a copy of the
// planes, as the teletype draws DOS's console output (light grey, colour 7).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "bios/font.h"
#include "display_support.h"
#include "machine/machine.h"
#include "screen_support.h"

namespace texttest {

using displaytest::Planes;

// Test names: each case's own.
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

constexpr int columns = 80, textRows = 25, pageBytes = 0x1000;

struct Cell {
    uint8_t character = 0, attribute = 0;
    bool operator==(const Cell&) const = default;
};

inline size_t cellAddress(int page, int column, int row) {
    return static_cast<size_t>(page * pageBytes + (row * columns + column) * 2);
}

inline Cell cellAt(const Planes& planes, int page, int column, int row) {
    const size_t at = cellAddress(page, column, row);
    return {planes[0][at], planes[1][at]};
}

inline void putCell(Planes& planes, int page, int column, int row, Cell cell) {
    const size_t at = cellAddress(page, column, row);
    planes[0][at] = cell.character;
    planes[1][at] = cell.attribute;
}

// Every cell of the eight pages different, from a generator.
inline void fillCells(Planes& planes, uint32_t seed) {
    for (int page = 0; page < 8; ++page)
        for (int row = 0; row < textRows; ++row)
            for (int column = 0; column < columns; ++column) {
                seed = seed * 1664525u + 1013904223u;
                putCell(planes, page, column, row,
                        {static_cast<uint8_t>(seed >> 24), static_cast<uint8_t>(seed >> 16)});
            }
}

// Graphics mode 0x12's cells: 80 x 30 of 8 x 16 pixels.
constexpr int graphicsRows = 30, cellHeight = 16;

// The glyph of `character` in cell (column, row): its dots in colour bits
// 0-3, the others colour 0; with bit 7, each dot's colour XORed instead.
inline void drawGlyph(Planes& planes, int column, int row, uint8_t character, uint8_t colour) {
    const auto glyph = pc::font8x16.glyph(character);
    for (int scan = 0; scan < cellHeight; ++scan)
        for (int dot = 0; dot < 8; ++dot) {
            const int x = column * 8 + dot, y = row * cellHeight + scan;
            const bool on = glyph[static_cast<size_t>(scan)] >> (7 - dot) & 1;
            const int c = colour & 0x0F;
            if (colour & 0x80) {
                if (on) screentest::setPixel(planes, x, y, displaytest::pixelOf(planes, x, y) ^ c);
            } else {
                screentest::setPixel(planes, x, y, on ? c : 0);
            }
        }
}

// The screen's character rows moved up by one, the last row colour 0.
inline void scrollGraphicsUp(Planes& planes) {
    constexpr int lineBytes = screentest::lineBytes, rowBytes = lineBytes * cellHeight;
    for (auto& plane : planes) {
        for (int i = 0; i < rowBytes * (graphicsRows - 1); ++i) plane[i] = plane[i + rowBytes];
        for (int i = rowBytes * (graphicsRows - 1); i < rowBytes * graphicsRows; ++i) plane[i] = 0;
    }
}

struct Cursor {
    int column = 0, row = 0;
};

// Console output as the teletype shows it in mode 0x12: LF as CR LF, the line
// wrapped at its end, the screen scrolled below the last row.
inline Cursor printed(Planes& planes, Cursor at, std::string_view bytes, uint8_t colour = 7) {
    const auto nextLine = [&] {
        if (++at.row == graphicsRows) {
            scrollGraphicsUp(planes);
            at.row = graphicsRows - 1;
        }
    };
    for (const char byte : bytes) {
        if (byte == '\n') {
            at.column = 0;
            nextLine();
            continue;
        }
        drawGlyph(planes, at.column, at.row, static_cast<uint8_t>(byte), colour);
        if (++at.column == columns) {
            at.column = 0;
            nextLine();
        }
    }
    return at;
}

}  // namespace texttest
