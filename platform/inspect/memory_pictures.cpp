// The pictures of display memory. A row of the pictures is a row of display
// memory at the latched line width, so the screen's rows stand one under
// another as the CRT controller reads them.
#include "inspect/memory_pictures.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace pc {

namespace {

constexpr int defaultRowBytes = 80;

uint8_t planeByte(const Snapshot& s, int plane, uint32_t offset) {
    return s.planes[static_cast<size_t>(plane) * planeSize + (offset & (planeSize - 1))];
}

void outline(Picture& p, int x, int y, int w, int h, uint32_t colour) {
    const auto dot = [&](int px, int py) {
        if (px >= 0 && px < p.width && py >= 0 && py < p.height)
            p.rgb[static_cast<size_t>(py) * static_cast<size_t>(p.width) +
                  static_cast<size_t>(px)] = colour;
    };
    for (int i = 0; i < w; ++i) dot(x + i, y), dot(x + i, y + h - 1);
    for (int i = 0; i < h; ++i) dot(x, y + i), dot(x + w - 1, y + i);
}

// The screen's `rows` rows of display memory from `offset` on, outlined on
// their edge pixels, in a picture `shrink` times smaller than display memory's.
void markArea(Picture& p, int rowBytes, uint32_t offset, int panning, int rows, int shrink,
              uint32_t colour) {
    if (rows <= 0) return;
    const int x = static_cast<int>(offset % static_cast<uint32_t>(rowBytes)) * 8 + panning;
    const int y = static_cast<int>(offset / static_cast<uint32_t>(rowBytes));
    outline(p, x / shrink, y / shrink, static_cast<int>(visibleDots) / shrink, rows / shrink,
            colour);
}

// The visible area down to the line compare, and from offset 0 below it;
// the CRT controller's cursor.
void markScreen(Picture& p, const Snapshot& s, int shrink) {
    const int rowBytes = pictureRowBytes(s);
    const int perRow = std::max<int>(1, s.latch.scanLinesPerRow);
    const int shown = std::min<int>(static_cast<int>(visibleLines), s.latch.displayEnd + 1);
    const int aboveSplit = std::min<int>(shown, s.latch.lineCompare + 1);
    markArea(p, rowBytes, s.latch.startAddress, s.latch.pixelPanning,
             (aboveSplit + perRow - 1) / perRow, shrink, visibleMark);
    markArea(p, rowBytes, 0, 0, (shown - aboveSplit + perRow - 1) / perRow, shrink, splitMark);
    const uint32_t cursor = static_cast<uint32_t>(s.registers.crtc[cr::cursorLocationHigh] << 8 |
                                                  s.registers.crtc[cr::cursorLocationLow]);
    outline(p, static_cast<int>(cursor % static_cast<uint32_t>(rowBytes)) * 8 / shrink,
            static_cast<int>(cursor / static_cast<uint32_t>(rowBytes)) / shrink,
            std::max(1, 8 / shrink), std::max(1, 2 / shrink), cursorMark);
}

}  // namespace

int pictureRowBytes(const Snapshot& s) {
    return s.latch.lineBytes > 0 ? s.latch.lineBytes : defaultRowBytes;
}

namespace {

// A picture of display memory `shrink` times smaller than its pixels, whole
// blocks only; empty without display memory.
Picture sized(const Snapshot& s, int shrink) {
    Picture p;
    if (s.planes.empty() || shrink < 1) return p;
    const auto rowBytes = static_cast<uint32_t>(pictureRowBytes(s));
    p.width = static_cast<int>(rowBytes) * 8 / shrink;
    p.height = static_cast<int>((planeSize + rowBytes - 1) / rowBytes) / shrink;
    p.rgb.assign(static_cast<size_t>(p.width) * static_cast<size_t>(p.height), 0);
    return p;
}

// A plane byte's bits as 8 bytes of 0 or 1, the leftmost pixel (bit 7) first.
const std::array<std::array<uint8_t, 8>, 256> spread = [] {
    std::array<std::array<uint8_t, 8>, 256> table{};
    for (size_t v = 0; v < 256; ++v)
        for (size_t i = 0; i < 8; ++i) table[v][i] = static_cast<uint8_t>(v >> (7 - i) & 1);
    return table;
}();

uint64_t spreadByte(uint8_t b) {
    uint64_t bits;
    std::memcpy(&bits, spread[b].data(), sizeof bits);
    return bits;
}

// One value a pixel of display memory's row `row`: its colour number, or
// with `plane` that plane's bit; 0 past display memory's end. Each byte
// holds 0 or 1 before the shifts, so they never carry into the next pixel.
void rowValues(const Snapshot& s, uint32_t row, int plane, uint8_t* out) {
    const auto rowBytes = static_cast<uint32_t>(pictureRowBytes(s));
    for (uint32_t column = 0; column < rowBytes; ++column, out += 8) {
        const uint64_t offset = uint64_t{row} * rowBytes + column;
        uint64_t eight = 0;
        if (offset < planeSize && plane >= 0)
            eight = spreadByte(planeByte(s, plane, static_cast<uint32_t>(offset)));
        else if (offset < planeSize)
            for (int p = 0; p < 4; ++p)
                eight |= spreadByte(planeByte(s, p, static_cast<uint32_t>(offset))) << p;
        std::memcpy(out, &eight, sizeof eight);
    }
}

// Calls add(x, value) for the values of each of the `shrink` rows of display
// memory that make row `y` of a picture `shrink` times smaller, x the pixel
// of the picture that the value falls in.
template <class Add>
void eachValue(const Snapshot& s, int y, int shrink, int plane, size_t width,
               std::vector<uint8_t>& row, Add add) {
    const auto k = static_cast<size_t>(shrink);
    for (int dy = 0; dy < shrink; ++dy) {
        rowValues(s, static_cast<uint32_t>(y * shrink + dy), plane, row.data());
        for (size_t x = 0; x < width; ++x)
            for (size_t i = x * k; i < x * k + k; ++i) add(x, row[i]);
    }
}

}  // namespace

