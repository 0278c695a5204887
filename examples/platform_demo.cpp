// A test card for the emulated PC: the sixteen colours as bars, a frame on
// the screen's edges, and fine checks and diagonals that show any pixel a
// front end drops or doubles. It waits for a key, then goes back to text mode.
#include <cstdint>

#include "dos.h"
#include "guide_pictures.h"
#include "program_entry.h"
#include "vga_ports.h"

namespace {

using namespace grlibpcx;

constexpr int width = 640, height = 480, bytesPerLine = width / 8;

uint8_t testCardColour(int x, int y) {
    if (x == 0 || y == 0 || x == width - 1 || y == height - 1) return 14;  // the edges
    if (y < 200) return static_cast<uint8_t>(x / 40);                      // sixteen bars
    if (y < 240) return ((x + y) & 1) ? 15 : 0;                            // one-pixel checks
    if ((x - 20) % 50 == (y - 240) % 50) return 12;                        // diagonals
    if (x % 64 == 63 || y % 32 == 31) return 10;                           // a grid
    return static_cast<uint8_t>(1 + (x * 7 + y * 3) / 113 % 7);            // a ramp of blues
}

// Each byte of display memory holds eight pixels, bit 7 leftmost; plane p
// takes bit p of their colours, through the Map Mask in write mode 0.
void drawTestCard() {
    for (int plane = 0; plane < 4; ++plane) {
        dos::outport(sequencerIndexPort, static_cast<uint16_t>((1 << plane) << 8 | srMapMask));
        for (int y = 0; y < height; ++y)
            for (int column = 0; column < bytesPerLine; ++column) {
                uint8_t bits = 0;
                for (int i = 0; i < 8; ++i)
                    bits = static_cast<uint8_t>(bits << 1 |
                                                (testCardColour(column * 8 + i, y) >> plane & 1));
                dos::pokeb(displaySegment, static_cast<uint16_t>(y * bytesPerLine + column), bits);
            }
    }
    dos::outport(sequencerIndexPort, 0x0F << 8 | srMapMask);
}

void setVideoMode(uint16_t mode) { dos::int86(0x10, mode); }

int testCard() {
    setVideoMode(0x12);  // 640 x 480, 16 colours
    drawTestCard();
    guide::sayAKeyEnds();
    while (!dos::kbhit()) dos::delay(20);
    while (dos::kbhit()) dos::getch();
    setVideoMode(0x03);
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    return pc::run(testCard, argc, argv,
                   "A test card for the emulated PC: the sixteen colours, the screen's edges,\n"
                   "fine checks and diagonals. A key ends it.");
}
