// getPCX: the run format, windows and their bit alignment, the stream
// position it leaves, memory and stream sources, bad and truncated input.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>

#include "dos.h"
#include "grlibpcx.h"
#include "machine/machine.h"
#include "machine_fixture.h"
#include "pcx_support.h"
#include "runtime/heap.h"

namespace {

using namespace pcxtest;
using grlibpcx::getPCX;
using grlibpcx::pcxBadGeometry;
using grlibpcx::pcxDone;
using grlibpcx::pcxNoMemory;
using grlibpcx::pcxTruncated;

class PcxDecode : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::quietMachine();
        // A Graphics Controller set up for XOR colour writes through a partial bit mask.
        grlibpcx::op = 3;
        dos::outport(0x3CE, 0x0F01);  // Enable Set/Reset
        dos::outport(0x3CE, 0x1803);  // Data Rotate: XOR
        dos::outport(0x3CE, 0x0F08);  // Bit Mask
    }
    // Every getPCX, refusals included, ends with the reset sequence: op 0 and
    // the plain write state (no set/reset, replace, bit mask 0xFF).
    void TearDown() override {
        const pc::GraphicsController& gc = pc::vga().graphics;
        EXPECT_EQ(grlibpcx::op, 0);
        EXPECT_EQ(gc.enableSetReset, 0);
        EXPECT_EQ(gc.dataRotate, 0);
        EXPECT_EQ(gc.bitMask, 0xFF);
    }
};

// Each byte as itself, or as a run of one when both its top bits are set.
Bytes literalEncode(const Bytes& raw) {
    Bytes out;
    for (uint8_t b : raw) {
        if ((b & 0xC0) == 0xC0) out.push_back(0xC1);
        out.push_back(b);
    }
    return out;
}

// Scan lines of n bytes with a different value in every byte and plane.
std::vector<Bytes> patternLines(int count, int n, uint32_t seed) {
    std::vector<Bytes> lines(static_cast<size_t>(count), Bytes(static_cast<size_t>(n)));
    for (auto& line : lines)
        for (auto& b : line) {
            seed = seed * 1103515245u + 12345u;
            b = static_cast<uint8_t>(seed >> 16);
        }
    return lines;
}

Bytes joined(const std::vector<Bytes>& lines) {
    Bytes all;
    for (const auto& l : lines) all.insert(all.end(), l.begin(), l.end());
    return all;
}

// The picture buffer the window should give, bit by bit: bit t of the plane
// row of colour bit p is bit number (x1 mod 8) + dx + t of plane row p of the
// scan line, counted from bit 7 of its first byte; past the end of the plane
// row and for planes the picture lacks the bit is 0. Rows below the picture
// stay as they were (the sentinel).
Bytes expectedBuffer(const std::vector<Bytes>& lines, int nplanes, int bplin, int x1, int dx,
                     int dy, int w, int h) {
    const int dwPl = (w + 7) / 8;
    Bytes out(bufferBytes(w, h), sentinel);
    out[0] = static_cast<uint8_t>(w - 1);
    out[1] = static_cast<uint8_t>((w - 1) >> 8);
    out[2] = static_cast<uint8_t>(h - 1);
    out[3] = static_cast<uint8_t>((h - 1) >> 8);
    const int start = (x1 & 7) + dx;
    for (int y = dy; y < dy + h && y < static_cast<int>(lines.size()); ++y) {
        for (int s = 0; s < 4; ++s) {
            const int p = 3 - s;
            for (int byte = 0; byte < dwPl; ++byte) {
                uint8_t v = 0;
                for (int bit = 0; bit < 8; ++bit) {
                    const int inRow = start + byte * 8 + bit, at = p * bplin * 8 + inRow;
                    int value = 0;
                    if (p < nplanes && inRow < 8 * bplin)
                        value = lines[y][at / 8] >> (7 - at % 8) & 1;
                    v = static_cast<uint8_t>(v | value << (7 - bit));
                }
                out[4 + ((y - dy) * 4 + s) * dwPl + byte] = v;
            }
        }
    }
    return out;
}

