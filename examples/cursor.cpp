// The software mouse cursor: the guide's arrow (arrow.pcx, read into
// memory as shapeMouseMem takes it) shown over the landscape (day.pcx), and
// moved to every position the mouse driver reports (interrupt 0x33, service
// 3), once a frame, until a key.
#include "bgi.h"
#include "dos.h"
#include "grlibpcx.h"
#include "guide_pictures.h"
#include "program_entry.h"

namespace {

// The driver's pointer position.
void mousePosition(int16_t& x, int16_t& y) {
    const dos::Regs regs = dos::int86(0x33, 3);
    x = static_cast<int16_t>(regs.cx);
    y = static_cast<int16_t>(regs.dx);
}

// Waits for the start of the next vertical retrace (Input Status 1 bit 3).
void waitForRetrace() {
    while (dos::inportb(0x3DA) & 0x08) {
    }
    while (!(dos::inportb(0x3DA) & 0x08)) {
    }
}

}  // namespace

int program() {
    const guide::Picture arrow = guide::loadPicture("arrow.pcx");  // 16 x 16, its hot spot the tip
    const guide::Picture day = guide::loadPicture("day.pcx");
    if (!arrow.bytes || !day.bytes) return 1;
    bgi::registerbgidriver(bgi::EGAVGA_driver);
    int16_t driver = bgi::VGA, mode = bgi::VGAHI;
    bgi::initgraph(&driver, &mode, "");
    uint8_t colours[48];
    grlibpcx::PCXheader header;
    grlibpcx::headerPCXMem(day.bytes, day.size, &header, colours);
    grlibpcx::writePCXMem(day.bytes, day.size, header, 0, 0, 0, 0, -1, -1);

    dos::int86(0x33, 0);  // service 0: the driver's pointer to the middle
    grlibpcx::shapeMouseMem(arrow.bytes, arrow.size, 0, 0);
    int16_t x, y;
    mousePosition(x, y);
    grlibpcx::setMouseCursor(x, y);
    grlibpcx::showMouse();
    guide::sayAKeyEnds();
    while (!dos::kbhit()) {
        waitForRetrace();
        mousePosition(x, y);
        grlibpcx::moveMouse(x, y, 0);
    }
    dos::getch();
    grlibpcx::hideMouse();
    dos::farfree(day.bytes);
    dos::farfree(arrow.bytes);
    bgi::closegraph();
    return 0;
}

int main(int argc, char* argv[]) {
    return pc::run(program, argc, argv,
                   "The guide's mouse cursor: the arrow following the mouse over the landscape.\n"
                   "A key ends it.");
}
