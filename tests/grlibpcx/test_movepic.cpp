// memoPic and movePic: block sizes and headers, the out-of-memory message, and
// every transfer compared with a per-pixel model of the raster modes, in blocks
// that end two bytes after the data or at a protected page, with each variant
// of the plane-row routines the build holds (those the host cannot run skipped).
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>
#include <array>

#include <algorithm>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "dos.h"
#include "grlibpcx.h"
#include "machine/machine.h"
#include "machine_fixture.h"
#include "runtime/console.h"
#include "runtime/heap.h"
#include "transfer_rows.h"

namespace {

using grlibpcx::memoPic;
using grlibpcx::movePic;
using Bytes = std::vector<uint8_t>;

class MovePic : public ::testing::Test {
protected:
    void SetUp() override { testsupport::quietMachine(); }
};

// ---- The model ---------------------------------------------------------------

int headerSize(const uint8_t* b, int at) { return (b[at] | b[at + 1] << 8) + 1; }
size_t rowBytes(int w) { return static_cast<size_t>(w + 7) / 8; }
size_t dataBytes(int w, int h) { return 4 + 4 * rowBytes(w) * static_cast<size_t>(h); }

size_t byteOf(const uint8_t* b, int x, int y, int p) {
    return 4 + static_cast<size_t>(4 * y + p) * rowBytes(headerSize(b, 0)) +
           static_cast<size_t>(x / 8);
}
bool bitOf(const uint8_t* b, int x, int y, int p) {
    return b[byteOf(b, x, y, p)] >> (7 - x % 8) & 1;
}
void setBit(uint8_t* b, int x, int y, int p, bool v) {
    const uint8_t mask = static_cast<uint8_t>(0x80 >> (x % 8));
    uint8_t& byte = b[byteOf(b, x, y, p)];
    byte = static_cast<uint8_t>(v ? byte | mask : byte & ~mask);
}

bool rasterBit(int m, bool s, bool d) {
    switch (m) {
    case 0: return s;
    case 1: return s != d;
    case 2: return s || d;
    case 3: return s && d;
    default: return !s;
    }
}

struct Transfer {
    int16_t m, dx2, dy2, dx1, dy1, dw, dh;
};

std::string describe(const Transfer& t, const Bytes& src, const Bytes& dst) {
    std::ostringstream s;
    s << "m " << t.m << " to (" << t.dx2 << ", " << t.dy2 << ") from (" << t.dx1 << ", " << t.dy1
      << ") size " << t.dw << " x " << t.dh << ", source " << headerSize(src.data(), 0) << " x "
      << headerSize(src.data(), 2) << " in " << src.size() << " bytes, destination "
      << headerSize(dst.data(), 0) << " x " << headerSize(dst.data(), 2) << " in " << dst.size();
    return s.str();
}

struct Outcome {
    int16_t result;
    Bytes dst;
};

// What the transfer must do, pixel by pixel: positions outside a buffer
// (negative ones too) refuse, sizes are cut to what both buffers hold, and an
// unknown mode or an empty rectangle changes nothing.
Outcome model(const Bytes& src, Bytes dst, const Transfer& t) {
    const int wB1 = headerSize(src.data(), 0), hB1 = headerSize(src.data(), 2);
    const int wB2 = headerSize(dst.data(), 0), hB2 = headerSize(dst.data(), 2);
    if (t.dx1 >= wB1 || t.dy1 >= hB1 || t.dx2 >= wB2 || t.dy2 >= hB2) return {1, dst};
    if (t.dx1 < 0 || t.dy1 < 0 || t.dx2 < 0 || t.dy2 < 0) return {1, dst};
    if (t.m < 0 || t.m > 4) return {0, dst};
    const int w = std::min({t.dw == -1 ? wB1 : int{t.dw}, wB1 - t.dx1, wB2 - t.dx2});
    const int h = std::min({t.dh == -1 ? hB1 : int{t.dh}, hB1 - t.dy1, hB2 - t.dy2});
    const Bytes old = dst;
    for (int y = 0; y < h; ++y)
        for (int p = 0; p < 4; ++p)
            for (int x = 0; x < w; ++x)
                setBit(dst.data(), t.dx2 + x, t.dy2 + y, p,
                       rasterBit(t.m, bitOf(src.data(), t.dx1 + x, t.dy1 + y, p),
                                 bitOf(old.data(), t.dx2 + x, t.dy2 + y, p)));
    return {0, dst};
}

// ---- Buffers -------------------------------------------------------------------

// The block memoPic asks for, or the data and the two bytes movePic may touch after it.
enum class Room { memoPic, exact };

size_t blockSize(int w, int h, Room room) {
    if (room == Room::exact) return dataBytes(w, h) + 2;
    return static_cast<size_t>((w + 15) / 8) * 4 * static_cast<size_t>(h + 1) + 6;
}

void writeHeader(uint8_t* b, int w, int h) {
    b[0] = static_cast<uint8_t>((w - 1) & 0xFF);
    b[1] = static_cast<uint8_t>((w - 1) >> 8);
    b[2] = static_cast<uint8_t>((h - 1) & 0xFF);
    b[3] = static_cast<uint8_t>((h - 1) >> 8);
}

// A w x h buffer whose pixels and bytes after the data are random, so every
// plane differs from the others.
Bytes picture(int w, int h, Room room, std::mt19937& rng) {
    Bytes b(blockSize(w, h, room));
    for (auto& byte : b) byte = static_cast<uint8_t>(rng());
    writeHeader(b.data(), w, h);
    return b;
}

::testing::AssertionResult matchesModel(Bytes src, Bytes dst, const Transfer& t) {
    const Bytes srcBefore = src;
    const Outcome want = model(src, dst, t);
    const int16_t got =
        movePic(src.data(), dst.data(), t.m, t.dx2, t.dy2, t.dx1, t.dy1, t.dw, t.dh);
    if (got != want.result)
        return ::testing::AssertionFailure() << "result " << got << ", " << describe(t, src, dst);
    if (src != srcBefore)
        return ::testing::AssertionFailure() << "source changed, " << describe(t, src, dst);
    const auto diff = std::mismatch(dst.begin(), dst.end(), want.dst.begin());
    if (diff.first != dst.end())
        return ::testing::AssertionFailure()
               << "byte " << (diff.first - dst.begin()) << " is " << int{*diff.first} << ", not "
               << int{*diff.second} << ", " << describe(t, src, dst);
    return ::testing::AssertionSuccess();
}

// A block whose last byte is followed by a page that cannot be read or written.
class GuardedBlock {
public:
    explicit GuardedBlock(size_t size) : size_(size) {
        const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        mapped_ = (size + page - 1) / page * page + page;
        void* m =
            mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        base_ = static_cast<uint8_t*>(m);
        mprotect(base_ + mapped_ - page, page, PROT_NONE);
        data_ = base_ + mapped_ - page - size;
    }
    ~GuardedBlock() { munmap(base_, mapped_); }
    GuardedBlock(const GuardedBlock&) = delete;
    GuardedBlock& operator=(const GuardedBlock&) = delete;
    uint8_t* data() { return data_; }
    Bytes bytes() const { return Bytes(data_, data_ + size_); }

private:
    size_t size_, mapped_;
    uint8_t* base_;
    uint8_t* data_;
};

// The transfer made in blocks that end two bytes after the data and are
// followed by a page that cannot be touched, against the model.
::testing::AssertionResult matchesModelInGuardedBlocks(const Bytes& src, const Bytes& dst,
                                                       const Transfer& t) {
    GuardedBlock s(src.size()), d(dst.size());
    std::memcpy(s.data(), src.data(), src.size());
    std::memcpy(d.data(), dst.data(), dst.size());
    const Outcome want = model(src, dst, t);
    const int16_t got = movePic(s.data(), d.data(), t.m, t.dx2, t.dy2, t.dx1, t.dy1, t.dw, t.dh);
    if (got != want.result)
        return ::testing::AssertionFailure() << "result " << got << ", " << describe(t, src, dst);
    if (s.bytes() != src)
        return ::testing::AssertionFailure() << "source changed, " << describe(t, src, dst);
    if (d.bytes() != want.dst)
        return ::testing::AssertionFailure() << "destination differs, " << describe(t, src, dst);
    return ::testing::AssertionSuccess();
}

// ---- memoPic -------------------------------------------------------------------

// The message in code page 866, from its letters: А-п are 0x80-0xAF, р-я 0xE0-0xEF.
std::string noMemoryMessage() {
    const std::u16string text = u"Не хватает памяти!\n";
    std::string bytes;
    for (char16_t c : text) {
        if (c >= u'А' && c <= u'п') bytes += static_cast<char>(0x80 + (c - u'А'));
        else if (c >= u'р' && c <= u'я') bytes += static_cast<char>(0xE0 + (c - u'р'));
        else bytes += static_cast<char>(c);
    }
    return bytes;
}

struct Allocation {
    int16_t w, h;
    uint64_t sizeBuf;
    uint8_t header[4];
};

const Allocation allocations[] = {
    {66, 61, 2486, {0x41, 0x00, 0x3C, 0x00}},     {396, 183, 37542, {0x8B, 0x01, 0xB6, 0x00}},
    {640, 480, 155850, {0x7F, 0x02, 0xDF, 0x01}}, {1, 1, 22, {0x00, 0x00, 0x00, 0x00}},
    {32767, 1, 32782, {0xFE, 0x7F, 0x00, 0x00}},   // w + 15 needs 32 bits
    {1, 32767, 262150, {0x00, 0x00, 0xFE, 0x7F}},  // so does h + 1
};

TEST_F(MovePic, MemoPicAsksForTheFormulaAndWritesTheHeader) {
    for (const Allocation& a : allocations) {
        SCOPED_TRACE(std::to_string(a.w) + " x " + std::to_string(a.h));
        pc::heap().farBudget = a.sizeBuf;
        uint8_t* b = memoPic(a.w, a.h);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(pc::heap().farInUse, a.sizeBuf);
        EXPECT_EQ(pc::heap().farBudget, 0u);
        EXPECT_EQ(Bytes(b, b + 4), Bytes(a.header, a.header + 4));
        dos::farfree(b);
        EXPECT_EQ(pc::console().bytes, "");
    }
}

TEST_F(MovePic, MemoPicWithoutMemoryPrintsTheMessageAndGivesNull) {
    for (const Allocation& a : allocations) {
        SCOPED_TRACE(std::to_string(a.w) + " x " + std::to_string(a.h));
        pc::console().bytes.clear();
        pc::heap().farBudget = a.sizeBuf - 1;
        EXPECT_EQ(memoPic(a.w, a.h), nullptr);
        EXPECT_EQ(pc::heap().farInUse, 0u);
        EXPECT_EQ(pc::console().bytes, noMemoryMessage());
    }
}

TEST_F(MovePic, MemoPicRefusesSizesBelowOneWithoutAsking) {
    const int16_t sizes[][2] = {{0, 1}, {1, 0}, {-1, 5}, {5, -1}, {-20, 0}, {-32768, -32768}};
    for (const auto& s : sizes) {
        EXPECT_EQ(memoPic(s[0], s[1]), nullptr) << s[0] << " x " << s[1];
        EXPECT_EQ(pc::heap().farInUse, 0u);
    }
    EXPECT_EQ(pc::console().bytes, "");
}

// ---- movePic against the model ---------------------------------------------------

// A variant of the plane-row routines, forced for a test; those the host
// cannot run are skipped.
struct Variant {
    const grlibpcx::RowVariant* row;
};
std::ostream& operator<<(std::ostream& os, const Variant& v) { return os << v.row->name; }

std::vector<Variant> variants() {
    std::vector<Variant> all;
    for (const grlibpcx::RowVariant& v : grlibpcx::rowVariants()) all.push_back({&v});
    return all;
}

void useVariant(Variant v) {
    if (!v.row->runsHere()) GTEST_SKIP() << v.row->name << " needs instructions this host lacks";
    grlibpcx::useRowVariant(v.row);
}

class Transfers : public MovePic, public ::testing::WithParamInterface<Variant> {
protected:
    void SetUp() override {
        MovePic::SetUp();
        useVariant(GetParam());
    }
};

// A variant forced goes with the next power-on, as the fixtures rely on.
TEST_F(MovePic, APowerOnGoesBackToTheWidestVariant) {
    const grlibpcx::RowVariant* widest = grlibpcx::rowVariantInUse();
    const grlibpcx::RowVariant* other = nullptr;
    for (const grlibpcx::RowVariant& v : grlibpcx::rowVariants())
        if (&v != widest) other = &v;
    if (!other) GTEST_SKIP() << "the build holds one variant only";
    grlibpcx::useRowVariant(other);
    ASSERT_EQ(grlibpcx::rowVariantInUse(), other);
    testsupport::quietMachine();
    EXPECT_EQ(grlibpcx::rowVariantInUse(), widest);
}

std::string variantName(const ::testing::TestParamInfo<Variant>& p) { return p.param.row->name; }
INSTANTIATE_TEST_SUITE_P(Variants, Transfers, ::testing::ValuesIn(variants()), variantName);

class EveryMode : public MovePic,
                  public ::testing::WithParamInterface<std::tuple<Variant, int16_t>> {
protected:
    void SetUp() override {
        MovePic::SetUp();
        useVariant(std::get<0>(GetParam()));
    }
};

struct Geometry {
    int w1, h1, w2, h2;
};

// For every alignment of both rectangles, widths around every byte boundary
// of the destination, and places where nothing is cut, the source's right
// edge cuts, the destination's does, or the bottoms do.
TEST_P(EveryMode, MatchesThePixelModelAtEveryAlignment) {
    const int16_t m = std::get<1>(GetParam());
    std::mt19937 rng(1000u + static_cast<unsigned>(m));
    for (int16_t a1 = 0; a1 < 8; ++a1) {
        for (int16_t a2 = 0; a2 < 8; ++a2) {
            const int16_t widths[] = {-1,
                                      0,
                                      1,
                                      2,
                                      static_cast<int16_t>(7 - a2),
                                      static_cast<int16_t>(8 - a2),
                                      static_cast<int16_t>(9 - a2),
                                      static_cast<int16_t>(16 - a2),
                                      17,
                                      23,
                                      static_cast<int16_t>(24 - a2),
                                      static_cast<int16_t>(32 - a2),
                                      33,
                                      static_cast<int16_t>(40 - a2),
                                      47,
                                      61,
                                      100,
                                      32767};
            for (int16_t dw : widths) {
                const std::pair<Geometry, Transfer> places[] = {
                    {{90, 5, 100, 6}, {m, int16_t(16 + a2), 2, int16_t(8 + a1), 1, dw, 2}},
                    {{83, 4, 100, 4}, {m, a2, 1, int16_t(56 + a1), 0, dw, -1}},
                    {{100, 3, 77, 5}, {m, int16_t(48 + a2), 0, int16_t(8 + a1), 1, dw, 5}},
                    {{40, 7, 41, 3}, {m, int16_t(8 + a2), 2, a1, 6, dw, 3}},
                    {{37, 3, 45, 4}, {m, a2, 0, a1, 0, dw, -1}},
                };
                for (const auto& [g, t] : places) {
                    for (Room room : {Room::memoPic, Room::exact}) {
                        ASSERT_TRUE(matchesModel(picture(g.w1, g.h1, room, rng),
                                                 picture(g.w2, g.h2, room, rng), t));
                    }
                }
            }
        }
    }
}

std::string variantAndModeName(const ::testing::TestParamInfo<std::tuple<Variant, int16_t>>& p) {
    return std::string(std::get<0>(p.param).row->name) + "_mode" +
           std::to_string(std::get<1>(p.param));
}
INSTANTIATE_TEST_SUITE_P(Modes, EveryMode,
                         ::testing::Combine(::testing::ValuesIn(variants()),
                                            ::testing::Values(0, 1, 2, 3, 4)),
                         variantAndModeName);

TEST_P(Transfers, MatchesThePixelModelOnRandomGeometry) {
    std::mt19937 rng(7);
    auto upTo = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n + 1)); };
    for (int n = 0; n < 20000; ++n) {
        const Geometry g{1 + upTo(47), 1 + upTo(5), 1 + upTo(47), 1 + upTo(5)};
        const Transfer t{
            static_cast<int16_t>(upTo(4)),           static_cast<int16_t>(upTo(g.w2)),
            static_cast<int16_t>(upTo(g.h2)),        static_cast<int16_t>(upTo(g.w1)),
            static_cast<int16_t>(upTo(g.h1)),        static_cast<int16_t>(upTo(g.w1 + 4) - 1),
            static_cast<int16_t>(upTo(g.h1 + 2) - 1)};
        const Room room = n % 2 ? Room::exact : Room::memoPic;
        ASSERT_TRUE(
            matchesModel(picture(g.w1, g.h1, room, rng), picture(g.w2, g.h2, room, rng), t));
    }
}

