// Sixteen colour bars drawn with the span writer, one display line at a
// time, in a frame with a title by the graphics library's calls; a key fades
// them to black and ends the program.
#include "bgi.h"
#include "dos.h"
#include "grlibpcx.h"
#include "program_entry.h"

int program() {
    bgi::registerbgidriver(bgi::EGAVGA_driver);
    int16_t gd = bgi::VGA, gm = bgi::VGAHI;
    bgi::initgraph(&gd, &gm, "");

    // One line of 640 pixels as four plane rows of 80 bytes: bit k of a
    // pixel's colour in plane row k, the leftmost pixel in bit 7. Bar c is
    // 40 pixels of colour c, five bytes.
    uint8_t planes[4 * 80 + 4] = {};
    for (int x = 0; x < 640; x += 8)
        for (int k = 0; k < 4; ++k)
            if (x / 40 >> k & 1) planes[k * 80 + x / 8] = 0xFF;
    for (uint16_t y = 120; y < 360; ++y) grlibpcx::LinePixel(planes, 80, 0, 0, 79, 0, 0, y);

    bgi::setcolor(bgi::WHITE);
    bgi::rectangle(20, 100, 619, 379);
    bgi::settextstyle(bgi::DEFAULT_FONT, bgi::HORIZ_DIR, 2);
    bgi::settextjustify(bgi::CENTER_TEXT, bgi::TOP_TEXT);
    bgi::outtextxy(320, 60, "Sixteen colours");

    while (!dos::kbhit()) dos::delay(20);
    while (dos::kbhit()) dos::getch();
    grlibpcx::screenOff(30);
    bgi::closegraph();
    return 0;
}

int main(int argc, char* argv[]) {
    return pc::run(program, argc, argv,
                   "Sixteen colour bars drawn with the span writer, framed and titled. A key\n"
                   "fades them out and ends it.");
}
