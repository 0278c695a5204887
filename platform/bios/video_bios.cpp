// The video BIOS of a colour VGA (interrupt 0x10): the mode set of the 80 x 25
// text mode 3 and the 16-colour modes 0x0E (640 x 200), 0x10 (640 x 350) and
// 0x12 (640 x 480), get mode, the palette and DAC services, and the services
// by which programs find out the adapter; the character, cursor, pixel and
// font services (video_services.h). Like
// the BIOS code it programs the adapter only through its I/O ports and display
// memory, so a port trace shows what it did. A service it does not have
// returns with every register as it was: so a program asking for one finds it
// missing (AL stays 0 after AX = 0x1A00, BL stays 0x10 after AH = 0x12).
#include "bios/video_bios.h"

#include <array>
#include <cstdint>

#include "bios/font.h"
#include "bios/mouse_pointer.h"
#include "bios/video_services.h"
#include "dos.h"
#include "machine/bus.h"
#include "vga/memory_map.h"
#include "vga/vga.h"

namespace {

using pc::AttributeController;
using pc::ar::colorSelect;
using pc::ar::modeControl;
using pc::ar::overscanColor;

constexpr uint8_t modeText80x25 = 0x03;
constexpr uint8_t modeGraphics640x200 = 0x0E;
constexpr uint8_t modeGraphics640x350 = 0x10;
constexpr uint8_t modeGraphics640x480 = 0x12;
constexpr uint8_t modeKeepMemory = 0x80;  // AL bit 7 of the mode set: display memory not cleared

// 0040:0087 video control: bit 7 mirrors AL bit 7 of the last mode set; 0x60 is
// what a VGA BIOS keeps there (256 KB of display memory). 0040:0088: the
// switches of an enhanced colour display (as AH = 0x12 reports them);
// 0040:0089: a VGA active (bit 0), its text modes in 400 lines (bit 4).
constexpr uint8_t videoControlVga = 0x60;
constexpr uint8_t switchesEnhancedColour = 0x09;
constexpr uint8_t displayDataVga400 = 0x11;

// The text modes' cursor type, rows 6-7 of an 8-row cell, which the VGA's
// cursor emulation shows as rows 13-14 of its 16 (CR 0x0A/0x0B); the CGA
// mode and colour select values of 80 x 25 colour text with blink.
constexpr uint8_t textCursorStart = 0x06, textCursorEnd = 0x07;
constexpr uint8_t cgaText80Blink = 0x29, cgaPalette = 0x30;

// AX = 0x1A00, read display combination: AL = 0x1A says the service is there;
// BL the active display, BH the alternate one.
constexpr uint8_t displayCombinationService = 0x1A;
constexpr uint8_t vgaColourAnalogDisplay = 0x08;
constexpr uint8_t noDisplay = 0x00;

// AH = 0x12, BL = 0x10, EGA information: BH 0 for a colour mode (the CRTC at
// 0x3Dx), 1 for mono; BL the display memory, 3 for 256 KB; CH the feature
// connector's inputs; CL the EGA's configuration switches, which a VGA BIOS
// reports as an EGA on an enhanced colour display in its 350-line mode has them.
constexpr uint8_t egaInformation = 0x10;
constexpr uint8_t colourModeState = 0x00, monoModeState = 0x01;
constexpr uint8_t memory256K = 0x03;
constexpr uint8_t noFeatureBits = 0x00;
constexpr uint8_t enhancedColourSwitches = 0x09;

constexpr int dacRegisterCount = 256;
constexpr int defaultDacColours = 64;

struct VideoMode {
    uint8_t number;
    uint8_t miscOutput;
    std::array<uint8_t, pc::sr::count> sequencer;
    std::array<uint8_t, pc::cr::count> crtc;
    std::array<uint8_t, pc::gc::count> graphics;
    std::array<uint8_t, pc::ar::count> attribute;
    uint16_t columns, pageSize;
    uint8_t rowsMinusOne;
    uint16_t characterHeight;
    bool text;  // text: the font loaded into plane 2, the buffer cleared to blanks;
                // graphics: display memory cleared through all four planes
};

// 720 x 400 text, 28 MHz dot clock, odd/even addressing at B800, 9 x 16 cells.
constexpr VideoMode text80x25 = {
    modeText80x25,
    0x67,
    {0x03, 0x00, 0x03, 0x00, 0x02},
    {0x5F, 0x4F, 0x50, 0x82, 0x55, 0x81, 0xBF, 0x1F, 0x00, 0x4F, 0x0D, 0x0E, 0x00,
     0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x28, 0x1F, 0x96, 0xB9, 0xA3, 0xFF},
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x0E, 0x00, 0xFF},
    {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A,
     0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x0C, 0x00, 0x0F, 0x08, 0x00},
    80,
    0x1000,
    24,
    16,
    true,
};

