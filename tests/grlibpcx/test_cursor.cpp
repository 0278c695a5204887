// The cursor on the screen: long random walks of moveMouse, showMouse,
// hideMouse and setMouseCursor checked after every call against a plain
// model (the background, and the cursor composed where it was last drawn
// while its image is on the screen), then the cases at the edges, the choice
// between the joint and the separate redraw, and the nesting counter.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>

#include "cursor_support.h"
#include "cursors.h"
#include "grlibpcx.h"
#include "machine/machine.h"
#include "trace/trace.h"

namespace {

using cursortest::Bytes;
using cursortest::cursorPicture;
using cursortest::Planes;
using cursortest::Shape;
using cursortest::withCursor;
using namespace grlibpcx;

int headerWord(const uint8_t* buf, int at) { return buf[at] | buf[at + 1] << 8; }

// ---- The model -------------------------------------------------------------------

// What the screen must show: an image of the cursor stays where it was drawn
// until the counter, at 0 before, is raised again; it is drawn at the latest
// position whenever the counter is (or comes to) 0. Positions off the screen
// are drawn at the nearest screen position.
struct Model {
    int count = 1;
    int pointerX = 0, pointerY = 0;
    bool imageShown = false;
    int drawnX = 0, drawnY = 0;
    const Shape* shape = nullptr;
    int hotX = 0, hotY = 0;

    void drawAtPointer() {
        imageShown = true;
        drawnX = std::clamp(pointerX, 0, cursortest::screenW - 1);
        drawnY = std::clamp(pointerY, 0, cursortest::screenH - 1);
    }
    void move(int x, int y) {
        pointerX = x, pointerY = y;
        if (count == 0) drawAtPointer();
    }
    void show() {
        if (--count == 0) drawAtPointer();
    }
    void hide() {
        if (count++ == 0) imageShown = false;
    }
    void load(const Shape& s, int x, int y) {
        shape = &s;
        const bool inside = x >= 0 && x <= s.w && y >= 0 && y <= s.h;
        hotX = inside ? x : 0;
        hotY = inside ? y : 0;
    }
    Planes screen(const Planes& background) const {
        return imageShown ? withCursor(background, *shape, hotX, hotY, drawnX, drawnY) : background;
    }
};

// A cursor loaded both into the library and into the model.
struct TestCursor {
    Shape shape;
    Bytes picture;
};

TestCursor cursorOf(const uint8_t* pcx) { return {cursortest::shapeOfPicture(pcx), {}}; }
TestCursor cursorOf(const Shape& s, int extraColumn = 0) {
    return {s, cursorPicture(s, extraColumn)};
}
const uint8_t* pictureOf(const TestCursor& c, const uint8_t* embedded) {
    return c.picture.empty() ? embedded : c.picture.data();
}

// ---- Random walks -----------------------------------------------------------------

using RandomWalk = cursortest::CursorTest;

TEST_F(RandomWalk, ScreenIsTheBackgroundWithTheCursorWhereItWasDrawn) {
    const TestCursor cursors[] = {cursorOf(cursors::arrow), cursorOf(cursors::cross),
                                  cursorOf(cursortest::randomShape(13, 11, 5), 1),
                                  cursorOf(cursortest::randomShape(1, 1, 6)),
                                  cursorOf(cursortest::randomShape(24, 9, 8))};
    const uint8_t* embedded[] = {cursors::arrow, cursors::cross, nullptr, nullptr, nullptr};
    std::mt19937 random(2024);
    const auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };

    Model model;
    const auto load = [&](int which, int hx, int hy) {
        ASSERT_EQ(shapeMouse(pictureOf(cursors[which], embedded[which]), static_cast<int16_t>(hx),
                             static_cast<int16_t>(hy)),
                  shapeLoaded);
        model.load(cursors[which].shape, hx, hy);
    };
    load(0, 0, 0);

