// Display memory as pictures, from a snapshot that holds it: all 64 KB of
// the planes laid out at the CRT controller's line width, as the colour
// picture they make through the palette and the DAC and each plane on its
// own, with the visible area, the part below a split and the cursor marked.
// The window's inspector and the web page's panel show these.
#pragma once

#include <cstdint>
#include <vector>

#include "inspect/snapshot.h"

namespace pc {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;  // 0x00RRGGBB, rows from the top
};

// Colours of the marks drawn round what the screen shows.
inline constexpr uint32_t visibleMark = 0xFFFF55, splitMark = 0x55FFFF, cursorMark = 0xFF55FF;

// Bytes a row of the pictures: the latched line width, or 80 where it is 0.
int pictureRowBytes(const Snapshot& s);

// Every pixel of display memory in colour (from the palette registers and
// the DAC as they stand), each `shrink` x `shrink` block of pixels one pixel
// of their average colour, with the marks; empty without display memory.
Picture colourPicture(const Snapshot& s, int shrink);

// Plane `plane`, white where a bit is set, each `shrink` x `shrink` block of
// pixels one pixel whose brightness is the share of bits set in it; marked
// as the colour picture is.
Picture planePicture(const Snapshot& s, int plane, int shrink);

}  // namespace pc
