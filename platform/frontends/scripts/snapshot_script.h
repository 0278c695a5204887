// The snapshots of the machine a run writes as JSON at emulated times, as
// the VGAPC_INSPECT setting names them: "500:start.json,2000:later.json".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pc {

struct ScriptedSnapshot {
    uint64_t ns;  // due at the end of the first frame's retrace at or after it
    std::string path;
};

// Entries "ms:FILE.json" in time order, each file named once (the name may
// not hold a comma); nullopt if malformed, with the entry at fault in `fault`.
std::optional<std::vector<ScriptedSnapshot>> parseSnapshotScript(const std::string& script,
                                                                 std::string& fault);

}  // namespace pc