Bytes bufferPart(const Decoded& d, size_t size) {
    return Bytes(d.buf.begin(), d.buf.begin() + size);
}

// ---- the run format ---------------------------------------------------------

TEST_F(PcxDecode, RunFormat) {
    struct Case {
        Bytes source, line;
    };
    const Case cases[] = {
        {{0xC3, 0x07}, {0x07, 0x07, 0x07}},
        {{0xC1, 0xC5}, {0xC5}},
        {{0xC0, 0x12, 0x3F}, {0x3F}},
        {{0x3F}, {0x3F}},
        {{0xC3, 0x07, 0xC1, 0xC5, 0xC0, 0x12, 0x3F}, {0x07, 0x07, 0x07, 0xC5, 0x3F}},
        {{0xC0, 0xC0, 0x01}, {0x01}},
        {{0xC2, 0xC2, 0xC2, 0xC2}, {0xC2, 0xC2, 0xC2, 0xC2}},
        {{0xBF, 0x00, 0x80}, {0xBF, 0x00, 0x80}},
        {{0xFF, 0x22}, Bytes(63, 0x22)},
    };
    for (const Case& c : cases) {
        const int n = static_cast<int>(c.line.size());
        Header h;
        h.nplanes = 1;
        h.bplin = static_cast<int16_t>(n);
        h.x2 = static_cast<int16_t>(8 * n - 1);
        const Bytes file = pcxFile(h, c.source);
        const size_t size = bufferBytes(8 * n, 1);
        const Decoded d = decode(file, true, 0, 0, -1, -1, size);
        EXPECT_EQ(d.result, pcxDone);
        EXPECT_EQ(d.streamPos, static_cast<long>(file.size()));
        Bytes want(size, 0);
        want[0] = static_cast<uint8_t>(8 * n - 1);
        want[1] = static_cast<uint8_t>((8 * n - 1) >> 8);
        std::copy(c.line.begin(), c.line.end(), want.begin() + 4 + 3 * n);  // colour bit 0 last
        EXPECT_EQ(bufferPart(d, size), want) << "line of " << n;
        EXPECT_TRUE(guardIntact(d, size));
    }
}

TEST_F(PcxDecode, RunIsCutAtTheEndOfTheLine) {
    Header h;
    h.nplanes = 1;
    h.bplin = 6;
    h.x2 = 47;
    h.y2 = 1;
    // A run of 10 of which 4 fit; the next line begins with the byte after it.
    const Bytes file = pcxFile(h, {0x01, 0x02, 0xCA, 0x55, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08});
    for (bool stream : {true, false}) {
        const size_t size = bufferBytes(48, 2);
        const Decoded d = decode(file, stream, 0, 0, -1, -1, size);
        ASSERT_EQ(d.result, pcxDone);
        const Bytes row0(d.buf.begin() + 4 + 18, d.buf.begin() + 4 + 24);
        const Bytes row1(d.buf.begin() + 4 + 24 + 18, d.buf.begin() + 4 + 48);
        EXPECT_EQ(row0, (Bytes{0x01, 0x02, 0x55, 0x55, 0x55, 0x55}));
        EXPECT_EQ(row1, (Bytes{0x03, 0x04, 0x05, 0x06, 0x07, 0x08}));
        if (stream) {
            EXPECT_EQ(d.streamPos, static_cast<long>(file.size()));
        }
    }
}

// Items drawn at random until they make n bytes of line, the last run
// possibly reaching past the end: the encoded bytes go to `data`, the line
// is returned. Weights, out of 100: literals, runs of 0 to 8, runs of 63;
// the rest are runs of 9 to 62.
Bytes randomLine(Bytes& data, int n, uint32_t& seed, int literals, int shortRuns, int longest) {
    auto next = [&seed](uint32_t below) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % below;
    };
    Bytes line;
    while (static_cast<int>(line.size()) < n) {
        const uint32_t kind = next(100);
        const uint8_t value = static_cast<uint8_t>(next(256));
        if (kind < static_cast<uint32_t>(literals) && value < 0xC0) {
            data.push_back(value);
            line.push_back(value);
            continue;
        }
        uint32_t count = 9 + next(54);
        if (kind < static_cast<uint32_t>(literals + shortRuns)) count = next(9);
        if (kind >= static_cast<uint32_t>(100 - longest)) count = 63;
        data.insert(data.end(), {static_cast<uint8_t>(0xC0 | count), value});
        line.insert(line.end(), count, value);
    }
    line.resize(static_cast<size_t>(n));
    return line;
}