    // Places that matter: the edges and corners, and one step inside them.
    const int edgesX[] = {0, 1, 2, 7, 8, 15, 16, 17, 320, 622, 623, 624, 630, 637, 638, 639};
    const int edgesY[] = {0, 1, 2, 9, 15, 16, 240, 462, 463, 464, 470, 477, 478, 479};
    std::ostringstream log;
    for (int step = 0; step < 6000; ++step) {
        const int what = below(100);
        int x = model.pointerX, y = model.pointerY;
        if (what < 45) {  // a small move: the joint redraw
            x = std::clamp(x + below(19) - 9, 0, 639);
            y = std::clamp(y + below(19) - 9, 0, 479);
        } else if (what < 60) {  // a jump: the separate redraw
            x = below(640), y = below(480);
        } else if (what < 75) {  // along or across an edge, or into a corner
            x = below(3) ? edgesX[below(std::size(edgesX))] : std::clamp(x + below(9) - 4, 0, 639);
            y = below(3) ? edgesY[below(std::size(edgesY))] : std::clamp(y + below(9) - 4, 0, 479);
        } else if (what < 77) {  // a careless caller: off the screen
            x = below(1400) - 380, y = below(1100) - 310;
        }
        if (what < 77) {
            log << "move " << x << "," << y << "; ";
            moveMouse(static_cast<int16_t>(x), static_cast<int16_t>(y), 0);
            model.move(x, y);
        } else if (what < 85) {
            // Shown more often than hidden, between -1 and 2.
            if (model.count > -1 && (model.count > 0 || below(4) == 0)) {
                log << "show; ";
                showMouse();
                model.show();
            }
        } else if (what < 92) {
            if (model.count < 2) {
                log << "hide; ";
                hideMouse();
                model.hide();
            }
        } else if (model.count >= 1) {
            // Placing the pointer and changing the shape, as programs do, while hidden.
            if (what < 96) {
                x = below(640), y = below(480);
                log << "set " << x << "," << y << "; ";
                setMouseCursor(static_cast<int16_t>(x), static_cast<int16_t>(y));
                model.pointerX = x, model.pointerY = y;
            } else {
                const int which = below(std::size(cursors));
                const Shape& s = cursors[which].shape;
                const int hotSpots[][2] = {{0, 0},       {s.w / 2, s.h / 2},
                                           {s.w, s.h},   {s.w - 1, s.h - 1},
                                           {s.w + 1, 0}, {below(s.w + 1), below(s.h + 1)}};
                const auto& hot = hotSpots[below(std::size(hotSpots))];
                log << "shape " << which << " hot " << hot[0] << "," << hot[1] << "; ";
                load(which, hot[0], hot[1]);
            }
        }
        const std::string difference = screentest::firstDifference(model.screen(background));
        ASSERT_EQ(difference, "") << "after step " << step << ": "
                                  << log.str().substr(
                                         log.str().size() > 400 ? log.str().size() - 400 : 0);
        if (step % 64 == 0) log.str("");
        ASSERT_EQ(xMouse, static_cast<int16_t>(model.pointerX));
        ASSERT_EQ(countMouse, model.count);
    }
}

// ---- The edge cases ------------------------------------------------------------

// A 16 x 16 cursor, drawn by showMouse at `from`, then moved to `to`:
// what was handled, saved and written, and the screen the model expects.
struct MoveCase {
    const char* name;
    int16_t hotX, hotY;
    int16_t fromX, fromY, toX, toY;
    int imagesPut;               // putimage calls of the move: 1 joint, 2 separate
    int workW, workH;            // the work buffer's picture after the move
    int savedW, savedH;          // the saved background's
    int16_t xbuf, ybuf, dx, dy;  // xbufM, ybufM, dx2, dy2
    int16_t curX, curY;          // xMCur, yMCur
};

class CursorMoves : public cursortest::CursorTest,
                    public ::testing::WithParamInterface<MoveCase> {};

