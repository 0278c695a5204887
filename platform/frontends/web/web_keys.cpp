// Browser keys to PC keystrokes.
#include "frontends/web/web_keys.h"

#include <array>
#include <cctype>

namespace {

struct NamedKey {
    std::string_view code;
    uint16_t makeCode;
};

// The keys the browser names other than the letters, digits, function keys
// and the keypad's digits.
constexpr std::array namedKeys{
    NamedKey{"Escape", pc::scan::esc},
    NamedKey{"Minus", 0x0C},
    NamedKey{"Equal", 0x0D},
    NamedKey{"Backspace", pc::scan::backspace},
    NamedKey{"Tab", pc::scan::tab},
    NamedKey{"BracketLeft", 0x1A},
    NamedKey{"BracketRight", 0x1B},
    NamedKey{"Enter", pc::scan::enter},
    NamedKey{"Semicolon", 0x27},
    NamedKey{"Quote", 0x28},
    NamedKey{"Backquote", 0x29},
    NamedKey{"Backslash", 0x2B},
    NamedKey{"Comma", 0x33},
    NamedKey{"Period", 0x34},
    NamedKey{"Slash", pc::scan::slash},
    NamedKey{"Space", pc::scan::space},
    NamedKey{"F11", pc::make::f11},
    NamedKey{"F12", pc::make::f12},
    NamedKey{"NumpadMultiply", pc::scan::keypadStar},
    NamedKey{"NumpadSubtract", pc::scan::keypadMinus},
    NamedKey{"NumpadAdd", pc::scan::keypadPlus},
    NamedKey{"NumpadDecimal", pc::scan::del},
    NamedKey{"NumpadEnter", pc::make::keypadEnter},
    NamedKey{"NumpadDivide", pc::make::keypadSlash},
    // The keys of the enhanced keyboard's own, sent after 0xE0.
    NamedKey{"Home", pc::make::extendedPrefix | pc::scan::home},
    NamedKey{"ArrowUp", pc::make::extendedPrefix | pc::scan::up},
    NamedKey{"PageUp", pc::make::extendedPrefix | pc::scan::pageUp},
    NamedKey{"ArrowLeft", pc::make::extendedPrefix | pc::scan::left},
    NamedKey{"ArrowRight", pc::make::extendedPrefix | pc::scan::right},
    NamedKey{"End", pc::make::extendedPrefix | pc::scan::end},
    NamedKey{"ArrowDown", pc::make::extendedPrefix | pc::scan::down},
    NamedKey{"PageDown", pc::make::extendedPrefix | pc::scan::pageDown},
    NamedKey{"Insert", pc::make::extendedPrefix | pc::scan::insert},
    NamedKey{"Delete", pc::make::extendedPrefix | pc::scan::del},
};

// The keypad's digits by their make codes from 7 (0x47) on; '-' and '+' hold
// the places of the keypad's minus and plus among them.
constexpr std::string_view keypadOrder = "789-456+1230";
constexpr uint16_t keypadSeven = pc::scan::home;
constexpr int functionKeysInARow = 10;  // F1-F10: consecutive make codes from 0x3B

// The one character after `prefix` in `code`, or 0.
char suffixCharacter(std::string_view code, std::string_view prefix) {
    return code.size() == prefix.size() + 1 && code.starts_with(prefix) ? code.back() : 0;
}

}  // namespace

namespace pc {

uint16_t makeCodeOfKey(std::string_view code) {
    for (const NamedKey& k : namedKeys)
        if (k.code == code) return k.makeCode;
    // The letter and digit keys: the keys that give that character unshifted.
    const char letter = suffixCharacter(code, "Key"), digit = suffixCharacter(code, "Digit");
    const char character = letter >= 'A' && letter <= 'Z' ? static_cast<char>(std::tolower(letter))
                           : digit >= '0' && digit <= '9' ? digit
                                                          : 0;
    if (character) return keyStrokeNamed(std::string_view(&character, 1))->scanCode;
    const char keypad = suffixCharacter(code, "Numpad");
    if (keypad >= '0' && keypad <= '9')
        return static_cast<uint16_t>(keypadSeven + keypadOrder.find(keypad));
    const char function = suffixCharacter(code, "F");
    if (function >= '1' && function <= '9')
        return static_cast<uint16_t>(scan::f1 + (function - '1'));
    if (code == "F10") return scan::f1 + functionKeysInARow - 1;
    return 0;
}

std::optional<KeyStroke> pageKeyStroke(std::string_view code, std::string_view key, bool shift,
                                       bool ctrl, bool alt) {
    const uint16_t makeCode = makeCodeOfKey(code);
    if (makeCode == 0) return std::nullopt;
    const auto character = static_cast<unsigned char>(key.size() == 1 ? key[0] : 0);
    const bool capsLock = std::isalpha(character) && (std::isupper(character) != 0) != shift;
    // A keypad key gives a digit or the decimal point with Num Lock on,
    // unless shift reverses it, and the cursor key's name otherwise.
    const bool digit = std::isdigit(character) || character == '.' || character == ',';
    return keyPressed(makeCode, {shift, ctrl, alt, capsLock, digit != shift});
}

}  // namespace pc
