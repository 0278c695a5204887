// getPCX against pictures from other programs: files that netpbm's ppmtopcx
// makes from generated 16-colour images, compared with the image that went
// in; the real files of tests/data/pcx against their PNGs or netpbm's pcxtoppm.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "grlibpcx.h"
#include "machine/machine.h"
#include "machine_fixture.h"
#include "netpbm_support.h"
#include "pcx_support.h"
#include "scratch_dir.h"

namespace {

using namespace pcxtest;
using namespace netpbmtest;

namespace fs = std::filesystem;
using grlibpcx::pcxDone;

// The window decoded from a real stream over the file or from memory.
Decoded decodeFile(const Bytes& file, bool stream, int16_t dx, int16_t dy, int16_t w, int16_t h) {
    const size_t size = bufferBytes(w, h);
    if (!stream) return decode(file, false, dx, dy, w, h, size);
    const fs::path path = scratch("stream.pcx");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
    Decoded d;
    d.buf.assign(size + guard, sentinel);
    uint8_t colours[48];
    std::FILE* fp = std::fopen(path.c_str(), "rb");
    grlibpcx::headerPCX(fp, nullptr, &d.header, colours);
    d.result = grlibpcx::getPCX(fp, nullptr, d.header, d.buf.data(), dx, dy, w, h);
    d.streamPos = std::ftell(fp);
    std::fclose(fp);
    return d;
}

// Counts the window's pixels whose colour through the header palette differs
// from the image at (x0 + x, y0 + y).
int mismatches(const Decoded& d, int w, int h, const RgbImage& img, int x0, int y0) {
    int bad = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int c = pixel(d.buf.data(), x, y);
            const size_t at = (static_cast<size_t>(y0 + y) * static_cast<size_t>(img.width) +
                               static_cast<size_t>(x0 + x)) *
                              3;
            for (int k = 0; k < 3; ++k)
                if (d.header.clrma[3 * c + k] != img.rgb[at + static_cast<size_t>(k)]) {
                    ++bad;
                    break;
                }
        }
    return bad;
}

class PcxNetpbm : public ::testing::Test {
protected:
    void SetUp() override { testsupport::quietMachine(); }
};

TEST_F(PcxNetpbm, WholePicturesOfManyWidths) {
    if (!haveNetpbm()) GTEST_SKIP() << "netpbm not installed";
    std::vector<int> widths;
    for (int w = 1; w <= 40; ++w) widths.push_back(w);
    for (int w : {63, 64, 65, 100, 127, 129, 200, 255, 257, 396, 511, 640, 801, 1000, 1023})
        widths.push_back(w);
    for (int w : widths) {
        const int h = w < 100 ? 5 : 3;
        const Kind kind = static_cast<Kind>(w % 3);
        const auto px = makeImage(w, h, kind, static_cast<uint32_t>(w));
        const Bytes file = ppmtopcx(w, h, px, "");
        ASSERT_GE(file.size(), 128u) << "ppmtopcx failed for width " << w;
        ASSERT_EQ(file[3], 1) << "1 bit per pixel";
        ASSERT_EQ(file[65], 4) << "4 planes";
        ASSERT_EQ(file[66] | file[67] << 8, (w + 7) / 8) << "bytes per line";
        const RgbImage img = rgbOf(w, h, px);
        for (bool stream : {true, false}) {
            // The full size given as -1: the buffer is sized from the image.
            const size_t size = bufferBytes(w, h);
            Decoded d;
            if (stream) {
                d = decodeFile(file, true, 0, 0, static_cast<int16_t>(w), static_cast<int16_t>(h));
            } else {
                d = decode(file, false, 0, 0, -1, -1, size);
            }
            EXPECT_EQ(d.result, pcxDone) << w;
            EXPECT_EQ(mismatches(d, w, h, img, 0, 0), 0)
                << "width " << w << (stream ? " stream" : " memory");
            EXPECT_TRUE(guardIntact(d, size));
            if (stream) {
                EXPECT_EQ(d.streamPos, static_cast<long>(file.size())) << w;
            }
        }
    }
}

TEST_F(PcxNetpbm, WindowsAtEveryBitAlignment) {
    if (!haveNetpbm()) GTEST_SKIP() << "netpbm not installed";
    const int W = 150, H = 7;
    const auto px = makeImage(W, H, Kind::mixed, 42);
    const Bytes file = ppmtopcx(W, H, px, "");
    ASSERT_GE(file.size(), 128u);
    const RgbImage img = rgbOf(W, H, px);
    for (int16_t dx = 0; dx < 24; ++dx)
        for (int16_t w :
             std::initializer_list<int16_t>{1, 7, 8, 9, 30, static_cast<int16_t>(W - dx)})
            for (bool stream : {true, false}) {
                const int16_t dy = static_cast<int16_t>(dx % 3),
                              h = static_cast<int16_t>(H - dy - dx % 2);
                const Decoded d = decodeFile(file, stream, dx, dy, w, h);
                EXPECT_EQ(d.result, pcxDone);
                EXPECT_EQ(mismatches(d, w, h, img, dx, dy), 0) << "dx " << dx << " w " << w;
                EXPECT_TRUE(guardIntact(d, bufferBytes(w, h)));
            }
}