TEST_P(CursorMoves, HandleTheAreaOfBothPlacesAndLeaveTheModelsScreen) {
    const MoveCase& c = GetParam();
    const Shape shape = cursortest::randomShape(16, 16, 11);
    const Bytes picture = cursorPicture(shape);
    ASSERT_EQ(shapeMouse(picture.data(), c.hotX, c.hotY), shapeLoaded);
    moveMouse(c.fromX, c.fromY, 0);
    showMouse();
    const uint64_t before = pc::trace().imagesPut;
    moveMouse(c.toX, c.toY, 0);
    EXPECT_EQ(pc::trace().imagesPut - before, static_cast<uint64_t>(c.imagesPut));
    EXPECT_EQ(headerWord(bufMouse, 0) + 1, c.workW);
    EXPECT_EQ(headerWord(bufMouse, 2) + 1, c.workH);
    EXPECT_EQ(headerWord(fonMouse, 0) + 1, c.savedW);
    EXPECT_EQ(headerWord(fonMouse, 2) + 1, c.savedH);
    EXPECT_EQ(xbufM, c.xbuf);
    EXPECT_EQ(ybufM, c.ybuf);
    EXPECT_EQ(dx2, c.dx);
    EXPECT_EQ(dy2, c.dy);
    EXPECT_EQ(xMCur, c.curX);
    EXPECT_EQ(yMCur, c.curY);
    EXPECT_EQ(xMouse, c.toX);
    EXPECT_EQ(yMouse, c.toY);
    EXPECT_EQ(screentest::firstDifference(withCursor(background, shape, xP, yP, c.curX, c.curY)),
              "");
    hideMouse();
    EXPECT_EQ(screentest::firstDifference(background), "") << "hideMouse leaves the background";
}

INSTANTIATE_TEST_SUITE_P(
    Part, CursorMoves,
    ::testing::Values(
        // Work area (100, 100) to (124, 120); the new part at (8, 4) in it.
        MoveCase{"joint", 0, 0, 100, 100, 108, 104, 1, 25, 21, 16, 16, 100, 100, 8, 4, 108, 104},
        MoveCase{"joint_at_wb_32", 0, 0, 100, 100, 116, 100, 1, 33, 17, 16, 16, 100, 100, 16, 0,
                 116, 100},
        // (117, 100) to (133, 116) grabbed.
        MoveCase{"separate_at_wb_33", 0, 0, 100, 100, 117, 100, 2, 17, 17, 16, 16, 100, 100, 17, 0,
                 117, 100},
        MoveCase{"separate_downwards", 0, 0, 100, 100, 100, 133, 2, 17, 17, 16, 16, 100, 100, 0, 33,
                 100, 133},
        MoveCase{"joint_leftwards", 0, 0, 108, 104, 100, 100, 1, 25, 21, 16, 16, 100, 100, 0, 0,
                 100, 100},
        // Cut at the right and bottom edges: 10 x 10 visible, work area to (639, 479).
        MoveCase{"right_and_bottom_edges", 0, 0, 620, 470, 630, 470, 1, 20, 10, 10, 10, 620, 470,
                 10, 0, 630, 470},
        MoveCase{"hot_spot_past_the_top_left", 5, 5, 100, 100, 2, 2, 2, 14, 14, 13, 13, 0, 0, 0, 0,
                 2, 2},
        MoveCase{"corner_639_479", 0, 0, 630, 470, 639, 479, 1, 10, 10, 1, 1, 630, 470, 9, 9, 639,
                 479},
        MoveCase{"in_place", 3, 3, 200, 200, 200, 200, 1, 17, 17, 16, 16, 197, 197, 0, 0, 200, 200},
        // Nothing of the cursor is visible: the column and row under the pointer are saved.
        MoveCase{"hot_spot_at_the_far_corner_in_the_corner", 16, 16, 40, 40, 0, 0, 2, 1, 1, 1, 1, 0,
                 0, 0, 0, 0, 0},
        MoveCase{"hot_spot_at_the_far_edge_in_column_0", 16, 0, 3, 50, 0, 50, 1, 4, 17, 1, 16, 0,
                 50, 0, 0, 0, 50},
        MoveCase{"off_the_screen", 0, 0, 630, 470, 900, -40, 2, 1, 17, 1, 16, 630, 0, 9, 0, 639,
                 0}),
    [](const auto& p) { return std::string(p.param.name); });

