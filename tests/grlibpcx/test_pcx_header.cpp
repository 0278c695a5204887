// headerPCX: the 128-byte header read field by field, the acceptance rule,
// the palette handed out, from memory and from a stream.
#include <gtest/gtest.h>

#include <cstring>

#include "grlibpcx.h"
#include "machine/machine.h"
#include "machine_fixture.h"
#include "pcx_support.h"

namespace {

using grlibpcx::headerPCX;
using grlibpcx::PCXheader;
using pcxtest::Bytes;

class PcxHeader : public ::testing::Test {
protected:
    void SetUp() override { testsupport::quietMachine(); }
};

// The 16-colour header of a 396 x 183 picture with the given bytes replaced.
Bytes headerWith(std::initializer_list<std::pair<size_t, uint8_t>> changes) {
    pcxtest::Header h;
    h.x2 = 395;
    h.y2 = 182;
    h.bplin = 50;
    Bytes b = pcxtest::pcxFile(h, {});
    for (auto [at, v] : changes) b[at] = v;
    return b;
}

int16_t fromStream(const Bytes& b, PCXheader* h, uint8_t* colours, long* pos) {
    std::FILE* fp = fmemopen(const_cast<uint8_t*>(b.data()), b.size(), "rb");
    const int16_t r = headerPCX(fp, nullptr, h, colours);
    *pos = std::ftell(fp);
    std::fclose(fp);
    return r;
}

constexpr size_t encod = 2, bitpx = 3, nplanes = 65;

TEST_F(PcxHeader, AcceptsOnlyRunLengthOneOrTwoBitsUpToFourPlanes) {
    struct Case {
        const char* what;
        Bytes header;
        int16_t expected;
    };
    const Case cases[] = {
        {"16-colour planar", headerWith({}), 0},
        {"encod 2", headerWith({{encod, 2}}), 1},
        {"encod 0x7F", headerWith({{encod, 0x7F}}), 1},
        {"encod 0", headerWith({{encod, 0}}), 0},
        {"encod 0xFF is -1", headerWith({{encod, 0xFF}}), 0},
        {"bitpx 8", headerWith({{bitpx, 8}, {nplanes, 1}}), 1},
        {"bitpx 0", headerWith({{bitpx, 0}}), 1},
        {"bitpx 3", headerWith({{bitpx, 3}}), 1},
        {"bitpx 0x81 is negative", headerWith({{bitpx, 0x81}}), 1},
        {"bitpx 2 nplanes 1", headerWith({{bitpx, 2}, {nplanes, 1}}), 0},
        {"nplanes 5", headerWith({{nplanes, 5}}), 1},
        {"nplanes 0", headerWith({{nplanes, 0}}), 0},
        {"nplanes 3", headerWith({{nplanes, 3}}), 0},
        {"nplanes 0xFF is -1", headerWith({{nplanes, 0xFF}}), 1},
        {"manuf and hard not examined", headerWith({{0, 0x99}, {1, 0xEE}}), 0},
    };
    for (const Case& c : cases) {
        PCXheader h{};
        uint8_t colours[48];
        long pos = 0;
        EXPECT_EQ(headerPCX(nullptr, c.header.data(), &h, colours), c.expected) << c.what;
        EXPECT_EQ(fromStream(c.header, &h, colours, &pos), c.expected) << c.what;
        EXPECT_EQ(pos, 128) << c.what;
    }
}

TEST_F(PcxHeader, ReadsEveryFieldLittleEndianAndSigned) {
    Bytes b(128);
    for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(0x80 + i * 3);
    PCXheader h{};
    uint8_t colours[48];
    headerPCX(nullptr, b.data(), &h, colours);
    auto le = [&](size_t at) { return static_cast<int16_t>(b[at] | b[at + 1] << 8); };
    EXPECT_EQ(h.manuf, static_cast<int8_t>(b[0]));
    EXPECT_EQ(h.hard, static_cast<int8_t>(b[1]));
    EXPECT_EQ(h.encod, static_cast<int8_t>(b[2]));
    EXPECT_EQ(h.bitpx, static_cast<int8_t>(b[3]));
    EXPECT_EQ(h.x1, le(4));
    EXPECT_EQ(h.y1, le(6));
    EXPECT_EQ(h.x2, le(8));
    EXPECT_EQ(h.y2, le(10));
    EXPECT_EQ(h.hres, le(12));
    EXPECT_EQ(h.vres, le(14));
    EXPECT_EQ(0, std::memcmp(h.clrma, b.data() + 16, 48));
    EXPECT_EQ(h.vmode, static_cast<int8_t>(b[64]));
    EXPECT_EQ(h.nplanes, static_cast<int8_t>(b[65]));
    EXPECT_EQ(h.bplin, le(66));
    EXPECT_EQ(h.palinfo, le(68));
    EXPECT_EQ(h.shres, le(70));
    EXPECT_EQ(h.svres, le(72));
    EXPECT_EQ(0, std::memcmp(h.xtra, b.data() + 74, 54));
    EXPECT_LT(h.x1, 0);  // 0x8C 0x8F: a negative word
}

TEST_F(PcxHeader, AcceptedHeaderHandsOutItsPaletteUnscaled) {
    Bytes b = headerWith({});
    for (int i = 0; i < 48; ++i) b[16 + i] = static_cast<uint8_t>(255 - i * 4);
    uint8_t colours[768];
    std::memset(colours, 0x11, sizeof colours);
    PCXheader h{};
    ASSERT_EQ(headerPCX(nullptr, b.data(), &h, colours), 0);
    EXPECT_EQ(0, std::memcmp(colours, b.data() + 16, 48));
    EXPECT_EQ(colours[48], 0x11);  // nothing read from elsewhere in the file
}

TEST_F(PcxHeader, RejectedHeaderLeavesPaletteButFillsRecord) {
    const Bytes b = headerWith({{bitpx, 8}, {4, 0x34}, {5, 0x12}});
    uint8_t colours[48];
    std::memset(colours, 0x11, sizeof colours);
    PCXheader h{};
    ASSERT_EQ(headerPCX(nullptr, b.data(), &h, colours), 1);
    for (uint8_t c : colours) EXPECT_EQ(c, 0x11);
    EXPECT_EQ(h.x1, 0x1234);
    EXPECT_EQ(h.bitpx, 8);
}

TEST_F(PcxHeader, StreamEndingInsideTheHeaderIsRejected) {
    for (size_t length : {0u, 3u, 66u, 127u}) {
        Bytes b = headerWith({});
        b.resize(length);
        PCXheader h{};
        uint8_t colours[48];
        long pos = -1;
        EXPECT_EQ(fromStream(b, &h, colours, &pos), 1) << length;
        EXPECT_EQ(pos, static_cast<long>(length));
    }
}

TEST_F(PcxHeader, StreamIsLeftRightAfterTheHeader) {
    Bytes b = headerWith({});
    b.insert(b.end(), {0xC3, 0x07, 0x01});
    PCXheader h{};
    uint8_t colours[48];
    long pos = -1;
    ASSERT_EQ(fromStream(b, &h, colours, &pos), 0);
    EXPECT_EQ(pos, 128);
}

}  // namespace
