// Filled ellipses and pie slices: the pixels inside the curve (and the arc's
// angles) filled with the fill style, then the outline drawn over them.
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
using pc::shapes::Span;

pc::GraphicsLibrary& state() { return pc::graphicsLibrary(); }

// The largest x >= 0 with b^2 x^2 < a^2 (b^2 - y^2), or -1 when there is none.
int insideHalfWidth(int a, int b, int y) {
    const int64_t a2 = int64_t{a} * a, b2 = int64_t{b} * b, y2 = int64_t{y} * y;
    const int64_t limit = a2 * (b2 - y2);  // compared with b^2 x^2
    if (limit <= 0) return -1;
    auto x = static_cast<int64_t>(std::sqrt(double(limit) / double(b2)));
    while (x > 0 && b2 * x * x >= limit) --x;
    while (b2 * (x + 1) * (x + 1) < limit) ++x;
    return static_cast<int>(x);
}

// Fill, then outline: the curve, and with an arc the two radii to its ends,
// solid in the current thickness.
void filledCurve(int16_t x, int16_t y, int stangle, int endangle, int a, int b, bool pie) {
    if (!pc::graphicsReady() || a < 0 || b < 0) return;
    const Point c{x + pc::planar::originX(), y + pc::planar::originY()};
    const ArcRange range = pc::shapes::arcRange(stangle, endangle);
    std::vector<Span> spans;
    pc::shapes::ellipseInside(spans, c, a, b, pie ? &range : nullptr, pc::planar::clipRect());
    pc::shapes::fillSpans(spans);

    std::vector<Point> outline;
    pc::shapes::curvePoints(outline, c, a, b, range, pc::shapes::thickLines());
    if (pie) {
        const Point s = pc::shapes::arcPoint(stangle, a, b),
                    e = pc::shapes::arcPoint(endangle, a, b);
        const auto add = [&](int px, int py) { outline.push_back({px, py}); };
        pc::shapes::stroke(c, {c.x + s.x, c.y + s.y}, 0xFFFF, pc::shapes::thickLines(), add);
        pc::shapes::stroke(c, {c.x + e.x, c.y + e.y}, 0xFFFF, pc::shapes::thickLines(), add);
        pc::shapes::rememberArc(x, y, stangle, endangle, a, b);
    }
    pc::shapes::plotFigure(outline, static_cast<uint8_t>(state().color), false);
}

}  // namespace

namespace pc::shapes {

// Only the rows and columns within the clipping rectangle are looked at, so
// that the radii may reach far past the screen. A pie's centre belongs to it
// whatever its angles.
void ellipseInside(std::vector<Span>& out, Point c, int a, int b, const ArcRange* range,
                   const planar::Rect& clip) {
    const int firstRow = std::max(-b + 1, clip.top - c.y),
              lastRow = std::min(b - 1, clip.bottom - c.y);
    for (int dy = firstRow; dy <= lastRow; ++dy) {
        const int half = insideHalfWidth(a, b, dy);
        const int from = std::max(-half, clip.left - c.x), to = std::min(half, clip.right - c.x);
        if (half < 0 || from > to) continue;
        if (!range) {
            out.push_back({c.y + dy, c.x + from, c.x + to});
            continue;
        }
        int runStart = 0;
        bool inRun = false;
        for (int dx = from; dx <= to + 1; ++dx) {
            const bool in = dx <= to && ((dx == 0 && dy == 0) || inArc(*range, dx, dy, a, b));
            if (in && !inRun) runStart = dx;
            if (!in && inRun) out.push_back({c.y + dy, c.x + runStart, c.x + dx - 1});
            inRun = in;
        }
    }
}

}  // namespace pc::shapes

namespace bgi {

void fillellipse(int16_t x, int16_t y, int16_t xradius, int16_t yradius) {
    filledCurve(x, y, 0, 360, xradius, yradius, false);
}

void pieslice(int16_t x, int16_t y, int16_t stangle, int16_t endangle, int16_t radius) {
    filledCurve(x, y, stangle, endangle, radius, radius < 0 ? -1 : pc::shapes::aspectRadius(radius),
                true);
}

void sector(int16_t x, int16_t y, int16_t stangle, int16_t endangle, int16_t xradius,
            int16_t yradius) {
    filledCurve(x, y, stangle, endangle, xradius, yradius, true);
}

}  // namespace bgi
