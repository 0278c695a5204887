// The inspector's two lists: the registers of each unit, their fields' texts
// wrapped beside their names and values, and the frame's port writes; both
// drawn a window of lines at a time.
#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "frontends/inspector/view_parts.h"
#include "inspect/register_fields.h"
#include "machine/frames.h"

namespace pc::view {

namespace {

constexpr int markWidth = 3, textIndent = 6, scrollBarWidth = 4, scrollBarGap = 4;
constexpr size_t shortestTextColumn = 24;

// The fields' texts joined by ", " into lines of at most `width` characters;
// a field longer than a line is cut where the line ends.
std::vector<std::string> wrapFields(const std::vector<FieldValue>& fields, size_t width) {
    std::vector<std::string> lines{""};
    for (const FieldValue& f : fields) {
        std::string& last = lines.back();
        if (last.empty()) last = f.text;
        else if (last.size() + 2 + f.text.size() + 1 <= width) last += ", " + f.text;
        else {
            last += ",";
            lines.push_back(f.text);
        }
    }
    std::vector<std::string> cut;
    for (const std::string& line : lines)
        for (size_t at = 0; at < std::max<size_t>(line.size(), 1); at += width)
            cut.push_back(line.substr(at, width));
    return cut;
}

std::string unitHeading(const Snapshot& s, Unit unit) {
    const Registers& r = s.registers;
    std::string heading = unitInfo(unit).title;
    switch (unit) {
    case Unit::misc: break;
    case Unit::sequencer: heading += textf(", index 0x%02X", r.sequencerIndex); break;
    case Unit::graphics: heading += textf(", index 0x%02X", r.graphicsIndex); break;
    case Unit::attribute:
        heading +=
            textf(", index 0x%02X, palette %s, 0x3C0 takes %s next",
                  r.attributeIndex & AttributeController::registerBits,
                  r.attributeIndex & AttributeController::paletteAddressSource ? "on" : "off",
                  r.attributeDataNext ? "data" : "an index");
        break;
    case Unit::crtc: heading += textf(", index 0x%02X", r.crtcIndex); break;
    }
    return heading;
}

}  // namespace

std::string textf(const char* format, ...) {
    char text[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return text;
}

void drawHeading(Picture& canvas, int x, int y, const std::string& text, int width) {
    drawText(canvas, x, y, text, headingColour, {x, y, width, lineHeight});
}

void drawLines(Picture& canvas, Rect area, const std::vector<TextLine>& lines, int& top) {
    const int shown = area.h / lineHeight;
    const int count = static_cast<int>(lines.size());
    top = std::clamp(top, 0, std::max(0, count - shown));
    const Rect textArea{area.x, area.y, area.w - scrollBarWidth - scrollBarGap, area.h};
    for (int i = top; i < std::min(count, top + shown); ++i) {
        const TextLine& line = lines[static_cast<size_t>(i)];
        const int y = area.y + (i - top) * lineHeight;
        if (line.changed) fill(canvas, {area.x, y + 2, markWidth, lineHeight - 4}, changedColour);
        drawText(canvas, area.x + textIndent, y, line.text, line.colour, textArea);
    }
    if (count <= shown) return;
    const Rect track{area.x + area.w - scrollBarWidth, area.y, scrollBarWidth, area.h};
    fill(canvas, track, scrollColour);
    const int thumb = std::max(lineHeight / 2, area.h * shown / count);
    fill(canvas,
         {track.x, area.y + (area.h - thumb) * top / (count - shown), scrollBarWidth, thumb},
         textColour);
}

std::vector<TextLine> registerLines(const Snapshot& s, int columns) {
    std::vector<TextLine> lines;
    for (const Unit unit : units) {
        const std::vector<RegisterValue> registers = unitRegisters(s, unit);
        if (!lines.empty()) lines.push_back({});
        lines.push_back({unitHeading(s, unit), headingColour});
        int nameWidth = 0;
        for (const RegisterValue& r : registers)
            nameWidth = std::max(nameWidth, static_cast<int>(std::string_view(r.name).size()));
        for (const RegisterValue& r : registers) {
            const std::string label =
                unit == Unit::misc ? "" : textf("%s 0x%02X ", unitInfo(unit).prefix, r.index);
            std::string head = textf("%s%-*s 0x%02X ", label.c_str(), nameWidth, r.name, r.value);
            const size_t room = static_cast<size_t>(columns) - head.size();
            const bool beside = room >= shortestTextColumn;
            const std::string indent(beside ? head.size() : 4, ' ');
            const uint32_t colour = r.changed ? changedColour : textColour;
            if (!beside) lines.push_back({head, colour, r.changed});
            const auto texts = wrapFields(r.fields, beside ? room : columns - indent.size());
            for (size_t i = 0; i < texts.size(); ++i)
                lines.push_back({(i == 0 && beside ? head : indent) + texts[i], colour, r.changed});
        }
    }
    return lines;
}

std::vector<TextLine> portWriteLines(const Snapshot& s) {
    std::vector<TextLine> lines;
    lines.reserve(s.portWrites.size());
    for (const PortWrite& w : s.portWrites) {
        const BeamPosition at = beamAt(w.ns);
        lines.push_back({textf("%12.4f %4u %4u  %03X  %02X  %s%s", static_cast<double>(w.ns) / 1e6,
                               at.line, at.dot, w.port, w.value, portWriteTarget(w).c_str(),
                               w.interruptsMasked ? ", interrupts masked" : "")});
    }
    return lines;
}

}  // namespace pc::view
