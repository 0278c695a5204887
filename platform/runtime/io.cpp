// What a DOS program reaches of the PC's hardware: I/O ports, memory by
// segment and offset, software interrupts and interrupt masking, and the
// power-on resets of a program's libraries.
#include <cstdint>

#include "bios/interrupts.h"
#include "dos.h"
#include "machine/bus.h"
#include "machine/machine.h"
#include "trace/trace.h"

namespace dos {

uint8_t inportb(uint16_t port) { return pc::portIn(port); }
void outportb(uint16_t port, uint8_t value) { pc::portOut(port, value); }
uint16_t inport(uint16_t port) { return pc::portInWord(port); }
void outport(uint16_t port, uint16_t value) { pc::portOutWord(port, value); }

uint8_t peekb(uint16_t segment, uint16_t offset) { return pc::memoryRead(segment, offset); }
uint16_t peek(uint16_t segment, uint16_t offset) { return pc::memoryReadWord(segment, offset); }
void pokeb(uint16_t segment, uint16_t offset, uint8_t value) {
    pc::memoryWrite(segment, offset, value);
}
void poke(uint16_t segment, uint16_t offset, uint16_t value) {
    pc::memoryWriteWord(segment, offset, value);
}

void int86(int interrupt, Regs& regs) { pc::serveInterrupt(interrupt, regs); }

void disable() {
    pc::machine().interruptsEnabled = false;
    ++pc::trace().interruptMaskCount;
}

void enable() { pc::unmaskInterrupts(pc::machine()); }

void atPowerOn(void (*reset)()) { pc::atPowerOn(reset); }

}  // namespace dos
