// What the platform says to the user on the host: one line on stderr after
// the program's name, as command-line programs do ("tirlo: ...").
#pragma once

#include <string>
#include <string_view>

namespace pc {

// The line on stderr, whatever it holds: a control character in it (a
// newline in a setting's value) is written as an escape, so that it stays
// one line.
void tellUser(const std::string& line);

// Text from outside (a setting's value, an argument) as a message quotes
// it: in double quotes, its control characters as escapes (\n, \x01), and
// past quotedLimit bytes cut, saying how long it was.
inline constexpr size_t quotedLimit = 80;
std::string quoted(std::string_view text);

// The exit statuses of a run besides the program's own result.
namespace exitStatus {
inline constexpr int badSetting = 2;   // a VGAPC_* setting is malformed or its file unwritable
inline constexpr int badArgument = 2;  // an argument, of which a program takes none
inline constexpr int noDisplay = 3;    // no window could be opened, or its display was lost
inline constexpr int timeLimit = 124;  // still running a second after the time limit's Esc
}  // namespace exitStatus

}  // namespace pc
