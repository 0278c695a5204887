// The DAC range of the fades comes from the graphics library's palette
// record; the machine holds the library's logical palette, so records other
// than the default one can be given.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "bgi.h"
#include "dos.h"
#include "grlibpcx.h"
#include "machine/machine.h"
#include "machine_fixture.h"
#include "runtime/console.h"
#include "runtime/graphics_library.h"
#include "runtime/heap.h"
#include "trace/trace.h"
#include "vga/vga.h"

namespace {

// The logical palette getpalette reports from now on.
void givePalette(const bgi::palettetype& palette) {
    pc::GraphicsLibrary& graphics = pc::graphicsLibrary();
    graphics.paletteSize = palette.size;
    for (size_t i = 0; i < graphics.palette.size(); ++i) graphics.palette[i] = palette.colors[i];
}

struct DacLoad {
    uint8_t first;
    size_t bytes;
};

std::vector<DacLoad> dacLoads() {
    std::vector<DacLoad> loads;
    for (const pc::PortWrite& w : pc::trace().portTrace) {
        if (w.port == pc::dacWriteIndexPort) loads.push_back({w.value, 0});
        if (w.port == pc::dacDataPort && !loads.empty()) ++loads.back().bytes;
    }
    return loads;
}

class PaletteRange : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::quietMachine();
        testsupport::setVideoMode(0x12);
        for (auto& rgb : pc::vga().dac.rgb) rgb = {33, 33, 33};
        pc::trace().portTrace.clear();
        pc::trace().tracing = true;
    }
};

// Only the first `size` entries count, compared as signed bytes.
TEST_F(PaletteRange, LowestToHighestOfTheFirstSizeEntries) {
    struct Case {
        bgi::palettetype palette;
        uint8_t beg;
        int num;
    };
    const Case cases[] = {
        {{3, {40, 10, 20, 0, 99}}, 10, 31},
        {{2, {30, 20, 5, 90}}, 20, 11},
        {{1, {7, 0, 0}}, 7, 1},
        {{2, {-1, 1}}, 255, 3},  // from register 255 round to 1; unsigned it would be 1 to 255
        {{16, {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 127}}, 0, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << int{c.palette.size});
        pc::trace().portTrace.clear();
        givePalette(c.palette);
        EXPECT_EQ(grlibpcx::screenOff(3), 0);
        const std::vector<DacLoad> loads = dacLoads();
        ASSERT_EQ(loads.size(), 4u);
        for (const DacLoad& load : loads) {
            EXPECT_EQ(load.first, c.beg);
            EXPECT_EQ(load.bytes, 3u * c.num);
        }
        for (int i = 0; i < 256; ++i) {
            const bool inRange = ((i - c.beg) & 0xFF) < c.num;  // the DAC index wraps
            const uint8_t expected = inRange ? 0 : 33;
            EXPECT_EQ(pc::vga().dac.rgb[i][0], expected) << "DAC " << i;
        }
        for (auto& rgb : pc::vga().dac.rgb) rgb = {33, 33, 33};
    }
}

// A record of size 0 names no DAC register: both fades do nothing and succeed.
TEST_F(PaletteRange, SizeZeroFadesNothing) {
    givePalette({0, {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63}});
    pc::heap().nearBudget = 0;  // not even an allocation is tried
    const std::vector<int8_t> target(192, 10);
    const auto before = pc::vga().dac.rgb;
    EXPECT_EQ(grlibpcx::screenOff(30), 0);
    EXPECT_EQ(grlibpcx::screenOn(target.data(), 30), 0);
    EXPECT_TRUE(pc::trace().portTrace.empty());
    EXPECT_EQ(pc::console().bytes, "");
    EXPECT_EQ(pc::vga().dac.rgb, before);
}

}  // namespace
