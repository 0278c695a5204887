// The video BIOS: mode sets (registers, BIOS data area, DAC, display memory)
// and the palette and DAC services of interrupt 0x10, AH = 0x10.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "bios/font.h"
#include "bios/video_bios.h"
#include "dac_support.h"
#include "dos.h"
#include "machine/machine.h"
#include "machine_fixture.h"
#include "trace/trace.h"
#include "vga/vga.h"
#include "vga_support.h"

namespace {

using namespace dactest;

dos::Regs call(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0,
               uint8_t* esdx = nullptr) {
    return dos::int86(0x10, ax, bx, cx, dx, esdx);
}

void fillDacWithMarkers() {
    for (int i = 0; i < 256; ++i) vga().dac.rgb[i] = marker(i);
}

using VideoBios = testsupport::QuietMachine;

TEST_F(VideoBios, Mode12ProgramsTheRegisters) {
    call(0x0012);
    const pc::Vga& v = vga();
    EXPECT_EQ(v.miscOutput, 0xE3);

    const std::array<uint8_t, 5> sequencer = {v.sequencer.reset, v.sequencer.clockingMode,
                                              v.sequencer.mapMask, v.sequencer.characterMapSelect,
                                              v.sequencer.memoryMode};
    EXPECT_EQ(sequencer, (std::array<uint8_t, 5>{0x03, 0x01, 0x0F, 0x00, 0x06}));

    const std::array<uint8_t, pc::cr::count> crtc = {
        0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0x0B, 0x3E, 0x00, 0x40, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0xEA, 0x8C, 0xDF, 0x28, 0x00, 0xE7, 0x04, 0xE3, 0xFF};
    for (uint8_t i = 0; i < pc::cr::count; ++i)
        EXPECT_EQ(vgatest::crtcRegister(v, i), crtc[i]) << "CR " << std::hex << i;

    const pc::GraphicsController& gc = v.graphics;
    const std::array<uint8_t, 9> graphics = {gc.setReset,      gc.enableSetReset, gc.colorCompare,
                                             gc.dataRotate,    gc.readMapSelect,  gc.graphicsMode,
                                             gc.miscellaneous, gc.colorDontCare,  gc.bitMask};
    EXPECT_EQ(graphics, (std::array<uint8_t, 9>{0, 0, 0, 0, 0, 0, 0x05, 0x0F, 0xFF}));

    const pc::AttributeController& ac = v.attribute;
    const std::array<uint8_t, 16> palette = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                             0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
    EXPECT_EQ(ac.palette, palette);
    EXPECT_EQ(ac.modeControl, 0x01);
    EXPECT_EQ(ac.overscanColor, 0x00);
    EXPECT_EQ(ac.colorPlaneEnable, 0x0F);
    EXPECT_EQ(ac.horizontalPixelPanning, 0x00);
    EXPECT_EQ(ac.colorSelect, 0x00);
    EXPECT_EQ(ac.index, 0x20);  // display on
    EXPECT_EQ(v.dac.pelMask, 0xFF);
}

// Text mode leaves CR 0x11 bit 7 set, which write-protects CR 0-7; the mode
// set has to clear it before it writes them.
TEST_F(VideoBios, ModeSetUnprotectsTheCrtcFirst) {
    pc::trace().tracing = true;
    call(0x0012);
    const auto& trace = pc::trace().portTrace;
    std::vector<std::pair<uint8_t, uint8_t>> crtcWrites;  // (index, value)
    uint8_t index = 0;
    for (const pc::PortWrite& w : trace) {
        if (w.port == pc::crtcIndexPort) index = w.value;
        if (w.port == pc::crtcDataPort) crtcWrites.emplace_back(index, w.value);
    }
    ASSERT_FALSE(crtcWrites.empty());
    EXPECT_EQ(crtcWrites.front().first, 0x11);
    EXPECT_EQ(crtcWrites.front().second & 0x80, 0);
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.front().port, pc::miscOutputWritePort);
    EXPECT_EQ(trace.front().value, 0xE3);
}

