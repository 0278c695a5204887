// The one machine of the process, and the resets a power-on runs.
#include "machine/machine.h"

#include <vector>

#include "trace/trace.h"

namespace {

std::unique_ptr<pc::Machine> theMachine;

// Registered while the program's objects are initialised, before main.
std::vector<void (*)()>& powerOnResets() {
    static std::vector<void (*)()> resets;
    return resets;
}

}  // namespace

namespace pc {

Machine& machine() {
    if (!theMachine) replaceMachine();
    return *theMachine;
}

void replaceMachine() {
    theMachine.reset();
    theMachine = std::make_unique<Machine>();
    vgaReset(theMachine->vga);
    // By index: a reset may be registered while they run.
    const std::vector<void (*)()>& resets = powerOnResets();
    for (size_t i = 0; i < resets.size(); ++i) resets[i]();
}

void atPowerOn(void (*reset)()) { powerOnResets().push_back(reset); }

namespace {

// The counters and traces start again with every power-on.
[[maybe_unused]] const bool traceRegistered = (atPowerOn(resetTrace), true);

}  // namespace

}  // namespace pc
