// A text-mode screen as a DOS program of the era made one, through the video
// BIOS: mode 0x03's 80 x 25 cells of character and attribute, the sixteen
// foregrounds on the eight backgrounds, a blinking line (attribute bit 7),
// a font of the program's own loaded into plane 2 (a bold face made from the
// BIOS's glyphs, and a spinning top in four of its line-graphics characters)
// that attribute bit 3 selects, and the cursor made a block after a prompt.
#include <cstdint>
#include <cstring>
#include <vector>

#include "dos.h"
#include "guide_pictures.h"
#include "program_entry.h"

namespace {

constexpr int glyphRows = 16;

dos::Regs videoBios(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0,
                    const uint8_t* esbp = nullptr) {
    return dos::int86(0x10, ax, bx, cx, dx, nullptr, esbp);
}

// Write string, AL = 0: every character in `attribute`, the cursor left where it was.
void write(uint8_t row, uint8_t column, const char* text, uint8_t attribute) {
    videoBios(0x1300, attribute, static_cast<uint16_t>(std::strlen(text)), dos::word(row, column),
              reinterpret_cast<const uint8_t*>(text));
}

// The BIOS's 8 x 16 glyphs (AX = 0x1130, BH = 6: ES:BP at them), each row's
// dots widened one to the right: a bold face.
std::vector<uint8_t> boldFont() {
    const uint8_t* glyphs = videoBios(0x1130, 0x0600).esbp;
    std::vector<uint8_t> bold(256 * glyphRows);
    for (size_t i = 0; i < bold.size(); ++i)
        bold[i] = static_cast<uint8_t>(glyphs[i] | glyphs[i] >> 1);
    return bold;
}

// A spinning top 16 dots wide and 32 high, in the glyphs of characters
// 0xC0-0xC3 (top left, top right, bottom left, bottom right): a stem, a body
// widest two thirds of the way down, and a point. They are line-graphics
// characters, whose ninth dot repeats the eighth, so the halves join.
constexpr uint8_t topCharacter = 0xC0;

void drawTop(std::vector<uint8_t>& font) {
    for (int y = 0; y < 2 * glyphRows; ++y) {
        int half = 1;  // stem and point: two dots
        if (y >= 6 && y < 27) half = y < 20 ? 1 + (y - 6) * 7 / 14 : 8 - (y - 20);
        const uint16_t row = static_cast<uint16_t>(((1u << (2 * half)) - 1) << (8 - half));
        for (int side = 0; side < 2; ++side) {
            const int character = topCharacter + side + (y / glyphRows) * 2;
            font[static_cast<size_t>(character * glyphRows + y % glyphRows)] =
                static_cast<uint8_t>(side == 0 ? row >> 8 : row);
        }
    }
}

void colourTable() {
    write(2, 0,
          "The sixteen foregrounds (attribute bits 0-3) on the eight backgrounds (4-6):", 0x07);
    for (uint8_t background = 0; background < 8; ++background) {
        for (uint8_t foreground = 0; foreground < 16; ++foreground)
            write(static_cast<uint8_t>(3 + background), static_cast<uint8_t>(4 * foreground),
                  " Aa ", static_cast<uint8_t>(background << 4 | foreground));
    }
}

int textScreen() {
    videoBios(0x0003);  // a clear screen
    // Bright colours (attribute bit 3) in map 1, the program's own font;
    // the others in map 0, the BIOS's (AX = 0x1103: map A 1, map B 0).
    std::vector<uint8_t> font = boldFont();
    drawTop(font);
    videoBios(0x1100, dos::word(glyphRows, 1), 256, 0, font.data());
    videoBios(0x1103, 0x04);

    videoBios(0x0920, 0x1F, 80);  // row 0: blanks in white on blue
    write(0, 1, "A text screen through the video BIOS: mode 0x03, 80 x 25 cells", 0x1F);
    colourTable();
    write(12, 0, "This line blinks: attribute bit 7 with blink on (AX = 0x1003, BL = 1)", 0x8E);
    write(14, 0, "Bright colours show in the program's own bold font, loaded into map 1,", 0x0F);
    write(15, 0, "the dark ones in the BIOS's, map 0: attribute bit 3 chooses (AX = 0x1103).",
          0x07);
    write(16, 0, "Its characters 0xC0-0xC3 are a spinning top:", 0x0B);
    const uint8_t top[] = {topCharacter, 0x0C, topCharacter + 1, 0x0C};
    const uint8_t point[] = {topCharacter + 2, 0x0C, topCharacter + 3, 0x0C};
    videoBios(0x1302, 0, 2, dos::word(16, 46), top);
    videoBios(0x1302, 0, 2, dos::word(17, 46), point);

    write(19, 0, "The cursor, a block (AH = 0x01, CX = 0x0007), after the prompt:", 0x07);
    write(21, 0, "C:\\GUIDE>", 0x07);
    videoBios(0x0200, 0, 0, dos::word(23, 0));
    guide::sayAKeyEnds();
    videoBios(0x0100, 0, 0x0007);
    videoBios(0x0200, 0, 0, dos::word(21, 9));
    dos::getch();
    videoBios(0x0003);  // the BIOS's font and cursor again, the screen clear
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    return pc::run(textScreen, argc, argv,
                   "A text-mode screen through the video BIOS: colours, a blinking line, a font\n"
                   "of the program's own in plane 2 and the cursor. A key ends it.");
}
