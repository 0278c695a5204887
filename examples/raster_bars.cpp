// Raster bars: the background colour (DAC register 0) set anew for every
// line while the beam goes down the screen, timed by polling Input Status 1
// (0x3DA) in a tight loop. The bars are nowhere in display memory, only in
// when each colour is set: the picture made as the beam reaches each line
// shows them, drifting down a line a frame, behind a grid drawn in colour 15;
// made whole at the retrace (VGAPC_SCANOUT=frame) the screen is one colour.
// Any key ends it.
#include <cstdint>

#include "dos.h"
#include "guide_pictures.h"
#include "program_entry.h"
#include "vga_ports.h"

namespace {

using namespace grlibpcx;

constexpr int height = 480, bytesPerLine = 80;
constexpr int barLines = 32, barColours = 7;

void setVideoMode(uint16_t mode) { dos::int86(0x10, mode); }

// Every 64th column and 32nd line in colour 15, written in all four planes.
void drawGrid() {
    for (int y = 0; y < height; ++y)
        for (int column = 0; column < bytesPerLine; ++column) {
            const uint8_t bits = y % 32 == 31 ? 0xFF : column % 8 == 7 ? 0x01 : 0x00;
            dos::pokeb(displaySegment, static_cast<uint16_t>(y * bytesPerLine + column), bits);
        }
}

// Line y of frame `phase`: bars of 32 lines, each a colour of the 6-bit DAC
// shaded from dark to bright and back, drifting down one line a frame.
void setBackground(int y, int phase) {
    const int position = y + barLines * barColours - phase % (barLines * barColours);
    const int bar = position / barLines % barColours + 1;  // red, green, blue bits 0-2
    const int t = position % barLines;
    const auto level = static_cast<uint8_t>(4 * (t < barLines / 2 ? t : barLines - 1 - t) + 3);
    dos::outportb(dacWriteIndexPort, 0);
    dos::outportb(dacDataPort, bar & 4 ? level : 0);
    dos::outportb(dacDataPort, bar & 2 ? level : 0);
    dos::outportb(dacDataPort, bar & 1 ? level : 0);
}

int rasterBars() {
    setVideoMode(0x12);
    drawGrid();
    guide::sayAKeyEnds();
    const uint16_t status = inputStatus1Port();
    for (int phase = 0; !dos::kbhit(); ++phase) {
        waitRetraceStart(status);
        setBackground(0, phase);
        // In the blanking at the end of line y - 1 the colour of line y is set.
        for (int y = 1; y < height; ++y) {
            while (dos::inportb(status) & displayDisabled) {
            }
            while (!(dos::inportb(status) & displayDisabled)) {
            }
            setBackground(y, phase);
        }
    }
    while (dos::kbhit()) dos::getch();
    setVideoMode(0x03);
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    return pc::run(rasterBars, argc, argv,
                   "Colour bars made only by the beam's timing: DAC register 0 set anew for\n"
                   "every line as the beam goes down. A key ends it.");
}
