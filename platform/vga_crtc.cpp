// The CRT controller, 0x3D4 index / 0x3D5 data (the colour addresses that
// Miscellaneous Output bit 0 = 1 selects; the adapter is wired as colour).
// Registers 0x00-0x18 are kept as written; the scan-out uses the start
// address and the offset.
#include "vga_units.h"

namespace pc {

namespace {

constexpr uint8_t crtcOverflow = 0x07;
constexpr uint8_t crProtectBit = 0x80;          // CR 0x11 bit 7
constexpr uint8_t crLastProtected = 0x07;
constexpr uint8_t overflowLineCompare8 = 0x10;  // CR 7 bit 4 stays writable

}  // namespace

void crtcOut(Crtc& cr, uint16_t port, uint8_t value) {
    if (port == crtcIndexPort) {
        cr.index = value;
        return;
    }
    if (cr.index >= crtcRegisterCount) return;
    uint8_t& reg = cr.regs[cr.index];
    const bool isProtected = (cr.regs[crtcVerticalRetraceEnd] & crProtectBit) != 0 &&
                             cr.index <= crLastProtected;
    if (!isProtected) {
        reg = value;
    } else if (cr.index == crtcOverflow) {
        // Line compare bit 8 is exempt from the protection.
        reg = static_cast<uint8_t>((reg & ~overflowLineCompare8) | (value & overflowLineCompare8));
    }
}

uint8_t crtcIn(const Crtc& cr, uint16_t port) {
    if (port == crtcIndexPort) return cr.index;
    return cr.index < crtcRegisterCount ? cr.regs[cr.index] : 0xFF;
}

uint16_t vgaStartAddress(const Vga& vga) {
    return static_cast<uint16_t>(vga.crtc.regs[crtcStartAddressHigh] << 8 |
                                 vga.crtc.regs[crtcStartAddressLow]);
}

uint16_t vgaLineBytes(const Vga& vga) {
    return static_cast<uint16_t>(2 * vga.crtc.regs[crtcOffset]);
}

}  // namespace pc