// A rectangle ending at the right edge of both buffers' last rows, short
// and long, in blocks that end two bytes after the data and are followed by
// a protected page: a touch beyond them faults.
TEST_P(Transfers, StaysWithinTwoBytesAfterTheData) {
    std::mt19937 rng(3);
    std::vector<int> widths;
    for (int w = 1; w <= 24; ++w) widths.push_back(w);
    for (int w : {63, 64, 65, 127, 128, 129, 200, 255}) widths.push_back(w);
    for (int16_t m = 0; m < 5; ++m) {
        for (int w1 : widths) {
            for (int w2 : widths) {
                const int h1 = 1 + (w1 + m) % 3, h2 = 1 + w2 % 3;
                const Bytes src = picture(w1, h1, Room::exact, rng),
                            dst = picture(w2, h2, Room::exact, rng);
                const Transfer t{m,
                                 static_cast<int16_t>(rng() % w2),
                                 static_cast<int16_t>(h2 - 1),
                                 static_cast<int16_t>(rng() % w1),
                                 static_cast<int16_t>(h1 - 1),
                                 -1,
                                 -1};
                ASSERT_TRUE(matchesModelInGuardedBlocks(src, dst, t));
            }
        }
    }
}

// Every number of destination bytes per plane row from 1 to 40 and a few
// longer, at every alignment of both rectangles, ending on and inside a byte,
// at the right edge and in the last rows of both buffers, which end at a
// protected page.
TEST_P(Transfers, MatchesThePixelModelForEveryRowLengthAtTheEndOfGuardedBuffers) {
    std::mt19937 rng(17);
    std::vector<int> lengths;
    for (int n = 1; n <= 40; ++n) lengths.push_back(n);
    for (int n : {47, 48, 49, 63, 64, 65, 80, 81}) lengths.push_back(n);
    for (int16_t m = 0; m < 5; ++m) {
        for (int16_t a1 = 0; a1 < 8; ++a1) {
            for (int16_t a2 = 0; a2 < 8; ++a2) {
                for (int n : lengths) {
                    for (int cut : {0, 3}) {
                        const int w = 8 * n - a2 - cut;
                        if (w < 1) continue;
                        const Transfer t{m, int16_t(8 + a2), 1, int16_t(16 + a1), 2, -1, -1};
                        ASSERT_TRUE(matchesModelInGuardedBlocks(
                            picture(t.dx1 + w, 4, Room::exact, rng),
                            picture(t.dx2 + w, 3, Room::exact, rng), t));
                    }
                }
            }
        }
    }
}

