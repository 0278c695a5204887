// A picture with a frame, a title and a menu: GRLIBPCX decodes a window of
// the landscape straight onto the screen or dissolves it in, the graphics
// library's calls draw everything round it. The arrows choose, Enter does
// what the menu item says, Esc ends.
#include <cstdint>

#include "bgi.h"
#include "dos.h"
#include "grlibpcx.h"
#include "guide_pictures.h"
#include "program_entry.h"

namespace {

// The window of the 640 x 480 landscape shown, and where.
constexpr int16_t windowX = 100, windowY = 90, windowW = 440, windowH = 330;
constexpr int16_t pictureX = 180, pictureY = 62;

constexpr int16_t menuX = 12, menuY = 70, itemW = 140, itemH = 40;
const char* const items[] = {"Day", "Night", "Dissolve", "Quit"};
constexpr int16_t itemCount = 4;
enum Item : int16_t { day, night, dissolve, quit };

// Keys: getch gives 0 and then the scan code of an arrow.
constexpr int keyEnter = 13, keyEsc = 27, scanUp = 72, scanDown = 80;

void title() {
    bgi::setfillstyle(bgi::SOLID_FILL, bgi::BLUE);
    bgi::bar(0, 0, bgi::getmaxx(), 39);
    bgi::settextstyle(bgi::DEFAULT_FONT, bgi::HORIZ_DIR, 3);
    bgi::settextjustify(bgi::CENTER_TEXT, bgi::CENTER_TEXT);
    bgi::setcolor(bgi::YELLOW);
    bgi::outtextxy(320, 20, "A landscape");
}

// A frame three pixels wide round the picture, over a shadow to its lower right.
void frame() {
    bgi::setfillstyle(bgi::SOLID_FILL, bgi::DARKGRAY);
    bgi::bar(pictureX + 8, pictureY + 8, pictureX + windowW + 12, pictureY + windowH + 12);
    bgi::setlinestyle(bgi::SOLID_LINE, 0, bgi::THICK_WIDTH);
    bgi::setcolor(bgi::LIGHTGRAY);
    bgi::rectangle(pictureX - 3, pictureY - 3, pictureX + windowW + 2, pictureY + windowH + 2);
    bgi::setlinestyle(bgi::SOLID_LINE, 0, bgi::NORM_WIDTH);
}

void menu(int16_t chosen) {
    bgi::settextstyle(bgi::DEFAULT_FONT, bgi::HORIZ_DIR, 2);
    bgi::settextjustify(bgi::LEFT_TEXT, bgi::CENTER_TEXT);
    for (int16_t k = 0; k < itemCount; ++k) {
        const int16_t top = menuY + k * (itemH + 10);
        bgi::setfillstyle(bgi::SOLID_FILL, k == chosen ? bgi::LIGHTCYAN : bgi::BLUE);
        bgi::setcolor(bgi::WHITE);
        bgi::bar3d(menuX, top, menuX + itemW, top + itemH, 0, 0);
        bgi::setcolor(k == chosen ? bgi::BLACK : bgi::WHITE);
        bgi::outtextxy(menuX + 12, top + itemH / 2, items[k]);
    }
}

// The caption under the picture, on a cleared strip.
void caption(const char* text) {
    bgi::setfillstyle(bgi::EMPTY_FILL, 0);
    bgi::bar(pictureX, pictureY + windowH + 16, pictureX + windowW + 12, pictureY + windowH + 40);
    bgi::settextstyle(bgi::DEFAULT_FONT, bgi::HORIZ_DIR, 2);
    bgi::settextjustify(bgi::CENTER_TEXT, bgi::TOP_TEXT);
    bgi::setcolor(bgi::LIGHTGREEN);
    bgi::outtextxy(pictureX + windowW / 2, pictureY + windowH + 18, text);
}

void statusLine() {
    bgi::setviewport(0, bgi::getmaxy() - 19, bgi::getmaxx(), bgi::getmaxy(), 1);
    bgi::setfillstyle(bgi::SOLID_FILL, bgi::LIGHTGRAY);
    bgi::bar(0, 0, bgi::getmaxx(), 19);
    bgi::settextstyle(bgi::DEFAULT_FONT, bgi::HORIZ_DIR, 1);
    bgi::settextjustify(bgi::LEFT_TEXT, bgi::CENTER_TEXT);
    bgi::setcolor(bgi::BLACK);
    bgi::outtextxy(12, 10, "\x18 \x19 choose    Enter show    Esc end");
    bgi::setviewport(0, 0, bgi::getmaxx(), bgi::getmaxy(), 1);
}

void show(const guide::Picture& p) {
    grlibpcx::PCXheader header;
    uint8_t colours[48];
    grlibpcx::headerPCXMem(p.bytes, p.size, &header, colours);
    grlibpcx::writePCXMem(p.bytes, p.size, header, pictureX, pictureY, windowX, windowY, windowW,
                          windowH);
}

// The window decoded into a picture buffer, then dissolved onto the screen
// in blocks of 20 x 15.
void dissolveIn(const guide::Picture& p) {
    grlibpcx::PCXheader header;
    uint8_t colours[48];
    grlibpcx::headerPCXMem(p.bytes, p.size, &header, colours);
    uint8_t* buffer = grlibpcx::memoPic(windowW, windowH);
    if (!buffer) return;
    grlibpcx::getPCXMem(p.bytes, p.size, header, buffer, windowX, windowY, windowW, windowH);
    grlibpcx::floatPic(buffer, pictureX, pictureY, 20, 15);
    dos::farfree(buffer);
}

}  // namespace

int program() {
    const guide::Picture dayPicture = guide::loadPicture("day.pcx");
    const guide::Picture nightPicture = guide::loadPicture("night.pcx");
    if (!dayPicture.bytes || !nightPicture.bytes) return 1;
    bgi::registerbgidriver(bgi::EGAVGA_driver);
    int16_t driver = bgi::VGA, mode = bgi::VGAHI;
    bgi::initgraph(&driver, &mode, "");
    dos::printf("The arrows choose, Enter shows. Press Esc to end the program.\n");

    title();
    frame();
    statusLine();
    int16_t chosen = day;
    bool night = false;
    menu(chosen);
    show(dayPicture);
    caption("Day");
    for (;;) {
        const int key = dos::getch();
        if (key == keyEsc) break;
        if (key == 0) {
            const int scan = dos::getch();
            if (scan == scanUp) chosen = static_cast<int16_t>((chosen + itemCount - 1) % itemCount);
            if (scan == scanDown) chosen = static_cast<int16_t>((chosen + 1) % itemCount);
            menu(chosen);
        } else if (key == keyEnter) {
            if (chosen == quit) break;
            night = chosen == dissolve ? !night : chosen == Item::night;
            const guide::Picture& p = night ? nightPicture : dayPicture;
            if (chosen == dissolve) dissolveIn(p);
            else show(p);
            caption(night ? "Night" : "Day");
        }
    }
    dos::farfree(dayPicture.bytes);
    dos::farfree(nightPicture.bytes);
    bgi::closegraph();
    return 0;
}

int main(int argc, char* argv[]) {
    return pc::run(program, argc, argv,
                   "The guide's framed picture: a window of the landscape with a frame, a title\n"
                   "and a menu. The arrows choose, Enter shows, Esc ends it.");
}
