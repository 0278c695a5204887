// Drawing on a picture in memory, for the inspector's window: filled and
// outlined rectangles, text in the BIOS's 8 x 16 glyphs of code page 866,
// and other pictures; everything clipped to the picture and to a rectangle
// of it.
#pragma once

#include <cstdint>
#include <string_view>

#include "inspect/memory_pictures.h"

namespace pc {

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

inline constexpr int glyphWidth = 8, glyphHeight = 16;

// A picture of `width` x `height` pixels, all `colour`.
Picture blankPicture(int width, int height, uint32_t colour);

void fill(Picture& p, Rect r, uint32_t colour);
// The rectangle's edge pixels.
void outline(Picture& p, Rect r, uint32_t colour);

// `text` (code page 866 bytes) with its first glyph's top-left at (x, y), the
// glyphs' set dots in `colour` and the rest left as they are, within `clip`.
// Returns the x after the text.
int drawText(Picture& p, int x, int y, std::string_view text, uint32_t colour, Rect clip);

// `source` with its top-left at (x, y), within `clip`.
void drawPicture(Picture& p, int x, int y, const Picture& source, Rect clip);

}  // namespace pc
