// The snapshot's registers against a program that sets every one of them
// through the DOS interface, as a program does: each register's value read
// back, its decoded fields, what changed since the frame before, and the
// same in the JSON.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "dos.h"
#include "inspect/inspector.h"
#include "inspect/register_fields.h"
#include "inspect/snapshot_json.h"
#include "machine_fixture.h"

namespace {

using pc::Unit;

struct Case {
    Unit unit;
    uint8_t index;
    uint8_t written;
    uint8_t readBack;  // the bits the adapter keeps
    const char* text;
};

// CR 0x11 comes first: the mode leaves registers 0-7 protected.
const Case cases[] = {
    {Unit::misc, 0, 0x67, 0x67,
     "I/O address colour 0x3Dx, display memory enabled, clock 28 MHz, odd/even page high, "
     "horizontal sync negative, vertical sync positive"},
    {Unit::sequencer, 0, 0x01, 0x01, "asynchronous reset running, synchronous reset resetting"},
    {Unit::sequencer, 1, 0x29, 0x29,
     "character 8 dots, shift load every character, dot clock halved, shift 4 off, screen off"},
    {Unit::sequencer, 2, 0x0A, 0x0A, "planes 1 3"},
    {Unit::sequencer, 3, 0x2D, 0x2D, "map B low 1, map A low 3, map B high 0, map A high 1"},
    {Unit::sequencer, 4, 0x0F, 0x0E, "extended memory 256 KB, odd/even off, chain 4 on"},
    {Unit::graphics, 0, 0x05, 0x05, "planes 0 2"},
    {Unit::graphics, 1, 0x0C, 0x0C, "planes 2 3"},
    {Unit::graphics, 2, 0x09, 0x09, "colour 9"},
    {Unit::graphics, 3, 0x1B, 0x1B, "rotate 3, function XOR"},
    {Unit::graphics, 4, 0x02, 0x02, "plane 2"},
    {Unit::graphics, 5, 0x0A, 0x0A,
     "write mode 2, read mode 1, host odd/even off, shift register planar"},
    {Unit::graphics, 6, 0x0D, 0x0D, "mode graphics, chain odd/even off, memory map B800 32 KB"},
    {Unit::graphics, 7, 0x06, 0x06, "planes 1 2"},
    {Unit::graphics, 8, 0xA5, 0xA5, "bit mask 10100101"},
    {Unit::attribute, 0x00, 0x3F, 0x3F, "colour 63"},
    {Unit::attribute, 0x01, 0x01, 0x01, "colour 1"},
    {Unit::attribute, 0x02, 0x22, 0x22, "colour 34"},
    {Unit::attribute, 0x03, 0x33, 0x33, "colour 51"},
    {Unit::attribute, 0x04, 0x04, 0x04, "colour 4"},
    {Unit::attribute, 0x05, 0x15, 0x15, "colour 21"},
    {Unit::attribute, 0x06, 0x26, 0x26, "colour 38"},
    {Unit::attribute, 0x07, 0x37, 0x37, "colour 55"},
    {Unit::attribute, 0x08, 0x08, 0x08, "colour 8"},
    {Unit::attribute, 0x09, 0x19, 0x19, "colour 25"},
    {Unit::attribute, 0x0A, 0x2A, 0x2A, "colour 42"},
    {Unit::attribute, 0x0B, 0x3B, 0x3B, "colour 59"},
    {Unit::attribute, 0x0C, 0xCC, 0x0C, "colour 12"},
    {Unit::attribute, 0x0D, 0x1D, 0x1D, "colour 29"},
    {Unit::attribute, 0x0E, 0x2E, 0x2E, "colour 46"},
    {Unit::attribute, 0x0F, 0x0F, 0x0F, "colour 15"},
    {Unit::attribute, 0x10, 0xB5, 0xA5,
     "mode graphics, display colour, line graphics on, bit 7 of attributes background "
     "intensity, panning below the line compare off, pixel 4 bits, DAC bits 5-4 from colour "
     "select"},
    {Unit::attribute, 0x11, 0x2A, 0x2A, "DAC index 42"},
    {Unit::attribute, 0x12, 0x35, 0x35, "planes 0 2, video status mux 3"},
    {Unit::attribute, 0x13, 0x13, 0x03, "pixels 3"},
    {Unit::attribute, 0x14, 0x06, 0x06, "DAC bits 5-4 2, DAC bits 7-6 1"},
    {Unit::crtc, 0x11, 0x0C, 0x0C,
     "end 12, vertical interrupt cleared, vertical interrupt enable on, refresh cycles 3 a "
     "line, registers 0-7 writable"},
    {Unit::crtc, 0x00, 0x5E, 0x5E, "characters less 5 94"},
    {Unit::crtc, 0x01, 0x4E, 0x4E, "characters less 1 78"},
    {Unit::crtc, 0x02, 0x51, 0x51, "character 81"},
    {Unit::crtc, 0x03, 0x82, 0x82,
     "end bits 4-0 2, display enable skew 0, CR 0x10-0x11 read as retrace registers"},
    {Unit::crtc, 0x04, 0x55, 0x55, "character 85"},
    {Unit::crtc, 0x05, 0xE1, 0xE1, "end 1, skew 3, end blanking bit 5 1"},
    {Unit::crtc, 0x06, 0x0C, 0x0C, "bits 7-0 12"},
    {Unit::crtc, 0x07, 0x95, 0x95,
     "total bit 8 1, display end bit 8 0, retrace start bit 8 1, blanking start bit 8 0, line "
     "compare bit 8 1, total bit 9 0, display end bit 9 0, retrace start bit 9 1"},
    {Unit::crtc, 0x08, 0x23, 0x23, "row scan 3, byte panning 1"},
    {Unit::crtc, 0x09, 0xC1, 0xC1,
     "scan lines less 1 1, blanking start bit 9 0, line compare bit 9 1, double scan on"},
    {Unit::crtc, 0x0A, 0x2D, 0x2D, "row 13, cursor off"},
    {Unit::crtc, 0x0B, 0x4E, 0x4E, "row 14, skew 2"},
    {Unit::crtc, 0x0C, 0x12, 0x12, "bits 15-8 18"},
    {Unit::crtc, 0x0D, 0x34, 0x34, "bits 7-0 52"},
    {Unit::crtc, 0x0E, 0x01, 0x01, "bits 15-8 1"},
    {Unit::crtc, 0x0F, 0x23, 0x23, "bits 7-0 35"},
    {Unit::crtc, 0x10, 0xEB, 0xEB, "bits 7-0 235"},
    {Unit::crtc, 0x12, 0xDE, 0xDE, "bits 7-0 222"},
    {Unit::crtc, 0x13, 0x50, 0x50, "words a line 80"},
    {Unit::crtc, 0x14, 0x5F, 0x5F, "row 31, memory clock / 4 off, addressing by double word"},
    {Unit::crtc, 0x15, 0xE6, 0xE6, "bits 7-0 230"},
    {Unit::crtc, 0x16, 0x05, 0x05, "end 5"},
    {Unit::crtc, 0x17, 0xE3, 0xE3,
     "address bit 13 from row scan bit 0 no, address bit 14 from row scan bit 1 no, line "
     "counter every line, memory clock / 2 off, address wrap bit 15, addressing by byte, sync "
     "on"},
    {Unit::crtc, 0x18, 0x7F, 0x7F, "bits 7-0 127"},
};

// The register as the program writes it: an index and then the value, the
// Attribute Controller's flip-flop first set to "index" by reading 0x3DA.
void writeRegister(const Case& c) {
    switch (c.unit) {
    case Unit::misc: dos::outportb(0x3C2, c.written); return;
    case Unit::attribute:
        dos::inportb(0x3DA);
        dos::outportb(0x3C0, static_cast<uint8_t>(c.index | 0x20));
        dos::outportb(0x3C0, c.written);
        return;
    default: {
        const uint16_t port = pc::unitInfo(c.unit).port;
        dos::outportb(port, c.index);
        dos::outportb(static_cast<uint16_t>(port + 1), c.written);
    }
    }
}

void PrintTo(const Case& c, std::ostream* out) {
    *out << pc::unitInfo(c.unit).prefix << ' ' << int{c.index} << " <- " << int{c.written};
}

std::string caseName(const testing::TestParamInfo<Case>& info) {
    char name[32];
    std::snprintf(name, sizeof name, "%s_%02X", pc::unitInfo(info.param.unit).prefix,
                  info.param.index);
    return name;
}

// Every register set in one frame; the snapshot of its end against the one before.
class EveryRegister : public testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite() {
        testsupport::quietMachine();
        testsupport::openGraphics();
        inspector = new pc::Inspector;
        inspector->watch(true);
        dos::delay(20);  // the frame before, whose registers the changes are counted from
        inspector->poll();
        for (const Case& c : cases) writeRegister(c);
        dos::delay(20);
        ASSERT_TRUE(inspector->poll());
    }
    static void TearDownTestSuite() { delete inspector; }
    static pc::RegisterValue reg(const Case& c) {
        return pc::unitRegisters(inspector->snapshot(), c.unit).at(c.index);
    }
    static pc::Inspector* inspector;
};
pc::Inspector* EveryRegister::inspector = nullptr;

