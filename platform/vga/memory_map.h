// The PC's address space as the emulated PC models it, and the size of the
// picture of the 640 x 480 mode: one place for the numbers every part shares.
#pragma once

#include <cstdint>

namespace pc {

inline constexpr uint16_t biosDataSegment = 0x0040;  // the BIOS data area, 256 bytes
inline constexpr uint16_t displaySegment = 0xA000;   // VGA display memory, 64 KB a plane
inline constexpr uint16_t textSegment = 0xB800;      // the colour text modes' buffer

// Physical addresses: the BIOS data area, and the adapter's memory window
// (where Memory Map Select, GC 6, puts display memory).
inline constexpr uint32_t biosDataStart = 0x00400;
inline constexpr uint32_t displayMemoryStart = 0xA0000, displayMemoryEnd = 0xC0000;

inline constexpr int screenWidth = 640;
inline constexpr int screenHeight = 480;

}  // namespace pc
