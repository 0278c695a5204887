// Text and captions in the BIOS font's 8 x 8 glyphs: a centred title, the
// sizes, a caption in a box measured by textwidth and textheight, the nine
// justifications, outtext moving along a line, vertical
// text, and letters of code page 866.
#include <cstdint>

#include "bgi.h"
#include "guide_pictures.h"
#include "program_entry.h"

namespace {

void title() {
    bgi::settextjustify(bgi::CENTER_TEXT, bgi::TOP_TEXT);
    bgi::settextstyle(bgi::DEFAULT_FONT, bgi::HORIZ_DIR, 3);
    bgi::setcolor(bgi::YELLOW);
    bgi::outtextxy(320, 8, "Text and captions");
    bgi::settextjustify(bgi::LEFT_TEXT, bgi::TOP_TEXT);
}

void sizes() {
    bgi::setcolor(bgi::LIGHTGRAY);
    int16_t y = 50;
    for (int16_t size = 1; size <= 5; ++size) {
        bgi::settextstyle(bgi::DEFAULT_FONT, bgi::HORIZ_DIR, size);
        bgi::outtextxy(16, y, "Size");
        y += bgi::textheight("Size") + 6;
    }
}

// A caption on a bar of its own, 6 pixels round it.
void caption(int16_t x, int16_t y, const char* text) {
    bgi::settextstyle(bgi::DEFAULT_FONT, bgi::HORIZ_DIR, 2);
    const int16_t w = bgi::textwidth(text), h = bgi::textheight(text);
    bgi::setfillstyle(bgi::SOLID_FILL, bgi::BLUE);
    bgi::bar(x, y, x + w + 11, y + h + 11);
    bgi::setcolor(bgi::LIGHTCYAN);
    bgi::rectangle(x, y, x + w + 11, y + h + 11);
    bgi::setcolor(bgi::WHITE);
    bgi::outtextxy(x + 6, y + 6, text);
}

// The nine justifications, each word about its own point, marked with a cross.
void justifications(int16_t x, int16_t y) {
    bgi::settextstyle(bgi::DEFAULT_FONT, bgi::HORIZ_DIR, 2);
    const int16_t across[] = {bgi::LEFT_TEXT, bgi::CENTER_TEXT, bgi::RIGHT_TEXT};
    const int16_t down[] = {bgi::TOP_TEXT, bgi::CENTER_TEXT, bgi::BOTTOM_TEXT};
    for (int16_t i = 0; i < 3; ++i)
        for (int16_t j = 0; j < 3; ++j) {
            const int16_t px = x + 110 * (i - 1), py = y + 50 * (j - 1);
            bgi::setcolor(bgi::LIGHTRED);
            bgi::line(px - 8, py, px + 8, py);
            bgi::line(px, py - 8, px, py + 8);
            bgi::settextjustify(across[i], down[j]);
            bgi::setcolor(bgi::LIGHTGREEN);
            bgi::outtextxy(px, py, "Ab");
        }
    bgi::settextjustify(bgi::LEFT_TEXT, bgi::TOP_TEXT);
}

// outtext draws at the current position and moves it past the text.
void along() {
    bgi::settextstyle(bgi::DEFAULT_FONT, bgi::HORIZ_DIR, 2);
    bgi::moveto(16, 400);
    const char* words[] = {"outtext ", "moves ", "along"};
    for (int16_t k = 0; k < 3; ++k) {
        bgi::setcolor(static_cast<int16_t>(bgi::LIGHTMAGENTA + k));
        bgi::outtext(words[k]);
    }
}

void vertical() {
    bgi::settextstyle(bgi::DEFAULT_FONT, bgi::VERT_DIR, 2);
    bgi::settextjustify(bgi::RIGHT_TEXT, bgi::BOTTOM_TEXT);
    bgi::setcolor(bgi::LIGHTCYAN);
    bgi::outtextxy(630, 470, "Read from the bottom up");
    bgi::settextjustify(bgi::LEFT_TEXT, bgi::TOP_TEXT);
}

}  // namespace

int program() {
    bgi::registerbgidriver(bgi::EGAVGA_driver);
    int16_t driver = bgi::VGA, mode = bgi::VGAHI;
    bgi::initgraph(&driver, &mode, "");
    title();
    sizes();
    caption(230, 60, "A caption in a box");
    caption(230, 120, "\x8A\xAE\xA4 866: \x8F\xE0\xA8\xA2\xA5\xE2, \xAC\xA8\xE0!");
    justifications(390, 280);
    along();
    vertical();
    guide::waitForKey();
    bgi::closegraph();
    return 0;
}

int main(int argc, char* argv[]) {
    return pc::run(program, argc, argv,
                   "The guide's text and captions: sizes, a caption in a box, justification,\n"
                   "vertical text and code page 866 letters. A key ends it.");
}
