// The driver's three modes and their pages: each mode set through the video
// BIOS with its size, pages, aspect and name; drawing on each page lands at
// that page's offset in display memory and nowhere else, clipped to the
// mode's lines; the visual page is the CRT controller's start address, shown
// from the next frame; the shapes' rules hold in every mode.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "bgi.h"
#include "frames_support.h"
#include "graphics_model.h"
#include "machine/clock.h"
#include "machine/machine.h"
#include "runtime/graphics_library.h"
#include "vga/vga.h"

namespace {

using graphicsmodel::Screen;

struct ModeCase {
    const char* name;
    int16_t mode;
    uint8_t biosMode;
    int height, pages;
    uint16_t pageSize;
    int16_t xAspect;
    const char* modeName;
};

const ModeCase modes[] = {
    {"VGALO", bgi::VGALO, 0x0E, 200, 4, 0x4000, 4167, "640 x 200 VGA"},
    {"VGAMED", bgi::VGAMED, 0x10, 350, 2, 0x8000, 7292, "640 x 350 VGA"},
    {"VGAHI", bgi::VGAHI, 0x12, 480, 1, 0xA000, 10000, "640 x 480 VGA"},
};

void open(int16_t mode) {
    bgi::registerbgidriver(bgi::EGAVGA_driver);
    int16_t driver = bgi::VGA, m = mode;
    bgi::initgraph(&driver, &m, "");
    ASSERT_EQ(bgi::graphresult(), bgi::grOk);
}

class Modes : public ::testing::TestWithParam<ModeCase> {
protected:
    void SetUp() override {
        testsupport::quietMachine(testsupport::instantFrames);
        open(GetParam().mode);
    }
};

TEST_P(Modes, AreTheVideoBiosModesWithTheirSizeAndPages) {
    const ModeCase& c = GetParam();
    EXPECT_EQ(pc::biosData()[0x49], c.biosMode);
    EXPECT_EQ(pc::biosData()[0x4C] | pc::biosData()[0x4D] << 8, c.pageSize);
    EXPECT_EQ(bgi::getgraphmode(), c.mode);
    EXPECT_EQ(bgi::getmaxx(), 639);
    EXPECT_EQ(bgi::getmaxy(), c.height - 1);
    EXPECT_STREQ(bgi::getmodename(c.mode), c.modeName);
    int16_t xasp = 0, yasp = 0;
    bgi::getaspectratio(&xasp, &yasp);
    EXPECT_EQ(xasp, c.xAspect);
    EXPECT_EQ(yasp, 10000);
    bgi::viewporttype v{};
    bgi::getviewsettings(&v);
    EXPECT_EQ(v.bottom, c.height - 1);
    for (int16_t page = 0; page < c.pages; ++page) {
        bgi::setactivepage(page);
        bgi::setvisualpage(page);
        EXPECT_EQ(bgi::graphresult(), bgi::grOk) << page;
    }
    bgi::setactivepage(static_cast<int16_t>(c.pages));
    EXPECT_EQ(bgi::graphresult(), bgi::grError);
    bgi::setvisualpage(static_cast<int16_t>(c.pages));
    EXPECT_EQ(bgi::graphresult(), bgi::grError);
}

// Each page filled in a colour of its own, through the whole-screen bar and
// through pixels at its corners: the page's bytes at page x page size, the
// lines below the screen and the other pages as they were.
TEST_P(Modes, DrawingGoesToTheActivePagesOffset) {
    const ModeCase& c = GetParam();
    displaytest::fillBackground(3);
    const displaytest::Planes before = displaytest::displayPlanes();
    for (int16_t page = 0; page < c.pages; ++page) {
        bgi::setactivepage(page);
        bgi::setfillstyle(bgi::SOLID_FILL, static_cast<int16_t>(9 + page));
        bgi::bar(0, 0, 639, 1000);  // past the mode's last line: clipped to it
        bgi::putpixel(639, static_cast<int16_t>(c.height - 1), static_cast<int16_t>(1 + page));
        bgi::line(0, static_cast<int16_t>(c.height - 1), 0, 2000);
        EXPECT_EQ(bgi::getpixel(639, static_cast<int16_t>(c.height - 1)), 1 + page);
    }
    const auto& planes = pc::vga().planes;
    const size_t screenBytes = static_cast<size_t>(80 * c.height);
    for (size_t offset = 0; offset < pc::planeSize; ++offset) {
        const size_t page = offset / c.pageSize, within = offset % c.pageSize;
        const bool drawn = page < static_cast<size_t>(c.pages) && within < screenBytes;
        for (size_t p = 0; p < 4; ++p) {
            if (!drawn) {
                ASSERT_EQ(planes[p][offset], before[p][offset]) << "offset " << offset;
                continue;
            }
            uint8_t expected = (9 + page) >> p & 1 ? 0xFF : 0x00;
            if (within == screenBytes - 1) {  // the last byte: pixel 639 of the last line
                expected = static_cast<uint8_t>((expected & 0xFE) | ((1 + page) >> p & 1));
            }
            if (within == screenBytes - 80) {  // the line's pixel 0 of the last line
                expected = static_cast<uint8_t>((expected & 0x7F) | (15 >> p & 1) << 7);
            }
            ASSERT_EQ(planes[p][offset], expected) << "offset " << offset << " plane " << p;
        }
    }
}

// The visual page is the start address; the monitor shows it from the frame
// after the one it was written in.
TEST_P(Modes, TheVisualPageIsShownFromTheNextFrame) {
    const ModeCase& c = GetParam();
    testsupport::KeepingFrontEnd& frontEnd = testsupport::keepFrames();
    for (int16_t page = 0; page < c.pages; ++page) {
        bgi::setactivepage(page);
        bgi::setfillstyle(bgi::SOLID_FILL, static_cast<int16_t>(2 + page));
        bgi::bar(0, 0, 639, static_cast<int16_t>(c.height - 1));
    }
    for (int16_t page = static_cast<int16_t>(c.pages - 1); page >= 0; --page) {
        bgi::setvisualpage(page);
        EXPECT_EQ(pc::vgaStartAddress(pc::vga()), page * c.pageSize);
        pc::advance(40'000'000);
        ASSERT_FALSE(frontEnd.shown.empty());
        const pc::Screen& shown = *frontEnd.shown.back().screen;
        EXPECT_EQ(shown.height, c.height);
        // Colour 2 + page shows DAC register 2 + page of the default palette.
        const int dac = pc::defaultLogicalPalette[static_cast<size_t>(2 + page)];
        EXPECT_EQ(shown.dacIndex[static_cast<size_t>(shown.width * (shown.height - 1) + 5)], dac)
            << "page " << page;
        EXPECT_EQ(shown.dacIndex[0], dac) << "page " << page;
    }
}

// The rules of the lines, curves and fills hold on every page of every mode.
TEST_P(Modes, ShapesFollowTheirRulesOnEveryPage) {
    const ModeCase& c = GetParam();
    for (int16_t page = 0; page < c.pages; ++page) {
        bgi::setactivepage(page);
        const uint16_t base = static_cast<uint16_t>(page * c.pageSize);
        Screen model = graphicsmodel::readScreen(c.height, base);
        bgi::setcolor(12);
        bgi::line(-10, 5, 700, static_cast<int16_t>(c.height + 20));
        bgi::circle(320, static_cast<int16_t>(c.height / 2), 150);
        const auto line = graphicsmodel::linePixels(-10, 5, 700, c.height + 20);
        graphicsmodel::paint(model, graphicsmodel::PixelSet(line.begin(), line.end()), 12, false, 0,
                             0, 639, c.height - 1);
        const int b = (150 * c.xAspect + 5000) / 10000;
        graphicsmodel::paint(model, graphicsmodel::ellipsePixels(320, c.height / 2, 150, b), 12,
                             false, 0, 0, 639, c.height - 1);
        bgi::setfillstyle(bgi::WIDE_DOT_FILL, 3);
        bgi::bar(100, 10, 200, 60);
        for (int y = 10; y <= 60; ++y)
            for (int x = 100; x <= 200; ++x)
                model.at(x, y) = graphicsmodel::filled(graphicsmodel::fillPatterns[10], 3, x, y);
        EXPECT_EQ(graphicsmodel::firstDifference(model, graphicsmodel::readScreen(c.height, base)),
                  "")
            << "page " << page;
    }
}

INSTANTIATE_TEST_SUITE_P(Vga, Modes, ::testing::ValuesIn(modes), graphicsmodel::caseName<ModeCase>);

// setgraphmode changes the mode and starts every setting afresh, the pages too.
TEST(GraphicsModes, SetgraphmodeChangesModeAndPages) {
    testsupport::quietMachine(testsupport::instantFrames);
    open(bgi::VGAHI);
    bgi::setgraphmode(bgi::VGALO);
    EXPECT_EQ(pc::biosData()[0x49], 0x0E);
    EXPECT_EQ(bgi::getmaxy(), 199);
    bgi::setactivepage(3);
    EXPECT_EQ(bgi::graphresult(), bgi::grOk);
    bgi::setgraphmode(bgi::VGAMED);
    EXPECT_EQ(bgi::getmaxy(), 349);
    bgi::setactivepage(2);
    EXPECT_EQ(bgi::graphresult(), bgi::grError);
    bgi::putpixel(0, 0, 5);  // page 0 again
    EXPECT_EQ(displaytest::pixelOf(pc::vga().planes, 0, 0), 5);
    bgi::closegraph();
    EXPECT_EQ(pc::biosData()[0x49], 0x03);
}

}  // namespace
