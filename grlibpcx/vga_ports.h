// The PC as the library programs it, in the numbers a DOS program uses: the
// VGA's ports and register indexes, the BIOS data area, display memory and
// the software interrupts, with the few helpers every such program writes.
// Private to the library's sources and the programs of this tree; not
// installed.
#pragma once

#include <cstdint>

#include "dos.h"

namespace grlibpcx {

inline constexpr uint16_t biosDataSegment = 0x0040;
inline constexpr uint16_t displaySegment = 0xA000;

// BIOS data area fields.
inline constexpr uint16_t bdaColumns = 0x4A;  // word: bytes per display line in graphics modes
inline constexpr uint16_t bdaCrtcPort =
    0x63;  // word: CRTC index port; Input Status 1 is 6 above it
inline constexpr uint16_t bdaPageSize = 0x4C;    // word: bytes of one display page
inline constexpr uint16_t bdaRows = 0x84;        // byte: text rows - 1
inline constexpr uint16_t bdaCharHeight = 0x85;  // byte (of a word): scan lines of a character

inline constexpr uint16_t sequencerIndexPort = 0x3C4;  // data at 0x3C5
inline constexpr uint8_t srMapMask = 0x02;             // SR 2: the planes a write reaches

inline constexpr uint16_t dacWriteIndexPort = 0x3C8;  // the DAC register the data port writes next
inline constexpr uint16_t dacDataPort = 0x3C9;        // red, green, blue in turn, 6 bits each

inline constexpr uint16_t graphicsIndexPort = 0x3CE;
inline constexpr uint16_t graphicsDataPort = 0x3CF;
inline constexpr uint8_t gcSetReset = 0x00;
inline constexpr uint8_t gcEnableSetReset = 0x01;
inline constexpr uint8_t gcDataRotate = 0x03;    // bits 0-2 rotate count, bits 3-4 logical function
inline constexpr uint8_t gcGraphicsMode = 0x05;  // bits 0-1 write mode
inline constexpr uint8_t gcBitMask = 0x08;
inline constexpr uint8_t gcWriteMode0 = 0x00;  // GC 5: the CPU's data through the write pipeline
inline constexpr uint8_t gcWriteMode1 = 0x01;  // GC 5: every plane stores its latch
inline constexpr uint8_t gcFunctionReplace = 0x00;  // GC 3 bits 3-4 = 0: the data as it is
inline constexpr uint8_t gcFunctionOr = 0x10;  // GC 3 bits 3-4 = 2: the data ORed with the latches
inline constexpr uint8_t gcAllPlanes = 0x0F;   // GC 1: every plane takes its data from Set/Reset

// A Graphics Controller register: its index to port 0x3CE, then its value to 0x3CF.
inline void writeGraphics(uint8_t index, uint8_t value) {
    dos::outportb(graphicsIndexPort, index);
    dos::outportb(graphicsDataPort, value);
}

// CRT controller registers, written as one 16-bit write: index low, value high.
inline constexpr uint8_t crPresetRowScan = 0x08;
inline constexpr uint8_t crStartAddressHigh = 0x0C;
inline constexpr uint8_t crStartAddressLow = 0x0D;
inline constexpr uint8_t crOffset = 0x13;  // line width in units of two bytes

// Attribute Controller: index and data through one port, told apart by a
// flip-flop that a read of Input Status 1 sets to "index".
inline constexpr uint16_t attributePort = 0x3C0;
inline constexpr uint8_t arPaletteAddressSource =
    0x20;  // index bit 5: the display keeps the palette
inline constexpr uint8_t arHorizontalPixelPanning = 0x13;

inline constexpr uint16_t inputStatus1FromCrtc = 6;  // Input Status 1 = CRTC index port + 6
inline constexpr uint8_t verticalRetrace = 0x08;     // Input Status 1 bit 3
inline constexpr uint8_t displayDisabled =
    0x01;  // Input Status 1 bit 0: the beam is outside the picture

// The CRT controller's index port as the BIOS keeps it (0x3D4 on a colour
// adapter), and Input Status 1 beside it.
inline uint16_t crtcPort() { return dos::peek(biosDataSegment, bdaCrtcPort); }
inline uint16_t inputStatus1Port() {
    return static_cast<uint16_t>(crtcPort() + inputStatus1FromCrtc);
}

// Polls Input Status 1 at `status` until bit 3 (vertical retrace) reads `state`.
inline void waitRetrace(uint16_t status, bool state) {
    while (((dos::inportb(status) & verticalRetrace) != 0) != state) {
    }
}

// The start of the next vertical retrace: any retrace under way ends first.
inline void waitRetraceStart(uint16_t status) {
    waitRetrace(status, false);
    waitRetrace(status, true);
}

inline constexpr int videoInterrupt = 0x10;
inline constexpr int mouseInterrupt = 0x33;

}  // namespace grlibpcx