TEST_F(PcxDecode, LongScanLinesOfEveryKindOfItem) {
    struct Case {
        const char* what;
        int nplanes, bplin, literals, shortRuns, longest;
    };
    const Case cases[] = {
        {"mixed, 4 planes of 512", 4, 512, 45, 40, 5},
        {"mostly literals, 4 planes of 130", 4, 130, 90, 5, 0},
        {"short runs and runs of 0", 1, 777, 10, 85, 0},
        {"long runs", 1, 1500, 10, 10, 20},
        {"runs of 63 only, 8 to a line", 1, 504, 0, 0, 100},
        {"runs of 63 only, 4 to a line", 1, 252, 0, 0, 100},
        {"runs of 63 only, one byte more", 1, 505, 0, 0, 100},
        {"runs of 63 only, one byte less", 1, 503, 0, 0, 100},
        {"runs of 63 only, the eighth cut short", 1, 497, 0, 0, 100},
        {"runs of 63 only, long line", 1, 4000, 0, 0, 100},
        {"literals only", 1, 600, 100, 0, 0},
    };
    uint32_t seed = 7;
    for (const Case& c : cases) {
        constexpr int lines = 6;
        const int n = c.nplanes * c.bplin;
        Header h;
        h.nplanes = static_cast<uint8_t>(c.nplanes);
        h.bplin = static_cast<int16_t>(c.bplin);
        h.x2 = static_cast<int16_t>(8 * c.bplin - 1);
        h.y2 = lines - 1;
        Bytes data;
        std::vector<Bytes> decoded;
        for (int y = 0; y < lines; ++y)
            decoded.push_back(randomLine(data, n, seed, c.literals, c.shortRuns, c.longest));
        // The file ends with the last line's last byte: a memory decode that
        // read further would read past it.
        const Bytes file = pcxFile(h, data);
        // The whole width, and a window shifted by 3 bits, whose last byte takes
        // bits from the slack after the line, which must be left at 0.
        for (int16_t dx : std::array<int16_t, 2>{0, 3}) {
            const int w = 8 * c.bplin - dx;
            const size_t size = bufferBytes(w, lines);
            const Bytes want = expectedBuffer(decoded, c.nplanes, c.bplin, 0, dx, 0, w, lines);
            const Decoded s = decode(file, true, dx, 0, static_cast<int16_t>(w), -1, size);
            EXPECT_EQ(s.result, pcxDone) << c.what;
            EXPECT_EQ(s.streamPos, static_cast<long>(file.size())) << c.what;
            EXPECT_EQ(bufferPart(s, size), want) << c.what << " dx " << dx;
            const Decoded m = decode(file, false, dx, 0, static_cast<int16_t>(w), -1, size);
            EXPECT_EQ(m.result, pcxDone) << c.what;
            EXPECT_EQ(bufferPart(m, size), want) << c.what << " dx " << dx;
            EXPECT_TRUE(guardIntact(m, size)) << c.what;
        }
    }
}

// ---- windows ----------------------------------------------------------------

