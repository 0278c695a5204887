// Keystrokes typed by a script at given emulated times, as the VGAPC_KEYS
// setting writes them: "1500:space,3000:esc".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bios/key_layout.h"

namespace pc {

struct ScriptedKey {
    uint64_t ns;  // emulated time at which the key is typed
    KeyStroke key;
};

// The latest emulated time a script may name, about 31 years: later times
// would not fit beside the clock's own sums.
inline constexpr uint64_t latestScriptNs = 1'000'000'000'000'000'000;

// The emulated time of a script's entry, its milliseconds as digits only;
// nullopt for anything else or a time past latestScriptNs.
std::optional<uint64_t> scriptNs(std::string_view milliseconds);

// "1500:space,3000:esc": keys at emulated milliseconds in time order, each a
// name that keyStrokeNamed knows; nullopt if malformed or out of order, with
// what is wrong, naming the entry at fault, in `fault` when given.
std::optional<std::vector<ScriptedKey>> parseKeyScript(const std::string& script,
                                                       std::string* fault = nullptr);

}  // namespace pc
