// TIRLO: a spinning top, 18 frames a turn, played until a key is pressed.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tirlo {

// The sprite sheet, a whole PCX file: 3 rows x 6 columns of 66 x 61 frames.
extern const uint8_t tir[];
extern const size_t tirSize;

inline constexpr int16_t frameWidth = 66;
inline constexpr int16_t frameHeight = 61;
inline constexpr int16_t frameColumns = 6;
inline constexpr int16_t frameCount = 18;
inline constexpr int16_t frameLeft = 280;  // where the frames appear on the screen
inline constexpr int16_t frameTop = 180;
inline constexpr unsigned stepMilliseconds = 20;
inline constexpr int16_t fadeSteps = 30;

// The program: 0 when it ran to the end, 1 when a picture buffer could not be had.
int main();

}  // namespace tirlo