struct BdaField {
    uint16_t offset;
    bool isWord;
    uint16_t value;
};

void expectBiosData(const std::vector<BdaField>& fields) {
    for (const BdaField& f : fields) {
        const uint16_t actual = f.isWord ? dos::peek(0x40, f.offset) : dos::peekb(0x40, f.offset);
        EXPECT_EQ(actual, f.value) << "0040:" << std::hex << f.offset;
    }
}

TEST_F(VideoBios, Mode12BiosDataArea) {
    call(0x0012);
    expectBiosData({{0x49, false, 0x12},
                    {0x4A, true, 80},
                    {0x4C, true, 0xA000},
                    {0x4E, true, 0},
                    {0x62, false, 0},
                    {0x63, true, 0x3D4},
                    {0x84, false, 29},
                    {0x85, true, 16},
                    {0x87, false, 0x60},
                    {0x88, false, 0x09},
                    {0x89, false, 0x11}});
}

// The 200- and 350-line 16-colour modes: the registers of mode 0x12 but for
// the Miscellaneous Output (sync polarities that tell the monitor the lines)
// and the CRT controller's vertical timing (449 lines, 70 Hz; 0x0E scans each
// row twice), and the BIOS data of their pages and character cells.
struct LowerModeCase {
    const char* name;
    uint8_t mode, miscOutput;
    std::array<uint8_t, pc::cr::count> crtc;
    std::vector<BdaField> biosData;
};

const LowerModeCase lowerModes[] = {
    {"Mode0E",
     0x0E,
     0x63,
     {0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0xBF, 0x1F, 0x00, 0xC0, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x28, 0x00, 0x96, 0xB9, 0xE3, 0xFF},
     {{0x49, false, 0x0E},
      {0x4A, true, 80},
      {0x4C, true, 0x4000},
      {0x84, false, 24},
      {0x85, true, 8}}},
    {"Mode10",
     0x10,
     0xA3,
     {0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0xBF, 0x1F, 0x00, 0x40, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x83, 0x85, 0x5D, 0x28, 0x0F, 0x63, 0xBA, 0xE3, 0xFF},
     {{0x49, false, 0x10},
      {0x4A, true, 80},
      {0x4C, true, 0x8000},
      {0x84, false, 24},
      {0x85, true, 14}}},
};

TEST_F(VideoBios, Modes0EAnd10ProgramTheirTimingAndPages) {
    for (const LowerModeCase& c : lowerModes) {
        SCOPED_TRACE(c.name);
        vga().planes[2][0x7FFF] = 0x5A;
        call(c.mode);
        const pc::Vga& v = vga();
        EXPECT_EQ(v.miscOutput, c.miscOutput);
        for (uint8_t i = 0; i < pc::cr::count; ++i)
            EXPECT_EQ(vgatest::crtcRegister(v, i), c.crtc[i]) << "CR " << std::hex << int(i);
        EXPECT_EQ(v.sequencer.memoryMode, 0x06);
        EXPECT_EQ(v.graphics.miscellaneous, 0x05);
        EXPECT_EQ(v.attribute.palette[6], 0x14);
        EXPECT_EQ(v.attribute.modeControl, 0x01);
        EXPECT_EQ(v.planes[2][0x7FFF], 0) << "display memory cleared";
        expectBiosData(c.biosData);
    }
}

