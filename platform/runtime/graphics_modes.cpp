// The VGA driver's modes and pages: opening graphics through the video
// BIOS's mode set, the modes' names and ranges, detection through the
// video BIOS, and the pages, drawn on by offset and shown by the CRT
// controller's start address.
#include <cstdint>

#include "bgi.h"
#include "bios/video_bios.h"
#include "dos.h"
#include "machine/bus.h"
#include "machine/machine.h"
#include "runtime/graphics_library.h"
#include "vga/memory_map.h"
#include "vga/vga.h"

namespace {

using pc::bdaCrtcPort;
using pc::bdaVideoMode;

pc::GraphicsLibrary& state() { return pc::graphicsLibrary(); }

uint8_t biosMode() { return dos::peekb(pc::biosDataSegment, bdaVideoMode); }

void setBiosMode(uint8_t mode) { dos::int86(0x10, mode); }

bool validMode(int16_t mode) { return mode >= bgi::VGALO && mode <= bgi::VGAHI; }

// The mode set of a driver's mode; false when the BIOS did not take it.
bool enterMode(int16_t mode) {
    const uint8_t wanted = pc::graphicsModes[static_cast<size_t>(mode)].biosMode;
    setBiosMode(wanted);
    if (biosMode() != wanted) return false;
    pc::GraphicsLibrary& g = state();
    g.mode = mode;
    g.inGraphicsMode = true;
    g.activePage = g.visualPage = 0;  // the mode set's start address is 0
    return true;
}

// Video BIOS AX = 0x1A00: AL = 0x1A when the service is there, BL the active
// display: 7 a VGA with a mono display, 8 with a colour one.
bool vgaPresent() {
    const dos::Regs regs = dos::int86(0x10, 0x1A00);
    const uint8_t display = dos::lo(regs.bx);
    return dos::lo(regs.ax) == 0x1A && (display == 7 || display == 8);
}

bool validPage(int16_t page) { return page >= 0 && page < pc::currentGraphicsMode().pages; }

}  // namespace

namespace pc {

GraphicsLibrary& graphicsLibrary() { return powerOnState<GraphicsLibrary>(); }

}  // namespace pc

namespace bgi {

void EGAVGA_driver() {}

int16_t registerbgidriver(void (*driver)()) {
    if (driver != EGAVGA_driver) {
        pc::graphicsRefuse(grInvalidDriver);
        return grInvalidDriver;
    }
    state().driverRegistered = true;
    return VGA;
}

void detectgraph(int16_t* graphdriver, int16_t* graphmode) {
    if (!vgaPresent()) {
        pc::graphicsRefuse(*graphdriver = grNotDetected);
        return;
    }
    *graphdriver = VGA;
    *graphmode = VGAHI;
}

void initgraph(int16_t* graphdriver, int16_t* graphmode, const char*) {
    pc::GraphicsLibrary& g = state();
    if (!g.driverRegistered) {
        pc::graphicsRefuse(*graphdriver = grFileNotFound);  // no driver file on the driver path
        return;
    }
    if (*graphdriver == DETECT) {
        detectgraph(graphdriver, graphmode);
        if (*graphdriver < 0) return;
    } else if (*graphdriver != VGA) {
        pc::graphicsRefuse(*graphdriver = grInvalidDriver);
        return;
    }
    if (!validMode(*graphmode)) {
        pc::graphicsRefuse(*graphdriver = grInvalidMode);
        return;
    }
    if (!g.initialized) g.modeBefore = biosMode();
    if (!enterMode(*graphmode)) {  // the BIOS lacks it and left the display as it was
        pc::graphicsRefuse(*graphdriver = grInvalidMode);
        return;
    }
    g.initialized = true;
    pc::resetGraphicsSettings();
    g.result = grOk;
}

void closegraph() {
    pc::GraphicsLibrary& g = state();
    setBiosMode(g.initialized ? g.modeBefore : 0x03);
    g.initialized = g.inGraphicsMode = false;
}

void setgraphmode(int16_t mode) {
    if (!state().initialized) return pc::graphicsRefuse(grNoInitGraph);
    if (!validMode(mode) || !enterMode(mode)) return pc::graphicsRefuse(grInvalidMode);
    pc::resetGraphicsSettings();
}

int16_t getgraphmode() {
    if (!state().initialized) pc::graphicsRefuse(grNoInitGraph);
    return state().mode;
}

void restorecrtmode() {
    if (!state().initialized) return pc::graphicsRefuse(grNoInitGraph);
    setBiosMode(state().modeBefore);
    state().inGraphicsMode = false;
}

int16_t getmaxmode() { return VGAHI; }

const char* getmodename(int16_t mode_number) {
    if (!validMode(mode_number)) {
        pc::graphicsRefuse(grInvalidMode);
        return "";
    }
    return pc::graphicsModes[static_cast<size_t>(mode_number)].name;
}

const char* getdrivername() { return "EGAVGA"; }

void getmoderange(int16_t graphdriver, int16_t* lomode, int16_t* himode) {
    const bool known = graphdriver == VGA || (graphdriver == CURRENT_DRIVER && state().initialized);
    *lomode = known ? VGALO : -1;
    *himode = known ? VGAHI : -1;
}

void setactivepage(int16_t page) {
    if (!validPage(page)) return pc::graphicsRefuse(grError);
    state().activePage = static_cast<uint8_t>(page);
}

// CR 0x0C / 0x0D, Start Address High / Low: the byte the picture starts
// from, taken at the next vertical retrace.
void setvisualpage(int16_t page) {
    if (!validPage(page)) return pc::graphicsRefuse(grError);
    state().visualPage = static_cast<uint8_t>(page);
    if (!pc::graphicsReady()) return;
    const auto start = static_cast<uint16_t>(page * pc::currentGraphicsMode().pageSize);
    const uint16_t crtc = dos::peek(pc::biosDataSegment, bdaCrtcPort);
    pc::writeIndexed(crtc, pc::cr::startAddressHigh, dos::hi(start));
    pc::writeIndexed(crtc, pc::cr::startAddressLow, dos::lo(start));
}

int16_t getmaxx() { return pc::graphicsWidth - 1; }
int16_t getmaxy() { return static_cast<int16_t>(pc::currentGraphicsMode().height - 1); }

}  // namespace bgi
