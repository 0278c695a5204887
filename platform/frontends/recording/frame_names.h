// The names of a PNG recording's frames: frame_0000000.png and on.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace pc {

// Seven digits: the names sort in frame order for a day of emulated time at
// 60 frames a second (5,184,000 frames).
inline constexpr int frameDigits = 7;
inline constexpr std::string_view framePrefix = "frame_", frameSuffix = ".png";

inline std::string frameName(size_t number) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%07zu.png", number);
    return name;
}

// A name of this recording's frames, or the shorter ones of earlier releases.
inline bool isFrameName(std::string_view name) {
    constexpr size_t fewestDigits = 5;
    if (name.size() < framePrefix.size() + fewestDigits + frameSuffix.size() ||
        !name.starts_with(framePrefix) || !name.ends_with(frameSuffix))
        return false;
    const std::string_view digits =
        name.substr(framePrefix.size(), name.size() - framePrefix.size() - frameSuffix.size());
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace pc
