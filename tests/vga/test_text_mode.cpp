// Text mode against a per-pixel model of the character generator written
// from the register descriptions: for pixel (x, y) of the 720 x 400 picture
// the cell is character clock (x + panning) / 9 of the row (y / 16) whose
// counter is start address + row x 2 x Offset; its character and attribute
// are planes 0 and 1 at the counter's word address; the dot is bit 7 - column of the
// glyph row in plane 2 at the character map the attribute's bit 3 picks,
// the ninth column the background but for 0xC0-0xDF with line graphics;
// the blink and the cursor as the frame's phase has them. Random cells,
// fonts, attributes and registers, a table of cases.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "vga/scanout.h"
#include "vga/text_cells.h"
#include "vga_support.h"

namespace {

using vgatest::setAr;
using vgatest::writeIndexed;

constexpr int width = 720, height = 400;

struct TextCase {
    std::string name;
    uint32_t seed;
    uint16_t start;       // CR 0x0C/0x0D, in characters
    uint8_t panning;      // AR 0x13
    uint8_t modeControl;  // AR 0x10: 0x0C line graphics and blink, 0x04 bright backgrounds
    uint8_t mapSelect;    // SR 3
    uint8_t cursorStart, cursorEnd;
    uint16_t cursorAt;
    uint64_t frame;  // the blink's phase
};

// The mode set's registers of mode 0x03 (and the text timing), then the case's.
std::unique_ptr<pc::Vga> textVga(const TextCase& c) {
    auto vga = std::make_unique<pc::Vga>();
    pc::vgaReset(*vga);
    pc::vgaOut(*vga, pc::miscOutputWritePort, 0x67);
    const uint8_t sequencer[] = {0x03, 0x00, 0x03, c.mapSelect, 0x02};
    for (uint8_t i = 0; i < 5; ++i) writeIndexed(*vga, pc::sequencerIndexPort, i, sequencer[i]);
    const uint8_t crtc[] = {0x5F,
                            0x4F,
                            0x50,
                            0x82,
                            0x55,
                            0x81,
                            0xBF,
                            0x1F,
                            0x00,
                            0x4F,
                            c.cursorStart,
                            c.cursorEnd,
                            static_cast<uint8_t>(c.start >> 8),
                            static_cast<uint8_t>(c.start),
                            static_cast<uint8_t>(c.cursorAt >> 8),
                            static_cast<uint8_t>(c.cursorAt),
                            0x9C,
                            0x8E,
                            0x8F,
                            0x28,
                            0x1F,
                            0x96,
                            0xB9,
                            0xA3,
                            0xFF};
    for (uint8_t i = 0; i < 25; ++i) writeIndexed(*vga, pc::crtcIndexPort, i, crtc[i]);
    uint32_t x = c.seed;
    const auto next = [&x] {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        return x;
    };
    for (int p = 0; p < 4; ++p)
        for (auto& byte : vga->planes[p]) byte = static_cast<uint8_t>(next() >> 7);
    for (uint8_t n = 0; n < 16; ++n) setAr(*vga, n, static_cast<uint8_t>(next() & 0x3F));
    setAr(*vga, 0x10, c.modeControl);
    setAr(*vga, 0x11, 0x00);
    setAr(*vga, 0x12, 0x0F);
    setAr(*vga, 0x13, c.panning);
    setAr(*vga, 0x14, 0x00);
    pc::vgaOut(*vga, pc::attributeAddressDataPort, 0x20);
    for (int i = 0; i < 256; ++i)
        vga->dac.rgb[i] = {uint8_t(next() & 0x3F), uint8_t(next() & 0x3F), uint8_t(i & 0x3F)};
    return vga;
}

uint16_t mapOffset(int map) {
    return static_cast<uint16_t>((map & 3) * 0x4000 + (map >> 2) * 0x2000);
}

// The colour number of pixel (x, y), from the descriptions.
int modelColour(const pc::Vga& vga, const TextCase& c, int x, int y) {
    const int shift = c.panning >= 8 ? 0 : c.panning + 1;  // 9-dot clocks: 8 is none
    const int dot = x + shift;
    const int row = y / 16, scan = y % 16, clock = dot / 9, column = dot % 9;
    const auto counter = static_cast<uint16_t>(c.start + row * 80 + clock);
    // Word mode (CR 0x17 bit 6 clear): the counter shifted left, its bit 15
    // (CR 0x17 bit 5 set) into bit 0.
    const auto address = static_cast<uint16_t>(counter << 1 | counter >> 15);
    const uint8_t character = vga.planes[0][address], attribute = vga.planes[1][address];
    const int mapA = (c.mapSelect >> 2 & 3) | (c.mapSelect >> 5 & 1) << 2;
    const int mapB = (c.mapSelect & 3) | (c.mapSelect >> 4 & 1) << 2;
    const int map = attribute & 0x08 ? mapA : mapB;
    uint8_t glyph = vga.planes[2][static_cast<uint16_t>(mapOffset(map) + character * 32 + scan)];
    const bool blink = c.modeControl & 0x08;
    const int foreground = attribute & 0x0F;
    const int background = blink ? attribute >> 4 & 7 : attribute >> 4;
    if (blink && (attribute & 0x80) && (c.frame / 32) % 2 == 1) glyph = 0;
    const bool cursorShown = (c.frame / 16) % 2 == 0 && !(c.cursorStart & 0x20);
    if (cursorShown && counter == c.cursorAt && scan >= (c.cursorStart & 0x1F) &&
        scan <= (c.cursorEnd & 0x1F))
        glyph = 0xFF;
    if (column < 8) return glyph >> (7 - column) & 1 ? foreground : background;
    const bool lines = (c.modeControl & 0x04) && character >= 0xC0 && character <= 0xDF;
    return lines && (glyph & 1) ? foreground : background;
}

const TextCase cases[] = {
    {"ModeSet", 1, 0, 8, 0x0C, 0x00, 0x0D, 0x0E, 0, 0},
    {"BlinkHiddenPhase", 2, 0, 8, 0x0C, 0x00, 0x0D, 0x0E, 81, 32},
    {"CursorHiddenPhase", 3, 0, 8, 0x0C, 0x00, 0x0D, 0x0E, 81, 16},
    {"BrightBackgrounds", 4, 0, 8, 0x04, 0x00, 0x00, 0x0F, 1999, 0},
    {"NoLineGraphics", 5, 0, 8, 0x08, 0x00, 0x06, 0x07, 400, 0},
    {"CursorOffByBit5", 6, 0, 8, 0x0C, 0x00, 0x20, 0x0F, 0, 0},
    {"CursorStartAfterEnd", 7, 0, 8, 0x0C, 0x00, 0x0E, 0x02, 0, 0},
    {"SecondPage", 8, 0x0800, 8, 0x0C, 0x00, 0x00, 0x07, 0x0810, 0},
    {"StartNearTheEnd", 9, 0x7FB0, 8, 0x0C, 0x00, 0x0D, 0x0E, 0x7FB5, 0},
    {"PannedOneDot", 10, 0, 0, 0x0C, 0x00, 0x0D, 0x0E, 5, 0},
    {"PannedEightDots", 11, 3, 7, 0x0C, 0x00, 0x0D, 0x0E, 5, 0},
    {"FontsAAndB", 12, 0, 8, 0x0C, 0x05, 0x0D, 0x0E, 100, 0},
    {"FontsFromTheHighMaps", 13, 0, 8, 0x0C, 0x3A, 0x0D, 0x0E, 100, 48},
    {"OneFontBothWays", 14, 160, 8, 0x0C, 0x2A, 0x0D, 0x0E, 170, 64},
};

class TextMode : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextMode, EveryPixelIsTheCharacterGeneratorsDot) {
    const TextCase& c = GetParam();
    auto vga = textVga(c);
    pc::Screen screen;
    pc::scanOut(*vga, {c.start, c.panning}, screen, 0, pc::maxPictureHeight, c.frame);
    ASSERT_EQ(screen.width, width);
    ASSERT_EQ(screen.height, height);
    const pc::ColourTable colours = pc::colourTable(*vga);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int n = modelColour(*vga, c, x, y);
            ASSERT_EQ(screen.dacIndex[y * width + x], colours.dacIndex[n])
                << "x " << x << " y " << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Cases, TextMode, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<TextCase>& param) {
                             return param.param.name;
                         });

// The offsets of the eight character maps in plane 2, as SR 3 numbers them.
TEST(CharacterMaps, AreAtTheirDocumentedOffsets) {
    const uint16_t offsets[] = {0x0000, 0x4000, 0x8000, 0xC000, 0x2000, 0x6000, 0xA000, 0xE000};
    for (uint8_t map = 0; map < 8; ++map) EXPECT_EQ(pc::characterMapOffset(map), offsets[map]);
}

}  // namespace
