// fillpoly: a polygon's inside by the even-odd rule at the pixels' centres,
// row by row from the edges' exact crossings, then its closed outline.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "bgi.h"
#include "runtime/graphics_library.h"
#include "runtime/graphics_shapes.h"
#include "runtime/planar_writes.h"

namespace {

using pc::shapes::Point;
using pc::shapes::Span;

// The scan buffer holds the edges of this many points.
constexpr int16_t maxPolygonPoints = 256;

// Where an edge crosses a row: num / den pixels from the left, den > 0.
struct Crossing {
    int64_t num, den;
};

int64_t floorDiv(int64_t n, int64_t d) { return n / d - (n % d != 0 && n < 0); }
int64_t ceilDiv(int64_t n, int64_t d) { return -floorDiv(-n, d); }

// An edge from its upper end crosses the rows down to the one above its lower end.
void rowCrossings(const std::vector<Point>& p, int y, std::vector<Crossing>& out) {
    out.clear();
    for (size_t i = 0; i < p.size(); ++i) {
        Point a = p[i], b = p[(i + 1) % p.size()];
        if (a.y == b.y) continue;
        if (a.y > b.y) std::swap(a, b);
        if (y < a.y || y >= b.y) continue;
        out.push_back({int64_t{a.x} * (b.y - a.y) + int64_t{y - a.y} * (b.x - a.x), b.y - a.y});
    }
    std::sort(out.begin(), out.end(),
              [](const Crossing& l, const Crossing& r) { return l.num * r.den < r.num * l.den; });
}

}  // namespace

namespace bgi {

void fillpoly(int16_t numpoints, const int16_t* polypoints) {
    if (!pc::graphicsReady()) return;
    if (numpoints > maxPolygonPoints) return pc::graphicsRefuse(grNoScanMem);
    if (numpoints < 2 || !polypoints) return;
    std::vector<Point> points;
    for (int i = 0; i < numpoints; ++i)
        points.push_back({polypoints[2 * i] + pc::planar::originX(),
                          polypoints[2 * i + 1] + pc::planar::originY()});

    const pc::planar::Rect clip = pc::planar::clipRect();
    const auto [low, high] = std::minmax_element(points.begin(), points.end(),
                                                 [](Point a, Point b) { return a.y < b.y; });
    std::vector<Span> spans;
    std::vector<Crossing> crossings;
    for (int y = std::max(low->y, clip.top); y <= std::min(high->y, clip.bottom); ++y) {
        rowCrossings(points, y, crossings);
        for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
            const int64_t x0 = ceilDiv(crossings[k].num, crossings[k].den);
            const int64_t x1 = floorDiv(crossings[k + 1].num, crossings[k + 1].den);
            if (x0 <= x1 && x1 >= clip.left && x0 <= clip.right)
                spans.push_back({y, static_cast<int>(std::max<int64_t>(x0, clip.left)),
                                 static_cast<int>(std::min<int64_t>(x1, clip.right))});
        }
    }
    pc::shapes::fillSpans(spans);

    if (points.front().x != points.back().x || points.front().y != points.back().y)
        points.push_back(points.front());
    pc::shapes::drawPolyline(points.data(), static_cast<int>(points.size()), false);
}

}  // namespace bgi
