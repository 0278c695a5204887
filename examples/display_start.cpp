// Display start and scrolling: a virtual screen 1024 pixels wide holding the
// landscape by day and, on its right, the night, panned across with
// screenBegin; then, back on a 640-pixel screen, a window of the day
// scrolled to the left with shiftWin, eight pixels a step.
#include "bgi.h"
#include "dos.h"
#include "grlibpcx.h"
#include "guide_pictures.h"
#include "program_entry.h"

int program() {
    const guide::Picture day = guide::loadPicture("day.pcx");
    const guide::Picture night = guide::loadPicture("night.pcx");
    if (!day.bytes || !night.bytes) return 1;
    bgi::registerbgidriver(bgi::EGAVGA_driver);
    int16_t driver = bgi::VGA, mode = bgi::VGAHI;
    bgi::initgraph(&driver, &mode, "");

    // 1024 x 480: lines of 128 bytes, which writePCX follows through the
    // BIOS's column count; 61,440 bytes of each plane.
    grlibpcx::screenChange(1024, 480);
    uint8_t colours[48];
    grlibpcx::PCXheader dayHeader, nightHeader;
    grlibpcx::headerPCXMem(day.bytes, day.size, &dayHeader, colours);
    grlibpcx::headerPCXMem(night.bytes, night.size, &nightHeader, colours);
    grlibpcx::writePCXMem(day.bytes, day.size, dayHeader, 0, 0, 0, 0, -1, -1);
    grlibpcx::writePCXMem(night.bytes, night.size, nightHeader, 640, 0, 256, 0, 384, -1);
    for (int16_t x = 0; x <= 384; x += 16) grlibpcx::screenBegin(x, 0);  // a frame or two a step

    // Back to 640 x 480. Until the day is drawn again, display memory still
    // holds lines of 1024 pixels, which would show scrambled: the screen is
    // black meanwhile, its colours put back once the picture is whole.
    int8_t dac[3 * 64];
    grlibpcx::getColor(dac, 0, 64);
    grlibpcx::screenOff(1);
    grlibpcx::screenChange(640, 480);
    grlibpcx::screenBegin(0, 0);
    grlibpcx::writePCXMem(day.bytes, day.size, dayHeader, 0, 0, 0, 0, -1, -1);
    grlibpcx::setColor256(dac, 0, 64);
    for (int step = 0; step < 24; ++step) {
        grlibpcx::shiftWin(168, 120, 304, 240, -8, 0);  // moved left by one byte of eight pixels
        dos::delay(40);
    }
    guide::waitForKey();
    dos::farfree(day.bytes);
    dos::farfree(night.bytes);
    bgi::closegraph();
    return 0;
}

int main(int argc, char* argv[]) {
    return pc::run(program, argc, argv,
                   "The guide's display start and scrolling: a pan across a virtual screen, then\n"
                   "a window scrolled left. A key ends it.");
}
