// Scan-out, line by line as the CRTC and the Attribute Controller produce
// it: display memory from the row address of the CRT controller's counters,
// the border after the Vertical Display End (CR 0x12); in graphics mode
// eight pixels a byte with bit 7 first, in text mode a character cell a
// character clock; pixel panning (AR 0x13), Color Plane Enable (AR 0x12),
// the palette registers and Color Select (AR 0x14), the PEL mask and the DAC.
#include "vga/scanout.h"

#include <algorithm>
#include <cstring>

#include "vga/row_colours.h"
#include "vga/text_cells.h"

namespace pc {

namespace {

// A line's colour numbers: the picture's widest line rounded up to eight
// pixels, and two character clocks more, which the panning may take.
constexpr int lineSlack = 32;
using LineNumbers = std::array<uint8_t, maxPictureWidth + lineSlack>;
int numbersNeeded(int width) { return (width + 7) / 8 * 8 + 16; }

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

// What the CRT controller and the Attribute Controller make of the lines,
// read once for many of them.
struct Layout {
    CounterRegisters counters;
    int displayEnd;  // last line that shows display memory
    bool unpannedBelowCompare;
    bool text;        // AR 0x10 bit 0 clear
    bool wordMode;    // CR 0x17 bit 6 clear: the counter addresses words
    bool nineDots;    // SR 1 bit 0 clear: 9-dot character clocks
    uint8_t wrapBit;  // CR 0x17 bit 5: the counter bit 15 (else 13) that word mode puts in bit 0
};

constexpr uint8_t byteMode = 0x40;        // CR 0x17 bit 6
constexpr uint8_t addressWrap = 0x20;     // CR 0x17 bit 5
constexpr uint8_t eightDotClocks = 0x01;  // SR 1 bit 0

Layout layoutOf(const Vga& vga) {
    return {counterRegisters(vga),
            vgaVerticalDisplayEnd(vga),
            (vga.attribute.modeControl & AttributeController::pixelPanningMode) != 0,
            (vga.attribute.modeControl & AttributeController::graphicsMode) == 0,
            (vga.crtc.modeControl & byteMode) == 0,
            (vga.sequencer.clockingMode & eightDotClocks) == 0,
            static_cast<uint8_t>(vga.crtc.modeControl & addressWrap ? 15 : 13)};
}

// The display-memory offset of a counter value: itself in byte mode; in
// word mode shifted left, its bit 15 or 13 into bit 0.
uint16_t memoryAddress(const Layout& l, uint16_t counter) {
    if (!l.wordMode) return counter;
    return static_cast<uint16_t>(counter << 1 | (counter >> l.wrapBit & 1));
}

// Where a scan line comes from: the border, or display memory from the row
// address `address` (a counter value) on, shifted left by `panning` dots.
struct LineSource {
    bool border;
    uint16_t address;
    uint8_t rowScan;
    uint8_t panning;
};

// AR 0x13 in dots: 0-7 in 8-dot clocks; in 9-dot clocks 8 is none, 0-7 one to eight.
uint8_t panningDots(const Layout& l, uint8_t pan) {
    if (!l.nineDots) return pan & AttributeController::panningShift;
    return pan < 8 ? static_cast<uint8_t>(pan + 1) : uint8_t{0};
}

LineSource sourceOf(const Layout& l, const DisplayLatch& latch, const CrtcCounters& at) {
    if (at.line > l.displayEnd) return {true, 0, 0, 0};
    const bool unpanned = at.split && l.unpannedBelowCompare;
    const uint8_t pan = unpanned ? uint8_t{0} : panningDots(l, latch.pixelPanning);
    return {false, at.rowAddress, at.rowScan, pan};
}

// The counters at line y, counted from the top with the registers as they stand.
CrtcCounters countersAt(const Layout& l, const DisplayLatch& latch, int y) {
    return countersAfter(l.counters, countersAtTop(l.counters, latch.startAddress), y);
}

// The lines a layout shows display memory on, and where the split part begins.
int displayedLines(const Layout& l, const PictureFrame& f) {
    return std::min(l.displayEnd + 1, f.height * f.linesPerRow);
}
int splitLine(const Layout& l, const PictureFrame& f) {
    return std::min(static_cast<int>(l.counters.lineCompare) + 1, displayedLines(l, f));
}

// The planar graphics of a byte-mode, 8-dot line: the colour numbers of the
// bytes it fetches, eight per byte.
void graphicsLine(const Vga& vga, const LineSource& source, int width, uint8_t* numbers) {
    const int bytes = numbersNeeded(width) / 8;
    for (int i = 0; i < bytes; ++i) {
        const uint16_t address = static_cast<uint16_t>(source.address + i);
        const uint64_t eight =
            spreadPlane(vga.planes[0][address]) | spreadPlane(vga.planes[1][address]) << 1 |
            spreadPlane(vga.planes[2][address]) << 2 | spreadPlane(vga.planes[3][address]) << 3;
        std::memcpy(&numbers[8 * i], &eight, sizeof eight);
    }
}

// Any other graphics line: a character clock's eight pixels from the byte
// at the counter's memory address, and in 9-dot clocks a ninth of colour 0.
void generalGraphicsLine(const Vga& vga, const Layout& l, const LineSource& source, int width,
                         uint8_t* numbers) {
    const int clock = l.nineDots ? 9 : 8;
    for (int x = 0, i = 0; x < numbersNeeded(width); x += clock, ++i) {
        const uint16_t address = memoryAddress(l, static_cast<uint16_t>(source.address + i));
        const uint64_t eight =
            spreadPlane(vga.planes[0][address]) | spreadPlane(vga.planes[1][address]) << 1 |
            spreadPlane(vga.planes[2][address]) << 2 | spreadPlane(vga.planes[3][address]) << 3;
        std::memcpy(&numbers[x], &eight, sizeof eight);
        if (clock == 9) numbers[x + 8] = 0;
    }
}

void textLine(const Vga& vga, const Layout& l, const LineSource& source, const PictureFrame& f,
              int width, uint8_t* numbers) {
    const TextCells cells =
        textCells(vga, l.nineDots, cursorShown(f.number), blinkingShown(f.number));
    const int clock = l.nineDots ? 9 : 8;
    for (int x = 0, i = 0; x < numbersNeeded(width); x += clock, ++i) {
        const uint16_t counter = static_cast<uint16_t>(source.address + i);
        const CellRow row =
            textCellRow(vga, cells, counter, memoryAddress(l, counter), source.rowScan);
        // Each dot's byte 0 or 1, times foreground XOR background, XOR background.
        const uint64_t eight = spreadPlane(row.glyph) * (row.foreground ^ row.background) ^
                               row.background * 0x0101010101010101u;
        std::memcpy(&numbers[x], &eight, sizeof eight);
        numbers[x + 8] = row.ninth;  // the next cell's first dot in 8-dot clocks
    }
}

// Row y all in one colour; true if any pixel was another.
bool fillRow(Screen& screen, int y, uint8_t dacIndex, uint32_t rgb) {
    uint8_t* indexes = &screen.dacIndex[static_cast<size_t>(y) * screen.width];
    uint32_t* colours = &screen.rgb[static_cast<size_t>(y) * screen.width];
    uint32_t differ = 0;
    for (int x = 0; x < screen.width; ++x) {
        differ |= static_cast<uint32_t>(indexes[x] ^ dacIndex) | (colours[x] ^ rgb);
        indexes[x] = dacIndex;
        colours[x] = rgb;
    }
    return differ != 0;
}

// Row y from display memory; true if any pixel was another.
bool scanRow(const Vga& vga, const Layout& l, const LineSource& source, const PictureFrame& f,
             const RowColours& colours, Screen& screen, int y) {
    const int width = screen.width;
    alignas(64) LineNumbers numbers;
    if (l.text) textLine(vga, l, source, f, width, numbers.data());
    else if (!l.wordMode && !l.nineDots) graphicsLine(vga, source, width, numbers.data());
    else generalGraphicsLine(vga, l, source, width, numbers.data());
    const size_t first = static_cast<size_t>(y) * static_cast<size_t>(width);
    return colourRow(colours, numbers.data() + source.panning, width, &screen.dacIndex[first],
                     &screen.rgb[first]);
}

// The rows of one part of the picture from `firstLine` up to `endLine`, the
// first on `firstRowLines` lines and the others on `perRow`; false when they
// wrap around the plane, so that one byte may show on two rows.
bool addPart(RowMap& map, uint16_t base, int firstLine, int endLine, int firstRowLines) {
    if (firstLine >= endLine) return true;
    const int firstRowEnd = firstLine + firstRowLines;
    const int more = std::max(endLine - firstRowEnd, 0);
    const uint32_t rows = 1 + static_cast<uint32_t>(more + map.perRow - 1) / map.perRow;
    if (map.width == 0 || (rows - 1) * map.width + map.fetched > planeSize) return false;
    map.parts[map.partCount++] = {base, static_cast<int16_t>(firstRowEnd), firstLine, endLine,
                                  rows};
    return true;
}

}  // namespace

void resizeScreen(Screen& screen, int width, int height) {
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    screen.width = width;
    screen.height = height;
    screen.dacIndex.assign(pixels, 0);
    screen.rgb.assign(pixels, 0);
}

PictureFrame pictureFrame(const DisplayTiming& timing, uint64_t number) {
    return {timing.pictureWidth, timing.pictureHeight, timing.doubleScan ? 2 : 1,
            timing.monitorSyncs, number};
}

bool cursorShown(uint64_t frame) { return (frame >> 4 & 1) == 0; }
bool blinkingShown(uint64_t frame) { return (frame >> 5 & 1) == 0; }

ColourTable colourTable(const Vga& vga) {
    ColourTable table{};
    if (vga.sequencer.clockingMode & Sequencer::screenDisable) return table;
    const AttributeController& ar = vga.attribute;
    const uint8_t border = ar.overscanColor & vga.dac.pelMask;
    const bool borderOnly = !(ar.index & AttributeController::paletteAddressSource);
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
                       Screen& screen, const PictureFrame& frame, const CrtcCounters& from,
                       int lastRow) {
    const Layout layout = layoutOf(vga);
    const RowColours colours = rowColours(table);
    CrtcCounters at = from;
    lastRow = std::min(lastRow, screen.height);
    const int lpr = frame.linesPerRow;
    LineRange changed{lastRow, at.line / lpr};
    for (int y = at.line / lpr; y < lastRow;
         ++y, at = lpr == 1 ? countersAfterLine(layout.counters, at)
                            : countersAfter(layout.counters, at, lpr)) {
        bool differs;
        if (!frame.syncs) {
            differs = fillRow(screen, y, 0, 0);
        } else {
            const LineSource source = sourceOf(layout, latch, at);
            differs = source.border ? fillRow(screen, y, table.borderDacIndex, table.borderRgb)
                                    : scanRow(vga, layout, source, frame, colours, screen, y);
        }
        if (!differs) continue;
        changed.first = std::min(changed.first, y);
        changed.last = y + 1;
    }
    return changed;
}

void scanOut(const Vga& vga, const DisplayLatch& latch, Screen& screen, int firstRow, int lastRow,
             uint64_t frameNumber) {
    const PictureFrame frame = pictureFrame(displayTiming(vga), frameNumber);
    if (screen.width != frame.width || screen.height != frame.height)
        resizeScreen(screen, frame.width, frame.height);
    firstRow = std::max(firstRow, 0);
    if (firstRow >= std::min(lastRow, screen.height)) return;
    const CrtcCounters from = countersAt(layoutOf(vga), latch, firstRow * frame.linesPerRow);
    scanOutLines(vga, latch, colourTable(vga), screen, frame, from, lastRow);
}

RowMap rowMapOf(const Vga& vga, const DisplayLatch& latch, const PictureFrame& frame) {
    const Layout layout = layoutOf(vga);
    RowMap map{};
    const uint32_t scale = layout.wordMode ? 2 : 1;
    const uint32_t clock = layout.nineDots ? 9 : 8;
    map.width = layout.counters.rowBytes * scale;
    map.fetched = ((static_cast<uint32_t>(frame.width) + clock - 1) / clock + 1) * scale;
    map.perRow = vgaScanLinesPerRow(vga);
    if (map.width != 0) map.reciprocal = ((uint64_t{1} << 32) + map.width - 1) / map.width;
    // The first row ends where the counters first move the row address on.
    const CounterRegisters& c = layout.counters;
    const int firstRowLines =
        static_cast<int>(countsToRowEnd(c, c.presetRowScan)) * (c.doubleScan ? 2 : 1);
    const int split = splitLine(layout, frame);
    const auto base = static_cast<uint16_t>(memoryAddress(layout, latch.startAddress));
    // A word-mode row address whose wrap bit is set shows bytes no plain range holds.
    const bool plainWords = !layout.wordMode || (latch.startAddress >> layout.wrapBit & 1) == 0;
    map.everyLine = !plainWords || !addPart(map, base, 0, split, firstRowLines) ||
                    !addPart(map, 0, split, displayedLines(layout, frame), map.perRow);
    return map;
}

// A row of the picture fetches `fetched` bytes from its start: the byte at
// `fromBase` is on the rows that start at most that many bytes before it.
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
        const uint32_t firstRow = fromBase < map.fetched ? 0 : quotient(fromBase - map.fetched) + 1;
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
