// The register units of the VGA adapter as vgaOut/vgaIn reach them: each
// takes the byte ports of its own unit, and a write says what it changed of
// what the scan-out reads. Each indexed unit describes its registers in one
// table, indexed by the register's index.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "vga/vga.h"

namespace pc {

// One register: where the unit's record keeps it, the bits the adapter
// implements (the others read back as 0), and how a change reaches the
// picture.
template <class Unit>
struct RegisterEntry {
    uint8_t Unit::*field;
    uint8_t implemented;
    PictureChange reach;
};

// The entry of register `index` in a unit's table, or null for an index the
// unit does not decode.
template <class Unit, std::size_t count>
const RegisterEntry<Unit>* entryAt(const std::array<RegisterEntry<Unit>, count>& table,
                                   uint8_t index) {
    return index < count ? &table[index] : nullptr;
}

// 0x3C4 index, 0x3C5 data.
PictureChange sequencerOut(Sequencer& sr, uint16_t port, uint8_t value);
uint8_t sequencerIn(const Sequencer& sr, uint16_t port);

// 0x3CE index, 0x3CF data.
PictureChange graphicsOut(GraphicsController& gc, uint16_t port, uint8_t value);
uint8_t graphicsIn(const GraphicsController& gc, uint16_t port);

// 0x3C0 index/data through the flip-flop; 0x3C0 read gives the index, 0x3C1 the data.
PictureChange attributeOut(AttributeController& ar, uint8_t value);
uint8_t attributeIn(const AttributeController& ar, uint16_t port);
void attributeResetFlipFlop(AttributeController& ar);

// 0x3D4 index, 0x3D5 data.
PictureChange crtcOut(Crtc& cr, uint16_t port, uint8_t value);
uint8_t crtcIn(const Crtc& cr, uint16_t port);

// 0x3C6 PEL mask, 0x3C7 read index / DAC state, 0x3C8 write index, 0x3C9 data.
// A data read moves the read position, hence the non-const record.
PictureChange dacOut(Dac& dac, uint16_t port, uint8_t value);
uint8_t dacIn(Dac& dac, uint16_t port);

// Stores `value` under the implemented bits into reg; true if it changed.
inline bool storeRegister(uint8_t& reg, uint8_t value, uint8_t implemented) {
    const uint8_t old = reg;
    reg = value & implemented;
    return reg != old;
}

}  // namespace pc