// Plane rows longer than the widest blocks, whose source and destination
// rows differ in length, shifted left, right and not at all.
TEST_P(Transfers, MatchesThePixelModelForLongRows) {
    std::mt19937 rng(19);
    const int16_t alignments[][2] = {{0, 0}, {3, 3}, {5, 2}, {1, 6}, {7, 0}, {0, 7}};
    for (int16_t m = 0; m < 5; ++m) {
        for (const auto& [a1, a2] : alignments) {
            for (int n : {127, 128, 129, 130, 160, 200, 257}) {
                for (int cut : {0, 3}) {
                    const int w = 8 * n - a2 - cut;
                    const Transfer t{m, int16_t(8 + a2), 1, int16_t(16 + a1), 2, -1, -1};
                    ASSERT_TRUE(matchesModelInGuardedBlocks(picture(t.dx1 + w, 4, Room::exact, rng),
                                                            picture(t.dx2 + w, 3, Room::exact, rng),
                                                            t));
                }
            }
        }
    }
}

// Buffers whose plane rows are equally long, and a rectangle from the
// destination's first byte column to its right edge: its plane rows follow
// each other in both, one run of bytes. Every alignment of both rectangles,
// the right edge inside a byte or not, the source cutting the width or not,
// rows shorter than a block and about as long as each block size.
TEST_P(Transfers, MatchesThePixelModelWhenPlaneRowsFollowEachOther) {
    std::mt19937 rng(23);
    for (int16_t m = 0; m < 5; ++m) {
        for (int n :
             {2, 3, 5, 8, 9, 15, 16, 17, 31, 32, 33, 63, 64, 65, 80, 81, 127, 128, 129, 200}) {
            for (int16_t dx1 = 0; dx1 < 8; ++dx1) {
                for (int16_t dx2 = 0; dx2 < 8; ++dx2) {
                    for (int cut : {0, 3}) {
                        const int w1 = 8 * n - (dx1 + dx2) % 2 * 5, w2 = 8 * n - cut;
                        const Transfer t{m, dx2, 0, dx1, 1, -1, -1};
                        ASSERT_TRUE(matchesModelInGuardedBlocks(
                            picture(w1, 4, Room::exact, rng), picture(w2, 3, Room::exact, rng), t));
                    }
                }
            }
        }
    }
}