TEST_F(VideoBios, PowerOnAndMode3AreTextMode) {
    std::vector<BdaField> text = {{0x49, false, 3},    {0x4A, true, 80},    {0x4C, true, 0x1000},
                                  {0x4E, true, 0},     {0x60, false, 0x07}, {0x61, false, 0x06},
                                  {0x62, false, 0},    {0x63, true, 0x3D4}, {0x65, false, 0x29},
                                  {0x66, false, 0x30}, {0x84, false, 24},   {0x85, true, 16},
                                  {0x87, false, 0x60}, {0x88, false, 0x09}, {0x89, false, 0x11}};
    for (uint16_t page = 0; page < 8; ++page)
        text.push_back({static_cast<uint16_t>(0x50 + 2 * page), true, 0});  // every cursor at 0, 0
    {
        SCOPED_TRACE("power-on");
        expectBiosData(text);
        EXPECT_EQ(vga().attribute.modeControl, 0x0C);
    }
    call(0x0012);
    for (uint16_t page = 0; page < 8; ++page)
        dos::poke(0x40, static_cast<uint16_t>(0x50 + 2 * page), 0x1234);
    call(0x0003);
    SCOPED_TRACE("mode 3 after mode 0x12");
    expectBiosData(text);
    EXPECT_EQ(vga().attribute.modeControl & 0x01, 0);  // alphanumeric
    EXPECT_EQ(vga().attribute.modeControl, 0x0C);
    EXPECT_EQ(vga().miscOutput, 0x67);
    EXPECT_EQ(vga().attribute.index, 0x20);
    EXPECT_EQ(vga().crtc.offset, 0x28);
    // The cursor on rows 13-14 at the top left, the font in plane 2's first
    // map, the buffer blank: a grey space on black in every cell.
    EXPECT_EQ(vga().crtc.cursorStart, 0x0D);
    EXPECT_EQ(vga().crtc.cursorEnd, 0x0E);
    EXPECT_EQ(vga().crtc.cursorLocationHigh << 8 | vga().crtc.cursorLocationLow, 0);
    for (int c = 0; c < 256; ++c)
        for (int row = 0; row < 32; ++row)
            ASSERT_EQ(vga().planes[2][c * 32 + row],
                      row < 16 ? pc::font8x16.glyph(static_cast<uint8_t>(c))[row] : 0)
                << "character " << c << " row " << row;
    for (uint16_t cell = 0; cell < 0x4000; ++cell) {
        ASSERT_EQ(dos::peek(0xB800, static_cast<uint16_t>(2 * cell)), 0x0720) << cell;
    }
}

TEST_F(VideoBios, ModeSetLoadsTheDefaultDac) {
    fillDacWithMarkers();
    vga().dac.pelMask = 0x0F;
    call(0x0012);
    for (int i = 0; i < 256; ++i) {
        const Rgb expected = i < 64 ? modeSetColour(i) : Rgb{0, 0, 0};
        EXPECT_EQ(vga().dac.rgb[i], expected) << "DAC " << i;
    }
    EXPECT_EQ(vga().dac.pelMask, 0xFF);
}

