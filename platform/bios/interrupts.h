// The interrupts the PC serves, as its interrupt vector table has them after
// the BIOS and the mouse driver have installed their handlers.
#pragma once

#include <cstdint>

#include "dos.h"

namespace pc {

// Interrupt `number` with the registers given: 8 the timer's tick, 0x10 the
// video BIOS, 0x1A the BIOS's clock, 0x33 the mouse driver. One that nothing
// serves returns with the registers as they were.
void serveInterrupt(int number, dos::Regs& regs);

// Power-on: the timer's IRQ 0 reaches its handler through the same table.
void installInterruptVectors();

}  // namespace pc
