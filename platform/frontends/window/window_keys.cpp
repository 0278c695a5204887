// Host keys to PC keystrokes: SDL's scan codes name the physical key, which
// maps to the make code the PC keyboard's key sends; keyPressed gives its
// keystroke, the character following the US layout.
#include <array>
#include <string_view>

#include "frontends/window/window.h"

namespace {

// Turns an SDL key press into either a command for the window or a keystroke for the emulated PC.
// WindowFrontEnd::keyDown asks hostCommand first and calls pcKeyStroke only when that returns
// nullopt, so a key taken as a command is never typed. pcKeyStroke looks up a make code by
// physical position, then hands it with the modifier state to keyPressed. The lookup tables are
// constant and no state is kept between calls.
struct KeyCode {
    SDL_Scancode host;
    // Sixteen bits, since entries may carry extendedPrefix besides the scan code. No entry may be
    // 0, which makeCode returns for "no key".
    uint16_t pc;
};

// Keys other than the letters and the function keys.
constexpr std::array keyCodes{
    KeyCode{SDL_SCANCODE_ESCAPE, pc::scan::esc},
    KeyCode{SDL_SCANCODE_1, 0x02},
    KeyCode{SDL_SCANCODE_2, 0x03},
    KeyCode{SDL_SCANCODE_3, 0x04},
    KeyCode{SDL_SCANCODE_4, 0x05},
    KeyCode{SDL_SCANCODE_5, 0x06},
    KeyCode{SDL_SCANCODE_6, 0x07},
    KeyCode{SDL_SCANCODE_7, 0x08},
    KeyCode{SDL_SCANCODE_8, 0x09},
    KeyCode{SDL_SCANCODE_9, 0x0A},
    KeyCode{SDL_SCANCODE_0, 0x0B},
    KeyCode{SDL_SCANCODE_MINUS, 0x0C},
    KeyCode{SDL_SCANCODE_EQUALS, 0x0D},
    KeyCode{SDL_SCANCODE_BACKSPACE, pc::scan::backspace},
    KeyCode{SDL_SCANCODE_TAB, pc::scan::tab},
    KeyCode{SDL_SCANCODE_LEFTBRACKET, 0x1A},
    KeyCode{SDL_SCANCODE_RIGHTBRACKET, 0x1B},
    KeyCode{SDL_SCANCODE_RETURN, pc::scan::enter},
    KeyCode{SDL_SCANCODE_SEMICOLON, 0x27},
    KeyCode{SDL_SCANCODE_APOSTROPHE, 0x28},
    KeyCode{SDL_SCANCODE_GRAVE, 0x29},
    KeyCode{SDL_SCANCODE_BACKSLASH, 0x2B},
    KeyCode{SDL_SCANCODE_COMMA, 0x33},
    KeyCode{SDL_SCANCODE_PERIOD, 0x34},
    KeyCode{SDL_SCANCODE_SLASH, pc::scan::slash},
    KeyCode{SDL_SCANCODE_SPACE, pc::scan::space},
    KeyCode{SDL_SCANCODE_F11, pc::make::f11},
    KeyCode{SDL_SCANCODE_F12, pc::make::f12},
    // The keys of the enhanced keyboard's own, sent after 0xE0.
    KeyCode{SDL_SCANCODE_HOME, pc::make::extendedPrefix | pc::scan::home},
    KeyCode{SDL_SCANCODE_UP, pc::make::extendedPrefix | pc::scan::up},
    KeyCode{SDL_SCANCODE_PAGEUP, pc::make::extendedPrefix | pc::scan::pageUp},
    KeyCode{SDL_SCANCODE_LEFT, pc::make::extendedPrefix | pc::scan::left},
    KeyCode{SDL_SCANCODE_RIGHT, pc::make::extendedPrefix | pc::scan::right},
    KeyCode{SDL_SCANCODE_END, pc::make::extendedPrefix | pc::scan::end},
    KeyCode{SDL_SCANCODE_DOWN, pc::make::extendedPrefix | pc::scan::down},
    KeyCode{SDL_SCANCODE_PAGEDOWN, pc::make::extendedPrefix | pc::scan::pageDown},
    KeyCode{SDL_SCANCODE_INSERT, pc::make::extendedPrefix | pc::scan::insert},
    KeyCode{SDL_SCANCODE_DELETE, pc::make::extendedPrefix | pc::scan::del},
    KeyCode{SDL_SCANCODE_KP_ENTER, pc::make::keypadEnter},
    KeyCode{SDL_SCANCODE_KP_DIVIDE, pc::make::keypadSlash},
    // The numeric keypad.
    KeyCode{SDL_SCANCODE_KP_MULTIPLY, pc::scan::keypadStar},
    KeyCode{SDL_SCANCODE_KP_MINUS, pc::scan::keypadMinus},
    KeyCode{SDL_SCANCODE_KP_PLUS, pc::scan::keypadPlus},
    KeyCode{SDL_SCANCODE_KP_7, 0x47},
    KeyCode{SDL_SCANCODE_KP_8, 0x48},
    KeyCode{SDL_SCANCODE_KP_9, 0x49},
    KeyCode{SDL_SCANCODE_KP_4, 0x4B},
    KeyCode{SDL_SCANCODE_KP_5, 0x4C},
    KeyCode{SDL_SCANCODE_KP_6, 0x4D},
    KeyCode{SDL_SCANCODE_KP_1, 0x4F},
    KeyCode{SDL_SCANCODE_KP_2, 0x50},
    KeyCode{SDL_SCANCODE_KP_3, 0x51},
    KeyCode{SDL_SCANCODE_KP_0, 0x52},
    KeyCode{SDL_SCANCODE_KP_PERIOD, 0x53},
};

// The letter rows of the main block and the scan code of their first key.
struct LetterRow {
    // A letter's index here is its offset from firstScanCode, so the order must follow the keys
    // from left to right.
    std::string_view letters;
    uint8_t firstScanCode;
};
constexpr std::array letterRows{LetterRow{"qwertyuiop", 0x10}, LetterRow{"asdfghjkl", 0x1E},
                                LetterRow{"zxcvbnm", 0x2C}};

// F11 and F12 don't continue this run and stand in keyCodes instead.
constexpr int functionKeysInARow = 10;  // F1-F10: consecutive make codes from 0x3B

// The make code of the PC keyboard's key at the host key's place; 0 for none.
uint16_t makeCode(SDL_Scancode host) {
    // Each host key is listed once, so the order of the table doesn't affect the result.
    for (const KeyCode& k : keyCodes)
        if (k.host == host) return k.pc;
    // The upper bound is exclusive: F10 is the last key taken here. F5, for example, gives 0x3B +
    // 4 = 0x3F.
    if (host >= SDL_SCANCODE_F1 && host < SDL_SCANCODE_F1 + functionKeysInARow)
        return static_cast<uint16_t>(pc::scan::f1 + (host - SDL_SCANCODE_F1));
    // SDL numbers the letters alphabetically, the PC by keyboard row, so the code goes through the
    // character: S becomes 's', index 1 in "asdfghjkl", hence 0x1E + 1 = 0x1F.
    if (host >= SDL_SCANCODE_A && host <= SDL_SCANCODE_Z) {
        const char letter = static_cast<char>('a' + (host - SDL_SCANCODE_A));
        for (const LetterRow& row : letterRows) {
            const size_t at = row.letters.find(letter);
            if (at != std::string_view::npos) return static_cast<uint16_t>(row.firstScanCode + at);
        }
    }
    // Modifier keys such as Shift end here, and pcKeyStroke then reports no keystroke for them.
    return 0;
}

}  // namespace