// 640 x 200 planar graphics, each line scanned twice (CR 9 bit 7), 25 MHz
// dot clock, 449 lines of 800 dots (70 Hz); 8 x 8 cells, four pages of 16 KB.
// The palette is the 350- and 480-line modes' one (a VGA BIOS loads the
// 200-line modes' in the CGA's form with a DAC table to match: the same colours).
constexpr VideoMode graphics640x200 = {
    modeGraphics640x200,
    0x63,
    {0x03, 0x01, 0x0F, 0x00, 0x06},
    {0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0xBF, 0x1F, 0x00, 0xC0, 0x00, 0x00, 0x00,
     0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x28, 0x00, 0x96, 0xB9, 0xE3, 0xFF},
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x0F, 0xFF},
    {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A,
     0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x01, 0x00, 0x0F, 0x00, 0x00},
    80,
    0x4000,
    24,
    8,
    false,
};

// 640 x 350 planar graphics, 25 MHz dot clock, 449 lines of 800 dots (70
// Hz); 8 x 14 cells, two pages of 32 KB.
constexpr VideoMode graphics640x350 = {
    modeGraphics640x350,
    0xA3,
    {0x03, 0x01, 0x0F, 0x00, 0x06},
    {0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0xBF, 0x1F, 0x00, 0x40, 0x00, 0x00, 0x00,
     0x00, 0x00, 0x00, 0x83, 0x85, 0x5D, 0x28, 0x0F, 0x63, 0xBA, 0xE3, 0xFF},
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x0F, 0xFF},
    {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A,
     0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x01, 0x00, 0x0F, 0x00, 0x00},
    80,
    0x8000,
    24,
    14,
    false,
};

// 640 x 480 planar graphics, 25 MHz dot clock, 525 lines of 800 dots.
constexpr VideoMode graphics640x480 = {
    modeGraphics640x480,
    0xE3,
    {0x03, 0x01, 0x0F, 0x00, 0x06},
    {0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0x0B, 0x3E, 0x00, 0x40, 0x00, 0x00, 0x00,
     0x00, 0x00, 0x00, 0xEA, 0x8C, 0xDF, 0x28, 0x00, 0xE7, 0x04, 0xE3, 0xFF},
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x0F, 0xFF},
    {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A,
     0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x01, 0x00, 0x0F, 0x00, 0x00},
    80,
    0xA000,
    29,
    16,
    false,
};

// The modes the BIOS sets (AH = 0); a mode number it lacks sets nothing.
constexpr std::array<const VideoMode*, 4> videoModes{&text80x25, &graphics640x200, &graphics640x350,
                                                     &graphics640x480};

// Reading Input Status 1 sets the attribute flip-flop to "index".
void resetAttributeFlipFlop() { pc::portIn(pc::inputStatus1Port); }

// Expects the flip-flop at "index"; leaves it there.
void writeAttribute(uint8_t index, uint8_t value) {
    pc::portOut(pc::attributeAddressDataPort, index);
    pc::portOut(pc::attributeAddressDataPort, value);
}

uint8_t readAttribute(uint8_t index) {
    resetAttributeFlipFlop();
    pc::portOut(pc::attributeAddressDataPort, index);
    return pc::portIn(pc::attributeDataReadPort);
}

// Hands the palette back to the display; the flip-flop may be at "data".
void enableDisplay() {
    resetAttributeFlipFlop();
    pc::portOut(pc::attributeAddressDataPort, AttributeController::paletteAddressSource);
}

// The EGA-compatible 64-colour table: register bits rgbRGB, the low three
// worth 0x2A, the high three 0x15.
std::array<uint8_t, 3> defaultDacColour(int i) {
    const auto component = [i](int low, int high) {
        return static_cast<uint8_t>(0x2A * (i >> low & 1) + 0x15 * (i >> high & 1));
    };
    return {component(2, 5), component(1, 4), component(0, 3)};
}

