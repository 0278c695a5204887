// Planar span output: a disc of diagonal colour stripes written line by line
// with LinePixel over a checked background. Each span begins and ends in the
// middle of a display byte; the Bit Mask keeps the pixels beside it.
#include <cmath>
#include <cstdint>

#include "bgi.h"
#include "dos.h"
#include "grlibpcx.h"
#include "guide_pictures.h"
#include "program_entry.h"

namespace {

constexpr int bytesPerLine = 80;

void drawChecks() {
    for (int plane = 0; plane < 4; ++plane) {
        dos::outport(0x3C4, static_cast<uint16_t>((1 << plane) << 8 | 0x02));
        for (uint16_t offset = 0; offset < bytesPerLine * 480; ++offset) {
            const bool dark = (offset % bytesPerLine / 2 + offset / bytesPerLine / 16) % 2;
            const uint8_t colour = dark ? 8 : 7;
            dos::pokeb(0xA000, offset, colour >> plane & 1 ? 0xFF : 0x00);
        }
    }
    dos::outport(0x3C4, 0x0F02);
}

// The span of line y from pixel x, w pixels: its colours as four plane rows
// of display bytes, plane 0 first, then the masks of its first and last byte.
void drawSpan(int x, int w, int y) {
    uint8_t planes[4][bytesPerLine + 1] = {};
    const int first = x / 8, bytes = (x + w - 1) / 8 - first + 1;
    for (int i = 0; i < bytes; ++i)
        for (int bit = 0; bit < 8; ++bit) {
            const int colour = 1 + (8 * (first + i) + bit + y) / 12 % 15;
            for (int k = 0; k < 4; ++k)
                if (colour >> k & 1) planes[k][i] |= static_cast<uint8_t>(0x80 >> bit);
        }
    uint8_t begMask = 0xFF >> (x % 8);
    int16_t fullByte = (w - (8 - x % 8)) >> 3;
    uint8_t endMask = 0xFF << (8 - (x + w) % 8);
    if (w < 8 - x % 8) {  // the span lies within one display byte
        begMask &= endMask;
        fullByte = 0;
        endMask = 0;
    }
    grlibpcx::LinePixel(&planes[0][0], sizeof planes[0], 0, begMask, fullByte, endMask, x, y);
}

}  // namespace

int program() {
    bgi::registerbgidriver(bgi::EGAVGA_driver);
    int16_t driver = bgi::VGA, mode = bgi::VGAHI;
    bgi::initgraph(&driver, &mode, "");
    drawChecks();
    for (int y = 43; y < 437; ++y) {
        const int half = static_cast<int>(std::sqrt(197.0 * 197.0 - (y - 240.0) * (y - 240.0)));
        if (half > 0) drawSpan(323 - half, 2 * half, y);
    }
    guide::waitForKey();
    bgi::closegraph();
    return 0;
}

int main(int argc, char* argv[]) {
    return pc::run(program, argc, argv,
                   "The guide's span output: a disc of stripes written line by line with\n"
                   "LinePixel. A key ends it.");
}
