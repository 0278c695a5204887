// The mouse driver's own pointer in the 640 x 480 mode, checked against
// display memory: each pixel under the 16 x 16 shape (screen AND screen mask)
// XOR cursor mask in every plane, the screen under it put back exactly when it
// moves or is hidden, cut at the edges, and the VGA registers as the program
// left them.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "bios/mouse_driver.h"
#include "machine/bus.h"
#include "machine/machine.h"
#include "machine_fixture.h"
#include "pointer_model.h"
#include "screen_support.h"

namespace {

using pointertest::mouseCall;
using pointertest::PointerShape;
using pointertest::setShape;
using pointertest::withPointer;
using screentest::Planes;

PointerShape randomShape(std::mt19937& random) {
    PointerShape s;
    s.hotX = static_cast<int16_t>(random() % 41) - 20;
    s.hotY = static_cast<int16_t>(random() % 41) - 20;
    for (int row = 0; row < 16; ++row) {
        s.screen[row] = static_cast<uint16_t>(random());
        s.cursor[row] = static_cast<uint16_t>(random());
    }
    return s;
}

class MousePointer : public testsupport::Mode12 {
protected:
    void SetUp() override {
        testsupport::Mode12::SetUp();
        background = screentest::background(33);
        mouseCall(0x00);
    }
    Planes background;
};

TEST_F(MousePointer, ResetLoadsAnArrowWithItsTipOnThePointerAndKeepsItHidden) {
    EXPECT_EQ(screentest::firstDifference(background), "");
    const pc::MousePointer& p = pc::mouse().pointer;
    EXPECT_EQ(p.hotX, 0);
    EXPECT_EQ(p.hotY, 0);
    EXPECT_EQ(p.screenMask[0] & 0x8000, 0) << "the tip is drawn";
    EXPECT_EQ(p.screenMask[0] & 0x7FFF, 0x7FFF) << "beside the tip the screen shows";
    mouseCall(0x01);
    const PointerShape arrow{0, 0, p.screenMask, p.cursorMask};
    EXPECT_EQ(screentest::firstDifference(withPointer(background, arrow, 320, 240)), "");
    // Black outline, white inside: colours 0 and 15 whatever the background.
    EXPECT_EQ(screentest::pixelOf(pc::vga().planes, 320, 240), 0);
    EXPECT_EQ(screentest::pixelOf(pc::vga().planes, 321, 242), 15);
    mouseCall(0x00);
    EXPECT_EQ(screentest::firstDifference(background), "") << "a reset takes the pointer away";
}

// Motion from the host and every service that moves or shows the pointer,
// with random shapes and hot spots, at and across every edge.
TEST_F(MousePointer, FollowsEveryChangeAndPutsTheScreenBack) {
    std::mt19937 random(77);
    const auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    PointerShape shape = randomShape(random);
    setShape(shape);
    int level = -1;
    for (int step = 0; step < 3000; ++step) {
        const int what = below(100);
        std::string did;
        if (what < 50) {
            const int x = below(3) ? below(700) - 30 : (below(2) ? 0 : 639);
            const int y = below(3) ? below(540) - 30 : (below(2) ? 0 : 479);
            pc::mouseMovedTo(x, y);
            did = "motion";
        } else if (what < 60) {
            mouseCall(0x04, 0, static_cast<uint16_t>(below(640)),
                      static_cast<uint16_t>(below(480)));
            did = "set position";
        } else if (what < 66) {
            const bool narrow = below(2);
            mouseCall(0x07, 0, narrow ? 100 : 0, narrow ? 500 : 639);
            mouseCall(0x08, 0, narrow ? 50 : 0, narrow ? 400 : 479);
            did = "ranges";
        } else if (what < 78) {
            mouseCall(0x01);
            level = std::min(level + 1, 0);
            did = "show";
        } else if (what < 88) {
            mouseCall(0x02);
            --level;
            did = "hide";
        } else {
            shape = randomShape(random);
            setShape(shape);
            did = "shape";
        }
        const pc::Mouse& mouse = pc::mouse();
        const Planes expected =
            level == 0 ? withPointer(background, shape, mouse.x, mouse.y) : background;
        ASSERT_EQ(screentest::firstDifference(expected), "") << "step " << step << ": " << did;
        if (level < -2) mouseCall(0x01), ++level;
    }
}

TEST_F(MousePointer, PixelsBesideItInItsBytesKeepWhatTheProgramDrewThere) {
    mouseCall(0x01);
    pc::mouseMovedTo(203, 100);  // columns 203 to 218: bytes 25 to 27, 3 pixels of the first
    // The program draws into the same bytes beside the pointer, planes directly.
    for (int y = 100; y < 116; ++y)
        for (int x : {200, 201, 202, 219, 220, 223}) {
            screentest::setPixel(background, x, y, 6);
            screentest::setPixel(pc::vga().planes, x, y, 6);
        }
    pc::mouseMovedTo(400, 300);
    const pc::MousePointer& p = pc::mouse().pointer;
    const PointerShape arrow{0, 0, p.screenMask, p.cursorMask};
    EXPECT_EQ(screentest::firstDifference(withPointer(background, arrow, 400, 300)), "");
}

TEST_F(MousePointer, LeavesTheVgaRegistersAsTheProgramSetThem) {
    mouseCall(0x01);
    pc::Vga& vga = pc::vga();
    // A program in the middle of its own drawing: odd values everywhere the pointer writes.
    const auto set = [](uint16_t indexPort, uint8_t index, uint8_t value) {
        dos::outportb(indexPort, index);
        dos::outportb(static_cast<uint16_t>(indexPort + 1), value);
    };
    set(0x3CE, 0x01, 0x05);
    set(0x3CE, 0x03, 0x13);
    set(0x3CE, 0x04, 0x02);
    set(0x3CE, 0x05, 0x0A);
    set(0x3CE, 0x08, 0x3C);
    set(0x3CE, 0x00, 0x09);  // index left at Set/Reset
    set(0x3C4, 0x02, 0x06);
    dos::outportb(0x3C4, 0x04);  // index left at Memory Mode
    const pc::GraphicsController graphics = vga.graphics;
    const pc::Sequencer sequencer = vga.sequencer;
    pc::mouseMovedTo(10, 10);
    pc::mouseMovedTo(300, 200);
    mouseCall(0x02);
    EXPECT_EQ(vga.graphics.index, graphics.index);
    EXPECT_EQ(vga.graphics.enableSetReset, graphics.enableSetReset);
    EXPECT_EQ(vga.graphics.dataRotate, graphics.dataRotate);
    EXPECT_EQ(vga.graphics.readMapSelect, graphics.readMapSelect);
    EXPECT_EQ(vga.graphics.graphicsMode, graphics.graphicsMode);
    EXPECT_EQ(vga.graphics.bitMask, graphics.bitMask);
    EXPECT_EQ(vga.graphics.setReset, graphics.setReset);
    EXPECT_EQ(vga.sequencer.index, sequencer.index);
    EXPECT_EQ(vga.sequencer.mapMask, sequencer.mapMask);
}

TEST_F(MousePointer, IsACellInTextModeAndComesBackAfterAGraphicsModeSet) {
    mouseCall(0x01);
    testsupport::setVideoMode(0x03);
    mouseCall(0x04, 0, 100, 100);  // the range is still the one the reset set
    const uint16_t cell = (100 / 8 * 80 + 100 / 8) * 2;
    EXPECT_EQ(pc::memoryReadWord(pc::textSegment, cell), 0x0720 ^ 0x7700)
        << "a blank cell in black on grey";
    EXPECT_EQ(pc::memoryReadWord(pc::textSegment, cell + 2), 0x0720);

    // The mode set clears the screen; the pointer is drawn on the new one,
    // and what it saved there, not the old screen, comes back when it moves.
    testsupport::setVideoMode(0x12);
    Planes cleared{};
    const pc::MousePointer& p = pc::mouse().pointer;
    const PointerShape arrow{0, 0, p.screenMask, p.cursorMask};
    EXPECT_EQ(screentest::firstDifference(withPointer(cleared, arrow, 100, 100)), "");
    pc::mouseMovedTo(300, 300);
    EXPECT_EQ(screentest::firstDifference(withPointer(cleared, arrow, 300, 300)), "");

    // So does a mode set while the pointer is on the screen.
    pc::vga().planes = background;
    testsupport::setVideoMode(0x12);
    EXPECT_EQ(screentest::firstDifference(withPointer(cleared, arrow, 300, 300)), "");
    pc::mouseMovedTo(20, 30);
    EXPECT_EQ(screentest::firstDifference(withPointer(cleared, arrow, 20, 30)), "");

    // A mode set that keeps display memory (AL bit 7) finds the pointer gone first.
    mouseCall(0x02);
    pc::vga().planes = background;
    mouseCall(0x01);
    testsupport::setVideoMode(0x92);
    pc::mouseMovedTo(500, 50);
    EXPECT_EQ(screentest::firstDifference(withPointer(background, arrow, 500, 50)), "");
}

TEST_F(MousePointer, WithoutAResetTheDriverDrawsNothing) {
    testsupport::quietMachine();
    testsupport::openGraphics();
    pc::vga().planes = background;
    mouseCall(0x01);
    pc::mouseMovedTo(50, 50);
    EXPECT_EQ(screentest::firstDifference(background), "");
}

}  // namespace
