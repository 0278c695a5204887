// The 128-byte PCX header: read byte by byte into PCXheader, checked against
// the rules the decoders need, its 16-colour palette handed out.
#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "pcx_reader.h"

namespace grlibpcx {

static_assert(sizeof(PCXheader) == pcxHeaderSize, "the PCX header is 128 bytes");

namespace {

int16_t word(const uint8_t* b) { return static_cast<int16_t>(b[0] | b[1] << 8); }
int8_t byte(const uint8_t* b) { return static_cast<int8_t>(b[0]); }

// Consecutive little-endian words from b on into `fields`.
void words(const uint8_t* b, std::initializer_list<int16_t*> fields) {
    for (int16_t* field : fields) {
        *field = word(b);
        b += 2;
    }
}

void parseHeader(const uint8_t* b, PCXheader* h) {
    h->manuf = byte(b + 0);
    h->hard = byte(b + 1);
    h->encod = byte(b + 2);
    h->bitpx = byte(b + 3);
    words(b + 4, {&h->x1, &h->y1, &h->x2, &h->y2, &h->hres, &h->vres});
    std::memcpy(h->clrma, b + 16, sizeof h->clrma);
    h->vmode = byte(b + 64);
    h->nplanes = byte(b + 65);
    words(b + 66, {&h->bplin, &h->palinfo, &h->shres, &h->svres});
    for (size_t i = 0; i < sizeof h->xtra; ++i) h->xtra[i] = byte(b + 74 + i);
}

// The first rule the fields break.
PcxHeaderRule fieldRule(const PCXheader& h) {
    if (h.encod > 1) return pcxNotRunLength;
    if (h.bitpx < 1 || h.bitpx > 2) return pcxPixelBits;
    if (h.nplanes < 0 || h.nplanes > 4) return pcxPlaneCount;
    return pcxHeaderFits;
}

// 0 accepted, 1 rejected, as headerPCX answers.
int16_t accepted(PcxHeaderRule rule) { return rule == pcxHeaderFits ? 0 : 1; }

}  // namespace

// The parameter keeps its given name although it hides the global record.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
PcxHeaderRule checkHeaderPCX(std::FILE* fp, const uint8_t* pic, uint32_t size, PCXheader* ph,
                             uint8_t* colorBuf) {
    uint8_t raw[pcxHeaderSize] = {};  // a short header is filled up with zeros
    size_t got = 0;
    if (fp != nullptr) {
        got = std::fread(raw, 1, sizeof raw, fp);
    } else if (pic != nullptr) {
        got = std::min<size_t>(size, sizeof raw);
        std::memcpy(raw, pic, got);
    }
    parseHeader(raw, ph);
    const PcxHeaderRule rule = got < sizeof raw ? pcxHeaderCut : fieldRule(*ph);
    if (rule == pcxHeaderFits) std::memcpy(colorBuf, ph->clrma, sizeof ph->clrma);
    return rule;
}

int16_t headerPCX(std::FILE* fp, const uint8_t* pic, PCXheader* ph, uint8_t* colorBuf) {
    return accepted(checkHeaderPCX(fp, pic, pcxHeaderSize, ph, colorBuf));
}

int16_t headerPCXMem(const uint8_t* pic, uint32_t size, PCXheader* ph, uint8_t* colorBuf) {
    return accepted(checkHeaderPCX(nullptr, pic, size, ph, colorBuf));
}

#pragma GCC diagnostic pop

}  // namespace grlibpcx
