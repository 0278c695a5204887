// The inspector's picture, panel by panel, and what lies where in it.
#include "frontends/inspector/inspector_view.h"

#include <iterator>

#include "frontends/inspector/view_parts.h"
#include "inspect/register_fields.h"

namespace pc {

namespace {

constexpr const char* buttonNames[] = {"Pause", "Step", "Resume"};
constexpr const char* keysHint = "Ctrl+F11 pause or resume, Ctrl+F10 step, Ctrl+F12 close";

int textColumns(Rect area) { return (area.w - 16) / glyphWidth; }

void drawBar(Picture& canvas, const Snapshot& s, bool paused) {
    for (size_t i = 0; i < std::size(view::buttons); ++i) {
        const Rect& b = view::buttons[i];
        const bool pressed = paused && static_cast<InspectorButton>(i) == InspectorButton::pause;
        fill(canvas, b, pressed ? view::pressedColour : view::buttonColour);
        const std::string_view name = buttonNames[i];
        const int width = static_cast<int>(name.size()) * glyphWidth;
        drawText(canvas, b.x + (b.w - width) / 2, b.y + (b.h - glyphHeight) / 2, name,
                 view::markColour, b);
    }
    const Rect line{view::statusX, view::barTextY, inspectorWidth - view::statusX, glyphHeight};
    const int x =
        drawText(canvas, view::statusX, view::barTextY,
                 view::textf("frame %llu, %.3f ms: %s   ", static_cast<unsigned long long>(s.frame),
                             static_cast<double>(s.ns) / 1e6, paused ? "paused" : "running"),
                 paused ? view::changedColour : view::textColour, line);
    drawText(canvas, x, view::barTextY, keysHint, view::dimColour, line);
}

int changedRegisters(const Snapshot& s) {
    int changed = 0;
    for (const Unit unit : units)
        for (const RegisterValue& r : unitRegisters(s, unit)) changed += r.changed;
    return changed;
}

void drawLists(Picture& canvas, const Snapshot& s, InspectorViewState& state) {
    using namespace view;
    drawHeading(canvas, leftX, registersHeadingY,
                textf("Registers: %d changed since the frame before", changedRegisters(s)),
                leftWidth);
    drawLines(canvas, registersArea, registerLines(s, textColumns(registersArea)),
              state.registersTop);
    drawHeading(canvas, leftX, portWritesHeadingY,
                textf("Port writes since the frame before: %zu", s.portWrites.size()), leftWidth);
    drawText(canvas, leftX + 6, portWritesHeadingY + lineHeight,
             textf("%12s %4s %4s  port val  register", "ms", "line", "dot"), dimColour,
             {leftX, portWritesHeadingY + lineHeight, leftWidth, lineHeight});
    drawLines(canvas, portWritesArea, portWriteLines(s), state.portWritesTop);
}

}  // namespace

void drawInspector(Picture& canvas, const Snapshot& s, InspectorViewState& state) {
    if (canvas.width != inspectorWidth || canvas.height != inspectorHeight)
        canvas = blankPicture(inspectorWidth, inspectorHeight, view::background);
    else fill(canvas, {0, 0, inspectorWidth, inspectorHeight}, view::background);
    drawBar(canvas, s, state.paused);
    drawLists(canvas, s, state);
    view::drawColours(canvas, s);
    view::drawServices(canvas, s);
    view::drawMemory(canvas, s);
    view::drawBeam(canvas, s);
}

std::optional<InspectorButton> buttonAt(int x, int y) {
    for (size_t i = 0; i < std::size(view::buttons); ++i)
        if (view::buttons[i].contains(x, y)) return static_cast<InspectorButton>(i);
    return std::nullopt;
}

Rect buttonRect(InspectorButton button) { return view::buttons[static_cast<size_t>(button)]; }

std::optional<InspectorList> listAt(int x, int y) {
    if (view::registersArea.contains(x, y)) return InspectorList::registers;
    if (view::portWritesArea.contains(x, y)) return InspectorList::portWrites;
    return std::nullopt;
}

int listLinesShown(InspectorList list) {
    const Rect& area =
        list == InspectorList::registers ? view::registersArea : view::portWritesArea;
    return area.h / view::lineHeight;
}

}  // namespace pc