void loadDefaultDac() {
    pc::portOut(pc::pelMaskPort, 0xFF);
    pc::portOut(pc::dacWriteIndexPort, 0);
    for (int i = 0; i < dacRegisterCount; ++i) {
        const std::array<uint8_t, 3> rgb =
            i < defaultDacColours ? defaultDacColour(i) : std::array<uint8_t, 3>{};
        for (uint8_t c : rgb) pc::portOut(pc::dacDataPort, c);
    }
}

// In the plain write state of the mode (write mode 0, all planes, no
// set/reset, replace, bit mask 0xFF) a zero byte clears all four planes.
void clearDisplayMemory() {
    for (uint32_t offset = 0; offset < pc::planeSize; ++offset)
        pc::memoryWrite(pc::displaySegment, static_cast<uint16_t>(offset), 0);
}

// The text buffer's 32 KB of cells as blanks: a space in grey on black (0x0720).
constexpr uint16_t blankCell = 0x0720;
constexpr uint16_t textBufferBytes = 0x8000;

void clearTextBuffer() {
    for (uint32_t offset = 0; offset < textBufferBytes; offset += 2)
        pc::memoryWriteWord(pc::textSegment, static_cast<uint16_t>(offset), blankCell);
}

void writeBiosData(const VideoMode& mode, uint8_t keepMemory) {
    pc::memoryWrite(pc::biosDataSegment, pc::bdaVideoMode, mode.number);
    pc::memoryWriteWord(pc::biosDataSegment, pc::bdaColumns, mode.columns);
    pc::memoryWriteWord(pc::biosDataSegment, pc::bdaPageSize, mode.pageSize);
    pc::memoryWriteWord(pc::biosDataSegment, pc::bdaPageOffset, 0);
    pc::memoryWrite(pc::biosDataSegment, pc::bdaActivePage, 0);
    pc::memoryWriteWord(pc::biosDataSegment, pc::bdaCrtcPort, pc::crtcIndexPort);
    pc::memoryWrite(pc::biosDataSegment, pc::bdaRowsMinusOne, mode.rowsMinusOne);
    pc::memoryWriteWord(pc::biosDataSegment, pc::bdaCharacterHeight, mode.characterHeight);
    pc::memoryWrite(pc::biosDataSegment, pc::bdaVideoControl, videoControlVga | keepMemory);
    pc::memoryWrite(pc::biosDataSegment, pc::bdaSwitches, switchesEnhancedColour);
    pc::memoryWrite(pc::biosDataSegment, pc::bdaDisplayData, displayDataVga400);
    for (uint16_t page = 0; page < 8; ++page)
        pc::memoryWriteWord(pc::biosDataSegment,
                            static_cast<uint16_t>(pc::bdaCursorPositions + 2 * page), 0);
    if (!mode.text) return;
    pc::memoryWrite(pc::biosDataSegment, pc::bdaCursorEnd, textCursorEnd);
    pc::memoryWrite(pc::biosDataSegment, pc::bdaCursorStart, textCursorStart);
    pc::memoryWrite(pc::biosDataSegment, pc::bdaModeRegister, cgaText80Blink);
    pc::memoryWrite(pc::biosDataSegment, pc::bdaPaletteRegister, cgaPalette);
}

