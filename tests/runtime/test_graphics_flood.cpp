// floodfill against a plain breadth-first fill of the model screen: the
// whole screen, mazes whose corridors wind across all of it, rooms with
// holes and diagonal gaps, regions cut by the viewport, every pattern.
#include <gtest/gtest.h>

#include <cstdint>
#include <queue>
#include <random>
#include <string>

#include "bgi.h"
#include "graphics_model.h"

namespace {

using graphicsmodel::Pixel;
using graphicsmodel::Screen;

struct Clip {
    int left, top, right, bottom;
};

// The pixels 4-connected to the seed that are not of the border colour,
// within the clip, filled with the pattern.
void referenceFill(Screen& s, Pixel seed, int border, const Clip& c, const uint8_t* pattern,
                   int colour) {
    const auto inside = [&](int x, int y) {
        return x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
    };
    if (!inside(seed.first, seed.second) || s.at(seed.first, seed.second) == border) return;
    std::vector<bool> seen(static_cast<size_t>(s.width * s.height));
    std::vector<Pixel> region;
    std::queue<Pixel> next;
    next.push(seed);
    seen[static_cast<size_t>(seed.second * s.width + seed.first)] = true;
    while (!next.empty()) {
        const Pixel p = next.front();
        next.pop();
        region.push_back(p);
        const Pixel around[] = {{p.first + 1, p.second},
                                {p.first - 1, p.second},
                                {p.first, p.second + 1},
                                {p.first, p.second - 1}};
        for (const Pixel& q : around) {
            if (!inside(q.first, q.second) || s.at(q.first, q.second) == border) continue;
            const size_t k = static_cast<size_t>(q.second * s.width + q.first);
            if (!seen[k]) seen[k] = true, next.push(q);
        }
    }
    for (const Pixel& p : region)
        s.at(p.first, p.second) = graphicsmodel::filled(pattern, colour, p.first, p.second);
}

class Flood : public graphicsmodel::Graphics {
protected:
    // Fills from seed on the screen as given, against the reference.
    void expectFill(Screen start, Pixel seed, int16_t border, Clip clip, int16_t pattern,
                    int16_t colour, const std::string& what) {
        graphicsmodel::writeScreen(start);
        bgi::setfillstyle(pattern, colour);
        bgi::floodfill(static_cast<int16_t>(seed.first), static_cast<int16_t>(seed.second), border);
        referenceFill(start, seed, border, clip, graphicsmodel::fillPatterns[pattern], colour);
        EXPECT_EQ(graphicsmodel::firstDifference(start, graphicsmodel::readScreen()), "") << what;
    }

    static Screen blank(uint8_t colour = 0) {
        Screen s;
        s.colour.assign(640 * 480, colour);
        return s;
    }
};

constexpr Clip wholeScreen{0, 0, 639, 479};

TEST_F(Flood, FillsTheWholeScreen) {
    expectFill(blank(), {320, 240}, 15, wholeScreen, bgi::SOLID_FILL, 4, "solid");
    expectFill(blank(7), {0, 479}, 15, wholeScreen, bgi::HATCH_FILL, 9, "hatched, from a corner");
}

// A maze of one-pixel corridors between walls of the border colour: the
// fill winds through every corridor of all 640 x 480 pixels, however long.
Screen maze(uint32_t seed, int cell) {
    Screen s;
    s.colour.assign(640 * 480, 12);
    std::mt19937 random(seed);
    const int cw = 640 / cell, ch = 480 / cell;
    std::vector<bool> visited(static_cast<size_t>(cw * ch));
    std::vector<Pixel> stack{{0, 0}};
    visited[0] = true;
    const auto open = [&](int x, int y) {
        for (int dy = 0; dy < cell - 1; ++dy)
            for (int dx = 0; dx < cell - 1; ++dx)
                s.at(x * cell + dx, y * cell + dy) = static_cast<uint8_t>(1 + (x + y) % 3);
    };
    open(0, 0);
    while (!stack.empty()) {
        const Pixel c = stack.back();
        std::vector<Pixel> next;
        const Pixel steps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const Pixel& d : steps) {
            const int nx = c.first + d.first, ny = c.second + d.second;
            if (nx >= 0 && ny >= 0 && nx < cw && ny < ch &&
                !visited[static_cast<size_t>(ny * cw + nx)])
                next.push_back({nx, ny});
        }
        if (next.empty()) {
            stack.pop_back();
            continue;
        }
        const Pixel n = next[random() % next.size()];
        visited[static_cast<size_t>(n.second * cw + n.first)] = true;
        open(n.first, n.second);
        // The wall between the two cells.
        for (int k = 0; k < cell - 1; ++k) {
            const int x = std::min(c.first, n.first) * cell,
                      y = std::min(c.second, n.second) * cell;
            if (n.first != c.first) s.at(x + cell - 1, y + k) = 2;
            else s.at(x + k, y + cell - 1) = 2;
        }
        stack.push_back(n);
    }
    return s;
}

