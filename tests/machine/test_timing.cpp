// Display timing of the 640 x 480 mode (25.175 MHz dot clock, 800 x 525 dots
// a frame) against a model in exact 128-bit arithmetic: dot D begins in
// nanosecond floor(D / 25,175,000 s).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "machine/timing.h"

namespace {

using u128 = unsigned __int128;

constexpr uint64_t dotsPerFrame = 800 * 525;

// The 640 x 480 mode's timeline from time 0.
const pc::Timeline mode12{};

uint64_t dotBeginsNs(u128 dot) { return static_cast<uint64_t>(dot * 1'000'000'000u / 25'175'000u); }

uint64_t modelLineNs(uint64_t frame, uint32_t line, uint32_t dot = 0) {
    return dotBeginsNs(u128{frame} * dotsPerFrame + u128{line} * 800 + dot);
}

// The state Input Status 1 shows at a beam position, from the mode's timing
// table: display enabled on dots 0-639 of lines 0 to the display end.
uint8_t modelStatus(uint32_t line, uint32_t dot, uint32_t displayEnd = 479) {
    uint8_t status = 0;
    if (line > displayEnd || dot >= 640) status |= 0x01;
    if (line == 490 || line == 491) status |= 0x08;
    return status;
}

TEST(Timing, WorkedValues) {
    EXPECT_EQ(pc::frameStart(mode12, 0), 0u);
    EXPECT_EQ(pc::lineStart(mode12, 0, 1), 31'777u);           // 800 dots = 31,777.56 ns
    EXPECT_EQ(pc::frameStart(mode12, 1), 16'683'217u);         // 16.68 ms, 59.94 Hz
    EXPECT_EQ(pc::frameStart(mode12, 1007), 16'800'000'000u);  // 1007 frames are exactly 16.8 s
    EXPECT_EQ(pc::beamAt(mode12, 38).dot, 0u);                 // a dot lasts 39.72 ns
    EXPECT_EQ(pc::beamAt(mode12, 39).dot, 1u);
    EXPECT_EQ(pc::beamAt(mode12, 78).dot, 1u);  // dot 2 begins at 79.44 ns
    EXPECT_EQ(pc::beamAt(mode12, 79).dot, 2u);
    const uint64_t retrace = pc::lineStart(mode12, 0, 492) - pc::lineStart(mode12, 0, 490);
    EXPECT_NEAR(double(retrace), 63'555.0, 1.0);  // the 63.6 us sync pulse
    const uint64_t lead = pc::lineStart(mode12, 0, 490) - pc::lineStart(mode12, 0, 480);
    EXPECT_NEAR(double(lead), 317'775.0, 1.0);  // bit 0 rises 10 lines before bit 3
}

// Every line of frames near the start and far on: the first and last
// nanosecond of the line, of dot 639 and of dot 640; with the mode's display
// end and with a Vertical Display End of 399.
TEST(Timing, StatusBitsOnEveryLine) {
    for (uint64_t frame :
         {uint64_t{0}, uint64_t{1}, uint64_t{999'983}, uint64_t{123'456'789'012}}) {
        for (uint32_t line = 0; line < 525; ++line) {
            for (uint32_t dot : {0u, 639u, 640u, 799u}) {
                const uint64_t first = modelLineNs(frame, line, dot);
                const uint64_t last = modelLineNs(frame, line, dot + 1) - 1;
                for (uint64_t ns : {first, last}) {
                    ASSERT_EQ(pc::inputStatus1At(mode12, ns, 479), modelStatus(line, dot))
                        << "frame " << frame << " line " << line << " dot " << dot << " ns " << ns;
                    ASSERT_EQ(pc::inputStatus1At(mode12, ns, 399), modelStatus(line, dot, 399))
                        << "frame " << frame << " line " << line << " dot " << dot << " ns " << ns;
                    const pc::BeamPosition beam = pc::beamAt(mode12, ns);
                    ASSERT_EQ(beam.frame, frame);
                    ASSERT_EQ(beam.line, line);
                    ASSERT_EQ(beam.dot, dot);
                }
            }
            ASSERT_EQ(pc::lineStart(mode12, frame, line), modelLineNs(frame, line));
        }
        ASSERT_EQ(pc::frameStart(mode12, frame), modelLineNs(frame, 0));
    }
}

// Vertical retrace is on exactly during lines 490 and 491: over one whole
// frame, nanosecond by nanosecond, the set of instants with bit 3 is one
// interval from line 490's first nanosecond to line 492's.
TEST(Timing, RetraceBitIsOneIntervalPerFrame) {
    const uint64_t frame = 42;
    uint64_t firstOn = 0, lastOn = 0, transitions = 0;
    bool previous = false;
    for (uint64_t ns = modelLineNs(frame, 0); ns < modelLineNs(frame + 1, 0); ns += 1) {
        const bool on = pc::inputStatus1At(mode12, ns, 479) & 0x08;
        if (on && !firstOn) firstOn = ns;
        if (on) lastOn = ns;
        if (on != previous) ++transitions;
        previous = on;
    }
    EXPECT_EQ(firstOn, modelLineNs(frame, 490));
    EXPECT_EQ(lastOn + 1, modelLineNs(frame, 492));
    EXPECT_EQ(transitions, 2u);
}

TEST(Timing, BeamPositionNeverGoesBackwards) {
    pc::BeamPosition before = pc::beamAt(mode12, 0);
    for (uint64_t ns = 1; ns < 40'000'000; ns += 7) {
        const pc::BeamPosition now = pc::beamAt(mode12, ns);
        const uint64_t a = (before.frame * 525 + before.line) * 800 + before.dot;
        const uint64_t b = (now.frame * 525 + now.line) * 800 + now.dot;
        ASSERT_LE(a, b) << ns;
        ASSERT_LE(b - a, 1u) << ns;  // 7 ns is less than a dot
        before = now;
    }
}

// The instants of a frame at which the model's status changes: it can only
// change where a line or its dot 640 begins.
std::vector<uint64_t> modelStatusEdges(uint64_t frame, uint32_t displayEnd) {
    std::vector<uint64_t> edges;
    uint8_t before = modelStatus(524, 799, displayEnd);
    for (uint32_t line = 0; line < 525; ++line)
        for (uint32_t dot : {0u, 640u}) {
            const uint8_t now = modelStatus(line, dot, displayEnd);
            if (now != before) edges.push_back(modelLineNs(frame, line, dot));
            before = now;
        }
    return edges;
}

// Stepping from edge to edge over whole frames visits exactly the model's
// edges, for the mode's display end and for display ends that move the last
// displayed line against the retrace: 399, the lines around it, the last
// line of the frame and a count the frame never reaches.
TEST(Timing, StatusSpansStepFromEdgeToEdge) {
    for (uint32_t displayEnd : {479u, 399u, 488u, 489u, 490u, 491u, 523u, 524u, 1023u}) {
        for (uint64_t frame : {uint64_t{0}, uint64_t{77}, uint64_t{10'000'000'000}}) {
            std::vector<uint64_t> edges;
            const uint64_t end = modelLineNs(frame + 1, 0);
            for (uint64_t ns = modelLineNs(frame, 0);;) {
                const pc::StatusSpan span = pc::inputStatus1Span(mode12, ns, displayEnd);
                ASSERT_EQ(span.status, pc::inputStatus1At(mode12, ns, displayEnd));
                const uint64_t next = span.untilNs;
                ASSERT_GT(next, ns);
                ASSERT_EQ(pc::inputStatus1At(mode12, next - 1, displayEnd),
                          pc::inputStatus1At(mode12, ns, displayEnd));
                if (next >= end) break;
                edges.push_back(next);
                ns = next;
            }
            std::vector<uint64_t> expected = modelStatusEdges(frame, displayEnd);
            expected.erase(expected.begin());  // the frame's own first instant
            EXPECT_EQ(edges, expected) << "display end " << displayEnd << " frame " << frame;
        }
    }
}

// From the middle of a line and from the last nanosecond before an edge.
TEST(Timing, StatusSpansFromWithinAPhase) {
    struct Case {
        uint32_t line, dot;
        uint32_t nextLine, nextDot;  // line 525: the next frame's line 0
    };
    const Case cases[] = {{0, 0, 0, 640},       {100, 639, 100, 640}, {100, 700, 101, 0},
                          {479, 639, 479, 640}, {479, 640, 490, 0},   {480, 0, 490, 0},
                          {489, 799, 490, 0},   {490, 5, 492, 0},     {491, 799, 492, 0},
                          {492, 0, 525, 0},     {524, 799, 525, 0}};
    for (const Case& c : cases) {
        const uint64_t from = modelLineNs(5, c.line, c.dot + 1) - 1;
        EXPECT_EQ(pc::inputStatus1Span(mode12, from, 479).untilNs,
                  modelLineNs(5, c.nextLine, c.nextDot))
            << "line " << c.line << " dot " << c.dot;
    }
}

}  // namespace