namespace pc {

std::optional<HostCommand> hostCommand(const SDL_Keysym& key, bool inspecting) {
    const SDL_Scancode host = key.scancode;
    // Tested before the Ctrl check below, which would turn away a plain Alt+Enter.
    if ((host == SDL_SCANCODE_RETURN || host == SDL_SCANCODE_KP_ENTER) && (key.mod & KMOD_ALT))
        return HostCommand::toggleFullScreen;
    if (host == SDL_SCANCODE_PRINTSCREEN || (host == SDL_SCANCODE_F5 && (key.mod & KMOD_CTRL)))
        return HostCommand::screenshot;
    // The commands below need Ctrl without Alt; other combinations are left to pcKeyStroke.
    if (!(key.mod & KMOD_CTRL) || (key.mod & KMOD_ALT)) return std::nullopt;
    if (host == SDL_SCANCODE_F12) return HostCommand::toggleInspector;
    if (host == SDL_SCANCODE_F11) return HostCommand::pauseOrResume;
    // When not inspecting, Ctrl+F10 falls through to nullopt and is typed on the PC.
    if (host == SDL_SCANCODE_F10 && inspecting) return HostCommand::step;
    return std::nullopt;
}

std::optional<KeyStroke> pcKeyStroke(const SDL_Keysym& key) {
    const uint16_t code = makeCode(key.scancode);
    if (code == 0) return std::nullopt;
    // KMOD_SHIFT, KMOD_CTRL and KMOD_ALT each combine the left and right key, so either one counts
    // as held.
    const auto held = [&](int mod) { return (key.mod & mod) != 0; };
    // The flags are matched by position, so their order must stay that of the parameter's fields.
    // Caps and Num are lock states, not keys held down.
    return keyPressed(
        code, {held(KMOD_SHIFT), held(KMOD_CTRL), held(KMOD_ALT), held(KMOD_CAPS), held(KMOD_NUM)});
}

}  // namespace pc
