// The inspector's picture, panel by panel, and what lies where in it.
#include "frontends/inspector/inspector_view.h"

#include <initializer_list>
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

void drawRegisters(Picture& canvas, const Snapshot& s, InspectorViewState& state) {
    using namespace view;
    drawHeading(canvas, leftX, registersHeadingY,
                textf("Registers: %d changed since the frame before", changedRegisters(s)),
                leftWidth);
    drawLines(canvas, registersArea, registerLines(s, textColumns(registersArea)),
              state.registersTop);
}

void drawPortWrites(Picture& canvas, const Snapshot& s, InspectorViewState& state) {
    using namespace view;
    drawHeading(canvas, leftX, portWritesHeadingY,
                textf("Port writes since the frame before: %zu", s.portWrites.size()), leftWidth);
    drawText(canvas, leftX + 6, portWritesHeadingY + lineHeight,
             textf("%12s %4s %4s  port val  register", "ms", "line", "dot"), dimColour,
             {leftX, portWritesHeadingY + lineHeight, leftWidth, lineHeight});
    drawLines(canvas, portWritesArea, portWriteLines(s), state.portWritesTop);
}

bool sameMouse(const Mouse& a, const Mouse& b) {
    const MousePointer &p = a.pointer, &q = b.pointer;
    return a.installed == b.installed && a.x == b.x && a.y == b.y && a.buttons == b.buttons &&
           a.cursorLevel == b.cursorLevel && a.minX == b.minX && a.maxX == b.maxX &&
           a.minY == b.minY && a.maxY == b.maxY && p.hotX == q.hotX && p.hotY == q.hotY &&
           p.drawn == q.drawn && p.left == q.left && p.top == q.top;
}

}  // namespace

void drawInspector(Picture& canvas, const Snapshot& s, InspectorViewState& state, unsigned parts) {
    using namespace view;
    if (canvas.width != inspectorWidth || canvas.height != inspectorHeight) {
        canvas = blankPicture(inspectorWidth, inspectorHeight, background);
        parts = allParts;
    }
    const auto part = [&](InspectorPart p, std::initializer_list<Rect> areas) {
        if (!(parts & p)) return false;
        for (const Rect& area : areas) fill(canvas, area, background);
        return true;
    };
    if (part(barPart, {barArea})) drawBar(canvas, s, state.paused);
    if (part(registersPart, {registersPanel})) drawRegisters(canvas, s, state);
    if (part(portWritesPart, {portWritesPanel})) drawPortWrites(canvas, s, state);
    if (part(coloursPart, {palettePanel, dacPanel})) drawColours(canvas, s);
    if (part(servicesPart, {servicesPanel})) drawServices(canvas, s);
    if (part(memoryPart, {memoryPanel})) drawMemory(canvas, s);
    if (part(beamPart, {beamPanel})) drawBeam(canvas, s);
}

// The bar and the beam change with every frame; the rest with what it shows.
unsigned changedParts(const Snapshot& before, const Snapshot& now) {
    unsigned parts = barPart | beamPart;
    const bool registers = now.registers != before.registers ||
                           now.hasPrevious != before.hasPrevious || now.previous != before.previous;
    if (registers) parts |= registersPart | coloursPart;
    if (!now.portWrites.empty() || !before.portWrites.empty()) parts |= portWritesPart;
    if (registers || now.planes != before.planes || !(now.latch == before.latch) ||
        now.colours.rgb != before.colours.rgb)
        parts |= memoryPart;
    if (now.biosData != before.biosData || now.keyboardBuffer != before.keyboardBuffer ||
        !sameMouse(now.mouse, before.mouse))
        parts |= servicesPart;
    return parts;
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
