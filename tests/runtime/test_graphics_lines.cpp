// Lines, rectangles, polylines and pixels against the closed-form model of
// the line rule: random lines in every direction in both write modes, every
// edge of the clipping rectangle, every line style thin and thick, and the
// figures that XOR each of their pixels once.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "bgi.h"
#include "graphics_model.h"
#include "machine/machine.h"

namespace {

using graphicsmodel::Pixel;
using graphicsmodel::PixelSet;
using graphicsmodel::Screen;

struct Clip {
    int left, top, right, bottom;
};
constexpr Clip wholeScreen{0, 0, 639, 479};

void expectDrawn(const Screen& model, const std::string& what) {
    EXPECT_EQ(graphicsmodel::firstDifference(model, graphicsmodel::readScreen()), "") << what;
}

void paintLine(Screen& s, const std::vector<Pixel>& pixels, int colour, bool xorWrite,
               const Clip& c) {
    graphicsmodel::paint(s, PixelSet(pixels.begin(), pixels.end()), colour, xorWrite, c.left, c.top,
                         c.right, c.bottom);
}

class Lines : public graphicsmodel::Graphics {};

TEST_F(Lines, RandomLinesInEveryDirectionCopiedAndXored) {
    std::mt19937 random(33);
    const auto coordinate = [&](int size) {
        return static_cast<int>(random() % static_cast<unsigned>(size + 200)) - 100;
    };
    for (int16_t mode : {bgi::COPY_PUT, bgi::XOR_PUT}) {
        SetUp();
        bgi::setwritemode(mode);
        Screen model = graphicsmodel::readScreen();
        for (int batch = 0; batch < 10; ++batch) {
            for (int k = 0; k < 30; ++k) {
                const int x0 = coordinate(640), y0 = coordinate(480);
                // Mostly short lines, so that every slope and octant comes up.
                const int len = k % 3 == 0 ? 700 : 40;
                const int x1 = x0 + static_cast<int>(random() % (2 * len + 1)) - len;
                const int y1 = y0 + static_cast<int>(random() % (2 * len + 1)) - len;
                const auto colour = static_cast<int16_t>(1 + random() % 15);
                bgi::setcolor(colour);
                bgi::line(static_cast<int16_t>(x0), static_cast<int16_t>(y0),
                          static_cast<int16_t>(x1), static_cast<int16_t>(y1));
                paintLine(model, graphicsmodel::linePixels(x0, y0, x1, y1), colour,
                          mode == bgi::XOR_PUT, wholeScreen);
            }
            expectDrawn(model,
                        "write mode " + std::to_string(mode) + ", batch " + std::to_string(batch));
        }
    }
}

// A tie goes towards the first point, so a line and its reverse differ
// where the exact line passes halfway between two pixels.
TEST_F(Lines, TiesGoTowardsTheFirstPoint) {
    const struct {
        int x0, y0, x1, y1;
        Pixel tie;
    } cases[] = {
        {10, 10, 12, 11, {11, 10}},
        {12, 11, 10, 10, {11, 11}},
        {20, 20, 21, 22, {20, 21}},
        {21, 22, 20, 20, {21, 21}},
    };
    for (const auto& c : cases) {
        SetUp();
        bgi::line(static_cast<int16_t>(c.x0), static_cast<int16_t>(c.y0),
                  static_cast<int16_t>(c.x1), static_cast<int16_t>(c.y1));
        EXPECT_EQ(
            bgi::getpixel(static_cast<int16_t>(c.tie.first), static_cast<int16_t>(c.tie.second)),
            15)
            << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1;
    }
}

struct ClipCase {
    const char* name;
    Clip viewport;
    bool clip;
};

class LineClipping : public graphicsmodel::Graphics,
                     public ::testing::WithParamInterface<ClipCase> {};

// Lines through every edge and corner of the viewport and out of the screen,
// in viewport coordinates: clipped to the viewport when it clips, else to
// the screen, and nothing written past the page.
TEST_P(LineClipping, KeepsToTheClippingRectangle) {
    const ClipCase& c = GetParam();
    const Clip& v = c.viewport;
    bgi::setviewport(static_cast<int16_t>(v.left), static_cast<int16_t>(v.top),
                     static_cast<int16_t>(v.right), static_cast<int16_t>(v.bottom), c.clip);
    const auto before = displaytest::displayPlanes();
    Screen model = graphicsmodel::readScreen();
    const int w = v.right - v.left, h = v.bottom - v.top;
    const int ends[][4] = {
        {-20, h / 2, w + 20, h / 3},
        {w / 2, -30, w / 3, h + 30},
        {-15, -10, w + 9, h + 17},
        {w + 40, -25, -33, h + 12},
        {-1, -1, -1, h + 1},
        {w + 1, -5, w + 1, h + 5},
        {-700, h / 2, 1400, h / 2 + 1},
        {w / 2, -600, w / 2 + 2, 900},
        {0, 0, w, h},
        {-3, h + 3, w + 3, -3},
        {w, 0, w, 0},
        {-5, 0, w + 5, 0},
        {0, h, w, h},
        {0, -2, 0, h + 2},
    };
    const Clip clip = c.clip ? v : wholeScreen;
    for (int16_t mode : {bgi::COPY_PUT, bgi::XOR_PUT}) {
        bgi::setwritemode(mode);
        for (const auto& e : ends) {
            bgi::setcolor(static_cast<int16_t>(mode == bgi::XOR_PUT ? 9 : 14));
            bgi::line(static_cast<int16_t>(e[0]), static_cast<int16_t>(e[1]),
                      static_cast<int16_t>(e[2]), static_cast<int16_t>(e[3]));
            paintLine(
                model,
                graphicsmodel::linePixels(e[0] + v.left, e[1] + v.top, e[2] + v.left, e[3] + v.top),
                mode == bgi::XOR_PUT ? 9 : 14, mode == bgi::XOR_PUT, clip);
        }
    }
    expectDrawn(model, c.name);
    EXPECT_TRUE(graphicsmodel::offScreenUnchanged(before));
}

INSTANTIATE_TEST_SUITE_P(
    Viewports, LineClipping,
    ::testing::Values(ClipCase{"wholeScreen", {0, 0, 639, 479}, true},
                      ClipCase{"middle", {100, 50, 300, 200}, true},
                      ClipCase{"middleUnclipped", {100, 50, 300, 200}, false},
                      ClipCase{"oddEdges", {3, 7, 509, 466}, true},
                      ClipCase{"onePixel", {320, 240, 320, 240}, true},
                      ClipCase{"bottomRight", {600, 400, 639, 479}, true},
                      ClipCase{"bottomRightUnclipped", {600, 400, 639, 479}, false}),
    graphicsmodel::caseName<ClipCase>);

struct StyleCase {
    const char* name;
    int16_t style;
    uint16_t pattern;  // the style's, as the reference gives it
};

class LineStyles : public graphicsmodel::Graphics,
                   public ::testing::WithParamInterface<StyleCase> {};

// Each style, thin and thick, copied and XORed, in all eight directions.
TEST_P(LineStyles, RepeatFromEachLinesFirstPixel) {
    const StyleCase& c = GetParam();
    for (int16_t thickness : {bgi::NORM_WIDTH, bgi::THICK_WIDTH})
        for (int16_t mode : {bgi::COPY_PUT, bgi::XOR_PUT}) {
            SetUp();
            bgi::setlinestyle(c.style, c.style == bgi::USERBIT_LINE ? c.pattern : 0x1234,
                              thickness);
            bgi::setwritemode(mode);
            Screen model = graphicsmodel::readScreen();
            const int lines[][4] = {{20, 30, 400, 60},    {400, 90, 20, 70},    {50, 100, 90, 460},
                                    {130, 460, 100, 110}, {200, 200, 600, 200}, {610, 10, 610, 300},
                                    {300, 300, 500, 470}, {630, 470, 0, 479}};
            for (const auto& l : lines) {
                bgi::setcolor(11);
                bgi::line(static_cast<int16_t>(l[0]), static_cast<int16_t>(l[1]),
                          static_cast<int16_t>(l[2]), static_cast<int16_t>(l[3]));
                paintLine(model,
                          graphicsmodel::styledLine(l[0], l[1], l[2], l[3], c.pattern,
                                                    thickness == bgi::THICK_WIDTH),
                          11, mode == bgi::XOR_PUT, wholeScreen);
            }
            expectDrawn(model, std::string(c.name) + " thickness " + std::to_string(thickness) +
                                   " mode " + std::to_string(mode));
        }
}

INSTANTIATE_TEST_SUITE_P(Styles, LineStyles,
                         ::testing::Values(StyleCase{"solid", bgi::SOLID_LINE, 0xFFFF},
                                           StyleCase{"dotted", bgi::DOTTED_LINE, 0xCCCC},
                                           StyleCase{"centre", bgi::CENTER_LINE, 0xFE38},
                                           StyleCase{"dashed", bgi::DASHED_LINE, 0xF8F8},
                                           StyleCase{"userBits", bgi::USERBIT_LINE, 0x9A5F}),
                         graphicsmodel::caseName<StyleCase>);

// Drawn twice in XOR a rectangle or polygon leaves the screen as it was; once,
// every pixel of it, corners and vertices too, is XORed exactly once.
TEST_F(Lines, FiguresXorEachOfTheirPixelsOnce) {
    const int16_t triangle[] = {50, 400, 300, 250, 420, 470, 50, 400};
    const int16_t open[] = {500, 20, 600, 20, 600, 120, 520, 60};
    for (int16_t thickness : {bgi::NORM_WIDTH, bgi::THICK_WIDTH}) {
        SetUp();
        bgi::setwritemode(bgi::XOR_PUT);
        bgi::setlinestyle(bgi::SOLID_LINE, 0, thickness);
        bgi::setcolor(6);
        const Screen start = graphicsmodel::readScreen();
        const auto figures = [&] {
            bgi::rectangle(40, 30, 200, 150);
            bgi::rectangle(260, 60, 230, 20);  // corners given the other way round
            bgi::drawpoly(4, triangle);
            bgi::drawpoly(4, open);
        };
        figures();
        const bool thick = thickness == bgi::THICK_WIDTH;
        Screen model = start;
        const auto figure = [&](const std::vector<std::vector<int>>& points) {
            PixelSet pixels;
            for (size_t i = 0; i + 1 < points.size(); ++i) {
                const auto& a = points[i];
                const auto& b = points[i + 1];
                for (const Pixel& p :
                     graphicsmodel::styledLine(a[0], a[1], b[0], b[1], 0xFFFF, thick))
                    pixels.insert(p);
            }
            graphicsmodel::paint(model, pixels, 6, true, 0, 0, 639, 479);
        };
        figure({{40, 30}, {200, 30}, {200, 150}, {40, 150}, {40, 30}});
        figure({{260, 60}, {230, 60}, {230, 20}, {260, 20}, {260, 60}});
        figure({{50, 400}, {300, 250}, {420, 470}, {50, 400}});
        figure({{500, 20}, {600, 20}, {600, 120}, {520, 60}});
        expectDrawn(model, "once, thickness " + std::to_string(thickness));
        figures();
        expectDrawn(start, "twice, thickness " + std::to_string(thickness));
    }
}

TEST_F(Lines, LinetoAndLinerelMoveTheCurrentPositionAndLineDoesNot) {
    bgi::setviewport(10, 20, 300, 200, 1);
    EXPECT_EQ(bgi::getx(), 0);
    EXPECT_EQ(bgi::gety(), 0);
    bgi::moveto(5, 6);
    bgi::line(100, 100, 110, 120);
    EXPECT_EQ(bgi::getx(), 5);
    bgi::lineto(50, 40);
    EXPECT_EQ(bgi::getx(), 50);
    EXPECT_EQ(bgi::gety(), 40);
    bgi::linerel(-10, 25);
    EXPECT_EQ(bgi::getx(), 40);
    EXPECT_EQ(bgi::gety(), 65);
    bgi::moverel(3, -4);
    EXPECT_EQ(bgi::getx(), 43);
    EXPECT_EQ(bgi::gety(), 61);
    // The segments, in viewport coordinates: (5, 6)-(50, 40) and (50, 40)-(40, 65).
    for (const Pixel& p : graphicsmodel::linePixels(5, 6, 50, 40))
        EXPECT_EQ(bgi::getpixel(static_cast<int16_t>(p.first), static_cast<int16_t>(p.second)), 15);
    for (const Pixel& p : graphicsmodel::linePixels(50, 40, 40, 65))
        EXPECT_EQ(bgi::getpixel(static_cast<int16_t>(p.first), static_cast<int16_t>(p.second)), 15);
    EXPECT_EQ(graphicsmodel::readScreen().at(10 + 5, 20 + 6), 15);
}

TEST_F(Lines, PutpixelClipsAndGetpixelReadsTheScreen) {
    bgi::setviewport(100, 100, 199, 149, 1);
    Screen model = graphicsmodel::readScreen();
    const struct {
        int x, y, colour;
    } pixels[] = {{0, 0, 3},   {99, 49, 12}, {100, 10, 5},    {-1, 10, 5},  {10, -1, 5},
                  {50, 50, 5}, {7, 8, 0x1D}, {-100, -100, 1}, {539, 379, 2}};
    for (const auto& p : pixels) {
        bgi::putpixel(static_cast<int16_t>(p.x), static_cast<int16_t>(p.y),
                      static_cast<int16_t>(p.colour));
        if (p.x >= 0 && p.x <= 99 && p.y >= 0 && p.y <= 49)
            model.at(100 + p.x, 100 + p.y) = static_cast<uint8_t>(p.colour & 15);
    }
    expectDrawn(model, "putpixel");
    for (const auto& p : pixels) {
        const int sx = 100 + p.x, sy = 100 + p.y;
        const int expected = model.on(sx, sy) ? model.at(sx, sy) : 0;
        EXPECT_EQ(bgi::getpixel(static_cast<int16_t>(p.x), static_cast<int16_t>(p.y)), expected)
            << p.x << "," << p.y;
    }
}

// Whatever a call draws, it leaves the adapter in the plain write state the
// library's own writers expect.
TEST_F(Lines, DrawingLeavesThePlainWriteState) {
    bgi::setwritemode(bgi::XOR_PUT);
    bgi::line(0, 0, 100, 37);
    bgi::rectangle(5, 5, 50, 50);
    bgi::putpixel(3, 3, 9);
    bgi::getpixel(3, 3);
    const pc::Vga& vga = pc::vga();
    EXPECT_EQ(vga.sequencer.mapMask, 0x0F);
    EXPECT_EQ(vga.graphics.enableSetReset, 0x00);
    EXPECT_EQ(vga.graphics.dataRotate, 0x00);
    EXPECT_EQ(vga.graphics.graphicsMode, 0x00);
    EXPECT_EQ(vga.graphics.bitMask, 0xFF);
    EXPECT_EQ(vga.graphics.readMapSelect, 0x00);
}

}  // namespace