// Row 204's last plane row of a 640-pixel buffer spans offsets 65,524 to 65,603.
static_assert(4 + (4 * 204 + 3) * 80 < 65536 && 65536 < 4 + (4 * 204 + 4) * 80);

TEST_P(Transfers, TransfersBeyondThe64KBMarkOfA640x480Buffer) {
    std::mt19937 rng(640);
    const Bytes src = picture(640, 480, Room::exact, rng),
                dst = picture(640, 480, Room::exact, rng);
    const Transfer transfers[] = {
        {0, 2, 200, 5, 198, 600, 10},  // rows 200 to 209, the straddling plane row among them
        {1, 0, 0, 0, 0, -1, -1},
        {4, 7, 0, 0, 3, -1, -1},
        {3, 0, 203, 6, 100, 640, 3},
    };
    for (const Transfer& t : transfers) EXPECT_TRUE(matchesModel(src, dst, t));
}

TEST_P(Transfers, HeaderWords0x01FFMean512By512) {
    std::mt19937 rng(512);
    const Bytes src = picture(512, 512, Room::exact, rng);
    Bytes dst = picture(512, 512, Room::exact, rng);
    ASSERT_EQ(Bytes(src.begin(), src.begin() + 4), (Bytes{0xFF, 0x01, 0xFF, 0x01}));
    EXPECT_EQ(movePic(src.data(), dst.data(), 0, 0, 0, 0, 0, -1, -1), 0);
    EXPECT_TRUE(std::equal(src.begin(), src.end() - 2, dst.begin()));
    EXPECT_TRUE(matchesModel(src, picture(512, 512, Room::exact, rng), {2, 1, 0, 0, 0, -1, -1}));
}

