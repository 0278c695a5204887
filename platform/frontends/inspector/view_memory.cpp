// The inspector's pictures: display memory in colour and plane by plane, as
// large as their boxes hold by a whole shrink, and the beam's place in the
// frame of dots and lines.
#include <algorithm>

#include "frontends/inspector/view_parts.h"
#include "inspect/register_fields.h"

namespace pc::view {

namespace {

constexpr uint32_t blankingColour = 0x303030, displayColour = 0x27416B, retraceColour = 0xC04040,
                   labelBackground = 0x000000;
constexpr int beamDot = 3;

// The least whole shrink at which display memory's picture fits the box.
int shrinkToFit(const Snapshot& s, int boxWidth, int boxHeight) {
    const int width = pictureRowBytes(s) * 8;
    const int height = (static_cast<int>(planeSize) + pictureRowBytes(s) - 1) / pictureRowBytes(s);
    return std::max({1, (width + boxWidth - 1) / boxWidth, (height + boxHeight - 1) / boxHeight});
}

void label(Picture& canvas, int x, int y, const std::string& text) {
    fill(canvas, {x, y, static_cast<int>(text.size()) * glyphWidth + 4, lineHeight},
         labelBackground);
    drawText(canvas, x + 2, y, text, textColour, {x, y, inspectorWidth, lineHeight});
}

}  // namespace

void drawMemory(Picture& canvas, const Snapshot& s) {
    drawHeading(canvas, rightX, memoryHeadingY,
                textf("Display memory, %d bytes a line: visible area yellow, split cyan, "
                      "cursor magenta",
                      pictureRowBytes(s)),
                rightWidth);
    if (s.planes.empty()) return;
    const int colourShrink = shrinkToFit(s, colourBox.w, colourBox.h);
    drawPicture(canvas, colourBox.x, colourBox.y, colourPicture(s, colourShrink), colourBox);
    label(canvas, colourBox.x, colourBox.y, textf("colour, 1/%d", colourShrink));
    const int planeShrink = shrinkToFit(s, planeBoxWidth, planeBoxHeight);
    for (int plane = 0; plane < 4; ++plane) {
        const Rect box{planeBoxX + plane % 2 * (planeBoxWidth + 8),
                       colourBox.y + plane / 2 * planeBoxHeight, planeBoxWidth, planeBoxHeight};
        drawPicture(canvas, box.x, box.y, planePicture(s, plane, planeShrink), box);
        label(canvas, box.x, box.y, textf("plane %d, 1/%d", plane, planeShrink));
    }
}

void drawBeam(Picture& canvas, const Snapshot& s) {
    const PictureTiming& t = s.timing;
    const VerticalCounts v = verticalCounts(s.registers);
    const FrameLatch& l = s.latch;
    drawHeading(canvas, rightX, beamHeadingY, "Beam and frame, accesses since the frame before",
                rightWidth);
    const bool retrace = s.inputStatus1 & inputStatus1::verticalRetrace;
    const bool disabled = s.inputStatus1 & inputStatus1::displayDisabled;
    const auto latch = [&](int plane) { return s.registers.latches >> (8 * plane) & 0xFF; };
    const std::string lines[] = {
        textf("beam: line %u, dot %u; Input Status 1: display %s%s", s.beam.line, s.beam.dot,
              disabled ? "disabled" : "enabled", retrace ? ", vertical retrace" : ""),
        textf("latched: start address 0x%04X, pixel panning %u", l.startAddress, l.pixelPanning),
        textf("line compare %u, display end %u, %u bytes a line", l.lineCompare, l.displayEnd,
              l.lineBytes),
        textf("scan lines a row %u; latches, plane 0 first: %02X %02X %02X %02X", l.scanLinesPerRow,
              latch(0), latch(1), latch(2), latch(3)),
        textf("%d x %d at %.2f Hz, %.3f kHz, dot clock %.3f MHz", t.width, t.height, t.frameHz,
              t.lineHz / 1e3, static_cast<double>(t.dotClockHz) / 1e6),
        textf("%d dots x %d lines; CRTC total %u, retrace %u, blanking %u", t.dotsPerLine,
              t.linesPerFrame, v.total, v.retraceStart, v.blankingStart),
        textf("display memory: %llu reads, %llu writes",
              static_cast<unsigned long long>(s.displayMemoryReads),
              static_cast<unsigned long long>(s.displayMemoryWrites)),
    };
    int y = beamTextArea.y;
    for (const std::string& line : lines) {
        drawText(canvas, beamTextArea.x, y, line, textColour, beamTextArea);
        y += lineHeight;
    }
    // The frame's dots and lines, shrunk by a whole factor to fit the box.
    const int scale = std::max({1, (t.dotsPerLine + beamPicture.w - 1) / beamPicture.w,
                                (t.linesPerFrame + beamPicture.h - 1) / beamPicture.h});
    const Rect b{beamPicture.x, beamPicture.y, t.dotsPerLine / scale, t.linesPerFrame / scale};
    fill(canvas, b, blankingColour);
    fill(canvas, {b.x, b.y, t.width / scale, (v.displayEnd + 1) / scale}, displayColour);
    fill(canvas, {b.x, b.y + v.retraceStart / scale, b.w, 1}, retraceColour);
    fill(canvas,
         {b.x + static_cast<int>(s.beam.dot) / scale - beamDot / 2,
          b.y + static_cast<int>(s.beam.line) / scale - beamDot / 2, beamDot, beamDot},
         markColour);
}

}  // namespace pc::view
