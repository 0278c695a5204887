// The web page's key table: the browser's names of the keys of a US
// keyboard (KeyboardEvent.code) to the keystrokes the BIOS stores for them,
// with what the lock keys' state shows in the character a key gave.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "frontends/web/web_keys.h"

namespace {

struct BrowserKey {
    const char* code;
    const char* key;  // what the key gave
    bool shift, ctrl, alt;
    std::optional<pc::KeyStroke> pc;
};

TEST(WebKeys, MapToScanCodesAndCharacters) {
    constexpr auto none = std::nullopt;
    const BrowserKey cases[] = {
        {"KeyA", "a", false, false, false, pc::KeyStroke{0x1E, 'a'}},
        {"KeyA", "A", true, false, false, pc::KeyStroke{0x1E, 'A'}},
        {"KeyA", "A", false, false, false, pc::KeyStroke{0x1E, 'A'}},  // Caps Lock
        {"KeyA", "a", true, false, false, pc::KeyStroke{0x1E, 'a'}},   // Caps Lock and shift
        {"KeyQ", "q", false, false, false, pc::KeyStroke{0x10, 'q'}},
        {"KeyM", "m", false, false, false, pc::KeyStroke{0x32, 'm'}},
        {"KeyQ", "й", false, false, false, pc::KeyStroke{0x10, 'q'}},  // another layout's letter
        {"KeyC", "c", false, true, false, pc::KeyStroke{0x2E, 0x03}},
        {"KeyX", "x", false, false, true, pc::KeyStroke{0x2D, 0}},
        {"Digit1", "1", false, false, false, pc::KeyStroke{0x02, '1'}},
        {"Digit1", "!", true, false, false, pc::KeyStroke{0x02, '!'}},
        {"Digit0", "0", false, false, false, pc::KeyStroke{0x0B, '0'}},
        {"Digit9", "(", true, false, false, pc::KeyStroke{0x0A, '('}},
        {"Minus", "-", false, false, false, pc::KeyStroke{0x0C, '-'}},
        {"Equal", "+", true, false, false, pc::KeyStroke{0x0D, '+'}},
        {"Backquote", "`", false, false, false, pc::KeyStroke{0x29, '`'}},
        {"Slash", "?", true, false, false, pc::KeyStroke{0x35, '?'}},
        {"Escape", "Escape", false, false, false, pc::KeyStroke{0x01, 0x1B}},
        {"Enter", "Enter", false, false, false, pc::KeyStroke{0x1C, 0x0D}},
        {"Tab", "Tab", false, false, false, pc::KeyStroke{0x0F, 0x09}},
        {"Space", " ", false, false, false, pc::KeyStroke{0x39, ' '}},
        {"ArrowUp", "ArrowUp", false, false, false, pc::KeyStroke{0x48, 0}},
        {"ArrowRight", "ArrowRight", true, false, false, pc::KeyStroke{0x4D, 0}},
        {"Home", "Home", false, false, false, pc::KeyStroke{0x47, 0}},
        {"PageDown", "PageDown", false, false, false, pc::KeyStroke{0x51, 0}},
        {"Delete", "Delete", false, false, false, pc::KeyStroke{0x53, 0}},
        {"F1", "F1", false, false, false, pc::KeyStroke{0x3B, 0}},
        {"F9", "F9", false, false, false, pc::KeyStroke{0x43, 0}},
        {"F10", "F10", false, false, false, pc::KeyStroke{0x44, 0}},
        {"F11", "F11", false, false, false, pc::KeyStroke{0x85, 0}},
        {"F12", "F12", false, false, false, pc::KeyStroke{0x86, 0}},
        {"Numpad7", "7", false, false, false, pc::KeyStroke{0x47, '7'}},   // Num Lock on
        {"Numpad7", "Home", false, false, false, pc::KeyStroke{0x47, 0}},  // off
        {"Numpad7", "Home", true, false, false, pc::KeyStroke{0x47, 0}},   // on, shifted
        {"Numpad7", "7", true, false, false, pc::KeyStroke{0x47, '7'}},    // off, shifted
        {"Numpad5", "Clear", false, false, false, none},
        {"Numpad0", "0", false, false, false, pc::KeyStroke{0x52, '0'}},
        {"NumpadDecimal", ".", false, false, false, pc::KeyStroke{0x53, '.'}},
        {"NumpadDecimal", "Delete", false, false, false, pc::KeyStroke{0x53, 0}},
        {"NumpadEnter", "Enter", false, false, false, pc::KeyStroke{0x1C, 0x0D}},
        {"NumpadDivide", "/", false, false, false, pc::KeyStroke{0x35, '/'}},
        {"NumpadAdd", "+", false, false, false, pc::KeyStroke{0x4E, '+'}},
        {"ShiftLeft", "Shift", true, false, false, none},
        {"ControlRight", "Control", false, true, false, none},
        {"AltLeft", "Alt", false, false, true, none},
        {"CapsLock", "CapsLock", false, false, false, none},
        {"NumLock", "NumLock", false, false, false, none},
        {"MetaLeft", "Meta", false, false, false, none},
        {"F13", "F13", false, false, false, none},
        {"Key", "", false, false, false, none},
        {"KeyAA", "a", false, false, false, none},
        {"Digit", "", false, false, false, none},
        {"F0", "F0", false, false, false, none},
        {"", "", false, false, false, none},
    };
    for (const BrowserKey& c : cases)
        EXPECT_EQ(pc::pageKeyStroke(c.code, c.key, c.shift, c.ctrl, c.alt), c.pc)
            << c.code << " \"" << c.key << "\" shift " << c.shift << " ctrl " << c.ctrl << " alt "
            << c.alt;
}

}  // namespace
