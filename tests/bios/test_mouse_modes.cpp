// The mouse driver in each video mode the BIOS sets: the screen a reset
// takes from the mode (its ranges, the pointer in the middle, host motion
// scaled to it), the graphics pointer drawn on the driver's page of the
// 16-colour modes and put back, checked pixel by pixel against display memory,
// and the text pointer of mode 3 against the text buffer's words.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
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

struct ModeCase {
    const char* name;
    uint8_t mode;
    int width, height;
    int pageBytes, pages;
};

void PrintTo(const ModeCase& c, std::ostream* out) { *out << c.name; }

const ModeCase modes[] = {
    {"Text80x25", 0x03, 640, 200, 0x1000, 8},
    {"Graphics640x200", 0x0E, 640, 200, 0x4000, 4},
    {"Graphics640x350", 0x10, 640, 350, 0x8000, 2},
    {"Graphics640x480", 0x12, 640, 480, 0xA000, 1},
};

class MouseInMode : public ::testing::TestWithParam<ModeCase> {
protected:
    void SetUp() override {
        testsupport::quietMachine();
        testsupport::setVideoMode(GetParam().mode);
    }
};

TEST_P(MouseInMode, ResetTakesTheWholeScreenOfTheMode) {
    const ModeCase& m = GetParam();
    mouseCall(0x00);
    dos::Regs at = mouseCall(0x03);
    EXPECT_EQ(at.cx, m.width / 2);
    EXPECT_EQ(at.dx, m.height / 2);
    mouseCall(0x04, 0, 0x7FFF, 0x7FFF);
    at = mouseCall(0x03);
    EXPECT_EQ(at.cx, m.width - 1);
    EXPECT_EQ(at.dx, m.height - 1) << "the bottom of the range is the bottom of the screen";
    // The host's 640 x 480 picture of the screen covers the driver's screen.
    const struct {
        int hostX, hostY, x, y;
    } moves[] = {{0, 0, 0, 0},
                 {639, 479, m.width - 1, m.height - 1},
                 {320, 240, m.width / 2, m.height / 2},
                 {160, 120, m.width / 4, m.height / 4}};
    for (const auto& move : moves) {
        pc::mouseMovedTo(move.hostX, move.hostY);
        at = mouseCall(0x03);
        EXPECT_EQ(at.cx, move.x) << move.hostX;
        EXPECT_EQ(at.dx, move.y) << move.hostY;
    }
}

using GraphicsPointerInMode = MouseInMode;

// Every page of the mode and one past its last: the pointer drawn on the
// driver's page alone, across every edge of the screen, and put back.
TEST_P(GraphicsPointerInMode, IsDrawnOnTheDriversPageAndPutBack) {
    const ModeCase& m = GetParam();
    std::mt19937 random(static_cast<uint32_t>(m.mode));
    for (int page = 0; page <= m.pages; ++page) {
        const Planes background = screentest::background(static_cast<uint32_t>(page + 7));
        mouseCall(0x00);
        PointerShape shape;
        shape.hotX = static_cast<int16_t>(random() % 16);
        shape.hotY = static_cast<int16_t>(random() % 16);
        for (int row = 0; row < 16; ++row) {
            shape.screen[row] = static_cast<uint16_t>(random());
            shape.cursor[row] = static_cast<uint16_t>(random());
        }
        setShape(shape);
        mouseCall(0x1D, static_cast<uint16_t>(page));
        EXPECT_EQ(mouseCall(0x1E).bx, page);
        mouseCall(0x01);
        const bool drawn = page < m.pages;
        const size_t start = static_cast<size_t>(page * m.pageBytes);
        const struct {
            int x, y;
        } places[] = {{m.width / 2, m.height / 2}, {0, 0},  {m.width - 1, m.height - 1},
                      {101, m.height - 3},         {3, 77}, {m.width - 5, 1}};
        for (const auto& at : places) {
            mouseCall(0x04, 0, static_cast<uint16_t>(at.x), static_cast<uint16_t>(at.y));
            const Planes expected =
                drawn ? withPointer(background, shape, at.x, at.y, start, m.height) : background;
            ASSERT_EQ(screentest::firstDifference(expected), "")
                << "page " << page << " at (" << at.x << ", " << at.y << ")";
        }
        mouseCall(0x02);
        ASSERT_EQ(screentest::firstDifference(background), "") << "page " << page << " hidden";
    }
}

const auto modeName = [](const auto& param) { return std::string(param.param.name); };
INSTANTIATE_TEST_SUITE_P(Modes, MouseInMode, ::testing::ValuesIn(modes), modeName);
INSTANTIATE_TEST_SUITE_P(Modes, GraphicsPointerInMode, ::testing::ValuesIn(modes + 1, modes + 4),
                         modeName);

// The text buffer's 16K words, 8 pages of 80 x 25 cells.
constexpr int textWords = 0x4000;

std::vector<uint16_t> textBuffer() {
    std::vector<uint16_t> words(textWords);
    for (int i = 0; i < textWords; ++i)
        words[static_cast<size_t>(i)] =
            pc::memoryReadWord(pc::textSegment, static_cast<uint16_t>(2 * i));
    return words;
}

struct TextCase {
    const char* name;
    bool setMasks;
    uint16_t screenMask, cursorMask;
};

void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }

class TextPointer : public ::testing::TestWithParam<TextCase> {
protected:
    void SetUp() override {
        testsupport::quietMachine();
        testsupport::setVideoMode(0x03);
        std::mt19937 random(5);
        for (int i = 0; i < textWords; ++i)
            pc::memoryWriteWord(pc::textSegment, static_cast<uint16_t>(2 * i),
                                static_cast<uint16_t>(random()));
    }
};

// The cell under the position, (x / 8, y / 8) on the driver's page, becomes
// (word AND screen mask) XOR cursor mask, and gets its word back.
TEST_P(TextPointer, InvertsTheCellUnderThePositionAndPutsItBack) {
    const TextCase& c = GetParam();
    const std::vector<uint16_t> before = textBuffer();
    for (int page = 0; page <= 8; ++page) {
        mouseCall(0x00);
        if (c.setMasks) mouseCall(0x0A, 0, c.screenMask, c.cursorMask);
        mouseCall(0x1D, static_cast<uint16_t>(page));
        mouseCall(0x01);
        const struct {
            int x, y;
        } places[] = {{320, 100}, {0, 0}, {639, 199}, {13, 21}, {7, 8}, {632, 0}};
        for (const auto& at : places) {
            mouseCall(0x04, 0, static_cast<uint16_t>(at.x), static_cast<uint16_t>(at.y));
            std::vector<uint16_t> expected = before;
            if (page < 8) {
                uint16_t& w =
                    expected[static_cast<size_t>(page * 0x800 + at.y / 8 * 80 + at.x / 8)];
                w = static_cast<uint16_t>((w & c.screenMask) ^ c.cursorMask);
            }
            ASSERT_EQ(textBuffer(), expected)
                << "page " << page << " at (" << at.x << ", " << at.y << ")";
        }
        mouseCall(0x02);
        ASSERT_EQ(textBuffer(), before) << "page " << page << " hidden";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Masks, TextPointer,
    ::testing::Values(TextCase{"ColoursInvertedAfterAReset", false, 0xFFFF, 0x7700},
                      TextCase{"ACharacterOfItsOwn", true, 0x00FF, 0x14FB},
                      TextCase{"AttributeKeptCharacterFlipped", true, 0xFF00, 0x00FF}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
