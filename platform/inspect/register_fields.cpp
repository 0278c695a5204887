// The register reference as tables: each register's name and its fields,
// each field its bits and how its value reads.
#include "inspect/register_fields.h"

#include <array>
#include <initializer_list>

namespace pc {

namespace {

// number: "name N"; bits: "name 01010101"; planes: one bit a plane, "name 0 2 3" or
// "name none"; choice: the name of the value, from `choices`.
enum class Kind : uint8_t { number, bits, planes, choice };

struct FieldLayout {
    const char* name;
    uint8_t mask;
    Kind kind = Kind::number;
    std::array<const char*, 4> choices{};
};

struct RegisterLayout {
    const char* name;
    std::initializer_list<FieldLayout> fields;
};

constexpr Kind choice = Kind::choice;

const RegisterLayout miscRegisters[] = {
    {"Miscellaneous Output",
     {{"I/O address", 0x01, choice, {"mono 0x3Bx", "colour 0x3Dx"}},
      {"display memory", 0x02, choice, {"disabled", "enabled"}},
      {"clock", 0x0C, choice, {"25 MHz", "28 MHz", "external 2", "external 3"}},
      {"odd/even page", 0x20, choice, {"low", "high"}},
      {"horizontal sync", 0x40, choice, {"positive", "negative"}},
      {"vertical sync", 0x80, choice, {"positive", "negative"}}}},
};

const RegisterLayout sequencerRegisters[] = {
    {"Reset",
     {{"asynchronous reset", 0x01, choice, {"resetting", "running"}},
      {"synchronous reset", 0x02, choice, {"resetting", "running"}}}},
    {"Clocking Mode",
     {{"character", 0x01, choice, {"9 dots", "8 dots"}},
      {"shift load", 0x04, choice, {"every character", "every second"}},
      {"dot clock", 0x08, choice, {"whole", "halved"}},
      {"shift 4", 0x10, choice, {"off", "on"}},
      {"screen", 0x20, choice, {"on", "off"}}}},
    {"Map Mask", {{"planes", 0x0F, Kind::planes}}},
    {"Character Map Select",
     {{"map B low", 0x03}, {"map A low", 0x0C}, {"map B high", 0x10}, {"map A high", 0x20}}},
    {"Memory Mode",
     {{"extended memory", 0x02, choice, {"64 KB", "256 KB"}},
      {"odd/even", 0x04, choice, {"on", "off"}},
      {"chain 4", 0x08, choice, {"off", "on"}}}},
};

const RegisterLayout graphicsRegisters[] = {
    {"Set/Reset", {{"planes", 0x0F, Kind::planes}}},
    {"Enable Set/Reset", {{"planes", 0x0F, Kind::planes}}},
    {"Color Compare", {{"colour", 0x0F}}},
    {"Data Rotate",
     {{"rotate", 0x07}, {"function", 0x18, choice, {"replace", "AND", "OR", "XOR"}}}},
    {"Read Map Select", {{"plane", 0x03}}},
    {"Graphics Mode",
     {{"write mode", 0x03},
      {"read mode", 0x08},
      {"host odd/even", 0x10, choice, {"off", "on"}},
      {"shift register", 0x60, choice, {"planar", "interleaved", "256 colours", "256 colours"}}}},
    {"Miscellaneous",
     {{"mode", 0x01, choice, {"text", "graphics"}},
      {"chain odd/even", 0x02, choice, {"off", "on"}},
      {"memory map", 0x0C, choice, {"A000 128 KB", "A000 64 KB", "B000 32 KB", "B800 32 KB"}}}},
    {"Color Don't Care", {{"planes", 0x0F, Kind::planes}}},
    {"Bit Mask", {{"bit mask", 0xFF, Kind::bits}}},
};

const RegisterLayout paletteRegister{"Palette", {{"colour", 0x3F}}};

const RegisterLayout attributeRegisters[] = {
    {"Mode Control",
     {{"mode", 0x01, choice, {"text", "graphics"}},
      {"display", 0x02, choice, {"colour", "monochrome"}},
      {"line graphics", 0x04, choice, {"off", "on"}},
      {"bit 7 of attributes", 0x08, choice, {"background intensity", "blink"}},
      {"panning below the line compare", 0x20, choice, {"on", "off"}},
      {"pixel", 0x40, choice, {"4 bits", "8 bits"}},
      {"DAC bits 5-4 from", 0x80, choice, {"palette", "colour select"}}}},
    {"Overscan Color", {{"DAC index", 0xFF}}},
    {"Color Plane Enable", {{"planes", 0x0F, Kind::planes}, {"video status mux", 0x30}}},
    {"Horizontal Pixel Panning", {{"pixels", 0x0F}}},
    {"Color Select", {{"DAC bits 5-4", 0x03}, {"DAC bits 7-6", 0x0C}}},
};

const RegisterLayout crtcRegisters[] = {
    {"Horizontal Total", {{"characters less 5", 0xFF}}},
    {"Horizontal Display End", {{"characters less 1", 0xFF}}},
    {"Start Horizontal Blanking", {{"character", 0xFF}}},
    {"End Horizontal Blanking",
     {{"end bits 4-0", 0x1F},
      {"display enable skew", 0x60},
      {"CR 0x10-0x11 read as", 0x80, choice, {"light pen", "retrace registers"}}}},
    {"Start Horizontal Retrace", {{"character", 0xFF}}},
    {"End Horizontal Retrace", {{"end", 0x1F}, {"skew", 0x60}, {"end blanking bit 5", 0x80}}},
    {"Vertical Total", {{"bits 7-0", 0xFF}}},
    {"Overflow",
     {{"total bit 8", 0x01},
      {"display end bit 8", 0x02},
      {"retrace start bit 8", 0x04},
      {"blanking start bit 8", 0x08},
      {"line compare bit 8", 0x10},
      {"total bit 9", 0x20},
      {"display end bit 9", 0x40},
      {"retrace start bit 9", 0x80}}},
    {"Preset Row Scan", {{"row scan", 0x1F}, {"byte panning", 0x60}}},
    {"Maximum Scan Line",
     {{"scan lines less 1", 0x1F},
      {"blanking start bit 9", 0x20},
      {"line compare bit 9", 0x40},
      {"double scan", 0x80, choice, {"off", "on"}}}},
    {"Cursor Start", {{"row", 0x1F}, {"cursor", 0x20, choice, {"on", "off"}}}},
    {"Cursor End", {{"row", 0x1F}, {"skew", 0x60}}},
    {"Start Address High", {{"bits 15-8", 0xFF}}},
    {"Start Address Low", {{"bits 7-0", 0xFF}}},
    {"Cursor Location High", {{"bits 15-8", 0xFF}}},
    {"Cursor Location Low", {{"bits 7-0", 0xFF}}},
    {"Vertical Retrace Start", {{"bits 7-0", 0xFF}}},
    {"Vertical Retrace End",
     {{"end", 0x0F},
      {"vertical interrupt", 0x10, choice, {"cleared", "held"}},
      {"vertical interrupt enable", 0x20, choice, {"on", "off"}},
      {"refresh cycles", 0x40, choice, {"3 a line", "5 a line"}},
      {"registers 0-7", 0x80, choice, {"writable", "protected"}}}},
    {"Vertical Display End", {{"bits 7-0", 0xFF}}},
    {"Offset", {{"words a line", 0xFF}}},
    {"Underline Location",
     {{"row", 0x1F},
      {"memory clock / 4", 0x20, choice, {"off", "on"}},
      {"addressing", 0x40, choice, {"by byte or word", "by double word"}}}},
    {"Start Vertical Blanking", {{"bits 7-0", 0xFF}}},
    {"End Vertical Blanking", {{"end", 0xFF}}},
    {"Mode Control",
     {{"address bit 13 from row scan bit 0", 0x01, choice, {"yes", "no"}},
      {"address bit 14 from row scan bit 1", 0x02, choice, {"yes", "no"}},
      {"line counter", 0x04, choice, {"every line", "every second line"}},
      {"memory clock / 2", 0x08, choice, {"off", "on"}},
      {"address wrap", 0x20, choice, {"bit 13", "bit 15"}},
      {"addressing", 0x40, choice, {"by word", "by byte"}},
      {"sync", 0x80, choice, {"off", "on"}}}},
    {"Line Compare", {{"bits 7-0", 0xFF}}},
};

constexpr UnitInfo unitInfos[] = {
    {"miscOutput", "Miscellaneous Output", "MISC", miscOutputWritePort},
    {"sequencer", "Sequencer", "SR", sequencerIndexPort},
    {"graphics", "Graphics Controller", "GC", graphicsIndexPort},
    {"attribute", "Attribute Controller", "AR", attributeAddressDataPort},
    {"crtc", "CRT controller", "CR", crtcIndexPort},
};

int lowestBit(uint8_t mask) {
    int shift = 0;
    while (!(mask >> shift & 1)) ++shift;
    return shift;
}

FieldValue decodeField(const FieldLayout& f, uint8_t reg) {
    const auto value = static_cast<uint8_t>((reg & f.mask) >> lowestBit(f.mask));
    std::string text = f.name;
    text += ' ';
    switch (f.kind) {
    case Kind::number: text += std::to_string(value); break;
    case Kind::bits:
        for (int bit = 7; bit >= 0; --bit) text += (value >> bit & 1) ? '1' : '0';
        break;
    case Kind::planes:
        if (value == 0) text += "none";
        for (int p = 0; p < 4; ++p)
            if (value >> p & 1) {
                if (text.back() != ' ') text += ' ';
                text += static_cast<char>('0' + p);
            }
        break;
    case Kind::choice: text += f.choices[value & 3]; break;
    }
    return {f.name, f.mask, value, text};
}

RegisterValue decodeRegister(Unit unit, uint8_t index, const RegisterLayout& layout, uint8_t value,
                             const uint8_t* previous) {
    RegisterValue r{unit, index, layout.name, value, previous && *previous != value, {}, {}};
    for (const FieldLayout& f : layout.fields) {
        r.fields.push_back(decodeField(f, value));
        r.text += (r.text.empty() ? "" : ", ") + r.fields.back().text;
    }
    return r;
}

template <size_t count>
std::vector<RegisterValue> decodeAll(Unit unit, const RegisterLayout (&layouts)[count],
                                     const std::array<uint8_t, count>& values,
                                     const std::array<uint8_t, count>* previous) {
    std::vector<RegisterValue> list;
    for (size_t i = 0; i < count; ++i)
        list.push_back(decodeRegister(unit, static_cast<uint8_t>(i), layouts[i], values[i],
                                      previous ? &(*previous)[i] : nullptr));
    return list;
}

const RegisterLayout& attributeLayout(uint8_t index) {
    return index < ar::paletteCount ? paletteRegister
                                    : attributeRegisters[index - ar::paletteCount];
}

std::string hexByte(unsigned value) {
    constexpr char digits[] = "0123456789ABCDEF";
    return std::string("0x") + digits[value >> 4 & 0xF] + digits[value & 0xF];
}

}  // namespace

const UnitInfo& unitInfo(Unit unit) { return unitInfos[static_cast<size_t>(unit)]; }

std::vector<RegisterValue> unitRegisters(const Snapshot& s, Unit unit) {
    const Registers& r = s.registers;
    const Registers* p = s.hasPrevious ? &s.previous : nullptr;
    switch (unit) {
    case Unit::misc: {
        const std::array<uint8_t, 1> value{r.miscOutput};
        const std::array<uint8_t, 1> before{p ? p->miscOutput : uint8_t{0}};
        return decodeAll(unit, miscRegisters, value, p ? &before : nullptr);
    }
    case Unit::sequencer:
        return decodeAll(unit, sequencerRegisters, r.sequencer, p ? &p->sequencer : nullptr);
    case Unit::graphics:
        return decodeAll(unit, graphicsRegisters, r.graphics, p ? &p->graphics : nullptr);
    case Unit::crtc: return decodeAll(unit, crtcRegisters, r.crtc, p ? &p->crtc : nullptr);
    case Unit::attribute: break;
    }
    std::vector<RegisterValue> list;
    for (uint8_t i = 0; i < ar::count; ++i) {
        RegisterValue v = decodeRegister(unit, i, attributeLayout(i), r.attribute[i],
                                         p ? &p->attribute[i] : nullptr);
        if (i < ar::paletteCount) v.name = "Palette";
        list.push_back(std::move(v));
    }
    return list;
}

std::string portWriteTarget(const PortWrite& w) {
    const auto named = [&](Unit unit) {
        const UnitInfo& info = unitInfo(unit);
        if (w.reg == noRegister) return std::string(info.prefix) + " index";
        const auto index = static_cast<uint8_t>(w.reg);
        std::string name;
        switch (unit) {
        case Unit::sequencer:
            if (index < sr::count) name = sequencerRegisters[index].name;
            break;
        case Unit::graphics:
            if (index < gc::count) name = graphicsRegisters[index].name;
            break;
        case Unit::attribute:
            if (index < ar::count) name = attributeLayout(index).name;
            break;
        case Unit::crtc:
            if (index < cr::count) name = crtcRegisters[index].name;
            break;
        case Unit::misc: break;
        }
        const std::string number =
            unit == Unit::attribute || unit == Unit::crtc ? hexByte(index) : std::to_string(index);
        return std::string(info.prefix) + " " + number + (name.empty() ? "" : " " + name);
    };
    switch (w.port) {
    case miscOutputWritePort: return "Miscellaneous Output";
    case sequencerIndexPort:
    case sequencerDataPort: return named(Unit::sequencer);
    case graphicsIndexPort:
    case graphicsDataPort: return named(Unit::graphics);
    case crtcIndexPort:
    case crtcDataPort: return named(Unit::crtc);
    case attributeAddressDataPort: return named(Unit::attribute);
    case pelMaskPort: return "PEL mask";
    case dacReadIndexPort: return "DAC read index";
    case dacWriteIndexPort: return "DAC write index";
    case dacDataPort: {
        constexpr const char* components[] = {"red", "green", "blue"};
        return "DAC " + std::to_string(w.reg) + " " + components[w.component % 3];
    }
    default: return "port " + hexByte(w.port >> 8) + hexByte(w.port & 0xFF).substr(2);
    }
}

VerticalCounts verticalCounts(const Registers& r) {
    const auto bit = [](uint8_t reg, uint8_t mask, int position) {
        return static_cast<uint16_t>((reg & mask) ? 1 << position : 0);
    };
    const uint8_t overflow = r.crtc[cr::overflow], maxScan = r.crtc[cr::maximumScanLine];
    const auto count = [](uint8_t low, uint16_t b8, uint16_t b9) {
        return static_cast<uint16_t>(low | b8 | b9);
    };
    return {
        static_cast<uint16_t>(
            count(r.crtc[cr::verticalTotal], bit(overflow, 0x01, 8), bit(overflow, 0x20, 9)) + 2),
        count(r.crtc[cr::verticalDisplayEnd], bit(overflow, 0x02, 8), bit(overflow, 0x40, 9)),
        count(r.crtc[cr::verticalRetraceStart], bit(overflow, 0x04, 8), bit(overflow, 0x80, 9)),
        count(r.crtc[cr::startVerticalBlanking], bit(overflow, 0x08, 8), bit(maxScan, 0x20, 9)),
        count(r.crtc[cr::lineCompare], bit(overflow, 0x10, 8), bit(maxScan, 0x40, 9)),
    };
}

}  // namespace pc
