// Windows of one PCX picture drawn straight onto the screen with writePCX:
// TIRLO's sprite sheet whole, one frame at each of the eight bit positions a
// screen column can have, and windows that reach past the picture's edges,
// each framed where it was asked to go. The frames are drawn with LinePixel,
// the span writer writePCX draws every line with. A key ends it.
#include <cstdint>

#include "bgi.h"
#include "colour_run.h"
#include "dos.h"
#include "grlibpcx.h"
#include "guide_pictures.h"
#include "program_entry.h"

namespace {

using namespace grlibpcx;
using examples::colourRun;

guide::Picture sheet;  // TIRLO's sprite sheet (tir.pcx), a whole PCX file in memory

constexpr uint8_t frameColour = 14;  // yellow in the default palette

// The outline of a w x h rectangle, one pixel outside it.
void frame(int16_t x, int16_t y, int16_t w, int16_t h) {
    const auto s = [](int v) { return static_cast<int16_t>(v); };
    colourRun(s(x - 1), s(y - 1), s(w + 2), frameColour);
    colourRun(s(x - 1), s(y + h), s(w + 2), frameColour);
    for (int16_t row = y; row < y + h; ++row) {
        colourRun(s(x - 1), row, 1, frameColour);
        colourRun(s(x + w), row, 1, frameColour);
    }
}

// The window (dx, dy, dw, dh) of the sheet at (xS, yS), framed where it was
// asked to go. A picture in memory can be drawn any number of times with the
// one header; from a stream, headerPCX must come again before each writePCX.
int16_t window(int16_t xS, int16_t yS, int16_t dx, int16_t dy, int16_t dw, int16_t dh) {
    const int16_t result = writePCXMem(sheet.bytes, sheet.size, ph, xS, yS, dx, dy, dw, dh);
    frame(xS, yS, dw, dh);
    dos::printf("window (%d, %d) %d x %d at (%d, %d): %d\n", dx, dy, dw, dh, xS, yS, result);
    return result;
}

int pcxWindows() {
    sheet = guide::loadPicture("tir.pcx");
    if (!sheet.bytes) return 1;
    bgi::registerbgidriver(bgi::EGAVGA_driver);
    int16_t driver = bgi::VGA, mode = bgi::VGAHI;
    bgi::initgraph(&driver, &mode, "");
    uint8_t colours[48];
    headerPCXMem(sheet.bytes, sheet.size, &ph, colours);  // no palette: the default colours stay
    const int16_t width = static_cast<int16_t>(grlibpcx::widthPCX(ph));
    const int16_t height = static_cast<int16_t>(grlibpcx::heightPCX(ph));

    // The whole sheet: -1 stands for the full width and height.
    writePCXMem(sheet.bytes, sheet.size, ph, 8, 8, 0, 0, -1, -1);
    frame(8, 8, width, height);

    // Frame k of the sheet at a screen column whose bit position (x mod 8) is
    // k + 2 mod 8; the frames start at bit positions 0, 2, 4 and 6 of their
    // source bytes, so the lines are shifted left, right or not at all.
    for (int16_t k = 0; k < 8; ++k)
        window(static_cast<int16_t>(2 + 81 * k), 215, static_cast<int16_t>(66 * (k % 6)),
               static_cast<int16_t>(61 * (k / 6)), 66, 61);

    // Windows reaching past the picture are cut to it: what lies left of or
    // above it is taken off the window without moving it on the screen; what
    // lies right of or below it is not drawn.
    window(12, 320, -30, 0, 100, 61);                                // 70 x 61 from column 0
    window(140, 320, static_cast<int16_t>(width - 40), 0, 100, 61);  // the last 40 columns
    window(260, 320, 0, static_cast<int16_t>(height - 30), 66, 61);  // the last 30 lines
    window(350, 320, 132, -20, 66, 61);                              // 41 lines from line 0
    window(450, 320, static_cast<int16_t>(width + 10), 0, 66, 61);   // nothing left: refused with 2

    guide::sayAKeyEnds();
    while (!dos::kbhit()) dos::delay(20);
    while (dos::kbhit()) dos::getch();
    dos::farfree(sheet.bytes);
    bgi::closegraph();
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    return pc::run(pcxWindows, argc, argv,
                   "Windows of TIRLO's sprite sheet drawn straight onto the screen with\n"
                   "writePCX, the results on the console. A key ends it.");
}