// Whole buffers of one size, whose plane rows follow each other without a
// gap when the width is a multiple of 8, and nearly whole ones.
TEST_P(Transfers, WholeBuffersOfEqualSize) {
    std::mt19937 rng(11);
    for (int w : {1, 7, 8, 9, 61, 64, 65}) {
        for (int16_t m = 0; m < 5; ++m) {
            const int16_t widths[] = {-1, static_cast<int16_t>(w), static_cast<int16_t>(w - 1)};
            for (int16_t dw : widths) {
                for (Room room : {Room::memoPic, Room::exact}) {
                    EXPECT_TRUE(matchesModel(picture(w, 3, room, rng), picture(w, 3, room, rng),
                                             {m, 0, 0, 0, 0, dw, -1}));
                    EXPECT_TRUE(matchesModel(picture(w, 4, room, rng), picture(w, 3, room, rng),
                                             {m, 0, 0, 0, 1, dw, 2}));
                }
            }
        }
    }
}

// ---- Refusals and arguments outside the callers' domain ----------------------------

TEST_F(MovePic, RefusesAPositionOutsideEitherBufferTouchingNothing) {
    std::mt19937 rng(1);
    const Transfer refused[] = {
        {0, 0, 0, 40, 0, 5, 5}, {0, 0, 0, 0, 10, 5, 5},       {0, 30, 0, 0, 0, 5, 5},
        {0, 0, 8, 0, 0, 5, 5},  {1, 0, 0, 32767, 0, -1, -1},  {7, 29, 8, 0, 0, 1, 1},
        {0, 0, 0, -1, 0, 5, 5}, {0, 0, 0, 0, -1, 5, 5},       {0, -8, 0, 0, 0, 5, 5},
        {0, 0, -1, 0, 0, 5, 5}, {4, -32768, 0, 0, 0, -1, -1},
    };
    for (const Transfer& t : refused) {
        Bytes src = picture(40, 10, Room::exact, rng), dst = picture(30, 8, Room::exact, rng);
        const Bytes srcBefore = src, dstBefore = dst;
        EXPECT_EQ(movePic(src.data(), dst.data(), t.m, t.dx2, t.dy2, t.dx1, t.dy1, t.dw, t.dh), 1)
            << describe(t, src, dst);
        EXPECT_EQ(src, srcBefore);
        EXPECT_EQ(dst, dstBefore);
    }
    uint8_t header[4] = {0, 0, 0, 0};
    EXPECT_EQ(movePic(nullptr, header, 0, 0, 0, 0, 0, 1, 1), 1);
    EXPECT_EQ(movePic(header, nullptr, 0, 0, 0, 0, 0, 1, 1), 1);
}

