// The video BIOS (interrupt 0x10) and the BIOS data area it keeps.
#pragma once

#include <cstdint>

#include "dos.h"

namespace pc {

// BIOS data area fields (segment 0x40) of the video BIOS.
inline constexpr uint16_t bdaVideoMode = 0x49;        // byte
inline constexpr uint16_t bdaColumns = 0x4A;          // word: text columns = bytes per line / 1
inline constexpr uint16_t bdaPageSize = 0x4C;         // word
inline constexpr uint16_t bdaPageOffset = 0x4E;       // word
inline constexpr uint16_t bdaCursorPositions = 0x50;  // 8 words: column, row of pages 0-7
inline constexpr uint16_t bdaCursorEnd = 0x60;        // byte: the cursor type's end row
inline constexpr uint16_t bdaCursorStart = 0x61;      // byte: its start row
inline constexpr uint16_t bdaActivePage = 0x62;       // byte
inline constexpr uint16_t bdaCrtcPort = 0x63;         // word: CRTC index port
inline constexpr uint16_t bdaModeRegister = 0x65;     // byte: the CGA's mode control value
inline constexpr uint16_t bdaPaletteRegister = 0x66;  // byte: the CGA's colour select value
inline constexpr uint16_t bdaRowsMinusOne = 0x84;     // byte
inline constexpr uint16_t bdaCharacterHeight = 0x85;  // word
inline constexpr uint16_t bdaVideoControl = 0x87;     // byte
inline constexpr uint16_t bdaSwitches = 0x88;         // byte: the EGA's feature bits and switches
inline constexpr uint16_t bdaDisplayData = 0x89;      // byte: VGA display data

// Interrupt 0x10: AH = 0x00 mode set (0x03, 0x0E, 0x10 and 0x12; AL bit 7
// keeps display memory), AH = 0x0F get mode, AH = 0x10 palette and DAC services (the PEL
// mask too), AH = 0x12 BL = 0x10 EGA information, AX = 0x1A00 read display
// combination; the cursor, page, character, pixel and font services of
// video_services.h (AH = 0x01-0x0E, 0x11, 0x13).
void videoBios(dos::Regs& regs);

// What the BIOS does at power-on: text mode 3.
void videoBiosPowerOn();

}  // namespace pc
