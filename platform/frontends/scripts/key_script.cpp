// Key scripts.
#include "frontends/scripts/key_script.h"

#include <algorithm>
#include <string_view>

#include "frontends/run/host_message.h"

namespace {

constexpr uint64_t nsPerMs = 1'000'000;

// `before` "entry" `after`, the entry as a message quotes a value.
std::string aboutEntry(const char* before, std::string_view entry, const char* after) {
    return before + pc::quoted(entry) + after;
}

}  // namespace

namespace pc {

std::optional<uint64_t> scriptNs(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    uint64_t ms = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        ms = ms * 10 + static_cast<uint64_t>(c - '0');
        if (ms > latestScriptNs / nsPerMs) return std::nullopt;
    }
    return ms * nsPerMs;
}

std::optional<std::vector<ScriptedKey>> parseKeyScript(const std::string& script,
                                                       std::string* fault) {
    std::vector<ScriptedKey> keys;
    size_t begin = 0;
    while (begin <= script.size()) {
        const size_t comma = std::min(script.find(',', begin), script.size());
        const std::string_view entry = std::string_view(script).substr(begin, comma - begin);
        begin = comma + 1;
        const size_t colon = entry.find(':');
        const std::optional<uint64_t> ns =
            colon == std::string_view::npos ? std::nullopt : scriptNs(entry.substr(0, colon));
        const std::optional<KeyStroke> key =
            ns ? keyStrokeNamed(entry.substr(colon + 1)) : std::nullopt;
        if (!key) {
            if (fault) *fault = aboutEntry("not ", entry, "");
            return std::nullopt;
        }
        // Keys are typed in the order written, so a script out of order is a slip.
        if (!keys.empty() && *ns < keys.back().ns) {
            if (fault) *fault = aboutEntry("", entry, " is earlier than the key before it");
            return std::nullopt;
        }
        keys.push_back({*ns, *key});
    }
    return keys;
}

}  // namespace pc
