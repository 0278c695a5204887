// What the platform says to the user on the host: one line on stderr after
// the program's name, as command-line programs do ("tirlo: ...").
#pragma once

#include <string>

namespace pc {

void tellUser(const std::string& line);

// The exit statuses of a run besides the program's own result.
namespace exitStatus {
inline constexpr int badSetting = 2;   // a VGAPC_* setting is malformed or its file unwritable
inline constexpr int badArgument = 2;  // an argument, of which a program takes none
inline constexpr int noDisplay = 3;    // no window could be opened, or its display was lost
inline constexpr int timeLimit = 124;  // still running a second after the time limit's Esc
}  // namespace exitStatus

}  // namespace pc
