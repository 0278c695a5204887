// Shapes and fills with the graphics library's drawing calls: the twelve fill
// patterns in bars, the line styles thin and thick, circles, arcs and
// ellipses, filled ellipses and pie slices, a polygon, a bar in three
// dimensions, a polyline and a flood fill of an outline drawn by hand.
#include <cstdint>

#include "bgi.h"
#include "guide_pictures.h"
#include "program_entry.h"

namespace {

void patterns() {
    for (int16_t p = bgi::EMPTY_FILL; p <= bgi::CLOSE_DOT_FILL; ++p) {
        const int16_t x = 12 + 52 * p;
        bgi::setfillstyle(p, bgi::LIGHTCYAN);
        bgi::bar(x, 12, x + 43, 62);
        bgi::rectangle(x, 12, x + 43, 62);
    }
}

void lineStyles() {
    for (int16_t style = bgi::SOLID_LINE; style <= bgi::DASHED_LINE; ++style)
        for (int16_t thick = 0; thick < 2; ++thick) {
            const int16_t y = 90 + 16 * (2 * style + thick);
            bgi::setlinestyle(style, 0, thick ? bgi::THICK_WIDTH : bgi::NORM_WIDTH);
            bgi::line(12, y, 300, y - 8);
        }
    bgi::setlinestyle(bgi::USERBIT_LINE, 0xF0F0 ^ 0x0C30,
                      bgi::NORM_WIDTH);  // a pattern of one's own
    bgi::line(12, 226, 300, 218);
    bgi::setlinestyle(bgi::SOLID_LINE, 0, bgi::NORM_WIDTH);
}

void curves() {
    bgi::setcolor(bgi::YELLOW);
    bgi::circle(370, 140, 50);
    bgi::arc(370, 140, 45, 225, 35);
    bgi::ellipse(510, 140, 0, 360, 100, 30);
    bgi::ellipse(510, 140, 180, 360, 60, 55);
    bgi::setlinestyle(bgi::SOLID_LINE, 0, bgi::THICK_WIDTH);
    bgi::circle(370, 140, 12);
    bgi::setlinestyle(bgi::SOLID_LINE, 0, bgi::NORM_WIDTH);
}

void filledShapes() {
    bgi::setcolor(bgi::WHITE);
    bgi::setfillstyle(bgi::SOLID_FILL, bgi::RED);
    bgi::fillellipse(70, 310, 55, 35);
    bgi::setfillstyle(bgi::HATCH_FILL, bgi::GREEN);
    bgi::pieslice(200, 320, 30, 300, 60);
    bgi::setfillstyle(bgi::SLASH_FILL, bgi::MAGENTA);
    bgi::sector(330, 320, 90, 180, 80, 50);

    const int16_t star[] = {490, 250, 510, 300, 565, 302, 522, 334, 538, 388,
                            490, 356, 442, 388, 458, 334, 415, 302, 470, 300};
    bgi::setfillstyle(bgi::SOLID_FILL, bgi::YELLOW);
    bgi::fillpoly(10, star);

    bgi::setfillstyle(bgi::CLOSE_DOT_FILL, bgi::LIGHTBLUE);
    bgi::bar3d(40, 400, 130, 460, 15, 1);
    bgi::setfillstyle(bgi::LTSLASH_FILL, bgi::BROWN);
    bgi::bar3d(160, 420, 250, 460, 15, 1);
}

// A polyline, thick and dashed.
void zigzag() {
    const int16_t points[] = {430, 460, 470, 410, 510, 460, 550, 410, 590, 460, 630, 410};
    bgi::setcolor(bgi::LIGHTMAGENTA);
    bgi::setlinestyle(bgi::DASHED_LINE, 0, bgi::THICK_WIDTH);
    bgi::drawpoly(6, points);
    bgi::setlinestyle(bgi::SOLID_LINE, 0, bgi::NORM_WIDTH);
}

// An outline of lines and an arc, filled from inside up to its colour.
void floodFilled() {
    bgi::setcolor(bgi::LIGHTGREEN);
    bgi::moveto(300, 460);
    bgi::lineto(300, 410);
    bgi::lineto(380, 410);
    bgi::arc(380, 435, 270, 90, 25);
    bgi::moveto(380, 460);
    bgi::lineto(300, 460);
    bgi::setfillstyle(bgi::XHATCH_FILL, bgi::LIGHTGREEN);
    bgi::floodfill(320, 440, bgi::LIGHTGREEN);
}

}  // namespace

int program() {
    bgi::registerbgidriver(bgi::EGAVGA_driver);
    int16_t driver = bgi::VGA, mode = bgi::VGAHI;
    bgi::initgraph(&driver, &mode, "");
    patterns();
    lineStyles();
    curves();
    filledShapes();
    floodFilled();
    zigzag();
    guide::waitForKey();
    bgi::closegraph();
    return 0;
}

int main(int argc, char* argv[]) {
    return pc::run(
        program, argc, argv,
        "The guide's shapes and fills: the fill patterns, the line styles, curves,\n"
        "filled shapes and a flood fill, by the graphics library's calls. A key ends it.");
}