TEST_F(PcxDecode, WindowsAtEveryBitAlignment) {
    struct Case {
        int16_t x1, dx, w;
        int nplanes, bplin;
    };
    std::vector<Case> cases = {
        {0, 3, 8, 4, 3},    // skipByte 0, l 3
        {5, 0, 9, 4, 3},    // skipByte 0, l 5
        {5, 4, 7, 4, 3},    // skipByte 1, l 1
        {0, 16, 8, 4, 3},   // skipByte 2, l 0
        {0, 0, 16, 4, 4},   // the cursor's halves: dwPl 2, skipByte 0 ...
        {0, 16, 16, 4, 4},  // ... and 2
        {-3, 2, 10, 4, 3},  // x1 mod 8 = 5 for a negative x1
        {13, 6, 11, 3, 4},  // three planes
        {0, 9, 15, 4, 3},   // the spare bits past the end of each plane row are 0
    };
    for (int16_t x1 = 0; x1 < 8; ++x1)
        for (int16_t dx = 0; dx < 16; ++dx) cases.push_back({x1, dx, 13, 4, 5});
    for (const Case& c : cases) {
        const auto lines = patternLines(3, c.nplanes * c.bplin, 7u + c.x1 * 31u + c.dx);
        Header h;
        h.x1 = c.x1;
        h.x2 = static_cast<int16_t>(c.x1 + 8 * c.bplin - (c.x1 & 7) - 1);
        h.y2 = 2;
        h.nplanes = static_cast<uint8_t>(c.nplanes);
        h.bplin = static_cast<int16_t>(c.bplin);
        const Bytes file = pcxFile(h, literalEncode(joined(lines)));
        const size_t size = bufferBytes(c.w, 3);
        const Bytes want = expectedBuffer(lines, c.nplanes, c.bplin, c.x1, c.dx, 0, c.w, 3);
        for (bool stream : {true, false}) {
            const Decoded d = decode(file, stream, c.dx, 0, c.w, 3, size);
            EXPECT_EQ(d.result, pcxDone);
            EXPECT_EQ(bufferPart(d, size), want) << "x1 " << c.x1 << " dx " << c.dx << " w " << c.w
                                                 << (stream ? " stream" : " memory");
            EXPECT_TRUE(guardIntact(d, size));
        }
    }
}

TEST_F(PcxDecode, PixelX1IsBitSevenMinusX1Mod8) {
    // One plane, one byte: only bit 2 (value 4) set.
    for (int16_t x1 : std::array<int16_t, 4>{0, 5, 13, -3}) {
        Header h;
        h.x1 = x1;
        h.x2 = static_cast<int16_t>(x1 + 2);
        h.nplanes = 1;
        h.bplin = 1;
        const Bytes file = pcxFile(h, {0x04});
        const Decoded d = decode(file, false, 0, 0, -1, -1, bufferBytes(3, 1));
        ASSERT_EQ(d.result, pcxDone);
        for (int x = 0; x < 3; ++x) {
            const bool lit = (x1 & 7) + x == 5;
            EXPECT_EQ(pixel(d.buf.data(), x, 0), lit ? 1 : 0) << "x1 " << x1 << " x " << x;
        }
    }
}