// ppmtopcx puts pixel 0 at bit 7 whatever x1 is; the library takes pixel x1
// from bit 7 - (x1 mod 8), so with x1 = 5 window column dx is image column 5 + dx.
TEST_F(PcxNetpbm, LeftColumnNotOnAByteBoundary) {
    if (!haveNetpbm()) GTEST_SKIP() << "netpbm not installed";
    const int W = 37, H = 4;
    const auto px = makeImage(W, H, Kind::noise, 7);
    const Bytes file = ppmtopcx(W, H, px, "-xpos=5");
    ASSERT_GE(file.size(), 128u);
    ASSERT_EQ(file[4], 5);
    const RgbImage img = rgbOf(W, H, px);
    for (int16_t dx = 0; dx < 20; ++dx) {
        const int16_t w = static_cast<int16_t>(W - 5 - dx);
        const Decoded d = decodeFile(file, dx % 2 == 0, dx, 0, w, H);
        EXPECT_EQ(d.result, pcxDone);
        EXPECT_EQ(mismatches(d, w, H, img, 5 + dx, 0), 0) << "dx " << dx;
    }
}

TEST_F(PcxNetpbm, RealSixteenColourFilesMatchTheirPngs) {
    for (const char* name :
         {"16color-200x168-kimageformats", "tiny-3x3-pcxcrate", "rose-38x48-twelvemonkeys"}) {
        const Bytes file = readFile(dataPath(std::string(name) + ".pcx"));
        RgbImage png;
        ASSERT_TRUE(readPng(dataPath(std::string(name) + ".png"), png)) << name;
        for (bool stream : {true, false}) {
            const Decoded d = decodeFile(file, stream, 0, 0, static_cast<int16_t>(png.width),
                                         static_cast<int16_t>(png.height));
            EXPECT_EQ(d.result, pcxDone) << name;
            EXPECT_EQ(grlibpcx::widthPCX(d.header), png.width);
            EXPECT_EQ(mismatches(d, png.width, png.height, png, 0, 0), 0) << name;
        }
    }
}

// Accepted by the header check but not 4 planes: the missing plane reads as
// 0, so the colours 0 to 7 through the header palette match pcxtoppm.
TEST_F(PcxNetpbm, ThreePlaneFilesShowColoursZeroToSeven) {
    if (!haveNetpbm()) GTEST_SKIP() << "netpbm not installed";
    for (const char* name :
         {"animals-239x157-3planes-twelvemonkeys", "icondoc-640x350-3planes-kimageformats"}) {
        const std::string path = dataPath(std::string(name) + ".pcx");
        const fs::path ppm = scratch("ref.ppm");
        ASSERT_EQ(std::system(("pcxtoppm -quiet " + path + " > " + ppm.string()).c_str()), 0);
        RgbImage ref;
        ASSERT_TRUE(readPpm(ppm, ref));
        const Bytes file = readFile(path);
        uint8_t colours[48];
        grlibpcx::PCXheader h{};
        ASSERT_EQ(grlibpcx::headerPCX(nullptr, file.data(), &h, colours), 0);
        for (bool stream : {true, false}) {
            const auto w = static_cast<int16_t>(ref.width), hh = static_cast<int16_t>(ref.height);
            const Decoded d = decodeFile(file, stream, 0, 0, w, hh);
            EXPECT_EQ(d.result, pcxDone) << name;
            EXPECT_TRUE(guardIntact(d, bufferBytes(w, hh)));
            int high = 0;
            for (int y = 0; y < hh; ++y)
                for (int x = 0; x < w; ++x) high += pixel(d.buf.data(), x, y) >= 8;
            EXPECT_EQ(high, 0) << name;
            EXPECT_EQ(mismatches(d, w, hh, ref, 0, 0), 0) << name;
        }
    }
}

TEST_F(PcxNetpbm, OtherKindsStayInsideTheirBuffers) {
    struct Case {
        const char* name;
        int16_t accepted;
    };
    const Case cases[] = {{"cga-320x200-2bpp-kimageformats", 0},
                          {"darkstar-88x52-mono-twelvemonkeys", 0},
                          {"input-70x46-24bit-twelvemonkeys", 1}};
    for (const Case& c : cases) {
        const Bytes file = readFile(dataPath(std::string(c.name) + ".pcx"));
        uint8_t colours[48];
        grlibpcx::PCXheader h{};
        ASSERT_EQ(grlibpcx::headerPCX(nullptr, file.data(), &h, colours), c.accepted) << c.name;
        const auto w = static_cast<int16_t>(grlibpcx::widthPCX(h)),
                   hh = static_cast<int16_t>(grlibpcx::heightPCX(h));
        // One plane: colour bits 3 to 1 are zero, whatever bitpx says. Memory
        // has no end: decoded from only when the stream found the data complete.
        bool complete = false;
        for (bool stream : {true, false}) {
            if (!stream && !complete) continue;
            const Decoded d = decodeFile(file, stream, 0, 0, w, hh);
            complete = d.result == pcxDone;
            EXPECT_TRUE(guardIntact(d, bufferBytes(w, hh))) << c.name;
            if (h.nplanes != 1) continue;
            EXPECT_EQ(d.result, pcxDone) << c.name;
            int high = 0;
            for (int y = 0; y < hh; ++y)
                for (int x = 0; x < w; ++x) high += pixel(d.buf.data(), x, y) > 1;
            EXPECT_EQ(high, 0) << c.name;
        }
    }
}

}  // namespace
