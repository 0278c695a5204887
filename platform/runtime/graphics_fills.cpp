// The fill style: the twelve patterns and the user's, the fill colour, and
// the bars filled with them.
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

// clang-format off
// Row by row, bit 7 the leftmost pixel: empty, solid, thick horizontal lines,
// thin and thick diagonals rising to the right, thick and thin falling, a
// square grid, diagonal crosses, interleaved pairs, wide and close dots.
constexpr uint8_t standardPatterns[bgi::USER_FILL][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},
    {0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70, 0xE0},
    {0xE0, 0x70, 0x38, 0x1C, 0x0E, 0x07, 0x83, 0xC1},
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},
    {0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80},
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},
    {0x80, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00},
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},
};
// clang-format on

bool validColour(int16_t color) { return color >= 0 && color <= bgi::MAXCOLORS; }

pc::planar::Rect onScreen(int left, int top, int right, int bottom) {
    const int ox = pc::planar::originX(), oy = pc::planar::originY();
    return {std::min(left, right) + ox, std::min(top, bottom) + oy, std::max(left, right) + ox,
            std::max(top, bottom) + oy};
}

}  // namespace

namespace pc::shapes {

const uint8_t* fillPattern() {
    const GraphicsLibrary& g = graphicsLibrary();
    return g.fill.pattern == bgi::USER_FILL ? g.userFill.data()
                                            : standardPatterns[static_cast<size_t>(g.fill.pattern)];
}

uint8_t fillColour() { return static_cast<uint8_t>(graphicsLibrary().fill.color); }

void fillSpans(const std::vector<Span>& spans) {
    const planar::Rect clip = planar::clipRect();
    planar::SpanFill f = planar::beginFill(fillColour(), fillPattern());
    for (const Span& s : spans) {
        const int x0 = std::max(s.x0, clip.left), x1 = std::min(s.x1, clip.right);
        if (s.y >= clip.top && s.y <= clip.bottom && x0 <= x1) planar::fillSpan(f, s.y, x0, x1);
    }
    planar::endFill(f);
}

}  // namespace pc::shapes

namespace bgi {

void setfillstyle(int16_t pattern, int16_t color) {
    if (pattern < EMPTY_FILL || pattern >= USER_FILL || !validColour(color))
        return pc::graphicsRefuse(grError);
    state().fill = {pattern, color};
}

void setfillpattern(const uint8_t* upattern, int16_t color) {
    if (!upattern || !validColour(color)) return pc::graphicsRefuse(grError);
    std::copy(upattern, upattern + 8, state().userFill.begin());
    state().fill = {USER_FILL, color};
}

void getfillsettings(fillsettingstype* fillinfo) { *fillinfo = state().fill; }

void getfillpattern(uint8_t* pattern) {
    std::copy(state().userFill.begin(), state().userFill.end(), pattern);
}

void bar(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    if (!pc::graphicsReady()) return;
    const pc::planar::Rect r =
        pc::planar::intersection(pc::planar::clipRect(), onScreen(left, top, right, bottom));
    pc::planar::fillRect(r, pc::shapes::fillColour(), pc::shapes::fillPattern());
}

// The front face filled and outlined; from its right edge the side face
// goes back `depth` pixels up and to the right, and with topflag the top too.
void bar3d(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t depth,
           int16_t topflag) {
    if (!pc::graphicsReady()) return;
    bar(left, top, right, bottom);
    const pc::planar::Rect f = onScreen(left, top, right, bottom);
    const int d = depth;
    std::vector<Point> pixels;
    const auto segment = [&](Point a, Point b) {
        pc::shapes::stroke(a, b, pc::shapes::linePattern(), pc::shapes::thickLines(),
                           [&](int x, int y) {
                               pixels.push_back({x, y});
                           });
    };
    const Point tl{f.left, f.top}, tr{f.right, f.top}, br{f.right, f.bottom}, bl{f.left, f.bottom};
    segment(tl, tr), segment(tr, br), segment(br, bl), segment(bl, tl);
    if (d != 0) {
        const Point backTop{f.right + d, f.top - d}, backBottom{f.right + d, f.bottom - d};
        segment(br, backBottom), segment(backBottom, backTop);
        if (topflag) {
            const Point backLeft{f.left + d, f.top - d};
            segment(tr, backTop), segment(backTop, backLeft), segment(backLeft, tl);
        }
    }
    pc::shapes::plotFigure(pixels, static_cast<uint8_t>(state().color), false);
}

}  // namespace bgi
