// Window scrolling with shiftWin: a window of the screen on the landscape,
// moving up a line a step, and a strip of TIRLO's top below it moving left
// a byte (8 pixels) a step. Each step copies the window through the
// latches and draws what comes in where the window left a line or a column:
// the landscape's next line and the sheet's next 8 columns, with writePCX.
// The steps alternate, one at each vertical retrace, so each is done before
// the beam comes back to it: the picture never tears. Any key ends it.
#include <cstdint>

#include "bgi.h"
#include "dos.h"
#include "grlibpcx.h"
#include "guide_pictures.h"
#include "program_entry.h"
#include "vga_ports.h"

namespace {

using namespace grlibpcx;

// The window on the landscape: 320 x 144 at (160, 160), showing the
// picture's columns 160-479 from line `top` on, round from its last line to
// its first.
constexpr int16_t windowX = 160, windowY = 160, windowW = 320, windowH = 144;

// The strip: the first row of the sheet (frames 0-5) over the screen's width
// at line 400, the sheet's columns repeating every 400 pixels, the 4 past
// its 396 in the background colour.
constexpr int16_t stripY = 400, stripH = 61;  // the height of the sheet's frames
constexpr int16_t sheetPeriod = 400, sheetWidth = 396;
constexpr int16_t column = 8;  // shiftWin moves whole bytes

constexpr uint8_t background = 1, frameColour = 15;  // blue, white

guide::Picture day, sheet;  // day.pcx and TIRLO's sprite sheet tir.pcx
PCXheader dayHeader, sheetHeader;

// The rectangle w x h at (x, y), x and w whole bytes, in colour c through
// Set/Reset: each byte's read loads the latches, the Bit Mask is 0xFF.
void fill(int16_t x, int16_t y, int16_t w, int16_t h, uint8_t c) {
    openScreen(c);
    for (int16_t row = y; row < y + h; ++row)
        for (int16_t b = 0; b < w / 8; ++b) {
            const auto offset = static_cast<uint16_t>(row * 80 + x / 8 + b);
            dos::peekb(displaySegment, offset);
            dos::pokeb(displaySegment, offset, 0xFF);
        }
    closeScreen();
}

// Landscape line `line` (mod its height) as window line `row`.
void windowLine(int16_t row, int line) {
    const int height = grlibpcx::heightPCX(dayHeader);
    writePCXMem(day.bytes, day.size, dayHeader, windowX, static_cast<int16_t>(windowY + row),
                windowX, static_cast<int16_t>(line % height), windowW, 1);
}

// The sheet's columns from `first` (a multiple of 8, mod the period) at
// screen column x, up to `w` pixels of them; past the sheet the background.
void stripColumns(int16_t x, int first, int16_t w) {
    first %= sheetPeriod;
    const int16_t inSheet = static_cast<int16_t>(first < sheetWidth ? sheetWidth - first : 0);
    if (inSheet < w)
        fill(static_cast<int16_t>(x + inSheet / 8 * 8), stripY,
             static_cast<int16_t>(w - inSheet / 8 * 8), stripH, background);
    if (inSheet > 0)
        writePCXMem(sheet.bytes, sheet.size, sheetHeader, x, stripY, static_cast<int16_t>(first), 0,
                    inSheet < w ? inSheet : w, stripH);
}

int program() {
    day = guide::loadPicture("day.pcx");
    sheet = guide::loadPicture("tir.pcx");
    if (!day.bytes || !sheet.bytes) return 1;
    bgi::registerbgidriver(bgi::EGAVGA_driver);
    int16_t driver = bgi::VGA, mode = bgi::VGAHI;
    bgi::initgraph(&driver, &mode, "");
    uint8_t colours[48];
    headerPCXMem(day.bytes, day.size, &dayHeader, colours);
    headerPCXMem(sheet.bytes, sheet.size, &sheetHeader, colours);
    guide::sayAKeyEnds();

    fill(0, 0, 640, 480, background);
    fill(windowX - 8, windowY - 4, windowW + 16, windowH + 8, frameColour);
    for (int16_t row = 0; row < windowH; ++row) windowLine(row, row);
    for (int16_t x = 0; x < 640; x = static_cast<int16_t>(x + sheetPeriod))
        stripColumns(x, 0, static_cast<int16_t>(640 - x < sheetPeriod ? 640 - x : sheetPeriod));

    int top = 0, left = 0;
    for (long step = 0; !dos::kbhit(); ++step) {
        waitRetraceStart(inputStatus1Port());
        if (step % 2 == 0) {
            // Lines 1 to 143 up a line; the landscape's next line into the last.
            shiftWin(windowX, windowY + 1, windowW, windowH - 1, 0, -1);
            ++top;
            windowLine(windowH - 1, top + windowH - 1);
        } else {
            // Columns 8 to 639 left a byte; the sheet's next 8 columns into the last.
            shiftWin(column, stripY, 640 - column, stripH, -column, 0);
            left += column;
            stripColumns(640 - column, left + 640 - column, column);
        }
    }
    while (dos::kbhit()) dos::getch();
    dos::farfree(day.bytes);
    dos::farfree(sheet.bytes);
    bgi::closegraph();
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    return pc::run(program, argc, argv,
                   "Window scrolling with shiftWin: a window of the landscape moves up, a strip\n"
                   "of TIRLO's sheet left, a step a retrace. A key ends it.");
}
