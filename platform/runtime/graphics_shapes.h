// What the drawing calls share: the pixels of lines and curves in screen
// coordinates, figures plotted a pixel once, and spans filled with the fill
// style. Every rule here is the one bgi.h states.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "runtime/planar_writes.h"

namespace pc::shapes {

struct Point {
    int x, y;
};

// Bresenham from (x0, y0) to (x1, y1): plot(x, y, i) for the i-th pixel along
// the longer axis; a tie across it goes towards the first point.
template <class Plot>
void rasterLine(int x0, int y0, int x1, int y1, Plot&& plot) {
    const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    const int sx = x0 <= x1 ? 1 : -1, sy = y0 <= y1 ? 1 : -1;
    if (dx >= dy) {
        for (int i = 0, x = x0, y = y0, d = 2 * dy - dx; i <= dx; ++i, x += sx, d += 2 * dy) {
            plot(x, y, i);
            if (d > 0) y += sy, d -= 2 * dx;
        }
    } else {
        for (int i = 0, x = x0, y = y0, d = 2 * dx - dy; i <= dy; ++i, y += sy, d += 2 * dx) {
            plot(x, y, i);
            if (d > 0) x += sx, d -= 2 * dy;
        }
    }
}

// The 16-bit pattern of the current line style (bit 15 first).
uint16_t linePattern();
bool thickLines();

// A segment's pixels under a pattern, thick or not: sink(x, y) for each, a
// thick segment's three lines one after another.
template <class Sink>
void stroke(Point a, Point b, uint16_t pattern, bool thick, Sink&& sink) {
    const bool xMajor = std::abs(b.x - a.x) >= std::abs(b.y - a.y);
    for (int k = thick ? -1 : 0; k <= (thick ? 1 : 0); ++k)
        rasterLine(a.x, a.y, b.x, b.y, [&](int x, int y, int i) {
            if (pattern >> (15 - i % 16) & 1) xMajor ? sink(x, y + k) : sink(x + k, y);
        });
}
// The pixels each once, clipped, in one colour, copied or XORed.
void plotFigure(std::vector<Point>& points, uint8_t colour, bool xorWrite);
// A polyline in the current line style, colour and the given write mode.
void drawPolyline(const Point* points, int count, bool xorWrite);

// The first quarter of an ellipse of radii a, b >= 0 (offsets x, y >= 0, y
// up): flat part column by column from (0, b), steep part row by row from (a, 0).
void ellipseQuarter(int a, int b, std::vector<Point>& out);

// Angles counter-clockwise from 3 o'clock; a span of 360 or more is whole.
struct ArcRange {
    double start;  // degrees in [0, 360)
    double span;   // degrees in [0, 360], 360 for the whole curve
};
ArcRange arcRange(int stangle, int endangle);
bool inArc(const ArcRange& range, int dx, int dy, int a, int b);  // dx right, dy down
// The end point of an arc at `angle` degrees on radii a, b, from the centre.
Point arcPoint(int angle, int a, int b);

// The vertical radius that makes a circle of radius r look round (the
// aspect ratio), at most 32767.
int aspectRadius(int r);
// What getarccoords reports: the centre and the arc's end points.
void rememberArc(int16_t x, int16_t y, int stangle, int endangle, int a, int b);

// The outline of an ellipse (or its arc) about screen point c, thick or not.
void curvePoints(std::vector<Point>& out, Point c, int a, int b, const ArcRange& range, bool thick);

// The fill style's pattern: 8 rows, bit 7 the leftmost pixel of a byte.
const uint8_t* fillPattern();
uint8_t fillColour();

// Spans of one row each, in screen coordinates, filled clipped.
struct Span {
    int y, x0, x1;
};
void fillSpans(const std::vector<Span>& spans);

// The inside of an ellipse (b^2 x^2 + a^2 y^2 < a^2 b^2), with an arc range
// the part within it, as spans about c within the clipping rectangle.
void ellipseInside(std::vector<Span>& out, Point c, int a, int b, const ArcRange* range,
                   const planar::Rect& clip);

}  // namespace pc::shapes
