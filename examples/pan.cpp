// Hardware panning over a virtual screen: display memory laid out as a
// 1024 x 512 screen with screenChange (128 bytes a line: all 64 KB of a
// plane), drawn with a landscape, four frames of TIRLO's top and coloured
// discs over a ruled grid; the display moved over it to the pixel with
// screenBegin, one call (one frame) a pixel, so the motion is smooth.
//
//   arrow keys   one pixel, or 16 pixels a pixel a frame after Tab
//   Tab          switches between the two steps
//   Home, End    to the top-left corner, to the bottom-right corner
//   Esc          end
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "bgi.h"
#include "colour_run.h"
#include "dos.h"
#include "grlibpcx.h"
#include "guide_pictures.h"
#include "program_entry.h"

namespace {

using namespace grlibpcx;

constexpr int16_t virtualWidth = 1024, virtualHeight = 512;
constexpr int16_t lineBytes = virtualWidth / 8;
constexpr int16_t lastX = virtualWidth - 640, lastY = virtualHeight - 480;
constexpr int16_t pictureX = 192, pictureY = 16;  // the landscape, in the middle
constexpr int16_t tile = 64;
constexpr int16_t fineStep = 1, coarseStep = 16;
// TIRLO's sprite sheet (tir.pcx): frames of 66 x 61 pixels, 6 to a row.
constexpr int16_t frameWidth = 66, frameHeight = 61, frameColumns = 6;

// Keys as getch reads them: the ASCII ones, and the scan codes that follow a 0.
constexpr int keyTab = 9, keyEsc = 27;
constexpr int scanHome = 0x47, scanUp = 0x48, scanLeft = 0x4B, scanRight = 0x4D;
constexpr int scanEnd = 0x4F, scanDown = 0x50;

enum Colour : uint8_t {
    blue = 1,
    darkGrey = 8,
    lightGrey = 7,
    lightGreen = 10,
    lightRed = 12,
    lightMagenta = 13,
    yellow = 14,
    white = 15
};

// Four plane rows of one virtual line for LinePixel: row k holds bit k of
// each pixel's colour.
struct PlaneRows {
    uint8_t rows[4][lineBytes];
    void clear() { std::memset(rows, 0, sizeof rows); }
    void set(int x, uint8_t colour) {
        for (int k = 0; k < 4; ++k)
            if (colour >> k & 1) rows[k][x / 8] |= static_cast<uint8_t>(0x80 >> x % 8);
    }
};

// The ruled grid: tiles of 64 x 64 in blue and dark grey, their edges light
// grey with a white tick every 8 pixels, so that a move of one pixel shows.
uint8_t gridColour(int x, int y) {
    const int u = x % tile, v = y % tile;
    if ((u == 0 && v % 8 == 0) || (v == 0 && u % 8 == 0)) return white;
    if (u == 0 || v == 0 || (u < 3 && v % 8 == 0) || (v < 3 && u % 8 == 0)) return lightGrey;
    return (x / tile + y / tile) % 2 ? blue : darkGrey;
}

// The whole line y of the grid, 128 whole bytes (no begin byte).
void drawGridLine(PlaneRows& line, int16_t y) {
    line.clear();
    for (int x = 0; x < virtualWidth; ++x) line.set(x, gridColour(x, y));
    LinePixel(&line.rows[0][0], lineBytes, 0, 0, lineBytes - 1, 0, 0, static_cast<uint16_t>(y));
}

// A run of w pixels of colour c from (x, y) on, cut to the virtual screen.
void drawRun(int16_t x, int16_t y, int16_t w, uint8_t c) {
    if (y < 0 || y >= virtualHeight) return;
    const int16_t end = std::min<int16_t>(static_cast<int16_t>(x + w), virtualWidth);
    x = std::max<int16_t>(x, 0);
    if (end > x) examples::colourRun(x, y, static_cast<int16_t>(end - x), c);
}

void drawDisc(int16_t cx, int16_t cy, int16_t r, uint8_t c) {
    for (int16_t dy = static_cast<int16_t>(-r); dy <= r; ++dy) {
        int16_t half = 0;
        while ((half + 1) * (half + 1) + dy * dy <= r * r) ++half;
        drawRun(static_cast<int16_t>(cx - half), static_cast<int16_t>(cy + dy),
                static_cast<int16_t>(2 * half + 1), c);
    }
}

// The outline of a w x h rectangle, `thick` pixels outside it.
void drawFrame(int16_t x, int16_t y, int16_t w, int16_t h, int16_t thick, uint8_t c) {
    const auto s = [](int v) { return static_cast<int16_t>(v); };
    for (int16_t t = 1; t <= thick; ++t) {
        drawRun(s(x - t), s(y - t), s(w + 2 * t), c);
        drawRun(s(x - t), s(y + h + t - 1), s(w + 2 * t), c);
    }
    for (int16_t row = y; row < y + h; ++row) {
        drawRun(s(x - thick), row, thick, c);
        drawRun(s(x + w), row, thick, c);
    }
}

void drawVirtualScreen(const guide::Picture& day, const guide::Picture& sheet) {
    PlaneRows line;
    for (int16_t y = 0; y < virtualHeight; ++y) drawGridLine(line, y);
    uint8_t colours[48];
    headerPCXMem(day.bytes, day.size, &ph, colours);
    writePCXMem(day.bytes, day.size, ph, pictureX, pictureY, 0, 0, -1, -1);
    drawFrame(pictureX, pictureY, static_cast<int16_t>(widthPCX(ph)),
              static_cast<int16_t>(heightPCX(ph)), 3, white);
    // Frames 0, 4, 9 and 13 of the top in the four corners of the virtual screen.
    headerPCXMem(sheet.bytes, sheet.size, &ph, colours);
    const int16_t frames[] = {0, 4, 9, 13};
    const int16_t left = 40, right = virtualWidth - 40 - frameWidth;
    const int16_t top = 40, bottom = virtualHeight - 40 - frameHeight;
    const int16_t at[4][2] = {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
    for (int i = 0; i < 4; ++i) {
        const auto column = static_cast<int16_t>(frames[i] % frameColumns * frameWidth);
        const auto row = static_cast<int16_t>(frames[i] / frameColumns * frameHeight);
        writePCXMem(sheet.bytes, sheet.size, ph, at[i][0], at[i][1], column, row, frameWidth,
                    frameHeight);
        drawFrame(at[i][0], at[i][1], frameWidth, frameHeight, 1, yellow);
    }
    drawDisc(96, 256, 40, lightRed);
    drawDisc(virtualWidth - 96, 256, 40, lightGreen);
    drawDisc(512, 8, 24, lightMagenta);
    drawDisc(512, virtualHeight - 8, 24, yellow);
}

struct View {
    int16_t x = 0, y = 0;
};

// One pixel at a time toward (x, y), each step one screenBegin, a frame.
void panTo(View& view, int16_t x, int16_t y) {
    x = std::clamp<int16_t>(x, 0, lastX);
    y = std::clamp<int16_t>(y, 0, lastY);
    while (view.x != x || view.y != y) {
        view.x = static_cast<int16_t>(view.x + (x > view.x) - (x < view.x));
        view.y = static_cast<int16_t>(view.y + (y > view.y) - (y < view.y));
        screenBegin(view.x, view.y);
    }
}

int pan() {
    const guide::Picture day = guide::loadPicture("day.pcx");
    const guide::Picture sheet = guide::loadPicture("tir.pcx");
    if (!day.bytes || !sheet.bytes) return 1;
    bgi::registerbgidriver(bgi::EGAVGA_driver);
    int16_t driver = bgi::VGA, mode = bgi::VGAHI;
    bgi::initgraph(&driver, &mode, "");
    screenChange(virtualWidth, virtualHeight);
    drawVirtualScreen(day, sheet);
    dos::farfree(day.bytes);
    dos::farfree(sheet.bytes);
    dos::printf("Press Esc to end the program.\n");

    View view;
    int16_t step = fineStep;
    for (;;) {
        const int key = dos::getch();
        if (key == keyEsc) break;
        if (key == keyTab) step = step == fineStep ? coarseStep : fineStep;
        if (key != 0) continue;
        const auto by = [&](int dx, int dy) {
            panTo(view, static_cast<int16_t>(view.x + dx * step),
                  static_cast<int16_t>(view.y + dy * step));
        };
        switch (dos::getch()) {
        case scanLeft: by(-1, 0); break;
        case scanRight: by(1, 0); break;
        case scanUp: by(0, -1); break;
        case scanDown: by(0, 1); break;
        case scanHome:
            view = {};
            screenBegin(0, 0);
            break;
        case scanEnd:
            view = {lastX, lastY};
            screenBegin(lastX, lastY);
            break;
        default: break;
        }
    }
    bgi::closegraph();
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    return pc::run(pan, argc, argv,
                   "Hardware panning over a virtual screen of 1024 x 512 pixels: the arrow keys\n"
                   "move, Tab changes the step, Home and End go to the corners, Esc ends it.");
}
