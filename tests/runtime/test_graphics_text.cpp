// Text against the BIOS font's 8 x 8 glyphs: every character, every size,
// both directions, each justification, whole characters clipped, the
// current position moved as documented, and the stroked fonts refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "bgi.h"
#include "bios/font.h"
#include "graphics_model.h"

namespace {

using graphicsmodel::Screen;

struct Clip {
    int left, top, right, bottom;
};

// The text's box: length x 8 size, turned for vertical text; its corner
// from (x, y) by the justification; then each glyph's set dots as squares,
// the characters from the left (or from the bottom up, a glyph's top row at
// the box's left), each only if its whole cell lies within the clip.
void modelText(Screen& s, const std::string& text, int x, int y, int size, bool vertical, int horiz,
               int vert, int colour, const Clip& c) {
    const int length = 8 * size * static_cast<int>(text.size()), height = 8 * size;
    const int w = vertical ? height : length, h = vertical ? length : height;
    const int left = horiz == bgi::LEFT_TEXT ? x : horiz == bgi::RIGHT_TEXT ? x - w + 1 : x - w / 2;
    const int top = vert == bgi::TOP_TEXT ? y : vert == bgi::BOTTOM_TEXT ? y - h + 1 : y - h / 2;
    for (size_t k = 0; k < text.size(); ++k) {
        const int cx = vertical ? left : left + static_cast<int>(k) * 8 * size;
        const int cy = vertical ? top + h - static_cast<int>(k + 1) * 8 * size : top;
        if (cx < c.left || cy < c.top || cx + 8 * size - 1 > c.right ||
            cy + 8 * size - 1 > c.bottom)
            continue;
        const auto glyph = pc::font8x8.glyph(static_cast<uint8_t>(text[k]));
        for (int py = 0; py < 8 * size; ++py)
            for (int px = 0; px < 8 * size; ++px) {
                // The glyph dot shown at this pixel of the cell.
                const int row = vertical ? px / size : py / size;
                const int col = vertical ? 7 - py / size : px / size;
                if (glyph[static_cast<size_t>(row)] & (0x80 >> col))
                    s.at(cx + px, cy + py) = static_cast<uint8_t>(colour);
            }
    }
}

constexpr Clip wholeScreen{0, 0, 639, 479};

class Text : public graphicsmodel::Graphics {};

// All 256 characters, 32 a line, at byte-aligned and unaligned columns.
TEST_F(Text, EveryCharacterIsItsGlyph) {
    for (int shift : {0, 3}) {
        SetUp();
        bgi::setcolor(14);
        Screen model = graphicsmodel::readScreen();
        for (int line = 0; line < 8; ++line) {
            std::string text;
            for (int k = 0; k < 32; ++k) {
                const int c = line * 32 + k;
                text += static_cast<char>(c == 0 ? ' ' : c);  // 0 would end the string
            }
            bgi::outtextxy(static_cast<int16_t>(shift + 10), static_cast<int16_t>(20 + 12 * line),
                           text.c_str());
            modelText(model, text, shift + 10, 20 + 12 * line, 1, false, bgi::LEFT_TEXT,
                      bgi::TOP_TEXT, 14, wholeScreen);
        }
        EXPECT_EQ(graphicsmodel::firstDifference(model, graphicsmodel::readScreen()), "") << shift;
    }
}

TEST_F(Text, SizesScaleEachDotToASquareInBothDirections) {
    for (int16_t direction : {bgi::HORIZ_DIR, bgi::VERT_DIR})
        for (int16_t size = 1; size <= 10; ++size) {
            SetUp();
            bgi::settextstyle(bgi::DEFAULT_FONT, direction, size);
            bgi::setcolor(9);
            Screen model = graphicsmodel::readScreen();
            const std::string text = "Ag\x8E\xE9";  // and two Cyrillic letters
            bgi::outtextxy(20, 400, text.c_str());
            modelText(model, text, 20, 400, size, direction == bgi::VERT_DIR, bgi::LEFT_TEXT,
                      bgi::TOP_TEXT, 9, wholeScreen);
            EXPECT_EQ(graphicsmodel::firstDifference(model, graphicsmodel::readScreen()), "")
                << "direction " << direction << " size " << size;
            EXPECT_EQ(bgi::textwidth(text.c_str()), 32 * size);
            EXPECT_EQ(bgi::textheight(text.c_str()), 8 * size);
        }
}

TEST_F(Text, JustificationPlacesTheBoxAtThePoint) {
    for (int16_t direction : {bgi::HORIZ_DIR, bgi::VERT_DIR})
        for (int16_t horiz : {bgi::LEFT_TEXT, bgi::CENTER_TEXT, bgi::RIGHT_TEXT})
            for (int16_t vert : {bgi::BOTTOM_TEXT, bgi::CENTER_TEXT, bgi::TOP_TEXT}) {
                SetUp();
                bgi::settextstyle(bgi::DEFAULT_FONT, direction, 3);
                bgi::settextjustify(horiz, vert);
                bgi::setcolor(2);
                Screen model = graphicsmodel::readScreen();
                bgi::outtextxy(321, 239, "Odd");
                modelText(model, "Odd", 321, 239, 3, direction == bgi::VERT_DIR, horiz, vert, 2,
                          wholeScreen);
                EXPECT_EQ(graphicsmodel::firstDifference(model, graphicsmodel::readScreen()), "")
                    << "direction " << direction << " justify " << horiz << "," << vert;
            }
}

// A character partly outside the viewport is left out whole; relative to
// the viewport; unclipped it is drawn where it falls on the screen.
TEST_F(Text, CharactersNotWhollyInsideAreLeftOut) {
    for (int16_t clip : {int16_t{1}, int16_t{0}}) {
        SetUp();
        bgi::setviewport(100, 100, 300, 200, clip);
        bgi::settextstyle(bgi::DEFAULT_FONT, bgi::HORIZ_DIR, 2);
        Screen model = graphicsmodel::readScreen();
        const Clip c = clip ? Clip{100, 100, 300, 200} : wholeScreen;
        const struct {
            int x, y;
            const char* text;
        } texts[] = {{-20, 10, "cut left"},
                     {150, 50, "cut right"},
                     {40, -7, "top"},
                     {40, 90, "bottom"},
                     {-150, 30, "far out"}};
        for (const auto& t : texts) {
            bgi::outtextxy(static_cast<int16_t>(t.x), static_cast<int16_t>(t.y), t.text);
            modelText(model, t.text, t.x + 100, t.y + 100, 2, false, bgi::LEFT_TEXT, bgi::TOP_TEXT,
                      15, c);
        }
        EXPECT_EQ(graphicsmodel::firstDifference(model, graphicsmodel::readScreen()), "") << clip;
    }
}

// outtext moves the current position past the text only when it runs from
// the left, horizontally; outtextxy never.
TEST_F(Text, OuttextMovesTheCurrentPositionOnlyFromTheLeftHorizontally) {
    bgi::moveto(10, 10);
    bgi::outtext("abc");
    EXPECT_EQ(bgi::getx(), 34);
    EXPECT_EQ(bgi::gety(), 10);
    bgi::outtextxy(100, 100, "abc");
    EXPECT_EQ(bgi::getx(), 34);
    bgi::settextstyle(bgi::DEFAULT_FONT, bgi::HORIZ_DIR, 2);
    bgi::outtext("de");
    EXPECT_EQ(bgi::getx(), 66);
    bgi::settextjustify(bgi::CENTER_TEXT, bgi::TOP_TEXT);
    bgi::outtext("de");
    EXPECT_EQ(bgi::getx(), 66);
    bgi::settextjustify(bgi::LEFT_TEXT, bgi::TOP_TEXT);
    bgi::settextstyle(bgi::DEFAULT_FONT, bgi::VERT_DIR, 1);
    bgi::outtext("de");
    EXPECT_EQ(bgi::getx(), 66);
    EXPECT_EQ(bgi::gety(), 10);
}

TEST_F(Text, TheStrokedFontsAreRefusedAndTheStyleKept) {
    bgi::settextstyle(bgi::DEFAULT_FONT, bgi::VERT_DIR, 4);
    for (int16_t font :
         {bgi::TRIPLEX_FONT, bgi::SMALL_FONT, bgi::SANS_SERIF_FONT, bgi::GOTHIC_FONT}) {
        bgi::settextstyle(font, bgi::HORIZ_DIR, 1);
        EXPECT_EQ(bgi::graphresult(), bgi::grFontNotFound) << font;
    }
    for (int16_t font : {int16_t{5}, int16_t{-1}}) {
        bgi::settextstyle(font, bgi::HORIZ_DIR, 1);
        EXPECT_EQ(bgi::graphresult(), bgi::grInvalidFontNum) << font;
    }
    bgi::textsettingstype t{};
    bgi::gettextsettings(&t);
    EXPECT_EQ(t.font, bgi::DEFAULT_FONT);
    EXPECT_EQ(t.direction, bgi::VERT_DIR);
    EXPECT_EQ(t.charsize, 4);
    bgi::settextstyle(bgi::DEFAULT_FONT, bgi::HORIZ_DIR, 0);
    bgi::gettextsettings(&t);
    EXPECT_EQ(t.charsize, 1);
    EXPECT_EQ(bgi::textwidth(""), 0);
}

}  // namespace