// The 16 colours of the mode as the documentation lists them, through the
// default palette registers.
TEST_F(VideoBios, SixteenDefaultColours) {
    call(0x0012);
    const Rgb colours[16] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                             {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                             {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                             {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
    for (int c = 0; c < 16; ++c)
        EXPECT_EQ(vga().dac.rgb[vga().attribute.palette[c]], colours[c]) << "colour " << c;
}

TEST_F(VideoBios, ModeSetClearsDisplayMemoryUnlessAskedNotTo) {
    struct Case {
        uint16_t ax;
        bool cleared;
        uint8_t videoControl;
        uint8_t reportedMode;
    };
    for (const Case& c : {Case{0x0012, true, 0x60, 0x12}, Case{0x0092, false, 0xE0, 0x92}}) {
        SCOPED_TRACE(c.ax);
        for (int p = 0; p < 4; ++p) vga().planes[p].fill(static_cast<uint8_t>(0x11 << p));
        call(c.ax);
        for (int p = 0; p < 4; ++p) {
            const uint8_t expected = c.cleared ? 0 : static_cast<uint8_t>(0x11 << p);
            for (uint32_t offset : {0u, 38'399u, 0xFFFFu})
                EXPECT_EQ(vga().planes[p][offset], expected) << "plane " << p << " at " << offset;
        }
        EXPECT_EQ(dos::peekb(0x40, 0x49), 0x12);
        EXPECT_EQ(dos::peekb(0x40, 0x87), c.videoControl);
        const dos::Regs regs = call(0x0F00, 0x1234);
        EXPECT_EQ(regs.ax, dos::word(80, c.reportedMode));
        EXPECT_EQ(regs.bx, 0x0034);  // BH active page 0, BL kept
    }
}

TEST_F(VideoBios, GetModeInTextMode) {
    const dos::Regs regs = call(0x0F00);
    EXPECT_EQ(regs.ax, 0x5003);
}

TEST_F(VideoBios, UnknownModeChangesNothing) {
    call(0x0012);
    pc::trace().tracing = true;
    call(0x0013);
    EXPECT_TRUE(pc::trace().portTrace.empty());
    EXPECT_EQ(dos::peekb(0x40, 0x49), 0x12);
}

// ---- Attribute Controller services ------------------------------------------

using AttributeRegisters = std::array<uint8_t, 0x15>;

AttributeRegisters attributeRegisters() {
    const pc::AttributeController& ac = vga().attribute;
    AttributeRegisters r{};
    for (int i = 0; i < 16; ++i) r[i] = ac.palette[i];
    r[0x10] = ac.modeControl;
    r[0x11] = ac.overscanColor;
    r[0x12] = ac.colorPlaneEnable;
    r[0x13] = ac.horizontalPixelPanning;
    r[0x14] = ac.colorSelect;
    return r;
}

// Values no mode uses, distinct in every register.
AttributeRegisters fillAttributeRegisters() {
    pc::AttributeController& ac = vga().attribute;
    for (int i = 0; i < 16; ++i) ac.palette[i] = static_cast<uint8_t>(0x30 + i);
    ac.modeControl = 0x41;
    ac.overscanColor = 0x22;
    ac.colorPlaneEnable = 0x07;
    ac.horizontalPixelPanning = 0x03;
    ac.colorSelect = 0x05;
    return attributeRegisters();
}

// A program may leave the flip-flop at "data" (here after index 0x13 with the
// display on); each service must first read Input Status 1.
void leaveFlipFlopAtData() {
    dos::inportb(pc::inputStatus1Port);
    dos::outportb(pc::attributeAddressDataPort, 0x33);
    ASSERT_TRUE(vga().attribute.dataNext);
}

TEST_F(VideoBios, ReadPaletteRegister1007) {
    call(0x0012);
    const AttributeRegisters before = fillAttributeRegisters();
    for (int bl = 0; bl <= 0x14; ++bl) {
        leaveFlipFlopAtData();
        const dos::Regs regs = call(0x1007, static_cast<uint16_t>(0xEE00 | bl));
        EXPECT_EQ(regs.bx, dos::word(before[bl], static_cast<uint8_t>(bl))) << "BL " << bl;
        EXPECT_EQ(vga().attribute.index, 0x20) << "BL " << bl;
    }
    for (int bl : {0x15, 0x1F, 0x20, 0x80, 0xFF}) {
        const dos::Regs regs = call(0x1007, static_cast<uint16_t>(0xEE00 | bl));
        EXPECT_EQ(dos::hi(regs.bx), 0xEE) << "BL " << bl;
    }
    EXPECT_EQ(attributeRegisters(), before);
}

TEST_F(VideoBios, SetPaletteRegister1000AndOverscan1001) {
    struct Case {
        uint16_t ax, bx;
        int index;  // the register that changes, -1 none
        uint8_t value;
    };
    const Case cases[] = {{0x1000, 0x2A06, 6, 0x2A},   {0x1000, 0x3F0F, 15, 0x3F},
                          {0x1000, 0x0900, 0, 0x09},   {0x1000, 0x8110, 0x10, 0x81},
                          {0x1000, 0x2A15, -1, 0},     {0x1001, 0x0C00, 0x11, 0x0C},
                          {0x1001, 0x05FF, 0x11, 0x05}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.ax << " " << c.bx);
        AttributeRegisters expected = fillAttributeRegisters();
        if (c.index >= 0) expected[c.index] = c.value;
        leaveFlipFlopAtData();
        call(c.ax, c.bx);
        EXPECT_EQ(attributeRegisters(), expected);
        if (c.index >= 0) {
            EXPECT_EQ(vga().attribute.index, 0x20);
        }
    }
}

TEST_F(VideoBios, AllPaletteRegisters1002And1009AndOverscan1008) {
    call(0x0012);
    std::array<uint8_t, 17> table{};
    for (int i = 0; i < 17; ++i) table[i] = static_cast<uint8_t>(0x3F - 3 * i);
    leaveFlipFlopAtData();
    call(0x1002, 0, 0, 0, table.data());
    for (int i = 0; i < 16; ++i) EXPECT_EQ(vga().attribute.palette[i], table[i]) << i;
    EXPECT_EQ(vga().attribute.overscanColor, table[16]);
    EXPECT_EQ(vga().attribute.modeControl, 0x01);
    EXPECT_EQ(vga().attribute.colorPlaneEnable, 0x0F);
    EXPECT_EQ(vga().attribute.index, 0x20);

    const AttributeRegisters registers = fillAttributeRegisters();
    std::array<uint8_t, 18> read{};
    read.fill(0xAA);
    leaveFlipFlopAtData();
    call(0x1009, 0, 0, 0, read.data());
    for (int i = 0; i < 16; ++i) EXPECT_EQ(read[i], registers[i]) << i;
    EXPECT_EQ(read[16], registers[0x11]);
    EXPECT_EQ(read[17], 0xAA);  // 17 bytes only
    EXPECT_EQ(vga().attribute.index, 0x20);

    leaveFlipFlopAtData();
    EXPECT_EQ(call(0x1008, 0x7777).bx, 0x2277);
    EXPECT_EQ(vga().attribute.index, 0x20);
    EXPECT_EQ(attributeRegisters(), registers);
}

TEST_F(VideoBios, BlinkOrIntensity1003) {
    struct Case {
        uint8_t bl, before, after;
    };
    const Case cases[] = {{1, 0x01, 0x09}, {0, 0x09, 0x01}, {0, 0x0C, 0x04},
                          {1, 0x0C, 0x0C}, {2, 0x01, 0x01}, {2, 0x09, 0x09}};
    call(0x0012);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.bl} << " " << int{c.before});
        vga().attribute.modeControl = c.before;
        leaveFlipFlopAtData();
        call(0x1003, c.bl);
        EXPECT_EQ(vga().attribute.modeControl, c.after);
        EXPECT_EQ(vga().attribute.palette[0], 0x00);
    }
}

TEST_F(VideoBios, ColourPages1013And101A) {
    struct Case {
        uint8_t sixteenPages, page, colorSelect, reportedPage;
    };
    const Case cases[] = {{1, 5, 0x05, 5}, {1, 0x13, 0x03, 3}, {0, 2, 0x08, 2}, {0, 6, 0x08, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.sixteenPages} << " " << int{c.page});
        call(0x0012);
        call(0x1013, dos::word(c.sixteenPages, 0));
        call(0x1013, dos::word(c.page, 1));
        EXPECT_EQ(vga().attribute.modeControl, c.sixteenPages ? 0x81 : 0x01);
        EXPECT_EQ(vga().attribute.colorSelect, c.colorSelect);
        EXPECT_EQ(call(0x101A).bx, dos::word(c.reportedPage, c.sixteenPages));
        EXPECT_EQ(vga().attribute.index, 0x20);
    }
}

