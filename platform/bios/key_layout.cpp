// US keyboard layout: which character each key of the main block gives, and
// the keystroke each key press makes.
#include "bios/key_layout.h"

#include <array>
#include <cctype>
#include <charconv>
#include <string>

namespace {

// Characters by scan code 0x00-0x35, without and with shift; 0 where a key
// (Ctrl, Shift) gives none. Shift+Tab gives no character either.
constexpr char unshiftedChars[] =
    "\0\x1b"
    "1234567890-=\b\tqwertyuiop[]\r\0asdfghjkl;'`\0\\zxcvbnm,./";
constexpr char shiftedChars[] =
    "\0\x1b"
    "!@#$%^&*()_+\b\0QWERTYUIOP{}\r\0ASDFGHJKL:\"~\0|ZXCVBNM<>?";
constexpr size_t mainBlockKeys = 0x36;
static_assert(sizeof unshiftedChars - 1 == mainBlockKeys);
static_assert(sizeof shiftedChars - 1 == mainBlockKeys);

constexpr uint8_t ctrlLetterMask = 0x1F;  // Ctrl+A = 0x01 ... Ctrl+Z = 0x1A
constexpr int functionKeysInARow = 10;    // F1-F10 have consecutive scan codes

struct NamedKey {
    std::string_view name;
    pc::KeyStroke key;
};

constexpr std::array namedKeys{
    NamedKey{"esc", {pc::scan::esc, 0x1B}},
    NamedKey{"enter", {pc::scan::enter, 0x0D}},
    NamedKey{"space", {pc::scan::space, 0x20}},
    NamedKey{"tab", {pc::scan::tab, 0x09}},
    NamedKey{"backspace", {pc::scan::backspace, 0x08}},
    NamedKey{"up", {pc::scan::up, 0}},
    NamedKey{"down", {pc::scan::down, 0}},
    NamedKey{"left", {pc::scan::left, 0}},
    NamedKey{"right", {pc::scan::right, 0}},
    NamedKey{"home", {pc::scan::home, 0}},
    NamedKey{"end", {pc::scan::end, 0}},
    NamedKey{"pgup", {pc::scan::pageUp, 0}},
    NamedKey{"pgdn", {pc::scan::pageDown, 0}},
    NamedKey{"ins", {pc::scan::insert, 0}},
    NamedKey{"del", {pc::scan::del, 0}},
    NamedKey{"f11", {pc::scan::f11, 0}},
    NamedKey{"f12", {pc::scan::f12, 0}},
};

std::optional<pc::KeyStroke> functionKeyNamed(const std::string& name) {
    if (name.size() < 2 || name[0] != 'f') return std::nullopt;
    int n = 0;
    const char* end = name.data() + name.size();
    const auto [last, error] = std::from_chars(name.data() + 1, end, n);
    if (error != std::errc{} || last != end || name[1] == '0' || n < 1 || n > functionKeysInARow)
        return std::nullopt;
    return pc::KeyStroke{static_cast<uint8_t>(pc::scan::f1 + n - 1), 0};
}

// The keys without a character that the enhanced keyboard sends after 0xE0:
// the BIOS stores ASCII 0 and the scan code.
constexpr uint8_t extendedKeys[] = {
    pc::scan::home, pc::scan::up,   pc::scan::pageUp,   pc::scan::left,   pc::scan::right,
    pc::scan::end,  pc::scan::down, pc::scan::pageDown, pc::scan::insert, pc::scan::del};

// Keypad keys that give the same character with or without Num Lock.
struct KeypadCharacter {
    uint16_t makeCode;
    pc::KeyStroke key;
};
constexpr KeypadCharacter keypadCharacters[] = {
    {pc::make::keypadSlash, {pc::scan::slash, '/'}},
    {pc::scan::keypadStar, {pc::scan::keypadStar, '*'}},
    {pc::scan::keypadMinus, {pc::scan::keypadMinus, '-'}},
    {pc::scan::keypadPlus, {pc::scan::keypadPlus, '+'}},
    {pc::make::keypadEnter, {pc::scan::enter, '\r'}},
};

// The numeric keypad from 7 (0x47) to the point (0x53): with Num Lock a
// digit or point under the keypad's own scan code, without it the cursor key
// of the same scan code. The minus and plus among them are in the list above.
constexpr uint8_t firstKeypadKey = pc::scan::home;
constexpr char keypadDigits[] = "789-456+1230.";
static_assert(sizeof keypadDigits - 1 == pc::scan::del - firstKeypadKey + 1);

std::optional<pc::KeyStroke> keypadKey(uint8_t code, const pc::KeyModifiers& m) {
    if (code < firstKeypadKey || code > pc::scan::del) return std::nullopt;
    if (m.numLock != m.shift)
        return pc::KeyStroke{code, static_cast<uint8_t>(keypadDigits[code - firstKeypadKey])};
    if (code == pc::scan::keypadCentre) return std::nullopt;  // the 5 moves nothing
    return pc::KeyStroke{code, 0};
}

}  // namespace

namespace pc {

std::optional<KeyStroke> keyPressed(uint16_t makeCode, KeyModifiers m) {
    for (const KeypadCharacter& k : keypadCharacters)
        if (k.makeCode == makeCode) return k.key;
    const auto code = static_cast<uint8_t>(makeCode);
    if ((makeCode & 0xFF00) == make::extendedPrefix) {
        for (const uint8_t extended : extendedKeys)
            if (extended == code) return KeyStroke{code, 0};
        return std::nullopt;
    }
    if (makeCode > 0xFF) return std::nullopt;
    if (characterKey(code, false, false, false)) {
        // Alt with a key of the main block gives its scan code alone.
        if (m.alt) return KeyStroke{code, 0};
        return characterKey(code, m.shift, m.capsLock, m.ctrl);
    }
    if (code >= scan::f1 && code < scan::f1 + functionKeysInARow) return KeyStroke{code, 0};
    if (makeCode == make::f11) return KeyStroke{scan::f11, 0};
    if (makeCode == make::f12) return KeyStroke{scan::f12, 0};
    return keypadKey(code, m);
}

std::optional<KeyStroke> characterKey(uint8_t scanCode, bool shift, bool capsLock, bool ctrl) {
    if (scanCode == scan::space) return KeyStroke{scanCode, ' '};
    if (scanCode == 0 || scanCode >= mainBlockKeys) return std::nullopt;
    const char plain = unshiftedChars[scanCode];
    if (plain == 0) return std::nullopt;
    const bool letter = std::islower(static_cast<unsigned char>(plain));
    if (letter && ctrl) return KeyStroke{scanCode, static_cast<uint8_t>(plain & ctrlLetterMask)};
    // Caps lock shifts the letters only, and shift undoes it.
    const bool shifted = letter ? shift != capsLock : shift;
    return KeyStroke{scanCode, static_cast<uint8_t>(shifted ? shiftedChars[scanCode] : plain)};
}

std::optional<KeyStroke> keyStrokeNamed(std::string_view name) {
    if (name.size() == 1 && std::isprint(static_cast<unsigned char>(name[0]))) {
        const char c = name[0];
        if (c == ' ') return KeyStroke{scan::space, ' '};
        for (uint8_t code = 1; code < mainBlockKeys; ++code) {
            if (unshiftedChars[code] == c || shiftedChars[code] == c)
                return KeyStroke{code, static_cast<uint8_t>(c)};
        }
        return std::nullopt;
    }
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const NamedKey& k : namedKeys)
        if (k.name == lower) return k.key;
    return functionKeyNamed(lower);
}

}  // namespace pc
