// A snapshot as JSON, its fields described in docs/inspector.md: what the
// VGAPC_INSPECT setting writes, the window's inspector saves beside its
// screenshots and the web page's panel shows.
#pragma once

#include <string>

#include "inspect/snapshot.h"

namespace pc {

std::string snapshotJson(const Snapshot& s);

// 0x00RRGGBB as "#rrggbb".
std::string rgbText(uint32_t rgb);

}  // namespace pc
