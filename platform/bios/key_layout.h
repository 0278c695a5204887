// The keystrokes of a US-layout PC keyboard as the BIOS stores them in its
// buffer: the key's scan code (set 1) and the ASCII code, 0 for extended keys.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace pc {

struct KeyStroke {
    uint8_t scanCode;
    uint8_t ascii;
    bool operator==(const KeyStroke&) const = default;
};

// Scan codes of the keys that have no character.
namespace scan {
inline constexpr uint8_t esc = 0x01;
inline constexpr uint8_t backspace = 0x0E;
inline constexpr uint8_t tab = 0x0F;
inline constexpr uint8_t enter = 0x1C;
inline constexpr uint8_t space = 0x39;
inline constexpr uint8_t f1 = 0x3B;  // F1-F10: 0x3B-0x44
inline constexpr uint8_t home = 0x47;
inline constexpr uint8_t up = 0x48;
inline constexpr uint8_t pageUp = 0x49;
inline constexpr uint8_t keypadMinus = 0x4A;
inline constexpr uint8_t left = 0x4B;
inline constexpr uint8_t keypadCentre = 0x4C;
inline constexpr uint8_t right = 0x4D;
inline constexpr uint8_t keypadPlus = 0x4E;
inline constexpr uint8_t end = 0x4F;
inline constexpr uint8_t down = 0x50;
inline constexpr uint8_t pageDown = 0x51;
inline constexpr uint8_t insert = 0x52;
inline constexpr uint8_t del = 0x53;
inline constexpr uint8_t keypadStar = 0x37;
inline constexpr uint8_t slash = 0x35;
// F11 and F12 send set-1 codes 0x57 and 0x58; the enhanced keyboard BIOS
// stores them in its buffer as 0x85 and 0x86.
inline constexpr uint8_t f11 = 0x85;
inline constexpr uint8_t f12 = 0x86;
}  // namespace scan

// A key of the keyboard by the make code it sends (set 1). The keys the
// enhanced keyboard added beside keypad keys of the same code (the separate
// arrows, Home, End, Page Up and Down, Insert, Delete, the keypad's Enter and
// /) send 0xE0 first: their make code here is 0xE000 + the code.
namespace make {
inline constexpr uint16_t extendedPrefix = 0xE000;
inline constexpr uint16_t f11 = 0x57, f12 = 0x58;
inline constexpr uint16_t keypadEnter = extendedPrefix | scan::enter;
inline constexpr uint16_t keypadSlash = extendedPrefix | scan::slash;
}  // namespace make

// The host's modifier keys held and its lock keys' state at a key press.
struct KeyModifiers {
    bool shift = false, ctrl = false, alt = false, capsLock = false, numLock = false;
};

// The keystroke a press of the key of `makeCode` makes, as the BIOS stores
// it; nullopt for keys that make none on their own (Shift, Ctrl, Alt, the
// locks, the keypad's 5 without Num Lock) and keys the PC does not have.
std::optional<KeyStroke> keyPressed(uint16_t makeCode, KeyModifiers modifiers);

// The keystroke of a key with a character (scan codes 0x02-0x35 and Space),
// as shift, caps lock and ctrl make it; nullopt for other scan codes.
std::optional<KeyStroke> characterKey(uint8_t scanCode, bool shift, bool capsLock, bool ctrl);

// A keystroke by name: one printable character as typed ("a", "A", "!"), or
// esc, enter, space, tab, backspace, up, down, left, right, home, end, pgup,
// pgdn, ins, del, f1-f12 (case-insensitive).
std::optional<KeyStroke> keyStrokeNamed(std::string_view name);

}  // namespace pc
