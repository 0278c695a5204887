// A PC switched on for a tool that calls the library outside a run, the
// same on the host and in the web page.
#include "bios/power_on.h"
#include "program_entry.h"
#include "runtime/console.h"

namespace pc {

void powerOnWithoutScreen() {
    resetMachine();
    console().echoToHost = false;
}

}  // namespace pc
