// Page flipping in VGAMED, 640 x 350 with two pages: each picture of a
// moving scene is drawn on the page that is not shown, then shown, so that
// the monitor never shows a picture half drawn. A key ends it.
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "bgi.h"
#include "dos.h"
#include "guide_pictures.h"
#include "program_entry.h"

namespace {

// Input Status 1 bit 3: the vertical retrace, at whose start the CRT
// controller takes the start address setvisualpage wrote.
void waitForRetrace() {
    while (dos::inportb(0x3DA) & 0x08) {
    }
    while (!(dos::inportb(0x3DA) & 0x08)) {
    }
}

// The scene at step k: spokes turning about a hub, a ball bouncing along the
// floor, and the step's number.
void scene(int k) {
    bgi::setcolor(bgi::LIGHTGRAY);
    bgi::rectangle(0, 0, 639, 349);
    const double turn = k * 3.14159265358979 / 60;
    for (int s = 0; s < 12; ++s) {
        const double a = turn + s * 3.14159265358979 / 6;
        bgi::setcolor(static_cast<int16_t>(1 + s % 15));
        bgi::line(160, 150, static_cast<int16_t>(160 + 120 * std::cos(a)),
                  static_cast<int16_t>(150 - 88 * std::sin(a)));  // round on a 4:3 monitor
    }
    const int x = 330 + (k * 4) % 280, bounce = (k * 6) % 240;
    const int y = 300 - (bounce < 120 ? bounce : 240 - bounce);
    bgi::setfillstyle(bgi::SOLID_FILL, bgi::LIGHTRED);
    bgi::setcolor(bgi::YELLOW);
    bgi::fillellipse(static_cast<int16_t>(x), static_cast<int16_t>(y), 20, 15);
    bgi::setfillstyle(bgi::HATCH_FILL, bgi::GREEN);
    bgi::bar(1, 316, 638, 348);
    char text[32];
    std::snprintf(text, sizeof text, "Page %d, step %d", k % 2, k);
    bgi::settextstyle(bgi::DEFAULT_FONT, bgi::HORIZ_DIR, 2);
    bgi::setcolor(bgi::WHITE);
    bgi::outtextxy(330, 20, text);
}

}  // namespace

int program() {
    bgi::registerbgidriver(bgi::EGAVGA_driver);
    int16_t driver = bgi::VGA, mode = bgi::VGAMED;
    bgi::initgraph(&driver, &mode, "");
    guide::sayAKeyEnds();
    for (int k = 0; !dos::kbhit(); ++k) {
        const auto hidden = static_cast<int16_t>(k % 2);
        bgi::setactivepage(hidden);
        bgi::cleardevice();
        scene(k);
        bgi::setvisualpage(hidden);
        waitForRetrace();  // from here the other page is hidden: it may be drawn on
    }
    dos::getch();
    bgi::closegraph();
    return 0;
}

int main(int argc, char* argv[]) {
    return pc::run(program, argc, argv,
                   "The guide's page flipping: a moving scene in 640 x 350, each picture drawn\n"
                   "on the hidden page and then shown. A key ends it.");
}
