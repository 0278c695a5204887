#include "tirlo.h"

#include "bgi.h"
#include "dos.h"
#include "grlibpcx.h"

namespace tirlo {

using namespace grlibpcx;

int main() {
    bgi::registerbgidriver(bgi::EGAVGA_driver);
    int16_t gd = bgi::VGA, gmode = bgi::VGAHI;
    bgi::initgraph(&gd, &gmode, "");

    uint8_t col[768];
    const auto sheetSize = static_cast<uint32_t>(tirSize);
    headerPCXMem(tir, sheetSize, &ph, col);
    const int16_t w2 = static_cast<int16_t>(grlibpcx::widthPCX(ph));
    const int16_t h2 = static_cast<int16_t>(grlibpcx::heightPCX(ph));

    uint8_t* Buf = memoPic(w2, h2);
    uint8_t* Buf1 = Buf ? memoPic(frameWidth, frameHeight) : nullptr;
    if (!Buf1) {
        // memoPic has said so on the console; there is nothing to show.
        dos::farfree(Buf);
        bgi::closegraph();
        return 1;
    }
    getPCXMem(tir, sheetSize, ph, Buf, 0, 0, -1, -1);

    int16_t i = 0;
    while (!dos::kbhit()) {
        const int16_t x = static_cast<int16_t>(frameWidth * (i % frameColumns));
        const int16_t y = static_cast<int16_t>(frameHeight * (i / frameColumns));
        movePic(Buf, Buf1, rasterCopy, 0, 0, x, y, frameWidth, frameHeight);
        bgi::putimage(frameLeft, frameTop, Buf1, bgi::COPY_PUT);
        if (++i > frameCount - 1) i = 0;
        dos::delay(stepMilliseconds);
    }
    while (dos::kbhit()) dos::getch();

    screenOff(fadeSteps);
    bgi::closegraph();
    return 0;
}

}  // namespace tirlo