// Division by a block's pixel count as a multiplication: exact for every
// sum of a block (n < 2^21, block < 2^14), since n x (m x block - 2^40) < 2^40.
class BlockDivider {
public:
    explicit BlockDivider(int shrink)
        : m_((uint64_t{1} << 40) / static_cast<uint64_t>(shrink * shrink) + 1) {}
    uint32_t operator()(uint64_t n) const { return static_cast<uint32_t>(n * m_ >> 40); }

private:
    uint64_t m_;
};

// Red, green and blue of a colour in one word, 21 bits each, so that the
// sums of a block of up to 8,224 pixels stay apart.
constexpr int channelBits = 21;
uint64_t packed(uint32_t rgb) {
    return uint64_t{rgb >> 16 & 0xFF} << (2 * channelBits) |
           uint64_t{rgb >> 8 & 0xFF} << channelBits | (rgb & 0xFF);
}

Picture colourPicture(const Snapshot& s, int shrink) {
    Picture p = sized(s, shrink);
    if (p.rgb.empty()) return p;
    std::array<uint64_t, 16> colours{};
    for (size_t c = 0; c < colours.size(); ++c) colours[c] = packed(s.colours.rgb[c]);
    std::vector<uint8_t> row(static_cast<size_t>(pictureRowBytes(s)) * 8);
    const auto width = static_cast<size_t>(p.width);
    std::vector<uint64_t> sums(width);
    const BlockDivider average(shrink);
    constexpr uint64_t channel = (uint64_t{1} << channelBits) - 1;
    for (int y = 0; y < p.height; ++y) {
        std::fill(sums.begin(), sums.end(), 0);
        eachValue(s, y, shrink, -1, width, row,
                  [&](size_t x, uint8_t colour) { sums[x] += colours[colour]; });
        uint32_t* out = &p.rgb[static_cast<size_t>(y) * width];
        for (size_t x = 0; x < width; ++x) {
            const uint64_t sum = sums[x];
            out[x] = average(sum >> (2 * channelBits) & channel) << 16 |
                     average(sum >> channelBits & channel) << 8 | average(sum & channel);
        }
    }
    markScreen(p, s, shrink);
    return p;
}

// The bits set in each byte value (a table: not every host counts bits in one instruction).
const std::array<uint8_t, 256> bitsSet = [] {
    std::array<uint8_t, 256> table{};
    for (size_t v = 1; v < 256; ++v) table[v] = static_cast<uint8_t>(table[v >> 1] + (v & 1));
    return table;
}();

// Where `shrink` divides a byte's 8 pixels, a block's bits in a row are
// counted a byte at a time.
void countBits(const Snapshot& s, int plane, uint32_t row, int shrink, uint32_t* out) {
    const auto rowBytes = static_cast<uint32_t>(pictureRowBytes(s));
    const int groups = 8 / shrink;
    const auto mask = static_cast<uint8_t>((1 << shrink) - 1);
    for (uint32_t column = 0; column < rowBytes; ++column) {
        const uint64_t offset = uint64_t{row} * rowBytes + column;
        if (offset >= planeSize) break;
        const uint8_t bits = planeByte(s, plane, static_cast<uint32_t>(offset));
        for (int g = 0; g < groups; ++g) *out++ += bitsSet[bits >> (8 - shrink * (g + 1)) & mask];
    }
}

Picture planePicture(const Snapshot& s, int plane, int shrink) {
    Picture p = sized(s, shrink);
    if (p.rgb.empty()) return p;
    std::vector<uint8_t> row(static_cast<size_t>(pictureRowBytes(s)) * 8);
    const auto width = static_cast<size_t>(p.width);
    const BlockDivider average(shrink);
    for (int y = 0; y < p.height; ++y) {
        uint32_t* out = &p.rgb[static_cast<size_t>(y) * width];
        if (8 % shrink == 0)
            for (int dy = 0; dy < shrink; ++dy)
                countBits(s, plane, static_cast<uint32_t>(y * shrink + dy), shrink, out);
        else
            eachValue(s, y, shrink, plane, width, row,
                      [&](size_t x, uint8_t bit) { out[x] += bit; });
        for (size_t x = 0; x < width; ++x) {
            const uint32_t level = average(out[x] * 255);
            out[x] = level << 16 | level << 8 | level;
        }
    }
    markScreen(p, s, shrink);
    return p;
}

}  // namespace pc