// Unknown modes change nothing, narrow (inside one destination byte) or
// wide; so do empty sizes and sizes below -1.
TEST_F(MovePic, UnknownModesAndEmptySizesChangeNothing) {
    std::mt19937 rng(2);
    const int16_t modes[] = {5, 6, -1, 255, 32767, -32768};
    for (int16_t m : modes) {
        EXPECT_TRUE(matchesModel(picture(40, 4, Room::exact, rng), picture(40, 4, Room::exact, rng),
                                 {m, 3, 1, 5, 0, 4, 2}));
        EXPECT_TRUE(matchesModel(picture(40, 4, Room::exact, rng), picture(40, 4, Room::exact, rng),
                                 {m, 0, 0, 3, 1, 30, -1}));
    }
    const int16_t sizes[][2] = {{0, 3}, {3, 0}, {-2, 3}, {3, -2}, {-100, -100}, {-32768, 1}};
    for (const auto& s : sizes)
        EXPECT_TRUE(matchesModel(picture(40, 4, Room::exact, rng), picture(40, 4, Room::exact, rng),
                                 {0, 3, 1, 2, 0, s[0], s[1]}));
}

// ---- Named cases, checked without the model ------------------------------------------

Bytes filled(int w, int h, uint8_t value) {
    Bytes b(dataBytes(w, h) + 2, value);
    writeHeader(b.data(), w, h);
    return b;
}

