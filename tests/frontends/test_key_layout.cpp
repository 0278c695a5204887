// Keystrokes as the PC BIOS stores them (scan code set 1, US layout, ASCII 0
// for keys without a character), from host key presses and from key names.
#include <gtest/gtest.h>

#include "bios/key_layout.h"
#include "frontends/window/window.h"

namespace {

struct HostKeyCase {
    SDL_Scancode host;
    uint16_t mod;
    std::optional<pc::KeyStroke> pc;
};

SDL_Keysym keysym(SDL_Scancode host, uint16_t mod) {
    SDL_Keysym key{};
    key.scancode = host;
    key.mod = mod;
    return key;
}

constexpr std::optional<pc::KeyStroke> none = std::nullopt;

TEST(HostKeys, MapToScanCodesAndCharacters) {
    const HostKeyCase cases[] = {
        {SDL_SCANCODE_A, KMOD_NONE, pc::KeyStroke{0x1E, 'a'}},
        {SDL_SCANCODE_A, KMOD_LSHIFT, pc::KeyStroke{0x1E, 'A'}},
        {SDL_SCANCODE_A, KMOD_CAPS, pc::KeyStroke{0x1E, 'A'}},
        {SDL_SCANCODE_A, KMOD_CAPS | KMOD_RSHIFT, pc::KeyStroke{0x1E, 'a'}},
        {SDL_SCANCODE_Q, KMOD_NONE, pc::KeyStroke{0x10, 'q'}},
        {SDL_SCANCODE_P, KMOD_NONE, pc::KeyStroke{0x19, 'p'}},
        {SDL_SCANCODE_L, KMOD_NONE, pc::KeyStroke{0x26, 'l'}},
        {SDL_SCANCODE_Z, KMOD_NONE, pc::KeyStroke{0x2C, 'z'}},
        {SDL_SCANCODE_M, KMOD_NONE, pc::KeyStroke{0x32, 'm'}},
        {SDL_SCANCODE_C, KMOD_LCTRL, pc::KeyStroke{0x2E, 0x03}},
        {SDL_SCANCODE_X, KMOD_LALT, pc::KeyStroke{0x2D, 0}},
        {SDL_SCANCODE_1, KMOD_NONE, pc::KeyStroke{0x02, '1'}},
        {SDL_SCANCODE_1, KMOD_LSHIFT, pc::KeyStroke{0x02, '!'}},
        {SDL_SCANCODE_1, KMOD_CAPS, pc::KeyStroke{0x02, '1'}},
        {SDL_SCANCODE_0, KMOD_LSHIFT, pc::KeyStroke{0x0B, ')'}},
        {SDL_SCANCODE_MINUS, KMOD_LSHIFT, pc::KeyStroke{0x0C, '_'}},
        {SDL_SCANCODE_EQUALS, KMOD_NONE, pc::KeyStroke{0x0D, '='}},
        {SDL_SCANCODE_LEFTBRACKET, KMOD_LSHIFT, pc::KeyStroke{0x1A, '{'}},
        {SDL_SCANCODE_SEMICOLON, KMOD_LSHIFT, pc::KeyStroke{0x27, ':'}},
        {SDL_SCANCODE_APOSTROPHE, KMOD_LSHIFT, pc::KeyStroke{0x28, '"'}},
        {SDL_SCANCODE_GRAVE, KMOD_LSHIFT, pc::KeyStroke{0x29, '~'}},
        {SDL_SCANCODE_BACKSLASH, KMOD_NONE, pc::KeyStroke{0x2B, '\\'}},
        {SDL_SCANCODE_COMMA, KMOD_LSHIFT, pc::KeyStroke{0x33, '<'}},
        {SDL_SCANCODE_SLASH, KMOD_LSHIFT, pc::KeyStroke{0x35, '?'}},
        {SDL_SCANCODE_RETURN, KMOD_NONE, pc::KeyStroke{0x1C, 0x0D}},
        {SDL_SCANCODE_ESCAPE, KMOD_NONE, pc::KeyStroke{0x01, 0x1B}},
        {SDL_SCANCODE_SPACE, KMOD_NONE, pc::KeyStroke{0x39, 0x20}},
        {SDL_SCANCODE_BACKSPACE, KMOD_NONE, pc::KeyStroke{0x0E, 0x08}},
        {SDL_SCANCODE_TAB, KMOD_NONE, pc::KeyStroke{0x0F, 0x09}},
        {SDL_SCANCODE_UP, KMOD_NONE, pc::KeyStroke{0x48, 0}},
        {SDL_SCANCODE_DOWN, KMOD_NONE, pc::KeyStroke{0x50, 0}},
        {SDL_SCANCODE_LEFT, KMOD_NONE, pc::KeyStroke{0x4B, 0}},
        {SDL_SCANCODE_RIGHT, KMOD_NONE, pc::KeyStroke{0x4D, 0}},
        {SDL_SCANCODE_HOME, KMOD_NONE, pc::KeyStroke{0x47, 0}},
        {SDL_SCANCODE_END, KMOD_NONE, pc::KeyStroke{0x4F, 0}},
        {SDL_SCANCODE_PAGEUP, KMOD_NONE, pc::KeyStroke{0x49, 0}},
        {SDL_SCANCODE_PAGEDOWN, KMOD_NONE, pc::KeyStroke{0x51, 0}},
        {SDL_SCANCODE_INSERT, KMOD_NONE, pc::KeyStroke{0x52, 0}},
        {SDL_SCANCODE_DELETE, KMOD_NONE, pc::KeyStroke{0x53, 0}},
        {SDL_SCANCODE_F1, KMOD_NONE, pc::KeyStroke{0x3B, 0}},
        {SDL_SCANCODE_F10, KMOD_NONE, pc::KeyStroke{0x44, 0}},
        {SDL_SCANCODE_F11, KMOD_NONE, pc::KeyStroke{0x85, 0}},
        {SDL_SCANCODE_F12, KMOD_NONE, pc::KeyStroke{0x86, 0}},
        {SDL_SCANCODE_KP_8, KMOD_NUM, pc::KeyStroke{0x48, '8'}},
        {SDL_SCANCODE_KP_8, KMOD_NONE, pc::KeyStroke{0x48, 0}},
        {SDL_SCANCODE_KP_ENTER, KMOD_NONE, pc::KeyStroke{0x1C, 0x0D}},
        {SDL_SCANCODE_KP_PLUS, KMOD_NONE, pc::KeyStroke{0x4E, '+'}},
        {SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, none},
        {SDL_SCANCODE_RCTRL, KMOD_RCTRL, none},
        {SDL_SCANCODE_LALT, KMOD_LALT, none},
        {SDL_SCANCODE_CAPSLOCK, KMOD_NONE, none},
    };
    for (const HostKeyCase& c : cases) {
        EXPECT_EQ(pc::pcKeyStroke(keysym(c.host, c.mod)), c.pc)
            << SDL_GetScancodeName(c.host) << " mod " << c.mod;
    }
}

// Alt+Enter, the screenshot keys and the inspector's are the window's own and
// make no keystroke; Enter alone, F5 alone and Ctrl with other keys reach the
// PC, and so does Ctrl+F10 unless the inspector is open or the clock paused.
// With Alt, the function keys are the desktop's.
TEST(WindowKeys, AreKeptFromThePc) {
    using pc::HostCommand;
    const struct {
        SDL_Scancode host;
        uint16_t mod;
        bool inspecting;
        std::optional<HostCommand> command;
    } cases[] = {
        {SDL_SCANCODE_RETURN, KMOD_LALT, false, HostCommand::toggleFullScreen},
        {SDL_SCANCODE_RETURN, KMOD_RALT, false, HostCommand::toggleFullScreen},
        {SDL_SCANCODE_KP_ENTER, KMOD_LALT | KMOD_NUM, false, HostCommand::toggleFullScreen},
        {SDL_SCANCODE_F5, KMOD_LCTRL, false, HostCommand::screenshot},
        {SDL_SCANCODE_F5, KMOD_RCTRL | KMOD_SHIFT, false, HostCommand::screenshot},
        {SDL_SCANCODE_PRINTSCREEN, KMOD_NONE, false, HostCommand::screenshot},
        {SDL_SCANCODE_F12, KMOD_LCTRL, false, HostCommand::toggleInspector},
        {SDL_SCANCODE_F12, KMOD_RCTRL | KMOD_SHIFT, true, HostCommand::toggleInspector},
        {SDL_SCANCODE_F11, KMOD_LCTRL, false, HostCommand::pauseOrResume},
        {SDL_SCANCODE_F11, KMOD_RCTRL, true, HostCommand::pauseOrResume},
        {SDL_SCANCODE_F10, KMOD_LCTRL, true, HostCommand::step},
        {SDL_SCANCODE_F10, KMOD_LCTRL, false, std::nullopt},
        {SDL_SCANCODE_F12, KMOD_NONE, false, std::nullopt},
        {SDL_SCANCODE_F11, KMOD_SHIFT, true, std::nullopt},
        {SDL_SCANCODE_F10, KMOD_NONE, true, std::nullopt},
        {SDL_SCANCODE_F12, KMOD_LCTRL | KMOD_LALT, false, std::nullopt},
        {SDL_SCANCODE_F10, KMOD_LCTRL | KMOD_LALT, true, std::nullopt},
        {SDL_SCANCODE_RETURN, KMOD_NONE, false, std::nullopt},
        {SDL_SCANCODE_RETURN, KMOD_LCTRL, false, std::nullopt},
        {SDL_SCANCODE_F5, KMOD_NONE, false, std::nullopt},
        {SDL_SCANCODE_F5, KMOD_LALT, false, std::nullopt},
        {SDL_SCANCODE_F4, KMOD_LCTRL, true, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pc::hostCommand(keysym(c.host, c.mod), c.inspecting), c.command)
            << SDL_GetScancodeName(c.host) << " mod " << c.mod << " inspecting " << c.inspecting;
}

TEST(KeyNames, NameTheKeyThatTypesThem) {
    const struct {
        const char* name;
        std::optional<pc::KeyStroke> key;
    } cases[] = {
        {"esc", pc::KeyStroke{0x01, 0x1B}},
        {"ESC", pc::KeyStroke{0x01, 0x1B}},
        {"enter", pc::KeyStroke{0x1C, 0x0D}},
        {"space", pc::KeyStroke{0x39, ' '}},
        {" ", pc::KeyStroke{0x39, ' '}},
        {"q", pc::KeyStroke{0x10, 'q'}},
        {"Q", pc::KeyStroke{0x10, 'Q'}},
        {"?", pc::KeyStroke{0x35, '?'}},
        {"7", pc::KeyStroke{0x08, '7'}},
        {"pgdn", pc::KeyStroke{0x51, 0}},
        {"f1", pc::KeyStroke{0x3B, 0}},
        {"F12", pc::KeyStroke{0x86, 0}},
        {"f13", none},
        {"", none},
        {"\x01", none},
        {"spacebar", none},
    };
    for (const auto& c : cases) EXPECT_EQ(pc::keyStrokeNamed(c.name), c.key) << c.name;
}

// Every printable ASCII character can be typed, and typing it back by its
// key with shift as needed gives the same character.
TEST(KeyNames, EveryPrintableCharacterRoundTrips) {
    for (int c = 0x20; c < 0x7F; ++c) {
        const std::string name(1, static_cast<char>(c));
        const auto key = pc::keyStrokeNamed(name);
        ASSERT_TRUE(key) << name;
        const auto plain = pc::characterKey(key->scanCode, false, false, false);
        const auto shifted = pc::characterKey(key->scanCode, true, false, false);
        ASSERT_TRUE(plain && shifted) << name;
        EXPECT_TRUE(plain->ascii == c || shifted->ascii == c) << name;
    }
}

}  // namespace
