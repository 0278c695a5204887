// A snapshot as bytes, for the web page: the program's module hands them to
// the page, and the page's reader of snapshots, a module of its own that the
// panel loads when it opens, makes the JSON and the pictures of them, so that
// a program's module holds none of that. Both modules come from one build,
// so the records go as they lie in memory, each list after its length.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "inspect/snapshot.h"

namespace pc {

std::vector<uint8_t> snapshotBytes(const Snapshot& s);
// The snapshot `bytes` hold; nullopt if they are not one of this build's
// (too short, too long, or a list's length past their end).
std::optional<Snapshot> snapshotFromBytes(std::span<const uint8_t> bytes);

}  // namespace pc
