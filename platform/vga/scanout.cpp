// Scan-out of the 640 x 480 16-colour picture, line by line as the CRTC and
// the Attribute Controller produce it: display memory from the row address of
// the CRT controller's counters, the border after the Vertical Display End
// (CR 0x12); eight pixels a byte with bit 7 first, pixel panning (AR 0x13),
// Color Plane Enable (AR 0x12), the palette registers and Color Select
// (AR 0x14), the PEL mask and the DAC.
#include "vga/scanout.h"

#include <algorithm>
#include <cstring>

#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

namespace pc {

namespace {

constexpr int bytesPerScreenLine = screenWidth / 8;
constexpr int bytesFetched = bytesPerScreenLine + 1;  // panning takes pixels of the next byte

// spread[b][i] is pixel i (bit 7 - i) of the plane byte b, as 0 or 1.
using EightPixels = std::array<uint8_t, 8>;
constexpr std::array<EightPixels, 256> spread = [] {
    std::array<EightPixels, 256> table{};
    for (int b = 0; b < 256; ++b)
        for (int i = 0; i < 8; ++i) table[b][i] = (b >> (7 - i)) & 1;
    return table;
}();

uint64_t spreadPlane(uint8_t planeByte) {
    uint64_t bits;
    std::memcpy(&bits, spread[planeByte].data(), sizeof bits);
    return bits;
}

// DAC register `index` as 0x00RRGGBB, each 6-bit component widened as v << 2 | v >> 4.
uint32_t dacColour(const Vga& vga, uint8_t index) {
    const auto widen = [](uint8_t v) -> uint32_t {
        v &= 0x3F;
        return static_cast<uint32_t>(v << 2 | v >> 4);
    };
    const auto& c = vga.dac.rgb[index];
    return widen(c[0]) << 16 | widen(c[1]) << 8 | widen(c[2]);
}

uint8_t dacIndexOf(const AttributeController& ar, uint8_t pelMask, uint8_t colourNumber) {
    const uint8_t palette = ar.palette[colourNumber & ar.colorPlaneEnable & 0x0F];
    const int bits54 = (ar.modeControl & AttributeController::palette54Select)
                           ? (ar.colorSelect & 0x03) << 4
                           : palette & 0x30;
    const int bits76 = (ar.colorSelect & 0x0C) << 4;
    return static_cast<uint8_t>((bits76 | bits54 | (palette & 0x0F)) & pelMask);
}

// The colour numbers of the bytes a line fetches, eight per byte.
void lineColourNumbers(const Vga& vga, uint16_t lineAddress,
                       std::array<uint8_t, 8 * bytesFetched>& numbers) {
    for (int i = 0; i < bytesFetched; ++i) {
        const uint16_t address = static_cast<uint16_t>(lineAddress + i);
        const uint64_t eight =
            spreadPlane(vga.planes[0][address]) | spreadPlane(vga.planes[1][address]) << 1 |
            spreadPlane(vga.planes[2][address]) << 2 | spreadPlane(vga.planes[3][address]) << 3;
        std::memcpy(&numbers[8 * i], &eight, sizeof eight);
    }
}

// What the CRT controller and the Attribute Controller make of the lines,
// read once for many of them.
struct Layout {
    CounterRegisters counters;
    int displayEnd;  // last line that shows display memory
    bool unpannedBelowCompare;
};

Layout layoutOf(const Vga& vga) {
    return {counterRegisters(vga), vgaVerticalDisplayEnd(vga),
            (vga.attribute.modeControl & AttributeController::pixelPanningMode) != 0};
}

// Where a scan line comes from: the border, or display memory from `address`
// on, shifted left by `panning` pixels.
struct LineSource {
    bool border;
    uint16_t address;
    uint8_t panning;
};

LineSource sourceOf(const Layout& l, const DisplayLatch& latch, const CrtcCounters& at) {
    if (at.line > l.displayEnd) return {true, 0, 0};
    const bool unpanned = at.split && l.unpannedBelowCompare;
    const uint8_t pan = latch.pixelPanning & AttributeController::panningShift;
    return {false, at.rowAddress, unpanned ? uint8_t{0} : pan};
}

// The counters at line y, counted from the top with the registers as they stand.
CrtcCounters countersAt(const Layout& l, const DisplayLatch& latch, int y) {
    return countersAfter(l.counters, countersAtTop(l.counters, latch.startAddress), y);
}

// The lines a layout shows display memory on, and where the split part begins.
int displayedLines(const Layout& l) { return std::min(l.displayEnd + 1, screenHeight); }
int splitLine(const Layout& l) {
    return std::min(static_cast<int>(l.counters.lineCompare) + 1, displayedLines(l));
}

// Line y all in one colour; true if any pixel was another.
bool fillLine(Screen& screen, int y, uint8_t dacIndex, uint32_t rgb) {
    uint8_t* indexes = &screen.dacIndex[y * screenWidth];
    uint32_t* colours = &screen.rgb[y * screenWidth];
    uint32_t differ = 0;
    for (int x = 0; x < screenWidth; ++x) {
        differ |= static_cast<uint32_t>(indexes[x] ^ dacIndex) | (colours[x] ^ rgb);
        indexes[x] = dacIndex;
        colours[x] = rgb;
    }
    return differ != 0;
}

#if defined(__wasm_simd128__)
// WebAssembly's 128-bit SIMD, sixteen pixels at a time: a colour number (0-15)
// picks a byte of a table by a byte shuffle, so the DAC indexes take one
// table and the colours four, one for each of their bytes.
struct PixelTables {
    v128_t dacIndex;                 // byte n: the DAC index of colour number n
    std::array<v128_t, 4> rgbBytes;  // byte n of rgbBytes[b]: byte b of colour n
};

PixelTables pixelTables(const ColourTable& table) {
    std::array<std::array<uint8_t, 16>, 4> bytes;
    for (int n = 0; n < 16; ++n)
        for (int b = 0; b < 4; ++b) bytes[b][n] = static_cast<uint8_t>(table.rgb[n] >> (8 * b));
    return {wasm_v128_load(table.dacIndex.data()),
            {wasm_v128_load(bytes[0].data()), wasm_v128_load(bytes[1].data()),
             wasm_v128_load(bytes[2].data()), wasm_v128_load(bytes[3].data())}};
}

// Line y from display memory, stored over the shown one; true if any pixel
// was another.
bool scanLine(const Vga& vga, const LineSource& source, const PixelTables& tables, Screen& screen,
              int y) {
    std::array<uint8_t, 8 * bytesFetched> numbers;
    lineColourNumbers(vga, source.address, numbers);
    uint8_t* shownIndex = &screen.dacIndex[y * screenWidth];
    uint32_t* shownRgb = &screen.rgb[y * screenWidth];
    v128_t differ = wasm_i32x4_splat(0);
    const auto put = [&differ](void* shown, v128_t pixels) {
        differ = wasm_v128_or(differ, wasm_v128_xor(wasm_v128_load(shown), pixels));
        wasm_v128_store(shown, pixels);
    };
    for (int x = 0; x < screenWidth; x += 16) {
        const v128_t n = wasm_v128_load(&numbers[source.panning + x]);
        put(shownIndex + x, wasm_i8x16_swizzle(tables.dacIndex, n));
        const v128_t b0 = wasm_i8x16_swizzle(tables.rgbBytes[0], n);
        const v128_t b1 = wasm_i8x16_swizzle(tables.rgbBytes[1], n);
        const v128_t b2 = wasm_i8x16_swizzle(tables.rgbBytes[2], n);
        const v128_t b3 = wasm_i8x16_swizzle(tables.rgbBytes[3], n);
        // The bytes of each pixel's colour side by side, low byte first.
        const v128_t low01 =
            wasm_i8x16_shuffle(b0, b1, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
        const v128_t high01 = wasm_i8x16_shuffle(b0, b1, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13,
                                                 29, 14, 30, 15, 31);
        const v128_t low23 =
            wasm_i8x16_shuffle(b2, b3, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
        const v128_t high23 = wasm_i8x16_shuffle(b2, b3, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13,
                                                 29, 14, 30, 15, 31);
        put(shownRgb + x, wasm_i16x8_shuffle(low01, low23, 0, 8, 1, 9, 2, 10, 3, 11));
        put(shownRgb + x + 4, wasm_i16x8_shuffle(low01, low23, 4, 12, 5, 13, 6, 14, 7, 15));
        put(shownRgb + x + 8, wasm_i16x8_shuffle(high01, high23, 0, 8, 1, 9, 2, 10, 3, 11));
        put(shownRgb + x + 12, wasm_i16x8_shuffle(high01, high23, 4, 12, 5, 13, 6, 14, 7, 15));
    }
    return wasm_v128_any_true(differ);
}
#else
using PixelTables = ColourTable;
PixelTables pixelTables(const ColourTable& table) { return table; }

// Line y from display memory; true if any pixel was another. The line is
// made aside and compared whole, which costs less than comparing as it goes.
bool scanLine(const Vga& vga, const LineSource& source, const PixelTables& table, Screen& screen,
              int y) {
    std::array<uint8_t, 8 * bytesFetched> numbers;
    lineColourNumbers(vga, source.address, numbers);
    alignas(64) std::array<uint8_t, screenWidth> dacIndex;
    alignas(64) std::array<uint32_t, screenWidth> rgb;
    // Eight pixels at a time, so that the byte stores of the DAC indexes
    // cannot alias the tables and the line's colour numbers.
    for (int x = 0; x < screenWidth; x += 8) {
        EightPixels indexes;
        for (int k = 0; k < 8; ++k) {
            const uint8_t n = numbers[source.panning + x + k];
            indexes[k] = table.dacIndex[n];
            rgb[x + k] = table.rgb[n];
        }
        std::memcpy(&dacIndex[x], indexes.data(), indexes.size());
    }
    uint8_t* shownIndex = &screen.dacIndex[y * screenWidth];
    uint32_t* shownRgb = &screen.rgb[y * screenWidth];
    if (std::memcmp(shownIndex, dacIndex.data(), sizeof dacIndex) == 0 &&
        std::memcmp(shownRgb, rgb.data(), sizeof rgb) == 0)
        return false;
    std::memcpy(shownIndex, dacIndex.data(), sizeof dacIndex);
    std::memcpy(shownRgb, rgb.data(), sizeof rgb);
    return true;
}
#endif

// The rows of one part of the picture from `firstLine` up to `endLine`, the
// first on `firstRowLines` lines and the others on `perRow`; false when they
// wrap around the plane, so that one byte may show on two rows.
bool addPart(RowMap& map, uint16_t base, int firstLine, int endLine, int firstRowLines) {
    if (firstLine >= endLine) return true;
    const int firstRowEnd = firstLine + firstRowLines;
    const int more = std::max(endLine - firstRowEnd, 0);
    const uint32_t rows = 1 + static_cast<uint32_t>(more + map.perRow - 1) / map.perRow;
    if (map.width == 0 || (rows - 1) * map.width + bytesFetched > planeSize) return false;
    map.parts[map.partCount++] = {base, static_cast<int16_t>(firstRowEnd), firstLine, endLine,
                                  rows};
    return true;
}

}  // namespace

ColourTable colourTable(const Vga& vga) {
    ColourTable table{};
    if (vga.sequencer.clockingMode & Sequencer::screenDisable) return table;
    const AttributeController& ar = vga.attribute;
    const uint8_t border = ar.overscanColor & vga.dac.pelMask;
    const bool borderOnly = !(ar.index & AttributeController::paletteAddressSource) ||
                            !(ar.modeControl & AttributeController::graphicsMode);
    for (uint8_t n = 0; n < 16; ++n) {
        const uint8_t index = borderOnly ? border : dacIndexOf(ar, vga.dac.pelMask, n);
        table.dacIndex[n] = index;
        table.rgb[n] = dacColour(vga, index);
    }
    table.borderDacIndex = border;
    table.borderRgb = dacColour(vga, border);
    return table;
}

std::array<uint32_t, 256> dacColours(const Vga& vga) {
    std::array<uint32_t, 256> colours{};
    for (int i = 0; i < 256; ++i) colours[i] = dacColour(vga, static_cast<uint8_t>(i));
    return colours;
}

LineRange scanOutLines(const Vga& vga, const DisplayLatch& latch, const ColourTable& table,
                       Screen& screen, const CrtcCounters& from, int lastLine) {
    const Layout layout = layoutOf(vga);
    const PixelTables pixels = pixelTables(table);
    CrtcCounters at = from;
    lastLine = std::min(lastLine, screenHeight);
    LineRange changed{lastLine, at.line};
    for (; at.line < lastLine; at = countersAfterLine(layout.counters, at)) {
        const int y = at.line;
        const LineSource source = sourceOf(layout, latch, at);
        const bool differs = source.border
                                 ? fillLine(screen, y, table.borderDacIndex, table.borderRgb)
                                 : scanLine(vga, source, pixels, screen, y);
        if (!differs) continue;
        changed.first = std::min(changed.first, y);
        changed.last = y + 1;
    }
    return changed;
}

void scanOut(const Vga& vga, const DisplayLatch& latch, Screen& screen, int firstLine,
             int lastLine) {
    firstLine = std::max(firstLine, 0);
    if (firstLine >= std::min(lastLine, screenHeight)) return;
    const CrtcCounters from = countersAt(layoutOf(vga), latch, firstLine);
    scanOutLines(vga, latch, colourTable(vga), screen, from, lastLine);
}

RowMap rowMapOf(const Vga& vga, const DisplayLatch& latch) {
    const Layout layout = layoutOf(vga);
    RowMap map{};
    map.width = layout.counters.rowBytes;
    map.perRow = vgaScanLinesPerRow(vga);
    if (map.width != 0) map.reciprocal = ((uint64_t{1} << 32) + map.width - 1) / map.width;
    // The first row ends where the counters first move the row address on.
    const CounterRegisters& c = layout.counters;
    const int firstRowLines =
        static_cast<int>(countsToRowEnd(c, c.presetRowScan)) * (c.doubleScan ? 2 : 1);
    const int split = splitLine(layout);
    map.everyLine = !addPart(map, latch.startAddress, 0, split, firstRowLines) ||
                    !addPart(map, 0, split, displayedLines(layout), map.perRow);
    return map;
}

// A row of the picture fetches the 81 bytes from its start: the byte at
// `fromBase` is on the rows that start at most 81 bytes before it.
LinesShowing linesShowing(const RowMap& map, uint16_t offset) {
    LinesShowing out{map.everyLine, 0, {}};
    if (map.everyLine) return out;
    const auto quotient = [&map](uint32_t n) {
        return static_cast<uint32_t>(n * map.reciprocal >> 32);
    };
    for (int i = 0; i < map.partCount; ++i) {
        const RowMap::Part& part = map.parts[i];
        const uint32_t fromBase = static_cast<uint16_t>(offset - part.base);
        const uint32_t lastRow = quotient(fromBase);
        const uint32_t firstRow =
            fromBase < bytesFetched ? 0 : quotient(fromBase - bytesFetched) + 1;
        if (firstRow > lastRow || firstRow >= part.rows) continue;  // between rows' bytes, or below
        const auto rowEnd = [&](uint32_t row) {
            return part.firstRowEnd + static_cast<int>(row) * map.perRow;
        };
        const int first = firstRow == 0 ? part.firstLine : rowEnd(firstRow - 1);
        const int last = std::min(part.endLine, rowEnd(lastRow));
        out.ranges[out.count++] = {first, last};
    }
    return out;
}

uint8_t colourNumberAt(const Vga& vga, const DisplayLatch& latch, int x, int y) {
    if (x < 0 || x >= screenWidth || y < 0 || y >= screenHeight) return 0;
    const Layout layout = layoutOf(vga);
    const LineSource source = sourceOf(layout, latch, countersAt(layout, latch, y));
    if (source.border) return 0;
    const int pixel = x + source.panning;
    const uint16_t address = static_cast<uint16_t>(source.address + pixel / 8);
    const int bit = 7 - pixel % 8;
    int n = 0;
    for (int p = 0; p < 4; ++p) n |= ((vga.planes[p][address] >> bit) & 1) << p;
    return static_cast<uint8_t>(n);
}

}  // namespace pc
