// LinePixel on the emulated adapter: spans of every shape written over a
// background whose planes all differ, compared with a per-pixel model over
// all of display memory; the Graphics Controller it leaves, and the register
// writes that make up its passes.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "display_support.h"
#include "dos.h"
#include "grlibpcx.h"
#include "machine/machine.h"
#include "machine_fixture.h"
#include "trace/trace.h"
#include "vga/vga.h"

namespace {

using displaytest::Planes;

struct SpanCase {
    const char* name;
    uint16_t x, y;
    uint8_t begMask;
    int16_t fullByte;
    uint8_t endMask;
    std::array<uint8_t, 4>
        fill;  // every source byte of plane row k, XORed with a pattern when `varied`
    bool varied = true;
    int8_t opBefore = 0;
    int16_t skipByte = 0, widthStr = 12;
    uint16_t columns = 80;  // the BIOS word at 0040:004A
};

void PrintTo(const SpanCase& c, std::ostream* os) { *os << c.name; }

constexpr std::array<uint8_t, 4> mixed{0x00, 0x00, 0x00, 0x00};  // the pattern alone

const SpanCase spanCases[] = {
    {"X3Width10", 3, 5, 0x1F, 0, 0xF8, mixed},
    {"X0Width16", 0, 7, 0xFF, 1, 0x00, mixed},
    {"NoBeginByteOneFull", 40, 9, 0x00, 1, 0x00, mixed},
    {"NoBeginNoFullEndOnly", 40, 9, 0x00, -1, 0xE0, mixed},
    {"BeginWithNegativeFull", 17, 2, 0x7F, -3, 0x00, mixed},
    {"LoneMaskedByte", 18, 11, 0x3C, 0, 0x00, mixed},
    {"Colour8", 3, 20, 0x1F, 2, 0xF8, {0x00, 0x00, 0x00, 0xFF}, false},
    {"Colour15", 3, 21, 0x1F, 2, 0xF8, {0xFF, 0xFF, 0xFF, 0xFF}, false},
    {"Colour0", 3, 22, 0x1F, 2, 0xF8, {0x00, 0x00, 0x00, 0x00}, false},
    {"XorSelectedBefore", 3, 23, 0x1F, 2, 0xF8, mixed, true, 3},
    {"OrSelectedBefore", 3, 24, 0x1F, 2, 0xF8, {0x00, 0x00, 0x00, 0x00}, false, 2},
    {"LastLine", 100, 479, 0x0F, 3, 0xC0, mixed},
    {"WideFromSkipByte", 13, 300, 0x07, 9, 0xC0, mixed, true, 0, 2, 16},
    {"WholeLine", 0, 200, 0xFF, 79, 0x00, mixed, true, 0, 0, 80},
    {"LineWidthFromBios", 24, 300, 0x3F, 4, 0x80, mixed, true, 0, 1, 9, 128},
};

class LinePixelTable : public testsupport::Mode12,
                       public ::testing::WithParamInterface<SpanCase> {};

std::vector<uint8_t> sourceRows(const SpanCase& c) {
    std::vector<uint8_t> rows(static_cast<size_t>(4 * c.widthStr));
    uint32_t seed = 99;
    for (size_t k = 0; k < 4; ++k)
        for (size_t i = 0; i < static_cast<size_t>(c.widthStr); ++i) {
            seed = seed * 1103515245u + 12345u;
            rows[k * static_cast<size_t>(c.widthStr) + i] =
                static_cast<uint8_t>(c.fill[k] ^ (c.varied ? seed >> 16 : 0));
        }
    return rows;
}

// What the span should leave: its display bytes as the masks count them, in
// each the pixels under the mask set to the colour their source bits give.
Planes expectedPlanes(const SpanCase& c, const std::vector<uint8_t>& rows, Planes planes) {
    std::vector<uint8_t> masks;
    if (c.begMask != 0) masks.push_back(c.begMask);
    for (int i = 0; i < (c.begMask != 0 ? c.fullByte : c.fullByte + 1); ++i) masks.push_back(0xFF);
    if (c.endMask != 0) masks.push_back(c.endMask);
    for (size_t j = 0; j < masks.size(); ++j) {
        const size_t offset = (size_t{c.y} * c.columns + c.x / 8 + j) & 0xFFFF;
        for (size_t k = 0; k < 4; ++k) {
            const uint8_t s =
                rows[k * static_cast<size_t>(c.widthStr) + static_cast<size_t>(c.skipByte) + j];
            uint8_t& byte = planes[k][offset];
            byte = static_cast<uint8_t>((byte & ~masks[j]) | (s & masks[j]));
        }
    }
    return planes;
}

TEST_P(LinePixelTable, WritesTheSpanAndNothingElse) {
    const SpanCase& c = GetParam();
    dos::poke(0x40, 0x4A, c.columns);
    displaytest::fillBackground(7);
    const std::vector<uint8_t> rows = sourceRows(c);
    const Planes expected = expectedPlanes(c, rows, displaytest::displayPlanes());
    grlibpcx::op = c.opBefore;

    grlibpcx::LinePixel(rows.data(), c.widthStr, c.skipByte, c.begMask, c.fullByte, c.endMask, c.x,
                        c.y);

    const Planes& planes = pc::vga().planes;
    for (size_t p = 0; p < 4; ++p)
        for (size_t offset = 0; offset < planes[p].size(); ++offset)
            ASSERT_EQ(planes[p][offset], expected[p][offset])
                << "plane " << p << " offset " << offset;
    // The reset sequence: op 0, Set/Reset 1 but disabled, replace, every bit writable.
    const pc::GraphicsController& gc = pc::vga().graphics;
    EXPECT_EQ(grlibpcx::op, 0);
    EXPECT_EQ(gc.setReset, 1);
    EXPECT_EQ(gc.enableSetReset, 0);
    EXPECT_EQ(gc.dataRotate, 0);
    EXPECT_EQ(gc.bitMask, 0xFF);
    EXPECT_EQ(gc.graphicsMode, 0);
    EXPECT_EQ(pc::vga().sequencer.mapMask, 0x0F);
}

INSTANTIATE_TEST_SUITE_P(Spans, LinePixelTable, ::testing::ValuesIn(spanCases),
                         [](const ::testing::TestParamInfo<SpanCase>& param) {
                             return std::string(param.param.name);
                         });

using LinePixelPasses = testsupport::Mode12;

// The Graphics Controller writes, as (index, value): colour 0 set up, the
// clearing pass, then per plane its Set/Reset, function and masked bytes,
// the Bit Mask written before every display byte; then the reset sequence.
TEST_F(LinePixelPasses, ProgramEveryPassAndEveryByte) {
    const uint8_t rows[4][2] = {{0x81, 0x42}, {0x24, 0x18}, {0xF0, 0x0F}, {0x3C, 0xC3}};
    pc::trace().portTrace.clear();
    pc::trace().tracing = true;
    grlibpcx::LinePixel(&rows[0][0], 2, 0, 0x1F, 0, 0xF8, 3, 1);
    pc::trace().tracing = false;

    std::vector<std::pair<uint8_t, uint8_t>> expected = {
        {0, 0}, {1, 0x0F}, {3, 0x00}, {8, 0x1F}, {8, 0xF8}};
    for (int k = 0; k < 4; ++k) {
        expected.insert(expected.end(),
                        {{0, static_cast<uint8_t>(1 << k)}, {1, 0x0F}, {3, k == 0 ? 0x00 : 0x10}});
        expected.push_back({8, static_cast<uint8_t>(rows[k][0] & 0x1F)});
        expected.push_back({8, static_cast<uint8_t>(rows[k][1] & 0xF8)});
    }
    expected.insert(expected.end(), {{0, 1}, {1, 0x0F}, {3, 0}, {8, 0xFF}, {1, 0}, {3, 0}});

    std::vector<std::pair<uint8_t, uint8_t>> written;
    const auto& trace = pc::trace().portTrace;
    for (size_t i = 0; i + 1 < trace.size(); i += 2) {
        ASSERT_EQ(trace[i].port, pc::graphicsIndexPort);
        ASSERT_EQ(trace[i + 1].port, pc::graphicsDataPort);
        written.emplace_back(trace[i].value, trace[i + 1].value);
    }
    EXPECT_EQ(trace.size() % 2, 0u);
    EXPECT_EQ(written, expected);
}

}  // namespace
