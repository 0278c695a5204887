// The window's own keys on SDL's offscreen video driver, the key presses
// queued as SDL events: none reaches the keyboard buffer; Alt+Enter toggles
// full screen; a screenshot is of a frame the window was given, never of a
// picture the beam is still making. The machine's clock runs virtual, the
// frames handed on to the window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bios/keyboard.h"
#include "dos.h"
#include "frontends/window/window.h"
#include "machine/beam.h"
#include "machine/clock.h"
#include "machine/frames.h"
#include "machine/machine.h"
#include "machine/timing.h"
#include "machine_fixture.h"
#include "png_support.h"
#include "scratch_dir.h"

namespace {

constexpr uint64_t ms = 1'000'000;

// Hands every presented frame to the window, which itself waits for nothing.
class ToTheWindow : public pc::FrontEnd {
public:
    explicit ToTheWindow(pc::WindowFrontEnd& window) : window_(window) {}
    void present(const pc::Frame& frame) override {
        window_.present(frame);
        presented.assign(frame.screen->rgb.begin(), frame.screen->rgb.end());
    }
    bool pollInput() override { return true; }
    void waitUntil(uint64_t) override {}
    bool realTime() const override { return false; }
    std::vector<uint32_t> presented;  // the last frame

private:
    pc::WindowFrontEnd& window_;
};

class WindowKeys : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        testsupport::quietMachine({pc::BusModel::instant, pc::ScanOutMode::beam});
        window = pc::WindowFrontEnd::open("DEMO", 1);
        ASSERT_TRUE(window);
        auto forward = std::make_unique<ToTheWindow>(*window);
        frames = forward.get();
        pc::frontEnd() = std::move(forward);
        testsupport::setVideoMode(0x12);
        std::filesystem::current_path(scratch.path());  // where the shots go
    }
    void TearDown() override {
        std::filesystem::current_path(workingFolder);
        pc::frontEnd().reset();
        window.reset();
        unsetenv("SDL_VIDEODRIVER");
    }

    void press(SDL_Scancode key, uint16_t mod) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.scancode = key;
        event.key.keysym.mod = mod;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        ASSERT_TRUE(window->pollInput());
    }

    const std::filesystem::path workingFolder = std::filesystem::current_path();
    const testsupport::ScratchDir scratch;
    std::unique_ptr<pc::WindowFrontEnd> window;
    ToTheWindow* frames = nullptr;
};

// Rows [top, bottom) of the screen in `colour`, through the Set/Reset in write mode 0.
void fillRows(int top, int bottom, uint8_t colour) {
    dos::outport(0x3CE, static_cast<uint16_t>(colour << 8 | 0x00));
    dos::outport(0x3CE, 0x0F01);
    for (int offset = top * 80; offset < bottom * 80; ++offset)
        dos::pokeb(0xA000, static_cast<uint16_t>(offset), 0xFF);
    dos::outport(0x3CE, 0x0001);
}

TEST_F(WindowKeys, ReachNoProgramWhileOtherKeysDo) {
    press(SDL_SCANCODE_RETURN, KMOD_LALT);
    EXPECT_TRUE(SDL_GetWindowFlags(window->sdlWindow()) & SDL_WINDOW_FULLSCREEN);
    press(SDL_SCANCODE_RETURN, KMOD_LALT);
    EXPECT_FALSE(SDL_GetWindowFlags(window->sdlWindow()) & SDL_WINDOW_FULLSCREEN);
    press(SDL_SCANCODE_F5, KMOD_LCTRL);
    press(SDL_SCANCODE_PRINTSCREEN, KMOD_NONE);
    press(SDL_SCANCODE_RETURN, KMOD_NONE);
    press(SDL_SCANCODE_F5, KMOD_NONE);
    const std::deque<uint16_t>& buffer = pc::keyboard().buffer;
    EXPECT_EQ(std::vector<uint16_t>(buffer.begin(), buffer.end()),
              (std::vector<uint16_t>{0x1C0D, 0x3F00}));
}

// A shot taken while the screen is as presented is of it at once. One taken
// after the beam has made lines that differ waits for the frame they are
// presented with, drawing made after the key included.
TEST_F(WindowKeys, AScreenshotIsOfAFramePresented) {
    fillRows(0, 480, 4);
    pc::advance(50 * ms);
    const auto shot = [&](int n) {
        return testsupport::readScreenPng(scratch / ("DEMO-000" + std::to_string(n) + ".png"));
    };
    press(SDL_SCANCODE_F5, KMOD_LCTRL);
    EXPECT_EQ(shot(1), frames->presented);

    const uint64_t frame = pc::beamAt(pc::now()).frame + 1;
    pc::advanceTo(pc::lineStart(frame, 100));
    fillRows(200, 210, 14);
    pc::advanceTo(pc::lineStart(frame, 300));
    pc::makeLinesReached(pc::machine());  // lines 200-209 come out yellow
    press(SDL_SCANCODE_PRINTSCREEN, KMOD_NONE);
    EXPECT_FALSE(std::filesystem::exists(scratch / "DEMO-0002.png"));
    fillRows(400, 410, 2);  // below the beam: in the same frame
    pc::advance(20 * ms);
    const std::vector<uint32_t> second = shot(2);
    EXPECT_EQ(second, frames->presented);
    ASSERT_EQ(second.size(), 640u * 480u);
    EXPECT_EQ(second[205 * 640], 0xFFFF55u);
    EXPECT_EQ(second[405 * 640], 0x00AA00u);
}

}  // namespace
