// The adapter's register units behind their I/O ports: index/data pairs,
// the attribute flip-flop, the DAC's component counter and auto-increment,
// CRTC write protection, and what the status and unknown ports return.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "vga_support.h"

namespace {

using vgatest::crtcRegister;
using vgatest::newVga;
using vgatest::readIndexed;
using vgatest::writeIndexed;

uint8_t in(pc::Vga& vga, uint16_t port) { return pc::vgaIn(vga, port, 0); }

// An index/data register written with all bits set reads back the bits the
// register implements.
struct IndexedRegister {
    uint16_t indexPort;
    uint8_t index;
    uint8_t written, readBack;
};

const IndexedRegister indexedRegisters[] = {
    {0x3C4, 0x00, 0xFF, 0x03}, {0x3C4, 0x01, 0xFF, 0x3D}, {0x3C4, 0x02, 0xFF, 0x0F},
    {0x3C4, 0x03, 0xFF, 0x3F}, {0x3C4, 0x04, 0xFF, 0x0E}, {0x3C4, 0x02, 0x0A, 0x0A},
    {0x3CE, 0x00, 0xFF, 0x0F}, {0x3CE, 0x01, 0xFF, 0x0F}, {0x3CE, 0x02, 0xFF, 0x0F},
    {0x3CE, 0x03, 0xFF, 0x1F}, {0x3CE, 0x04, 0xFF, 0x03}, {0x3CE, 0x05, 0xFF, 0x7B},
    {0x3CE, 0x06, 0xFF, 0x0F}, {0x3CE, 0x07, 0xFF, 0x0F}, {0x3CE, 0x08, 0xFF, 0xFF},
    {0x3CE, 0x08, 0x5A, 0x5A}, {0x3D4, 0x00, 0xFF, 0xFF}, {0x3D4, 0x13, 0x28, 0x28},
    {0x3D4, 0x18, 0xFF, 0xFF},
};

TEST(Registers, IndexedRegistersReadBackTheirImplementedBits) {
    for (const IndexedRegister& r : indexedRegisters) {
        auto vga = newVga();
        writeIndexed(*vga, r.indexPort, r.index, r.written);
        EXPECT_EQ(readIndexed(*vga, r.indexPort, r.index), r.readBack)
            << std::hex << "port " << r.indexPort << " index " << int(r.index);
        EXPECT_EQ(in(*vga, r.indexPort), r.index);  // the index port reads back the index
    }
}

// The fields the other units and the memory path use.
TEST(Registers, PortWritesReachTheNamedFields) {
    auto vga = newVga();
    writeIndexed(*vga, 0x3C4, 0x02, 0x05);
    writeIndexed(*vga, 0x3CE, 0x00, 0x0C);
    writeIndexed(*vga, 0x3CE, 0x01, 0x03);
    writeIndexed(*vga, 0x3CE, 0x03, 0x18);
    writeIndexed(*vga, 0x3CE, 0x05, 0x0A);
    writeIndexed(*vga, 0x3CE, 0x08, 0x81);
    EXPECT_EQ(vga->sequencer.mapMask, 0x05);
    EXPECT_EQ(vga->graphics.setReset, 0x0C);
    EXPECT_EQ(vga->graphics.enableSetReset, 0x03);
    EXPECT_EQ(vga->graphics.dataRotate, 0x18);
    EXPECT_EQ(vga->graphics.graphicsMode, 0x0A);
    EXPECT_EQ(vga->graphics.bitMask, 0x81);
}

TEST(Registers, UndecodedIndexesChangeNothing) {
    auto vga = newVga();
    writeIndexed(*vga, 0x3C4, 0x05, 0x77);
    writeIndexed(*vga, 0x3CE, 0x09, 0x77);
    writeIndexed(*vga, 0x3D4, 0x19, 0x77);
    EXPECT_EQ(readIndexed(*vga, 0x3C4, 0x05), 0xFF);
    EXPECT_EQ(readIndexed(*vga, 0x3CE, 0x09), 0xFF);
    EXPECT_EQ(readIndexed(*vga, 0x3D4, 0x19), 0xFF);
    auto fresh = newVga();
    EXPECT_EQ(vga->sequencer.mapMask, fresh->sequencer.mapMask);
    EXPECT_EQ(vga->graphics.bitMask, fresh->graphics.bitMask);
    for (uint8_t i = 0; i < pc::cr::count; ++i)
        EXPECT_EQ(crtcRegister(*vga, i), crtcRegister(*fresh, i)) << "CR " << int(i);
}

// A 16-bit OUT to an index port is the index byte then the data byte at port + 1.
TEST(Registers, StartAddressAndLineWidthFromTheCrtc) {
    auto vga = newVga();
    writeIndexed(*vga, 0x3D4, 0x0C, 0x12);
    writeIndexed(*vga, 0x3D4, 0x0D, 0x34);
    writeIndexed(*vga, 0x3D4, 0x13, 0x2C);
    EXPECT_EQ(pc::vgaStartAddress(*vga), 0x1234);
    EXPECT_EQ(pc::vgaLineBytes(*vga), 88);
    writeIndexed(*vga, 0x3D4, 0x13, 0xFF);
    EXPECT_EQ(pc::vgaLineBytes(*vga), 510);
}

// With CR 0x11 bit 7 set, CR 0-7 keep their values, except bit 4 of CR 7
// (line compare bit 8); CR 8-0x18 stay writable, and clearing the bit lifts it.
TEST(Registers, CrtcWriteProtectCoversRegisters0To7) {
    auto vga = newVga();
    for (uint8_t i = 0; i < 0x19; ++i) writeIndexed(*vga, 0x3D4, i, static_cast<uint8_t>(0x20 + i));
    writeIndexed(*vga, 0x3D4, 0x11, 0x80);
    for (uint8_t i = 0; i < 0x19; ++i)
        if (i != 0x11) writeIndexed(*vga, 0x3D4, i, 0xFF);
    for (uint8_t i = 0; i < 0x19; ++i) {
        uint8_t expected = i <= 7 ? 0x20 + i : 0xFF;
        if (i == 0x07) expected = (0x27 & ~0x10) | 0x10;
        if (i == 0x11) expected = 0x80;
        EXPECT_EQ(readIndexed(*vga, 0x3D4, i), expected) << "CR " << std::hex << int(i);
    }
    writeIndexed(*vga, 0x3D4, 0x11, 0x0C);
    writeIndexed(*vga, 0x3D4, 0x00, 0x5F);
    EXPECT_EQ(readIndexed(*vga, 0x3D4, 0x00), 0x5F);
}

// ---- Attribute Controller ----

TEST(Attribute, WritesAlternateIndexAndData) {
    auto vga = newVga();
    const uint8_t sequence[] = {0x00, 0x11, 0x01, 0x22, 0x0F, 0x3F, 0x14, 0x0C, 0x33, 0x05};
    for (uint8_t byte : sequence) pc::vgaOut(*vga, 0x3C0, byte);
    EXPECT_EQ(vga->attribute.palette[0x00], 0x11);
    EXPECT_EQ(vga->attribute.palette[0x01], 0x22);
    EXPECT_EQ(vga->attribute.palette[0x0F], 0x3F);
    EXPECT_EQ(vga->attribute.colorSelect, 0x0C);
    EXPECT_EQ(vga->attribute.horizontalPixelPanning, 0x05);
    EXPECT_EQ(vga->attribute.index, 0x33);  // bit 5 kept with the index
    EXPECT_FALSE(vga->attribute.dataNext);
}

TEST(Attribute, ReadingInputStatus1ResetsTheFlipFlopToIndex) {
    auto vga = newVga();
    pc::vgaOut(*vga, 0x3C0, 0x02);                  // index 2, data next
    EXPECT_EQ(pc::vgaIn(*vga, 0x3DA, 0x09), 0x09);  // status bits as given
    pc::vgaOut(*vga, 0x3C0, 0x12);                  // so this is an index again
    pc::vgaOut(*vga, 0x3C0, 0x05);
    EXPECT_EQ(vga->attribute.palette[0x02], 0x00);
    EXPECT_EQ(vga->attribute.colorPlaneEnable, 0x05);
    // Reading 0x3DA while the flip-flop is at "index" leaves it there.
    in(*vga, 0x3DA);
    pc::vgaOut(*vga, 0x3C0, 0x13);
    in(*vga, 0x3DA);
    in(*vga, 0x3DA);
    pc::vgaOut(*vga, 0x3C0, 0x10);
    pc::vgaOut(*vga, 0x3C0, 0x81);
    EXPECT_EQ(vga->attribute.modeControl, 0x81);
    EXPECT_EQ(vga->attribute.horizontalPixelPanning, 0x00);
}

TEST(Attribute, ReadsGiveIndexAtC0AndDataAtC1WithoutTogglingTheFlipFlop) {
    auto vga = newVga();
    vgatest::setAr(*vga, 0x34, 0x0C);  // colour select, palette address source on
    pc::vgaOut(*vga, 0x3C0, 0x31);     // index: overscan
    EXPECT_EQ(in(*vga, 0x3C0), 0x31);
    EXPECT_EQ(in(*vga, 0x3C1), 0x00);
    pc::vgaOut(*vga, 0x3C0, 0x2A);
    EXPECT_EQ(in(*vga, 0x3C1), 0x2A);
    EXPECT_EQ(vga->attribute.overscanColor, 0x2A);
    pc::vgaOut(*vga, 0x3C0, 0x14);
    EXPECT_EQ(in(*vga, 0x3C1), 0x0C);
}

struct AttributeWidth {
    uint8_t index, written, stored;
};

// Palette registers hold 6 bits, panning and colour select 4.
TEST(Attribute, RegistersKeepTheirWidth) {
    const AttributeWidth cases[] = {{0x00, 0xFF, 0x3F}, {0x07, 0xC5, 0x05}, {0x10, 0xFF, 0xEF},
                                    {0x11, 0xFF, 0xFF}, {0x12, 0xFF, 0x3F}, {0x13, 0xFF, 0x0F},
                                    {0x14, 0xFF, 0x0F}};
    for (const AttributeWidth& c : cases) {
        auto vga = newVga();
        vgatest::setAr(*vga, c.index, c.written);
        pc::vgaOut(*vga, 0x3C0, c.index);
        EXPECT_EQ(in(*vga, 0x3C1), c.stored) << "AR " << std::hex << int(c.index);
    }
}

// ---- DAC ----

TEST(Dac, WritesAutoIncrementAndWrapAt255) {
    auto vga = newVga();
    pc::vgaOut(*vga, 0x3C8, 250);
    for (int k = 0; k < 8; ++k)
        for (int c = 0; c < 3; ++c) pc::vgaOut(*vga, 0x3C9, static_cast<uint8_t>(7 * k + c));
    for (int k = 0; k < 8; ++k) {
        const std::array<uint8_t, 3> expected = {uint8_t(7 * k), uint8_t(7 * k + 1),
                                                 uint8_t(7 * k + 2)};
        EXPECT_EQ(vga->dac.rgb[(250 + k) % 256], expected) << "entry " << (250 + k) % 256;
    }
    EXPECT_EQ(in(*vga, 0x3C8), 2);  // the write index after the last blue
    EXPECT_EQ(vga->dac.rgb[2], (std::array<uint8_t, 3>{0, 0, 0}));
}

TEST(Dac, AnEntryChangesOnlyWhenItsBlueArrives) {
    auto vga = newVga();
    vga->dac.rgb[7] = {1, 2, 3};
    pc::vgaOut(*vga, 0x3C8, 7);
    pc::vgaOut(*vga, 0x3C9, 0x30);
    EXPECT_EQ(vga->dac.rgb[7], (std::array<uint8_t, 3>{1, 2, 3}));
    pc::vgaOut(*vga, 0x3C9, 0x31);
    EXPECT_EQ(vga->dac.rgb[7], (std::array<uint8_t, 3>{1, 2, 3}));
    EXPECT_EQ(in(*vga, 0x3C8), 7);
    pc::vgaOut(*vga, 0x3C9, 0x32);
    EXPECT_EQ(vga->dac.rgb[7], (std::array<uint8_t, 3>{0x30, 0x31, 0x32}));
    EXPECT_EQ(in(*vga, 0x3C8), 8);
}

// Writing the index again starts over at red; the half-written entry is dropped.
TEST(Dac, WriteIndexResetsTheComponentCounter) {
    auto vga = newVga();
    pc::vgaOut(*vga, 0x3C8, 9);
    pc::vgaOut(*vga, 0x3C9, 0x11);
    pc::vgaOut(*vga, 0x3C9, 0x12);
    pc::vgaOut(*vga, 0x3C8, 9);
    for (uint8_t v : std::array<uint8_t, 3>{0x21, 0x22, 0x23}) pc::vgaOut(*vga, 0x3C9, v);
    EXPECT_EQ(vga->dac.rgb[9], (std::array<uint8_t, 3>{0x21, 0x22, 0x23}));
    EXPECT_EQ(vga->dac.rgb[10], (std::array<uint8_t, 3>{0, 0, 0}));
}

TEST(Dac, ComponentsKeepSixBits) {
    auto vga = newVga();
    pc::vgaOut(*vga, 0x3C8, 0);
    for (uint8_t v : std::array<uint8_t, 3>{0xFF, 0x40, 0xD5}) pc::vgaOut(*vga, 0x3C9, v);
    EXPECT_EQ(vga->dac.rgb[0], (std::array<uint8_t, 3>{0x3F, 0x00, 0x15}));
}

TEST(Dac, ReadsAutoIncrementAndWrap) {
    auto vga = newVga();
    for (int i = 0; i < 256; ++i)
        vga->dac.rgb[i] = {uint8_t(i & 0x3F), uint8_t((i >> 2) & 0x3F), uint8_t((i * 5) & 0x3F)};
    pc::vgaOut(*vga, 0x3C7, 254);
    for (int k = 0; k < 4; ++k) {
        const int i = (254 + k) % 256;
        EXPECT_EQ(in(*vga, 0x3C9), i & 0x3F) << i;
        EXPECT_EQ(in(*vga, 0x3C9), (i >> 2) & 0x3F) << i;
        EXPECT_EQ(in(*vga, 0x3C9), (i * 5) & 0x3F) << i;
    }
}

TEST(Dac, StateAndPelMask) {
    auto vga = newVga();
    EXPECT_EQ(in(*vga, 0x3C6), 0xFF);  // power-on PEL mask
    pc::vgaOut(*vga, 0x3C6, 0x0F);
    EXPECT_EQ(in(*vga, 0x3C6), 0x0F);
    pc::vgaOut(*vga, 0x3C7, 0x40);
    EXPECT_EQ(in(*vga, 0x3C7) & 0x03, 0x03);  // read mode
    pc::vgaOut(*vga, 0x3C8, 0x41);
    EXPECT_EQ(in(*vga, 0x3C7) & 0x03, 0x00);  // write mode
    EXPECT_EQ(in(*vga, 0x3C8), 0x41);
}

// ---- Miscellaneous and unknown ports ----

TEST(Ports, MiscOutputWrittenAt3C2ReadAt3CC) {
    auto vga = newVga();
    pc::vgaOut(*vga, 0x3C2, 0xE3);
    EXPECT_EQ(in(*vga, 0x3CC), 0xE3);
    EXPECT_EQ(vga->miscOutput, 0xE3);
}

TEST(Ports, InputStatus1ReturnsTheGivenBits) {
    auto vga = newVga();
    for (uint8_t status : std::array<uint8_t, 4>{0x00, 0x01, 0x08, 0x09})
        EXPECT_EQ(pc::vgaIn(*vga, 0x3DA, status), status);
}

// Input Status 0: no retrace interrupt pending (bit 7); Feature Control reads 0.
TEST(Ports, InputStatus0AndFeatureControlReadZero) {
    auto vga = newVga();
    pc::vgaOut(*vga, 0x3C2, 0xE3);
    EXPECT_EQ(pc::vgaIn(*vga, 0x3C2, 0x09), 0x00);
    EXPECT_EQ(in(*vga, 0x3CA), 0x00);
}

TEST(Ports, UnknownPortsReadFF) {
    auto vga = newVga();
    constexpr std::array<uint16_t, 8> unknown{0x0000, 0x0060, 0x03B4, 0x03BA,
                                              0x03C3, 0x03D0, 0x03DB, 0xFFFF};
    for (uint16_t port : unknown) EXPECT_EQ(in(*vga, port), 0xFF) << std::hex << port;
}

TEST(Ports, ResetRestoresPowerOnState) {
    auto vga = newVga();
    writeIndexed(*vga, 0x3CE, 0x08, 0x12);
    vgatest::setAr(*vga, 0x10, 0x01);
    pc::vgaOut(*vga, 0x3C6, 0x00);
    vga->planes[3][0xFFFF] = 0x55;
    vga->latches = 0x12345678;
    pc::vgaReset(*vga);
    EXPECT_EQ(vga->graphics.bitMask, 0x00);
    EXPECT_EQ(vga->attribute.modeControl, 0x00);
    EXPECT_EQ(vga->dac.pelMask, 0xFF);
    EXPECT_EQ(vga->planes[3][0xFFFF], 0x00);
    EXPECT_EQ(vga->latches, 0u);
}

}  // namespace
