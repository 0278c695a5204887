// The inspector's services: the BIOS data area's video and timer fields, the
// keystrokes waiting in the keyboard buffer, and the mouse driver.
#include "bios/keyboard.h"
#include "frontends/inspector/view_parts.h"

namespace pc::view {

namespace {

constexpr size_t keysALine = 10;

std::vector<TextLine> serviceLines(const Snapshot& s) {
    const BiosFields b = biosFields(s.biosData);
    const auto& cursor = b.cursorPositions[b.activePage % b.cursorPositions.size()];
    std::vector<TextLine> lines{
        {"BIOS data area", headingColour},
        {textf("mode 0x%02X, %u columns, %u rows of %u lines", b.videoMode, b.columns,
               b.rowsMinusOne + 1u, b.characterHeight)},
        {textf("page %u at %u, %u bytes a page, CRTC at 0x%03X", b.activePage, b.pageOffset,
               b.pageSize, b.crtcPort)},
        {textf("cursor at column %u row %u, rows %u-%u, control 0x%02X", cursor[0], cursor[1],
               b.cursorStartRow, b.cursorEndRow, b.videoControl)},
        {textf("timer %u ticks, midnight %u", b.timerTicks, b.midnight)},
        {textf("Keyboard buffer: %zu of %zu", s.keyboardBuffer.size(), Keyboard::capacity),
         headingColour},
    };
    for (size_t first = 0; first < s.keyboardBuffer.size(); first += keysALine) {
        std::string keys;
        for (size_t i = first; i < std::min(s.keyboardBuffer.size(), first + keysALine); ++i)
            keys += textf("%04X ", s.keyboardBuffer[i]);
        lines.push_back({keys});
    }
    const Mouse& m = s.mouse;
    const MousePointer& p = m.pointer;
    lines.push_back({"Mouse driver", headingColour});
    if (!m.installed) {
        lines.push_back({"not installed"});
        return lines;
    }
    lines.push_back(
        {textf("at %d, %d, buttons %u, cursor level %d", m.x, m.y, m.buttons, m.cursorLevel)});
    lines.push_back({textf("range %d-%d x %d-%d, hot spot %d, %d", m.minX, m.maxX, m.minY, m.maxY,
                           p.hotX, p.hotY)});
    lines.push_back({p.drawn ? textf("pointer drawn at %d, %d", p.left, p.top)
                             : std::string("pointer not drawn")});
    return lines;
}

}  // namespace

void drawServices(Picture& canvas, const Snapshot& s) {
    int y = servicesArea.y;
    for (const TextLine& line : serviceLines(s)) {
        drawText(canvas, servicesArea.x, y, line.text, line.colour, servicesArea);
        y += lineHeight;
    }
}

}  // namespace pc::view
