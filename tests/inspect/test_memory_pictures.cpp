// Display memory as the inspector's pictures, against a per-pixel model: the
// colour of each pixel is its four plane bits through the palette and the
// DAC, a row of the picture is a row of display memory at the line width,
// and the visible area's outline sits on its edge pixels.
#include <gtest/gtest.h>

#include "dos.h"
#include "inspect/inspector.h"
#include "inspect/memory_pictures.h"
#include "machine/bus.h"
#include "machine/machine.h"
#include "machine_fixture.h"

namespace {

class Pictures : public testsupport::Mode12 {
protected:
    pc::Snapshot snapshot() { return pc::takeSnapshot(pc::machine(), {nullptr, true}); }
};

TEST_F(Pictures, EachPixelIsItsPlaneBitsThroughThePaletteAndTheDac) {
    // Plane p of byte 1000 holds a bit pattern of its own, so that swapped planes show.
    const uint8_t planes[4] = {0xF0, 0xCC, 0xAA, 0x81};
    for (int p = 0; p < 4; ++p) pc::vga().planes[p][1000] = planes[p];
    const pc::Snapshot s = snapshot();
    const pc::Picture picture = pc::colourPicture(s, 1);
    ASSERT_EQ(picture.width, 640);
    ASSERT_EQ(picture.height, (65536 + 79) / 80);
    for (int bit = 0; bit < 8; ++bit) {
        int colour = 0;
        for (int p = 0; p < 4; ++p) colour |= (planes[p] >> (7 - bit) & 1) << p;
        const int x = (1000 % 80) * 8 + bit, y = 1000 / 80;
        EXPECT_EQ(picture.rgb[static_cast<size_t>(y * 640 + x)], s.colours.rgb[colour]) << bit;
    }
    const pc::Picture plane3 = pc::planePicture(s, 3, 1);
    EXPECT_EQ(plane3.rgb[static_cast<size_t>(12 * 640 + 40 * 8)], 0xFFFFFFu);
    EXPECT_EQ(plane3.rgb[static_cast<size_t>(12 * 640 + 40 * 8 + 1)], 0u);
    const pc::Picture halved = pc::planePicture(s, 0, 2);
    EXPECT_EQ(halved.width, 320);
    EXPECT_EQ(halved.rgb[static_cast<size_t>(6 * 320 + 160)], 0x7F7F7Fu) << "2 of the 4 bits set";
}

TEST_F(Pictures, TheVisibleAreaIsOutlinedWhereTheStartAddressPutsIt) {
    pc::writeIndexed(0x3D4, 0x13, 0x50);  // 160 bytes a line
    pc::writeIndexed(0x3D4, 0x0D, 0x14);  // start at byte 20 of row 0
    dos::delay(40);
    const pc::Picture picture = pc::colourPicture(snapshot(), 1);
    ASSERT_EQ(picture.width, 1280);
    ASSERT_EQ(picture.height, 410) << "the 480 rows wrap round the plane, past the picture's end";
    const auto at = [&](int x, int y) { return picture.rgb[static_cast<size_t>(y * 1280 + x)]; };
    EXPECT_EQ(at(300, 0), pc::visibleMark) << "the top edge";
    EXPECT_EQ(at(160, 100), pc::visibleMark) << "the left edge";
    EXPECT_EQ(at(160 + 639, 100), pc::visibleMark) << "the right edge";
    EXPECT_NE(at(159, 100), pc::visibleMark);
    EXPECT_NE(at(160 + 640, 100), pc::visibleMark);
    EXPECT_NE(at(161, 1), pc::visibleMark) << "inside, display memory's own colour";
}

// Each pixel of a shrunk picture is the average of its block's colours, a
// component at a time; the marks are drawn on the shrunk picture's own edges.
TEST_F(Pictures, ShrunkPicturesAverageTheirBlocksAndKeepTheMarks) {
    for (int p = 0; p < 4; ++p)
        for (uint16_t offset = 8000; offset < 8400; ++offset)
            pc::vga().planes[p][offset] = static_cast<uint8_t>(offset * (2 * p + 1));
    const pc::Snapshot s = snapshot();
    const auto colourOf = [&](int x, int y) {
        const size_t offset = static_cast<size_t>(y * 80 + x / 8);
        int colour = 0;
        for (int p = 0; p < 4; ++p) colour |= (pc::vga().planes[p][offset] >> (7 - x % 8) & 1) << p;
        return s.colours.rgb[static_cast<size_t>(colour)];
    };
    const pc::Picture halved = pc::colourPicture(s, 2);
    ASSERT_EQ(halved.width, 320);
    ASSERT_EQ(halved.height, 410);
    for (int y = 50; y < 52; ++y)
        for (int x = 7; x < 319; x += 7) {  // inside the visible area's outline
            uint32_t expected = 0;
            for (int shift : {16, 8, 0}) {
                uint32_t sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        sum += colourOf(2 * x + dx, 2 * y + dy) >> shift & 0xFF;
                expected |= sum / 4 << shift;
            }
            EXPECT_EQ(halved.rgb[static_cast<size_t>(y * 320 + x)], expected) << x << ", " << y;
        }
    const pc::Picture quarter = pc::planePicture(s, 1, 4);
    ASSERT_EQ(quarter.width, 160);
    EXPECT_EQ(quarter.rgb[static_cast<size_t>(0 * 160 + 80)], pc::visibleMark) << "the top edge";
    EXPECT_EQ(quarter.rgb[static_cast<size_t>(60 * 160 + 159)], pc::visibleMark)
        << "the right edge";
    EXPECT_EQ(quarter.rgb[static_cast<size_t>(119 * 160 + 80)], pc::visibleMark)
        << "the bottom edge";
    EXPECT_NE(quarter.rgb[static_cast<size_t>(120 * 160 + 80)], pc::visibleMark);
}

}  // namespace