// ---- DAC services ---------------------------------------------------------

void expectMarkersExcept(const std::vector<int>& changed) {
    for (int i = 0; i < 256; ++i) {
        bool isChanged = false;
        for (int c : changed) isChanged |= c == i;
        if (!isChanged) {
            EXPECT_EQ(vga().dac.rgb[i], marker(i)) << "DAC " << i;
        }
    }
}

TEST_F(VideoBios, SetOneDacRegister1010) {
    struct Case {
        uint16_t bx, cx, dx;
        int reg;
        Rgb rgb;
    };
    const Case cases[] = {{0x0005, 0x2001, 0x3F00, 5, {63, 32, 1}},
                          {0xFF80, 0x41C2, 0xFF00, 0x80, {63, 1, 2}},
                          {0x00FF, 0x2A00, 0x15AA, 255, {21, 42, 0}},
                          {0x0000, 0xFFFF, 0x80FF, 0, {0, 63, 63}}};
    call(0x0012);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bx);
        fillDacWithMarkers();
        call(0x1010, c.bx, c.cx, c.dx);
        EXPECT_EQ(vga().dac.rgb[c.reg], c.rgb);
        expectMarkersExcept({c.reg});
    }
}

TEST_F(VideoBios, SetDacBlock1012) {
    struct Case {
        uint16_t first, count;
        std::vector<int> registers;
    };
    const Case cases[] = {{254, 4, {254, 255, 0, 1}},
                          {0, 1, {0}},
                          {16, 3, {16, 17, 18}},
                          {255, 1, {255}},
                          {10, 0, {}},
                          {0, 256, {}}};
    call(0x0012);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " " << c.count);
        fillDacWithMarkers();
        std::vector<uint8_t> table(3 * c.count);
        for (size_t k = 0; k < table.size(); ++k) table[k] = static_cast<uint8_t>(k * 5 + 0xC3);
        pc::trace().portTrace.clear();
        pc::trace().tracing = true;
        call(0x1012, c.first, c.count, 0, table.data());
        pc::trace().tracing = false;
        std::vector<int> changed = c.registers;
        if (c.count == 256)
            for (int i = 0; i < 256; ++i) changed.push_back(i);
        for (size_t n = 0; n < changed.size(); ++n) {
            const Rgb expected = {static_cast<uint8_t>(table[3 * n] & 0x3F),
                                  static_cast<uint8_t>(table[3 * n + 1] & 0x3F),
                                  static_cast<uint8_t>(table[3 * n + 2] & 0x3F)};
            EXPECT_EQ(vga().dac.rgb[changed[n]], expected) << "DAC " << changed[n];
        }
        expectMarkersExcept(changed);
        if (c.count == 0) {
            EXPECT_TRUE(pc::trace().portTrace.empty());
        }
    }
}

