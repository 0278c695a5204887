// The inspector view's parts, each drawing one panel of the layout below:
// two columns under a bar of buttons, the lists on the left, the colours,
// display memory and the rest on the right.
#pragma once

#include <string>
#include <vector>

#include "frontends/inspector/canvas.h"
#include "frontends/inspector/inspector_view.h"

namespace pc::view {

inline constexpr uint32_t background = 0x1C1C1C, textColour = 0xD0D0D0, headingColour = 0xFFD866,
                          changedColour = 0xFF7A5C, dimColour = 0x8A8A8A, buttonColour = 0x4A4A4A,
                          pressedColour = 0x2F6FB0, markColour = 0xFFFFFF, scrollColour = 0x5A5A5A;

inline constexpr int lineHeight = glyphHeight;

// The bar: the clock's buttons, then the frame.
inline constexpr Rect buttons[] = {{8, 5, 72, 22}, {88, 5, 72, 22}, {168, 5, 72, 22}};
inline constexpr int statusX = 256, barTextY = 8;

// The left column: the registers, then the port writes under their
// heading and the columns' names.
inline constexpr int leftX = 8, leftWidth = 576;
inline constexpr int registersHeadingY = 36;
inline constexpr Rect registersArea{leftX, 56, leftWidth, 34 * lineHeight};
inline constexpr int portWritesHeadingY = 608;
inline constexpr Rect portWritesArea{leftX, 640, leftWidth, 19 * lineHeight};

// The right column: the palette, the DAC and beside it the BIOS, the
// keyboard and the mouse; display memory; the beam and the frame.
inline constexpr int rightX = 600, rightWidth = 672;
inline constexpr int paletteHeadingY = 36, paletteRowsY = 56, paletteColumn = 42;
inline constexpr int swatchY = 106, swatchWidth = 36, swatchHeight = 24;
inline constexpr int dacHeadingY = 140, dacGridX = rightX + 24, dacGridY = 160, dacPitch = 12;
inline constexpr Rect servicesArea{dacGridX + 16 * dacPitch + 16, dacHeadingY, 440,
                                   13 * lineHeight};
inline constexpr int memoryHeadingY = 360;
inline constexpr Rect colourBox{rightX, 380, 320, 410};
inline constexpr int planeBoxX = rightX + 328, planeBoxWidth = 160, planeBoxHeight = 205;
inline constexpr int beamHeadingY = 800;
inline constexpr Rect beamTextArea{rightX, 816, 504, 8 * lineHeight};
inline constexpr Rect beamPicture{rightX + 512, 816, 160,
                                  105};  // the box of a frame's dots and lines

// The areas each part clears before it draws.
inline constexpr Rect barArea{0, 0, inspectorWidth, 32};
inline constexpr Rect registersPanel{0, 32, rightX - 8, 572};
inline constexpr Rect portWritesPanel{0, 604, rightX - 8, inspectorHeight - 604};
inline constexpr Rect palettePanel{rightX - 8, 32, inspectorWidth - rightX + 8, 106};
inline constexpr Rect dacPanel{rightX - 8, 138, servicesArea.x - rightX, 218};
inline constexpr Rect servicesPanel{servicesArea.x - 8, 138, inspectorWidth - servicesArea.x + 8,
                                    218};
inline constexpr Rect memoryPanel{rightX - 8, 356, inspectorWidth - rightX + 8, 440};
inline constexpr Rect beamPanel{rightX - 8, 796, inspectorWidth - rightX + 8, 164};

// A line of a list, and whether it is marked as changed.
struct TextLine {
    std::string text;
    uint32_t colour = textColour;
    bool changed = false;
};

// printf into a string.
std::string textf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Lines [top, top + as many as `area` holds) of `lines`, a changed one with a
// mark at its left, and a scroll bar at the right edge when not all fit.
// `top` is first kept within the list.
void drawLines(Picture& canvas, Rect area, const std::vector<TextLine>& lines, int& top);
void drawHeading(Picture& canvas, int x, int y, const std::string& text, int width);

std::vector<TextLine> registerLines(const Snapshot& s, int columns);
std::vector<TextLine> portWriteLines(const Snapshot& s);

void drawColours(Picture& canvas, const Snapshot& s);
void drawMemory(Picture& canvas, const Snapshot& s);
void drawServices(Picture& canvas, const Snapshot& s);
void drawBeam(Picture& canvas, const Snapshot& s);

}  // namespace pc::view
