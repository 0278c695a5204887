// The keys a script types at emulated times (VGAPC_KEYS) and the time limit
// (VGAPC_SECONDS), which types Esc and stops a program that has not ended a
// second later: the same in every front end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "frontends/scripts/key_script.h"

namespace pc {

struct SessionOptions;

class ScriptedKeys {
public:
    explicit ScriptedKeys(const SessionOptions& options);

    // Types the keys that are due at emulated time `now`; throws
    // ProgramStopped once the time limit's second of grace has passed.
    void typeDue(uint64_t now);

private:
    std::vector<ScriptedKey> keys_;  // in time order
    uint64_t stopAfterNs_;
    KeyStroke stopKey_;
    bool announceStop_;
    size_t nextKey_ = 0;
    bool stopKeyTyped_ = false;
};

}  // namespace pc
