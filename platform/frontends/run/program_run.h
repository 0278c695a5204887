// The run's end when it cannot go back through the program.
#pragma once

namespace pc {

// The front end finished (its recording closed, its display no more used),
// the statistics written, the console's output flushed; then the process
// ends with `status`, running nothing else that could touch the display.
[[noreturn]] void endRunAtOnce(int status);

}  // namespace pc
