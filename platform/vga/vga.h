// The VGA adapter: display memory, the four latches and the register units
// (Sequencer, Graphics Controller, Attribute Controller, CRT controller, DAC)
// behind their I/O ports. Each unit's state is one record whose fields carry
// the register names of the VGA's register reference; the bits of a register are
// named beside its field, the register indexes in a namespace per unit.
#pragma once

#include <array>
#include <cstdint>

namespace pc {

// I/O ports of a colour VGA (Miscellaneous Output bit 0 = 1 puts the CRTC at 0x3Dx).
inline constexpr uint16_t attributeAddressDataPort = 0x3C0;  // write: index, then data (flip-flop)
inline constexpr uint16_t attributeDataReadPort = 0x3C1;     // read: data of the current index
inline constexpr uint16_t miscOutputWritePort = 0x3C2;       // write: Miscellaneous Output
inline constexpr uint16_t inputStatus0Port = 0x3C2;          // read: Input Status 0
inline constexpr uint16_t sequencerIndexPort = 0x3C4;
inline constexpr uint16_t sequencerDataPort = 0x3C5;
inline constexpr uint16_t pelMaskPort = 0x3C6;        // DAC PEL mask
inline constexpr uint16_t dacReadIndexPort = 0x3C7;   // write: read index; read: DAC state
inline constexpr uint16_t dacWriteIndexPort = 0x3C8;  // write: write index; read: write index
inline constexpr uint16_t dacDataPort = 0x3C9;        // red, green, blue in turn
inline constexpr uint16_t featureControlReadPort = 0x3CA;
inline constexpr uint16_t miscOutputReadPort = 0x3CC;
inline constexpr uint16_t graphicsIndexPort = 0x3CE;
inline constexpr uint16_t graphicsDataPort = 0x3CF;
inline constexpr uint16_t crtcIndexPort = 0x3D4;
inline constexpr uint16_t crtcDataPort = 0x3D5;
inline constexpr uint16_t inputStatus1Port = 0x3DA;  // read: retrace status; resets the flip-flop

// Input Status 1 (0x3DA read).
namespace inputStatus1 {
inline constexpr uint8_t displayDisabled = 0x01;  // bit 0: the beam is outside the picture
inline constexpr uint8_t verticalRetrace = 0x08;  // bit 3: the vertical sync pulse
}  // namespace inputStatus1

inline constexpr uint32_t planeSize = 0x10000;  // 64 KB per plane

// The four planes' bytes at one offset as a 32-bit word, plane p in bits 8p
// to 8p + 7 (so the latches): a byte in every plane's lane, and a plane
// selection (bit p for plane p) as 0xFF or 0x00 in each lane.
constexpr uint32_t allPlanes(uint8_t byte) { return byte * 0x01010101u; }
constexpr uint32_t planeSelection(uint8_t planes) {
    return (planes & 1 ? 0x000000FFu : 0u) | (planes & 2 ? 0x0000FF00u : 0u) |
           (planes & 4 ? 0x00FF0000u : 0u) | (planes & 8 ? 0xFF000000u : 0u);
}

// Sequencer register indexes (0x3C4).
namespace sr {
enum : uint8_t { reset, clockingMode, mapMask, characterMapSelect, memoryMode, count };
}

struct Sequencer {
    uint8_t index = 0;
    uint8_t reset = 0;                                // SR 0
    uint8_t clockingMode = 0;                         // SR 1
    static constexpr uint8_t screenDisable = 0x20;    // SR 1 bit 5: the picture is black
    uint8_t mapMask = 0;                              // SR 2: planes a CPU write reaches
    uint8_t characterMapSelect = 0;                   // SR 3
    uint8_t memoryMode = 0;                           // SR 4
    static constexpr uint8_t oddEvenDisabled = 0x04;  // SR 4 bit 2: planar CPU writes
    uint32_t mapMaskPlanes = 0;  // SR 2 as a plane selection, kept by sequencerOut
};

// Graphics Controller register indexes (0x3CE).
namespace gc {
enum : uint8_t {
    setReset,
    enableSetReset,
    colorCompare,
    dataRotate,
    readMapSelect,
    graphicsMode,
    miscellaneous,
    colorDontCare,
    bitMask,
    count
};
}

struct GraphicsController {
    uint8_t index = 0;
    uint8_t setReset = 0;                            // GC 0
    uint8_t enableSetReset = 0;                      // GC 1
    uint8_t colorCompare = 0;                        // GC 2
    uint8_t dataRotate = 0;                          // GC 3
    static constexpr uint8_t rotateCount = 0x07;     // GC 3 bits 0-2
    static constexpr uint8_t functionSelect = 0x18;  // GC 3 bits 3-4: replace, AND, OR, XOR
    static constexpr int functionShift = 3;
    uint8_t readMapSelect = 0;                     // GC 4
    uint8_t graphicsMode = 0;                      // GC 5
    static constexpr uint8_t writeMode = 0x03;     // GC 5 bits 0-1
    static constexpr uint8_t readMode1 = 0x08;     // GC 5 bit 3: colour compare reads
    static constexpr uint8_t oddEvenReads = 0x10;  // GC 5 bit 4: host odd/even reads
    uint8_t miscellaneous = 0;                     // GC 6
    static constexpr uint8_t memoryMap = 0x0C;     // GC 6 bits 2-3: the CPU's window
    uint8_t colorDontCare = 0;                     // GC 7
    uint8_t bitMask = 0;                           // GC 8
    // The masks a display-memory access takes from the registers, as plane
    // words, kept by graphicsOut whenever a register changes: for write mode
    // 0, the planes that take the CPU's byte and the Set/Reset bytes of the
    // others; the Set/Reset colour (write mode 3); the Bit Mask in every
    // lane; Color Compare and Color Don't Care (read mode 1).
    uint32_t cpuPlanes = ~0u, setResetEnabled = 0;
    uint32_t setResetPlanes = 0, bitMaskPlanes = 0;
    uint32_t colorComparePlanes = 0, colorDontCarePlanes = 0;
};

// Attribute Controller register indexes (0x3C0): 0x00-0x0F the palette.
namespace ar {
enum : uint8_t {
    palette0 = 0x00,
    modeControl = 0x10,
    overscanColor,
    colorPlaneEnable,
    horizontalPixelPanning,
    colorSelect,
    count
};
inline constexpr uint8_t paletteCount = 16;
}  // namespace ar

// Attribute Controller at 0x3C0: one port for index and data, told apart by a flip-flop.
struct AttributeController {
    bool dataNext = false;  // flip-flop: false = the next write to 0x3C0 is an index
    uint8_t index = 0;      // bits 0-4 register
    static constexpr uint8_t registerBits = 0x1F;
    static constexpr uint8_t paletteAddressSource =
        0x20;                                         // index bit 5: the display has the palette
    std::array<uint8_t, ar::paletteCount> palette{};  // AR 0x00-0x0F
    uint8_t modeControl = 0;                          // AR 0x10
    static constexpr uint8_t graphicsMode = 0x01;     // AR 0x10 bit 0: graphics, not text
    static constexpr uint8_t blinkEnable = 0x08;  // AR 0x10 bit 3: blink, not background intensity
    static constexpr uint8_t pixelPanningMode =
        0x20;  // AR 0x10 bit 5: no panning below the line compare
    static constexpr uint8_t palette54Select =
        0x80;                                      // AR 0x10 bit 7: DAC bits 4-5 from colour select
    uint8_t overscanColor = 0;                     // AR 0x11
    uint8_t colorPlaneEnable = 0;                  // AR 0x12
    uint8_t horizontalPixelPanning = 0;            // AR 0x13
    static constexpr uint8_t panningShift = 0x07;  // AR 0x13 bits 0-2: pixels shifted left
    uint8_t colorSelect = 0;                       // AR 0x14
};

// CRT controller register indexes (0x3D4).
namespace cr {
enum : uint8_t {
    horizontalTotal,
    horizontalDisplayEnd,
    startHorizontalBlanking,
    endHorizontalBlanking,
    startHorizontalRetrace,
    endHorizontalRetrace,
    verticalTotal,
    overflow,
    presetRowScan,
    maximumScanLine,
    cursorStart,
    cursorEnd,
    startAddressHigh,
    startAddressLow,
    cursorLocationHigh,
    cursorLocationLow,
    verticalRetraceStart,
    verticalRetraceEnd,
    verticalDisplayEnd,
    offset,
    underlineLocation,
    startVerticalBlanking,
    endVerticalBlanking,
    modeControl,
    lineCompare,
    count
};
}

struct Crtc {
    uint8_t index = 0;
    uint8_t horizontalTotal = 0;          // CR 0x00
    uint8_t horizontalDisplayEnd = 0;     // CR 0x01
    uint8_t startHorizontalBlanking = 0;  // CR 0x02
    uint8_t endHorizontalBlanking = 0;    // CR 0x03
    uint8_t startHorizontalRetrace = 0;   // CR 0x04
    uint8_t endHorizontalRetrace = 0;     // CR 0x05
    uint8_t verticalTotal = 0;            // CR 0x06
    uint8_t overflow = 0;                 // CR 0x07: bit 8 (and 9) of the vertical counts
    static constexpr uint8_t verticalDisplayEnd8 = 0x02;  // CR 7 bit 1: vertical display end bit 8
    static constexpr uint8_t lineCompare8 =
        0x10;  // CR 7 bit 4: line compare bit 8, never protected
    static constexpr uint8_t verticalDisplayEnd9 = 0x40;  // CR 7 bit 6: vertical display end bit 9
    uint8_t presetRowScan = 0;                            // CR 0x08
    static constexpr uint8_t startingRowScan = 0x1F;      // CR 8 bits 0-4 (5-6: byte panning)
    uint8_t maximumScanLine = 0;                          // CR 0x09
    static constexpr uint8_t scanLinesPerRow = 0x1F;  // CR 9 bits 0-4: scans of each row, minus 1
    static constexpr uint8_t lineCompare9 = 0x40;     // CR 9 bit 6: line compare bit 9
    static constexpr uint8_t doubleScan = 0x80;       // CR 9 bit 7: every scan line twice
    uint8_t cursorStart = 0;                          // CR 0x0A
    uint8_t cursorEnd = 0;                            // CR 0x0B
    uint8_t startAddressHigh = 0;                     // CR 0x0C
    uint8_t startAddressLow = 0;                      // CR 0x0D
    uint8_t cursorLocationHigh = 0;                   // CR 0x0E
    uint8_t cursorLocationLow = 0;                    // CR 0x0F
    uint8_t verticalRetraceStart = 0;                 // CR 0x10
    uint8_t verticalRetraceEnd = 0;                   // CR 0x11
    static constexpr uint8_t protectRegisters0To7 = 0x80;  // CR 0x11 bit 7
    uint8_t verticalDisplayEnd = 0;                        // CR 0x12
    uint8_t offset = 0;                 // CR 0x13: line width in units of two bytes
    uint8_t underlineLocation = 0;      // CR 0x14
    uint8_t startVerticalBlanking = 0;  // CR 0x15
    uint8_t endVerticalBlanking = 0;    // CR 0x16
    uint8_t modeControl = 0;            // CR 0x17
    uint8_t lineCompare = 0;            // CR 0x18
};

// The DAC: 256 colour registers of three 6-bit components.
struct Dac {
    std::array<std::array<uint8_t, 3>, 256> rgb{};
    uint8_t writeIndex = 0;
    uint8_t readIndex = 0;
    uint8_t writeComponent = 0;  // 0 red, 1 green, 2 blue
    uint8_t readComponent = 0;
    std::array<uint8_t, 3> pendingWrite{};  // an entry changes when its blue arrives
    bool readMode = false;  // DAC state (0x3C7 read): last index written was the read index
    uint8_t pelMask = 0xFF;
};

// Registers are written through vgaOut, as the CPU writes them: the masks a
// unit expands from its registers follow those writes only.
struct Vga {
    std::array<std::array<uint8_t, planeSize>, 4> planes{};
    uint32_t latches = 0;  // plane p in bits 8p..8p+7
    uint8_t miscOutput = 0;
    Sequencer sequencer;
    GraphicsController graphics;
    AttributeController attribute;
    Crtc crtc;
    Dac dac;
};

// Power-on state: all registers and display memory zero, PEL mask 0xFF.
void vgaReset(Vga& vga);

// The offset within display memory of the CPU's physical address `physical`
// (0xA0000-0xBFFFF), as Memory Map Select (GC 6 bits 2-3) maps it: 128 KB at
// 0xA0000, 64 KB at 0xA0000, 32 KB at 0xB0000 or 32 KB at 0xB8000; -1 for an
// address outside the map, which the adapter does not answer.
int32_t vgaMemoryOffset(const Vga& vga, uint32_t physical);

// A CPU read of display memory at `offset`: loads all four latches and
// returns the byte by the read mode of GC 5 bit 3. With odd/even reads
// (GC 5 bit 4) the address's bit 0 picks plane 0 or 1 (2 or 3 by Read Map
// Select bit 1), and the planes are read at the address with bit 0 clear.
uint8_t vgaReadMemory(Vga& vga, uint16_t offset);

// A CPU write of display memory: write modes 0-3 of GC 5 bits 0-1 through
// rotate, set/reset, logical function and bit mask, into the planes of SR 2.
// With odd/even writes (SR 4 bit 2 clear) an even address reaches only planes
// 0 and 2, an odd one only 1 and 3, at the address with bit 0 clear. Returns
// the bits of display memory that changed, plane p in bits 8p to 8p + 7.
uint32_t vgaWriteMemory(Vga& vga, uint16_t offset, uint8_t value);

// What a port write changed of what the scan-out reads: nothing; a register
// taken only once a frame (the start address, CR 0x0C/0x0D, at the start of
// the vertical retrace and the pixel panning, AR 0x13, at its end); one that
// the lines are made from as they are scanned; or one of those that also
// shapes the display's timing (the clocks, the horizontal and vertical counts).
enum class PictureChange : uint8_t { none, latched, lines, timing };

// Byte port accesses. `inputStatus1` supplies the retrace bits of 0x3DA
// (from the display timing), since the adapter itself keeps no clock.
PictureChange vgaOut(Vga& vga, uint16_t port, uint8_t value);
uint8_t vgaIn(Vga& vga, uint16_t port, uint8_t inputStatus1);

// Start address (CR 0x0C/0x0D) and line width in bytes (CR 0x13 × 2).
uint16_t vgaStartAddress(const Vga& vga);
uint16_t vgaLineBytes(const Vga& vga);

// The vertical counts of the CRT controller, in scan lines from the top:
// the last line that shows display memory (Vertical Display End, CR 0x12 with
// CR 7 bits 1 and 6), the line after which the picture restarts at offset 0
// (Line Compare, CR 0x18 with CR 7 bit 4 and CR 9 bit 6), and how many scan
// lines show each row of display memory (CR 9 bits 0-4 plus 1, doubled by bit 7).
uint16_t vgaVerticalDisplayEnd(const Vga& vga);
uint16_t vgaLineCompare(const Vga& vga);
uint16_t vgaScanLinesPerRow(const Vga& vga);

}  // namespace pc
