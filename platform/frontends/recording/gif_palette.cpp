// A GIF frame's colour table from its pixels.
#include "frontends/recording/gif_palette.h"

#include <algorithm>
#include <unordered_map>

namespace {

struct Use {
    uint32_t colour;
    size_t count;
};

int channel(uint32_t colour, int shift) { return static_cast<int>(colour >> shift & 0xFF); }

int distanceSquared(uint32_t a, uint32_t b) {
    int sum = 0;
    for (const int shift : {16, 8, 0}) {
        const int d = channel(a, shift) - channel(b, shift);
        sum += d * d;
    }
    return sum;
}

// The index in `table` of the colour nearest `colour`; the table is in order
// of use, so of as near ones the more used comes first.
uint8_t nearest(const std::vector<uint32_t>& table, uint32_t colour) {
    size_t best = 0;
    int bestDistance = distanceSquared(table[0], colour);
    for (size_t i = 1; i < table.size() && bestDistance > 0; ++i) {
        const int d = distanceSquared(table[i], colour);
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return static_cast<uint8_t>(best);
}

}  // namespace

namespace pc {

GifPalette gifPalette(const uint32_t* pixels, size_t count) {
    // Counted where a run of one colour ends, since lines are mostly runs.
    std::unordered_map<uint32_t, size_t> counts;
    for (size_t i = 0; i < count;) {
        size_t end = i + 1;
        while (end < count && pixels[end] == pixels[i]) ++end;
        counts[pixels[i]] += end - i;
        i = end;
    }
    std::vector<Use> uses;
    uses.reserve(counts.size());
    for (const auto& [colour, n] : counts) uses.push_back({colour, n});
    std::sort(uses.begin(), uses.end(), [](const Use& a, const Use& b) {
        return a.count != b.count ? a.count > b.count : a.colour < b.colour;
    });

    GifPalette palette;
    palette.approximated = uses.size() > gifTableColours;
    const size_t kept = std::min(uses.size(), gifTableColours);
    for (size_t i = 0; i < kept; ++i) palette.colours.push_back(uses[i].colour);
    std::unordered_map<uint32_t, uint8_t> indexOf;
    indexOf.reserve(uses.size());
    for (size_t i = 0; i < uses.size(); ++i)
        indexOf[uses[i].colour] =
            i < kept ? static_cast<uint8_t>(i) : nearest(palette.colours, uses[i].colour);

    palette.indexes.resize(count);
    for (size_t i = 0; i < count;) {
        const uint8_t index = indexOf[pixels[i]];
        size_t end = i + 1;
        while (end < count && pixels[end] == pixels[i]) ++end;
        std::fill(palette.indexes.begin() + static_cast<ptrdiff_t>(i),
                  palette.indexes.begin() + static_cast<ptrdiff_t>(end), index);
        i = end;
    }
    return palette;
}

}  // namespace pc
