// The library's software mouse cursor following the real mouse: a landscape
// to paint on, sixteen colours to choose from along the top, an arrow or a
// cross-hair drawn over everything with save-under.
//
//   left button    on a colour: choose it; elsewhere: paint a dot at the hot spot
//   right button   switch between the arrow and the cross-hair
//   any key        end
//
// The program reads the mouse driver at every vertical retrace (interrupt
// 0x33 service 3) and hands every new position to moveMouse; around its own
// drawing it hides the cursor, which would otherwise put back the old screen
// over the new dot when it moves away.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "bgi.h"
#include "dos.h"
#include "grlibpcx.h"
#include "guide_pictures.h"
#include "program_entry.h"
#include "vga_ports.h"

namespace {

using namespace grlibpcx;

constexpr int16_t width = 640, height = 480;
constexpr int16_t stripHeight = 24, swatchWidth = width / 16;
constexpr int16_t dotSize = 7;  // a dot of radius 3 round the hot spot

constexpr uint16_t mouseReset = 0, mousePosition = 3, mousePresses = 5, mouseRangeX = 7,
                   mouseRangeY = 8;
constexpr uint16_t leftButton = 0,
                   rightButton = 1;  // for service 5; bits 0 and 1 of service 3's BX
constexpr uint16_t leftHeld = 1;

dos::Regs mouse(uint16_t service, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    return dos::int86(mouseInterrupt, service, bx, cx, dx);
}

// Pixel (x, y) of a picture buffer of width w takes colour c: bit 3 of the
// colour in the first plane row of the pixel's row, bit 0 in the last.
void setPixel(uint8_t* buf, int w, int x, int y, uint8_t c) {
    const int rowBytes = (w + 7) / 8;
    for (int plane = 0; plane < 4; ++plane) {
        uint8_t& byte = buf[4 + (4 * y + plane) * rowBytes + x / 8];
        const auto bit = static_cast<uint8_t>(0x80 >> x % 8);
        byte = static_cast<uint8_t>(c >> (3 - plane) & 1 ? byte | bit : byte & ~bit);
    }
}

// Sky in four bands, dithered where they meet, a sun, and striped fields on
// rolling hills.
uint8_t landscape(int x, int y) {
    const double sun = std::hypot(x - 500.0, y - 110.0);
    if (sun < 38) return 14;
    if (sun < 42) return 12;
    const double hill = 330 + 28 * std::sin(x / 61.0) + 13 * std::sin(x / 23.0 + 1);
    if (y > hill) return ((y - static_cast<int>(hill)) / 10 + x / 90) % 2 ? 2 : 10;
    constexpr uint8_t sky[] = {1, 9, 3, 11};
    const int band = (y - stripHeight) * 8 / (height - stripHeight);
    const int step = band / 2 + ((band & 1) && (x + y) % 2);
    return sky[step < 4 ? step : 3];
}

bool drawLandscape() {
    uint8_t* picture = memoPic(width, static_cast<int16_t>(height - stripHeight));
    if (!picture) return false;
    for (int y = stripHeight; y < height; ++y)
        for (int x = 0; x < width; ++x)
            setPixel(picture, width, x, y - stripHeight, landscape(x, y));
    bgi::putimage(0, stripHeight, picture, bgi::COPY_PUT);
    dos::farfree(picture);
    return true;
}

// The sixteen colours along the top; the chosen one framed in white and black.
void drawStrip(uint8_t* strip, uint8_t chosen) {
    for (int y = 0; y < stripHeight; ++y)
        for (int x = 0; x < width; ++x) {
            const int colour = x / swatchWidth, inX = x % swatchWidth;
            const bool edge = inX < 2 || inX >= swatchWidth - 2 || y < 2 || y >= stripHeight - 2;
            const bool inner = inX < 4 || inX >= swatchWidth - 4 || y < 4 || y >= stripHeight - 4;
            uint8_t c = static_cast<uint8_t>(colour);
            if (colour == chosen && edge) c = 15;
            else if (colour == chosen && inner) c = 0;
            else if (y == stripHeight - 1) c = 8;
            setPixel(strip, width, x, y, c);
        }
    bgi::putimage(0, 0, strip, bgi::COPY_PUT);
}

// A dot as two pictures: putimage with AND clears its pixels, with OR colours them.
struct Dot {
    uint8_t* clear;
    uint8_t* colour;
};

void paintDot(const Dot& dot, uint8_t c) {
    for (int y = 0; y < dotSize; ++y)
        for (int x = 0; x < dotSize; ++x) {
            const int dx = x - dotSize / 2, dy = y - dotSize / 2;
            const bool inside = dx * dx + dy * dy <= 10;
            setPixel(dot.clear, dotSize, x, y, inside ? 0 : 15);
            setPixel(dot.colour, dotSize, x, y, inside ? c : 0);
        }
}

void putDot(const Dot& dot, int x, int y) {
    const auto left = static_cast<int16_t>(x - dotSize / 2),
               top = static_cast<int16_t>(y - dotSize / 2);
    bgi::putimage(left, top, dot.clear, bgi::AND_PUT);
    bgi::putimage(left, top, dot.colour, bgi::OR_PUT);
}

// Dots two pixels apart from (x0, y0), where the last one went, to (x1, y1).
void paintLine(const Dot& dot, int x0, int y0, int x1, int y1) {
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0)) / 2;
    hideMouse();
    for (int i = 1; i <= steps; ++i)
        putDot(dot, x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
    putDot(dot, x1, y1);
    showMouse();
}

