// Display memory as the graphics calls reach it: through the Sequencer and
// the Graphics Controller on the bus, a byte of eight pixels at a time, on
// the active page. Each writer expects the plain write state (write mode 0,
// all planes, no set/reset, replace, Bit Mask 0xFF) and leaves it so.
#pragma once

#include <cstdint>

namespace pc::planar {

inline constexpr int lineBytes = 80;  // 640 pixels in every mode

// Screen pixels, corners included; empty when left > right or top > bottom.
struct Rect {
    int left, top, right, bottom;
    bool empty() const { return left > right || top > bottom; }
    bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};
Rect intersection(const Rect& a, const Rect& b);

Rect screenRect();
// Where drawing may go: the viewport when it clips, else the screen.
Rect clipRect();
// The viewport's top left, which drawing coordinates count from.
int originX();
int originY();
// The active page's first byte in display memory.
uint16_t pageBase();

// The pixels of [first, last] within the byte whose leftmost pixel is x0.
uint8_t spanMask(int x0, int first, int last);

// Pixels of one colour, by Set/Reset on every plane, copied or XORed with
// the latches: the pixels that fall in one byte one after another written
// together, under a Bit Mask of them, after a read that loads the latches.
struct PixelWriter {
    Rect clip;
    uint16_t base;
    int32_t offset = -1;  // the byte gathering pixels, -1 none
    uint8_t bits = 0;
    uint8_t bitMask = 0xFF;
    bool xorWrite = false;
};
PixelWriter beginPixels(uint8_t colour, bool xorWrite, const Rect& clip);
void flushPixels(PixelWriter& w);
void endPixels(PixelWriter& w);
inline void plot(PixelWriter& w, int x, int y) {
    if (!w.clip.contains(x, y)) return;
    const int32_t offset = w.base + y * lineBytes + x / 8;
    if (offset != w.offset) {
        flushPixels(w);
        w.offset = offset;
    }
    w.bits |= static_cast<uint8_t>(0x80 >> (x & 7));
}

// Opaque pattern fill: pattern row y mod 8 written as the CPU byte, the
// planes of the colour's clear bits held at 0 by Set/Reset, so one write
// makes eight pixels of fill colour or colour 0.
struct SpanFill {
    uint16_t base;
    const uint8_t* pattern;
    uint8_t bitMask = 0xFF;
};
SpanFill beginFill(uint8_t colour, const uint8_t* pattern);
void fillSpan(SpanFill& f, int y, int x0, int x1);  // within the screen, x0 <= x1
void endFill(SpanFill& f);
// A whole rectangle, within the screen: a column of bytes at a time, so that
// the Bit Mask changes three times at most.
void fillRect(const Rect& r, uint8_t colour, const uint8_t* pattern);

// The colour of a pixel of the screen: a read of each plane (read mode 0).
uint8_t readPixel(int x, int y);

// Read mode 1 against one colour: a read gives a byte whose set bits are
// its pixels of that colour (Color Don't Care 0x0F).
void beginCompare(uint8_t colour);
uint8_t compareByte(int y, int byteColumn);
void endCompare();

}  // namespace pc::planar
