// Pixels, lines, rectangles and polylines in the current colour, line style,
// thickness and write mode.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "bgi.h"
#include "runtime/graphics_library.h"
#include "runtime/graphics_shapes.h"
#include "runtime/planar_writes.h"

namespace {

using pc::shapes::Point;

pc::GraphicsLibrary& state() { return pc::graphicsLibrary(); }

// SOLID_LINE, DOTTED_LINE, CENTER_LINE and DASHED_LINE, bit 15 first: dots of
// two, a long dash and a short one, dashes of five.
constexpr uint16_t stylePatterns[] = {0xFFFF, 0xCCCC, 0xFE38, 0xF8F8};

Point onScreen(int16_t x, int16_t y) {
    return {x + pc::planar::originX(), y + pc::planar::originY()};
}

uint8_t colour() { return static_cast<uint8_t>(state().color); }
bool xorMode() { return state().writeMode == bgi::XOR_PUT; }

}  // namespace

namespace pc::shapes {

uint16_t linePattern() {
    const bgi::linesettingstype& l = graphicsLibrary().line;
    return l.linestyle == bgi::USERBIT_LINE ? l.upattern
                                            : stylePatterns[static_cast<size_t>(l.linestyle)];
}

bool thickLines() { return graphicsLibrary().line.thickness == bgi::THICK_WIDTH; }

void plotFigure(std::vector<Point>& points, uint8_t colour, bool xorWrite) {
    // In row order a pixel met twice falls in the byte being gathered: written once.
    const auto rowMajor = [](Point a, Point b) { return a.y != b.y ? a.y < b.y : a.x < b.x; };
    std::sort(points.begin(), points.end(), rowMajor);
    planar::PixelWriter w = planar::beginPixels(colour, xorWrite, planar::clipRect());
    for (const Point& p : points) planar::plot(w, p.x, p.y);
    planar::endPixels(w);
}

void drawPolyline(const Point* points, int count, bool xorWrite) {
    std::vector<Point> pixels;
    const auto add = [&](int x, int y) { pixels.push_back({x, y}); };
    for (int i = 0; i + 1 < count; ++i)
        stroke(points[i], points[i + 1], linePattern(), thickLines(), add);
    plotFigure(pixels, static_cast<uint8_t>(graphicsLibrary().color), xorWrite);
}

}  // namespace pc::shapes

namespace bgi {

void putpixel(int16_t x, int16_t y, int16_t color) {
    if (!pc::graphicsReady()) return;
    const Point p = onScreen(x, y);
    pc::planar::PixelWriter w =
        pc::planar::beginPixels(static_cast<uint8_t>(color & 0x0F), false, pc::planar::clipRect());
    pc::planar::plot(w, p.x, p.y);
    pc::planar::endPixels(w);
}

int16_t getpixel(int16_t x, int16_t y) {
    if (!pc::graphicsReady()) return 0;
    const Point p = onScreen(x, y);
    if (!pc::planar::screenRect().contains(p.x, p.y)) return 0;
    return pc::planar::readPixel(p.x, p.y);
}

// One segment's pixels are each other's neighbours or apart, never the
// same: written as they come.
void line(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    if (!pc::graphicsReady()) return;
    pc::planar::PixelWriter w =
        pc::planar::beginPixels(colour(), xorMode(), pc::planar::clipRect());
    pc::shapes::stroke(onScreen(x1, y1), onScreen(x2, y2), pc::shapes::linePattern(),
                       pc::shapes::thickLines(), [&](int x, int y) { pc::planar::plot(w, x, y); });
    pc::planar::endPixels(w);
}

void lineto(int16_t x, int16_t y) {
    line(state().x, state().y, x, y);
    moveto(x, y);
}

void linerel(int16_t dx, int16_t dy) {
    lineto(static_cast<int16_t>(state().x + dx), static_cast<int16_t>(state().y + dy));
}

void rectangle(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    if (!pc::graphicsReady()) return;
    const Point corners[] = {onScreen(left, top), onScreen(right, top), onScreen(right, bottom),
                             onScreen(left, bottom), onScreen(left, top)};
    pc::shapes::drawPolyline(corners, 5, xorMode());
}

void drawpoly(int16_t numpoints, const int16_t* polypoints) {
    if (!pc::graphicsReady() || numpoints < 2 || !polypoints) return;
    std::vector<Point> points;
    for (int i = 0; i < numpoints; ++i)
        points.push_back(onScreen(polypoints[2 * i], polypoints[2 * i + 1]));
    pc::shapes::drawPolyline(points.data(), numpoints, xorMode());
}

}  // namespace bgi
