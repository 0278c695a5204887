// The palette and fades: the sixteen colours as bars, faded in from black
// with screenOn, one colour changed with setColorOne, then everything faded
// out to black with screenOff.
#include "bgi.h"
#include "dos.h"
#include "grlibpcx.h"
#include "guide_pictures.h"
#include "program_entry.h"

namespace {

// Colour c fills the bar from column 40 c to 40 c + 39, written plane by
// plane through the Sequencer's Map Mask (SR 2).
void drawBars() {
    for (int plane = 0; plane < 4; ++plane) {
        dos::outport(0x3C4, static_cast<uint16_t>((1 << plane) << 8 | 0x02));
        for (uint16_t offset = 0; offset < 80 * 480; ++offset) {
            const int c = offset % 80 / 5;
            dos::pokeb(0xA000, offset, c >> plane & 1 ? 0xFF : 0x00);
        }
    }
    dos::outport(0x3C4, 0x0F02);
}

}  // namespace

int program() {
    bgi::registerbgidriver(bgi::EGAVGA_driver);
    int16_t driver = bgi::VGA, mode = bgi::VGAHI;
    bgi::initgraph(&driver, &mode, "");

    // The DAC registers 0 to 63 the palette uses, as the mode set loaded
    // them: the target of the fade in.
    int8_t colours[3 * 64];
    grlibpcx::getColor(colours, 0, 64);
    grlibpcx::screenOff(1);  // black at once
    drawBars();
    grlibpcx::screenOn(colours, 24);
    dos::delay(500);
    grlibpcx::setColorOne(14, 63, 32, 0);  // yellow becomes orange
    dos::delay(500);
    grlibpcx::screenOff(24);
    guide::waitForKey();  // on a black screen: the console says so
    bgi::closegraph();
    return 0;
}

int main(int argc, char* argv[]) {
    return pc::run(program, argc, argv,
                   "The guide's palette and fades: sixteen bars faded in, one colour changed,\n"
                   "all faded out. A key ends it.");
}
