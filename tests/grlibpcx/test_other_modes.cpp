// GRLIBPCX in the graphics library's 200- and 350-line modes, as its headers
// say: the span writer addresses display memory from its first byte by the
// BIOS's line width whatever the library's active page; the dissolve goes
// through putimage, so onto the active page; the cursor keeps to getmaxx and
// getmaxy; the display start counts lines of the BIOS's width from page 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "bgi.h"
#include "cursor_support.h"
#include "dos.h"
#include "grlibpcx.h"
#include "machine/machine.h"
#include "machine_fixture.h"
#include "vga/vga.h"

namespace {

int pixelAt(uint32_t offset, int bit) {
    int c = 0;
    for (size_t p = 0; p < 4; ++p) c |= (pc::vga().planes[p][offset] >> (7 - bit) & 1) << p;
    return c;
}

class OtherModes : public ::testing::TestWithParam<int16_t> {
protected:
    void SetUp() override {
        testsupport::quietMachine(testsupport::instantFrames);
        bgi::registerbgidriver(bgi::EGAVGA_driver);
        int16_t driver = bgi::VGA, mode = GetParam();
        bgi::initgraph(&driver, &mode, "");
        ASSERT_EQ(bgi::graphresult(), bgi::grOk);
    }
    uint32_t pageSize() const { return GetParam() == bgi::VGALO ? 0x4000 : 0x8000; }
};

TEST_P(OtherModes, TheSpanWriterKeepsToPageZeroByTheBiosLineWidth) {
    bgi::setactivepage(1);
    uint8_t planes[4][2] = {{0xFF, 0xFF}, {0, 0}, {0xFF, 0xFF}, {0, 0}};  // colour 5
    grlibpcx::LinePixel(&planes[0][0], 2, 0, 0xFF, 1, 0, 8, 100);
    EXPECT_EQ(pixelAt(100 * 80 + 1, 0), 5);
    EXPECT_EQ(pixelAt(100 * 80 + 2, 7), 5);
    EXPECT_EQ(pixelAt(pageSize() + 100 * 80 + 1, 0), 0) << "the active page untouched";
}

TEST_P(OtherModes, TheDissolveDrawsOnTheActivePage) {
    bgi::setactivepage(1);
    uint8_t* picture = grlibpcx::memoPic(32, 16);
    ASSERT_NE(picture, nullptr);
    std::fill(picture + 4, picture + 4 + 4 * 4 * 16, static_cast<uint8_t>(0xFF));  // colour 15
    ASSERT_EQ(grlibpcx::floatPic(picture, 16, 20, 8, 8), grlibpcx::dissolveDone);
    dos::farfree(picture);
    for (int y = 20; y < 36; ++y) {
        EXPECT_EQ(pixelAt(pageSize() + static_cast<uint32_t>(y * 80 + 2), 0), 15) << y;
        EXPECT_EQ(pixelAt(static_cast<uint32_t>(y * 80 + 2), 0), 0) << y;
    }
}

// The start address by the BIOS's line width: the picture from line 10 of
// page 0, from the frame after next.
TEST_P(OtherModes, ScreenBeginStartsThePictureAtALineOfPageZero) {
    bgi::setvisualpage(1);
    grlibpcx::screenBegin(16, 10);
    EXPECT_EQ(pc::vgaStartAddress(pc::vga()), 10 * 80 + 2);
}

// A position past the screen is drawn at the screen's last pixel.
TEST_P(OtherModes, TheCursorKeepsToTheModesScreen) {
    cursortest::Shape s = cursortest::randomShape(8, 8, 4);
    const cursortest::Bytes picture = cursortest::cursorPicture(s);
    ASSERT_EQ(grlibpcx::shapeMouseMem(picture.data(), static_cast<uint32_t>(picture.size()), 0, 0),
              grlibpcx::shapeLoaded);
    grlibpcx::setMouseCursor(100, 100);
    grlibpcx::showMouse();
    grlibpcx::moveMouse(700, 900, 0);
    EXPECT_EQ(grlibpcx::xmax, 639);
    EXPECT_EQ(grlibpcx::ymax, bgi::getmaxy());
    EXPECT_EQ(grlibpcx::xMCur, 639);
    EXPECT_EQ(grlibpcx::yMCur, bgi::getmaxy());
    grlibpcx::hideMouse();
}

std::string modeName(const ::testing::TestParamInfo<int16_t>& mode) {
    return mode.param == bgi::VGALO ? "VGALO" : "VGAMED";
}

INSTANTIATE_TEST_SUITE_P(Vga, OtherModes, ::testing::Values(bgi::VGALO, bgi::VGAMED), modeName);

}  // namespace
