// The snapshot's JSON: one object, its fields in the order docs/inspector.md
// lists them.
#include "inspect/snapshot_json.h"

#include <cstdio>

#include "bios/keyboard.h"
#include "inspect/json_writer.h"
#include "inspect/register_fields.h"
#include "machine/frames.h"

namespace pc {

namespace {

void writeRegisters(JsonWriter& j, const std::vector<RegisterValue>& registers) {
    j.key("registers").beginArray();
    for (const RegisterValue& r : registers) {
        j.beginObject().key("index").value(unsigned{r.index}).key("name").value(r.name);
        j.key("value").value(unsigned{r.value}).key("changed").value(r.changed);
        j.key("text").value(r.text).key("fields").beginArray();
        for (const FieldValue& f : r.fields)
            j.beginObject()
                .key("name")
                .value(f.name)
                .key("mask")
                .value(unsigned{f.mask})
                .key("value")
                .value(unsigned{f.value})
                .endObject();
        j.endArray().endObject();
    }
    j.endArray();
}

void writeUnits(JsonWriter& j, const Snapshot& s) {
    const Registers& r = s.registers;
    for (const Unit unit : units) {
        j.key(unitInfo(unit).key).beginObject();
        switch (unit) {
        case Unit::misc: break;
        case Unit::sequencer: j.key("index").value(unsigned{r.sequencerIndex}); break;
        case Unit::graphics: j.key("index").value(unsigned{r.graphicsIndex}); break;
        case Unit::attribute:
            j.key("index").value(
                static_cast<unsigned>(r.attributeIndex & AttributeController::registerBits));
            j.key("paletteAddressSource")
                .value((r.attributeIndex & AttributeController::paletteAddressSource) != 0);
            j.key("flipFlop").value(r.attributeDataNext ? "data" : "index");
            break;
        case Unit::crtc: j.key("index").value(unsigned{r.crtcIndex}); break;
        }
        writeRegisters(j, unitRegisters(s, unit));
        j.endObject();
    }
}

void writeBeamAndFrame(JsonWriter& j, const Snapshot& s) {
    j.key("beam").beginObject();
    j.key("line").value(s.beam.line).key("dot").value(s.beam.dot);
    j.key("displayDisabled").value((s.inputStatus1 & inputStatus1::displayDisabled) != 0);
    j.key("verticalRetrace").value((s.inputStatus1 & inputStatus1::verticalRetrace) != 0);
    j.endObject();
    const PictureTiming& t = s.timing;
    j.key("picture").beginObject();
    j.key("width").value(t.width).key("height").value(t.height);
    j.key("dotsPerLine").value(t.dotsPerLine).key("linesPerFrame").value(t.linesPerFrame);
    j.key("dotClockHz").value(t.dotClockHz).key("lineHz").value(t.lineHz);
    j.key("frameHz").value(t.frameHz).endObject();
    const FrameLatch& l = s.latch;
    j.key("latched").beginObject();
    j.key("startAddress").value(unsigned{l.startAddress});
    j.key("pixelPanning").value(unsigned{l.pixelPanning});
    j.key("lineCompare").value(unsigned{l.lineCompare});
    j.key("displayEnd").value(unsigned{l.displayEnd});
    j.key("lineBytes").value(unsigned{l.lineBytes});
    j.key("scanLinesPerRow").value(unsigned{l.scanLinesPerRow}).endObject();
    const VerticalCounts v = verticalCounts(s.registers);
    j.key("vertical").beginObject();
    j.key("total").value(unsigned{v.total}).key("displayEnd").value(unsigned{v.displayEnd});
    j.key("retraceStart").value(unsigned{v.retraceStart});
    j.key("blankingStart").value(unsigned{v.blankingStart});
    j.key("lineCompare").value(unsigned{v.lineCompare}).endObject();
}

void writeColours(JsonWriter& j, const Snapshot& s) {
    const Registers& r = s.registers;
    j.key("latches").beginArray();
    for (int p = 0; p < 4; ++p) j.value(unsigned{r.latches >> (8 * p) & 0xFF});
    j.endArray();
    j.key("dac").beginObject();
    j.key("pelMask")
        .value(unsigned{r.pelMask})
        .key("state")
        .value(r.dacReadMode ? "read" : "write");
    j.key("writeIndex").value(unsigned{r.dacWriteIndex});
    j.key("writeComponent").value(unsigned{r.dacWriteComponent});
    j.key("readIndex").value(unsigned{r.dacReadIndex});
    j.key("readComponent").value(unsigned{r.dacReadComponent});
    j.key("colours").beginArray();
    for (const auto& c : r.dac)
        j.beginArray().value(unsigned{c[0]}).value(unsigned{c[1]}).value(unsigned{c[2]}).endArray();
    j.endArray().key("rgb").beginArray();
    for (const auto& c : r.dac) j.value(rgbText(dacEntryRgb(c)));
    j.endArray().key("changed").beginArray();
    if (s.hasPrevious)
        for (unsigned i = 0; i < r.dac.size(); ++i)
            if (r.dac[i] != s.previous.dac[i]) j.value(i);
    j.endArray().endObject();
    j.key("palette").beginArray();
    for (unsigned c = 0; c < ar::paletteCount; ++c)
        j.beginObject()
            .key("colour")
            .value(c)
            .key("register")
            .value(unsigned{r.attribute[c]})
            .key("dacIndex")
            .value(unsigned{s.colours.dacIndex[c]})
            .key("rgb")
            .value(rgbText(s.colours.rgb[c]))
            .endObject();
    j.endArray();
    j.key("border").beginObject().key("dacIndex").value(unsigned{s.colours.borderDacIndex});
    j.key("rgb").value(rgbText(s.colours.borderRgb)).endObject();
}

void writeBios(JsonWriter& j, const Snapshot& s) {
    const BiosFields b = biosFields(s.biosData);
    j.key("biosData").beginObject();
    j.key("videoMode").value(unsigned{b.videoMode}).key("columns").value(unsigned{b.columns});
    j.key("pageSize").value(unsigned{b.pageSize}).key("pageOffset").value(unsigned{b.pageOffset});
    j.key("cursorPositions").beginArray();
    for (const auto& [column, row] : b.cursorPositions)
        j.beginArray().value(unsigned{column}).value(unsigned{row}).endArray();
    j.endArray();
    j.key("cursorStartRow").value(unsigned{b.cursorStartRow});
    j.key("cursorEndRow").value(unsigned{b.cursorEndRow});
    j.key("activePage").value(unsigned{b.activePage});
    j.key("crtcPort").value(unsigned{b.crtcPort});
    j.key("rowsMinusOne").value(unsigned{b.rowsMinusOne});
    j.key("characterHeight").value(unsigned{b.characterHeight});
    j.key("videoControl").value(unsigned{b.videoControl});
    j.key("timerTicks").value(uint64_t{b.timerTicks});
    j.key("midnight").value(unsigned{b.midnight}).endObject();
    j.key("keyboard")
        .beginObject()
        .key("capacity")
        .value(static_cast<unsigned>(Keyboard::capacity));
    j.key("buffer").beginArray();
    for (const uint16_t key : s.keyboardBuffer)
        j.beginObject()
            .key("scanCode")
            .value(static_cast<unsigned>(key >> 8))
            .key("ascii")
            .value(unsigned{key & 0xFFu})
            .endObject();
    j.endArray().endObject();
}

void writeMouse(JsonWriter& j, const Mouse& m) {
    j.key("mouse").beginObject();
    j.key("installed").value(m.installed).key("x").value(int{m.x}).key("y").value(int{m.y});
    j.key("buttons").value(unsigned{m.buttons}).key("cursorLevel").value(int{m.cursorLevel});
    j.key("range").beginObject().key("minX").value(int{m.minX}).key("maxX").value(int{m.maxX});
    j.key("minY").value(int{m.minY}).key("maxY").value(int{m.maxY}).endObject();
    const MousePointer& p = m.pointer;
    j.key("pointer").beginObject().key("hotX").value(int{p.hotX}).key("hotY").value(int{p.hotY});
    j.key("drawn").value(p.drawn).key("left").value(p.left).key("top").value(p.top);
    for (const auto& [name, mask] :
         {std::pair{"screenMask", &p.screenMask}, std::pair{"cursorMask", &p.cursorMask}}) {
        j.key(name).beginArray();
        for (const uint16_t row : *mask) j.value(unsigned{row});
        j.endArray();
    }
    j.endObject().endObject();
}

void writeTraffic(JsonWriter& j, const Snapshot& s) {
    j.key("portWrites").beginArray();
    for (const PortWrite& w : s.portWrites) {
        const BeamPosition at = beamAt(w.ns);
        j.beginObject().key("ns").value(w.ns).key("frame").value(at.frame);
        j.key("line").value(at.line).key("dot").value(at.dot);
        j.key("port").value(unsigned{w.port}).key("value").value(unsigned{w.value});
        j.key("register").value(portWriteTarget(w));
        j.key("interruptsMasked").value(w.interruptsMasked).endObject();
    }
    j.endArray();
    j.key("displayMemory").beginObject().key("reads").value(s.displayMemoryReads);
    j.key("writes").value(s.displayMemoryWrites).endObject();
}

}  // namespace

std::string rgbText(uint32_t rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", rgb & 0xFFFFFFu);
    return text;
}

std::string snapshotJson(const Snapshot& s) {
    JsonWriter j;
    j.beginObject();
    j.key("frame").value(s.frame).key("ns").value(s.ns);
    j.key("ms").value(static_cast<double>(s.ns) / 1e6);
    writeBeamAndFrame(j, s);
    writeUnits(j, s);
    writeColours(j, s);
    writeBios(j, s);
    writeMouse(j, s.mouse);
    writeTraffic(j, s);
    j.endObject();
    return j.text() + "\n";
}

}  // namespace pc
