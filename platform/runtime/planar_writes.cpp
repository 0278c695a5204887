// The graphics calls' reads and writes of display memory, each access on the
// bus as a driver makes it: registers written only when they change, the
// latches loaded only where the Bit Mask keeps pixels of the byte.
#include "runtime/planar_writes.h"

#include <algorithm>

#include "machine/bus.h"
#include "runtime/graphics_library.h"
#include "vga/memory_map.h"
#include "vga/vga.h"

namespace pc::planar {

namespace {

// GC 3 bits 3-4: the logical function of the latched byte and the data.
constexpr uint8_t functionReplace = 0x00;
constexpr uint8_t functionXor = 0x18;
constexpr uint8_t readMode1 = GraphicsController::readMode1;
constexpr uint8_t allPlanes = 0x0F;

void setBitMask(uint8_t& current, uint8_t mask) {
    if (mask != current) writeGraphics(gc::bitMask, current = mask);
}

}  // namespace

Rect intersection(const Rect& a, const Rect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

Rect screenRect() { return {0, 0, graphicsWidth - 1, currentGraphicsMode().height - 1}; }

Rect clipRect() {
    const bgi::viewporttype& v = graphicsLibrary().viewport;
    if (!v.clip) return screenRect();
    return intersection(screenRect(), {v.left, v.top, v.right, v.bottom});
}

int originX() { return graphicsLibrary().viewport.left; }
int originY() { return graphicsLibrary().viewport.top; }

uint16_t pageBase() {
    return static_cast<uint16_t>(graphicsLibrary().activePage * currentGraphicsMode().pageSize);
}

uint8_t spanMask(int x0, int first, int last) {
    const int from = std::max(first, x0) - x0;
    const int to = std::min(last, x0 + 7) - x0;
    return static_cast<uint8_t>((0xFF >> from) & (0xFF << (7 - to)));
}

PixelWriter beginPixels(uint8_t colour, bool xorWrite, const Rect& clip) {
    writeGraphics(gc::setReset, colour & allPlanes);
    writeGraphics(gc::enableSetReset, allPlanes);
    if (xorWrite) writeGraphics(gc::dataRotate, functionXor);
    PixelWriter w{clip, pageBase()};
    w.xorWrite = xorWrite;
    return w;
}

void flushPixels(PixelWriter& w) {
    if (w.offset < 0) return;
    const auto offset = static_cast<uint16_t>(w.offset);
    setBitMask(w.bitMask, w.bits);
    memoryRead(displaySegment, offset);  // the latches: the byte's other pixels
    memoryWrite(displaySegment, offset, 0xFF);
    w.offset = -1;
    w.bits = 0;
}

void endPixels(PixelWriter& w) {
    flushPixels(w);
    setBitMask(w.bitMask, 0xFF);
    if (w.xorWrite) writeGraphics(gc::dataRotate, functionReplace);
    writeGraphics(gc::enableSetReset, 0x00);
}

SpanFill beginFill(uint8_t colour, const uint8_t* pattern) {
    writeGraphics(gc::setReset, 0x00);
    writeGraphics(gc::enableSetReset, static_cast<uint8_t>(~colour & allPlanes));
    return {pageBase(), pattern};
}

void fillSpan(SpanFill& f, int y, int x0, int x1) {
    const uint8_t row = f.pattern[y & 7];
    const int rowStart = f.base + y * lineBytes;
    for (int xb = x0 / 8; xb <= x1 / 8; ++xb) {
        const uint8_t mask = spanMask(xb * 8, x0, x1);
        const auto offset = static_cast<uint16_t>(rowStart + xb);
        setBitMask(f.bitMask, mask);
        if (mask != 0xFF) memoryRead(displaySegment, offset);
        memoryWrite(displaySegment, offset, row);
    }
}

void endFill(SpanFill& f) {
    setBitMask(f.bitMask, 0xFF);
    writeGraphics(gc::enableSetReset, 0x00);
}

void fillRect(const Rect& r, uint8_t colour, const uint8_t* pattern) {
    if (r.empty()) return;
    SpanFill f = beginFill(colour, pattern);
    const int first = r.left / 8, last = r.right / 8;
    // The whole bytes first, then the ragged columns at either end.
    const int wholeFirst = r.left % 8 == 0 ? first : first + 1;
    const int wholeLast = r.right % 8 == 7 ? last : last - 1;
    const auto column = [&](int xb) {
        const uint8_t mask = spanMask(xb * 8, r.left, r.right);
        setBitMask(f.bitMask, mask);
        for (int y = r.top; y <= r.bottom; ++y) {
            const auto offset = static_cast<uint16_t>(f.base + y * lineBytes + xb);
            if (mask != 0xFF) memoryRead(displaySegment, offset);
            memoryWrite(displaySegment, offset, pattern[y & 7]);
        }
    };
    if (first == last) {
        column(first);
    } else {
        if (wholeFirst <= wholeLast) {
            setBitMask(f.bitMask, 0xFF);
            for (int y = r.top; y <= r.bottom; ++y) {
                const uint8_t row = pattern[y & 7];
                const int rowStart = f.base + y * lineBytes;
                for (int xb = wholeFirst; xb <= wholeLast; ++xb)
                    memoryWrite(displaySegment, static_cast<uint16_t>(rowStart + xb), row);
            }
        }
        if (wholeFirst != first) column(first);
        if (wholeLast != last) column(last);
    }
    endFill(f);
}

uint8_t readPixel(int x, int y) {
    const auto offset = static_cast<uint16_t>(pageBase() + y * lineBytes + x / 8);
    const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
    uint8_t colour = 0;
    for (uint8_t plane = 0; plane < 4; ++plane) {
        writeGraphics(gc::readMapSelect, plane);
        if (memoryRead(displaySegment, offset) & bit) colour |= static_cast<uint8_t>(1 << plane);
    }
    writeGraphics(gc::readMapSelect, 0);
    return colour;
}

void beginCompare(uint8_t colour) {
    writeGraphics(gc::colorCompare, colour & allPlanes);
    writeGraphics(gc::colorDontCare, allPlanes);
    writeGraphics(gc::graphicsMode, readMode1);
}

uint8_t compareByte(int y, int byteColumn) {
    return memoryRead(displaySegment,
                      static_cast<uint16_t>(pageBase() + y * lineBytes + byteColumn));
}

void endCompare() {
    writeGraphics(gc::graphicsMode, 0x00);
    writeGraphics(gc::colorCompare, 0x00);
}

}  // namespace pc::planar