TEST_F(VideoBios, ReadOneDacRegister1015) {
    call(0x0012);
    fillDacWithMarkers();
    for (int reg : {0, 0x37, 0x80, 255}) {
        const dos::Regs regs = call(0x1015, static_cast<uint16_t>(0x4400 | reg), 0, 0x0099);
        const Rgb m = marker(reg);
        EXPECT_EQ(regs.dx, dos::word(m[0], 0x99)) << reg;
        EXPECT_EQ(regs.cx, dos::word(m[1], m[2])) << reg;
    }
    expectMarkersExcept({});
}

TEST_F(VideoBios, ReadDacBlock1017) {
    struct Case {
        uint16_t first, count;
        std::vector<int> registers;
    };
    const Case cases[] = {{254, 4, {254, 255, 0, 1}}, {0, 2, {0, 1}}, {100, 0, {}}};
    call(0x0012);
    fillDacWithMarkers();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " " << c.count);
        std::vector<uint8_t> buffer(3 * c.count + 3, 0xEE);
        call(0x1017, c.first, c.count, 0, buffer.data());
        for (size_t n = 0; n < c.registers.size(); ++n) {
            const Rgb m = marker(c.registers[n]);
            EXPECT_EQ((Rgb{buffer[3 * n], buffer[3 * n + 1], buffer[3 * n + 2]}), m);
        }
        EXPECT_EQ((Rgb{buffer[3 * c.count], buffer[3 * c.count + 1], buffer[3 * c.count + 2]}),
                  (Rgb{0xEE, 0xEE, 0xEE}));
    }
    expectMarkersExcept({});
}

}  // namespace
