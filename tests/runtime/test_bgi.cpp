// The graphics calls against display memory read plane by plane: putimage
// under its five operations with clipping, getimage, the mode set of
// initgraph and closegraph, the palette and the screen size.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "bgi.h"
#include "machine/machine.h"
#include "machine_fixture.h"
#include "vga/vga.h"

namespace {

constexpr int W = 640, H = 480;

// Colour number of screen pixel (x, y) straight from the four planes.
int screenPixel(int x, int y) {
    const auto& planes = pc::vga().planes;
    int c = 0;
    for (int p = 0; p < 4; ++p)
        if (planes[p][y * 80 + x / 8] & (0x80 >> x % 8)) c |= 1 << p;
    return c;
}

void setScreenPixel(int x, int y, int c) {
    auto& planes = pc::vga().planes;
    for (int p = 0; p < 4; ++p) {
        uint8_t& b = planes[p][y * 80 + x / 8];
        b = static_cast<uint8_t>(c >> p & 1 ? b | (0x80 >> x % 8) : b & ~(0x80 >> x % 8));
    }
}

// A picture buffer of w x h with the given colours (layout: plane rows of
// colour bits 3, 2, 1, 0, leftmost pixel in bit 7), spare bits set to 1.
std::vector<uint8_t> makeImage(int w, int h, const std::vector<int>& colours) {
    const int b = (w + 7) / 8;
    std::vector<uint8_t> image(4 + 4 * b * h, 0);
    image[0] = static_cast<uint8_t>(w - 1), image[1] = static_cast<uint8_t>((w - 1) >> 8);
    image[2] = static_cast<uint8_t>(h - 1), image[3] = static_cast<uint8_t>((h - 1) >> 8);
    for (int y = 0; y < h; ++y)
        for (int plane = 0; plane < 4; ++plane) {
            uint8_t* row = &image[4 + (4 * y + plane) * b];
            for (int x = 0; x < b * 8; ++x) {
                const bool bit = x >= w || colours[y * w + x] >> (3 - plane) & 1;
                if (bit) row[x / 8] |= static_cast<uint8_t>(0x80 >> x % 8);
            }
        }
    return image;
}

int combine(int op, int screen, int image) {
    switch (op) {
    case bgi::COPY_PUT: return image;
    case bgi::XOR_PUT: return screen ^ image;
    case bgi::OR_PUT: return screen | image;
    case bgi::AND_PUT: return screen & image;
    default: return ~image & 15;
    }
}

class Graphics : public testsupport::Mode12 {
protected:
    void SetUp() override {
        testsupport::Mode12::SetUp();
        // A background with a distinct colour on each pixel's diagonal.
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) setScreenPixel(x, y, (x + 3 * y) & 15);
    }
};

struct PutCase {
    int left, top, w, h;
};

TEST_F(Graphics, PutImageCombinesEveryPixelAndClipsToTheScreen) {
    const PutCase cases[] = {
        {0, 0, 1, 1},       {3, 5, 4, 2},       {7, 1, 2, 3},      {13, 20, 66, 61},
        {280, 180, 66, 61}, {600, 450, 80, 60}, {-5, -7, 20, 20},  {-30, 10, 31, 5},
        {635, 470, 9, 20},  {0, 0, 640, 480},   {-100, 2, 900, 3}, {8, 8, 16, 16},
    };
    std::mt19937 random(7);
    for (const PutCase& c : cases)
        for (int16_t op = bgi::COPY_PUT; op <= bgi::NOT_PUT; ++op) {
            SetUp();
            std::vector<int> colours(c.w * c.h);
            for (int& v : colours) v = static_cast<int>(random() & 15);
            const std::vector<uint8_t> image = makeImage(c.w, c.h, colours);
            std::vector<int> before(W * H);
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) before[y * W + x] = screenPixel(x, y);

            bgi::putimage(static_cast<int16_t>(c.left), static_cast<int16_t>(c.top), image.data(),
                          op);

            int wrong = 0;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    const int ix = x - c.left, iy = y - c.top;
                    const bool inside = ix >= 0 && iy >= 0 && ix < c.w && iy < c.h;
                    const int old = before[y * W + x];
                    const int expected = inside ? combine(op, old, colours[iy * c.w + ix]) : old;
                    wrong += screenPixel(x, y) != expected;
                }
            EXPECT_EQ(wrong, 0) << "at " << c.left << "," << c.top << " " << c.w << "x" << c.h
                                << " op " << op;
        }
}

TEST_F(Graphics, PutImageLeavesThePlainWriteState) {
    const std::vector<uint8_t> image = makeImage(5, 3, std::vector<int>(15, 9));
    bgi::putimage(3, 3, image.data(), bgi::XOR_PUT);
    const pc::Vga& vga = pc::vga();
    EXPECT_EQ(vga.sequencer.mapMask, 0x0F);
    EXPECT_EQ(vga.graphics.enableSetReset, 0x00);
    EXPECT_EQ(vga.graphics.dataRotate, 0x00);
    EXPECT_EQ(vga.graphics.graphicsMode & 0x03, 0x00);
    EXPECT_EQ(vga.graphics.bitMask, 0xFF);
}

