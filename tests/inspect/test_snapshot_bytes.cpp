// The snapshot as the bytes the web page's reader takes: read back, it is the
// snapshot it was, its JSON and display memory alike; bytes cut short, with
// a byte more, of another layout or with a list longer than what follows
// are refused.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "bios/keyboard.h"
#include "dos.h"
#include "inspect/inspector.h"
#include "inspect/snapshot_bytes.h"
#include "inspect/snapshot_json.h"
#include "inspecting.h"
#include "machine/clock.h"
#include "machine/machine.h"
#include "machine_fixture.h"

namespace {

class SnapshotBytes : public testsupport::Mode12 {
protected:
    // A frame's snapshot with port writes, a key waiting and display memory.
    pc::Snapshot frameSnapshot() {
        pc::Inspector inspector;
        inspector.watch(true);
        testsupport::toFrameEnd(inspector);
        dos::outport(0x3CE, 0x0205);
        dos::pokeb(0xA000, 4321, 0x3C);
        pc::pushKey(0x1E, 'a');
        testsupport::toFrameEnd(inspector);
        pc::Snapshot s = inspector.snapshot();
        pc::frontEnd().reset();
        return s;
    }
};

TEST_F(SnapshotBytes, ReadBackAreTheSnapshotTheyWere) {
    const pc::Snapshot s = frameSnapshot();
    ASSERT_FALSE(s.portWrites.empty());
    ASSERT_EQ(s.keyboardBuffer.size(), 1u);
    ASSERT_EQ(s.planes.size(), 4 * pc::planeSize);
    const std::optional<pc::Snapshot> back = pc::snapshotFromBytes(pc::snapshotBytes(s));
    ASSERT_TRUE(back);
    EXPECT_EQ(pc::snapshotJson(*back), pc::snapshotJson(s));
    EXPECT_EQ(back->planes, s.planes);
}

TEST_F(SnapshotBytes, OtherBytesAreRefused) {
    const std::vector<uint8_t> bytes = pc::snapshotBytes(frameSnapshot());
    const auto refused = [](std::vector<uint8_t> b) { return !pc::snapshotFromBytes(b); };
    EXPECT_FALSE(refused(bytes));
    EXPECT_TRUE(refused({}));
    EXPECT_TRUE(refused({bytes.begin(), bytes.end() - 1})) << "cut short";
    EXPECT_TRUE(refused({bytes.begin(), bytes.begin() + 100})) << "cut in the records";
    std::vector<uint8_t> longer = bytes;
    longer.push_back(0);
    EXPECT_TRUE(refused(longer)) << "a byte more";
    std::vector<uint8_t> other = bytes;
    other[0] ^= 1;
    EXPECT_TRUE(refused(other)) << "another layout";
    // Display memory's length, the last list's, as more elements than follow.
    std::vector<uint8_t> tooMany = bytes;
    const size_t planesLength = bytes.size() - 4 * pc::planeSize - sizeof(uint32_t);
    const uint32_t count = 4 * pc::planeSize + 1;
    std::memcpy(&tooMany[planesLength], &count, sizeof count);
    EXPECT_TRUE(refused(tooMany)) << "a list past the end";
}

}  // namespace