TEST_P(Transfers, ARectangleInsideOneByteChangesOnlyItsBits) {
    struct Case {
        int16_t m;
        uint8_t s, d, expected;
    };
    const Case cases[] = {
        {0, 0xFF, 0x00, 0x1E}, {0, 0x00, 0xFF, 0xE1}, {4, 0xFF, 0xFF, 0xE1},
        {4, 0x00, 0x00, 0x1E}, {1, 0xFF, 0xFF, 0xE1}, {3, 0x00, 0xFF, 0xE1},
    };
    for (const Case& c : cases) {
        for (int16_t dx1 = 0; dx1 < 8; ++dx1) {
            const Bytes src = filled(16, 1, c.s);
            Bytes dst = filled(16, 1, c.d);
            ASSERT_EQ(movePic(src.data(), dst.data(), c.m, 3, 0, dx1, 0, 4, 1), 0);
            for (int p = 0; p < 4; ++p) {
                EXPECT_EQ(dst[4 + 2 * p], c.expected)
                    << "m " << c.m << " dx1 " << dx1 << " plane " << p;
                EXPECT_EQ(dst[5 + 2 * p], c.d);
            }
            EXPECT_EQ(dst[12], c.d);
            EXPECT_EQ(dst[13], c.d);
        }
    }
}

