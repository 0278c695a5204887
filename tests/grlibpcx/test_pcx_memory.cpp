// A PCX file in memory of a known length (headerPCXMem, getPCXMem,
// writePCXMem, checkHeaderPCX): the same bytes fed as memory of their length
// and as a stream that ends there must read alike, at every length a file
// can be cut to, with nothing read past the end (each cut is a block of its
// own length, which AddressSanitizer guards); and the rule a header breaks,
// with its text.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "display_support.h"
#include "grlibpcx.h"
#include "machine/machine.h"
#include "machine_fixture.h"
#include "pcx_support.h"

namespace {

using namespace grlibpcx;
using pcxtest::Bytes;

// The first `length` bytes of a file, in a block of exactly that length.
Bytes cut(const Bytes& file, size_t length) { return Bytes(file.begin(), file.begin() + length); }

// A stream over the bytes, which ends where they do; fmemopen takes no
// empty buffer, so an empty file is a stream that has already ended.
std::FILE* streamOver(Bytes& bytes) {
    static char nothing[1];
    if (bytes.empty()) {
        std::FILE* fp = fmemopen(nothing, 1, "rb");
        std::fgetc(fp);
        return fp;
    }
    return fmemopen(bytes.data(), bytes.size(), "rb");
}

// The same stream at the picture's data, after the header, or at its end
// when it ends within the header.
std::FILE* dataOf(Bytes& bytes) {
    std::FILE* fp = streamOver(bytes);
    const bool header = bytes.size() >= pcxHeaderSize;
    std::fseek(fp, header ? long{pcxHeaderSize} : 0, header ? SEEK_SET : SEEK_END);
    return fp;
}

// The lengths a file is cut to: all of them up to `every` bytes apart, and
// every one in the header and in the last 200 bytes.
std::vector<size_t> cuts(size_t size, size_t every) {
    std::vector<size_t> lengths;
    for (size_t n = 0; n <= size; ++n)
        if (n <= pcxHeaderSize || n + 200 >= size || n % every == 0) lengths.push_back(n);
    return lengths;
}

const char* const pictures[] = {"16color-200x168-kimageformats.pcx", "rose-38x48-twelvemonkeys.pcx",
                                "darkstar-88x52-mono-twelvemonkeys.pcx",
                                "animals-239x157-3planes-twelvemonkeys.pcx"};

using PcxMemory = testsupport::QuietMachine;

TEST_F(PcxMemory, AHeaderCutShortIsRefusedAsAStreamThatEndsThere) {
    const Bytes file = pcxtest::readFile(pcxtest::dataPath(pictures[0]));
    for (size_t length = 0; length <= pcxHeaderSize + 1; ++length) {
        Bytes bytes = cut(file, length);
        PCXheader fromMemory{}, fromStream{};
        uint8_t colours[48];
        const int16_t rule = checkHeaderPCX(nullptr, bytes.data(), static_cast<uint32_t>(length),
                                            &fromMemory, colours);
        std::FILE* fp = streamOver(bytes);
        EXPECT_EQ(checkHeaderPCX(fp, nullptr, 0, &fromStream, colours), rule) << length;
        std::fclose(fp);
        EXPECT_EQ(rule, length < pcxHeaderSize ? pcxHeaderCut : pcxHeaderFits) << length;
        EXPECT_EQ(headerPCXMem(bytes.data(), static_cast<uint32_t>(length), &fromMemory, colours),
                  rule == pcxHeaderFits ? 0 : 1);
        EXPECT_EQ(0, std::memcmp(&fromMemory, &fromStream, sizeof fromMemory)) << length;
    }
}

TEST_F(PcxMemory, GetPcxFromMemoryOfItsLengthDecodesAsTheStreamThatEndsThere) {
    for (const char* name : pictures) {
        const Bytes file = pcxtest::readFile(pcxtest::dataPath(name));
        ASSERT_GT(file.size(), pcxHeaderSize) << name;
        PCXheader whole{};
        uint8_t colours[48];
        headerPCX(nullptr, file.data(), &whole, colours);
        const size_t size = pcxtest::bufferBytes(widthPCX(whole), heightPCX(whole));
        // The header as the whole file has it, so that a cut in the header
        // still decodes (as the lines past the end, all 0).
        for (size_t length : cuts(file.size(), 37)) {
            Bytes bytes = cut(file, length);
            Bytes fromMemory(size + pcxtest::guard, pcxtest::sentinel), fromStream = fromMemory;
            const int16_t got = getPCXMem(bytes.data(), static_cast<uint32_t>(length), whole,
                                          fromMemory.data(), 0, 0, -1, -1);
            std::FILE* fp = dataOf(bytes);
            const int16_t want = getPCX(fp, nullptr, whole, fromStream.data(), 0, 0, -1, -1);
            std::fclose(fp);
            ASSERT_EQ(got, want) << name << " cut to " << length;
            ASSERT_EQ(fromMemory, fromStream) << name << " cut to " << length;
        }
        Bytes complete(size + pcxtest::guard, pcxtest::sentinel), unbounded = complete;
        EXPECT_EQ(getPCXMem(file.data(), static_cast<uint32_t>(file.size()), whole, complete.data(),
                            0, 0, -1, -1),
                  pcxDone)
            << name;
        getPCX(nullptr, file.data(), whole, unbounded.data(), 0, 0, -1, -1);
        EXPECT_EQ(complete, unbounded) << name;
    }
}

// A window below the top and off the left edge of the plane rows, on the
// screen as from a stream that ends: the missing bytes draw as colour 0.
TEST_F(PcxMemory, WritePcxFromMemoryOfItsLengthDrawsAsTheStreamThatEndsThere) {
    testsupport::openGraphics();
    const Bytes file = pcxtest::readFile(pcxtest::dataPath(pictures[0]));
    PCXheader whole{};
    uint8_t colours[48];
    headerPCX(nullptr, file.data(), &whole, colours);
    for (size_t length : cuts(file.size(), 311)) {
        Bytes bytes = cut(file, length);
        displaytest::fillBackground(static_cast<uint32_t>(length));
        const auto before = displaytest::displayPlanes();
        const int16_t got =
            writePCXMem(bytes.data(), static_cast<uint32_t>(length), whole, 13, 7, 5, 3, 190, 160);
        const auto fromMemory = displaytest::displayPlanes();
        pc::vga().planes = before;
        std::FILE* fp = dataOf(bytes);
        const int16_t want = writePCX(fp, nullptr, whole, 13, 7, 5, 3, 190, 160);
        std::fclose(fp);
        ASSERT_EQ(got, want) << "cut to " << length;
        // The window's lines end before the picture's: a cut in the first half ends them early.
        if (length < file.size() / 2) {
            EXPECT_EQ(got, pcxTruncated) << "cut to " << length;
        }
        if (length == file.size()) {
            EXPECT_EQ(got, pcxDone);
        }
        ASSERT_TRUE(fromMemory == displaytest::displayPlanes()) << "cut to " << length;
    }
}

TEST_F(PcxMemory, EachRuleOfAHeaderIsNamedWithTheFieldItBreaks) {
    struct Case {
        size_t at;
        uint8_t value;
        int16_t rule;
        const char* text;
    };
    const Case cases[] = {
        {0, 0x99, pcxHeaderFits, "the header fits"},
        {2, 2, pcxNotRunLength, "encoding 2 is not run-length"},
        {3, 8, pcxPixelBits, "8 bits per pixel (1 or 2 accepted)"},
        {3, 0xFF, pcxPixelBits, "-1 bits per pixel (1 or 2 accepted)"},
        {65, 5, pcxPlaneCount, "5 planes (0 to 4 accepted)"},
    };
    for (const Case& c : cases) {
        Bytes file = pcxtest::pcxFile({}, {});
        file[c.at] = c.value;
        PCXheader h{};
        uint8_t colours[48];
        const PcxHeaderRule rule = checkHeaderPCX(nullptr, file.data(), 128, &h, colours);
        EXPECT_EQ(rule, c.rule) << c.text;
        char text[80];
        textHeaderPCX(rule, h, text, sizeof text);
        EXPECT_STREQ(text, c.text);
    }
    // The rule that comes first in the order is the one given.
    Bytes file = pcxtest::pcxFile({}, {});
    file[2] = 3;
    file[3] = 0;
    PCXheader h{};
    uint8_t colours[48];
    EXPECT_EQ(checkHeaderPCX(nullptr, file.data(), 128, &h, colours), pcxNotRunLength);
    char text[80];
    textHeaderPCX(pcxHeaderCut, h, text, sizeof text);
    EXPECT_STREQ(text, "file ends within the 128-byte header");
    textHeaderPCX(static_cast<PcxHeaderRule>(9), h, text, sizeof text);
    EXPECT_STREQ(text, "no such rule");
    textHeaderPCX(pcxPixelBits, h, text, 5);
    EXPECT_STREQ(text, "0 bi");
}

TEST_F(PcxMemory, EachRuleOfAWindowHasItsText) {
    pcxtest::Header fields;
    fields.bplin = -3;
    Bytes file = pcxtest::pcxFile(fields, {});
    PCXheader h{};
    uint8_t colours[48];
    headerPCX(nullptr, file.data(), &h, colours);
    ASSERT_EQ(checkPCX(h, 0, 0, -1, -1), pcxNoLineBytes);
    char text[100];
    textCheckPCX(pcxNoLineBytes, h, text, sizeof text);
    EXPECT_STREQ(text, "bytes per line -3 below 1");
    textCheckPCX(pcxNoPlanes, h, text, sizeof text);
    EXPECT_STREQ(text, "no planes (nplanes 4)");
    textCheckPCX(pcxNoColumns, h, text, sizeof text);
    EXPECT_STREQ(text, "right column x2 lies left of x1");
    for (int16_t rule = pcxWindowFits; rule <= pcxNoLineBytes; ++rule) {
        textCheckPCX(static_cast<PcxWindowRule>(rule), h, text, sizeof text);
        EXPECT_STRNE(text, "no such rule") << rule;
    }
    textCheckPCX(static_cast<PcxWindowRule>(pcxNoLineBytes + 1), h, text, sizeof text);
    EXPECT_STREQ(text, "no such rule");
}

TEST_F(PcxMemory, EachResultOfTheDecodersHasItsText) {
    struct Case {
        int16_t result;
        const char* text;
    };
    const Case cases[] = {
        {pcxDone, "decoded"},
        {pcxNoMemory, "not enough memory for the scan-line buffer"},
        {pcxBadGeometry, "the window lies outside what the picture's lines hold"},
        {pcxTruncated, "file ends before the last scan line of the picture"},
        {-1, "no such result"},
        {pcxTruncated + 1, "no such result"},
    };
    for (const Case& c : cases) {
        char text[80];
        textPCX(static_cast<PcxResult>(c.result), text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.result;
    }
}

}  // namespace
