// The scripted mouse of the headless front end: the script's form, the path
// between its points, and the driver seeing it as the emulated clock runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontends/headless/headless.h"
#include "frontends/scripts/mouse_script.h"
#include "machine/clock.h"
#include "machine/front_end.h"
#include "machine/machine.h"
#include "machine_fixture.h"

namespace {

constexpr uint64_t ms = 1'000'000;

TEST(MouseScript, PointsAreTimeAndPositionWithTheButtonsHeld) {
    const auto script =
        pc::parseMouseScript("0:10:20,1500:400:300:left,2000:639:479:left+right+middle,2000:5:5");
    ASSERT_TRUE(script);
    ASSERT_EQ(script->size(), 4u);
    const struct {
        uint64_t ns;
        int x, y;
        uint16_t buttons;
    } expected[] = {
        {0, 10, 20, 0}, {1500 * ms, 400, 300, 1}, {2000 * ms, 639, 479, 7}, {2000 * ms, 5, 5, 0}};
    for (size_t i = 0; i < script->size(); ++i) {
        EXPECT_EQ((*script)[i].ns, expected[i].ns) << i;
        EXPECT_EQ((*script)[i].x, expected[i].x) << i;
        EXPECT_EQ((*script)[i].y, expected[i].y) << i;
        EXPECT_EQ((*script)[i].buttons, expected[i].buttons) << i;
    }
}

TEST(MouseScript, MalformedScriptsAreRefused) {
    for (const char* bad : {"", "100", "100:5", "100:5:5:", "100:5:5:left:1", "100:-5:5", "x:5:5",
                            "100:5:5:thumb", "100:5:5:left+", "100:5:5,", ",100:5:5",
                            "200:1:1,100:2:2", "99999999999:1:1", "100:5:5:left++right"})
        EXPECT_FALSE(pc::parseMouseScript(bad)) << '"' << bad << '"';
}

TEST(MouseScript, ThePointerMovesInAStraightLineBetweenPoints) {
    const auto script = pc::parseMouseScript("100:0:0,200:100:50:right,300:100:50");
    ASSERT_TRUE(script);
    EXPECT_FALSE(pc::scriptedMouseAt(*script, 99 * ms));
    const struct {
        uint64_t ns;
        int x, y;
        uint16_t buttons;
    } path[] = {{100 * ms, 0, 0, 0},    {150 * ms, 50, 25, 0},  {199 * ms, 99, 49, 0},
                {200 * ms, 100, 50, 2}, {299 * ms, 100, 50, 2}, {300 * ms, 100, 50, 0},
                {9000 * ms, 100, 50, 0}};
    for (const auto& p : path) {
        const auto at = pc::scriptedMouseAt(*script, p.ns);
        ASSERT_TRUE(at) << p.ns;
        EXPECT_EQ(at->x, p.x) << p.ns;
        EXPECT_EQ(at->y, p.y) << p.ns;
        EXPECT_EQ(at->buttons, p.buttons) << p.ns;
    }
}

TEST(MouseScript, TheDriverReportsTheScriptedMouseAsTheClockRuns) {
    testsupport::quietMachine();
    testsupport::setVideoMode(0x12);  // the driver's screen the script's 640 x 480
    pc::HeadlessOptions options;
    options.mouse = *pc::parseMouseScript("100:0:0,300:200:100:left,400:200:100");
    pc::frontEnd() = std::make_unique<pc::HeadlessFrontEnd>(std::move(options));
    dos::int86(0x33, 0x0000);
    const struct {
        uint64_t at;
        uint16_t x, y, buttons;
    } steps[] = {{50 * ms, 320, 240, 0},
                 {200 * ms, 100, 50, 0},
                 {350 * ms, 200, 100, 1},
                 {500 * ms, 200, 100, 0}};
    for (const auto& s : steps) {
        pc::advanceTo(s.at);
        pc::pollInput();
        const dos::Regs regs = dos::int86(0x33, 0x0003);
        EXPECT_EQ(regs.cx, s.x) << s.at;
        EXPECT_EQ(regs.dx, s.y) << s.at;
        EXPECT_EQ(regs.bx, s.buttons) << s.at;
    }
}

}  // namespace