TEST_P(Transfers, WholeSourceSizeFillsASmallerDestinationAndLeavesTheRestOfALargerOne) {
    std::mt19937 rng(5);
    const Bytes src = picture(50, 20, Room::exact, rng);
    for (const Geometry g : {Geometry{0, 0, 10, 5}, Geometry{0, 0, 80, 30}}) {
        const Bytes before = picture(g.w2, g.h2, Room::exact, rng);
        Bytes dst = before;
        ASSERT_EQ(movePic(src.data(), dst.data(), 0, 0, 0, 13, 7, -1, -1), 0);
        for (int y = 0; y < g.h2; ++y)
            for (int p = 0; p < 4; ++p)
                for (int x = 0; x < g.w2; ++x) {
                    const bool inside = x < 37 && y < 13;
                    ASSERT_EQ(bitOf(dst.data(), x, y, p), inside
                                                              ? bitOf(src.data(), 13 + x, 7 + y, p)
                                                              : bitOf(before.data(), x, y, p))
                        << g.w2 << " wide, pixel " << x << ", " << y << " plane " << p;
                }
        EXPECT_TRUE(std::equal(dst.end() - 2, dst.end(), before.end() - 2));
    }
}

// XOR twice restores; OR with zeros and AND with ones change nothing; NOT
// gives the same bits over zeros and over ones.
TEST_P(Transfers, ModeIdentitiesHoldAtEveryAlignment) {
    std::mt19937 rng(9);
    for (int16_t a1 = 0; a1 < 8; ++a1) {
        for (int16_t a2 = 0; a2 < 8; ++a2) {
            const Transfer t{0, int16_t(8 + a2), 1, a1, 0, 29, 2};
            const Bytes src = picture(61, 3, Room::exact, rng),
                        dst = picture(61, 3, Room::exact, rng);
            auto run = [&](const Bytes& from, Bytes to, int16_t m) {
                EXPECT_EQ(
                    movePic(from.data(), to.data(), m, t.dx2, t.dy2, t.dx1, t.dy1, t.dw, t.dh), 0);
                return to;
            };
            EXPECT_EQ(run(src, run(src, dst, 1), 1), dst);
            EXPECT_EQ(run(filled(61, 3, 0x00), dst, 2), dst);
            EXPECT_EQ(run(filled(61, 3, 0xFF), dst, 3), dst);
            const Bytes overZeros = run(src, filled(61, 3, 0x00), 4);
            const Bytes overOnes = run(src, filled(61, 3, 0xFF), 4);
            for (int y = 0; y < 3; ++y)
                for (int p = 0; p < 4; ++p)
                    for (int x = 0; x < 61; ++x) {
                        const bool inside = x >= t.dx2 && x < t.dx2 + t.dw && y >= 1;
                        ASSERT_EQ(
                            bitOf(overZeros.data(), x, y, p) != bitOf(overOnes.data(), x, y, p),
                            !inside)
                            << a1 << " " << a2 << " pixel " << x << ", " << y;
                    }
        }
    }
}

TEST_P(Transfers, SpareBitsStayAsTheyWere) {
    for (uint8_t d : std::array<uint8_t, 3>{0x00, 0xFF, 0x5A}) {
        for (int16_t dx2 = 40; dx2 < 48; ++dx2) {
            for (int16_t m = 0; m < 5; ++m) {
                const Bytes src = filled(64, 2, static_cast<uint8_t>(~d));
                Bytes dst = filled(61, 2, d);
                ASSERT_EQ(movePic(src.data(), dst.data(), m, dx2, 0, 0, 0, -1, -1), 0);
                for (int row = 0; row < 8; ++row)
                    EXPECT_EQ(dst[4 + 8 * row + 7] & 0x07, d & 0x07)
                        << "plane row " << row << " m " << m;
            }
        }
    }
}

}  // namespace
