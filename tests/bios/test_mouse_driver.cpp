// The mouse driver, interrupt 0x33, as the mouse driver interface
// documents it: in the 640 x 480 mode, and the screen it takes from each mode.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "bios/mouse_driver.h"
#include "dos.h"
#include "machine/front_end.h"
#include "machine/machine.h"
#include "machine_fixture.h"

namespace {

// One request for call(), its fields in the order of call()'s parameters, so a case can be written
// as {service, cx, dx}.
struct Call {
    uint16_t ax, cx, dx;
};

dos::Regs call(uint16_t ax, uint16_t cx = 0, uint16_t dx = 0) {
    return dos::int86(0x33, ax, 0, cx, dx);
}

using MouseDriver = testsupport::Mode12;

TEST_F(MouseDriver, ResetReportsTwoButtonsAndCentresThePointer) {
    // The pointer and the horizontal range are disturbed first, so that the reset has something to
    // undo.
    pc::mouseMovedTo(10, 20);
    call(0x07, 100, 200);
    const dos::Regs reset = call(0x00);
    EXPECT_EQ(reset.ax, 0xFFFF);
    EXPECT_EQ(reset.bx, 2);
    const dos::Regs position = call(0x03);
    EXPECT_EQ(position.cx, 320);
    EXPECT_EQ(position.dx, 240);
    // The range is the whole screen again.
    pc::mouseMovedTo(-5, 9999);
    // Had the range 100 to 200 survived the reset, CX would be 100 here and not 0.
    EXPECT_EQ(call(0x03).cx, 0);
    EXPECT_EQ(call(0x03).dx, 479);
    EXPECT_LT(pc::mouse().cursorLevel, 0) << "the cursor is hidden after a reset";
}

// Each case: calls after a reset, then the position service's answer.
struct PositionCase {
    // Also the source of the test's name, so it must stay unique once its punctuation and spaces
    // have become underscores.
    const char* what;
    std::vector<Call> calls;
    uint16_t x, y;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PositionCase; a failure then shows the description instead of raw bytes.
void PrintTo(const PositionCase& c, std::ostream* out) { *out << c.what; }

class MousePosition : public ::testing::TestWithParam<PositionCase> {
protected:
    void SetUp() override {
        testsupport::quietMachine();
        testsupport::openGraphics();
    }
};

TEST_P(MousePosition, IsAsSetAndInsideTheRange) {
    // The reset gives every case the same start, (320, 240) with the full range. Cases that touch
    // one axis rely on it for the other: a horizontal range of 400 to 500 moves x to 400 and
    // leaves y at 240.
    call(0x00);
    for (const Call& c : GetParam().calls) call(c.ax, c.cx, c.dx);
    const dos::Regs regs = call(0x03);
    EXPECT_EQ(regs.cx, GetParam().x);
    EXPECT_EQ(regs.dx, GetParam().y);
}

// Coordinates count as signed 16-bit values: 0xFFF6 is -10 and clamps to 0, where an unsigned
// reading, 65526, would clamp to 639.
INSTANTIATE_TEST_SUITE_P(
    Services, MousePosition,
    ::testing::Values(
        PositionCase{"set position", {{0x04, 100, 200}}, 100, 200},
        PositionCase{"set position past the right and bottom", {{0x04, 700, 500}}, 639, 479},
        PositionCase{"set position at negative coordinates", {{0x04, 0xFFF6, 0xFFFF}}, 0, 0},
        PositionCase{"horizontal range clamps at once", {{0x07, 400, 500}}, 400, 240},
        PositionCase{"vertical range clamps at once", {{0x08, 0, 100}}, 320, 100},
        PositionCase{"a reversed range is swapped", {{0x07, 500, 400}, {0x04, 0, 0}}, 400, 0},
        PositionCase{"set position inside a range", {{0x08, 50, 60}, {0x04, 10, 55}}, 10, 55},
        PositionCase{"set position clamped to a range",
                     {{0x07, 10, 20}, {0x08, 30, 40}, {0x04, 639, 0}},
                     20,
                     30}),
    [](const auto& param) {
        std::string name = param.param.what;
        // GoogleTest takes only letters, digits and underscores in a name. The cast matters
        // because isalnum is undefined for a negative char.
        for (char& c : name)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST_F(MouseDriver, HostMotionIsClampedToTheRange) {
    call(0x00);
    call(0x07, 100, 200);
    call(0x08, 50, 150);
    const struct {
        int x, y;
        uint16_t cx, dx;
    } moves[] = {{150, 100, 150, 100}, {0, 0, 100, 50}, {639, 479, 200, 150}, {-20, 120, 100, 120}};
    // The axes clamp independently: in the last move x goes from -20 to 100 while y keeps its 120.
    for (const auto& m : moves) {
        pc::mouseMovedTo(m.x, m.y);
        const dos::Regs regs = call(0x03);
        EXPECT_EQ(regs.cx, m.cx) << m.x;
        EXPECT_EQ(regs.dx, m.dx) << m.y;
    }
}

TEST_F(MouseDriver, ButtonsAreReportedInBitsZeroToTwo) {
    call(0x00);
    EXPECT_EQ(call(0x03).bx, 0);
    for (uint16_t buttons : std::array<uint16_t, 6>{0x1, 0x2, 0x4, 0x5, 0x7, 0x0}) {
        pc::mouseButtons(buttons);
        EXPECT_EQ(call(0x03).bx, buttons);
    }
}

// A host whose mouse has moved on by the time the program asks: each time
// the front end is asked for input it reports a new position.
class MovingMouse : public pc::FrontEnd {
public:
    int polls = 0;
    void present(const pc::Frame&) override {}
    bool pollInput() override {
        ++polls;
        // The position follows from the poll count, so an answer tells which poll it came from.
        pc::mouseMovedTo(10 * polls, 5);
        return true;
    }
    void waitUntil(uint64_t) override {}
    bool realTime() const override { return false; }
};

TEST_F(MouseDriver, ACallSeesTheHostMouseAsItIsAtThatMoment) {
    auto host = std::make_unique<MovingMouse>();
    // Taken before the move: ownership passes to pc::frontEnd(), but the object stays where it is,
    // so the reference holds as long as it is installed there.
    MovingMouse& mouse = *host;
    pc::frontEnd() = std::move(host);
    call(0x00);
    const dos::Regs regs = call(0x03);
    // The reset polls first (x = 10) and then centres the pointer; the position call polls again,
    // so the answer must be 20.
    EXPECT_EQ(regs.cx, 10 * mouse.polls);
    EXPECT_EQ(mouse.polls, 2) << "each call takes the host's input first";
}

// A click between two questions is counted, with where the pointer was.
TEST_F(MouseDriver, PressesAndReleasesAreCountedPerButtonUntilAsked) {
    call(0x00);
    pc::mouseMovedTo(10, 20);
    pc::mouseButtons(0x1);  // left down at (10, 20)
    pc::mouseMovedTo(30, 40);
    pc::mouseButtons(0x3);  // right down at (30, 40)
    pc::mouseButtons(0x2);  // left up
    pc::mouseButtons(0x3);  // left down again
    pc::mouseMovedTo(50, 60);
    pc::mouseButtons(0x0);  // both up at (50, 60)
    const struct {
        uint16_t ax, bx;
        uint16_t count, x, y;
    } asks[] = {{0x05, 0, 2, 30, 40}, {0x05, 0, 0, 30, 40}, {0x05, 1, 1, 30, 40},
                {0x06, 0, 2, 50, 60}, {0x06, 1, 1, 50, 60}, {0x06, 1, 0, 50, 60},
                {0x05, 2, 0, 0, 0},   {0x05, 7, 0, 0, 0}};
    for (const auto& a : asks) {
        const dos::Regs regs = dos::int86(0x33, a.ax, a.bx);
        EXPECT_EQ(regs.ax, 0) << a.ax << " " << a.bx << ": buttons held now";
        EXPECT_EQ(regs.bx, a.count) << a.ax << " " << a.bx;
        EXPECT_EQ(regs.cx, a.x) << a.ax << " " << a.bx;
        EXPECT_EQ(regs.dx, a.y) << a.ax << " " << a.bx;
    }
    pc::mouseButtons(0x1);
    EXPECT_EQ(dos::int86(0x33, 0x05, 0).ax, 1);
    pc::mouseButtons(0x0);
    pc::mouseButtons(0x1);
    call(0x00);
    EXPECT_EQ(dos::int86(0x33, 0x05, 0).bx, 0) << "a reset forgets the presses";
}

// The driver's cursor shows only when the show calls have caught up with
// the hide calls; extra show calls are not counted.
TEST_F(MouseDriver, ShowAndHideAreCounted) {
    call(0x00);
    pc::Mouse& mouse = pc::mouse();
    // From -1 after the reset the level goes 0, 0 (the extra show is dropped), -1, -2, -1, 0, so
    // two hides need two shows.
    const struct {
        uint16_t ax;
        bool shown;
    } steps[] = {{0x01, true},  {0x01, true},  {0x02, false},
                 {0x02, false}, {0x01, false}, {0x01, true}};
    for (const auto& s : steps) {
        call(s.ax);
        EXPECT_EQ(mouse.cursorLevel == 0, s.shown);
    }
}

}  // namespace
