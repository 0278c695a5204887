// writePCX on the emulated adapter: the clipping against the picture and its
// results, display memory as the BIOS lays it out, where the stream is left,
// and bad input; compared over all of display memory with a per-pixel model,
// and with getPCX + putimage of the same window on netpbm's pictures and on
// files that are not 4 planes of 1 bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bgi.h"
#include "display_support.h"
#include "dos.h"
#include "grlibpcx.h"
#include "machine/machine.h"
#include "machine_fixture.h"
#include "netpbm_support.h"
#include "pcx_encoder/pcx_encoder.h"
#include "pcx_support.h"
#include "runtime/heap.h"

namespace {

using displaytest::Planes;
using grlibpcx::pcxBadGeometry;
using grlibpcx::pcxDone;
using grlibpcx::pcxNoMemory;
using grlibpcx::pcxTruncated;
using pcxtest::Bytes;

constexpr int pictureHeight = 6;

// Colour of pixel (x, y) of the made pictures: every plane varies along a line.
int pictureColour(int x, int y) { return (x * 7 + y * 5 + (x >> 3)) & 15; }

// A picture of pictureColour in `nplanes` plane rows of bplin bytes, pixel x
// at bit (x1 mod 8) + x of each; the stream offset after each scan line.
struct Picture {
    Bytes file;
    std::vector<long> lineEnd;
};

Picture makePicture(int width, int16_t bplin, int16_t x1 = 0, uint8_t nplanes = 4) {
    pcxtest::Header h;
    h.x1 = x1;
    h.x2 = static_cast<int16_t>(x1 + width - 1);
    h.y2 = pictureHeight - 1;
    h.nplanes = nplanes;
    h.bplin = bplin;
    Picture picture{pcxtest::pcxFile(h, {}), {}};
    for (int y = 0; y < pictureHeight; ++y) {
        Bytes line(static_cast<size_t>(nplanes * bplin), 0);
        for (int x = 0; x < width; ++x)
            for (int p = 0; p < nplanes; ++p) {
                const int bit = (x1 & 7) + x;
                if (pictureColour(x, y) >> p & 1 && bit < 8 * bplin)
                    line[static_cast<size_t>(p * bplin + bit / 8)] |=
                        static_cast<uint8_t>(0x80 >> bit % 8);
            }
        pcxencoder::encodeRuns(picture.file, line.data(), line.size());
        picture.lineEnd.push_back(static_cast<long>(picture.file.size()));
    }
    return picture;
}

// The result of headerPCX + writePCX, and the stream's position after it
// (memory sources: -1).
struct Outcome {
    int16_t result;
    long streamPos;
};

Outcome draw(const Bytes& file, bool stream, int xS, int yS, int dx, int dy, int dw, int dh) {
    grlibpcx::PCXheader h{};
    uint8_t colours[48];
    const auto s = [](int v) { return static_cast<int16_t>(v); };
    if (!stream) {
        grlibpcx::headerPCX(nullptr, file.data(), &h, colours);
        return {
            grlibpcx::writePCX(nullptr, file.data(), h, s(xS), s(yS), s(dx), s(dy), s(dw), s(dh)),
            -1};
    }
    std::FILE* fp = fmemopen(const_cast<uint8_t*>(file.data()), file.size(), "rb");
    grlibpcx::headerPCX(fp, nullptr, &h, colours);
    const int16_t result =
        grlibpcx::writePCX(fp, nullptr, h, s(xS), s(yS), s(dx), s(dy), s(dw), s(dh));
    const long at = std::ftell(fp);
    std::fclose(fp);
    return {result, at};
}

// The oracle: the same window through getPCX into a picture buffer, put on
// the screen with putimage.
int16_t drawThroughBuffer(const Bytes& file, bool stream, int xS, int yS, int dx, int dy, int w,
                          int h) {
    grlibpcx::PCXheader header{};
    uint8_t colours[48];
    uint8_t* buf = grlibpcx::memoPic(static_cast<int16_t>(w), static_cast<int16_t>(h));
    std::FILE* fp =
        stream ? fmemopen(const_cast<uint8_t*>(file.data()), file.size(), "rb") : nullptr;
    grlibpcx::headerPCX(fp, file.data(), &header, colours);
    const int16_t result = grlibpcx::getPCX(fp, file.data(), header, buf, static_cast<int16_t>(dx),
                                            static_cast<int16_t>(dy), static_cast<int16_t>(w),
                                            static_cast<int16_t>(h));
    if (fp) std::fclose(fp);
    bgi::putimage(static_cast<int16_t>(xS), static_cast<int16_t>(yS), buf, bgi::COPY_PUT);
    dos::farfree(buf);
    return result;
}

// Display memory as `columns`-byte lines: what it should hold once the
// picture's pixels (c0 + i, r0 + j) are drawn at (xS + i, yS + j), those that
// fall within its lines.
struct Rect {
    int c0, cw, r0, rh;
};

// The colour of pixel (x, y) in a picture of `nplanes` planes whose plane
// rows hold `rowBits` bits from its first pixel on: the made colour in the
// planes it has, and 0 past the end of the rows.
struct PictureColours {
    int rowBits = 1 << 30;
    int nplanes = 4;
    int operator()(int x, int y) const {
        return x < rowBits ? pictureColour(x, y) & ((1 << nplanes) - 1) : 0;
    }
};

Planes expectedScreen(Planes planes, int xS, int yS, Rect r, int columns,
                      PictureColours colourOf = {}) {
    const int rows = columns > 0 ? 0x10000 / columns : 0;
    for (int j = 0; j < r.rh; ++j)
        for (int i = 0; i < r.cw; ++i) {
            const int x = xS + i, y = yS + j;
            if (x < 0 || x >= 8 * columns || y < 0 || y >= rows) continue;
            const auto offset = static_cast<size_t>(y * columns + x / 8);
            const auto bit = static_cast<uint8_t>(0x80 >> x % 8);
            for (size_t p = 0; p < 4; ++p) {
                uint8_t& byte = planes[p][offset];
                const bool set = colourOf(r.c0 + i, r.r0 + j) >> p & 1;
                byte = static_cast<uint8_t>(set ? byte | bit : byte & ~bit);
            }
        }
    return planes;
}

// Where the first plane byte differs, or "" when none does.
std::string firstDifference(const Planes& got, const Planes& want) {
    if (got == want) return "";
    for (size_t p = 0; p < 4; ++p)
        for (size_t offset = 0; offset < got[p].size(); ++offset)
            if (got[p][offset] != want[p][offset])
                return "plane " + std::to_string(p) + " offset " + std::to_string(offset);
    return "";
}

// A Graphics Controller set up for XOR colour writes under a partial bit
// mask, and op 3: a refusal leaves all of it, a drawing call resets it.
void setUpXorWrites() {
    grlibpcx::op = 3;
    dos::outport(0x3CE, 0x0F01);  // Enable Set/Reset
    dos::outport(0x3CE, 0x1803);  // Data Rotate: XOR
    dos::outport(0x3CE, 0x0F08);  // Bit Mask
}

void expectGraphicsController(bool reset) {
    const pc::GraphicsController& gc = pc::vga().graphics;
    EXPECT_EQ(grlibpcx::op, reset ? 0 : 3);
    EXPECT_EQ(gc.enableSetReset, reset ? 0x00 : 0x0F);
    EXPECT_EQ(gc.dataRotate, reset ? 0x00 : 0x18);
    EXPECT_EQ(gc.bitMask, reset ? 0xFF : 0x0F);
}

// ---- windows: clipping, results, the stream, display memory ------------------

struct WindowCase {
    const char* name;
    int width;  // of the picture, 6 lines high, (width + 7) / 8 bytes a plane row
    int xS, yS, dx, dy, dw, dh;
    int16_t result;
    Rect drawn;        // the picture's pixels drawn, (c0, r0) at (xS, yS)
    int lastDecoded;   // the line the stream is left after; -1: nothing read
    int columns = 80;  // the BIOS word at 0040:004A
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

constexpr Rect nothing{0, 0, 0, 0};

const WindowCase windowCases[] = {
    {"Width16RightShiftBy3", 16, 3, 10, 0, 0, -1, -1, pcxDone, {0, 16, 0, 6}, 5},
    {"LeftShiftBy5", 20, 0, 10, 5, 1, 11, 2, pcxDone, {5, 11, 1, 2}, 3},
    {"OneByteUnderMask0x38", 20, 2, 10, 0, 0, 3, 1, pcxDone, {0, 3, 0, 1}, 1},
    {"NegativeDxShrinksTheWindow", 24, 40, 10, -10, 0, 30, 3, pcxDone, {0, 20, 0, 3}, 3},
    {"NegativeDxLeavesNothing", 20, 40, 10, -10, 0, 10, 3, pcxBadGeometry, nothing, -1},
    {"DxAtTheWidth", 20, 40, 10, 20, 0, -1, -1, pcxBadGeometry, nothing, -1},
    {"DxBeyondTheWidth", 20, 40, 10, 25, 0, 5, 2, pcxBadGeometry, nothing, -1},
    {"WidthMinus2", 20, 40, 10, 0, 0, -2, -1, pcxBadGeometry, nothing, -1},
    {"HeightMinus2", 20, 40, 10, 0, 0, -1, -2, pcxBadGeometry, nothing, -1},
    {"NegativeDyLeavesNothing", 20, 40, 10, 0, -4, -1, 4, pcxBadGeometry, nothing, -1},
    {"WidthZeroDrawsNothing", 20, 40, 10, 3, 1, 0, 2, pcxDone, nothing, 3},
    {"HeightZeroDrawsNothing", 20, 40, 10, 0, 2, -1, 0, pcxDone, nothing, 2},
    {"CutAtTheRightEdge", 20, 41, 10, 8, 0, 50, 2, pcxDone, {8, 12, 0, 2}, 2},
    {"NegativeDyShrinks", 20, 45, 10, 0, -2, -1, 4, pcxDone, {0, 20, 0, 2}, 2},
    {"StartsBelowThePicture", 20, 40, 10, 0, 6, -1, 3, pcxDone, nothing, 5},
    {"ReachesBelowThePicture", 20, 44, 100, 3, 4, 9, 10, pcxDone, {3, 9, 4, 2}, 5},
    {"EndBytePastThePlaneRow", 24, 615, 479, 5, 0, -1, 1, pcxDone, {5, 19, 0, 1}, 1},
    // Beyond the screen: only what lies in display memory is drawn, and the
    // stream is left where the whole window would leave it.
    {"PastTheLeftEdge", 20, -5, 10, 0, 0, -1, 3, pcxDone, {0, 20, 0, 3}, 3},
    {"PastTheRightEdge", 20, 630, 10, 2, 0, -1, 3, pcxDone, {2, 18, 0, 3}, 3},
    {"AboveTheTop", 20, 10, -2, 0, 0, -1, -1, pcxDone, {0, 20, 0, 6}, 5},
    {"IntoOffScreenMemory", 20, 10, 476, 0, 0, -1, -1, pcxDone, {0, 20, 0, 6}, 5},
    {"PastTheLastWholeLine", 20, 10, 816, 0, 0, -1, -1, pcxDone, {0, 20, 0, 6}, 5},
    {"WhollyLeft", 20, -30, 10, 0, 0, -1, 2, pcxDone, {0, 20, 0, 2}, 2},
    {"WhollyBelow", 20, 10, 2000, 0, 1, -1, 2, pcxDone, {0, 20, 1, 2}, 3},
    {"FarRight", 20, 32767, 10, 0, 0, -1, -1, pcxDone, {0, 20, 0, 6}, 5},
    {"LinesOf128Bytes", 20, 1020, 508, 0, 0, -1, -1, pcxDone, {0, 20, 0, 6}, 5, 128},
    {"LinesOf0Bytes", 20, 10, 10, 0, 0, -1, -1, pcxDone, {0, 20, 0, 6}, 5, 0},
};

class WritePcxWindow : public testsupport::Mode12,
                       public ::testing::WithParamInterface<WindowCase> {};

TEST_P(WritePcxWindow, DrawsWhatTheClippingLeaves) {
    const WindowCase& c = GetParam();
    const Picture picture = makePicture(c.width, static_cast<int16_t>((c.width + 7) / 8));
    for (bool stream : {true, false}) {
        SCOPED_TRACE(stream ? "stream" : "memory");
        dos::poke(0x40, 0x4A, static_cast<uint16_t>(c.columns));
        displaytest::fillBackground(stream ? 3 : 4);
        const Planes want =
            expectedScreen(displaytest::displayPlanes(), c.xS, c.yS, c.drawn, c.columns);
        setUpXorWrites();

        const Outcome got = draw(picture.file, stream, c.xS, c.yS, c.dx, c.dy, c.dw, c.dh);

        EXPECT_EQ(got.result, c.result);
        EXPECT_EQ(firstDifference(pc::vga().planes, want), "");
        expectGraphicsController(c.result != pcxBadGeometry);
        if (stream) {
            const long at =
                c.lastDecoded < 0 ? 128 : picture.lineEnd[static_cast<size_t>(c.lastDecoded)];
            EXPECT_EQ(got.streamPos, at);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, WritePcxWindow, ::testing::ValuesIn(windowCases),
                         [](const ::testing::TestParamInfo<WindowCase>& param) {
                             return std::string(param.param.name);
                         });

using WritePcx = testsupport::Mode12;

// Nothing was read, so the same header draws on from the same stream.
TEST_F(WritePcx, RefusedWindowLeavesTheStreamForTheNextCall) {
    const Picture picture = makePicture(20, 3);
    displaytest::fillBackground(5);
    const Planes want = expectedScreen(displaytest::displayPlanes(), 100, 50, {0, 20, 0, 6}, 80);
    grlibpcx::PCXheader h{};
    uint8_t colours[48];
    std::FILE* fp = fmemopen(const_cast<uint8_t*>(picture.file.data()), picture.file.size(), "rb");
    ASSERT_EQ(grlibpcx::headerPCX(fp, nullptr, &h, colours), 0);
    EXPECT_EQ(grlibpcx::writePCX(fp, nullptr, h, 100, 50, 30, 0, -1, -1), pcxBadGeometry);
    EXPECT_EQ(std::ftell(fp), 128);
    EXPECT_EQ(grlibpcx::writePCX(fp, nullptr, h, 100, 50, 0, 0, -1, -1), pcxDone);
    EXPECT_EQ(std::ftell(fp), static_cast<long>(picture.file.size()));
    std::fclose(fp);
    EXPECT_EQ(firstDifference(pc::vga().planes, want), "");
}

// Headers without lines are refused like a window outside the picture; a
// window whose bits reach past the end of its plane rows is drawn, colour 0
// there, never the first bits of the next plane row, at every alignment.
TEST_F(WritePcx, WindowPastThePlaneRowDrawsColourZero) {
    struct Case {
        const char* what;
        int width;
        int16_t bplin, x1;
        uint8_t nplanes;
        int dx, dw;
        int16_t result;
    };
    const Case cases[] = {
        {"no planes", 20, 3, 0, 0, 0, -1, pcxBadGeometry},
        {"no bytes per line", 20, 0, 0, 4, 0, -1, pcxBadGeometry},
        {"rows of 2 bytes for 20 pixels", 20, 2, 0, 4, 0, -1, pcxDone},
        {"the window's last bit past the row", 20, 2, 0, 4, 4, 13, pcxDone},
        {"the window's bits within the row", 20, 2, 0, 4, 4, 12, pcxDone},
        {"x1 13 and 396 pixels need 401 bits of a 400-bit row", 396, 50, 13, 4, 0, -1, pcxDone},
        {"three planes", 40, 4, 3, 3, 2, -1, pcxDone},
        {"a window wholly past the row", 64, 2, 0, 4, 20, 30, pcxDone},
    };
    for (const Case& c : cases)
        for (int xS = 8; xS < 16; ++xS) {
            SCOPED_TRACE(std::string(c.what) + " xS " + std::to_string(xS));
            const Picture picture = makePicture(c.width, c.bplin, c.x1, c.nplanes);
            displaytest::fillBackground(6);
            const Planes before = displaytest::displayPlanes();
            const int dw = c.dw == -1 ? c.width - c.dx : c.dw;
            const PictureColours colours{8 * c.bplin - (c.x1 & 7), c.nplanes};
            const Planes want = expectedScreen(before, xS, 8, {c.dx, dw, 0, 6}, 80, colours);
            setUpXorWrites();
            const Outcome got = draw(picture.file, true, xS, 8, c.dx, 0, c.dw, -1);
            EXPECT_EQ(got.result, c.result);
            if (c.result == pcxBadGeometry) {
                EXPECT_EQ(got.streamPos, 128);
                EXPECT_EQ(firstDifference(pc::vga().planes, before), "");
            } else {
                EXPECT_EQ(firstDifference(pc::vga().planes, want), "");
                // getPCX decodes the window alike.
                displaytest::fillBackground(6);
                EXPECT_EQ(drawThroughBuffer(picture.file, false, xS, 8, c.dx, 0, dw, 6), pcxDone);
                EXPECT_EQ(firstDifference(pc::vga().planes, want), "") << "getPCX";
            }
            expectGraphicsController(c.result != pcxBadGeometry);
        }
}

TEST_F(WritePcx, NoScanLineBufferDrawsAndReadsNothing) {
    const Picture picture = makePicture(20, 3);
    displaytest::fillBackground(8);
    const Planes before = displaytest::displayPlanes();
    pc::heap().nearBudget = 0;
    setUpXorWrites();
    const Outcome got = draw(picture.file, true, 8, 8, 0, 0, -1, -1);
    EXPECT_EQ(got.result, pcxNoMemory);
    EXPECT_EQ(got.streamPos, 128);
    EXPECT_EQ(firstDifference(pc::vga().planes, before), "");
    expectGraphicsController(true);
}

// A stream that ends within line 3: the bytes it lacks draw as colour 0, as
// getPCX leaves them in a picture buffer.
TEST_F(WritePcx, StreamEndingEarlyDrawsTheMissingBytesAsZero) {
    Picture picture = makePicture(37, 5);
    picture.file.resize(static_cast<size_t>(picture.lineEnd[2] + 3));
    for (int xS : {0, 3, 13}) {
        displaytest::fillBackground(9);
        EXPECT_EQ(drawThroughBuffer(picture.file, true, xS, 20, 2, 1, 35, 5), pcxTruncated);
        const Planes want = displaytest::displayPlanes();
        displaytest::fillBackground(9);
        EXPECT_EQ(draw(picture.file, true, xS, 20, 2, 1, 35, 5).result, pcxTruncated);
        EXPECT_EQ(firstDifference(pc::vga().planes, want), "") << "xS " << xS;
    }
}

// Accepted by headerPCX but not 4 planes of 1 bit: planes the picture lacks
// draw as 0, bits of 2-bit pixels as plane bits, as getPCX decodes them;
// nothing is read outside the scan-line buffer (the sanitizers watch it).
TEST_F(WritePcx, OtherKindsOfPictureAsGetPcxDecodesThem) {
    for (const char* name :
         {"animals-239x157-3planes-twelvemonkeys", "icondoc-640x350-3planes-kimageformats",
          "darkstar-88x52-mono-twelvemonkeys", "cga-320x200-2bpp-kimageformats"}) {
        const Bytes file = pcxtest::readFile(pcxtest::dataPath(std::string(name) + ".pcx"));
        grlibpcx::PCXheader h{};
        uint8_t colours[48];
        ASSERT_EQ(grlibpcx::headerPCX(nullptr, file.data(), &h, colours), 0) << name;
        const int w = grlibpcx::widthPCX(h), rows = std::min(grlibpcx::heightPCX(h), 480 - 7);
        for (bool stream : {true, false})
            for (int xS : {0, 5}) {
                SCOPED_TRACE(std::string(name) + (stream ? " stream" : " memory") + " xS " +
                             std::to_string(xS));
                displaytest::fillBackground(10);
                ASSERT_EQ(drawThroughBuffer(file, stream, xS, 7, 0, 0, w, rows), pcxDone);
                const Planes want = displaytest::displayPlanes();
                displaytest::fillBackground(10);
                EXPECT_EQ(draw(file, stream, xS, 7, 0, 0, -1, rows).result, pcxDone);
                EXPECT_EQ(firstDifference(pc::vga().planes, want), "");
            }
    }
}

// ---- netpbm's pictures against getPCX + putimage ----------------------------

using namespace netpbmtest;

// Every alignment of screen column and window start, from both sources:
// right and left shifts of every size, rows that end in a partial or a
// whole byte, plane rows of an odd number of bytes.
TEST_F(WritePcx, NetpbmPicturesAtEveryAlignmentMatchGetPcxAndPutimage) {
    if (!haveNetpbm()) GTEST_SKIP() << "netpbm not installed";
    struct Source {
        int width;
        const char* flags;
        int x1;
    };
    std::vector<Source> sources;
    for (int w : {1, 2, 7, 8, 9, 15, 16, 17, 23, 24, 25, 33, 63, 64, 65, 100, 129, 257, 640})
        sources.push_back({w, "", 0});
    sources.push_back({37, "-xpos=5", 5});
    const int h = 4;
    for (const Source& s : sources) {
        const auto px =
            makeImage(s.width, h, static_cast<Kind>(s.width % 3), static_cast<uint32_t>(s.width));
        const Bytes file = ppmtopcx(s.width, h, px, s.flags);
        ASSERT_GE(file.size(), 128u) << "ppmtopcx failed for width " << s.width;
        const int width = s.width - s.x1;  // ppmtopcx puts image pixel 0 at bit 7 whatever x1 says
        grlibpcx::PCXheader header{};
        uint8_t colours[48];
        ASSERT_EQ(grlibpcx::headerPCX(nullptr, file.data(), &header, colours), 0);
        const RgbImage img = rgbOf(s.width, h, px);
        displaytest::fillBackground(11);
        const Planes background = displaytest::displayPlanes();
        for (int at = 0; at < 8; ++at)
            for (int start = 0; start < 8 && start < width; ++start)
                for (bool stream : {true, false}) {
                    // The rest of the line, or a few pixels; all lines, or two from line 1.
                    const bool whole = (at + start + stream) % 2 == 0;
                    const int dx = start, w = whole ? width - dx : std::min(width - dx, 11);
                    const int dy = whole ? 0 : 1, rows = whole ? h : 2;
                    const int xS = 8 * (s.width % 5) + at, yS = 30 + at;
                    SCOPED_TRACE("width " + std::to_string(s.width) + " xS " + std::to_string(xS) +
                                 " dx " + std::to_string(dx) + " w " + std::to_string(w) +
                                 (stream ? " stream" : " memory"));
                    pc::vga().planes = background;
                    ASSERT_EQ(drawThroughBuffer(file, stream, xS, yS, dx, dy, w, rows), pcxDone);
                    const Planes want = displaytest::displayPlanes();
                    pc::vga().planes = background;
                    const Outcome got = draw(file, stream, xS, yS, dx, dy, w, rows);
                    ASSERT_EQ(got.result, pcxDone);
                    ASSERT_EQ(firstDifference(pc::vga().planes, want), "");
                    // And netpbm's own pixels, through the header's palette.
                    for (int y = 0; y < rows; ++y)
                        for (int x = 0; x < w && xS + x < 640; ++x) {
                            const int c = displaytest::pixelOf(pc::vga().planes, xS + x, yS + y);
                            const size_t i =
                                (static_cast<size_t>(dy + y) * static_cast<size_t>(s.width) +
                                 static_cast<size_t>(s.x1 + dx + x)) *
                                3;
                            ASSERT_EQ(header.clrma[3 * c], img.rgb[i]) << "x " << x << " y " << y;
                            ASSERT_EQ(header.clrma[3 * c + 1], img.rgb[i + 1]);
                            ASSERT_EQ(header.clrma[3 * c + 2], img.rgb[i + 2]);
                        }
                }
    }
}

}  // namespace