TEST_F(Flood, FollowsTheCorridorsOfMazesAcrossTheScreen) {
    for (int cell : {2, 4, 8}) {
        SetUp();
        expectFill(maze(static_cast<uint32_t>(cell), cell), {0, 0}, 12, wholeScreen,
                   bgi::SOLID_FILL, 14, "cells of " + std::to_string(cell));
    }
}

// Rooms: a ring with a hole, walls with diagonal gaps (4-connected: a fill
// does not pass them), a seed on the border (nothing).
TEST_F(Flood, StopsAtTheBorderOnly) {
    Screen s = blank(3);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const int dx = x - 320, dy = y - 240;
            if (dx * dx + dy * dy <= 200 * 200 && dx * dx + dy * dy >= 190 * 190) s.at(x, y) = 10;
            if (dx * dx + dy * dy <= 40 * 40 && dx * dx + dy * dy >= 35 * 35) s.at(x, y) = 10;
            if (x == y + 10 && x < 100) s.at(x, y) = 10;    // a diagonal wall
            if ((x * 7 + y * 3) % 29 == 0) s.at(x, y) = 5;  // another colour, filled over
        }
    expectFill(s, {320, 100}, 10, wholeScreen, bgi::SOLID_FILL, 6, "the ring");
    SetUp();
    expectFill(s, {5, 50}, 10, wholeScreen, bgi::WIDE_DOT_FILL, 6, "below the diagonal");
    SetUp();
    expectFill(s, {320, 40}, 10, wholeScreen, bgi::SOLID_FILL, 6, "on the border");
}

TEST_F(Flood, KeepsToTheViewportWhenItClips) {
    for (int16_t clip : {int16_t{1}, int16_t{0}}) {
        SetUp();
        bgi::setviewport(100, 80, 400, 300, clip);
        Screen s = blank();
        for (int x = 0; x < 640; ++x) s.at(x, 200) = 15;
        graphicsmodel::writeScreen(s);
        bgi::setfillstyle(bgi::SOLID_FILL, 11);
        bgi::floodfill(50, 50, 15);  // screen (150, 130)
        referenceFill(s, {150, 130}, 15, clip ? Clip{100, 80, 400, 300} : wholeScreen,
                      graphicsmodel::fillPatterns[1], 11);
        EXPECT_EQ(graphicsmodel::firstDifference(s, graphicsmodel::readScreen()), "") << clip;
    }
    // A seed outside the clipping rectangle fills nothing.
    SetUp();
    bgi::setviewport(100, 80, 400, 300, 1);
    const Screen before = graphicsmodel::readScreen();
    bgi::floodfill(-5, 10, 15);
    EXPECT_EQ(graphicsmodel::firstDifference(before, graphicsmodel::readScreen()), "");
}

TEST_F(Flood, FillsWithEveryPattern) {
    Screen s = blank(8);
    for (int y = 100; y < 380; ++y) s.at(100, y) = s.at(539, y) = 1;
    for (int x = 100; x < 540; ++x) s.at(x, 100) = s.at(x, 379) = 1;
    for (int16_t pattern = bgi::EMPTY_FILL; pattern < bgi::USER_FILL; ++pattern) {
        SetUp();
        expectFill(s, {300, 200}, 1, wholeScreen, pattern, 13,
                   "pattern " + std::to_string(pattern));
    }
}

TEST_F(Flood, RefusesABorderThatIsNoColour) {
    bgi::floodfill(10, 10, 16);
    EXPECT_EQ(bgi::graphresult(), bgi::grError);
    bgi::floodfill(10, 10, -1);
    EXPECT_EQ(bgi::graphresult(), bgi::grError);
}

}  // namespace
