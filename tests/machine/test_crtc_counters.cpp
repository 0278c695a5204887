// The CRT controller's counters when a program changes the picture's shape
// while the beam draws it, against a per-line model of the counters as the
// VGA's register reference describes them (CRT controller: Offset, Maximum
// Scan Line, Preset Row Scan, Line Compare): the row address is loaded with
// the start address at the top of the frame, the row scan counter with Preset
// Row Scan; at the end of each line the row scan counter counts, and at the
// count that finds it equal to Maximum Scan Line it returns to 0 and the row
// address moves on by 2 x Offset; when the line counter equals Line Compare,
// both restart at 0. A write while the beam is on a line acts at its end.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "dos.h"
#include "frames_support.h"
#include "machine/clock.h"
#include "machine/machine.h"
#include "machine_fixture.h"
#include "vga/scanout.h"

namespace {

constexpr int width = 640, height = 480;
constexpr uint32_t changeLine = 100;

uint64_t dotNs(uint64_t frame, uint32_t line, uint32_t dot = 0) {
    return testsupport::mode12DotNs(frame, line, dot);
}

// The CRT controller registers of one picture shape; the rest as mode 12h has them.
struct Shape {
    uint8_t offset = 0x28;           // CR 0x13
    uint8_t maximumScanLine = 0x00;  // CR 9 bits 0-4
    uint16_t lineCompare = 0x3FF;    // CR 0x18, CR 7 bit 4, CR 9 bit 6
    uint8_t presetRowScan = 0;       // CR 8
};

void writeCrtc(uint8_t index, uint8_t value) {
    dos::outport(0x3D4, static_cast<uint16_t>(value << 8 | index));
}

// CR 7 keeps the mode's 0x3E but for line compare bit 8, which CR 0x11 bit 7
// leaves writable; CR 9 keeps bit 6 for line compare bit 9.
void writeShape(const Shape& s) {
    writeCrtc(0x13, s.offset);
    writeCrtc(0x07, static_cast<uint8_t>((0x3E & ~0x10) | (s.lineCompare & 0x100 ? 0x10 : 0)));
    writeCrtc(0x09, static_cast<uint8_t>(s.maximumScanLine | (s.lineCompare & 0x200 ? 0x40 : 0)));
    writeCrtc(0x18, static_cast<uint8_t>(s.lineCompare));
    writeCrtc(0x08, s.presetRowScan);
}

// The first byte of every line of a frame drawn with `before` up to line
// `change` and `after` from the end of that line on, stepped line by line.
std::array<uint16_t, height> modelLineStarts(const Shape& before, const Shape& after,
                                             uint32_t change) {
    std::array<uint16_t, height> starts{};
    uint16_t rowAddress = 0;  // the start address: 0 here
    int rowScan = (change == 0 ? after : before).presetRowScan;
    for (int y = 0; y < height; ++y) {
        starts[y] = rowAddress;
        const Shape& s = static_cast<uint32_t>(y) >= change ? after : before;
        if (y == s.lineCompare) {
            rowAddress = 0;
            rowScan = 0;
        } else if (rowScan == s.maximumScanLine) {
            rowScan = 0;
            rowAddress = static_cast<uint16_t>(rowAddress + 2 * s.offset);
        } else {
            rowScan = (rowScan + 1) & 0x1F;
        }
    }
    return starts;
}

// Display memory with a different byte at every offset of every plane.
void fillDisplayMemory() {
    for (int p = 0; p < 4; ++p) {
        dos::outport(0x3C4, static_cast<uint16_t>((1 << p) << 8 | 0x02));
        for (uint32_t offset = 0; offset < 0x10000; ++offset)
            dos::pokeb(0xA000, static_cast<uint16_t>(offset),
                       static_cast<uint8_t>((offset * (2 * p + 3)) ^ (offset >> 7) ^ (p * 0x5A)));
    }
    dos::outport(0x3C4, 0x0F02);
}

// The DAC indexes mode 12h's palette gives each line from its first byte.
std::vector<uint8_t> modelPicture(const std::array<uint16_t, height>& starts) {
    const pc::Vga& vga = pc::vga();
    std::vector<uint8_t> picture(width * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint16_t address = static_cast<uint16_t>(starts[y] + x / 8);
            int n = 0;
            for (int p = 0; p < 4; ++p) n |= ((vga.planes[p][address] >> (7 - x % 8)) & 1) << p;
            picture[y * width + x] = vga.attribute.palette[n];
        }
    return picture;
}

struct CounterCase {
    const char* what;
    Shape before, after;
};

void PrintTo(const CounterCase& c, std::ostream* os) { *os << c.what; }

// Each from the 640 x 480 mode's shape: one row a line, 80 bytes a row, no split.
const CounterCase counterCases[] = {
    // The compare is an equality the line counter has passed: no split in
    // this frame, the split at line 51 from the next.
    {"LineCompareLoweredBelowTheBeam", {}, {0x28, 0, 50, 0}},
    {"LineCompareSetToTheBeamsLine", {}, {0x28, 0, changeLine, 0}},
    // Raised past the beam after the split: the line counter meets it again.
    {"LineCompareRaisedAfterTheSplit", {0x28, 0, 50, 0}, {0x28, 0, 300, 0}},
    // The rows after line 100 go on from its row, 160 bytes apart.
    {"OffsetWidened", {}, {0x50, 0, 0x3FF, 0}},
    {"OffsetNarrowed", {0x3C, 0, 0x3FF, 0}, {0x14, 0, 0x3FF, 0}},
    // The row scan counter counts on from where it is: no jump back to row 50.
    {"RowsOfTwoLines", {}, {0x28, 1, 0x3FF, 0}},
    // Line 100, row 50's first, now ends it: one line a row from row 51, not row 101.
    {"RowsOfOneLine", {0x28, 1, 0x3FF, 0}, {0x28, 0, 0x3FF, 0}},
    // Taken at the top of the frame only: the next frame starts two scans
    // into its first row of four.
    {"PresetRowScan", {0x28, 3, 0x3FF, 0}, {0x28, 3, 0x3FF, 2}},
};

class CountersWhileDrawn
    : public ::testing::TestWithParam<std::tuple<CounterCase, pc::ScanOutMode>> {};

// The beam shows the frame in which the change is made counted on from
// where the counters stood, and the next counted from the top with the new
// registers. Made whole at the retrace, the frame has the new registers
// from the top at once. Only frames that differ from the last are presented.
TEST_P(CountersWhileDrawn, GoOnFromWhereTheBeamIs) {
    const auto& [c, mode] = GetParam();
    testsupport::quietMachine({pc::BusModel::instant, mode});
    testsupport::KeepingFrontEnd& frontEnd = testsupport::keepFrames();
    testsupport::setVideoMode(0x12);
    fillDisplayMemory();
    writeShape(c.before);
    pc::advance(40'000'000);
    const uint64_t f = pc::framesDone() + 1;
    pc::advanceTo(dotNs(f, changeLine, 300));
    frontEnd.shown.clear();
    writeShape(c.after);
    pc::advance(60'000'000);

    const bool beam = mode == pc::ScanOutMode::beam;
    std::vector<std::vector<uint8_t>> frames = {
        modelPicture(modelLineStarts(c.before, c.before, height)),
        modelPicture(beam ? modelLineStarts(c.before, c.after, changeLine)
                          : modelLineStarts(c.after, c.after, 0)),
        modelPicture(modelLineStarts(c.after, c.after, 0)),
    };
    std::vector<std::pair<uint64_t, const std::vector<uint8_t>*>> expected;  // when, what
    for (size_t k = 1; k < frames.size(); ++k)
        if (frames[k] != frames[k - 1]) expected.push_back({dotNs(f + k - 1, 492), &frames[k]});
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(frontEnd.shown.size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k) {
        EXPECT_NEAR(double(frontEnd.shown[k].ns), double(expected[k].first), 1.0) << "frame " << k;
        const pc::Screen& shown = *frontEnd.shown[k].screen;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(shown.dacIndex[y * width + x], (*expected[k].second)[y * width + x])
                    << "frame " << k << " x " << x << " y " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, CountersWhileDrawn,
    ::testing::Combine(::testing::ValuesIn(counterCases),
                       ::testing::Values(pc::ScanOutMode::beam, pc::ScanOutMode::frame)),
    [](const ::testing::TestParamInfo<std::tuple<CounterCase, pc::ScanOutMode>>& p) {
        return std::string(std::get<0>(p.param).what) +
               (std::get<1>(p.param) == pc::ScanOutMode::beam ? "_beam" : "_frame");
    });

}  // namespace
