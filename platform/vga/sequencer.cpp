// The Sequencer, 0x3C4 index / 0x3C5 data. Of its registers the Map Mask
// (SR 2) picks the planes a CPU write reaches and Memory Mode (SR 4) how;
// Clocking Mode (SR 1) sets the dot clock and the character clock's dots
// and its bit 5 (Screen Disable) blanks the picture; Character Map Select
// (SR 3) picks text mode's fonts.
#include "vga/vga_units.h"

namespace pc {

namespace {

using Entry = RegisterEntry<Sequencer>;
constexpr auto none = PictureChange::none;

// Clocking Mode and Character Map Select reach the picture; the rest act on
// the CPU's path.
constexpr std::array<Entry, sr::count> registers{{
    {&Sequencer::reset, 0x03, none},
    {&Sequencer::clockingMode, 0x3D, PictureChange::timing},
    {&Sequencer::mapMask, 0x0F, none},
    {&Sequencer::characterMapSelect, 0x3F, PictureChange::lines},
    {&Sequencer::memoryMode, 0x0E, none},
}};

}  // namespace

PictureChange sequencerOut(Sequencer& s, uint16_t port, uint8_t value) {
    if (port == sequencerIndexPort) {
        s.index = value;
        return none;
    }
    const Entry* e = entryAt(registers, s.index);
    if (!e || !storeRegister(s.*e->field, value, e->implemented)) return none;
    if (e->field == &Sequencer::mapMask) s.mapMaskPlanes = planeSelection(s.mapMask);
    return e->reach;
}

uint8_t sequencerIn(const Sequencer& s, uint16_t port) {
    if (port == sequencerIndexPort) return s.index;
    const Entry* e = entryAt(registers, s.index);
    return e ? s.*e->field : 0xFF;
}

}  // namespace pc
