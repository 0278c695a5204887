// The inspector's colours: each colour number's palette register, the DAC
// index it leads to and its colour, and the 256 DAC entries in rows of 16,
// those changed since the frame before outlined.
#include "frontends/inspector/view_parts.h"

namespace pc::view {

namespace {

constexpr const char* components[] = {"red", "green", "blue"};
constexpr int dacColumns = 16;
constexpr int dacRowsLabelled = 4;  // a label every 4 rows: 00, 40, 80, C0

bool dacChanged(const Snapshot& s, int index) {
    const auto i = static_cast<size_t>(index);
    return s.hasPrevious && s.registers.dac[i] != s.previous.dac[i];
}

// The ring of pixels round a swatch.
void ring(Picture& canvas, Rect swatch, int width, uint32_t colour) {
    for (int k = 1; k <= width; ++k)
        outline(canvas, {swatch.x - k, swatch.y - k, swatch.w + 2 * k, swatch.h + 2 * k}, colour);
}

void drawPalette(Picture& canvas, const Snapshot& s) {
    const Registers& r = s.registers;
    drawHeading(canvas, rightX, paletteHeadingY,
                textf("Palette: colour, register, DAC index. PEL mask 0x%02X; DAC writes %u %s, "
                      "reads %u %s",
                      r.pelMask, r.dacWriteIndex, components[r.dacWriteComponent % 3],
                      r.dacReadIndex, components[r.dacReadComponent % 3]),
                rightWidth);
    for (int c = 0; c < 16; ++c) {
        const auto i = static_cast<size_t>(c);
        const uint8_t dacIndex = s.colours.dacIndex[i];
        const bool changed =
            s.hasPrevious && (r.attribute[i] != s.previous.attribute[i] || dacChanged(s, dacIndex));
        const uint32_t colour = changed ? changedColour : textColour;
        const int x = rightX + c * paletteColumn;
        const Rect column{x, paletteRowsY, paletteColumn, 3 * lineHeight};
        drawText(canvas, x, paletteRowsY, textf("%d", c), dimColour, column);
        drawText(canvas, x, paletteRowsY + lineHeight, textf("%02X", r.attribute[i]), colour,
                 column);
        drawText(canvas, x, paletteRowsY + 2 * lineHeight, textf("\x1A%u", dacIndex), colour,
                 column);
        const Rect swatch = paletteSwatch(c);
        fill(canvas, swatch, s.colours.rgb[i]);
        if (changed) ring(canvas, swatch, 2, markColour);
    }
}

void drawDac(Picture& canvas, const Snapshot& s) {
    drawHeading(canvas, rightX, dacHeadingY, "DAC, changed outlined", 16 * dacPitch + 24);
    for (int row = 0; row < 256 / dacColumns; row += dacRowsLabelled)
        drawText(canvas, rightX, dacGridY + row * dacPitch, textf("%02X", row * dacColumns),
                 dimColour, {rightX, dacGridY, dacGridX - rightX, dacColumns * dacPitch});
    for (int i = 0; i < 256; ++i) {
        const Rect swatch = dacSwatch(i);
        fill(canvas, swatch, dacEntryRgb(s.registers.dac[static_cast<size_t>(i)]));
        if (dacChanged(s, i)) ring(canvas, swatch, 1, markColour);
    }
}

}  // namespace

void drawColours(Picture& canvas, const Snapshot& s) {
    drawPalette(canvas, s);
    drawDac(canvas, s);
}

}  // namespace pc::view

namespace pc {

Rect paletteSwatch(int colour) {
    return {view::rightX + colour * view::paletteColumn, view::swatchY, view::swatchWidth,
            view::swatchHeight};
}

Rect dacSwatch(int index) {
    constexpr int gap = 1;
    return {view::dacGridX + index % 16 * view::dacPitch + gap,
            view::dacGridY + index / 16 * view::dacPitch + gap, view::dacPitch - 2 * gap,
            view::dacPitch - 2 * gap};
}

}  // namespace pc