// The mouse driver watches mode sets: its pointer goes before the adapter is
// reprogrammed and comes back, if shown, on the new mode's screen.
void setMode(const VideoMode& mode, uint8_t keepMemory) {
    pc::removePointer();
    pc::portOut(pc::miscOutputWritePort, mode.miscOutput);
    for (uint8_t i = 0; i < mode.sequencer.size(); ++i) pc::writeSequencer(i, mode.sequencer[i]);
    pc::writeIndexed(pc::crtcIndexPort, pc::cr::verticalRetraceEnd,
                     mode.crtc[pc::cr::verticalRetraceEnd] & ~pc::Crtc::protectRegisters0To7);
    for (uint8_t i = 0; i < mode.crtc.size(); ++i)
        pc::writeIndexed(pc::crtcIndexPort, i, mode.crtc[i]);
    for (uint8_t i = 0; i < mode.graphics.size(); ++i) pc::writeGraphics(i, mode.graphics[i]);
    resetAttributeFlipFlop();
    for (uint8_t i = 0; i < mode.attribute.size(); ++i) writeAttribute(i, mode.attribute[i]);
    pc::portOut(pc::attributeAddressDataPort, AttributeController::paletteAddressSource);
    loadDefaultDac();
    if (mode.text) {
        loadFont(pc::font8x16, 0);
        if (!keepMemory) clearTextBuffer();
    } else if (!keepMemory) {
        clearDisplayMemory();
    }
    writeBiosData(mode, keepMemory);
    if (!mode.text) pc::selectGraphicsFont(static_cast<uint8_t>(mode.characterHeight));
    pc::updatePointer();
}

void getMode(dos::Regs& regs) {
    const uint8_t mode = pc::memoryRead(pc::biosDataSegment, pc::bdaVideoMode);
    const uint8_t keptMemory =
        pc::memoryRead(pc::biosDataSegment, pc::bdaVideoControl) & modeKeepMemory;
    const uint8_t columns = dos::lo(pc::memoryReadWord(pc::biosDataSegment, pc::bdaColumns));
    regs.ax = dos::word(columns, mode | keptMemory);
    const uint8_t page = pc::memoryRead(pc::biosDataSegment, pc::bdaActivePage);
    regs.bx = dos::word(page, dos::lo(regs.bx));
}

void setHigh(uint16_t& reg, uint8_t value) { reg = dos::word(value, dos::lo(reg)); }

// Services 0x1000-0x1003, 0x1007-0x1009, 0x1013 and 0x101A: the Attribute Controller.
void setPaletteRegister(uint8_t index, uint8_t value) {
    resetAttributeFlipFlop();
    writeAttribute(index, value);
    enableDisplay();
}

void setAllPaletteRegisters(const uint8_t* table) {
    resetAttributeFlipFlop();
    for (uint8_t i = 0; i < pc::ar::paletteCount; ++i) writeAttribute(i, table[i]);
    writeAttribute(overscanColor, table[pc::ar::paletteCount]);
    enableDisplay();
}

void readAllPaletteRegisters(uint8_t* table) {
    for (uint8_t i = 0; i < pc::ar::paletteCount; ++i) table[i] = readAttribute(i);
    table[pc::ar::paletteCount] = readAttribute(overscanColor);
    enableDisplay();
}

void setModeControlBit(uint8_t bit, bool on) {
    const uint8_t mode = readAttribute(modeControl);
    pc::portOut(pc::attributeAddressDataPort, on ? mode | bit : mode & ~bit);
    enableDisplay();
}

// Colour pages: with AR 0x10 bit 7, 16 pages of 16 registers (colour select
// bits 0-3); without, 4 pages of 64 (colour select bits 2-3).
void selectColorPage(uint8_t page) {
    const bool sixteenPages = readAttribute(modeControl) & AttributeController::palette54Select;
    resetAttributeFlipFlop();
    writeAttribute(colorSelect,
                   static_cast<uint8_t>(sixteenPages ? page & 0x0F : (page & 0x03) << 2));
    enableDisplay();
}

void readColorPageState(dos::Regs& regs) {
    const bool sixteenPages = readAttribute(modeControl) & AttributeController::palette54Select;
    const uint8_t select = readAttribute(colorSelect);
    enableDisplay();
    regs.bx = dos::word(sixteenPages ? select & 0x0F : select >> 2 & 0x03, sixteenPages);
}

// Services 0x1010, 0x1012, 0x1015 and 0x1017: the DAC. Its index advances
// after each blue and wraps from 255 to 0; it keeps 6 bits of each component.
void writeDac(uint8_t first, const uint8_t* rgb, uint16_t count) {
    if (count == 0) return;
    pc::portOut(pc::dacWriteIndexPort, first);
    for (uint32_t i = 0; i < 3u * count; ++i) pc::portOut(pc::dacDataPort, rgb[i]);
}

void readDac(uint8_t first, uint8_t* rgb, uint16_t count) {
    if (count == 0) return;
    pc::portOut(pc::dacReadIndexPort, first);
    for (uint32_t i = 0; i < 3u * count; ++i) rgb[i] = pc::portIn(pc::dacDataPort);
}

