// Graphics Controller set-up for colour writes, the DAC colour registers
// through the video BIOS, and palette fades paced by the vertical retrace.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "bgi.h"
#include "dos.h"
#include "messages.h"
#include "palette.h"
#include "vga_ports.h"

namespace grlibpcx {

namespace {

constexpr int16_t minSteps = 1;
constexpr int16_t maxSteps = 63;
constexpr int fractionBits = 4;  // the fade runs in sixteenths of a DAC unit
constexpr int16_t unit = 1 << fractionBits;

// Colour c shows the DAC register named by attribute palette register c.
void setPaletteColour(uint8_t c, uint8_t red, uint8_t green, uint8_t blue) {
    const dos::Regs palette = dos::int86(videoInterrupt, 0x1007, c);
    dos::int86(videoInterrupt, 0x1010, dos::hi(palette.bx), dos::word(green, blue),
               dos::word(red, 0));
}

// The DAC registers the palette's colours show, lowest to highest. A palette
// of size 0 shows none.
bool paletteRange(int16_t& beg, int16_t& num) {
    bgi::palettetype palette;
    bgi::getpalette(&palette);
    const int size = std::min<int>(palette.size, bgi::MAXCOLORS + 1);
    if (size == 0) return false;
    const auto [lowest, highest] = std::minmax_element(palette.colors, palette.colors + size);
    beg = *lowest;
    num = static_cast<int16_t>(*highest - *lowest + 1);
    return true;
}

int16_t reportNoMemory() {
    dos::printf("\n%s", noMemoryText);  // the fades' message has a newline before it
    return 1;
}

}  // namespace

void openScreen(uint8_t col) {
    writeGraphics(gcSetReset, col);
    writeGraphics(gcEnableSetReset, 0x0F);
    writeGraphics(gcDataRotate, static_cast<uint8_t>(op * 8));
}

void closeScreen() {
    writeGraphics(gcBitMask, 0xFF);
    writeGraphics(gcEnableSetReset, 0x00);
    writeGraphics(gcDataRotate, static_cast<uint8_t>(op));
}

void resetWrites() {
    op = 0;
    openScreen(1);
    closeScreen();
}

void setOverscan(int8_t i) {
    dos::int86(videoInterrupt, 0x1001, dos::word(static_cast<uint8_t>(i), 0));
}

void getColor(int8_t* colorBuf, int16_t fir, int16_t num) {
    dos::int86(videoInterrupt, 0x1017, static_cast<uint16_t>(fir), static_cast<uint16_t>(num), 0,
               reinterpret_cast<uint8_t*>(colorBuf));
}

void setColor256(const int8_t* colorBuf, int16_t fir, int16_t num) {
    waitRetraceStart(inputStatus1Port());
    // Service 0x1012 only reads the table.
    dos::int86(videoInterrupt, 0x1012, static_cast<uint16_t>(fir), static_cast<uint16_t>(num), 0,
               reinterpret_cast<uint8_t*>(const_cast<int8_t*>(colorBuf)));
}

void setColor(const uint8_t* colorBuf) {
    for (uint8_t c = 0; c < 16; ++c) {
        const uint8_t* rgb = colorBuf + 3 * c;
        setPaletteColour(c, rgb[0] >> 2, rgb[1] >> 2, rgb[2] >> 2);
    }
}

void setColorOne(int8_t num, int8_t red, int8_t green, int8_t blue) {
    setPaletteColour(static_cast<uint8_t>(num), static_cast<uint8_t>(red),
                     static_cast<uint8_t>(green), static_cast<uint8_t>(blue));
}

int16_t screenPal(const int8_t* col, const int8_t* colOld, int16_t st, int16_t beg, int16_t num) {
    st = std::clamp(st, minSteps, maxSteps);
    const int16_t n = static_cast<int16_t>(3 * num);
    // The work arrays, one element per component: the DAC table loaded at each
    // step (col1), and the increment per step and the running value, both in
    // sixteenths of a DAC unit (col2, col3).
    auto* stepTable = static_cast<int8_t*>(dos::calloc(n, sizeof(int8_t)));
    auto* increment = static_cast<int16_t*>(dos::calloc(n, sizeof(int16_t)));
    auto* running = static_cast<int16_t*>(dos::calloc(n, sizeof(int16_t)));
    if (!stepTable || !increment || !running) {
        dos::free(stepTable);
        dos::free(increment);
        dos::free(running);
        return reportNoMemory();
    }
    for (int16_t i = 0; i < n; ++i) {
        running[i] = static_cast<int16_t>(colOld[i] * unit);
        const auto difference = static_cast<int16_t>((col[i] - colOld[i]) * unit);
        increment[i] = static_cast<int16_t>(difference / st);  // truncates toward zero
    }
    for (int16_t step = 0; step < st; ++step) {
        for (int16_t i = 0; i < n; ++i) {
            running[i] = static_cast<int16_t>(running[i] + increment[i]);
            stepTable[i] = static_cast<int8_t>(running[i] >> fractionBits);
            // Never beyond the target; an increment truncated to 0 counts as
            // rising, so a falling component then takes its target at once.
            if ((increment[i] >= 0 && col[i] < stepTable[i]) ||
                (increment[i] < 0 && col[i] > stepTable[i]))
                stepTable[i] = col[i];
        }
        setColor256(stepTable, beg, num);
    }
    setColor256(col, beg, num);
    dos::free(stepTable);
    dos::free(increment);
    dos::free(running);
    return 0;
}

int16_t screenOn(const int8_t* col, int16_t st) {
    int16_t beg = 0, num = 0;
    if (!paletteRange(beg, num)) return 0;
    auto* colOld = static_cast<int8_t*>(dos::malloc(3 * num));
    if (!colOld) return reportNoMemory();
    std::memset(colOld, 0, 3 * num);
    const int16_t result = screenPal(col, colOld, st, beg, num);
    dos::free(colOld);
    return result;
}

int16_t screenOff(int16_t st) {
    int16_t beg = 0, num = 0;
    if (!paletteRange(beg, num)) return 0;
    auto* col = static_cast<int8_t*>(dos::malloc(3 * num));
    auto* colOld = static_cast<int8_t*>(dos::malloc(3 * num));
    if (!col || !colOld) {
        dos::free(col);
        dos::free(colOld);
        return reportNoMemory();
    }
    getColor(colOld, beg, num);
    std::memset(col, 0, 3 * num);
    const int16_t result = screenPal(col, colOld, st, beg, num);
    dos::free(col);
    dos::free(colOld);
    return result;
}

}  // namespace grlibpcx
