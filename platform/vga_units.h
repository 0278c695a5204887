// The register units of the VGA adapter as vgaOut/vgaIn reach them: each
// takes the byte ports of its own unit.
#pragma once

#include <cstdint>

#include "vga.h"

namespace pc {

// 0x3C4 index, 0x3C5 data.
void sequencerOut(Sequencer& sr, uint16_t port, uint8_t value);
uint8_t sequencerIn(const Sequencer& sr, uint16_t port);

// 0x3CE index, 0x3CF data.
void graphicsOut(GraphicsController& gc, uint16_t port, uint8_t value);
uint8_t graphicsIn(const GraphicsController& gc, uint16_t port);

// 0x3C0 index/data through the flip-flop; 0x3C0 read gives the index, 0x3C1 the data.
void attributeOut(AttributeController& ar, uint8_t value);
uint8_t attributeIn(const AttributeController& ar, uint16_t port);
void attributeResetFlipFlop(AttributeController& ar);

// 0x3D4 index, 0x3D5 data.
void crtcOut(Crtc& cr, uint16_t port, uint8_t value);
uint8_t crtcIn(const Crtc& cr, uint16_t port);

// 0x3C6 PEL mask, 0x3C7 read index / DAC state, 0x3C8 write index, 0x3C9 data.
// A data read moves the read position, hence the non-const record.
void dacOut(Dac& dac, uint16_t port, uint8_t value);
uint8_t dacIn(Dac& dac, uint16_t port);

}  // namespace pc
