// The entry of a DOS program on the emulated PC: a program's `main` hands
// its own entry point and its command line to `pc::run`, which switches the
// PC on, shows its screen as the VGAPC_* settings ask (a window, or headless
// with a recording) and runs the program.
//
//     int program() { ...; return 0; }
//     int main(int argc, char* argv[]) { return pc::run(program, argc, argv, "What it does."); }
#pragma once

#include <string>

namespace pc {

// The command line first: `--help` (or `-h`) prints the usage on stdout
// (`about`, one or two sentences on what the program does, then the VGAPC_*
// settings) and returns 0; any other argument is refused with one line on
// stderr and 2, since a program takes none. Then run(program).
int run(int (*program)(), int argc, char* argv[], const char* about);

// Checks every VGAPC_* setting, runs `program` on a freshly started PC and
// shuts the front end down after it. The run's exit status is the program's
// result (0 too when the user closed the window); 2 for a setting refused
// before the program ran, or a recording that could not be written; 3 when
// no window could be opened or its display was lost; 124 for a program still
// running a second after the time limit's Esc. SIGTERM, SIGINT and SIGHUP
// stop the program, complete the run's output, then end the process by
// that signal (at once for a second signal, or when the run has not ended
// 2 s after the first).
int run(int (*program)());

// The VGAPC_* settings that set up the PC, a line each, as run's --help
// lists them: for a tool with a command line of its own whose commands run
// a program through run.
std::string settingsHelp();

// For a host tool with messages of its own: `line` on stderr after the
// tool's name, as a run says what it refuses, a control character in it (a
// newline in an argument) written as an escape, so that it stays one line.
void tellUser(const std::string& line);

// For a host tool that calls the library itself, outside a run (pcxtool's
// info, png and buffer): switches the PC on as run does, with no front end
// and no screen, and keeps the console's output in the PC instead of echoing
// it to stdout, since the tool says what failed in its own words.
void powerOnWithoutScreen();

}  // namespace pc