using SoftwareCursor = cursortest::CursorTest;

TEST_F(SoftwareCursor, WhileHiddenMovesOnlyRecordThePositionAndShowDrawsThereAlone) {
    const Shape shape = cursortest::randomShape(16, 16, 4);
    const Bytes picture = cursorPicture(shape);
    // Before the first shape and showMouse only the position changes.
    moveMouse(30, 40, 0);
    EXPECT_EQ(xMouse, 30);
    EXPECT_EQ(yMouse, 40);
    EXPECT_EQ(xMCur, 0);
    EXPECT_EQ(pc::trace().imagesPut, 0u);

    ASSERT_EQ(shapeMouse(picture.data(), 0, 0), shapeLoaded);
    showMouse();
    EXPECT_EQ(xMCur, 30);
    hideMouse();
    const uint64_t before = pc::trace().imagesPut;
    moveMouse(300, 200, 0);
    moveMouse(310, 220, 0);
    EXPECT_EQ(xMouse, 310);
    EXPECT_EQ(yMouse, 220);
    EXPECT_EQ(xMCur, 30);
    EXPECT_EQ(yMCur, 40);
    EXPECT_EQ(pc::trace().imagesPut, before);
    showMouse();
    EXPECT_EQ(pc::trace().imagesPut, before + 1) << "nothing put back at the old place";
    EXPECT_EQ(screentest::firstDifference(withCursor(background, shape, 0, 0, 310, 220)), "");
}

TEST_F(SoftwareCursor, NestingCounterFromMinusOneToTwo) {
    const Shape shape = cursortest::randomShape(16, 16, 9);
    const Bytes picture = cursorPicture(shape);
    ASSERT_EQ(shapeMouse(picture.data(), 0, 0), shapeLoaded);
    const Planes drawnAt100 = withCursor(background, shape, 0, 0, 100, 100);
    const Planes drawnAt150 = withCursor(background, shape, 0, 0, 150, 120);
    enum Op { show, hide, move100, move150 };
    const struct {
        Op op;
        int16_t count;
        const Planes* screen;
    } steps[] = {
        {move100, 1, &background}, {hide, 2, &background},    {show, 1, &background},
        {show, 0, &drawnAt100},    {show, -1, &drawnAt100},   {move150, -1, &drawnAt100},
        {hide, 0, &drawnAt100},    {move150, 0, &drawnAt150}, {hide, 1, &background},
        {hide, 2, &background},    {show, 1, &background},    {move100, 1, &background},
        {show, 0, &drawnAt100},
    };
    int i = 0;
    for (const auto& s : steps) {
        switch (s.op) {
        case show: showMouse(); break;
        case hide: hideMouse(); break;
        case move100: moveMouse(100, 100, 0); break;
        case move150: moveMouse(150, 120, 0); break;
        }
        EXPECT_EQ(countMouse, s.count) << "step " << i;
        EXPECT_EQ(flagMoveMouse, 0) << "step " << i;
        EXPECT_EQ(screentest::firstDifference(*s.screen), "") << "step " << i;
        ++i;
    }
}

TEST_F(SoftwareCursor, SetMouseCursorPlacesThePointerInTheStateAndTheDriver) {
    dos::int86(0x33, 0x0000);
    setMouseCursor(123, 321);
    EXPECT_EQ(xMouse, 123);
    EXPECT_EQ(yMouse, 321);
    EXPECT_EQ(xMCur, 123);
    EXPECT_EQ(yMCur, 321);
    const dos::Regs position = dos::int86(0x33, 0x0003);
    EXPECT_EQ(position.cx, 123);
    EXPECT_EQ(position.dx, 321);
    EXPECT_EQ(pc::trace().imagesPut, 0u) << "nothing drawn";
}

TEST_F(SoftwareCursor, ShowMouseTakesTheScreenSizeFromTheGraphicsLibrary) {
    EXPECT_EQ(xmax, 0);
    showMouse();
    EXPECT_EQ(xmax, 639);
    EXPECT_EQ(ymax, 479);
}

}  // namespace
