// The graphics library with its EGAVGA driver, for the 640 x 480 16-colour
// mode. Whole-image output goes through the adapter the way a driver does it:
// one plane at a time through the Map Mask, the logical function in the
// Graphics Controller and the Bit Mask for the ragged first and last bytes.
#include "bgi.h"

#include <algorithm>
#include <cstdint>

#include "dos.h"
#include "machine/bus.h"
#include "machine/machine.h"
#include "runtime/graphics_library.h"
#include "trace/trace.h"
#include "vga/memory_map.h"
#include "vga/vga.h"

namespace {

using pc::displaySegment;
using pc::screenHeight;
using pc::screenWidth;
constexpr int bytesPerLine = screenWidth / 8;

constexpr int16_t grFileNotFound = -3;

// GC 3 bits 3-4, indexed by the putimage operation (NOT_PUT writes the complement).
constexpr uint8_t functionOfOperation[] = {0x00, 0x18, 0x10, 0x08, 0x00};

pc::GraphicsLibrary& state() { return pc::graphicsLibrary(); }

using pc::writeGraphics;
using pc::writeSequencer;

// The state every other writer of display memory expects: write mode 0, all
// planes, no set/reset, replace, every bit writable.
void restorePlainWrites() {
    writeSequencer(pc::sr::mapMask, 0x0F);
    writeGraphics(pc::gc::enableSetReset, 0x00);
    writeGraphics(pc::gc::dataRotate, 0x00);
    writeGraphics(pc::gc::graphicsMode, 0x00);
    writeGraphics(pc::gc::bitMask, 0xFF);
}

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

// The pixels [first, last] of a screen byte that starts at pixel x0.
uint8_t maskOfSpan(int x0, int first, int last) {
    const int from = std::max(first, x0) - x0;
    const int to = std::min(last, x0 + 7) - x0;
    return static_cast<uint8_t>((0xFF >> from) & (0xFF << (7 - to)));
}

}  // namespace

namespace pc {

GraphicsLibrary& graphicsLibrary() { return powerOnState<GraphicsLibrary>(); }

}  // namespace pc

namespace bgi {

void EGAVGA_driver() {}

int16_t registerbgidriver(void (*driver)()) {
    if (driver != EGAVGA_driver) return grInvalidDriver;
    state().driverRegistered = true;
    return VGA;
}

void initgraph(int16_t* graphdriver, int16_t* graphmode, const char*) {
    const bool detect = *graphdriver == 0;
    if (!state().driverRegistered) {
        state().result = *graphdriver = grFileNotFound;  // no driver file on the driver path
        return;
    }
    if (!detect && (*graphdriver != VGA || *graphmode != VGAHI)) {
        state().result = *graphdriver = grInvalidMode;
        return;
    }
    *graphdriver = VGA;
    *graphmode = VGAHI;
    dos::int86(0x10, 0x0012);
    state().paletteSize = 16;
    state().palette = pc::defaultLogicalPalette;
    state().result = grOk;
}

int16_t graphresult() {
    const int16_t result = state().result;
    state().result = grOk;
    return result;
}

void closegraph() { dos::int86(0x10, 0x0003); }

void putimage(int16_t left, int16_t top, const void* bitmap, int16_t op) {
    const auto* image = static_cast<const uint8_t*>(bitmap);
    const int width = headerWord(image) + 1;
    const int height = headerWord(image + 2) + 1;
    const int rowBytes = (width + 7) / 8;
    const int firstX = std::max<int>(left, 0), lastX = std::min(left + width, screenWidth) - 1;
    const int firstY = std::max<int>(top, 0), lastY = std::min(top + height, screenHeight) - 1;
    if (op < COPY_PUT || op > NOT_PUT || firstX > lastX || firstY > lastY) return;

    writeGraphics(pc::gc::enableSetReset, 0x00);
    writeGraphics(pc::gc::graphicsMode, 0x00);
    writeGraphics(pc::gc::dataRotate, functionOfOperation[op]);
    const uint8_t invert = op == NOT_PUT ? 0xFF : 0x00;
    for (int plane = 3; plane >= 0; --plane) {
        writeSequencer(pc::sr::mapMask, static_cast<uint8_t>(1 << plane));
        uint8_t bitMask = 0xFF;
        writeGraphics(pc::gc::bitMask, bitMask);
        for (int y = firstY; y <= lastY; ++y) {
            const uint8_t* row = image + 4 + (4 * (y - top) + (3 - plane)) * rowBytes;
            for (int xb = firstX / 8; xb <= lastX / 8; ++xb) {
                const uint8_t mask = maskOfSpan(xb * 8, firstX, lastX);
                if (mask != bitMask) writeGraphics(pc::gc::bitMask, bitMask = mask);
                const auto offset = static_cast<uint16_t>(y * bytesPerLine + xb);
                dos::peekb(displaySegment,
                           offset);  // load the latches: masked bits keep their value
                dos::pokeb(displaySegment, offset,
                           static_cast<uint8_t>(bitsAt(row, rowBytes, xb * 8 - left) ^ invert));
            }
        }
    }
    restorePlainWrites();

    pc::countImagePut(pc::machine().ns, left, top);
}

void getimage(int16_t left, int16_t top, int16_t right, int16_t bottom, void* bitmap) {
    const int firstX = std::max<int>(left, 0), lastX = std::min<int>(right, screenWidth - 1);
    const int firstY = std::max<int>(top, 0), lastY = std::min<int>(bottom, screenHeight - 1);
    if (firstX > lastX || firstY > lastY) return;
    const int width = lastX - firstX + 1, height = lastY - firstY + 1;
    const int rowBytes = (width + 7) / 8;
    auto* image = static_cast<uint8_t*>(bitmap);
    image[0] = static_cast<uint8_t>(width - 1);
    image[1] = static_cast<uint8_t>((width - 1) >> 8);
    image[2] = static_cast<uint8_t>(height - 1);
    image[3] = static_cast<uint8_t>((height - 1) >> 8);

    writeGraphics(pc::gc::graphicsMode, 0x00);  // read mode 0: one plane per read
    uint8_t line[bytesPerLine] = {};
    for (int y = firstY; y <= lastY; ++y) {
        for (int plane = 3; plane >= 0; --plane) {
            writeGraphics(pc::gc::readMapSelect, static_cast<uint8_t>(plane));
            for (int xb = firstX / 8; xb <= lastX / 8; ++xb)
                line[xb] = dos::peekb(displaySegment, static_cast<uint16_t>(y * bytesPerLine + xb));
            uint8_t* row = image + 4 + (4 * (y - firstY) + (3 - plane)) * rowBytes;
            for (int b = 0; b < rowBytes; ++b) row[b] = bitsAt(line, bytesPerLine, firstX + 8 * b);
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

void getpalette(palettetype* palette) {
    palette->size = state().paletteSize;
    for (size_t i = 0; i < state().palette.size(); ++i) palette->colors[i] = state().palette[i];
}

int16_t getmaxx() { return screenWidth - 1; }
int16_t getmaxy() { return screenHeight - 1; }

}  // namespace bgi
