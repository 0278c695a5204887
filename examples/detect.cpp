// Finding the adapter as a program of the era did before it set a mode: the
// video BIOS's read display combination (AX = 0x1A00), which only a VGA's
// BIOS has, and its EGA information (AH = 0x12, BL = 0x10), which an EGA's
// has too, with the size of display memory. Then the sixteen colours as bars,
// timed by the BIOS's tick count (interrupt 0x1A): every nine ticks, about
// half a second, the PEL mask lets fewer bits of each pixel's DAC index
// through, and the colours go with them. A key ends it, or 180 ticks.
#include <cstdint>
#include <iterator>

#include "bgi.h"
#include "colour_run.h"
#include "dos.h"
#include "guide_pictures.h"
#include "program_entry.h"

namespace {

// The display combination codes of a VGA's own displays.
constexpr uint8_t vgaMonoDisplay = 7, vgaColourDisplay = 8;

// The masks, each shown for stepTicks: all eight bits (the BIOS's 0xFF);
// the three low ones, so the bright colours, DAC 0x38-0x3F in the default
// palette, show as the dark ones and brown (0x14) as red; then green and
// blue alone; then blue alone.
constexpr uint8_t masks[] = {0xFF, 0x07, 0x03, 0x01};
constexpr uint32_t stepTicks = 9, runTicks = 180;
constexpr uint32_t ticksPerDay = 0x1800B0;  // the count goes back to 0 at midnight

dos::Regs videoBios(uint16_t ax, uint16_t bx = 0) { return dos::int86(0x10, ax, bx); }

// A VGA answers AL = 0x1A with its display in BL; without the service AL
// stays 0, and an EGA's BIOS at least changes BL of its EGA information.
bool findVga() {
    const dos::Regs combination = videoBios(0x1A00);
    const uint8_t display = dos::lo(combination.bx);
    const bool vga = dos::lo(combination.ax) == 0x1A &&
                     (display == vgaMonoDisplay || display == vgaColourDisplay);
    if (vga)
        dos::printf("Display combination %u: a VGA with an analog %s display.\n", display,
                    display == vgaColourDisplay ? "colour" : "monochrome");
    const dos::Regs ega = videoBios(0x1200, 0x0010);
    if (dos::lo(ega.bx) == 0x10) {
        dos::printf("Neither a VGA nor an EGA: this program needs a VGA.\n");
        return false;
    }
    dos::printf("EGA information: %s, %u KB of display memory, switches %u.\n",
                dos::hi(ega.bx) ? "monochrome" : "colour", 64u * ((dos::lo(ega.bx) & 3) + 1u),
                dos::lo(ega.cx));
    if (!vga) dos::printf("An EGA but no VGA: this program needs a VGA.\n");
    return vga;
}

// The ticks since midnight, CX:DX of interrupt 0x1A's service 0.
uint32_t ticks() {
    const dos::Regs regs = dos::int86(0x1A, 0x0000);
    return static_cast<uint32_t>(regs.cx) << 16 | regs.dx;
}

void setPelMask(uint8_t mask) { videoBios(0x1018, mask); }

int detect() {
    if (!findVga()) return 1;
    bgi::registerbgidriver(bgi::EGAVGA_driver);
    int16_t driver = bgi::VGA, mode = bgi::VGAHI;
    bgi::initgraph(&driver, &mode, "");
    const dos::Regs shown = videoBios(0x0F00);
    dos::printf("Mode 0x%02X: %u columns, page %u.\n", dos::lo(shown.ax), dos::hi(shown.ax),
                dos::hi(shown.bx));
    for (int16_t y = 0; y < 480; ++y)
        for (uint8_t c = 0; c < 16; ++c)
            examples::colourRun(static_cast<int16_t>(40 * c), y, 40, c);

    const uint8_t saved = dos::lo(videoBios(0x1019).bx);
    dos::printf("Every %u ticks the PEL mask lets fewer bits through; %u ticks end it.\n",
                stepTicks, runTicks);
    guide::sayAKeyEnds();
    const uint32_t start = ticks();
    uint32_t elapsed = 0, step = 0;
    setPelMask(masks[0]);
    while (!dos::kbhit() && elapsed < runTicks) {
        elapsed = (ticks() + ticksPerDay - start) % ticksPerDay;  // past midnight too
        if (elapsed / stepTicks != step) {
            step = elapsed / stepTicks;
            setPelMask(masks[step % std::size(masks)]);
        }
    }
    while (dos::kbhit()) dos::getch();
    setPelMask(saved);
    bgi::closegraph();
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    return pc::run(detect, argc, argv,
                   "Asks the video BIOS for a VGA, then shows the sixteen colours through\n"
                   "PEL masks that change with the BIOS's clock. A key ends it, or ten seconds.");
}
