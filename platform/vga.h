// The VGA adapter: display memory, the four latches and the register units
// (Sequencer, Graphics Controller, Attribute Controller, CRT controller, DAC)
// behind their I/O ports. Each unit's state is one record whose fields carry
// the register names of the IBM VGA reference.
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
inline constexpr uint16_t pelMaskPort = 0x3C6;               // DAC PEL mask
inline constexpr uint16_t dacReadIndexPort = 0x3C7;          // write: read index; read: DAC state
inline constexpr uint16_t dacWriteIndexPort = 0x3C8;         // write: write index; read: write index
inline constexpr uint16_t dacDataPort = 0x3C9;               // red, green, blue in turn
inline constexpr uint16_t featureControlReadPort = 0x3CA;
inline constexpr uint16_t miscOutputReadPort = 0x3CC;
inline constexpr uint16_t graphicsIndexPort = 0x3CE;
inline constexpr uint16_t graphicsDataPort = 0x3CF;
inline constexpr uint16_t crtcIndexPort = 0x3D4;
inline constexpr uint16_t crtcDataPort = 0x3D5;
inline constexpr uint16_t inputStatus1Port = 0x3DA;          // read: retrace status; resets the flip-flop

inline constexpr uint32_t planeSize = 0x10000;  // 64 KB per plane

// Sequencer registers, indexes 0-4 at 0x3C4/0x3C5.
struct Sequencer {
    uint8_t index = 0;
    uint8_t reset = 0;               // SR 0
    uint8_t clockingMode = 0;        // SR 1
    uint8_t mapMask = 0;             // SR 2: planes a CPU write reaches
    uint8_t characterMapSelect = 0;  // SR 3
    uint8_t memoryMode = 0;          // SR 4
};

// Graphics Controller registers, indexes 0-8 at 0x3CE/0x3CF.
struct GraphicsController {
    uint8_t index = 0;
    uint8_t setReset = 0;        // GC 0
    uint8_t enableSetReset = 0;  // GC 1
    uint8_t colorCompare = 0;    // GC 2
    uint8_t dataRotate = 0;      // GC 3: bits 0-2 rotate count, bits 3-4 logical function
    uint8_t readMapSelect = 0;   // GC 4
    uint8_t graphicsMode = 0;    // GC 5: bits 0-1 write mode, bit 3 read mode
    uint8_t miscellaneous = 0;   // GC 6
    uint8_t colorDontCare = 0;   // GC 7
    uint8_t bitMask = 0;         // GC 8
};

// Attribute Controller at 0x3C0: one port for index and data, told apart by a flip-flop.
struct AttributeController {
    bool dataNext = false;         // flip-flop: false = the next write to 0x3C0 is an index
    uint8_t index = 0;             // bits 0-4 register, bit 5 palette address source (display on)
    std::array<uint8_t, 16> palette{};  // AR 0x00-0x0F
    uint8_t modeControl = 0;            // AR 0x10
    uint8_t overscanColor = 0;          // AR 0x11
    uint8_t colorPlaneEnable = 0;       // AR 0x12
    uint8_t horizontalPixelPanning = 0; // AR 0x13
    uint8_t colorSelect = 0;            // AR 0x14
};

// CRT controller registers 0x00-0x18 at 0x3D4/0x3D5.
inline constexpr uint8_t crtcPresetRowScan = 0x08;
inline constexpr uint8_t crtcStartAddressHigh = 0x0C;
inline constexpr uint8_t crtcStartAddressLow = 0x0D;
inline constexpr uint8_t crtcVerticalRetraceEnd = 0x11;  // bit 7 write-protects CR 0-7
inline constexpr uint8_t crtcOffset = 0x13;              // line width in units of two bytes
inline constexpr uint8_t crtcRegisterCount = 0x19;

struct Crtc {
    uint8_t index = 0;
    std::array<uint8_t, crtcRegisterCount> regs{};
};

// The DAC: 256 colour registers of three 6-bit components.
struct Dac {
    std::array<std::array<uint8_t, 3>, 256> rgb{};
    uint8_t writeIndex = 0;
    uint8_t readIndex = 0;
    uint8_t writeComponent = 0;            // 0 red, 1 green, 2 blue
    uint8_t readComponent = 0;
    std::array<uint8_t, 3> pendingWrite{};  // an entry changes when its blue arrives
    bool readMode = false;                 // DAC state (0x3C7 read): last index written was the read index
    uint8_t pelMask = 0xFF;
};

struct Vga {
    std::array<std::array<uint8_t, planeSize>, 4> planes{};
    uint32_t latches = 0;   // plane p in bits 8p..8p+7
    uint8_t miscOutput = 0;
    Sequencer sequencer;
    GraphicsController graphics;
    AttributeController attribute;
    Crtc crtc;
    Dac dac;
};

// Power-on state: all registers and display memory zero, PEL mask 0xFF.
void vgaReset(Vga& vga);

// A CPU read of display memory at `offset` (segment 0xA000): loads all four
// latches and returns the byte by the read mode of GC 5 bit 3.
uint8_t vgaReadMemory(Vga& vga, uint16_t offset);

// A CPU write of display memory: write modes 0-3 of GC 5 bits 0-1 through
// rotate, set/reset, logical function and bit mask, into the planes of SR 2.
void vgaWriteMemory(Vga& vga, uint16_t offset, uint8_t value);

// Byte port accesses. `inputStatus1` supplies the retrace bits of 0x3DA (from
// the display timing), since the adapter itself keeps no clock.
void vgaOut(Vga& vga, uint16_t port, uint8_t value);
uint8_t vgaIn(Vga& vga, uint16_t port, uint8_t inputStatus1);

// Start address (CR 0x0C/0x0D) and line width in bytes (CR 0x13 × 2).
uint16_t vgaStartAddress(const Vga& vga);
uint16_t vgaLineBytes(const Vga& vga);

}  // namespace pc
