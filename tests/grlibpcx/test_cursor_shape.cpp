// shapeMouse: the masks decoded from the two halves of a cursor picture, the
// hot-spot rule, the four buffers with their sizes and heaps, every
// allocation failure through the heap budgets, and the pictures it refuses.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>

#include "cursor_support.h"
#include "grlibpcx.h"
#include "machine/machine.h"
#include "messages.h"
#include "runtime/console.h"
#include "runtime/heap.h"
#include "text_model.h"
#include "trace/trace.h"

namespace {

using cursortest::Bytes;
using cursortest::cursorPicture;
using cursortest::randomShape;
using cursortest::Shape;
using namespace grlibpcx;

using ShapeMouse = cursortest::CursorTest;

// A solid 16 x 16 white square: drawn, it shows wherever it is.
Shape whiteSquare(int w = 16, int h = 16) {
    // An AND mask of 0 clears all four colour bits under the cursor and an OR mask of 15 sets
    // them, so the pixel comes out 15 on any background.
    return Shape{w, h, std::vector<uint8_t>(w * h, 0), std::vector<uint8_t>(w * h, 15)};
}

// Words are stored low byte first. The header holds the size minus one, so 15 at offset 0 means 16
// columns; the height is at offset 2.
int headerWord(const uint8_t* buf, int at) { return buf[at] | buf[at + 1] << 8; }

// Colour of pixel (x, y) of a picture buffer: plane rows for colour bits 3, 2, 1, 0.
int bufferPixel(const uint8_t* buf, int x, int y) {
    // Bytes in one plane row: the stored width minus one is restored, then rounded up to whole
    // bytes. A width of 13 gives (12 + 1 + 7) / 8 = 2.
    const int b = (headerWord(buf, 0) + 1 + 7) / 8;
    int c = 0;
    // Pixels follow the 4 header bytes, with each picture row taking four plane rows of b bytes.
    // The leftmost pixel is in bit 7, and the first plane read is shifted up to become colour bit
    // 3.
    for (int p = 0; p < 4; ++p) c = c << 1 | (buf[4 + (4 * y + p) * b + x / 8] >> (7 - x % 8) & 1);
    return c;
}

// The block memoPic(w, h) takes.
uint64_t pictureBlock(int w, int h) {
    // For 16 x 16: (31 >> 3) = 3 bytes a plane row, times 4 planes, times 17 rows, plus 6 is 210.
    // For the 32 x 32 work picture: 5 * 4 * 33 + 6 = 666.
    return static_cast<uint64_t>(((w + 15) >> 3) * 4 * (h + 1) + 6);
}

// ---- Sizes and masks -----------------------------------------------------------

struct SizeCase {
    const char* name;
    // Size of the whole picture, with the two halves side by side; the shape is half as wide,
    // rounded down, and just as high.
    int pictureW, pictureH;
    int16_t wM, hM;
    uint64_t maskBytes, savedBytes, workBytes;  // each mask, fonMouse, bufMouse
};

class ShapeSizes : public cursortest::CursorTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(ShapeSizes, HalvesBecomeTheMasksInBuffersOfTheGivenSizes) {
    const SizeCase& c = GetParam();
    const Shape shape = randomShape(c.pictureW / 2, c.pictureH, 7);
    // An odd width leaves one column that belongs to neither half: 33 gives a 16-wide shape and an
    // extra column, which must not change the masks.
    const Bytes picture = cursorPicture(shape, c.pictureW % 2);
    ASSERT_EQ(shapeMouse(picture.data(), 0, 0), shapeLoaded);
    EXPECT_EQ(wM, c.wM);
    EXPECT_EQ(hM, c.hM);
    EXPECT_EQ(flagMoveMouse, 0);
    const pc::Heap& heap = pc::heap();
    // The near total is exactly the two masks, so the scan-line buffer used for decoding must have
    // been released by now. The far heap holds the saved background and the work buffer.
    EXPECT_EQ(heap.nearInUse, 2 * c.maskBytes);
    EXPECT_EQ(heap.farInUse, c.savedBytes + c.workBytes);
    // Ties the literal sizes of the table to the formula. The work buffer is for a picture twice
    // the shape's size in each direction, as it has to hold the old and new places in a joint
    // redraw.
    EXPECT_EQ(pictureBlock(c.wM, c.hM), c.savedBytes);
    EXPECT_EQ(pictureBlock(2 * c.wM, 2 * c.hM), c.workBytes);
    for (const uint8_t* mask : {andMouse, orMouse}) {
        EXPECT_EQ(headerWord(mask, 0), c.wM - 1);
        EXPECT_EQ(headerWord(mask, 2), c.hM - 1);
    }
    for (int y = 0; y < c.hM; ++y)
        for (int x = 0; x < c.wM; ++x) {
            // The left half is the AND mask and the right half the OR mask. The assertions end the
            // test at the first wrong pixel, so a bad decode doesn't report thousands of them.
            ASSERT_EQ(bufferPixel(andMouse, x, y), shape.andAt(x, y)) << x << ", " << y;
            ASSERT_EQ(bufferPixel(orMouse, x, y), shape.orAt(x, y)) << x << ", " << y;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, ShapeSizes,
    ::testing::Values(SizeCase{"w32_h16", 32, 16, 16, 16, 210, 210, 666},
                      SizeCase{"w33_h16_last_column_unused", 33, 16, 16, 16, 210, 210, 666},
                      SizeCase{"w27_h5_odd_halves", 27, 5, 13, 5, 78, 78, 226},
                      SizeCase{"w2_h1_smallest", 2, 1, 1, 1, 22, 22, 30},
                      SizeCase{"w512_h256_largest", 512, 256, 256, 256, 33930, 33930, 133386}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- The hot spot ---------------------------------------------------------------

TEST_F(ShapeMouse, HotSpotIsTakenWithinZeroToTheShapeSizeInclusiveElseBothAreZero) {
    // The shape is 16 x 16, so 16 is still accepted and 17 is not. One coordinate out of range
    // drops both: (5, 17) gives (0, 0), not (5, 0).
    const Bytes picture = cursorPicture(whiteSquare());
    const struct {
        int16_t x, y, xP, yP;
    } cases[] = {
        {0, 0, 0, 0},  {15, 3, 15, 3}, {16, 16, 16, 16}, {0, 16, 0, 16}, {5, 17, 0, 0},
        {17, 0, 0, 0}, {-1, 3, 0, 0},  {3, -1, 0, 0},    {7, 7, 7, 7},
    };
    for (const auto& c : cases) {
        // The shape is loaded again for each pair in the same state. As (5, 17) follows (0, 16), a
        // hot spot left over from the earlier load would show up as a wrong yP.
        ASSERT_EQ(shapeMouse(picture.data(), c.x, c.y), shapeLoaded);
        EXPECT_EQ(xP, c.xP) << c.x << ", " << c.y;
        EXPECT_EQ(yP, c.yP) << c.x << ", " << c.y;
    }
}

// ---- A second shape -------------------------------------------------------------

TEST_F(ShapeMouse, ASecondShapeReplacesAllFourBuffersByOnesOfItsSize) {
    const Bytes small = cursorPicture(whiteSquare());
    const Bytes large = cursorPicture(randomShape(40, 24, 3));
    ASSERT_EQ(shapeMouse(small.data(), 0, 0), shapeLoaded);
    ASSERT_EQ(shapeMouse(large.data(), 20, 12), shapeLoaded);
    EXPECT_EQ(wM, 40);
    EXPECT_EQ(hM, 24);
    const pc::Heap& heap = pc::heap();
    // Only the 40 x 24 sizes are counted, so the four buffers of the first shape must have been
    // freed and not just replaced.
    EXPECT_EQ(heap.nearInUse, 2 * pictureBlock(40, 24));
    EXPECT_EQ(heap.farInUse, pictureBlock(40, 24) + pictureBlock(80, 48));
    // Both picture headers are already set by loading, before anything is drawn: 40 - 1 for the
    // saved background's width and 2 * 24 - 1 for the work buffer's height.
    EXPECT_EQ(headerWord(fonMouse, 0), 39);
    EXPECT_EQ(headerWord(bufMouse, 2), 47);
    // And it is drawn whole.
    showMouse();
    // With hot spot (20, 12) the top left corner lands at (280, 188), well inside the screen, so
    // no part of the larger shape is cut off.
    moveMouse(300, 200, 0);
    EXPECT_EQ(screentest::firstDifference(
                  cursortest::withCursor(background, randomShape(40, 24, 3), 20, 12, 300, 200)),
              "");
}

// ---- Failures ------------------------------------------------------------------

// The message as the console holds it, as many times as printed.
std::string messages(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += noMemoryText;
    return s;
}

struct FailureCase {
    const char* name;
    // The far budget limits fonMouse and bufMouse, the near budget the masks and the scan-line
    // buffer.
    uint64_t farBudget, nearBudget;
    int messagesPrinted;
};

class ShapeFailures : public cursortest::CursorTest,
                      public ::testing::WithParamInterface<FailureCase> {};

// A 16 x 16 shape: masks of 210 bytes, fonMouse 210, bufMouse 666, and a
// scan-line buffer of 4 planes x 4 bytes + 4 for decoding.
TEST_P(ShapeFailures, LeaveNoCursorToDrawUntilAShapeIsLoaded) {
    const FailureCase& c = GetParam();
    pc::Heap& heap = pc::heap();
    heap.farBudget = c.farBudget;
    heap.nearBudget = c.nearBudget;
    const Bytes picture = cursorPicture(whiteSquare());
    EXPECT_EQ(shapeMouse(picture.data(), 0, 0), shapeNoMemory);
    EXPECT_EQ(flagMoveMouse, 1);
    EXPECT_EQ(pc::console().bytes, messages(c.messagesPrinted));
    // The messages on the screen at the BIOS's cursor, the top left after the mode set.
    texttest::printed(background, {}, messages(c.messagesPrinted));

    // showMouse and hideMouse clear the flag; still nothing is drawn or put back.
    for (int round = 0; round < 2; ++round) {
        showMouse();
        moveMouse(100, 100, 0);
        moveMouse(400, 300, 0);
        hideMouse();
    }
    EXPECT_EQ(pc::trace().imagesPut, 0u);
    EXPECT_EQ(screentest::firstDifference(background), "");

    // With memory to spare the next shape works as ever.
    heap.farBudget = heap.nearBudget = pc::Heap::unlimited;
    ASSERT_EQ(shapeMouse(picture.data(), 0, 0), shapeLoaded);
    showMouse();
    moveMouse(50, 60, 0);
    EXPECT_EQ(screentest::firstDifference(
                  cursortest::withCursor(background, whiteSquare(), 0, 0, 50, 60)),
              "");
    hideMouse();
    EXPECT_EQ(screentest::firstDifference(background), "");
}

constexpr uint64_t unlimited = pc::Heap::unlimited;

// Each budget is one byte short of what the named buffer needs: both far buffers take 666 + 210 =
// 876, so 875 fails one of them, and the masks take 420, leaving 19 of the 20 bytes for a scan
// line. Two failing far buffers print two messages, while the near side prints one at most, hence
// 2 + 1 = 3 when nothing fits.
INSTANTIATE_TEST_SUITE_P(Budgets, ShapeFailures,
                         ::testing::Values(FailureCase{"work_buffer", 665, unlimited, 1},
                                           FailureCase{"saved_background", 666 + 209, unlimited, 1},
                                           FailureCase{"both_picture_buffers", 100, unlimited, 2},
                                           FailureCase{"and_mask", unlimited, 209, 1},
                                           FailureCase{"or_mask", unlimited, 210 + 209, 1},
                                           FailureCase{"scan_line_buffer", unlimited, 420 + 19, 1},
                                           FailureCase{"everything", 0, 0, 3}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(ShapeMouse, TheScanLineBufferFailingReleasesTheMasksItCouldNotFill) {
    pc::heap().nearBudget = 420 + 19;
    const Bytes picture = cursorPicture(whiteSquare());
    ASSERT_EQ(shapeMouse(picture.data(), 0, 0), shapeNoMemory);
    // Masks that were allocated but never decoded must not stay reachable, so both pointers are
    // null again.
    EXPECT_EQ(andMouse, nullptr);
    EXPECT_EQ(orMouse, nullptr);
    EXPECT_EQ(pc::heap().nearInUse, 0u);
}

// A cursor picture in memory of its length, cut anywhere: a header cut short
// is refused with the state kept; a picture cut in its lines is loaded with
// the masks a stream that ends there decodes, the bytes it lacks as colour 0.
TEST_F(ShapeMouse, APictureOfAKnownLengthReadsWhatLiesPastItAsColourZero) {
    const Bytes picture = cursorPicture(randomShape(16, 16, 5));
    // Lengths grow from 0 to the full picture, so every header cut short is tried before anything
    // has been loaded. That is why the refusals below can expect a null mask and the flag still at
    // 1.
    for (size_t length = 0; length <= picture.size(); ++length) {
        const Bytes bytes(picture.begin(), picture.begin() + length);  // ASan guards its end
        const int16_t got = shapeMouseMem(bytes.data(), static_cast<uint32_t>(length), 2, 3);
        if (length < grlibpcx::pcxHeaderSize) {
            ASSERT_EQ(got, shapeRefused) << length;
            EXPECT_EQ(andMouse, nullptr);
            EXPECT_EQ(flagMoveMouse, 1);
            continue;
        }
        // Only the full length counts as loaded. A header with no line data at all is already
        // accepted as truncated, and the shape is usable: the flag is clear and the hot spot is
        // taken.
        ASSERT_EQ(got, length == picture.size() ? shapeLoaded : shapeTruncated) << length;
        EXPECT_EQ(flagMoveMouse, 0);
        EXPECT_EQ(xP, 2);
        EXPECT_EQ(yP, 3);
        // fmemopen takes a pointer to non-const memory, so the reference decode works on a copy of
        // the same cut bytes.
        Bytes copy = bytes;
        // The reference is decoded by getPCX from a stream that ends at the cut: columns 0 to 15
        // for the AND mask, 16 to 31 for the OR mask. Each mask gets a new stream, as the lines
        // must be read from the start again.
        for (auto [mask, dx] : {std::pair{andMouse, 0}, std::pair{orMouse, 16}}) {
            std::FILE* fp = fmemopen(copy.data(), copy.size(), "rb");
            grlibpcx::PCXheader header{};
            uint8_t colours[48];
            headerPCX(fp, nullptr, &header, colours);
            // 4 header bytes and 16 rows of 4 planes x 2 bytes, 132 in all. The mask's block is
            // larger, 210 bytes, and only the picture itself is compared.
            Bytes want(4 + 16 * 4 * 2);
            getPCX(fp, nullptr, header, want.data(), static_cast<int16_t>(dx), 0, 16, 16);
            std::fclose(fp);
            EXPECT_EQ(Bytes(mask, mask + want.size()), want) << length << " dx " << dx;
        }
    }
}

TEST_F(ShapeMouse, ShowingWithoutAShapeDrawsNothing) {
    showMouse();
    moveMouse(10, 10, 0);
    hideMouse();
    // The counter reaches 0 a second time, so hiding and showing again must not draw without a
    // shape either.
    showMouse();
    EXPECT_EQ(pc::trace().imagesPut, 0u);
    EXPECT_EQ(screentest::firstDifference(background), "");
}

// ---- Pictures that are not cursor pictures ---------------------------------------

struct RefusalCase {
    const char* name;
    int at;         // header byte changed, or -1
    int16_t value;  // the byte, or a word at `at` for the size fields
    bool word;
};

class ShapeRefusals : public cursortest::CursorTest,
                      public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ShapeRefusals, KeepThePreviousShapeAndBuffers) {
    const RefusalCase& c = GetParam();
    const Bytes good = cursorPicture(whiteSquare());
    ASSERT_EQ(shapeMouse(good.data(), 3, 4), shapeLoaded);
    // The addresses are kept to compare after the refusal: the picture must be checked before any
    // buffer is freed or replaced.
    const uint8_t* buffers[] = {andMouse, orMouse, fonMouse, bufMouse};
    const pc::Heap& heap = pc::heap();
    const uint64_t nearBefore = heap.nearInUse, farBefore = heap.farInUse;

    // One field of a good picture is changed, so the refusal can only come from it. An x2 of 513
    // makes halves of 514 / 2 = 257, one over the largest size loaded above, and 3 bytes a line
    // hold 24 pixels where the halves need 32.
    Bytes bad = good;
    if (c.word) {
        bad[c.at] = static_cast<uint8_t>(c.value);
        // The value is made unsigned before the shift, so -5 is stored as 0xFB, 0xFF.
        bad[c.at + 1] = static_cast<uint8_t>(static_cast<uint16_t>(c.value) >> 8);
    } else {
        bad[c.at] = static_cast<uint8_t>(c.value);
    }
    EXPECT_EQ(shapeMouse(bad.data(), 0, 0), shapeRefused);
    const uint8_t* after[] = {andMouse, orMouse, fonMouse, bufMouse};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(after[i], buffers[i]) << i;
    EXPECT_EQ(heap.nearInUse, nearBefore);
    EXPECT_EQ(heap.farInUse, farBefore);
    EXPECT_EQ(wM, 16);
    // The call passed (0, 0), so 3 and 4 show that a refused picture doesn't change the hot spot
    // either.
    EXPECT_EQ(xP, 3);
    EXPECT_EQ(yP, 4);
    EXPECT_EQ(flagMoveMouse, 0);
    showMouse();
    moveMouse(200, 100, 0);
    EXPECT_EQ(screentest::firstDifference(
                  cursortest::withCursor(background, whiteSquare(), 3, 4, 200, 100)),
              "");
}

// Header offsets: 2 encoding, 3 bits per pixel, 4/8 x1/x2, 6/10 y1/y2, 65 planes, 66 bytes per
// line.
INSTANTIATE_TEST_SUITE_P(
    Pictures, ShapeRefusals,
    ::testing::Values(
        RefusalCase{"rejected_encoding", 2, 2, false}, RefusalCase{"one_plane", 65, 1, false},
        RefusalCase{"three_planes", 65, 3, false}, RefusalCase{"two_bits_a_pixel", 3, 2, false},
        RefusalCase{"one_column", 8, 0, true}, RefusalCase{"x2_left_of_x1", 8, -5, true},
        RefusalCase{"halves_257_wide", 8, 513, true}, RefusalCase{"257_rows", 10, 256, true},
        RefusalCase{"y2_above_y1", 6, 20, true},
        RefusalCase{"lines_too_short_for_the_halves", 66, 3, true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ShapeMouse, ARefusedFirstPictureLeavesTheCursorUnloaded) {
    Bytes picture = cursorPicture(whiteSquare());
    // Byte 65 is the plane count; one plane is not enough for a cursor picture.
    picture[65] = 1;
    EXPECT_EQ(shapeMouse(picture.data(), 0, 0), shapeRefused);
    EXPECT_EQ(flagMoveMouse, 1);
    // Unlike a refusal after a good shape, there is nothing to fall back on: no buffer is held and
    // the flag stays at 1.
    EXPECT_EQ(pc::heap().farInUse + pc::heap().nearInUse, 0u);
    showMouse();
    moveMouse(5, 5, 0);
    EXPECT_EQ(pc::trace().imagesPut, 0u);
}

}  // namespace
