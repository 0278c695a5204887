#include "pcxtool/colour_numbering.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "pcx_encoder/pcx_encoder.h"
#include "pcxtool/picture_file.h"

namespace pcxtool {

namespace {

constexpr uint8_t transparentKey = 16;
constexpr uint8_t unseen = 0xFF, beyondSixteen = 0xFE;
constexpr Rgb white = {255, 255, 255};

std::string tooManyColours(size_t opaque, bool transparent) {
    const std::string count =
        transparent ? std::to_string(opaque) +
                          " colours besides its fully transparent pixels, which take one more"
                    : std::to_string(opaque) + " colours";
    return "has " + count +
           ", more than the 16 a picture holds: --palette standard maps them to the standard "
           "EGA/VGA colours (--dither spreads the difference)";
}

void setColour(Numbering& n, int number, const uint8_t* rgb) {
    std::memcpy(&n.palette[3 * number], rgb, 3);
}

int standardNumber(const Rgb& c) {
    for (int i = 0; i < colourCount; ++i)
        if (std::equal(c.begin(), c.end(), &pcxencoder::standardColours[3 * i])) return i;
    return -1;
}

// Colours numbered in order into the numbers left free by the transparent
// pixels' colour; the number of each.
std::vector<uint8_t> numberInOrder(Numbering& n, const std::vector<Rgb>& colours,
                                   bool transparentUsed, int transparent) {
    std::vector<uint8_t> numbers;
    int next = 0;
    for (const Rgb& c : colours) {
        if (transparentUsed && next == transparent) ++next;
        numbers.push_back(static_cast<uint8_t>(next));
        setColour(n, next++, c.data());
    }
    return numbers;
}

Numbering numberRgb(const ColourUse& use, int transparent, std::array<bool, 16>& taken) {
    const bool clear = use.transparentUsed();
    if (use.distinct() + (clear ? 1 : 0) > colourCount)
        throw Failure{tooManyColours(use.distinct(), clear)};
    const std::vector<Rgb>& colours = use.firstColours();
    Numbering n;
    n.number[transparentKey] = static_cast<uint8_t>(transparent);
    // Standard numbers, unless the transparent pixels' colour is one of them.
    const bool standard = std::all_of(colours.begin(), colours.end(), [&](const Rgb& c) {
        const int s = standardNumber(c);
        return s >= 0 && !(clear && s == transparent);
    });
    if (standard) {
        for (size_t k = 0; k < colours.size(); ++k)
            n.number[k] = static_cast<uint8_t>(standardNumber(colours[k]));
        std::memcpy(n.palette, pcxencoder::standardColours, sizeof n.palette);
        if (clear) setColour(n, transparent, Rgb{}.data());  // black, as for any RGB PNG
    } else {
        const std::vector<uint8_t> numbers = numberInOrder(n, colours, clear, transparent);
        std::copy(numbers.begin(), numbers.end(), n.number.begin());
    }
    for (size_t k = 0; k < colours.size(); ++k) taken[n.number[k]] = true;
    if (clear) taken[static_cast<size_t>(transparent)] = true;
    return n;
}

Numbering numberIndexed(const ColourUse& use, int transparent, std::array<bool, 16>& taken) {
    const PngImage& png = use.png();
    const auto colourOf = [&](size_t i) {
        return Rgb{png.palette[3 * i], png.palette[3 * i + 1], png.palette[3 * i + 2]};
    };
    // The colours the opaque entries used stand for, each once, in the palette's order.
    std::vector<Rgb> colours;
    std::vector<size_t> opaque;
    bool clear = false;
    for (size_t i = 0; i < 256; ++i) {
        if (!use.entriesUsed()[i]) continue;
        if (png.alpha[i] == 0) {
            clear = true;
            continue;
        }
        opaque.push_back(i);
        if (std::find(colours.begin(), colours.end(), colourOf(i)) == colours.end())
            colours.push_back(colourOf(i));
    }
    if (colours.size() + (clear ? 1 : 0) > colourCount)
        throw Failure{tooManyColours(colours.size(), clear)};
    Numbering n;
    for (size_t i = 0; i < 256; ++i)
        if (png.alpha[i] == 0) n.number[i] = static_cast<uint8_t>(transparent);
    // The palette's order kept, entry i colour i, where every entry used lies
    // among the first 16 and the transparent pixels' colour is none of them.
    const bool kept = std::all_of(opaque.begin(), opaque.end(), [&](size_t i) {
        return i < colourCount && !(clear && i == static_cast<size_t>(transparent));
    });
    if (kept) {
        for (int i = 0; i < colourCount; ++i) setColour(n, i, &png.palette[3 * i]);
        for (const size_t i : opaque) n.number[i] = static_cast<uint8_t>(i);
    } else {
        const std::vector<uint8_t> numbers = numberInOrder(n, colours, clear, transparent);
        for (const size_t i : opaque)
            n.number[i] = numbers[static_cast<size_t>(
                std::find(colours.begin(), colours.end(), colourOf(i)) - colours.begin())];
    }
    for (const size_t i : opaque) taken[n.number[i]] = true;
    if (clear) taken[static_cast<size_t>(transparent)] = true;
    return n;
}

// A palette all zero is what writers that store none leave, and readers
// show the standard colours for it: one colour no pixel takes becomes
// white. When the pixels take all 16, all black, the opaque ones share one.
void avoidAllZero(Numbering& n, std::array<bool, 16>& taken, const ColourUse& use,
                  int transparent) {
    if (std::any_of(std::begin(n.palette), std::end(n.palette), [](uint8_t v) { return v; }))
        return;
    if (std::all_of(taken.begin(), taken.end(), [](bool t) { return t; })) {
        const uint8_t shared = transparent == 0 ? 1 : 0;
        for (size_t i = 0; i < 256; ++i)  // only an indexed PNG's entries can be alike
            if (use.png().indexed && use.png().alpha[i] != 0) n.number[i] = shared;
        taken.fill(false);
        taken[shared] = taken[static_cast<size_t>(transparent)] = true;
    }
    int free = colourCount - 1;
    while (taken[static_cast<size_t>(free)]) --free;
    setColour(n, free, white.data());
}

}  // namespace

ColourUse::ColourUse(const PngImage& png)
    : png_(png), keyOf_(png.indexed ? 0 : uint64_t(png.width) * uint64_t(png.height), unseen) {
    // Entries past the palette's end are black and opaque.
    png_.palette.resize(3 * 256, 0);
    png_.alpha.resize(256, 255);
}

void ColourUse::add(const uint8_t* pixels) {
    if (png_.indexed) {
        for (int x = 0; x < png_.width; ++x) entryUsed_[pixels[x]] = true;
        return;
    }
    for (int x = 0; x < png_.width; ++x, pixels += 4) {
        if (pixels[3] == 0) {
            transparentUsed_ = true;
            continue;
        }
        uint8_t& key = keyOf_[uint32_t{pixels[0]} << 16 | pixels[1] << 8 | pixels[2]];
        if (key != unseen) continue;
        ++distinct_;
        if (used_.size() < colourCount) {
            key = static_cast<uint8_t>(used_.size());
            used_.push_back({pixels[0], pixels[1], pixels[2]});
        } else {
            key = beyondSixteen;
        }
    }
}

void ColourUse::keys(const uint8_t* pixels, uint8_t* keys) const {
    if (png_.indexed) {
        std::memcpy(keys, pixels, static_cast<size_t>(png_.width));
        return;
    }
    for (int x = 0; x < png_.width; ++x, pixels += 4)
        keys[x] = pixels[3] == 0
                      ? transparentKey
                      : keyOf_.get(uint32_t{pixels[0]} << 16 | pixels[1] << 8 | pixels[2]);
}

Numbering numberColours(const ColourUse& use, int transparent) {
    std::array<bool, 16> taken{};
    Numbering n = use.png().indexed ? numberIndexed(use, transparent, taken)
                                    : numberRgb(use, transparent, taken);
    avoidAllZero(n, taken, use, transparent);
    return n;
}

}  // namespace pcxtool
