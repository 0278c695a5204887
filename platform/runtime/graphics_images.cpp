// Picture buffers in and out of display memory, the way a driver moves them:
// one plane at a time through the Map Mask, the logical function in the
// Graphics Controller and the Bit Mask for the ragged first and last bytes.
#include <algorithm>
#include <cstdint>

#include "bgi.h"
#include "machine/bus.h"
#include "machine/machine.h"
#include "runtime/graphics_library.h"
#include "runtime/planar_writes.h"
#include "trace/trace.h"
#include "vga/memory_map.h"
#include "vga/vga.h"

namespace {

using pc::displaySegment;
using pc::writeGraphics;
using pc::writeSequencer;
using pc::planar::lineBytes;

// GC 3 bits 3-4, indexed by the putimage operation (NOT_PUT writes the complement).
constexpr uint8_t functionOfOperation[] = {0x00, 0x18, 0x10, 0x08, 0x00};

// The state every other writer of display memory expects: write mode 0, all
// planes, no set/reset, replace, every bit writable.
void restorePlainWrites() {
    writeSequencer(pc::sr::mapMask, 0x0F);
    writeGraphics(pc::gc::enableSetReset, 0x00);
    writeGraphics(pc::gc::dataRotate, 0x00);
    writeGraphics(pc::gc::graphicsMode, 0x00);
    writeGraphics(pc::gc::bitMask, 0xFF);
}

struct Span {
    int from, to;  // byte columns
};

uint16_t headerWord(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Eight bits of a plane row starting at bit `bit` (may be negative or run past
// the row; bits outside the row read as 0).
uint8_t bitsAt(const uint8_t* row, int rowBytes, int bit) {
    const int byte = bit >= 0 ? bit / 8 : (bit - 7) / 8;
    const int shift = bit - byte * 8;
    const auto at = [&](int i) -> unsigned { return i >= 0 && i < rowBytes ? row[i] : 0u; };
    const unsigned pair = at(byte) << 8 | at(byte + 1);
    return static_cast<uint8_t>(pair << shift >> 8);
}

}  // namespace

namespace bgi {

void putimage(int16_t left, int16_t top, const void* bitmap, int16_t op) {
    const auto* image = static_cast<const uint8_t*>(bitmap);
    const int width = headerWord(image) + 1;
    const int height = headerWord(image + 2) + 1;
    const int rowBytes = (width + 7) / 8;
    const int x0 = left + pc::planar::originX(), y0 = top + pc::planar::originY();
    const pc::planar::Rect r =
        pc::planar::intersection(pc::planar::clipRect(), {x0, y0, x0 + width - 1, y0 + height - 1});
    if (op < COPY_PUT || op > NOT_PUT || r.empty()) return;
    const uint16_t base = pc::planar::pageBase();

    writeGraphics(pc::gc::enableSetReset, 0x00);
    writeGraphics(pc::gc::graphicsMode, 0x00);
    writeGraphics(pc::gc::dataRotate, functionOfOperation[op]);
    const uint8_t invert = op == NOT_PUT ? 0xFF : 0x00;
    const int first = r.left / 8, last = r.right / 8;
    for (int plane = 3; plane >= 0; --plane) {
        writeSequencer(pc::sr::mapMask, static_cast<uint8_t>(1 << plane));
        uint8_t bitMask = 0xFF;
        writeGraphics(pc::gc::bitMask, bitMask);
        for (int y = r.top; y <= r.bottom; ++y) {
            const uint8_t* row = image + 4 + (4 * (y - y0) + (3 - plane)) * rowBytes;
            uint8_t bytes[lineBytes];
            for (int xb = first; xb <= last; ++xb)
                bytes[xb - first] =
                    static_cast<uint8_t>(bitsAt(row, rowBytes, xb * 8 - x0) ^ invert);
            // Under the Bit Mask of each: the first byte, those between, the last. Each
            // is read first, so that the latches keep the masked bits.
            const Span spans[] = {{first, first}, {first + 1, last - 1}, {last, last}};
            const int spanCount = last > first ? 3 : 1;
            for (int k = 0; k < spanCount; ++k) {
                const auto [from, to] = spans[k];
                if (from > to) continue;
                const uint8_t mask = pc::planar::spanMask(from * 8, r.left, r.right);
                if (mask != bitMask) writeGraphics(pc::gc::bitMask, bitMask = mask);
                pc::memoryReadThenWrite(displaySegment,
                                        static_cast<uint16_t>(base + y * lineBytes + from),
                                        bytes + (from - first), to - from + 1);
            }
        }
    }
    restorePlainWrites();

    pc::countImagePut(pc::machine().ns, left, top);
}

void getimage(int16_t left, int16_t top, int16_t right, int16_t bottom, void* bitmap) {
    const int ox = pc::planar::originX(), oy = pc::planar::originY();
    const pc::planar::Rect r = pc::planar::intersection(
        pc::planar::screenRect(), {left + ox, top + oy, right + ox, bottom + oy});
    if (r.empty()) return;
    const int width = r.right - r.left + 1, height = r.bottom - r.top + 1;
    const int rowBytes = (width + 7) / 8;
    const uint16_t base = pc::planar::pageBase();
    auto* image = static_cast<uint8_t*>(bitmap);
    image[0] = static_cast<uint8_t>(width - 1);
    image[1] = static_cast<uint8_t>((width - 1) >> 8);
    image[2] = static_cast<uint8_t>(height - 1);
    image[3] = static_cast<uint8_t>((height - 1) >> 8);

    writeGraphics(pc::gc::graphicsMode, 0x00);  // read mode 0: one plane per read
    uint8_t line[lineBytes] = {};
    for (int y = r.top; y <= r.bottom; ++y) {
        for (int plane = 3; plane >= 0; --plane) {
            writeGraphics(pc::gc::readMapSelect, static_cast<uint8_t>(plane));
            for (int xb = r.left / 8; xb <= r.right / 8; ++xb)
                line[xb] = pc::memoryRead(displaySegment,
                                          static_cast<uint16_t>(base + y * lineBytes + xb));
            uint8_t* row = image + 4 + (4 * (y - r.top) + (3 - plane)) * rowBytes;
            for (int b = 0; b < rowBytes; ++b) row[b] = bitsAt(line, lineBytes, r.left + 8 * b);
            if (width % 8) row[rowBytes - 1] &= static_cast<uint8_t>(0xFF << (8 - width % 8));
        }
    }
    writeGraphics(pc::gc::readMapSelect, 0x00);
}

uint32_t imagesize(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    const uint32_t width = static_cast<uint32_t>(right - left + 1);
    const uint32_t height = static_cast<uint32_t>(bottom - top + 1);
    return 4 + 4 * ((width + 7) / 8) * height;
}

}  // namespace bgi
