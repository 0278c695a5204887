// floodfill: the region found first, by spans kept on a list of the host's
// memory (no recursion a large region could overflow), each row's border
// pixels read once through read mode 1; then the region filled.
#include <cstdint>
#include <vector>

#include "bgi.h"
#include "runtime/graphics_library.h"
#include "runtime/graphics_shapes.h"
#include "runtime/planar_writes.h"

namespace {

using pc::shapes::Point;
using pc::shapes::Span;

enum Pixel : uint8_t { unread, border, open, filled };

// The clipping rectangle's pixels, each row read from display memory the
// first time the search reaches it.
struct Region {
    pc::planar::Rect clip;
    int width;
    std::vector<Pixel> pixels;
    std::vector<bool> rowRead;

    Pixel& at(int x, int y) {
        return pixels[static_cast<size_t>(y - clip.top) * width + (x - clip.left)];
    }
};

void readRow(Region& r, int y) {
    if (r.rowRead[static_cast<size_t>(y - r.clip.top)]) return;
    r.rowRead[static_cast<size_t>(y - r.clip.top)] = true;
    for (int xb = r.clip.left / 8; xb <= r.clip.right / 8; ++xb) {
        const uint8_t match = pc::planar::compareByte(y, xb);
        for (int bit = 0; bit < 8; ++bit) {
            const int x = xb * 8 + bit;
            if (x >= r.clip.left && x <= r.clip.right)
                r.at(x, y) = match & (0x80 >> bit) ? border : open;
        }
    }
}

bool isOpen(Region& r, int x, int y) {
    readRow(r, y);
    return r.at(x, y) == open;
}

// Each span taken marks its pixels filled and puts on the list the first
// open pixel of every open run above and below it.
std::vector<Span> findRegion(Region& r, Point seed) {
    std::vector<Span> spans;
    std::vector<Point> pending{seed};
    while (!pending.empty()) {
        const Point p = pending.back();
        pending.pop_back();
        if (!isOpen(r, p.x, p.y)) continue;
        int left = p.x, right = p.x;
        while (left > r.clip.left && isOpen(r, left - 1, p.y)) --left;
        while (right < r.clip.right && isOpen(r, right + 1, p.y)) ++right;
        for (int x = left; x <= right; ++x) r.at(x, p.y) = filled;
        spans.push_back({p.y, left, right});
        for (int y : {p.y - 1, p.y + 1}) {
            if (y < r.clip.top || y > r.clip.bottom) continue;
            for (int x = left; x <= right; ++x)
                if (isOpen(r, x, y) && (x == left || !isOpen(r, x - 1, y)))
                    pending.push_back({x, y});
        }
    }
    return spans;
}

}  // namespace

namespace bgi {

void floodfill(int16_t x, int16_t y, int16_t border) {
    if (!pc::graphicsReady()) return;
    if (border < 0 || border > MAXCOLORS) return pc::graphicsRefuse(grError);
    const pc::planar::Rect clip = pc::planar::clipRect();
    const Point seed{x + pc::planar::originX(), y + pc::planar::originY()};
    if (!clip.contains(seed.x, seed.y)) return;
    const int width = clip.right - clip.left + 1, height = clip.bottom - clip.top + 1;
    Region region{clip, width, std::vector<Pixel>(static_cast<size_t>(width) * height, unread),
                  std::vector<bool>(static_cast<size_t>(height), false)};
    pc::planar::beginCompare(static_cast<uint8_t>(border));
    const std::vector<Span> spans = findRegion(region, seed);
    pc::planar::endCompare();
    pc::shapes::fillSpans(spans);
}

}  // namespace bgi
