// Draws the example programs' mouse cursors and writes them as cursor
// pictures: 16-colour PCX files whose left half is the cursor's AND mask and
// right half its OR mask, each half as wide as the cursor.
//
//   cursorpics DIR        writes DIR/arrow.pcx and DIR/cross.pcx (--help: the usage)
//
// On the screen each pixel becomes (background AND the AND mask) OR the OR
// mask, plane by plane: where the AND half has colour 15 and the OR half 0
// the background shows through; where the AND half has 0 the OR half's
// colour replaces it.
#include <cstdint>
#include <string>
#include <vector>

#include "pcx_encoder/generator_arguments.h"
#include "pcx_encoder/pcx_encoder.h"

namespace {

constexpr char usage[] =
    "usage: cursorpics DIR\n"
    "Draws the examples' mouse cursors and writes them to DIR/arrow.pcx and DIR/cross.pcx.\n";

// One row of characters a pixel row: '.' background, 'X' black, 'W' white, 'Y' yellow.
struct Shape {
    const char* file;
    std::vector<std::string> rows;
};

// The pictures row by row, as they are drawn.
// clang-format off
// Hot spot (0, 0), the tip.
const Shape arrow = {"arrow.pcx",
                     {"X...............",
                      "XX..............",
                      "XWX.............",
                      "XWWX............",
                      "XWWWX...........",
                      "XWWWWX..........",
                      "XWWWWWX.........",
                      "XWWWWWWX........",
                      "XWWWWWWWX.......",
                      "XWWWWWWWWX......",
                      "XWWWWWXXXXX.....",
                      "XWWXWWX.........",
                      "XWX.XWWX........",
                      "XX..XWWX........",
                      ".....XWWX.......",
                      "......XX........"}};

// 15 x 15, hot spot (7, 7), the dot in the middle.
const Shape cross = {"cross.pcx",
                     {"......XXX......",
                      "......XYX......",
                      "......XYX......",
                      "......XYX......",
                      "......XYX......",
                      "......XXX......",
                      "XXXXXX...XXXXXX",
                      "XYYYYX.Y.XYYYYX",
                      "XXXXXX...XXXXXX",
                      "......XXX......",
                      "......XYX......",
                      "......XYX......",
                      "......XYX......",
                      "......XYX......",
                      "......XXX......"}};
// clang-format on

constexpr uint8_t black = 0, yellow = 14, white = 15;
constexpr uint8_t keep = 15, replace = 0;  // AND mask colours: all planes kept, none

uint8_t colourOf(char c) {
    switch (c) {
    case 'W': return white;
    case 'Y': return yellow;
    default: return black;
    }
}

std::vector<uint8_t> picture(const Shape& shape) {
    const int w = static_cast<int>(shape.rows[0].size()), h = static_cast<int>(shape.rows.size());
    std::vector<uint8_t> pixels(static_cast<size_t>(2 * w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const char c = shape.rows[y][x];
            pixels[y * 2 * w + x] = c == '.' ? keep : replace;
            pixels[y * 2 * w + w + x] = c == '.' ? 0 : colourOf(c);
        }
    return pcxencoder::encodePicture(pixels, {2 * w, h, pcxencoder::standardColours});
}

}  // namespace

int main(int argc, char** argv) {
    int status = 0;
    const char* dir = pcxencoder::generatorArgument(argc, argv, "cursorpics", usage, status);
    if (!dir) return status;
    for (const Shape* shape : {&arrow, &cross})
        if (!pcxencoder::writeFile(std::string(dir) + "/" + shape->file, picture(*shape),
                                   "cursorpics"))
            return 2;
    return 0;
}
