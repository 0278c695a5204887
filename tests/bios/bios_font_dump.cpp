// Writes the video BIOS's three fonts to stdout, 8 x 16, 8 x 14 and 8 x 8 in
// that order, each 256 glyphs of one byte a row: what bios_font_test.py
// compares with Terminus Font as Pillow reads it.
#include <cstdio>

#include "bios/font.h"

int main() {
    for (const pc::BiosFont* font : {&pc::font8x16, &pc::font8x14, &pc::font8x8})
        if (std::fwrite(font->glyphs.data(), 1, font->glyphs.size(), stdout) != font->glyphs.size())
            return 1;
    return std::fflush(stdout) == 0 ? 0 : 1;
}
