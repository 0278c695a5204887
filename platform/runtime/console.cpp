// Console output. The program writes code page 866 bytes; the machine keeps
// them as written and shows them on the host's terminal as UTF-8, and they go
// to the PC's screen as DOS's console sends them, through the video BIOS's
// teletype.
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>

#include "bios/video_bios.h"
#include "dos.h"
#include "machine/machine.h"
#include "runtime/console.h"
#include "vga/memory_map.h"

namespace {

// Code page 866, bytes 0x80-0xFF: Cyrillic letters, box drawing and a few signs.
constexpr char16_t cp866High[128] = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B,
    0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433,
    0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B,
    0x044C, 0x044D, 0x044E, 0x044F, 0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0};

// DOS's console driver writes each byte through the teletype (interrupt
// 0x10, AH = 0x0E) with BL = 7, so in graphics modes in light grey, on the
// active page. The C runtime's text streams write LF as CR LF; DOS's
// console puts out a tab as spaces to the next column of eight.
constexpr uint8_t consoleColour = 0x07, tabStop = 8;
constexpr char lineFeed = '\n', carriageReturn = '\r', tab = '\t';

void teletype(uint8_t character) {
    const uint8_t page = dos::peekb(pc::biosDataSegment, pc::bdaActivePage);
    dos::int86(0x10, dos::word(0x0E, character), dos::word(page, consoleColour));
}

void toScreen(const std::string& bytes) {
    for (const char byte : bytes) {
        if (byte == lineFeed) {
            teletype(carriageReturn);
            teletype(lineFeed);
        } else if (byte == tab) {
            const uint8_t page = dos::peekb(pc::biosDataSegment, pc::bdaActivePage);
            const uint8_t column = dos::lo(dos::int86(0x10, 0x0300, dos::word(page, 0)).dx);
            for (int spaces = tabStop - column % tabStop; spaces > 0; --spaces) teletype(' ');
        } else {
            teletype(static_cast<uint8_t>(byte));
        }
    }
}

void appendUtf8(std::string& out, char16_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

namespace pc {

Console& console() { return powerOnState<Console>(); }

std::string cp866ToUtf8(const std::string& bytes) {
    std::string out;
    for (unsigned char b : bytes) appendUtf8(out, b < 0x80 ? char16_t{b} : cp866High[b - 0x80]);
    return out;
}

}  // namespace pc

namespace dos {

int printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length < 0) {
        va_end(args);
        return length;
    }
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    va_end(args);
    text.resize(static_cast<size_t>(length));

    pc::Console& console = pc::console();
    console.bytes += text;
    if (console.echoToHost) {
        const std::string utf8 = pc::cp866ToUtf8(text);
        std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    }
    toScreen(text);
    return length;
}

}  // namespace dos
