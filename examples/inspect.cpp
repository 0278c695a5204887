// Two slips for the inspector to find (the guide's chapter on it), kept in
// on purpose: bars of the sixteen colours filled in write mode 2, which the
// program then leaves set, so that TIRLO's sprite sheet, which writePCX
// draws in write mode 0's terms, comes out as blocks of colour; and yellow
// made orange by writing DAC register 14, which no colour shows, as palette
// register 14 leads colour 14 to DAC register 62. A key ends it.
#include <cstdint>

#include "bgi.h"
#include "dos.h"
#include "grlibpcx.h"
#include "guide_pictures.h"
#include "program_entry.h"

namespace {

using namespace grlibpcx;

constexpr uint16_t graphicsIndex = 0x3CE, dacWriteIndex = 0x3C8, dacData = 0x3C9;
constexpr int barRows = 200, bytesPerLine = 80, barBytes = 5;

// In write mode 2 (GC 5 bits 0-1) each byte written is a colour number, which
// the eight pixels of the address take where the Bit Mask lets them.
void fillBars() {
    dos::outport(graphicsIndex, 0x0205);
    for (int row = 0; row < barRows; ++row)
        for (int column = 0; column < bytesPerLine; ++column)
            dos::pokeb(0xA000, static_cast<uint16_t>(row * bytesPerLine + column),
                       static_cast<uint8_t>(column / barBytes));
    // The slip: write mode 0 (outport(0x3CE, 0x0005)) is not set again.
}

// The slip: colour 14 is not DAC register 14 (see palette register 14).
void yellowToOrange() {
    dos::outportb(dacWriteIndex, 14);
    dos::outportb(dacData, 63);  // red, green, blue
    dos::outportb(dacData, 32);
    dos::outportb(dacData, 0);
}

int inspect() {
    guide::Picture sheet = guide::loadPicture("tir.pcx");
    if (!sheet.bytes) return 1;
    bgi::registerbgidriver(bgi::EGAVGA_driver);
    int16_t driver = bgi::VGA, mode = bgi::VGAHI;
    bgi::initgraph(&driver, &mode, "");
    fillBars();
    dos::delay(500);
    uint8_t colours[48];
    headerPCXMem(sheet.bytes, sheet.size, &ph, colours);  // the default colours stay
    writePCXMem(sheet.bytes, sheet.size, ph, 8, 220, 0, 0, -1, -1);
    dos::delay(500);
    yellowToOrange();
    guide::waitForKey();
    dos::farfree(sheet.bytes);
    bgi::closegraph();
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    return pc::run(inspect, argc, argv,
                   "The guide's two slips for the inspector: bars filled in write mode 2, left\n"
                   "set, so that the sprite sheet drawn after them comes out as blocks of colour;\n"
                   "DAC register 14 made orange, which colour 14 does not show. A key ends it.");
}
