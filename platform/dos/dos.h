// The DOS C runtime and the PC services a DOS program reaches: I/O ports,
// memory by segment and offset, software interrupts, keyboard, timing, the
// far and near heaps, the console and pseudo-random numbers.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dos {

// Port I/O. A 16-bit write is the low byte to `port` and the high byte to
// `port` + 1, as an 8-bit ISA adapter sees it.
uint8_t inportb(uint16_t port);
void outportb(uint16_t port, uint8_t value);
uint16_t inport(uint16_t port);
void outport(uint16_t port, uint16_t value);

// Memory by segment:offset. Segment 0x40 is the BIOS data area, 0xA000 display
// memory (through the adapter's read and write logic); other memory reads 0xFF.
uint8_t peekb(uint16_t segment, uint16_t offset);
uint16_t peek(uint16_t segment, uint16_t offset);
void pokeb(uint16_t segment, uint16_t offset, uint8_t value);
void poke(uint16_t segment, uint16_t offset, uint16_t value);

// The registers of a software interrupt. ES:DX and ES:BP, where a service
// takes or gives a far pointer, are host pointers here: ES:BP only ever points
// at bytes read (a string to write, a font to load, the BIOS's own fonts).
struct Regs {
    uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
    uint8_t* esdx = nullptr;
    const uint8_t* esbp = nullptr;
};
inline uint8_t hi(uint16_t r) { return static_cast<uint8_t>(r >> 8); }
inline uint8_t lo(uint16_t r) { return static_cast<uint8_t>(r); }
inline uint16_t word(uint8_t high, uint8_t low) { return static_cast<uint16_t>(high << 8 | low); }

// Interrupt 0x10 (video BIOS), 0x1A (the BIOS's clock: AH = 0 reads the
// ticks since midnight into CX:DX and the midnight flag into AL, AH = 1 sets
// them) and 0x33 (mouse driver). One the PC does not serve changes nothing.
void int86(int interrupt, Regs& regs);

// The same with the registers a service takes, the others 0; the registers
// as the service leaves them.
inline Regs int86(int interrupt, uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0,
                  uint8_t* esdx = nullptr, const uint8_t* esbp = nullptr) {
    Regs regs{ax, bx, cx, dx, esdx, esbp};
    int86(interrupt, regs);
    return regs;
}

// Interrupt masking (CLI / STI). There is nothing to mask on the host; the
// machine records it.
void disable();
void enable();

// Keyboard: a keystroke pending? Read one (extended keys as 0, then the scan code).
int kbhit();
int getch();

void delay(unsigned milliseconds);

// Heaps: null on failure. Near blocks are at most 65,535 bytes.
void* farmalloc(uint32_t bytes);
void farfree(void* block);
void* malloc(size_t bytes);
void* calloc(size_t count, size_t size);
void free(void* block);

// Console output; the format and its arguments are code page 866 bytes.
int printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A library's start-up: `reset` runs at every power-on of the PC, before a
// program starts, and gives the library's variables the values a program
// starts with (whatever they pointed into went with the earlier run).
void atPowerOn(void (*reset)());

// Seconds since the epoch by the PC's clock, which runs with emulated time
// from the host's time at power-on; rand yields 0 to 32,767.
long time(long* t);
void srand(unsigned seed);
int rand();
inline constexpr int randMax = 32767;

}  // namespace dos