TEST_F(Graphics, GetImageStoresTheRectangleInThePictureLayout) {
    const PutCase cases[] = {
        {0, 0, 1, 1}, {5, 9, 13, 7}, {280, 180, 66, 61}, {630, 470, 10, 10}, {0, 0, 640, 480}};
    for (const PutCase& c : cases) {
        const int b = (c.w + 7) / 8;
        std::vector<uint8_t> image(4 + 4 * b * c.h + 16, 0xEE);
        bgi::getimage(static_cast<int16_t>(c.left), static_cast<int16_t>(c.top),
                      static_cast<int16_t>(c.left + c.w - 1), static_cast<int16_t>(c.top + c.h - 1),
                      image.data());
        EXPECT_EQ(image[0] | image[1] << 8, c.w - 1);
        EXPECT_EQ(image[2] | image[3] << 8, c.h - 1);
        int wrong = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                int colour = 0;
                for (int plane = 0; plane < 4; ++plane)
                    if (image[4 + (4 * y + plane) * b + x / 8] & (0x80 >> x % 8))
                        colour |= 8 >> plane;
                wrong += colour != screenPixel(c.left + x, c.top + y);
            }
        EXPECT_EQ(wrong, 0) << c.left << "," << c.top;
        for (size_t k = 4 + 4 * b * c.h; k < image.size(); ++k) EXPECT_EQ(image[k], 0xEE);

        // What getimage stored, putimage puts back unchanged.
        std::vector<int> before(W * H);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) before[y * W + x] = screenPixel(x, y);
        bgi::putimage(static_cast<int16_t>(c.left), static_cast<int16_t>(c.top), image.data(),
                      bgi::COPY_PUT);
        int changed = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) changed += screenPixel(x, y) != before[y * W + x];
        EXPECT_EQ(changed, 0);
    }
}

TEST_F(Graphics, GetImageOffTheScreenKeepsToWhatIsOnIt) {
    std::vector<uint8_t> image(4 + 4 * 2 * 20, 0xEE);
    bgi::getimage(630, 470, 649, 489, image.data());  // 10 x 10 of it lie on the screen
    EXPECT_EQ(image[0] | image[1] << 8, 9);
    EXPECT_EQ(image[2] | image[3] << 8, 9);
}

TEST_F(Graphics, ModeAndPaletteOfTheVgaHiMode) {
    EXPECT_EQ(bgi::getmaxx(), 639);
    EXPECT_EQ(bgi::getmaxy(), 479);
    bgi::palettetype palette{};
    bgi::getpalette(&palette);
    const int8_t expected[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
    EXPECT_EQ(palette.size, 16);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(palette.colors[i], expected[i]);
    EXPECT_EQ(pc::biosData()[0x49], 0x12);
    bgi::closegraph();
    EXPECT_EQ(pc::biosData()[0x49], 0x03);
}

// The registration belongs to the machine: a reset forgets it, as a new
// program starts without the driver it has not yet linked in.
TEST(GraphicsDriver, InitGraphWithoutTheDriverFailsAfterEveryReset) {
    testsupport::quietMachine();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        int16_t gd = bgi::VGA, gm = bgi::VGAHI;
        bgi::initgraph(&gd, &gm, "");
        EXPECT_EQ(gd, -3) << "grFileNotFound: no driver on the driver path";
        EXPECT_EQ(pc::biosData()[0x49], 0x03);  // still in text mode
        bgi::registerbgidriver(bgi::EGAVGA_driver);
        testsupport::quietMachine();
    }
}

TEST(GraphicsDriver, InitGraphWantsTheDriverRegisteredAndAVgaMode) {
    testsupport::quietMachine();
    int16_t gd = bgi::VGA, gm = 3;
    EXPECT_EQ(bgi::registerbgidriver(bgi::EGAVGA_driver), bgi::VGA);
    bgi::initgraph(&gd, &gm, "");
    EXPECT_EQ(gd, bgi::grInvalidMode);
    EXPECT_EQ(bgi::graphresult(), bgi::grInvalidMode);
    EXPECT_EQ(bgi::graphresult(), bgi::grOk);  // reading the result clears it
    EXPECT_EQ(pc::biosData()[0x49], 0x03);     // still in text mode
    gd = 0;                                    // detect
    bgi::initgraph(&gd, &gm, "");
    EXPECT_EQ(gd, bgi::VGA);
    EXPECT_EQ(gm, bgi::VGAHI);
    EXPECT_EQ(pc::biosData()[0x49], 0x12);
}

}  // namespace
