// The adapter's registers by name, decoded into their fields, as the VGA's
// register reference describes them: the one decoder every view of a
// snapshot uses (the JSON, the window's inspector, the web page's panel
// through the JSON).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "inspect/snapshot.h"

namespace pc {

// The units in the order the views list them.
enum class Unit : uint8_t { misc, sequencer, graphics, attribute, crtc };
inline constexpr Unit units[] = {Unit::misc, Unit::sequencer, Unit::graphics, Unit::attribute,
                                 Unit::crtc};

struct UnitInfo {
    const char* key;     // "sequencer": the JSON's name
    const char* title;   // "Sequencer"
    const char* prefix;  // "SR": how a register of the unit is written, "SR 2"
    uint16_t port;       // its index port (or, for Miscellaneous Output, its write port)
};
const UnitInfo& unitInfo(Unit unit);

// One field of a register: its bits, its value, and how it reads.
struct FieldValue {
    const char* name;
    uint8_t mask;
    uint8_t value;     // the bits shifted down
    std::string text;  // "write mode 2", "planes 0 1 2 3", "function XOR"
};

struct RegisterValue {
    Unit unit;
    uint8_t index;
    const char* name;  // "Graphics Mode"
    uint8_t value;
    bool changed;  // since the snapshot before
    std::vector<FieldValue> fields;
    std::string text;  // the fields' texts joined: "write mode 2, read mode 0, ..."
};

// Every register of `unit` as the snapshot has it, in index order.
std::vector<RegisterValue> unitRegisters(const Snapshot& s, Unit unit);

// "GC 5 Graphics Mode", "AR 0x13 Horizontal Pixel Panning", "DAC 12 green",
// "GC index": what a traced port write reached.
std::string portWriteTarget(const PortWrite& w);

// The vertical counts of the CRT controller with their overflow bits: scan
// lines a frame (Vertical Total + 2), the last line displayed, where the
// retrace and the blanking start, and the Line Compare.
struct VerticalCounts {
    uint16_t total, displayEnd, retraceStart, blankingStart, lineCompare;
};
VerticalCounts verticalCounts(const Registers& r);

}  // namespace pc
