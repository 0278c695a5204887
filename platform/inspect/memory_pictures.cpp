// The pictures of display memory. A row of the pictures is a row of display
// memory at the latched line width, so the screen's rows stand one under
// another as the CRT controller reads them.
#include "inspect/memory_pictures.h"

#include <algorithm>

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

// The screen's `rows` rows of display memory from `offset` on, outlined on their edge pixels.
void markArea(Picture& p, int rowBytes, uint32_t offset, int panning, int rows, uint32_t colour) {
    if (rows <= 0) return;
    const int x = static_cast<int>(offset % static_cast<uint32_t>(rowBytes)) * 8 + panning;
    const int y = static_cast<int>(offset / static_cast<uint32_t>(rowBytes));
    outline(p, x, y, static_cast<int>(visibleDots), rows, colour);
}

}  // namespace

int pictureRowBytes(const Snapshot& s) {
    return s.latch.lineBytes > 0 ? s.latch.lineBytes : defaultRowBytes;
}

Picture colourPicture(const Snapshot& s) {
    Picture p;
    if (s.planes.empty()) return p;
    const int rowBytes = pictureRowBytes(s);
    p.width = rowBytes * 8;
    p.height = static_cast<int>((planeSize + static_cast<uint32_t>(rowBytes) - 1) /
                                static_cast<uint32_t>(rowBytes));
    p.rgb.assign(static_cast<size_t>(p.width) * static_cast<size_t>(p.height), 0);
    for (uint32_t offset = 0; offset < planeSize; ++offset) {
        const uint8_t b[4] = {planeByte(s, 0, offset), planeByte(s, 1, offset),
                              planeByte(s, 2, offset), planeByte(s, 3, offset)};
        uint32_t* out = &p.rgb[offset * 8];
        for (int bit = 7; bit >= 0; --bit) {
            const int colour = (b[0] >> bit & 1) | (b[1] >> bit & 1) << 1 | (b[2] >> bit & 1) << 2 |
                               (b[3] >> bit & 1) << 3;
            *out++ = s.colours.rgb[static_cast<size_t>(colour)];
        }
    }
    // The visible area down to the line compare, and from offset 0 below it.
    const int perRow = std::max<int>(1, s.latch.scanLinesPerRow);
    const int shown = std::min<int>(static_cast<int>(visibleLines), s.latch.displayEnd + 1);
    const int aboveSplit = std::min<int>(shown, s.latch.lineCompare + 1);
    markArea(p, rowBytes, s.latch.startAddress, s.latch.pixelPanning,
             (aboveSplit + perRow - 1) / perRow, visibleMark);
    markArea(p, rowBytes, 0, 0, (shown - aboveSplit + perRow - 1) / perRow, splitMark);
    const uint32_t cursor = static_cast<uint32_t>(s.registers.crtc[cr::cursorLocationHigh] << 8 |
                                                  s.registers.crtc[cr::cursorLocationLow]);
    outline(p, static_cast<int>(cursor % static_cast<uint32_t>(rowBytes)) * 8,
            static_cast<int>(cursor / static_cast<uint32_t>(rowBytes)), 8, 2, cursorMark);
    return p;
}

Picture planePicture(const Snapshot& s, int plane, int shrink) {
    Picture p;
    if (s.planes.empty() || shrink < 1) return p;
    const int rowBytes = pictureRowBytes(s);
    const int rows = static_cast<int>((planeSize + static_cast<uint32_t>(rowBytes) - 1) /
                                      static_cast<uint32_t>(rowBytes));
    p.width = rowBytes * 8 / shrink;
    p.height = rows / shrink;
    p.rgb.resize(static_cast<size_t>(p.width) * static_cast<size_t>(p.height));
    const int block = shrink * shrink;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            int set = 0;
            for (int dy = 0; dy < shrink; ++dy)
                for (int dx = 0; dx < shrink; ++dx) {
                    const int px = x * shrink + dx, py = y * shrink + dy;
                    const uint32_t offset = static_cast<uint32_t>(py * rowBytes + px / 8);
                    set += offset < planeSize && (planeByte(s, plane, offset) >> (7 - px % 8) & 1);
                }
            const auto level = static_cast<uint32_t>(set * 255 / block);
            p.rgb[static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)] =
                level << 16 | level << 8 | level;
        }
    return p;
}

}  // namespace pc
