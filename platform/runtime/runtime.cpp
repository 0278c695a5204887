// The C runtime's state, which every power-on sets back.
#include "runtime/runtime.h"

#include "machine/machine.h"

namespace pc {

Runtime& runtime() { return powerOnState<Runtime>(); }

}  // namespace pc
