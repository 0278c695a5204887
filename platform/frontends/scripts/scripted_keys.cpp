// Scripted keys and the time limit.
#include "frontends/scripts/scripted_keys.h"

#include <algorithm>
#include <string>

#include "bios/keyboard.h"
#include "frontends/run/host_message.h"
#include "frontends/run/session_options.h"
#include "machine/front_end.h"

namespace {

// How long a program has to end after the stop key before it is stopped.
constexpr uint64_t stopGraceNs = 1'000'000'000;
constexpr uint64_t nsPerSecond = 1'000'000'000;

}  // namespace

namespace pc {

ScriptedKeys::ScriptedKeys(const SessionOptions& options)
    : keys_(options.keys),
      stopAfterNs_(options.stopAfterNs),
      stopKey_(options.stopKey),
      announceStop_(options.announceStop) {
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const ScriptedKey& a, const ScriptedKey& b) { return a.ns < b.ns; });
}

void ScriptedKeys::typeDue(uint64_t now) {
    for (; nextKey_ < keys_.size() && keys_[nextKey_].ns <= now; ++nextKey_)
        pushKey(keys_[nextKey_].key.scanCode, keys_[nextKey_].key.ascii);
    if (stopAfterNs_ == 0 || now < stopAfterNs_) return;
    if (!stopKeyTyped_) {
        stopKeyTyped_ = true;
        pushKey(stopKey_.scanCode, stopKey_.ascii);
        if (announceStop_)
            tellUser("Esc typed at " + std::to_string(stopAfterNs_ / nsPerSecond) +
                     " s of emulated time, the limit of a run without VGAPC_SECONDS");
    }
    if (now < stopAfterNs_ + stopGraceNs) return;
    tellUser("stopped: still running a second after the time limit's Esc");
    throw ProgramStopped{exitStatus::timeLimit};
}

}  // namespace pc
