// A program for the inspector's window tests: mode 12h with every DAC entry
// a colour of its own (entry i: red i mod 64, green i / 4, blue 7i mod 64)
// and the palette registers leading colour c to DAC entry 16 + 3c, the
// sixteen colours in bars; it waits for a key, and any key ends it.
#include <array>
#include <cstdint>

#include "dos.h"
#include "program_entry.h"

namespace {

constexpr int entries = 256, colours = 16;

int showPalette() {
    dos::int86(0x10, 0x0012);
    std::array<uint8_t, 3 * entries> dac{};
    for (int i = 0; i < entries; ++i) {
        dac[3 * i] = static_cast<uint8_t>(i % 64);
        dac[3 * i + 1] = static_cast<uint8_t>(i / 4);
        dac[3 * i + 2] = static_cast<uint8_t>(7 * i % 64);
    }
    dos::int86(0x10, 0x1012, 0, entries, 0, dac.data());  // set the DAC block
    for (int c = 0; c < colours; ++c)
        dos::int86(0x10, 0x1000,
                   dos::word(static_cast<uint8_t>(16 + 3 * c), static_cast<uint8_t>(c)));
    // Bars of 40 pixels, 5 bytes, in colour c through the Map Mask.
    for (int c = 0; c < colours; ++c) {
        dos::outport(0x3C4, dos::word(static_cast<uint8_t>(c), 0x02));
        for (int y = 0; y < 480; ++y)
            for (int column = 5 * c; column < 5 * c + 5; ++column)
                dos::pokeb(0xA000, static_cast<uint16_t>(y * 80 + column), 0xFF);
    }
    dos::outport(0x3C4, 0x0F02);
    dos::printf("Press a key to end the program\n");
    dos::getch();
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    return pc::run(showPalette, argc, argv,
                   "Mode 12h with a DAC colour of its own in every entry and the palette\n"
                   "registers leading to entries 16, 19, ... 61; waits for a key.");
}
