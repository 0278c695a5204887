// The display's timing as the monitor sees it, measured from the beam: the
// video BIOS's modes, and timings a program sets itself. A frame's period is
// the time between two starts of the vertical retrace (Input Status 1 bit
// 3), a line's between two starts of the display (bit 0 falling); the
// picture is what the frames presented show.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dos.h"
#include "frames_support.h"
#include "machine/clock.h"
#include "machine/machine.h"
#include "machine_fixture.h"
#include "vga/display_timing.h"

namespace {

struct Measured {
    double frameNs, lineNs;
    int displayedLines;
};

uint8_t status() { return dos::inportb(0x3DA); }

// Polls Input Status 1 (1 us a read on the instant bus) from one retrace
// start to the next, counting the lines whose display begins between them.
Measured measure() {
    while (status() & 0x08) {
    }
    while (!(status() & 0x08)) {
    }
    const uint64_t start = pc::now();
    while (status() & 0x08) {
    }
    std::vector<uint64_t> lineStarts;
    bool disabled = true;
    for (uint8_t s; !((s = status()) & 0x08);) {
        if (disabled && !(s & 0x01)) lineStarts.push_back(pc::now());
        disabled = s & 0x01;
    }
    const double frame = double(pc::now() - start);
    const double line = lineStarts.size() > 1 ? double(lineStarts.back() - lineStarts.front()) /
                                                    double(lineStarts.size() - 1)
                                              : 0;
    return {frame, line, static_cast<int>(lineStarts.size())};
}

void crtc(uint8_t index, uint8_t value) {
    dos::outport(0x3D4, static_cast<uint16_t>(value << 8 | index));
}

struct TimingCase {
    std::string name;
    std::function<void()> set;
    int width, height;  // the picture presented
    double frameHz;     // 0: the monitor does not sync
    int linesPerFrame, displayedLines;
};

const std::vector<TimingCase>& timingCases() {
    static const std::vector<TimingCase> cases = {
        {"Mode03", [] { testsupport::setVideoMode(0x03); }, 720, 400, 70.087, 449, 400},
        {"Mode12", [] { testsupport::setVideoMode(0x12); }, 640, 480, 59.940, 525, 480},
        // 640 x 200, each row scanned twice: 400 lines of a 449-line frame.
        {"Mode0E", [] { testsupport::setVideoMode(0x0E); }, 640, 200, 70.086, 449, 400},
        {"Mode10", [] { testsupport::setVideoMode(0x10); }, 640, 350, 70.086, 449, 350},
        // Text mode in 8-dot characters on the 25 MHz clock: 800 dots, 640 x 400.
        {"Mode03EightDots25MHz",
         [] {
             testsupport::setVideoMode(0x03);
             dos::outportb(0x3C2, 0x63);
             dos::outport(0x3C4, 0x0101);
         },
         640, 400, 70.086, 449, 400},
        // Mode 0x12 on a 350-line frame's display end: 640 x 350.
        {"Mode12Shows350Lines",
         [] {
             testsupport::setVideoMode(0x12);
             crtc(0x12, 0x5D);  // 0x15D with the Overflow's bit 8
         },
         640, 350, 59.940, 525, 350},
        // Double scanning: each row of the picture is two lines.
        {"Mode12DoubleScanned",
         [] {
             testsupport::setVideoMode(0x12);
             crtc(0x09, 0xC0);
         },
         640, 240, 59.940, 525, 480},
        // 9-dot characters at 25 MHz: 900 dots a line, 27.97 kHz, which a
        // VGA monitor does not take: black, of the 640 x 480 mode's size.
        {"Mode12NineDotsOutOfRange",
         [] {
             testsupport::setVideoMode(0x12);
             dos::outport(0x3C4, 0x0001);
         },
         640, 480, 0, 525, 480},
    };
    return cases;
}

class DisplayTiming : public ::testing::TestWithParam<size_t> {};

TEST_P(DisplayTiming, IsMeasuredFromTheBeamAndPresentedInTheModesOwnPixels) {
    const TimingCase& c = timingCases()[GetParam()];
    testsupport::quietMachine(testsupport::instantFrames);
    testsupport::KeepingFrontEnd& frontEnd = testsupport::keepFrames();
    c.set();
    pc::advance(50'000'000);  // the frame the change was made in, and the next
    const Measured m = measure();
    const double lineHz = 1e9 / m.lineNs;
    EXPECT_NEAR(m.frameNs / m.lineNs, c.linesPerFrame, 0.5);
    EXPECT_EQ(m.displayedLines, c.displayedLines);
    const double frameHz = 1e9 / m.frameNs;
    if (c.frameHz > 0) {
        EXPECT_NEAR(frameHz, c.frameHz, 0.005);
    } else {
        EXPECT_TRUE(lineHz < pc::lowestLineHz || lineHz > pc::highestLineHz ||
                    frameHz < pc::lowestFrameHz || frameHz > pc::highestFrameHz);
    }
    ASSERT_FALSE(frontEnd.shown.empty());
    const pc::Screen& shown = *frontEnd.shown.back().screen;
    EXPECT_EQ(shown.width, c.width);
    EXPECT_EQ(shown.height, c.height);
    if (c.frameHz == 0) {
        for (uint32_t rgb : shown.rgb) ASSERT_EQ(rgb, 0u) << "the monitor shows no picture";
    }
    const pc::DisplayTiming timing = pc::displayTiming(pc::vga());
    EXPECT_EQ(timing.monitorSyncs, c.frameHz > 0);
    if (c.frameHz > 0) {
        EXPECT_NEAR(pc::frameRateHz(timing), c.frameHz, 0.0005);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, DisplayTiming, ::testing::Range<size_t>(0, timingCases().size()),
                         [](const ::testing::TestParamInfo<size_t>& param) {
                             return timingCases()[param.param].name;
                         });

// A timing written while a frame is drawn is taken at the next frame's
// start: the frame being drawn keeps its own, and is not shown (the monitor
// resyncs); the next is the first picture of the new timing.
TEST(DisplayTimingChange, TakesEffectFromTheNextFrame) {
    testsupport::quietMachine(testsupport::instantFrames);
    testsupport::KeepingFrontEnd& frontEnd = testsupport::keepFrames();
    pc::advance(30'000'000);
    const uint64_t frame = pc::framesDone();
    pc::advanceTo(pc::lineStart(frame, 100));
    const uint64_t next = pc::frameStart(frame + 1);
    frontEnd.shown.clear();
    testsupport::setVideoMode(0x12);
    EXPECT_EQ(pc::frameStart(frame + 1), next) << "the frame being drawn keeps its timing";
    EXPECT_NEAR(double(next - pc::frameStart(frame)), 14'268'060, 1) << "449 x 900 dots at 28 MHz";
    pc::advance(40'000'000);
    ASSERT_FALSE(frontEnd.shown.empty());
    EXPECT_GT(frontEnd.shown.front().ns, next) << "the frame of the change is not shown";
    EXPECT_EQ(frontEnd.shown.front().screen->width, 640);
    EXPECT_NEAR(double(pc::frameStart(frame + 2) - next), 16'683'217, 1) << "525 x 800 at 25 MHz";
}

}  // namespace
