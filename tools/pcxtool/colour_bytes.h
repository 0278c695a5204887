// A byte for each 24-bit colour a picture's pixels have, as the numbering
// and the standard mapping keep them: a table of all 16,777,216 colours for
// a picture of many pixels, where a look-up must cost next to nothing, and
// a hash of the colours met for one of few, which the table would outweigh.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace pcxtool {

class ColourBytes {
public:
    ColourBytes(uint64_t pixels, uint8_t unset) : unset_(unset) {
        if (pixels > fewPixels) table_.assign(size_t{1} << 24, unset);
    }

    // The byte of colour 0xRRGGBB, `unset` until it is set.
    uint8_t& operator[](uint32_t rgb) {
        return table_.empty() ? few_.try_emplace(rgb, unset_).first->second : table_[rgb];
    }
    uint8_t get(uint32_t rgb) const {
        if (!table_.empty()) return table_[rgb];
        const auto found = few_.find(rgb);
        return found == few_.end() ? unset_ : found->second;
    }

private:
    static constexpr uint64_t fewPixels = 1 << 16;

    uint8_t unset_;
    std::vector<uint8_t> table_;
    std::unordered_map<uint32_t, uint8_t> few_;
};

}  // namespace pcxtool
