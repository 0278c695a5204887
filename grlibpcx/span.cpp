// LinePixel: a span of planar pixel data written through Set/Reset, one pass
// to clear it and one pass per plane, so that no pixel data passes through
// the CPU's data byte.
#include "span.h"

#include "dos.h"
#include "palette.h"
#include "vga_ports.h"

namespace grlibpcx {

namespace {

// Writes the display byte at offset under the Bit Mask (GC 8) mask: the read
// loads the four latches, so that the pixels outside the mask keep their
// colours; with every plane on Set/Reset the data written does not matter.
void writeMasked(uint16_t offset, uint8_t mask) {
    writeGraphics(gcBitMask, mask);
    dos::peekb(displaySegment, offset);
    dos::pokeb(displaySegment, offset, 0xFF);
}

// One pass over the span's display bytes, left to right, each under its
// mask ANDed with its source byte; a null source is all ones (the clearing pass).
void writeSpan(uint16_t offset, const uint8_t* source, uint8_t begMask, int32_t full,
               uint8_t endMask) {
    const auto next = [&source] { return source ? *source++ : uint8_t{0xFF}; };
    if (begMask != 0) writeMasked(offset++, static_cast<uint8_t>(next() & begMask));
    for (int32_t i = 0; i < full; ++i) writeMasked(offset++, next());
    if (endMask != 0) writeMasked(offset, static_cast<uint8_t>(next() & endMask));
}

}  // namespace

void LinePixel(const uint8_t* planes, int16_t widthStr, int16_t skipByte, uint8_t begMask,
               int16_t fullByte, uint8_t endMask, uint16_t x, uint16_t y) {
    const uint16_t columns = dos::peek(biosDataSegment, bdaColumns);
    const auto first = static_cast<uint16_t>(y * columns + (x >> 3));  // 16-bit product
    const int32_t full =
        begMask != 0 ? fullByte : fullByte + 1;  // without a begin byte a full one starts

    op = 0;
    openScreen(0);
    writeSpan(first, nullptr, begMask, full, endMask);  // every pixel of the span to colour 0
    // Plane 0 replaces, planes 1 to 3 OR their bit in: where a source bit is
    // 1 the pixel gains bit k, elsewhere the latches keep what the passes before set.
    for (int k = 0; k < 4; ++k) {
        writeGraphics(gcSetReset, static_cast<uint8_t>(1 << k));
        writeGraphics(gcEnableSetReset, gcAllPlanes);
        writeGraphics(gcDataRotate, k == 0 ? gcFunctionReplace : gcFunctionOr);
        writeSpan(first, planes + k * widthStr + skipByte, begMask, full, endMask);
    }
    resetWrites();
}

}  // namespace grlibpcx
