// Circles, arcs and ellipses by the midpoint method, and which of their
// pixels an arc keeps.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "bgi.h"
#include "runtime/graphics_library.h"
#include "runtime/graphics_shapes.h"
#include "runtime/planar_writes.h"

namespace {

using pc::shapes::ArcRange;
using pc::shapes::Point;

pc::GraphicsLibrary& state() { return pc::graphicsLibrary(); }

constexpr double pi = 3.14159265358979323846;
constexpr double angleSlack = 1e-9;  // an end angle's own pixels belong to the arc

double degreesMod360(double d) {
    d = std::fmod(d, 360.0);
    return d < 0 ? d + 360.0 : d;
}

}  // namespace

namespace pc::shapes {

// Four times the ellipse's equation b^2 x^2 + a^2 y^2 - a^2 b^2 at (x, y - 1/2)
// and at (x - 1/2, y), each grouped so that no term passes 4 a^2 b^2. A
// column is flat when the curve is at most 45 degrees steep at its pixel
// (b^2 x <= a^2 y) or where it crosses the column ((a^2 + b^2) x^2 <= a^4):
// the first covers the turn, the second the ends of a needle-thin ellipse.
void ellipseQuarter(int a, int b, std::vector<Point>& out) {
    const int64_t a2 = int64_t{a} * a, b2 = int64_t{b} * b;
    const auto belowHalf = [&](int64_t x, int64_t y) {
        return 4 * b2 * (x * x - a2) + a2 * (2 * y - 1) * (2 * y - 1);
    };
    const auto leftHalf = [&](int64_t x, int64_t y) {
        return 4 * a2 * (y * y - b2) + b2 * (2 * x - 1) * (2 * x - 1);
    };
    for (int64_t x = 0, y = b; x <= a; ++x) {
        while (y > 0 && belowHalf(x, y) >= 0) --y;
        if (b2 * x > a2 * y && (a2 + b2) * x * x > a2 * a2) break;
        out.push_back({static_cast<int>(x), static_cast<int>(y)});
    }
    for (int64_t y = 0, x = a; y <= b; ++y) {
        while (x > 0 && leftHalf(x, y) >= 0) --x;
        if (a2 * y > b2 * x && (a2 + b2) * y * y > b2 * b2) break;
        out.push_back({static_cast<int>(x), static_cast<int>(y)});
    }
}

ArcRange arcRange(int stangle, int endangle) {
    const int span = endangle - stangle;
    return {degreesMod360(stangle), span >= 360 ? 360.0 : degreesMod360(span)};
}

// The angle of the offset scaled by the radii, so that it is the parameter t
// of (a cos t, b sin t); of an ellipse flat as a line, the offset's own.
bool inArc(const ArcRange& range, int dx, int dy, int a, int b) {
    if (range.span >= 360.0) return true;
    const bool flat = a == 0 || b == 0;
    const double angle = std::atan2(-double(dy) * (flat ? 1 : a), double(dx) * (flat ? 1 : b));
    const double from = degreesMod360(angle * 180.0 / pi - range.start);
    return from <= range.span + angleSlack || from >= 360.0 - angleSlack;
}

Point arcPoint(int angle, int a, int b) {
    const double t = angle * pi / 180.0;
    return {static_cast<int>(std::lround(a * std::cos(t))),
            static_cast<int>(-std::lround(b * std::sin(t)))};
}

// A thick curve's extra pixels lie across its flatter axis: above and below
// where it runs flatter than 45 degrees (b^2 |x| <= a^2 |y|), else beside.
void curvePoints(std::vector<Point>& out, Point c, int a, int b, const ArcRange& range,
                 bool thick) {
    std::vector<Point> quarter;
    ellipseQuarter(a, b, quarter);
    const int64_t a2 = int64_t{a} * a, b2 = int64_t{b} * b;
    for (const Point& q : quarter)
        for (int sx : {1, -1})
            for (int sy : {1, -1}) {
                const int dx = sx * q.x, dy = sy * q.y;
                if (!inArc(range, dx, dy, a, b)) continue;
                const Point p{c.x + dx, c.y + dy};
                out.push_back(p);
                if (!thick) continue;
                const bool flat = b2 * q.x <= a2 * q.y;
                out.push_back(flat ? Point{p.x, p.y - 1} : Point{p.x - 1, p.y});
                out.push_back(flat ? Point{p.x, p.y + 1} : Point{p.x + 1, p.y});
            }
}

constexpr int64_t largestRadius = 32767;

int aspectRadius(int r) {
    const GraphicsLibrary& g = graphicsLibrary();
    const int64_t scaled = (int64_t{r} * g.xAspect + g.yAspect / 2) / g.yAspect;
    return static_cast<int>(std::min(scaled, largestRadius));
}

void rememberArc(int16_t x, int16_t y, int stangle, int endangle, int a, int b) {
    const Point s = arcPoint(stangle, a, b), e = arcPoint(endangle, a, b);
    const auto at = [](int origin, int offset) { return static_cast<int16_t>(origin + offset); };
    graphicsLibrary().arc = {x, y, at(x, s.x), at(y, s.y), at(x, e.x), at(y, e.y)};
}

}  // namespace pc::shapes

namespace {

void drawCurve(int16_t x, int16_t y, const ArcRange& range, int a, int b) {
    if (!pc::graphicsReady() || a < 0 || b < 0) return;
    std::vector<Point> points;
    const Point c{x + pc::planar::originX(), y + pc::planar::originY()};
    pc::shapes::curvePoints(points, c, a, b, range, pc::shapes::thickLines());
    pc::shapes::plotFigure(points, static_cast<uint8_t>(state().color), false);
}

}  // namespace

namespace bgi {

void circle(int16_t x, int16_t y, int16_t radius) {
    drawCurve(x, y, pc::shapes::arcRange(0, 360), radius, pc::shapes::aspectRadius(radius));
}

void arc(int16_t x, int16_t y, int16_t stangle, int16_t endangle, int16_t radius) {
    if (radius >= 0)
        pc::shapes::rememberArc(x, y, stangle, endangle, radius, pc::shapes::aspectRadius(radius));
    drawCurve(x, y, pc::shapes::arcRange(stangle, endangle), radius,
              pc::shapes::aspectRadius(radius));
}

void ellipse(int16_t x, int16_t y, int16_t stangle, int16_t endangle, int16_t xradius,
             int16_t yradius) {
    if (xradius >= 0 && yradius >= 0)
        pc::shapes::rememberArc(x, y, stangle, endangle, xradius, yradius);
    drawCurve(x, y, pc::shapes::arcRange(stangle, endangle), xradius, yradius);
}

void getarccoords(arccoordstype* arccoords) { *arccoords = state().arc; }

}  // namespace bgi
