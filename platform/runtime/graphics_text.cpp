// Text in the bitmap font: the BIOS's 8 x 8 glyphs, scaled by whole pixels,
// horizontal or turned a quarter left, placed by the justification. The
// stroked fonts are files this driver cannot find.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "bgi.h"
#include "bios/font.h"
#include "runtime/graphics_library.h"
#include "runtime/graphics_shapes.h"
#include "runtime/planar_writes.h"

namespace {

using pc::shapes::Point;

constexpr int glyphSize = 8;
constexpr int16_t largestCharSize = 10;
constexpr int16_t lastStrokedFont = bgi::GOTHIC_FONT;

pc::GraphicsLibrary& state() { return pc::graphicsLibrary(); }

int charSize() { return std::max<int>(state().text.charsize, 1); }

int widthOf(const char* s) { return static_cast<int>(std::strlen(s)) * glyphSize * charSize(); }

// The box's first column (or row) from x (or y): there when justified at
// the start, half its size before (rounded down) when centred, else its last there.
int boxStart(int16_t justify, int size, int16_t atStart) {
    if (justify == bgi::CENTER_TEXT) return -size / 2;
    return justify == atStart ? 0 : -(size - 1);
}

// Character k's dots as squares: horizontally left to right from the box's
// top left; vertically from the box's bottom up, a glyph's top row at the
// box's left.
void textPixels(const char* s, int left, int top, int boxHeight, bool vertical,
                std::vector<Point>& out) {
    const int size = charSize(), cell = glyphSize * size;
    const pc::planar::Rect clip = pc::planar::clipRect();
    const int count = static_cast<int>(std::strlen(s));
    for (int k = 0; k < count; ++k) {
        const int cellLeft = vertical ? left : left + k * cell;
        const int cellTop = vertical ? top + boxHeight - (k + 1) * cell : top;
        if (!clip.contains(cellLeft, cellTop) ||
            !clip.contains(cellLeft + cell - 1, cellTop + cell - 1))
            continue;
        const auto glyph = pc::font8x8.glyph(static_cast<uint8_t>(s[k]));
        for (int row = 0; row < glyphSize; ++row)
            for (int col = 0; col < glyphSize; ++col) {
                if (!(glyph[static_cast<size_t>(row)] & (0x80 >> col))) continue;
                const int dx = vertical ? row : col;
                const int dy = vertical ? glyphSize - 1 - col : row;
                for (int sy = 0; sy < size; ++sy)
                    for (int sx = 0; sx < size; ++sx)
                        out.push_back({cellLeft + dx * size + sx, cellTop + dy * size + sy});
            }
    }
}

}  // namespace

namespace bgi {

void outtextxy(int16_t x, int16_t y, const char* textstring) {
    if (!pc::graphicsReady() || !textstring) return;
    const textsettingstype& t = state().text;
    const bool vertical = t.direction == VERT_DIR;
    const int length = widthOf(textstring), height = glyphSize * charSize();
    const int boxWidth = vertical ? height : length, boxHeight = vertical ? length : height;
    const int left = x + pc::planar::originX() + boxStart(t.horiz, boxWidth, LEFT_TEXT);
    const int top = y + pc::planar::originY() + boxStart(t.vert, boxHeight, TOP_TEXT);
    std::vector<Point> pixels;
    textPixels(textstring, left, top, boxHeight, vertical, pixels);
    pc::shapes::plotFigure(pixels, static_cast<uint8_t>(state().color), false);
}

void outtext(const char* textstring) {
    if (!textstring) return;
    outtextxy(state().x, state().y, textstring);
    const textsettingstype& t = state().text;
    if (pc::graphicsReady() && t.horiz == LEFT_TEXT && t.direction == HORIZ_DIR)
        moverel(textwidth(textstring), 0);
}

void settextstyle(int16_t font, int16_t direction, int16_t charsize) {
    if (font < DEFAULT_FONT || font > lastStrokedFont) return pc::graphicsRefuse(grInvalidFontNum);
    if (font != DEFAULT_FONT) return pc::graphicsRefuse(grFontNotFound);  // no .CHR file
    if ((direction != HORIZ_DIR && direction != VERT_DIR) || charsize < 0 ||
        charsize > largestCharSize)
        return pc::graphicsRefuse(grError);
    textsettingstype& t = state().text;
    t.font = font;
    t.direction = direction;
    t.charsize = std::max<int16_t>(charsize, 1);
}

void settextjustify(int16_t horiz, int16_t vert) {
    if (horiz < LEFT_TEXT || horiz > RIGHT_TEXT || vert < BOTTOM_TEXT || vert > TOP_TEXT)
        return pc::graphicsRefuse(grError);
    state().text.horiz = horiz;
    state().text.vert = vert;
}

void gettextsettings(textsettingstype* texttypeinfo) { *texttypeinfo = state().text; }

int16_t textwidth(const char* textstring) {
    return textstring ? static_cast<int16_t>(std::min(widthOf(textstring), 32767)) : 0;
}

int16_t textheight(const char*) { return static_cast<int16_t>(glyphSize * charSize()); }

}  // namespace bgi