// Windows whose bits reach past the end of their plane rows: there they read
// as colour 0, never as the first bits of the next plane row, and the whole
// picture is decoded, not refused.
TEST_F(PcxDecode, WindowPastThePlaneRowReadsAsColourZero) {
    struct Case {
        const char* what;
        int16_t x1, x2;
        int nplanes, bplin;
        int16_t dx, w;
    };
    const Case cases[] = {
        {"x1 13 and 396 pixels need 401 bits of a 400-bit row", 13, 408, 4, 50, 0, -1},
        {"a row of 1 byte for 16 pixels", 0, 15, 4, 1, 0, -1},
        {"a window from bit 9 to 17 of a 16-bit row", 0, 15, 4, 2, 9, 9},
        {"x1 mod 8 pushes the window's last 5 bits past the row", 5, 20, 4, 2, 4, 12},
        {"three planes", 3, 40, 3, 4, 2, -1},
        {"a window wholly past the row", 0, 63, 4, 2, 20, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every bit set, so that any bit taken from the next plane row shows.
        const std::vector<Bytes> lines(3, Bytes(static_cast<size_t>(c.nplanes * c.bplin), 0xFF));
        Header h;
        h.x1 = c.x1;
        h.x2 = c.x2;
        h.y2 = 2;
        h.nplanes = static_cast<uint8_t>(c.nplanes);
        h.bplin = static_cast<int16_t>(c.bplin);
        const Bytes file = pcxFile(h, literalEncode(joined(lines)));
        const int w = c.w == -1 ? c.x2 - c.x1 + 1 : c.w;
        const size_t size = bufferBytes(w, 3);
        const Bytes want = expectedBuffer(lines, c.nplanes, c.bplin, c.x1, c.dx, 0, w, 3);
        for (bool stream : {true, false}) {
            const Decoded d = decode(file, stream, c.dx, 0, c.w, -1, size);
            EXPECT_EQ(d.result, pcxDone) << (stream ? "stream" : "memory");
            EXPECT_EQ(bufferPart(d, size), want) << (stream ? "stream" : "memory");
            EXPECT_TRUE(guardIntact(d, size));
        }
    }
}

// Lines of 4 bytes (one per plane), alternately a 2-byte run and 4 literals,
// followed by bytes that are not picture data.
struct StreamPicture {
    Bytes file;
    std::vector<long> endOfLine;  // file offset after each line
};

StreamPicture twentyLines() {
    Header h;
    h.y2 = 19;
    Bytes data;
    std::vector<long> ends;
    for (int y = 0; y < 20; ++y) {
        if (y % 2 == 0) data.insert(data.end(), {0xC4, static_cast<uint8_t>(y)});
        else data.insert(data.end(), 4, static_cast<uint8_t>(y));
        ends.push_back(128 + static_cast<long>(data.size()));
    }
    data.push_back(0x0C);
    data.insert(data.end(), 768, 0xEE);
    return {pcxFile(h, data), ends};
}

TEST_F(PcxDecode, StreamIsLeftAfterTheLastLineDecoded) {
    const StreamPicture pic = twentyLines();
    struct Case {
        int16_t dy, h;
        int lastLine;  // the last line decoded
    };
    const Case cases[] = {{10, 5, 15}, {0, 1, 1},   {0, -1, 19}, {15, 5, 19},
                          {14, 5, 19}, {17, 5, 19}, {30, 2, 19}};
    for (const Case& c : cases) {
        const int rows = c.h == -1 ? 20 : c.h;
        const size_t size = bufferBytes(8, rows);
        const Decoded d = decode(pic.file, true, 0, c.dy, -1, c.h, size);
        EXPECT_EQ(d.result, pcxDone);
        EXPECT_EQ(d.streamPos, pic.endOfLine[c.lastLine]) << "dy " << c.dy << " h " << c.h;
        for (int r = 0; r < rows; ++r) {
            const int y = c.dy + r;
            const Bytes row(d.buf.begin() + 4 + r * 4, d.buf.begin() + 8 + r * 4);
            EXPECT_EQ(row, Bytes(4, y < 20 ? static_cast<uint8_t>(y) : sentinel)) << "row " << r;
        }
        EXPECT_EQ(d.buf[2] | d.buf[3] << 8, rows - 1);
        EXPECT_TRUE(guardIntact(d, size));
    }
}

TEST_F(PcxDecode, SecondStreamCallReadsOnWhereTheFirstStopped) {
    const StreamPicture pic = twentyLines();
    std::FILE* fp = fmemopen(const_cast<uint8_t*>(pic.file.data()), pic.file.size(), "rb");
    grlibpcx::PCXheader header{};
    uint8_t colours[48];
    ASSERT_EQ(grlibpcx::headerPCX(fp, nullptr, &header, colours), 0);
    uint8_t buf[8 + 4];
    ASSERT_EQ(getPCX(fp, nullptr, header, buf, 0, 0, -1, 1), pcxDone);  // lines 0 and 1
    EXPECT_EQ(buf[4], 0);
    ASSERT_EQ(getPCX(fp, nullptr, header, buf, 0, 0, -1, 1), pcxDone);  // lines 2 and 3
    EXPECT_EQ(buf[4], 2);
    EXPECT_EQ(std::ftell(fp), pic.endOfLine[3]);
    std::fclose(fp);
}

TEST_F(PcxDecode, MemoryAndStreamGiveTheSameAndMemoryRepeats) {
    const auto lines = patternLines(40, 4 * 9, 99);
    Header h;
    h.x1 = 3;
    h.x2 = 3 + 68;
    h.y2 = 39;
    h.bplin = 9;
    const Bytes file = pcxFile(h, literalEncode(joined(lines)));
    struct Window {
        int16_t dx, dy, w, h;
    };
    for (Window win :
         {Window{0, 0, -1, -1}, Window{5, 7, 20, 9}, Window{64, 39, 5, 1}, Window{1, 30, 63, 20}}) {
        const int w = win.w == -1 ? 69 : win.w, hh = win.h == -1 ? 40 : win.h;
        const size_t size = bufferBytes(w, hh);
        const Decoded s = decode(file, true, win.dx, win.dy, win.w, win.h, size, 0x00);
        const Decoded m1 = decode(file, false, win.dx, win.dy, win.w, win.h, size, 0x00);
        const Decoded m2 = decode(file, false, win.dx, win.dy, win.w, win.h, size, 0x00);
        EXPECT_EQ(s.result, pcxDone);
        EXPECT_EQ(m1.result, pcxDone);
        EXPECT_EQ(s.buf, m1.buf);
        EXPECT_EQ(m1.buf, m2.buf);
        // Against the reference model (written bytes only: the fills differ).
        const Decoded ref = decode(file, false, win.dx, win.dy, win.w, win.h, size);
        EXPECT_EQ(bufferPart(ref, size), expectedBuffer(lines, 4, 9, 3, win.dx, win.dy, w, hh));
    }
}

TEST_F(PcxDecode, SpriteSheetSizedPicture) {
    const auto lines = patternLines(183, 200, 5);
    Header h;
    h.x2 = 395;
    h.y2 = 182;
    h.bplin = 50;
    const Bytes file = pcxFile(h, literalEncode(joined(lines)));
    constexpr size_t written = 36604;
    ASSERT_EQ(bufferBytes(396, 183), written);

    pc::heap().nearBudget = 203;  // one short of 4 planes x 50 + 4 bytes
    Decoded d = decode(file, false, 0, 0, -1, -1, written);
    EXPECT_EQ(d.result, pcxNoMemory);
    EXPECT_TRUE(std::all_of(d.buf.begin(), d.buf.end(), [](uint8_t b) { return b == sentinel; }));

    pc::heap().nearBudget = 204;
    const Decoded a = decode(file, false, 0, 0, -1, -1, written, 0x00);
    const Decoded b = decode(file, false, 0, 0, -1, -1, written, 0xFF);
    EXPECT_EQ(a.result, pcxDone);
    EXPECT_EQ(pc::heap().nearInUse, 0u);
    EXPECT_EQ(a.buf[0] | a.buf[1] << 8, 395);
    EXPECT_EQ(a.buf[2] | a.buf[3] << 8, 182);
    // Every byte up to 36,604 written, none after.
    EXPECT_TRUE(std::equal(a.buf.begin(), a.buf.begin() + written, b.buf.begin()));
    EXPECT_TRUE(
        std::all_of(a.buf.begin() + written, a.buf.end(), [](uint8_t v) { return v == 0x00; }));
    EXPECT_TRUE(
        std::all_of(b.buf.begin() + written, b.buf.end(), [](uint8_t v) { return v == 0xFF; }));
    d = decode(file, false, 0, 0, -1, -1, written);
    EXPECT_EQ(bufferPart(d, written), expectedBuffer(lines, 4, 50, 0, 0, 0, 396, 183));
}

// ---- bad input --------------------------------------------------------------

TEST_F(PcxDecode, MalformedInputIsRefusedOrEndsInsideItsBuffers) {
    struct Case {
        const char* what;
        Header header;
        Bytes data;
        int16_t dx, dy, w, h;
        int16_t expected;
        size_t size;  // buffer bytes the decoder may write
    };
    auto hdr = [](int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t nplanes, int16_t bplin) {
        Header h;
        h.x1 = x1, h.y1 = y1, h.x2 = x2, h.y2 = y2, h.nplanes = nplanes, h.bplin = bplin;
        return h;
    };
    const Bytes zeros(64, 0);
    Bytes zeroRuns;
    for (int i = 0; i < 5000; ++i) zeroRuns.insert(zeroRuns.end(), {0xC0, 0x55});
    const Case cases[] = {
        {"x2 < x1", hdr(10, 0, 5, 0, 4, 2), zeros, 0, 0, 4, 1, pcxBadGeometry, 0},
        {"y2 < y1", hdr(0, 7, 7, 6, 4, 1), zeros, 0, 0, -1, -1, pcxBadGeometry, 0},
        {"w 0", hdr(0, 0, 7, 0, 4, 1), zeros, 0, 0, 0, 1, pcxBadGeometry, 0},
        {"h 0", hdr(0, 0, 7, 0, 4, 1), zeros, 0, 0, 8, 0, pcxBadGeometry, 0},
        {"w -2", hdr(0, 0, 7, 0, 4, 1), zeros, 0, 0, -2, 1, pcxBadGeometry, 0},
        {"h -7", hdr(0, 0, 7, 0, 4, 1), zeros, 0, 0, 8, -7, pcxBadGeometry, 0},
        {"dx -1", hdr(0, 0, 15, 0, 4, 2), zeros, -1, 0, 8, 1, pcxBadGeometry, 0},
        {"dy -1", hdr(0, 0, 7, 3, 4, 1), zeros, 0, -1, 8, 1, pcxBadGeometry, 0},
        {"nplanes 0", hdr(0, 0, 7, 0, 0, 1), zeros, 0, 0, -1, -1, pcxBadGeometry, 0},
        {"nplanes -128", hdr(0, 0, 7, 0, 0x80, 1), zeros, 0, 0, -1, -1, pcxBadGeometry, 0},
        {"bplin 0", hdr(0, 0, 7, 0, 4, 0), zeros, 0, 0, -1, -1, pcxBadGeometry, 0},
        {"bplin -1", hdr(0, 0, 7, 0, 4, -1), zeros, 0, 0, -1, -1, pcxBadGeometry, 0},
        {"width 65536", hdr(-32768, 0, 32767, 0, 4, 8192), zeros, 0, 0, -1, 1, pcxBadGeometry, 0},
        {"height 65536", hdr(0, -32768, 7, 32767, 4, 1), zeros, 0, 0, -1, -1, pcxBadGeometry, 0},
        {"scan line over 64 KB", hdr(0, 0, 7, 0, 4, 20000), zeros, 0, 0, 8, 1, pcxNoMemory, 0},
        {"largest scan line", hdr(0, 0, 7, 0, 127, 32767), zeros, 0, 0, 8, 1, pcxNoMemory, 0},
        {"no data at all",
         hdr(0, 0, 7, 2, 4, 1),
         {},
         0,
         0,
         -1,
         -1,
         pcxTruncated,
         bufferBytes(8, 3)},
        {"only runs of count 0", hdr(0, 0, 7, 2, 4, 1), zeroRuns, 0, 0, -1, -1, pcxTruncated,
         bufferBytes(8, 3)},
        {"65,535 lines, 1 row of data", hdr(0, -32768, 7, 32766, 4, 16000), Bytes(64000, 0x11), 0,
         32000, 8, 600, pcxTruncated, bufferBytes(8, 600)},
        {"shifted window of 32,767 rows after the end", hdr(3, -32768, 10, 32766, 4, 16000),
         Bytes(100, 0x11), 0, 1, 8, 32767, pcxTruncated, bufferBytes(8, 32767)},
        {"window far below the picture", hdr(0, 0, 7, 1, 4, 1), zeros, 0, 30000, 8, 100, pcxDone,
         4},
        {"window wider than the picture within bplin", hdr(0, 0, 3, 0, 4, 2), zeros, 0, 0, 16, 1,
         pcxDone, bufferBytes(16, 1)},
    };
    for (const Case& c : cases) {
        const Bytes file = pcxFile(c.header, c.data);
        const size_t bytes = std::max<size_t>(c.size, 4);
        const Decoded d = decode(file, true, c.dx, c.dy, c.w, c.h, bytes);
        EXPECT_EQ(d.result, c.expected) << c.what;
        EXPECT_TRUE(guardIntact(d, c.size)) << c.what;
        EXPECT_EQ(pc::heap().nearInUse, 0u) << c.what;
        if (c.expected == pcxTruncated) {
            // Every window byte of a truncated picture here is one it lacked.
            EXPECT_TRUE(std::all_of(d.buf.begin() + 4, d.buf.begin() + c.size, [](uint8_t b) {
                return b == 0;
            })) << c.what;
        }
        if (c.expected != pcxTruncated) {
            const Decoded m = decode(file, false, c.dx, c.dy, c.w, c.h, bytes);
            EXPECT_EQ(m.result, c.expected) << c.what;
            EXPECT_EQ(m.buf, d.buf) << c.what;
        }
    }
}

TEST_F(PcxDecode, TruncatedStreamReadsTheMissingBytesAsZero) {
    // Six lines of 8 bytes, all below 0xC0, so the encoded data is the raw data.
    Header h;
    h.x2 = 15;
    h.y2 = 5;
    h.bplin = 2;
    Bytes raw(48);
    std::iota(raw.begin(), raw.end(), uint8_t{1});
    struct Case {
        Bytes data;
        Bytes decoded;  // the 48 bytes of the six lines
        int16_t expected;
    };
    auto prefix = [&](size_t k) {
        Bytes d(raw.begin(), raw.begin() + static_cast<long>(k));
        Bytes full = d;
        full.resize(48, 0);
        return Case{d, full, k == 48 ? pcxDone : pcxTruncated};
    };
    std::vector<Case> cases = {prefix(0), prefix(5), prefix(8), prefix(16), prefix(47), prefix(48)};
    Bytes run(raw.begin(), raw.begin() + 8);
    run.push_back(0xC5);  // a run whose value byte is missing
    Bytes runDecoded(raw.begin(), raw.begin() + 8);
    runDecoded.resize(48, 0);
    cases.push_back({run, runDecoded, pcxTruncated});

    for (const Case& c : cases) {
        std::vector<Bytes> lines;
        for (int y = 0; y < 6; ++y)
            lines.emplace_back(c.decoded.begin() + y * 8, c.decoded.begin() + y * 8 + 8);
        const size_t size = bufferBytes(16, 6);
        const Decoded s = decode(pcxFile(h, c.data), true, 0, 0, -1, -1, size);
        EXPECT_EQ(s.result, c.expected) << c.data.size() << " bytes";
        EXPECT_EQ(bufferPart(s, size), expectedBuffer(lines, 4, 2, 0, 0, 0, 16, 6))
            << c.data.size() << " bytes";
        EXPECT_EQ(s.streamPos, static_cast<long>(128 + c.data.size()));
        // The same bytes followed by zeros in memory decode alike.
        Bytes padded = c.data;
        padded.resize(c.data.size() + 64, 0);
        const Decoded m = decode(pcxFile(h, padded), false, 0, 0, -1, -1, size);
        EXPECT_EQ(m.result, pcxDone);
        EXPECT_EQ(m.buf, s.buf);
    }
}

TEST_F(PcxDecode, NoScanLineBufferWritesNothing) {
    Header h;
    h.y2 = 3;
    const Bytes file = pcxFile(h, Bytes(16, 0x21));
    pc::heap().nearBudget = 0;
    for (bool stream : {true, false}) {
        const Decoded d = decode(file, stream, 0, 0, -1, -1, bufferBytes(8, 4));
        EXPECT_EQ(d.result, pcxNoMemory);
        EXPECT_TRUE(
            std::all_of(d.buf.begin(), d.buf.end(), [](uint8_t b) { return b == sentinel; }));
        if (stream) {
            EXPECT_EQ(d.streamPos, 128);
        }
    }
}

}  // namespace
