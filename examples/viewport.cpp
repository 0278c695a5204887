// A viewport with clipping: the same drawing, in the viewport's own
// coordinates, in a viewport that clips and in one that does not; then a
// strip of the screen cleared through a viewport and written into, the
// characters that do not fit left out whole.
#include <cstdint>

#include "bgi.h"
#include "guide_pictures.h"
#include "program_entry.h"

namespace {

// A frame just outside the viewport, drawn in screen coordinates.
void frame(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    bgi::setviewport(0, 0, bgi::getmaxx(), bgi::getmaxy(), 1);
    bgi::setcolor(bgi::WHITE);
    bgi::rectangle(left - 1, top - 1, right + 1, bottom + 1);
}

// Rays from the viewport's top left corner, a circle and a bar that reach
// past its edges, and a word across its right edge.
void drawing() {
    for (int16_t k = 0; k <= 12; ++k) {
        bgi::setcolor(static_cast<int16_t>(1 + k % 15));
        bgi::line(0, 0, 320, 30 * k);
    }
    bgi::setcolor(bgi::YELLOW);
    bgi::circle(200, 200, 90);
    bgi::setfillstyle(bgi::HATCH_FILL, bgi::LIGHTRED);
    bgi::bar(-30, 150, 80, 270);
    bgi::settextstyle(bgi::DEFAULT_FONT, bgi::HORIZ_DIR, 2);
    bgi::setcolor(bgi::LIGHTGREEN);
    bgi::outtextxy(170, 20, "clipped");
}

void inViewport(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t clip) {
    frame(left, top, right, bottom);
    bgi::setviewport(left, top, right, bottom, clip);
    drawing();
}

// A striped strip, a viewport in it cleared to colour 0, and text in that.
void clearedStrip() {
    bgi::setviewport(0, 0, bgi::getmaxx(), bgi::getmaxy(), 1);
    bgi::setfillstyle(bgi::LTSLASH_FILL, bgi::BLUE);
    bgi::bar(20, 340, 619, 459);
    frame(60, 360, 579, 439);
    bgi::setviewport(60, 360, 579, 439, 1);
    bgi::clearviewport();
    bgi::settextstyle(bgi::DEFAULT_FONT, bgi::HORIZ_DIR, 3);
    bgi::setcolor(bgi::LIGHTCYAN);
    bgi::outtextxy(8, 8, "clearviewport, then text");
    bgi::outtextxy(-12, 44, "cut at both ends of the line");
}

}  // namespace

int program() {
    bgi::registerbgidriver(bgi::EGAVGA_driver);
    int16_t driver = bgi::VGA, mode = bgi::VGAHI;
    bgi::initgraph(&driver, &mode, "");
    inViewport(20, 40, 279, 299, 1);
    inViewport(360, 40, 579, 299, 0);
    clearedStrip();
    guide::waitForKey();
    bgi::closegraph();
    return 0;
}

int main(int argc, char* argv[]) {
    return pc::run(program, argc, argv,
                   "The guide's viewport: one drawing in a viewport that clips and in one that\n"
                   "does not, and a strip cleared through a viewport. A key ends it.");
}
