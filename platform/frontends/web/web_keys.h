// Browser keys to PC keystrokes, for the web page's front end: the browser
// names a key by its place on a US keyboard (KeyboardEvent.code: "KeyA",
// "Digit1", "ArrowUp", "Numpad7"), which is the PC keyboard's key at that
// place; keyPressed gives its keystroke, the character of a US layout.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "bios/key_layout.h"

namespace pc {

// The make code of the key the browser calls `code`; 0 for a key the PC
// keyboard does not have.
uint16_t makeCodeOfKey(std::string_view code);

// The keystroke of a key the browser reports by its `code` and `key` (the
// character or the name of what it gave) with the modifiers held. The
// browser tells the lock keys' state only through what a key gave, so Caps
// Lock is read from a letter's case and Num Lock from whether a keypad key
// gave a digit.
std::optional<KeyStroke> pageKeyStroke(std::string_view code, std::string_view key, bool shift,
                                       bool ctrl, bool alt);

}  // namespace pc
