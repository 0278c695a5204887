// The graphics library with its EGAVGA driver, for the 640 x 480 16-colour
// mode. Whole-image output goes through the adapter the way a driver does it:
// one plane at a time through the Map Mask, the logical function in the
// Graphics Controller and the Bit Mask for the ragged first and last bytes.
#include "bgi.h"

#include <algorithm>
#include <cstdint>

#include "dos.h"
#include "machine.h"
#include "vga.h"

namespace {

constexpr uint16_t displaySegment = 0xA000;
constexpr int screenWidth = 640;
constexpr int screenHeight = 480;
constexpr int bytesPerLine = 80;

constexpr int16_t grFileNotFound = -3;

// Sequencer and Graphics Controller indexes the driver programs.
constexpr uint8_t srMapMask = 0x02;
constexpr uint8_t gcEnableSetReset = 0x01;
constexpr uint8_t gcDataRotate = 0x03;
constexpr uint8_t gcReadMapSelect = 0x04;
constexpr uint8_t gcGraphicsMode = 0x05;
constexpr uint8_t gcBitMask = 0x08;

// GC 3 bits 3-4, indexed by the putimage operation (NOT_PUT writes the complement).
constexpr uint8_t functionOfOperation[] = {0x00, 0x18, 0x10, 0x08, 0x00};

// The default palette of the 16-colour VGA mode: the DAC register of each colour.
constexpr bgi::palettetype defaultPalette = {
    16, {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63}};

struct GraphicsState {
    bool driverRegistered = false;
    int16_t result = bgi::grOk;
    bgi::palettetype palette = defaultPalette;
};
GraphicsState state;

void writeSequencer(uint8_t index, uint8_t value) {
    dos::outport(pc::sequencerIndexPort, dos::word(value, index));
}

void writeGraphics(uint8_t index, uint8_t value) {
    dos::outport(pc::graphicsIndexPort, dos::word(value, index));
}

// The state every other writer of display memory expects: write mode 0, all
// planes, no set/reset, replace, every bit writable.
void restorePlainWrites() {
    writeSequencer(srMapMask, 0x0F);
    writeGraphics(gcEnableSetReset, 0x00);
    writeGraphics(gcDataRotate, 0x00);
    writeGraphics(gcGraphicsMode, 0x00);
    writeGraphics(gcBitMask, 0xFF);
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

namespace bgi {

void EGAVGA_driver() {}

int16_t registerbgidriver(void (*driver)()) {
    if (driver != EGAVGA_driver) return grInvalidDriver;
    state.driverRegistered = true;
    return VGA;
}

void initgraph(int16_t* graphdriver, int16_t* graphmode, const char*) {
    const bool detect = *graphdriver == 0;
    if (!state.driverRegistered) {
        state.result = *graphdriver = grFileNotFound;  // no EGAVGA.BGI on the driver path
        return;
    }
    if (!detect && (*graphdriver != VGA || *graphmode != VGAHI)) {
        state.result = *graphdriver = grInvalidMode;
        return;
    }
    *graphdriver = VGA;
    *graphmode = VGAHI;
    dos::Regs regs;
    regs.ax = 0x0012;
    dos::int86(0x10, regs);
    state.palette = defaultPalette;
    state.result = grOk;
}

int16_t graphresult() {
    const int16_t result = state.result;
    state.result = grOk;
    return result;
}

void closegraph() {
    dos::Regs regs;
    regs.ax = 0x0003;
    dos::int86(0x10, regs);
}

void putimage(int16_t left, int16_t top, const void* bitmap, int16_t op) {
    const auto* image = static_cast<const uint8_t*>(bitmap);
    const int width = headerWord(image) + 1;
    const int height = headerWord(image + 2) + 1;
    const int rowBytes = (width + 7) / 8;
    const int firstX = std::max<int>(left, 0), lastX = std::min(left + width, screenWidth) - 1;
    const int firstY = std::max<int>(top, 0), lastY = std::min(top + height, screenHeight) - 1;
    if (op < COPY_PUT || op > NOT_PUT || firstX > lastX || firstY > lastY) return;

    writeGraphics(gcEnableSetReset, 0x00);
    writeGraphics(gcGraphicsMode, 0x00);
    writeGraphics(gcDataRotate, functionOfOperation[op]);
    const uint8_t invert = op == NOT_PUT ? 0xFF : 0x00;
    for (int plane = 3; plane >= 0; --plane) {
        writeSequencer(srMapMask, static_cast<uint8_t>(1 << plane));
        uint8_t bitMask = 0xFF;
        writeGraphics(gcBitMask, bitMask);
        for (int y = firstY; y <= lastY; ++y) {
            const uint8_t* row = image + 4 + (4 * (y - top) + (3 - plane)) * rowBytes;
            for (int xb = firstX / 8; xb <= lastX / 8; ++xb) {
                const uint8_t mask = maskOfSpan(xb * 8, firstX, lastX);
                if (mask != bitMask) writeGraphics(gcBitMask, bitMask = mask);
                const auto offset = static_cast<uint16_t>(y * bytesPerLine + xb);
                dos::peekb(displaySegment, offset);  // load the latches: masked bits keep their value
                dos::pokeb(displaySegment, offset,
                           static_cast<uint8_t>(bitsAt(row, rowBytes, xb * 8 - left) ^ invert));
            }
        }
    }
    restorePlainWrites();

    pc::Machine& m = pc::machine();
    if (m.imagesPut++ == 0) m.firstImageNs = m.ns;
    m.lastImageNs = m.ns;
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

    writeGraphics(gcGraphicsMode, 0x00);  // read mode 0: one plane per read
    uint8_t line[bytesPerLine] = {};
    for (int y = firstY; y <= lastY; ++y) {
        for (int plane = 3; plane >= 0; --plane) {
            writeGraphics(gcReadMapSelect, static_cast<uint8_t>(plane));
            for (int xb = firstX / 8; xb <= lastX / 8; ++xb)
                line[xb] = dos::peekb(displaySegment, static_cast<uint16_t>(y * bytesPerLine + xb));
            uint8_t* row = image + 4 + (4 * (y - firstY) + (3 - plane)) * rowBytes;
            for (int b = 0; b < rowBytes; ++b) row[b] = bitsAt(line, bytesPerLine, firstX + 8 * b);
            if (width % 8) row[rowBytes - 1] &= static_cast<uint8_t>(0xFF << (8 - width % 8));
        }
    }
    writeGraphics(gcReadMapSelect, 0x00);
}

uint32_t imagesize(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    const uint32_t width = static_cast<uint32_t>(right - left + 1);
    const uint32_t height = static_cast<uint32_t>(bottom - top + 1);
    return 4 + 4 * ((width + 7) / 8) * height;
}

void getpalette(palettetype* palette) { *palette = state.palette; }

int16_t getmaxx() { return screenWidth - 1; }
int16_t getmaxy() { return screenHeight - 1; }

}  // namespace bgi
