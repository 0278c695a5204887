// The random block dissolve: random's values over the whole range of rand;
// floatPic's blocks, each drawn once, in the order a plain model of the
// visited set's byte and bit scans gives for the seed the clock makes, the
// screen outside the grid untouched; two calls within a second of the PC's
// clock alike; refusals and failed allocations; and the dissolve seen
// progressing block by block in the frames its bus time spans.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "bgi.h"
#include "dos.h"
#include "frames_support.h"
#include "grlibpcx.h"
#include "machine/clock.h"
#include "machine/machine.h"
#include "machine_fixture.h"
#include "runtime/console.h"
#include "runtime/graphics_library.h"
#include "runtime/heap.h"
#include "runtime/runtime.h"
#include "screen_support.h"
#include "text_model.h"
#include "trace/trace.h"

namespace {

using namespace grlibpcx;
using screentest::Planes;

constexpr uint64_t second = 1'000'000'000;

// "Не хватает памяти!\n" in code page 866.
const std::string noMemoryMessage =
    "\x8D\xA5 \xE5\xA2\xA0\xE2\xA0\xA5\xE2 \xAF\xA0\xAC\xEF\xE2\xA8!\n";

// ---- random --------------------------------------------------------------------

// Each value of rand, seen by drawing it from a copy of the generator's
// state, against rand() x num / 32768 in whole numbers.
TEST(Random, IsRandTimesNumOver32768ForEveryValueOfRand) {
    testsupport::quietMachine();
    for (int16_t num : {int16_t{1}, int16_t{8}, int16_t{32767}}) {
        SCOPED_TRACE(num);
        dos::srand(num);
        std::vector<bool> seen(32768, false);
        size_t count = 0;
        for (int draws = 0; count < seen.size(); ++draws) {
            ASSERT_LT(draws, 2'000'000) << "rand does not reach every value";
            uint32_t& state = pc::runtime().randomState;
            const uint32_t before = state;
            const int r = dos::rand();
            state = before;
            const int16_t got = random(num);
            ASSERT_EQ(got, static_cast<int16_t>(static_cast<int64_t>(r) * num / 32768))
                << "rand " << r;
            ASSERT_GE(got, 0);
            ASSERT_LT(got, num);
            if (!seen[r]) seen[r] = true, ++count;
        }
    }
}

// ---- The model -----------------------------------------------------------------

// The blocks of an n-block grid in the order the dissolve takes them, drawn
// from the runtime's generator seeded with `seed`: a set of ceil(n / 8)
// bytes, block z in bit 7 - z mod 8 of byte z / 8, the bits past block n - 1
// taken; each step draws a byte i and a bit j, looks from byte i + 1 on
// (cyclically) for a byte with a free block, and in it from bit j on toward
// bit 7 and round to bit 0 for the free block.
std::vector<int32_t> modelOrder(uint16_t seed, int32_t n) {
    const int32_t bytes = (n + 7) / 8;
    std::vector<bool> taken(static_cast<size_t>(8 * bytes), false);
    for (int32_t z = n; z < 8 * bytes; ++z) taken[z] = true;
    const auto blockOf = [](int32_t byte, int bit) { return 8 * byte + 7 - bit; };
    const auto byteFull = [&](int32_t byte) {
        for (int bit = 0; bit < 8; ++bit)
            if (!taken[blockOf(byte, bit)]) return false;
        return true;
    };
    dos::srand(seed);
    std::vector<int32_t> order;
    for (int32_t k = 0; k < n; ++k) {
        const int32_t i = dos::rand() * bytes / 32768;
        const int j = dos::rand() * 8 / 32768;
        int32_t byte = (i + 1) % bytes;
        while (byteFull(byte)) byte = (byte + 1) % bytes;
        int bit = j;
        while (taken[blockOf(byte, bit)]) bit = (bit + 1) % 8;
        taken[blockOf(byte, bit)] = true;
        order.push_back(blockOf(byte, bit));
    }
    return order;
}

// The worked cases of the scans: with one byte (8 blocks) every step looks
// at byte 0 only, and the first draws of a fresh set take the drawn bit itself.
TEST(DissolveModel, OneByteSetTakesEveryBlockOfByteZero) {
    testsupport::quietMachine();
    dos::srand(7);
    dos::rand();  // the byte: 0 of 1
    const int j = dos::rand() * 8 / 32768;
    const std::vector<int32_t> order = modelOrder(7, 8);
    EXPECT_EQ(order[0], 7 - j);
    EXPECT_EQ(std::set<int32_t>(order.begin(), order.end()).size(), 8u);
}

// ---- Pictures and the screen ---------------------------------------------------

// A picture buffer of w x h pixels whose colours differ from pixel to pixel,
// with the room after the data that movePic may touch.
struct Picture {
    int w, h;
    std::vector<uint8_t> bytes;
    int pixel(int x, int y) const {
        const int rowBytes = (w + 7) / 8;
        int c = 0;
        for (int p = 0; p < 4; ++p)
            c |= (bytes[4 + (4 * y + p) * rowBytes + x / 8] >> (7 - x % 8) & 1) << (3 - p);
        return c;
    }
};

Picture picture(int w, int h, uint32_t seed) {
    Picture pic{w, h, std::vector<uint8_t>(4 + 4 * static_cast<size_t>((w + 7) / 8) * h + 8, 0)};
    pic.bytes[0] = static_cast<uint8_t>(w - 1), pic.bytes[1] = static_cast<uint8_t>((w - 1) >> 8);
    pic.bytes[2] = static_cast<uint8_t>(h - 1), pic.bytes[3] = static_cast<uint8_t>((h - 1) >> 8);
    for (size_t i = 4; i < pic.bytes.size() - 8; ++i) {
        seed = seed * 1664525u + 1013904223u;
        pic.bytes[i] = static_cast<uint8_t>(seed >> 24);
    }
    return pic;
}

struct Grid {
    int w, h, qw, qh, dx, dy;
    int columns() const { return w / qw; }
    int rows() const { return h / qh; }
    int blocks() const { return columns() * rows(); }
};

void PrintTo(const Grid& g, std::ostream* os) {
    *os << g.w << "x" << g.h << " in " << g.qw << "x" << g.qh << " at " << g.dx << "," << g.dy;
}

// The screen after the dissolve: the grid's pixels from the picture, the
// rest of display memory as it was.
Planes dissolved(const Planes& background, const Picture& pic, const Grid& g) {
    Planes screen = background;
    for (int y = 0; y < g.rows() * g.qh; ++y)
        for (int x = 0; x < g.columns() * g.qw; ++x)
            if (g.dx + x < 640 && g.dy + y < 480)
                screentest::setPixel(screen, g.dx + x, g.dy + y, pic.pixel(x, y));
    return screen;
}

// The blocks in the order putimage drew them, from where each went.
std::vector<int32_t> drawnOrder(const Grid& g) {
    std::vector<int32_t> order;
    for (const pc::ImagePut& put : pc::trace().imageTrace) {
        const int column = (put.left - g.dx) / g.qw, row = (put.top - g.dy) / g.qh;
        EXPECT_EQ(put.left, g.dx + column * g.qw);
        EXPECT_EQ(put.top, g.dy + row * g.qh);
        order.push_back(row * g.columns() + column);
    }
    return order;
}

// The PC's clock at `seconds` and a quarter at power-on.
void clockAt(uint64_t seconds) {
    pc::machine().calendarAtPowerOnNs = seconds * second + second / 4;
}

class Dissolve : public ::testing::TestWithParam<Grid> {};

// On the machine with no bus time, the whole dissolve within one second.
TEST_P(Dissolve, DrawsEveryBlockOnceInTheOrderOfTheScans) {
    const Grid g = GetParam();
    testsupport::quietMachine(testsupport::instantFrames);
    testsupport::openGraphics();
    clockAt(1'700'070'000);
    const Planes background = screentest::background(77);
    const Picture pic = picture(g.w, g.h, 5);
    pc::trace().tracing = true;
    ASSERT_EQ(floatPic(pic.bytes.data(), static_cast<int16_t>(g.dx), static_cast<int16_t>(g.dy),
                       static_cast<int16_t>(g.qw), static_cast<int16_t>(g.qh)),
              dissolveDone);
    const std::vector<int32_t> order = drawnOrder(g);
    EXPECT_EQ(order, modelOrder(static_cast<uint16_t>(dos::time(nullptr)), g.blocks()));
    EXPECT_EQ(std::set<int32_t>(order.begin(), order.end()).size(),
              static_cast<size_t>(g.blocks()));
    EXPECT_EQ(screentest::firstDifference(dissolved(background, pic, g)), "");
    EXPECT_EQ(pc::heap().farInUse, 0u) << "the set and the block buffer are freed";
    EXPECT_EQ(pc::vga().graphics.graphicsMode, 0x00);
    EXPECT_EQ(pc::vga().sequencer.mapMask, 0x0F);
}

INSTANTIATE_TEST_SUITE_P(
    Grids, Dissolve,
    ::testing::Values(Grid{640, 480, 8, 8, 0, 0},      // 600 bytes of set
                      Grid{100, 64, 25, 8, 13, 7},     // all 100 columns
                      Grid{100, 64, 30, 8, 200, 100},  // columns 90-99 left out
                      Grid{64, 8, 8, 8, 16, 16},       // a set of one byte
                      Grid{100, 64, 20, 24, 3, 300},   // 10 blocks, bottom 16 rows left
                      Grid{7, 5, 1, 1, 630, 470},      // 35 blocks of one pixel
                      Grid{640, 480, 640, 480, 0, 0},  // one block
                      Grid{90, 70, 45, 35, 0, 0}),     // 4 blocks: half a byte taken
    [](const ::testing::TestParamInfo<Grid>& p) {
        const Grid& g = p.param;
        return std::to_string(g.w) + "x" + std::to_string(g.h) + "_blocks" + std::to_string(g.qw) +
               "x" + std::to_string(g.qh);
    });

// The seed is the clock's second: two dissolves within one second draw in
// the same order, one in the next second in another (here on the ISA bus,
// where each takes a few milliseconds of the PC's time).
TEST(DissolveSeed, TwoCallsInOneSecondOfTheClockGiveTheSameOrder) {
    testsupport::quietMachine();
    testsupport::openGraphics();
    clockAt(1'700'000'000);
    const Grid g{100, 64, 25, 8, 0, 0};
    const Picture pic = picture(g.w, g.h, 9);
    std::vector<int32_t> orders[3];
    for (std::vector<int32_t>& order : orders) {
        pc::trace().tracing = true;
        pc::trace().imageTrace.clear();
        const long before = dos::time(nullptr);
        ASSERT_EQ(floatPic(pic.bytes.data(), 0, 0, 25, 8), dissolveDone);
        ASSERT_EQ(dos::time(nullptr), before);
        order = drawnOrder(g);
        if (&order == &orders[1]) pc::advanceTo(second);
    }
    EXPECT_EQ(orders[0], orders[1]);
    EXPECT_NE(orders[1], orders[2]);
    EXPECT_EQ(orders[2], modelOrder(static_cast<uint16_t>(1'700'000'001), g.blocks()));
}

// ---- Refusals and failures -----------------------------------------------------

struct Refusal {
    const char* what;
    int w, h, qw, qh;
};

// Nothing allocated, drawn or drawn from the generator.
TEST(DissolveRefused, GridsOutsideTheDomainChangeNothing) {
    const Refusal cases[] = {{"qw 0", 64, 64, 0, 8},
                             {"qh 0", 64, 64, 8, 0},
                             {"qw negative", 64, 64, -8, 8},
                             {"qh negative", 64, 64, 8, -1},
                             {"wider than the picture", 64, 64, 65, 8},
                             {"taller than the picture", 64, 64, 8, 65},
                             {"262,287 blocks", 1737, 151, 1, 1}};
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::quietMachine(testsupport::instantFrames);
        testsupport::openGraphics();
        const Planes background = screentest::background(3);
        const Picture pic = picture(c.w, c.h, 1);
        const uint32_t randomState = pc::runtime().randomState;
        EXPECT_EQ(floatPic(pic.bytes.data(), 0, 0, static_cast<int16_t>(c.qw),
                           static_cast<int16_t>(c.qh)),
                  dissolveBadGrid);
        EXPECT_EQ(screentest::firstDifference(background), "");
        EXPECT_EQ(pc::heap().farInUse, 0u);
        EXPECT_EQ(pc::trace().imagesPut, 0u);
        EXPECT_EQ(pc::runtime().randomState, randomState);
    }
    testsupport::quietMachine(testsupport::instantFrames);
    EXPECT_EQ(floatPic(nullptr, 0, 0, 8, 8), dissolveBadGrid);
}

// 262,136 blocks, a set of 32,767 bytes: the largest random can draw from.
TEST(DissolveRefused, TheLargestSetIsTaken) {
    testsupport::quietMachine(testsupport::instantFrames);
    testsupport::openGraphics();
    const Picture pic = picture(1736, 151, 1);
    EXPECT_EQ(floatPic(pic.bytes.data(), 0, 0, 1, 1), dissolveDone);
    EXPECT_EQ(pc::trace().imagesPut, 640u * 151u) << "the blocks on the screen";
}

// The block buffer or the set cannot be had: the message, result 1, nothing
// drawn, nothing left allocated.
TEST(DissolveRefused, NoMemoryForTheBlockOrTheSet) {
    const uint64_t blockBuffer = ((8 + 15) >> 3) * 4 * (8 + 1) + 6;  // memoPic(8, 8)
    const uint64_t set = 600;                                        // 4,800 blocks
    for (uint64_t budget : {uint64_t{0}, blockBuffer - 1, blockBuffer, blockBuffer + set - 1}) {
        SCOPED_TRACE(budget);
        testsupport::quietMachine(testsupport::instantFrames);
        testsupport::openGraphics();
        Planes background = screentest::background(4);
        const Picture pic = picture(640, 480, 2);
        pc::heap().farBudget = budget;
        EXPECT_EQ(floatPic(pic.bytes.data(), 0, 0, 8, 8), dissolveNoMemory);
        EXPECT_EQ(pc::console().bytes, noMemoryMessage);
        texttest::printed(background, {}, noMemoryMessage);  // at the BIOS's cursor
        EXPECT_EQ(screentest::firstDifference(background), "");
        EXPECT_EQ(pc::heap().farInUse, 0u);
        EXPECT_EQ(pc::heap().farBudget, budget);
    }
}

// ---- Seen happening ------------------------------------------------------------

// On the ISA bus with the picture made at each retrace, a 640 x 480
// dissolve in 16 x 16 blocks spans several frames; each shows whole blocks
// of the picture over black, at most one block (the one being drawn) partly,
// more of them frame by frame, and the last frame the whole picture.
TEST(DissolveSeen, FramesShowWholeBlocksMoreEachFrame) {
    testsupport::quietMachine({pc::BusModel::isa, pc::ScanOutMode::frame});
    testsupport::KeepingFrontEnd& frontEnd = testsupport::keepFrames();
    testsupport::openGraphics();
    Picture pic = picture(640, 480, 11);
    for (size_t i = 4; i < pic.bytes.size() - 8; i += 4 * 80)
        pic.bytes[i] |= 0x80;  // no block all black
    pc::advance(40'000'000);
    frontEnd.shown.clear();
    const uint64_t start = pc::now();
    ASSERT_EQ(floatPic(pic.bytes.data(), 0, 0, 16, 16), dissolveDone);
    const uint64_t took = pc::now() - start;
    pc::advance(40'000'000);
    EXPECT_GT(took, 12 * 16'683'333u) << "over 12 frames";
    ASSERT_GE(frontEnd.shown.size(), 12u);

    const std::vector<int8_t> palette(pc::defaultLogicalPalette.begin(),
                                      pc::defaultLogicalPalette.end());
    int drawnBefore = -1;
    for (size_t k = 0; k < frontEnd.shown.size(); ++k) {
        const pc::Screen& s = *frontEnd.shown[k].screen;
        int drawn = 0, partly = 0;
        for (int block = 0; block < 40 * 30; ++block) {
            int matching = 0, black = 0;
            for (int y = block / 40 * 16; y < block / 40 * 16 + 16; ++y)
                for (int x = block % 40 * 16; x < block % 40 * 16 + 16; ++x) {
                    const uint8_t shown = s.dacIndex[y * 640 + x];
                    matching += shown == palette[pic.pixel(x, y)];
                    black += shown == 0;
                }
            drawn += matching == 256;
            partly += matching != 256 && black != 256;
        }
        EXPECT_LE(partly, 1) << "frame " << k;
        EXPECT_GE(drawn, drawnBefore) << "frame " << k;
        drawnBefore = drawn;
        if (k + 1 == frontEnd.shown.size()) {
            EXPECT_EQ(drawn, 1200);
        } else if (k > 0) {
            EXPECT_LT(drawn, 1200) << "frame " << k;
        }
    }
}

}  // namespace
