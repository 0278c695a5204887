// The PC's buses as every part of the PC reaches them, the program, the
// runtime, the graphics library and the BIOS alike: I/O ports and memory by
// segment and offset. Each access to the adapter takes its time on the bus
// of the machine (costs.h), and one that changes what the monitor shows is
// shown from the line the beam reaches next.
#pragma once

#include <cstdint>

namespace pc {

uint8_t portIn(uint16_t port);
void portOut(uint16_t port, uint8_t value);

// Segment 0x40 is the BIOS data area, 0xA000 display memory (through the
// adapter's read and write logic); other memory reads 0xFF.
uint8_t memoryRead(uint16_t segment, uint16_t offset);
void memoryWrite(uint16_t segment, uint16_t offset, uint8_t value);

// A run of `count` bytes from `offset` on, each read and then written with
// the next of `values`: the accesses of a driver's loop that loads the
// latches before each write, byte by byte at their times, in one call.
void memoryReadThenWrite(uint16_t segment, uint16_t offset, const uint8_t* values, int count);

// A 16-bit access is two byte accesses, low byte first, as an 8-bit ISA
// adapter sees it: a port write sends the low byte to `port`, the high byte
// to `port` + 1.
uint16_t portInWord(uint16_t port);
void portOutWord(uint16_t port, uint16_t value);
uint16_t memoryReadWord(uint16_t segment, uint16_t offset);
void memoryWriteWord(uint16_t segment, uint16_t offset, uint16_t value);

// A register of the adapter behind an index port and the data port after it
// (Sequencer 0x3C4, Graphics Controller 0x3CE, CRT controller 0x3D4): the
// index and the value in one 16-bit write, index first, as the BIOS and the
// drivers write them.
void writeIndexed(uint16_t indexPort, uint8_t index, uint8_t value);
void writeSequencer(uint8_t index, uint8_t value);
void writeGraphics(uint8_t index, uint8_t value);

}  // namespace pc
