// The Sequencer, 0x3C4 index / 0x3C5 data. Of its registers only the Map
// Mask (SR 2) acts on the model: it picks the planes a CPU write reaches.
// Clocking Mode bit 5 (Screen Disable) blanks the picture in the scan-out.
#include "vga_units.h"

namespace pc {

namespace {

constexpr uint8_t srReset = 0x00;
constexpr uint8_t srClockingMode = 0x01;
constexpr uint8_t srMapMask = 0x02;
constexpr uint8_t srCharacterMapSelect = 0x03;
constexpr uint8_t srMemoryMode = 0x04;

// Register `index`, or null for an index the Sequencer does not decode.
template <class Unit>
auto registerAt(Unit& sr, uint8_t index) -> decltype(&sr.reset) {
    switch (index) {
    case srReset: return &sr.reset;
    case srClockingMode: return &sr.clockingMode;
    case srMapMask: return &sr.mapMask;
    case srCharacterMapSelect: return &sr.characterMapSelect;
    case srMemoryMode: return &sr.memoryMode;
    default: return nullptr;
    }
}

// The bits each register implements; the others read back as 0.
uint8_t implementedBits(uint8_t index) {
    switch (index) {
    case srReset: return 0x03;
    case srClockingMode: return 0x3D;
    case srMapMask: return 0x0F;
    case srCharacterMapSelect: return 0x3F;
    case srMemoryMode: return 0x0E;
    default: return 0x00;
    }
}

}  // namespace

void sequencerOut(Sequencer& sr, uint16_t port, uint8_t value) {
    if (port == sequencerIndexPort) {
        sr.index = value;
        return;
    }
    if (uint8_t* reg = registerAt(sr, sr.index)) *reg = value & implementedBits(sr.index);
}

uint8_t sequencerIn(const Sequencer& sr, uint16_t port) {
    if (port == sequencerIndexPort) return sr.index;
    const uint8_t* reg = registerAt(sr, sr.index);
    return reg ? *reg : 0xFF;
}

}  // namespace pc
