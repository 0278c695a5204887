// The DAC (RAMDAC): 256 colour registers of 6-bit red, green and blue behind
// 0x3C7-0x3C9, and the PEL mask at 0x3C6 that every pixel's index passes.
// Data goes red, green, blue in turn; after blue the index moves on (mod 256).
#include "vga/vga_units.h"

namespace pc {

namespace {

constexpr uint8_t componentBits = 0x3F;
constexpr uint8_t blue = 2;
constexpr uint8_t dacStateRead = 0x03;  // 0x3C7 read: bits 0-1 = 11 read mode, 00 write mode
constexpr uint8_t dacStateWrite = 0x00;

// True when the entry changed, which happens when its blue arrives.
bool writeData(Dac& dac, uint8_t value) {
    dac.pendingWrite[dac.writeComponent] = value & componentBits;
    if (dac.writeComponent < blue) {
        ++dac.writeComponent;
        return false;
    }
    const bool changed = dac.rgb[dac.writeIndex] != dac.pendingWrite;
    dac.rgb[dac.writeIndex] = dac.pendingWrite;
    ++dac.writeIndex;
    dac.writeComponent = 0;
    return changed;
}

uint8_t readData(Dac& dac) {
    const uint8_t value = dac.rgb[dac.readIndex][dac.readComponent];
    if (dac.readComponent < blue) {
        ++dac.readComponent;
    } else {
        ++dac.readIndex;
        dac.readComponent = 0;
    }
    return value;
}

}  // namespace

// The PEL mask and every entry reach the picture.
PictureChange dacOut(Dac& dac, uint16_t port, uint8_t value) {
    bool changed = false;
    switch (port) {
    case pelMaskPort: changed = storeRegister(dac.pelMask, value, 0xFF); break;
    case dacReadIndexPort:
        dac.readIndex = value;
        dac.readComponent = 0;
        dac.readMode = true;
        break;
    case dacWriteIndexPort:
        dac.writeIndex = value;
        dac.writeComponent = 0;
        dac.readMode = false;
        break;
    case dacDataPort: changed = writeData(dac, value); break;
    default: break;
    }
    return changed ? PictureChange::lines : PictureChange::none;
}

uint8_t dacIn(Dac& dac, uint16_t port) {
    switch (port) {
    case pelMaskPort: return dac.pelMask;
    case dacReadIndexPort: return dac.readMode ? dacStateRead : dacStateWrite;
    case dacWriteIndexPort: return dac.writeIndex;
    case dacDataPort: return readData(dac);
    default: return 0xFF;
    }
}

}  // namespace pc
