// The drawing: every routine clips its rectangle once, up front, to the
// picture and the clip rectangle, and then touches only pixels inside it.
#include "frontends/inspector/canvas.h"

#include <algorithm>

#include "bios/font.h"

namespace pc {

namespace {

Rect intersect(Rect a, Rect b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

Rect bounds(const Picture& p) { return {0, 0, p.width, p.height}; }

uint32_t& at(Picture& p, int x, int y) {
    return p.rgb[static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)];
}

}  // namespace

Picture blankPicture(int width, int height, uint32_t colour) {
    Picture p;
    p.width = width;
    p.height = height;
    p.rgb.assign(static_cast<size_t>(width) * static_cast<size_t>(height), colour);
    return p;
}

void fill(Picture& p, Rect r, uint32_t colour) {
    const Rect c = intersect(r, bounds(p));
    for (int y = c.y; y < c.y + c.h; ++y) std::fill_n(&at(p, c.x, y), c.w, colour);
}

void outline(Picture& p, Rect r, uint32_t colour) {
    fill(p, {r.x, r.y, r.w, 1}, colour);
    fill(p, {r.x, r.y + r.h - 1, r.w, 1}, colour);
    fill(p, {r.x, r.y, 1, r.h}, colour);
    fill(p, {r.x + r.w - 1, r.y, 1, r.h}, colour);
}

int drawText(Picture& p, int x, int y, std::string_view text, uint32_t colour, Rect clip) {
    const Rect c = intersect(clip, bounds(p));
    const int top = std::max(y, c.y), bottom = std::min(y + glyphHeight, c.y + c.h);
    for (const char character : text) {
        const int left = std::max(x, c.x), right = std::min(x + glyphWidth, c.x + c.w);
        if (left < right && top < bottom) {
            const auto glyph = font8x16.glyph(static_cast<uint8_t>(character));
            for (int row = top; row < bottom; ++row) {
                const uint8_t bits = glyph[static_cast<size_t>(row - y)];
                for (int dot = left; dot < right; ++dot)
                    if (bits >> (7 - (dot - x)) & 1) at(p, dot, row) = colour;
            }
        }
        x += glyphWidth;
    }
    return x;
}

void drawPicture(Picture& p, int x, int y, const Picture& source, Rect clip) {
    const Rect c = intersect(intersect({x, y, source.width, source.height}, clip), bounds(p));
    for (int row = c.y; row < c.y + c.h; ++row)
        std::copy_n(&source.rgb[static_cast<size_t>(row - y) * static_cast<size_t>(source.width) +
                                static_cast<size_t>(c.x - x)],
                    c.w, &at(p, c.x, row));
}

}  // namespace pc
