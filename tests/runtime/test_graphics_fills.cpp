// Fills against per-pixel models: bars in every pattern at every alignment,
// polygons by the even-odd rule taken pixel by pixel from exact crossings,
// filled ellipses and pie slices by the curve's equation and the arc's
// angles, each with its outline; clipping; the fill settings and refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "bgi.h"
#include "graphics_model.h"

namespace {

using graphicsmodel::Pixel;
using graphicsmodel::PixelSet;
using graphicsmodel::Screen;

void expectDrawn(const Screen& model, const std::string& what) {
    EXPECT_EQ(graphicsmodel::firstDifference(model, graphicsmodel::readScreen()), "") << what;
}

struct PatternCase {
    const char* name;
    int16_t pattern;
};

const PatternCase patterns[] = {
    {"empty", bgi::EMPTY_FILL},
    {"solid", bgi::SOLID_FILL},
    {"line", bgi::LINE_FILL},
    {"lightSlash", bgi::LTSLASH_FILL},
    {"slash", bgi::SLASH_FILL},
    {"backslash", bgi::BKSLASH_FILL},
    {"lightBackslash", bgi::LTBKSLASH_FILL},
    {"hatch", bgi::HATCH_FILL},
    {"crossHatch", bgi::XHATCH_FILL},
    {"interleave", bgi::INTERLEAVE_FILL},
    {"wideDot", bgi::WIDE_DOT_FILL},
    {"closeDot", bgi::CLOSE_DOT_FILL},
    {"user", bgi::USER_FILL},
};

constexpr uint8_t userPattern[8] = {0x3C, 0x42, 0x81, 0x99, 0x99, 0x81, 0x42, 0x3C};

const uint8_t* patternBytes(int16_t pattern) {
    return pattern == bgi::USER_FILL ? userPattern : graphicsmodel::fillPatterns[pattern];
}

void useFill(int16_t pattern, int16_t colour) {
    if (pattern == bgi::USER_FILL) bgi::setfillpattern(userPattern, colour);
    else bgi::setfillstyle(pattern, colour);
}

class FillPatterns : public graphicsmodel::Graphics,
                     public ::testing::WithParamInterface<PatternCase> {};

// Within one byte, across two, ragged at both ends, whole bytes, the whole
// screen; corners either way round; patterns fixed to the screen.
TEST_P(FillPatterns, BarsFillEveryPixelOfTheirRectangle) {
    const int16_t pattern = GetParam().pattern;
    const int bars[][4] = {{3, 2, 5, 9},       {6, 20, 9, 30},       {13, 40, 170, 77},
                           {16, 80, 95, 99},   {400, 300, 200, 200}, {639, 479, 630, 470},
                           {1, 100, 638, 101}, {320, 0, 320, 479}};
    for (const auto& b : bars) {
        SetUp();
        useFill(pattern, 11);
        Screen model = graphicsmodel::readScreen();
        bgi::bar(static_cast<int16_t>(b[0]), static_cast<int16_t>(b[1]), static_cast<int16_t>(b[2]),
                 static_cast<int16_t>(b[3]));
        for (int y = std::min(b[1], b[3]); y <= std::max(b[1], b[3]); ++y)
            for (int x = std::min(b[0], b[2]); x <= std::max(b[0], b[2]); ++x)
                model.at(x, y) = graphicsmodel::filled(patternBytes(pattern), 11, x, y);
        expectDrawn(model, std::to_string(b[0]) + "," + std::to_string(b[1]));
    }
}

// fillpoly in every pattern: the model's inside filled, then the outline.
TEST_P(FillPatterns, PolygonsAndPiesFillWithThePattern) {
    const int16_t pattern = GetParam().pattern;
    useFill(pattern, 5);
    bgi::setcolor(14);
    Screen model = graphicsmodel::readScreen();
    const int16_t square[] = {100, 100, 180, 100, 180, 170, 100, 170};
    bgi::fillpoly(4, square);
    for (int y = 100; y < 170; ++y)
        for (int x = 100; x <= 180; ++x)
            model.at(x, y) = graphicsmodel::filled(patternBytes(pattern), 5, x, y);
    PixelSet outline;
    const int corners[][2] = {{100, 100}, {180, 100}, {180, 170}, {100, 170}, {100, 100}};
    for (int i = 0; i < 4; ++i)
        for (const Pixel& p : graphicsmodel::linePixels(corners[i][0], corners[i][1],
                                                        corners[i + 1][0], corners[i + 1][1]))
            outline.insert(p);
    graphicsmodel::paint(model, outline, 14, false, 0, 0, 639, 479);
    expectDrawn(model, "square");
}

INSTANTIATE_TEST_SUITE_P(Patterns, FillPatterns, ::testing::ValuesIn(patterns),
                         graphicsmodel::caseName<PatternCase>);

class Fills : public graphicsmodel::Graphics {};

TEST_F(Fills, BarsClipToTheViewportAndCountFromIt) {
    bgi::setviewport(50, 60, 250, 160, 1);
    bgi::setfillstyle(bgi::XHATCH_FILL, 9);
    Screen model = graphicsmodel::readScreen();
    bgi::bar(-20, -30, 40, 50);      // across the top left corner
    bgi::bar(180, 80, 260, 130);     // across the right and bottom edges
    bgi::bar(300, 10, 400, 20);      // wholly outside
    bgi::bar(-100, -100, -50, -50);  // wholly outside
    for (int y = 60; y <= 110; ++y)
        for (int x = 50; x <= 90; ++x)
            model.at(x, y) = graphicsmodel::filled(graphicsmodel::fillPatterns[8], 9, x, y);
    for (int y = 140; y <= 160; ++y)
        for (int x = 230; x <= 250; ++x)
            model.at(x, y) = graphicsmodel::filled(graphicsmodel::fillPatterns[8], 9, x, y);
    expectDrawn(model, "clipped");
    bgi::setviewport(50, 60, 250, 160, 0);
    bgi::bar(300, 10, 400, 20);  // unclipped: drawn where it lies, off the viewport
    for (int y = 70; y <= 80; ++y)
        for (int x = 350; x <= 450; ++x)
            model.at(x, y) = graphicsmodel::filled(graphicsmodel::fillPatterns[8], 9, x, y);
    expectDrawn(model, "unclipped");
}

// The face filled and outlined in the line style; the side and, with the
// top flag, the top.
TEST_F(Fills, Bar3dDrawsItsFaceSideAndTop) {
    for (int16_t topflag : {int16_t{0}, int16_t{1}})
        for (int16_t thickness : {bgi::NORM_WIDTH, bgi::THICK_WIDTH}) {
            SetUp();
            bgi::setlinestyle(bgi::DASHED_LINE, 0, thickness);
            bgi::setfillstyle(bgi::SLASH_FILL, 3);
            bgi::setcolor(15);
            Screen model = graphicsmodel::readScreen();
            bgi::bar3d(100, 200, 220, 400, 30, topflag);
            for (int y = 200; y <= 400; ++y)
                for (int x = 100; x <= 220; ++x)
                    model.at(x, y) = graphicsmodel::filled(graphicsmodel::fillPatterns[4], 3, x, y);
            std::vector<std::vector<int>> segments = {{100, 200, 220, 200}, {220, 200, 220, 400},
                                                      {220, 400, 100, 400}, {100, 400, 100, 200},
                                                      {220, 400, 250, 370}, {250, 370, 250, 170}};
            if (topflag) {
                segments.push_back({220, 200, 250, 170});
                segments.push_back({250, 170, 130, 170});
                segments.push_back({130, 170, 100, 200});
            }
            PixelSet outline;
            for (const auto& s : segments)
                for (const Pixel& p : graphicsmodel::styledLine(s[0], s[1], s[2], s[3], 0xF8F8,
                                                                thickness == bgi::THICK_WIDTH))
                    outline.insert(p);
            graphicsmodel::paint(model, outline, 15, false, 0, 0, 639, 479);
            expectDrawn(model, "top " + std::to_string(topflag) + " thickness " +
                                   std::to_string(thickness));
        }
}

// Even-odd at the pixel's centre: an odd number of edges crossing its row
// strictly to its left, or one crossing exactly at it. An edge crosses the
// rows from its upper end down to the one above its lower end.
bool insidePolygon(const std::vector<Pixel>& points, int px, int y) {
    int left = 0;
    bool on = false;
    for (size_t i = 0; i < points.size(); ++i) {
        Pixel a = points[i], b = points[(i + 1) % points.size()];
        if (a.second == b.second) continue;
        if (a.second > b.second) std::swap(a, b);
        if (y < a.second || y >= b.second) continue;
        const int64_t den = b.second - a.second;
        const int64_t num = int64_t{a.first} * den + int64_t{y - a.second} * (b.first - a.first);
        if (num < px * den) ++left;
        if (num == px * den) on = true;
    }
    return left % 2 == 1 || on;
}

TEST_F(Fills, PolygonsFollowTheEvenOddRuleAtPixelCentres) {
    std::mt19937 random(71);
    std::vector<std::vector<Pixel>> polygons = {
        {{100, 50}, {300, 120}, {140, 300}},  // a triangle
        {{320, 40},
         {360, 180},
         {500, 190},
         {380, 260},
         {430, 420},
         {320, 300},
         {210, 420},
         {260, 260},
         {140, 190},
         {280, 180}},                                                  // a concave star
        {{50, 300}, {250, 460}, {250, 300}, {50, 460}},                // a bow tie
        {{400, 300}, {620, 310}, {420, 470}, {610, 470}, {405, 320}},  // crossing itself
        {{10, 10}, {11, 10}, {11, 11}},                                // tiny
        {{600, 50}, {601, 250}, {599, 140}},                           // a sliver
    };
    for (int k = 0; k < 6; ++k) {  // and random ones, partly off the screen
        std::vector<Pixel> p;
        const int n = 3 + static_cast<int>(random() % 12);
        for (int i = 0; i < n; ++i)
            p.push_back(
                {static_cast<int>(random() % 800) - 80, static_cast<int>(random() % 640) - 80});
        polygons.push_back(p);
    }
    for (size_t k = 0; k < polygons.size(); ++k) {
        SetUp();
        const std::vector<Pixel>& p = polygons[k];
        bgi::setfillstyle(bgi::SOLID_FILL, 2);
        bgi::setcolor(12);
        bgi::setlinestyle(bgi::DOTTED_LINE, 0, bgi::NORM_WIDTH);  // so the fill shows between dots
        Screen model = graphicsmodel::readScreen();
        std::vector<int16_t> flat;
        for (const Pixel& q : p)
            flat.push_back(static_cast<int16_t>(q.first)),
                flat.push_back(static_cast<int16_t>(q.second));
        bgi::fillpoly(static_cast<int16_t>(p.size()), flat.data());
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (insidePolygon(p, x, y)) model.at(x, y) = 2;
        PixelSet outline;
        for (size_t i = 0; i < p.size(); ++i) {
            const Pixel a = p[i], b = p[(i + 1) % p.size()];
            for (const Pixel& q :
                 graphicsmodel::styledLine(a.first, a.second, b.first, b.second, 0xCCCC, false))
                outline.insert(q);
        }
        graphicsmodel::paint(model, outline, 12, false, 0, 0, 639, 479);
        expectDrawn(model, "polygon " + std::to_string(k));
    }
}

TEST_F(Fills, PolygonsClipToTheViewport) {
    bgi::setviewport(200, 100, 400, 300, 1);
    bgi::setfillstyle(bgi::CLOSE_DOT_FILL, 13);
    bgi::setcolor(1);
    Screen model = graphicsmodel::readScreen();
    const int16_t points[] = {-50, 100, 100, -60, 260, 100, 100, 260};
    bgi::fillpoly(4, points);
    const std::vector<Pixel> p = {{150, 200}, {300, 40}, {460, 200}, {300, 360}};
    for (int y = 100; y <= 300; ++y)
        for (int x = 200; x <= 400; ++x)
            if (insidePolygon(p, x, y))
                model.at(x, y) = graphicsmodel::filled(graphicsmodel::fillPatterns[11], 13, x, y);
    PixelSet outline;
    for (size_t i = 0; i < p.size(); ++i)
        for (const Pixel& q : graphicsmodel::linePixels(
                 p[i].first, p[i].second, p[(i + 1) % 4].first, p[(i + 1) % 4].second))
            outline.insert(q);
    graphicsmodel::paint(model, outline, 1, false, 200, 100, 400, 300);
    expectDrawn(model, "clipped diamond");
}

TEST_F(Fills, APolygonOfTooManyPointsIsRefused) {
    std::vector<int16_t> points;
    for (int i = 0; i < 257; ++i) {
        const double t = i * 2 * 3.14159265358979 / 257;
        points.push_back(static_cast<int16_t>(320 + 200 * std::cos(t)));
        points.push_back(static_cast<int16_t>(240 + 200 * std::sin(t)));
    }
    const Screen before = graphicsmodel::readScreen();
    bgi::fillpoly(257, points.data());
    EXPECT_EQ(bgi::graphresult(), bgi::grNoScanMem);
    expectDrawn(before, "nothing drawn");
    bgi::fillpoly(256, points.data());
    EXPECT_EQ(bgi::graphresult(), bgi::grOk);
    EXPECT_EQ(graphicsmodel::readScreen().at(320, 240), 15);
}

// Inside: b^2 x^2 + a^2 y^2 < a^2 b^2, and for a pie the centre or the
// pixels whose angle lies in the arc; then the curve (and the radii) over it.
struct PieCase {
    const char* name;
    int start, end, a, b;
    bool pie;
    bool (*keeps)(int dx, int dy);  // dy down
};

const PieCase pies[] = {
    {"filledEllipse", 0, 360, 120, 70, false, [](int, int) { return true; }},
    {"filledCircle", 0, 360, 50, 50, false, [](int, int) { return true; }},
    {"flatEllipse", 0, 360, 200, 1, false, [](int, int) { return true; }},
    {"firstQuarter", 0, 90, 100, 100, true, [](int dx, int dy) { return dx >= 0 && dy <= 0; }},
    {"lowerHalf", 180, 360, 90, 60, true, [](int, int dy) { return dy >= 0; }},
    {"threeQuarters", 90, 0, 80, 80, true, [](int dx, int dy) { return !(dx > 0 && dy < 0); }},
    {"wholePie", 0, 360, 70, 40, true, [](int, int) { return true; }},
    {"slice", 30, 75, 150, 150, true,
     [](int dx, int dy) {
         const double t = std::atan2(-double(dy), double(dx)) * 180 / 3.14159265358979323846;
         return t >= 30 - 1e-9 && t <= 75 + 1e-9;
     }},
};

class Pies : public graphicsmodel::Graphics, public ::testing::WithParamInterface<PieCase> {};

TEST_P(Pies, FillTheirInsideThenDrawTheirOutline) {
    const PieCase& c = GetParam();
    const int cx = 320, cy = 240;
    for (int16_t thickness : {bgi::NORM_WIDTH, bgi::THICK_WIDTH}) {
        SetUp();
        bgi::setfillstyle(bgi::INTERLEAVE_FILL, 4);
        bgi::setlinestyle(bgi::DOTTED_LINE, 0, thickness);  // only the thickness applies
        bgi::setcolor(10);
        Screen model = graphicsmodel::readScreen();
        if (!c.pie) bgi::fillellipse(cx, cy, static_cast<int16_t>(c.a), static_cast<int16_t>(c.b));
        else if (c.a == c.b)
            bgi::pieslice(cx, cy, static_cast<int16_t>(c.start), static_cast<int16_t>(c.end),
                          static_cast<int16_t>(c.a));
        else
            bgi::sector(cx, cy, static_cast<int16_t>(c.start), static_cast<int16_t>(c.end),
                        static_cast<int16_t>(c.a), static_cast<int16_t>(c.b));
        const int64_t a2 = int64_t{c.a} * c.a, b2 = int64_t{c.b} * c.b;
        for (int dy = -c.b; dy <= c.b; ++dy)
            for (int dx = -c.a; dx <= c.a; ++dx)
                if (b2 * dx * dx + a2 * dy * dy < a2 * b2 &&
                    ((dx == 0 && dy == 0) || c.keeps(dx, dy)))
                    model.at(cx + dx, cy + dy) =
                        graphicsmodel::filled(graphicsmodel::fillPatterns[9], 4, cx + dx, cy + dy);
        PixelSet outline;
        for (const Pixel& p : graphicsmodel::ellipsePixels(cx, cy, c.a, c.b))
            if (c.keeps(p.first - cx, p.second - cy)) outline.insert(p);
        const bool thick = thickness == bgi::THICK_WIDTH;
        if (thick) outline = graphicsmodel::thicken(outline, cx, cy, c.a, c.b);
        if (c.pie)
            for (int angle : {c.start, c.end}) {
                const double t = angle * 3.14159265358979323846 / 180;
                const int ex = cx + static_cast<int>(std::lround(c.a * std::cos(t)));
                const int ey = cy - static_cast<int>(std::lround(c.b * std::sin(t)));
                for (const Pixel& p : graphicsmodel::styledLine(cx, cy, ex, ey, 0xFFFF, thick))
                    outline.insert(p);
            }
        graphicsmodel::paint(model, outline, 10, false, 0, 0, 639, 479);
        expectDrawn(model, "thickness " + std::to_string(thickness));
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, Pies, ::testing::ValuesIn(pies), graphicsmodel::caseName<PieCase>);

// A slice whose radius reaches far past the screen fills what of it lies on
// the screen: its upper right quarter, the outline off the screen.
TEST_F(Fills, APieFarPastTheScreenFillsWhatLiesOnIt) {
    bgi::setfillstyle(bgi::SOLID_FILL, 6);
    Screen model = graphicsmodel::readScreen();
    bgi::pieslice(320, 240, 0, 90, 30000);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (x >= 320 && y <= 240) model.at(x, y) = 6;
    for (int y = 0; y <= 240; ++y) model.at(320, y) = 15;  // the radii
    for (int x = 320; x < 640; ++x) model.at(x, 240) = 15;
    expectDrawn(model, "the quarter");
}

TEST_F(Fills, SettingsAndTheirRefusals) {
    bgi::fillsettingstype f{};
    bgi::getfillsettings(&f);
    EXPECT_EQ(f.pattern, bgi::SOLID_FILL);
    EXPECT_EQ(f.color, 15);
    bgi::setfillstyle(bgi::HATCH_FILL, 6);
    const struct {
        int16_t pattern, colour;
    } refused[] = {
        {bgi::USER_FILL, 3}, {-1, 3}, {13, 3}, {bgi::LINE_FILL, 16}, {bgi::LINE_FILL, -1}};
    for (const auto& r : refused) {
        bgi::setfillstyle(r.pattern, r.colour);
        EXPECT_EQ(bgi::graphresult(), bgi::grError) << r.pattern << " " << r.colour;
        bgi::getfillsettings(&f);
        EXPECT_EQ(f.pattern, bgi::HATCH_FILL);
        EXPECT_EQ(f.color, 6);
    }
    uint8_t got[8] = {};
    bgi::getfillpattern(got);
    for (uint8_t b : got) EXPECT_EQ(b, 0xFF) << "the user pattern before any is set";
    bgi::setfillpattern(userPattern, 7);
    bgi::getfillpattern(got);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(got[i], userPattern[i]);
    bgi::getfillsettings(&f);
    EXPECT_EQ(f.pattern, bgi::USER_FILL);
    EXPECT_EQ(f.color, 7);
    bgi::setfillpattern(nullptr, 7);
    EXPECT_EQ(bgi::graphresult(), bgi::grError);
}

}  // namespace