void paletteService(dos::Regs& regs) {
    const uint8_t bl = dos::lo(regs.bx), bh = dos::hi(regs.bx);
    switch (dos::lo(regs.ax)) {
    case 0x00:
        if (bl <= colorSelect) setPaletteRegister(bl, bh);
        break;
    case 0x01: setPaletteRegister(overscanColor, bh); break;
    case 0x02: setAllPaletteRegisters(regs.esdx); break;
    case 0x03:
        if (bl <= 1) setModeControlBit(AttributeController::blinkEnable, bl == 1);
        break;
    case 0x07:
        if (bl <= colorSelect) {
            setHigh(regs.bx, readAttribute(bl));
            enableDisplay();
        }
        break;
    case 0x08:
        setHigh(regs.bx, readAttribute(overscanColor));
        enableDisplay();
        break;
    case 0x09: readAllPaletteRegisters(regs.esdx); break;
    case 0x10: {
        const uint8_t rgb[3] = {dos::hi(regs.dx), dos::hi(regs.cx), dos::lo(regs.cx)};
        writeDac(bl, rgb, 1);
        break;
    }
    case 0x12: writeDac(bl, regs.esdx, regs.cx); break;
    case 0x13:
        if (bl == 0) setModeControlBit(AttributeController::palette54Select, bh & 1);
        else if (bl == 1) selectColorPage(bh);
        break;
    case 0x15: {
        uint8_t rgb[3];
        readDac(bl, rgb, 1);
        setHigh(regs.dx, rgb[0]);
        regs.cx = dos::word(rgb[1], rgb[2]);
        break;
    }
    case 0x17: readDac(bl, regs.esdx, regs.cx); break;
    case 0x18: pc::portOut(pc::pelMaskPort, bl); break;
    case 0x19: regs.bx = dos::word(bh, pc::portIn(pc::pelMaskPort)); break;
    case 0x1A: readColorPageState(regs); break;
    default: break;
    }
}

void alternateSelect(dos::Regs& regs) {
    if (dos::lo(regs.bx) != egaInformation) return;
    const uint16_t crtcPort = pc::memoryReadWord(pc::biosDataSegment, pc::bdaCrtcPort);
    const uint8_t state = crtcPort == pc::crtcIndexPort ? colourModeState : monoModeState;
    regs.bx = dos::word(state, memory256K);
    regs.cx = dos::word(noFeatureBits, enhancedColourSwitches);
}

void displayCombination(dos::Regs& regs) {
    if (dos::lo(regs.ax) != 0x00) return;
    regs.ax = dos::word(dos::hi(regs.ax), displayCombinationService);
    regs.bx = dos::word(noDisplay, vgaColourAnalogDisplay);
}

}  // namespace

namespace pc {

void videoBios(dos::Regs& regs) {
    switch (dos::hi(regs.ax)) {
    case 0x00: {
        const uint8_t al = dos::lo(regs.ax);
        const uint8_t mode = al & ~modeKeepMemory;
        for (const VideoMode* m : videoModes)
            if (m->number == mode) setMode(*m, al & modeKeepMemory);
        break;
    }
    case 0x01: setCursorType(regs); break;
    case 0x02: setCursor(regs); break;
    case 0x03: readCursor(regs); break;
    case 0x05: selectActivePage(regs); break;
    case 0x06: scrollWindow(regs, true); break;
    case 0x07: scrollWindow(regs, false); break;
    case 0x08: readCharacter(regs); break;
    case 0x09: writeCharacters(regs, true); break;
    case 0x0A: writeCharacters(regs, false); break;
    case 0x0C: pixelService(regs, true); break;
    case 0x0D: pixelService(regs, false); break;
    case 0x0E: teletype(regs); break;
    case 0x0F: getMode(regs); break;
    case 0x10: paletteService(regs); break;
    case 0x11: fontService(regs); break;
    case 0x12: alternateSelect(regs); break;
    case 0x13: writeString(regs); break;
    case 0x1A: displayCombination(regs); break;
    default: break;
    }
}

void videoBiosPowerOn() {
    dos::Regs regs;
    regs.ax = modeText80x25;
    videoBios(regs);
}

}  // namespace pc
