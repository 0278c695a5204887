// CPU writes into display memory through the Graphics Controller, checked
// against a per-bit model of the documented write pipeline: data by write
// mode, logical function against the latch, bit mask, then the Map Mask.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "vga_support.h"

namespace {

using vgatest::newVga;
using vgatest::putPlanes;
using vgatest::setGc;
using vgatest::setMapMask;

constexpr uint16_t latchSource = 0x1000;  // read first: loads the latches
constexpr uint16_t target = 0x2345;       // written: holds other bytes beforehand
constexpr uint8_t latchBytes[4] = {0x3C, 0x5A, 0x96, 0xF0};
constexpr uint8_t targetBytes[4] = {0xE1, 0x4B, 0x78, 0xD2};

struct Write {
    int mode, function, rotate;
    uint8_t setReset, enableSetReset, bitMask, mapMask, cpu;
};

int bit(int value, int n) { return (value >> n) & 1; }

// Bit i of plane p after the write, from the documented pipeline one bit at a time.
int expectedBit(const Write& w, int p, int i) {
    const int latch = bit(latchBytes[p], i);
    if (!bit(w.mapMask, p)) return bit(targetBytes[p], i);
    if (w.mode == 1) return latch;
    const int rotatedBit = bit(w.cpu, (i + w.rotate) % 8);  // rotate right by `rotate`
    int data = 0;
    int mask = bit(w.bitMask, i);
    switch (w.mode) {
    case 0: data = bit(w.enableSetReset, p) ? bit(w.setReset, p) : rotatedBit; break;
    case 2: data = bit(w.cpu, p); break;
    case 3:
        data = bit(w.setReset, p);
        mask &= rotatedBit;
        break;
    }
    int combined = data;
    if (w.function == 1) combined = data & latch;
    if (w.function == 2) combined = data | latch;
    if (w.function == 3) combined = data ^ latch;
    return mask ? combined : latch;
}

uint8_t expectedPlane(const Write& w, int p) {
    int byte = 0;
    for (int i = 0; i < 8; ++i) byte |= expectedBit(w, p, i) << i;
    return static_cast<uint8_t>(byte);
}

std::string describe(const Write& w) {
    char text[160];
    std::snprintf(
        text, sizeof text,
        "mode %d function %d rotate %d setReset %X enable %X bitMask %02X mapMask %X cpu %02X",
        w.mode, w.function, w.rotate, w.setReset, w.enableSetReset, w.bitMask, w.mapMask, w.cpu);
    return text;
}

void perform(pc::Vga& vga, const Write& w) {
    putPlanes(vga, latchSource, latchBytes);
    putPlanes(vga, target, targetBytes);
    setMapMask(vga, 0x0F);
    pc::vgaReadMemory(vga, latchSource);
    setGc(vga, 0x00, w.setReset);
    setGc(vga, 0x01, w.enableSetReset);
    setGc(vga, 0x03, static_cast<uint8_t>(w.function << 3 | w.rotate));
    setGc(vga, 0x05, static_cast<uint8_t>(w.mode));
    setGc(vga, 0x08, w.bitMask);
    setMapMask(vga, w.mapMask);
    pc::vgaWriteMemory(vga, target, w.cpu);
}

// Every write mode and logical function, swept over rotation, bit masks,
// map masks, set/reset and CPU bytes.
class WriteModeFunction : public testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(WriteModeFunction, MatchesThePipelineModel) {
    const auto [mode, function] = GetParam();
    const uint8_t bitMasks[] = {0x00, 0xFF, 0xA5, 0x3C, 0x01};
    const uint8_t mapMasks[] = {0x0, 0xF, 0x5, 0xA, 0x9, 0x2};
    const uint8_t cpuBytes[] = {0x00, 0xFF, 0x81, 0x6B, 0x0C};
    const uint8_t setResets[][2] = {{0x0, 0x0}, {0xF, 0xF}, {0x5, 0x3}, {0xA, 0xC}, {0x6, 0x0}};
    auto vga = newVga();
    for (int rotate = 0; rotate < 8; ++rotate)
        for (uint8_t bitMask : bitMasks)
            for (uint8_t mapMask : mapMasks)
                for (uint8_t cpu : cpuBytes)
                    for (const auto& sr : setResets) {
                        const Write w{mode, function, rotate, sr[0], sr[1], bitMask, mapMask, cpu};
                        perform(*vga, w);
                        for (int p = 0; p < 4; ++p) {
                            ASSERT_EQ(vga->planes[p][target], expectedPlane(w, p))
                                << describe(w) << " plane " << p;
                        }
                    }
}

std::string modeAndFunction(const testing::TestParamInfo<std::tuple<int, int>>& p) {
    const char* const functions[] = {"replace", "and", "or", "xor"};
    return "writeMode" + std::to_string(std::get<0>(p.param)) + "_" +
           functions[std::get<1>(p.param)];
}
INSTANTIATE_TEST_SUITE_P(AllModes, WriteModeFunction,
                         testing::Combine(testing::Range(0, 4), testing::Range(0, 4)),
                         modeAndFunction);

// Cases worked out by hand from the register descriptions.
struct HandCase {
    const char* what;
    Write write;
    uint8_t planes[4];
};

// The latches hold 3C 5A 96 F0, the target E1 4B 78 D2 beforehand.
const HandCase handCases[] = {
    {"mode 0 replace, no set/reset: the CPU byte in every plane",
     {0, 0, 0, 0x0, 0x0, 0xFF, 0xF, 0xA7},
     {0xA7, 0xA7, 0xA7, 0xA7}},
    {"mode 0, rotate 4 swaps the nibbles",
     {0, 0, 4, 0x0, 0x0, 0xFF, 0xF, 0x12},
     {0x21, 0x21, 0x21, 0x21}},
    {"mode 0, set/reset 1010 on all planes: the CPU byte is ignored",
     {0, 0, 0, 0xA, 0xF, 0xFF, 0xF, 0x55},
     {0x00, 0xFF, 0x00, 0xFF}},
    {"mode 0, bit mask 0F: the high nibble comes from the latches, not memory",
     {0, 0, 0, 0x0, 0x0, 0x0F, 0xF, 0x00},
     {0x30, 0x50, 0x90, 0xF0}},
    {"mode 0 XOR with the latches", {0, 3, 0, 0x0, 0x0, 0xFF, 0xF, 0xFF}, {0xC3, 0xA5, 0x69, 0x0F}},
    {"mode 0 AND, map mask 0011: planes 2 and 3 keep memory",
     {0, 1, 0, 0x0, 0x0, 0xFF, 0x3, 0x0F},
     {0x0C, 0x0A, 0x78, 0xD2}},
    {"mode 1: the latches are copied, CPU byte and bit mask ignored",
     {1, 3, 5, 0xF, 0xF, 0x00, 0xF, 0x99},
     {0x3C, 0x5A, 0x96, 0xF0}},
    {"mode 2, colour 12 into pixel 0",
     {2, 0, 0, 0x0, 0x0, 0x80, 0xF, 0x0C},
     {0x3C, 0x5A, 0x96, 0xF0}},
    {"mode 2, colour 5 into pixels 0-3",
     {2, 0, 3, 0x0, 0x0, 0xF0, 0xF, 0xF5},
     {0xFC, 0x0A, 0xF6, 0x00}},
    {"mode 3, set/reset 0101, CPU byte F0 as the mask",
     {3, 0, 0, 0x5, 0x0, 0xFF, 0xF, 0xF0},
     {0xFC, 0x0A, 0xF6, 0x00}},
    {"mode 3, CPU 0F rotated to 87 and ANDed with bit mask 3C: bit 2 only",
     {3, 0, 1, 0xF, 0x0, 0x3C, 0xF, 0x0F},
     {0x3C, 0x5E, 0x96, 0xF4}},
    {"map mask 0 writes nothing", {0, 0, 0, 0x0, 0x0, 0xFF, 0x0, 0x00}, {0xE1, 0x4B, 0x78, 0xD2}},
};

TEST(WriteModes, HandWorkedCases) {
    auto vga = newVga();
    for (const HandCase& c : handCases) {
        perform(*vga, c.write);
        for (int p = 0; p < 4; ++p)
            EXPECT_EQ(vga->planes[p][target], c.planes[p]) << c.what << ", plane " << p;
    }
}

// A write leaves the latches alone: after writing elsewhere, a mode 1 copy
// still puts the bytes of the last read.
TEST(WriteModes, WritesDoNotLoadTheLatches) {
    auto vga = newVga();
    putPlanes(*vga, latchSource, latchBytes);
    putPlanes(*vga, target, targetBytes);
    setMapMask(*vga, 0x0F);
    setGc(*vga, 0x08, 0xFF);
    pc::vgaReadMemory(*vga, latchSource);
    pc::vgaWriteMemory(*vga, target, 0x77);  // mode 0 into the target
    setGc(*vga, 0x05, 0x01);
    pc::vgaWriteMemory(*vga, 0x0010, 0x00);
    for (int p = 0; p < 4; ++p) EXPECT_EQ(vga->planes[p][0x0010], latchBytes[p]) << "plane " << p;
}

// Only the target offset changes, in every plane.
TEST(WriteModes, TouchesOnlyTheAddressedByte) {
    auto vga = newVga();
    setMapMask(*vga, 0x0F);
    setGc(*vga, 0x08, 0xFF);
    pc::vgaWriteMemory(*vga, 0xFFFF, 0xFF);
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(vga->planes[p][0xFFFF], 0xFF);
        EXPECT_EQ(vga->planes[p][0xFFFE], 0x00);
        EXPECT_EQ(vga->planes[p][0x0000], 0x00);
    }
}

}  // namespace
