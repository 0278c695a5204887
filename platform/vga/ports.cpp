// The adapter's byte I/O ports: each one goes to its register unit.
// Miscellaneous Output is written at 0x3C2 and read back at 0x3CC; reading
// Input Status 1 (0x3DA) also sets the attribute flip-flop to "index".
#include "vga/vga_units.h"

namespace pc {

void vgaReset(Vga& vga) {
    for (auto& plane : vga.planes) plane.fill(0);
    vga.latches = 0;
    vga.miscOutput = 0;
    vga.sequencer = Sequencer{};
    vga.graphics = GraphicsController{};
    vga.attribute = AttributeController{};
    vga.crtc = Crtc{};
    vga.dac = Dac{};
}

// Miscellaneous Output selects the dot clock (bits 2-3), which shapes the
// timing; its sync polarities and the other bits shape no picture here.
PictureChange vgaOut(Vga& vga, uint16_t port, uint8_t value) {
    switch (port) {
    case attributeAddressDataPort: return attributeOut(vga.attribute, value);
    case miscOutputWritePort:
        if (vga.miscOutput == value) return PictureChange::none;
        vga.miscOutput = value;
        return PictureChange::timing;
    case sequencerIndexPort:
    case sequencerDataPort: return sequencerOut(vga.sequencer, port, value);
    case pelMaskPort:
    case dacReadIndexPort:
    case dacWriteIndexPort:
    case dacDataPort: return dacOut(vga.dac, port, value);
    case graphicsIndexPort:
    case graphicsDataPort: return graphicsOut(vga.graphics, port, value);
    case crtcIndexPort:
    case crtcDataPort: return crtcOut(vga.crtc, port, value);
    default: return PictureChange::none;  // Feature Control (0x3DA write) and other ports
    }
}

uint8_t vgaIn(Vga& vga, uint16_t port, uint8_t inputStatus1) {
    switch (port) {
    case attributeAddressDataPort:
    case attributeDataReadPort: return attributeIn(vga.attribute, port);
    case inputStatus0Port: return 0x00;  // bit 7: no vertical retrace interrupt pending
    case sequencerIndexPort:
    case sequencerDataPort: return sequencerIn(vga.sequencer, port);
    case pelMaskPort:
    case dacReadIndexPort:
    case dacWriteIndexPort:
    case dacDataPort: return dacIn(vga.dac, port);
    case featureControlReadPort: return 0x00;
    case miscOutputReadPort: return vga.miscOutput;
    case graphicsIndexPort:
    case graphicsDataPort: return graphicsIn(vga.graphics, port);
    case crtcIndexPort:
    case crtcDataPort: return crtcIn(vga.crtc, port);
    case inputStatus1Port: attributeResetFlipFlop(vga.attribute); return inputStatus1;
    default: return 0xFF;  // nothing answers: the bus floats high
    }
}

}  // namespace pc
