// The inspector's frames: a snapshot at each frame's end while it watches or
// one is due, the port writes of that frame with the register each reached,
// the display-memory accesses counted, the trace never holding more than a
// frame, and the clock held for a pause and let through for a step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bios/keyboard.h"
#include "dos.h"
#include "inspect/inspector.h"
#include "inspect/register_fields.h"
#include "inspect/snapshot_json.h"
#include "inspecting.h"
#include "machine/bus.h"
#include "machine/clock.h"
#include "machine/frames.h"
#include "machine/timing.h"
#include "machine_fixture.h"

namespace {

using testsupport::Mode12;

using testsupport::toFrameEnd;

class Inspecting : public Mode12 {
protected:
    void SetUp() override {
        Mode12::SetUp();
        inspector.watch(true);
        toFrameEnd(inspector);
    }
    pc::Inspector inspector;
};

TEST_F(Inspecting, PortWritesOfTheFrameNameTheirRegisterAndBeam) {
    const uint64_t frameBefore = inspector.snapshot().ns;
    pc::writeGraphics(5, 0x02);
    dos::inportb(0x3DA);
    dos::outportb(0x3C0, 0x33);
    dos::outportb(0x3C0, 0x04);
    dos::outportb(0x3C8, 7);
    for (const uint8_t c : {uint8_t{0x10}, uint8_t{0x20}, uint8_t{0x30}}) dos::outportb(0x3C9, c);
    pc::writeIndexed(0x3D4, 0x13, 0x50);
    pc::portOut(0x3C4, 0x02);
    ASSERT_TRUE(toFrameEnd(inspector));
    const pc::Snapshot& s = inspector.snapshot();
    const std::vector<std::string> targets = {
        "GC index",        "GC 5 Graphics Mode", "AR index",    "AR 0x13 Horizontal Pixel Panning",
        "DAC write index", "DAC 7 red",          "DAC 7 green", "DAC 7 blue",
        "CR index",        "CR 0x13 Offset",     "SR index"};
    ASSERT_EQ(s.portWrites.size(), targets.size());
    uint64_t before = frameBefore;
    for (size_t i = 0; i < targets.size(); ++i) {
        const pc::PortWrite& w = s.portWrites[i];
        EXPECT_EQ(pc::portWriteTarget(w), targets[i]) << i;
        EXPECT_GT(w.ns, before) << "after the frame before ended, in order";
        EXPECT_LE(w.ns, s.ns);
        before = w.ns;
    }
    const std::string json = pc::snapshotJson(s);
    const pc::BeamPosition at = pc::beamAt(s.portWrites[1].ns);
    const std::string write =
        "{\"ns\":" + std::to_string(s.portWrites[1].ns) + ",\"frame\":" + std::to_string(at.frame) +
        ",\"line\":" + std::to_string(at.line) + ",\"dot\":" + std::to_string(at.dot) +
        ",\"port\":975,\"value\":2,\"register\":\"GC 5 Graphics Mode\"";
    EXPECT_NE(json.find(write), std::string::npos) << write;
}

TEST_F(Inspecting, DisplayMemoryAccessesAreCountedByFrame) {
    for (uint16_t i = 0; i < 30; ++i) dos::peekb(0xA000, i);
    for (uint16_t i = 0; i < 12; ++i) dos::pokeb(0xA000, i, 0xFF);
    ASSERT_TRUE(toFrameEnd(inspector));
    EXPECT_EQ(inspector.snapshot().displayMemoryReads, 30u);
    EXPECT_EQ(inspector.snapshot().displayMemoryWrites, 12u);
    ASSERT_TRUE(toFrameEnd(inspector));
    EXPECT_EQ(inspector.snapshot().displayMemoryReads, 0u);
    EXPECT_TRUE(inspector.snapshot().portWrites.empty());
}

// Closed, the trace is off; open, it never holds more than the frame being drawn.
TEST_F(Inspecting, TheTraceHoldsAFrameAtMostAndNothingWhenClosed) {
    for (int frame = 0; frame < 3; ++frame) {
        pc::writeGraphics(8, 0xFF);
        ASSERT_TRUE(toFrameEnd(inspector));
        EXPECT_TRUE(pc::trace().portTrace.empty());
        EXPECT_EQ(inspector.snapshot().portWrites.size(), 2u);
    }
    inspector.watch(false);
    EXPECT_FALSE(pc::trace().tracing);
    pc::writeGraphics(8, 0xFF);
    EXPECT_FALSE(toFrameEnd(inspector));
    EXPECT_TRUE(pc::trace().portTrace.empty());
}

TEST_F(Inspecting, TheFrameLatchAndTheServicesStateAreThoseOfTheFrame) {
    pc::writeIndexed(0x3D4, 0x0C, 0x01);
    pc::writeIndexed(0x3D4, 0x0D, 0x40);
    dos::Regs regs = dos::int86(0x33, 0);
    dos::int86(0x33, 4, 0, 123, 45);
    pc::pushKey(0x1E, 'a');
    ASSERT_TRUE(toFrameEnd(inspector));
    const pc::Snapshot& s = inspector.snapshot();
    EXPECT_EQ(regs.ax, 0xFFFF);
    EXPECT_EQ(s.latch.startAddress, 0x0140);
    EXPECT_EQ(s.latch.lineBytes, 80);
    EXPECT_EQ(s.latch.displayEnd, 479);
    EXPECT_EQ(s.beam.line, pc::verticalRetraceEndLine);
    EXPECT_EQ(s.mouse.x, 123);
    EXPECT_EQ(s.mouse.y, 45);
    ASSERT_EQ(s.keyboardBuffer.size(), 1u);
    EXPECT_EQ(s.keyboardBuffer[0], 0x1E61);
    EXPECT_EQ(s.planes.size(), 4 * pc::planeSize) << "watching: display memory too";
    const std::string json = pc::snapshotJson(s);
    for (const char* field :
         {"\"latched\":{\"startAddress\":320,\"pixelPanning\":0,\"lineCompare\":1023,",
          "\"biosData\":{\"videoMode\":18,\"columns\":80,",
          "\"mouse\":{\"installed\":true,\"x\":123,\"y\":45,",
          "\"keyboard\":{\"capacity\":15,\"buffer\":[{\"scanCode\":30,\"ascii\":97}]}",
          "\"palette\":[{\"colour\":0,\"register\":0,\"dacIndex\":0,\"rgb\":\"#000000\"},"})
        EXPECT_NE(json.find(field), std::string::npos) << field;
}

TEST_F(Mode12, ASnapshotDueIsMadeAtTheFirstFrameEndAtOrAfterIt) {
    pc::Inspector inspector;
    const uint64_t due = pc::now() + 40'000'000;
    inspector.due(due, false);
    int frames = 0;
    while (!toFrameEnd(inspector)) ++frames;
    EXPECT_GE(inspector.snapshot().ns, due);
    EXPECT_LT(inspector.snapshot().ns - due, 16'683'217u) << "within a frame of the 640 x 480 mode";
    EXPECT_GE(frames, 1);
    EXPECT_TRUE(inspector.snapshot().planes.empty()) << "no one watches: no display memory";
}

// The clock's states from each command, as a frame's end finds them.
TEST(InspectorClock, PausesAtAFrameEndAndStepsOneFrame) {
    testsupport::quietMachine(testsupport::instantFrames);
    pc::Inspector inspector;
    EXPECT_FALSE(inspector.pausing());
    inspector.pause();
    EXPECT_TRUE(inspector.pausing());
    EXPECT_FALSE(inspector.paused()) << "until the frame being drawn has ended";
    toFrameEnd(inspector);
    EXPECT_TRUE(inspector.paused());
    inspector.step();
    EXPECT_FALSE(inspector.paused());
    toFrameEnd(inspector);
    EXPECT_TRUE(inspector.paused()) << "after one frame";
    inspector.resume();
    toFrameEnd(inspector);
    EXPECT_FALSE(inspector.pausing());
    inspector.step();
    toFrameEnd(inspector);
    EXPECT_TRUE(inspector.paused()) << "a step while running pauses";
}

}  // namespace
