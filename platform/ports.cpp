// What a DOS program reaches of the PC's hardware: I/O ports, memory by
// segment and offset, software interrupts and interrupt masking.
#include <cstdint>

#include "dos.h"
#include "machine.h"
#include "mouse_driver.h"
#include "timing.h"
#include "video_bios.h"

namespace {

// An ISA I/O read of the adapter takes about a microsecond.
constexpr uint64_t ioReadNs = 1'000;

constexpr uint16_t biosDataSegment = 0x0040;
constexpr uint16_t displaySegment = 0xA000;

bool isVisibleRegisterPort(uint16_t port) {
    switch (port) {
    case pc::attributeAddressDataPort:
    case pc::pelMaskPort:
    case pc::dacWriteIndexPort:
    case pc::dacDataPort:
    case pc::crtcIndexPort:
    case pc::crtcDataPort:
    case pc::miscOutputWritePort:
        return true;
    default:
        return false;
    }
}

// Polling the retrace: a read of Input Status 1 that follows another one
// which returned the same value skips ahead to the next vertical event, so a
// waiting loop sees every change of the vertical state without spinning.
uint8_t readInputStatus1() {
    pc::Machine& m = pc::machine();
    if (m.statusPolling && pc::inputStatus1At(m.ns) == m.lastStatus)
        pc::advanceTo(pc::nextVerticalEvent(m.ns));
    pc::advance(ioReadNs);
    const uint8_t status = pc::inputStatus1At(m.ns);
    m.statusPolling = true;
    m.lastStatus = status;
    return pc::vgaIn(m.vga, pc::inputStatus1Port, status);
}

void endStatusPoll() { pc::machine().statusPolling = false; }

}  // namespace

namespace dos {

uint8_t inportb(uint16_t port) {
    if (port == pc::inputStatus1Port) return readInputStatus1();
    endStatusPoll();
    pc::Machine& m = pc::machine();
    return pc::vgaIn(m.vga, port, pc::inputStatus1At(m.ns));
}

void outportb(uint16_t port, uint8_t value) {
    endStatusPoll();
    pc::Machine& m = pc::machine();
    if (m.tracing) m.portTrace.push_back({m.ns, port, value});
    pc::vgaOut(m.vga, port, value);
    if (isVisibleRegisterPort(port)) pc::markDisplayDirty();
}

uint16_t inport(uint16_t port) {
    const uint8_t low = inportb(port);
    return word(inportb(static_cast<uint16_t>(port + 1)), low);
}

void outport(uint16_t port, uint16_t value) {
    outportb(port, lo(value));
    outportb(static_cast<uint16_t>(port + 1), hi(value));
}

uint8_t peekb(uint16_t segment, uint16_t offset) {
    pc::Machine& m = pc::machine();
    if (segment == biosDataSegment && offset < m.biosData.size()) return m.biosData[offset];
    if (segment == displaySegment) return pc::vgaReadMemory(m.vga, offset);
    return 0xFF;  // nothing else of the PC's memory is modelled
}

uint16_t peek(uint16_t segment, uint16_t offset) {
    const uint8_t low = peekb(segment, offset);
    return word(peekb(segment, static_cast<uint16_t>(offset + 1)), low);
}

void pokeb(uint16_t segment, uint16_t offset, uint8_t value) {
    pc::Machine& m = pc::machine();
    if (segment == biosDataSegment && offset < m.biosData.size()) {
        m.biosData[offset] = value;
    } else if (segment == displaySegment) {
        pc::vgaWriteMemory(m.vga, offset, value);
        pc::markDisplayMemoryDirty(offset);
    }
}

void poke(uint16_t segment, uint16_t offset, uint16_t value) {
    pokeb(segment, offset, lo(value));
    pokeb(segment, static_cast<uint16_t>(offset + 1), hi(value));
}

void int86(int interrupt, Regs& regs) {
    endStatusPoll();
    if (interrupt == 0x10) pc::videoBios(regs);
    else if (interrupt == 0x33) pc::mouseDriver(regs);
}

void disable() {
    pc::Machine& m = pc::machine();
    m.interruptsEnabled = false;
    ++m.interruptMaskCount;
}

void enable() { pc::machine().interruptsEnabled = true; }

}  // namespace dos
