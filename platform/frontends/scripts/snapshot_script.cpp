// Snapshot scripts.
#include "frontends/scripts/snapshot_script.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "frontends/run/host_message.h"
#include "frontends/scripts/key_script.h"

namespace {

bool endsWith(std::string_view path, std::string_view suffix) {
    if (path.size() <= suffix.size()) return false;
    return std::equal(suffix.begin(), suffix.end(), path.end() - suffix.size(), [](char a, char b) {
        return a == std::tolower(static_cast<unsigned char>(b));
    });
}

}  // namespace

namespace pc {

std::optional<std::vector<ScriptedSnapshot>> parseSnapshotScript(const std::string& script,
                                                                 std::string& fault) {
    std::vector<ScriptedSnapshot> snapshots;
    size_t begin = 0;
    while (begin <= script.size()) {
        const size_t comma = std::min(script.find(',', begin), script.size());
        const std::string entry = script.substr(begin, comma - begin);
        begin = comma + 1;
        const size_t colon = entry.find(':');
        const std::optional<uint64_t> ns =
            colon == std::string::npos ? std::nullopt : scriptNs(entry.substr(0, colon));
        const std::string path = colon == std::string::npos ? "" : entry.substr(colon + 1);
        const bool picture = endsWith(path, ".png");
        if (!ns || !(picture || endsWith(path, ".json"))) {
            fault = "not " + quoted(entry);
            return std::nullopt;
        }
        if (!snapshots.empty() && *ns < snapshots.back().ns) {
            fault = quoted(entry) + " is earlier than the snapshot before it";
            return std::nullopt;
        }
        const auto same = [&](const ScriptedSnapshot& s) { return s.path == path; };
        if (std::any_of(snapshots.begin(), snapshots.end(), same)) {
            fault = quoted(path) + " is named twice";
            return std::nullopt;
        }
        snapshots.push_back({*ns, path, picture});
    }
    return snapshots;
}

}  // namespace pc