// The cursor pictures beside the program: the 16 x 16 arrow, its hot spot
// at the tip, and the 15 x 15 cross-hair, its hot spot in the middle.
struct Cursor {
    const char* file;
    int16_t hotX, hotY;
    guide::Picture picture;
};
Cursor shapes[] = {{"arrow.pcx", 0, 0, {}}, {"cross.pcx", 7, 7, {}}};

bool loadShape(int which) {
    const Cursor& c = shapes[which];
    return shapeMouseMem(c.picture.bytes, c.picture.size, c.hotX, c.hotY) == shapeLoaded;
}

int paint(uint8_t* strip, const Dot& dot) {
    uint8_t colour = 14;
    drawStrip(strip, colour);
    paintDot(dot, colour);
    int shape = 0;
    if (!drawLandscape() || !loadShape(shape)) return 1;

    mouse(mouseReset);
    mouse(mouseRangeX, 0, 0, width - 1);
    mouse(mouseRangeY, 0, 0, height - 1);
    setMouseCursor(width / 2, height / 2);
    showMouse();
    guide::sayAKeyEnds();
    bool painting = false;     // the left button held below the strip
    int lastX = 0, lastY = 0;  // where the last dot went
    while (!dos::kbhit()) {
        // What the program draws is shown at the end of the vertical retrace:
        // begun at its start, a move is on the screen within the frame.
        waitRetraceStart(inputStatus1Port());
        const dos::Regs now = mouse(mousePosition);
        const auto x = static_cast<int16_t>(now.cx), y = static_cast<int16_t>(now.dx);
        if (x != xMouse || y != yMouse) moveMouse(x, y, 0);
        // Presses are counted by the driver, so a click between two frames is not lost.
        const dos::Regs left = mouse(mousePresses, leftButton);
        if (left.bx > 0 && static_cast<int16_t>(left.dx) < stripHeight) {
            colour = static_cast<uint8_t>(left.cx / swatchWidth);
            hideMouse();
            drawStrip(strip, colour);
            showMouse();
            paintDot(dot, colour);
            painting = false;
        } else if (left.bx > 0) {
            lastX = left.cx, lastY = left.dx;
            paintLine(dot, lastX, lastY, lastX, lastY);
            painting = true;
        }
        painting = painting && (now.bx & leftHeld) && y >= stripHeight;
        if (painting && (x != lastX || y != lastY)) {
            paintLine(dot, lastX, lastY, x, y);
            lastX = x, lastY = y;
        }
        if (mouse(mousePresses, rightButton).bx > 0) {
            hideMouse();
            shape = 1 - shape;
            if (!loadShape(shape)) return 1;
            showMouse();
        }
    }
    while (dos::kbhit()) dos::getch();
    hideMouse();
    return 0;
}

int cursorPaint() {
    for (Cursor& c : shapes)
        if (!(c.picture = guide::loadPicture(c.file)).bytes) return 1;
    bgi::registerbgidriver(bgi::EGAVGA_driver);
    int16_t driver = bgi::VGA, mode = bgi::VGAHI;
    bgi::initgraph(&driver, &mode, "");
    uint8_t* strip = memoPic(width, stripHeight);
    const Dot dot{memoPic(dotSize, dotSize), memoPic(dotSize, dotSize)};
    const int result = strip && dot.clear && dot.colour ? paint(strip, dot) : 1;
    dos::farfree(strip);
    dos::farfree(dot.clear);
    dos::farfree(dot.colour);
    for (Cursor& c : shapes) dos::farfree(c.picture.bytes);
    bgi::closegraph();
    return result;
}

}  // namespace

int main(int argc, char* argv[]) {
    return pc::run(cursorPaint, argc, argv,
                   "Painting with the library's software mouse cursor: the left button paints\n"
                   "(on a colour of the top row: takes it), the right one changes the cursor. A\n"
                   "key ends it.");
}