TEST_P(EveryRegister, ReadsBackWithItsFields) {
    const Case& c = GetParam();
    const pc::RegisterValue r = reg(c);
    EXPECT_EQ(r.value, c.readBack);
    EXPECT_EQ(r.text, c.text);
}

TEST_P(EveryRegister, IsMarkedChangedWhenItIs) {
    const Case& c = GetParam();
    const pc::Snapshot& s = inspector->snapshot();
    ASSERT_TRUE(s.hasPrevious);
    const pc::RegisterValue r = reg(c);
    pc::Snapshot before = s;
    before.registers = s.previous;
    EXPECT_EQ(r.changed, pc::unitRegisters(before, c.unit).at(c.index).value != c.readBack);
}

// The register's object in the JSON, its fields in the documented order.
TEST_P(EveryRegister, IsInTheJson) {
    const Case& c = GetParam();
    const pc::RegisterValue r = reg(c);
    const std::string json = pc::snapshotJson(inspector->snapshot());
    const std::string unit = std::string("\"") + pc::unitInfo(c.unit).key + "\":{";
    const size_t unitAt = json.find(unit);
    ASSERT_NE(unitAt, std::string::npos) << unit;
    const std::string object = "{\"index\":" + std::to_string(c.index) + ",\"name\":\"" + r.name +
                               "\",\"value\":" + std::to_string(c.readBack) +
                               ",\"changed\":" + (r.changed ? "true" : "false") + ",\"text\":\"" +
                               c.text + "\"";
    const size_t at = json.find(object, unitAt);
    ASSERT_NE(at, std::string::npos) << object;
    const size_t nextUnit = json.find("\":{\"", unitAt + unit.size());
    EXPECT_TRUE(c.unit == Unit::crtc || at < nextUnit) << "in the unit's own object";
}

INSTANTIATE_TEST_SUITE_P(Snapshot, EveryRegister, testing::ValuesIn(cases), caseName);

}  // namespace
