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
    const pc::Picture picture = pc::colourPicture(s);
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
    const pc::Picture picture = pc::colourPicture(snapshot());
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

}  // namespace
