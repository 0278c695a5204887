// Circles, ellipses and arcs against the midpoint rule taken as a set (the
// row nearest the curve in each flat column, the column in each steep row),
// thin and thick, clipped; arcs against the quarters and halves they must
// be; the curve closed without gaps; getarccoords and the aspect ratio.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <queue>
#include <random>
#include <string>

#include "bgi.h"
#include "graphics_model.h"

namespace {

using graphicsmodel::Pixel;
using graphicsmodel::PixelSet;
using graphicsmodel::Screen;

struct EllipseCase {
    const char* name;
    int x, y, a, b;
};

const EllipseCase ellipses[] = {
    {"point", 100, 100, 0, 0},          {"radiusOne", 50, 50, 1, 1},
    {"radiusTwo", 60, 50, 2, 2},        {"circle17", 200, 150, 17, 17},
    {"circle100", 320, 240, 100, 100},  {"circle239", 320, 240, 239, 239},
    {"wide", 320, 100, 300, 30},        {"tall", 100, 240, 20, 230},
    {"needleAcross", 300, 300, 250, 1}, {"needleDown", 500, 200, 1, 180},
    {"lineAcross", 300, 400, 120, 0},   {"lineDown", 30, 200, 0, 150},
    {"offTheCorner", 5, 470, 60, 40},   {"beyondTheScreen", 320, 240, 500, 400},
};

class Ellipses : public graphicsmodel::Graphics,
                 public ::testing::WithParamInterface<EllipseCase> {};

TEST_P(Ellipses, AreTheMidpointRulesPixelsThinAndThick) {
    const EllipseCase& c = GetParam();
    for (int16_t thickness : {bgi::NORM_WIDTH, bgi::THICK_WIDTH}) {
        SetUp();
        bgi::setlinestyle(bgi::DOTTED_LINE, 0, thickness);  // the style does not apply
        bgi::setcolor(13);
        Screen model = graphicsmodel::readScreen();
        bgi::ellipse(static_cast<int16_t>(c.x), static_cast<int16_t>(c.y), 0, 360,
                     static_cast<int16_t>(c.a), static_cast<int16_t>(c.b));
        PixelSet pixels = graphicsmodel::ellipsePixels(c.x, c.y, c.a, c.b);
        if (thickness == bgi::THICK_WIDTH)
            pixels = graphicsmodel::thicken(pixels, c.x, c.y, c.a, c.b);
        graphicsmodel::paint(model, pixels, 13, false, 0, 0, 639, 479);
        EXPECT_EQ(graphicsmodel::firstDifference(model, graphicsmodel::readScreen()), "")
            << "thickness " << thickness;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, Ellipses, ::testing::ValuesIn(ellipses),
                         graphicsmodel::caseName<EllipseCase>);

// Every pixel of the curve has an 8-neighbour on either side: a closed curve
// without gaps, over random radii, each drawn alone on a black screen.
TEST_F(Ellipses, AreClosedCurvesWithoutGaps) {
    std::mt19937 random(5);
    for (int k = 0; k < 60; ++k) {
        const int a = 2 + static_cast<int>(random() % 230),
                  b = 2 + static_cast<int>(random() % 230);
        bgi::cleardevice();
        bgi::ellipse(320, 240, 0, 360, static_cast<int16_t>(a), static_cast<int16_t>(b));
        const Screen s = graphicsmodel::readScreen();
        PixelSet curve;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (s.at(x, y)) curve.insert({x, y});
        std::queue<Pixel> next;
        PixelSet reached{*curve.begin()};
        next.push(*curve.begin());
        while (!next.empty()) {
            const Pixel p = next.front();
            next.pop();
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const Pixel q{p.first + dx, p.second + dy};
                    if (curve.count(q) && reached.insert(q).second) next.push(q);
                }
        }
        EXPECT_EQ(reached.size(), curve.size()) << a << " x " << b;
        // Each pixel lies within a pixel of the exact curve.
        for (const Pixel& p : curve) {
            const double u = (p.first - 320) / double(a), v = (p.second - 240) / double(b);
            const double r = std::sqrt(u * u + v * v);
            EXPECT_LT(std::abs(r - 1) * std::min(a, b), 1.0) << a << " x " << b;
        }
    }
}

// Arcs counter-clockwise from 3 o'clock: each is the circle's pixels on its
// side of the axes, the axes' own pixels included.
TEST_F(Ellipses, ArcsKeepThePixelsBetweenTheirAngles) {
    const struct {
        const char* name;
        int start, end;
        bool (*keeps)(int dx, int dy);  // dy down
    } arcs[] = {
        {"firstQuarter", 0, 90, [](int dx, int dy) { return dx >= 0 && dy <= 0; }},
        {"secondQuarter", 90, 180, [](int dx, int dy) { return dx <= 0 && dy <= 0; }},
        {"lowerHalf", 180, 360, [](int, int dy) { return dy >= 0; }},
        {"rightHalfThroughZero", 270, 90, [](int dx, int) { return dx >= 0; }},
        {"negativeAngles", -90, 0, [](int dx, int dy) { return dx >= 0 && dy >= 0; }},
        {"pastAWholeTurn", 450, 540, [](int dx, int dy) { return dx <= 0 && dy <= 0; }},
        {"upperOctants", 45, 135, [](int dx, int dy) { return dy <= 0 && std::abs(dx) <= -dy; }},
        {"wholeTurn", 30, 390, [](int, int) { return true; }},
        {"threeQuarters", 0, -90, [](int dx, int dy) { return !(dx > 0 && dy > 0); }},
    };
    for (const auto& arc : arcs)
        for (int radius : {1, 7, 50, 201}) {
            SetUp();
            bgi::setcolor(10);
            Screen model = graphicsmodel::readScreen();
            bgi::arc(320, 240, static_cast<int16_t>(arc.start), static_cast<int16_t>(arc.end),
                     static_cast<int16_t>(radius));
            PixelSet kept;
            for (const Pixel& p : graphicsmodel::ellipsePixels(320, 240, radius, radius))
                if (arc.keeps(p.first - 320, p.second - 240)) kept.insert(p);
            graphicsmodel::paint(model, kept, 10, false, 0, 0, 639, 479);
            EXPECT_EQ(graphicsmodel::firstDifference(model, graphicsmodel::readScreen()), "")
                << arc.name << " radius " << radius;
        }
}

TEST_F(Ellipses, GetarccoordsGivesTheLastArcsCentreAndEnds) {
    bgi::setviewport(100, 100, 500, 400, 1);
    bgi::arc(150, 120, 0, 90, 50);
    bgi::arccoordstype a{};
    bgi::getarccoords(&a);
    EXPECT_EQ(a.x, 150);
    EXPECT_EQ(a.y, 120);
    EXPECT_EQ(a.xstart, 200);
    EXPECT_EQ(a.ystart, 120);
    EXPECT_EQ(a.xend, 150);
    EXPECT_EQ(a.yend, 70);
    bgi::ellipse(10, 20, 180, 270, 30, 10);
    bgi::getarccoords(&a);
    EXPECT_EQ(a.xstart, -20);
    EXPECT_EQ(a.ystart, 20);
    EXPECT_EQ(a.xend, 10);
    EXPECT_EQ(a.yend, 30);
    bgi::circle(300, 300, 40);  // not an arc: leaves them
    bgi::getarccoords(&a);
    EXPECT_EQ(a.x, 10);
}

// A circle's vertical radius is r x xasp / yasp, rounded; in VGAHI they are equal.
TEST_F(Ellipses, CirclesFollowTheAspectRatio) {
    int16_t xasp = 0, yasp = 0;
    bgi::getaspectratio(&xasp, &yasp);
    EXPECT_EQ(xasp, 10000);
    EXPECT_EQ(yasp, 10000);
    bgi::setaspectratio(3, 4);
    bgi::setcolor(12);
    Screen model = graphicsmodel::readScreen();
    bgi::circle(200, 200, 50);  // 50 x 37.5: 38
    graphicsmodel::paint(model, graphicsmodel::ellipsePixels(200, 200, 50, 38), 12, false, 0, 0,
                         639, 479);
    EXPECT_EQ(graphicsmodel::firstDifference(model, graphicsmodel::readScreen()), "");
}

// Curves ignore the write mode, and clip to the viewport.
TEST_F(Ellipses, AreCopiedAndClipped) {
    bgi::setwritemode(bgi::XOR_PUT);
    bgi::setviewport(200, 150, 400, 300, 1);
    bgi::setcolor(7);
    Screen model = graphicsmodel::readScreen();
    bgi::circle(0, 0, 80);
    bgi::circle(100, 75, 120);
    graphicsmodel::paint(model, graphicsmodel::ellipsePixels(200, 150, 80, 80), 7, false, 200, 150,
                         400, 300);
    graphicsmodel::paint(model, graphicsmodel::ellipsePixels(300, 225, 120, 120), 7, false, 200,
                         150, 400, 300);
    EXPECT_EQ(graphicsmodel::firstDifference(model, graphicsmodel::readScreen()), "");
}

}  // namespace
