// The snapshots of the machine a run writes at emulated times, as JSON or as
// the window's inspector draws them, as the VGAPC_INSPECT setting names
// them: "500:start.json,2000:later.png".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pc {

struct ScriptedSnapshot {
    uint64_t ns;  // due at the end of the first frame's retrace at or after it
    std::string path;
    bool picture = false;  // a PNG of the inspector, not JSON
};

// Entries "ms:FILE.json" or "ms:FILE.png" in time order, each file named once (the name may
// not hold a comma); nullopt if malformed, with the entry at fault in `fault`.
std::optional<std::vector<ScriptedSnapshot>> parseSnapshotScript(const std::string& script,
                                                                 std::string& fault);

}  // namespace pc
