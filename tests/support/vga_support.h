// Helpers for the VGA chip tests: a power-on adapter on the heap and its
// registers programmed through the I/O ports as a program would.
#pragma once

#include <cstdint>
#include <memory>

#include "vga/vga.h"
#include "vga/vga_units.h"

namespace vgatest {

inline void writeIndexed(pc::Vga& vga, uint16_t indexPort, uint8_t index, uint8_t value) {
    pc::vgaOut(vga, indexPort, index);
    pc::vgaOut(vga, static_cast<uint16_t>(indexPort + 1), value);
}

// A power-on adapter with planar CPU addressing, as the graphics modes set
// it (SR 4 = 0x06: odd/even off; power-on's 0 would pair the planes).
inline std::unique_ptr<pc::Vga> newVga() {
    auto vga = std::make_unique<pc::Vga>();
    pc::vgaReset(*vga);
    writeIndexed(*vga, pc::sequencerIndexPort, 0x04, 0x06);
    return vga;
}

inline uint8_t readIndexed(pc::Vga& vga, uint16_t indexPort, uint8_t index) {
    pc::vgaOut(vga, indexPort, index);
    return pc::vgaIn(vga, static_cast<uint16_t>(indexPort + 1), 0);
}

inline void setGc(pc::Vga& vga, uint8_t index, uint8_t value) {
    writeIndexed(vga, pc::graphicsIndexPort, index, value);
}

inline void setMapMask(pc::Vga& vga, uint8_t planes) {
    writeIndexed(vga, pc::sequencerIndexPort, 0x02, planes);
}

// Attribute register write: reading 0x3DA first puts the flip-flop at "index".
inline void setAr(pc::Vga& vga, uint8_t index, uint8_t value) {
    pc::vgaIn(vga, pc::inputStatus1Port, 0);
    pc::vgaOut(vga, pc::attributeAddressDataPort, index);
    pc::vgaOut(vga, pc::attributeAddressDataPort, value);
}

// The timing and layout of the 640 x 480 mode: the 25 MHz clock (Misc Output
// 0xE3), 8-dot characters (SR 1 = 0x01), 100 characters a line of which 80
// shown (CR 0 = 0x5F, CR 1 = 0x4F), 525 lines with the retrace at 490 (CR 6
// = 0x0B, CR 0x10 = 0xEA, CR 0x11 = 0x0C), byte addressing (CR 0x17 =
// 0xE3); Overflow 0x3E, Maximum Scan Line 0x40, Vertical Display End 0xDF,
// Line Compare 0xFF (480 lines shown, each row once, no split), 80 bytes a line.
inline void setMode12Layout(pc::Vga& vga) {
    pc::vgaOut(vga, pc::miscOutputWritePort, 0xE3);
    writeIndexed(vga, pc::sequencerIndexPort, 0x01, 0x01);
    writeIndexed(vga, pc::crtcIndexPort, 0x00, 0x5F);
    writeIndexed(vga, pc::crtcIndexPort, 0x01, 0x4F);
    writeIndexed(vga, pc::crtcIndexPort, 0x06, 0x0B);
    writeIndexed(vga, pc::crtcIndexPort, 0x10, 0xEA);
    writeIndexed(vga, pc::crtcIndexPort, 0x11, 0x0C);
    writeIndexed(vga, pc::crtcIndexPort, 0x17, 0xE3);
    writeIndexed(vga, pc::crtcIndexPort, 0x07, 0x3E);
    writeIndexed(vga, pc::crtcIndexPort, 0x09, 0x40);
    writeIndexed(vga, pc::crtcIndexPort, 0x12, 0xDF);
    writeIndexed(vga, pc::crtcIndexPort, 0x13, 0x28);
    writeIndexed(vga, pc::crtcIndexPort, 0x18, 0xFF);
}

// CRT controller register `index` as the CPU reads it back.
inline uint8_t crtcRegister(const pc::Vga& vga, uint8_t index) {
    pc::Crtc crtc = vga.crtc;
    crtc.index = index;
    return pc::crtcIn(crtc, pc::crtcDataPort);
}

// The plane bytes at `offset`, set directly in display memory.
inline void putPlanes(pc::Vga& vga, uint16_t offset, const uint8_t (&bytes)[4]) {
    for (int p = 0; p < 4; ++p) vga.planes[p][offset] = bytes[p];
}

}  // namespace vgatest
