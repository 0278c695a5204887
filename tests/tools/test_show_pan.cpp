// pcxtool show on the headless PC, over a picture larger than display
// memory: every presented frame checked against the picture's decode as the
// view at the place the keys have moved it to, a pixel a frame while an
// arrow is held and 32 pixels a press; the time from a key to the moved view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "bios/key_layout.h"
#include "bios/keyboard.h"
#include "dos.h"
#include "grlibpcx.h"
#include "machine/clock.h"
#include "machine/frames.h"
#include "machine/machine.h"
#include "machine/timing.h"
#include "machine_fixture.h"
#include "pcx_encoder/pcx_encoder.h"
#include "pcxtool/show_program.h"
#include "runtime/graphics_library.h"
#include "trace/trace.h"

namespace {

constexpr uint64_t ms = 1'000'000;
constexpr int pictureW = 1500, pictureH = 900;  // beyond the 1024 x 512 of display memory
constexpr int lastLeft = pictureW - 640, lastTop = pictureH - 480;  // the whole picture at (0, 0)
const uint64_t frameNs = pc::frameStart(1) - pc::frameStart(0);

struct View {
    int left, top;
    bool operator==(const View&) const = default;
};

struct Key {
    uint64_t ns;
    pc::KeyStroke stroke;
};

struct Shown {
    uint64_t ns;
    View view;
};

// The colour number of every pixel of the picture, as getPCX decodes it.
struct Decoded {
    std::vector<uint8_t> colour;
    uint8_t at(int x, int y) const { return colour[static_cast<size_t>(y) * pictureW + x]; }
};

// The region of the picture show is given and where on the canvas it goes;
// colour 0 around it, the canvas at least a screen large.
struct Placement {
    pcxtool::Window region{0, 0, pictureW, pictureH};
    int x = 0, y = 0;
    int lastLeft() const { return std::max(x + region.w, 640) - 640; }
    int lastTop() const { return std::max(y + region.h, 480) - 480; }
};

// A front end that types the keys at their times and finds, for each presented
// frame, the view it shows among those one step from the one before: a pixel
// or 32 across or down, or to an edge, or a screen up or down.
class PanningFrontEnd : public pc::FrontEnd {
public:
    PanningFrontEnd(const Decoded& d, const Placement& p, std::vector<Key> keys)
        : decoded_(d), placement_(p), keys_(std::move(keys)) {}

    std::vector<Shown> shown;
    int unmatched = 0;

    // The frames presented once the program has set text mode again (the
    // one the beam was drawing then, and the text screen) show no view.
    void present(const pc::Frame& f) override {
        if (!(pc::vga().attribute.modeControl & pc::AttributeController::graphicsMode)) return;
        const View last = shown.empty() ? View{0, 0} : shown.back().view;
        const int farLeft = placement_.lastLeft(), farTop = placement_.lastTop();
        std::vector<View> candidates = {last,
                                        {0, last.top},
                                        {farLeft, last.top},
                                        {last.left, std::min(last.top + 480, farTop)},
                                        {last.left, std::max(last.top - 480, 0)}};
        for (int step : {1, -1, 32, -32}) {
            candidates.push_back({last.left + step, last.top});
            candidates.push_back({last.left, last.top + step});
        }
        for (const View& v : candidates)
            if (v.left >= 0 && v.left <= farLeft && v.top >= 0 && v.top <= farTop &&
                shows(*f.screen, v)) {
                shown.push_back({f.ns, v});
                return;
            }
        // The first drawing is seen as it goes, until it is complete.
        if (shown.empty()) return;
        ++unmatched;
        ADD_FAILURE() << "the frame at " << f.ns / ms << " ms shows no view one step from ("
                      << last.left << ", " << last.top << ")";
    }
    bool pollInput() override {
        for (; next_ < keys_.size() && keys_[next_].ns <= pc::now(); ++next_)
            pc::pushKey(keys_[next_].stroke.scanCode, keys_[next_].stroke.ascii);
        return true;
    }
    void waitUntil(uint64_t) override {}
    bool realTime() const override { return false; }

private:
    // Each pixel's DAC register is the one the logical palette gives its colour.
    bool shows(const pc::Screen& s, const View& v) const {
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (s.dacIndex[static_cast<size_t>(y) * 640 + x] !=
                    pc::defaultLogicalPalette[canvasColour(v.left + x, v.top + y)])
                    return false;
        return true;
    }

    uint8_t canvasColour(int cx, int cy) const {
        const Placement& p = placement_;
        if (cx < p.x || cy < p.y || cx >= p.x + p.region.w || cy >= p.y + p.region.h) return 0;
        return decoded_.at(p.region.dx + cx - p.x, p.region.dy + cy - p.y);
    }

    const Decoded& decoded_;
    Placement placement_;
    std::vector<Key> keys_;
    size_t next_ = 0;
};

// Colours that change from pixel to pixel and line to line, so that a view one
// pixel off shows.
std::vector<uint8_t> picturePixels() {
    std::vector<uint8_t> p(static_cast<size_t>(pictureW) * pictureH);
    for (int y = 0; y < pictureH; ++y)
        for (int x = 0; x < pictureW; ++x)
            p[static_cast<size_t>(y) * pictureW + x] =
                static_cast<uint8_t>((x / 3 + y / 2 * 5 + (x * 7 ^ y * 3) % 5) % 16);
    return p;
}

Decoded decode(std::vector<uint8_t>& file) {
    grlibpcx::PCXheader h{};
    uint8_t colours[48];
    EXPECT_EQ(grlibpcx::headerPCX(nullptr, file.data(), &h, colours), 0);
    uint8_t* buf = grlibpcx::memoPic(pictureW, pictureH);
    EXPECT_EQ(grlibpcx::getPCX(nullptr, file.data(), h, buf, 0, 0, -1, -1), grlibpcx::pcxDone);
    Decoded d{std::vector<uint8_t>(static_cast<size_t>(pictureW) * pictureH)};
    const size_t b = (pictureW + 7) / 8;
    for (int y = 0; y < pictureH; ++y)
        for (int x = 0; x < pictureW; ++x) {
            int c = 0;
            for (size_t k = 0; k < 4; ++k)  // plane rows of colour bits 3, 2, 1, 0
                c = c << 1 |
                    (buf[4 + (4 * static_cast<size_t>(y) + k) * b + x / 8] >> (7 - x % 8) & 1);
            d.colour[static_cast<size_t>(y) * pictureW + x] = static_cast<uint8_t>(c);
        }
    dos::farfree(buf);
    return d;
}

pc::KeyStroke key(const char* name) { return *pc::keyStrokeNamed(name); }

// A key held from `from` to `to`: the keyboard repeats it every 50 ms.
void hold(std::vector<Key>& keys, const char* name, uint64_t from, uint64_t to) {
    for (uint64_t t = from; t <= to; t += 50 * ms) keys.push_back({t, key(name)});
}

class ShowPan : public ::testing::Test {
protected:
    void SetUp() override { start(testsupport::instantFrames); }

    void start(const pc::MachineConfig& config) {
        const std::vector<uint8_t> pixels = picturePixels();
        file_ =
            pcxencoder::encodePicture(pixels, {pictureW, pictureH, pcxencoder::standardColours});
        testsupport::quietMachine(config);
        decoded_ = decode(file_);
        ASSERT_EQ(decoded_.colour, pixels);
    }

    // Runs show with `keys`, by default over the whole picture at (0, 0); its exit status.
    int run(std::vector<Key> keys, PanningFrontEnd*& frontEnd, const Placement& p = {}) {
        auto owned = std::make_unique<PanningFrontEnd>(decoded_, p, std::move(keys));
        frontEnd = owned.get();
        pc::frontEnd() = std::move(owned);
        pc::trace().tracing = true;
        pcxtool::ShowPicture picture{.bytes = file_,
                                     .stream = nullptr,
                                     .region = p.region,
                                     .x = p.x,
                                     .y = p.y,
                                     .colours = {}};
        std::copy_n(pcxencoder::standardColours, 48, picture.colours.rgb);
        std::string failure;
        const int status = pcxtool::showPicture(picture, failure);
        EXPECT_EQ(failure, "");
        return status;
    }

    std::vector<uint8_t> file_;
    Decoded decoded_;
};

// The first frame presented at or after `ns` whose view differs from the one before it.
const Shown* firstMoveAfter(const std::vector<Shown>& shown, uint64_t ns) {
    for (size_t i = 1; i < shown.size(); ++i)
        if (shown[i].ns >= ns && !(shown[i].view == shown[i - 1].view)) return &shown[i];
    return nullptr;
}

// When the CRT controller's Start Address High (CR 0x0C) is first written from `ns` on.
uint64_t startAddressWrittenAfter(uint64_t ns) {
    for (const pc::PortWrite& w : pc::trace().portTrace)
        if (w.ns >= ns && w.port == 0x3D4 && w.value == 0x0C) return w.ns;
    return UINT64_MAX;
}

TEST_F(ShowPan, EveryFrameIsTheViewTheKeysMovedTo) {
    std::vector<Key> keys = {{300 * ms, key("right")}};
    hold(keys, "down", 600 * ms, 2000 * ms);  // past the 512 lines display memory holds
    keys.push_back({2500 * ms, key("end")});  // past its 1024 columns
    hold(keys, "left", 3000 * ms, 3800 * ms);
    keys.push_back({4200 * ms, key("pgdn")});
    hold(keys, "up", 4600 * ms, 5400 * ms);  // back above what it holds
    keys.push_back({5800 * ms, key("home")});
    keys.push_back({6200 * ms, key("q")});
    PanningFrontEnd* f = nullptr;
    EXPECT_EQ(run(keys, f), 0);
    EXPECT_EQ(f->unmatched, 0);
    ASSERT_FALSE(f->shown.empty());
    EXPECT_EQ(f->shown.front().view, (View{0, 0}));

    // Where each stretch of keys left the view, a press 32 and a held key a
    // pixel a frame from its first repeat until within the repeat gap of its
    // last keystroke.
    const auto viewAt = [&](uint64_t ns) {
        View v{0, 0};
        for (const Shown& s : f->shown)
            if (s.ns <= ns) v = s.view;
        return v;
    };
    EXPECT_EQ(viewAt(590 * ms), (View{32, 0}));
    const auto heldSteps = [&](uint64_t from, uint64_t to, int dx, int dy) {
        // Frames of one-pixel steps in the direction, all of them consecutive.
        int steps = 0;
        uint64_t last = 0;
        for (size_t i = 1; i < f->shown.size(); ++i) {
            const Shown& s = f->shown[i];
            if (s.ns < from || s.ns > to) continue;
            const View& p = f->shown[i - 1].view;
            if (s.view.left - p.left == dx && s.view.top - p.top == dy) {
                if (steps > 0) {
                    EXPECT_LE(s.ns - last, frameNs + 1000) << "a held key skipped a frame";
                }
                ++steps;
                last = s.ns;
            }
        }
        return std::pair{steps, last};
    };
    // Down: the first keystroke a press, a pixel a frame from the second (at
    // 650 ms) on, the last step taken within repeatFrames of the frame that
    // saw the last keystroke (at 2000 ms) and presented a frame later.
    const uint64_t release = (pcxtool::repeatFrames + 2) * frameNs;
    const auto [down, downEnd] = heldSteps(600 * ms, 2400 * ms, 0, 1);
    EXPECT_GE(down, static_cast<int>((2000 - 650) * ms / frameNs));
    EXPECT_LE(downEnd, 2000 * ms + release);
    const View afterDown = viewAt(2400 * ms);
    EXPECT_EQ(afterDown.top, 32 + down);
    EXPECT_EQ(viewAt(2900 * ms), (View{lastLeft, afterDown.top}));
    const auto [left, leftEnd] = heldSteps(3000 * ms, 4100 * ms, -1, 0);
    EXPECT_LE(leftEnd, 3800 * ms + release);
    EXPECT_EQ(viewAt(4100 * ms), (View{lastLeft - 32 - left, afterDown.top}));
    EXPECT_EQ(viewAt(4500 * ms).top, lastTop);
    const auto [up, upEnd] = heldSteps(4600 * ms, 5700 * ms, 0, -1);
    EXPECT_GE(lastTop - 32 - up, 0);
    EXPECT_LT(lastTop - 32 - up, lastTop - 512 + 480) << "the view did not go above what was held";
    EXPECT_EQ(viewAt(6100 * ms), (View{0, lastTop - 32 - up}));
}

// Within what display memory holds a key costs no drawing: the program writes
// the start address within a frame of the key (or of the millisecond a
// program waiting in getch polls at), and the VGA takes it at the next
// retrace: the moved view is presented at most two frames after the key.
TEST_F(ShowPan, AKeyMovesTheViewWithinAFrame) {
    const uint64_t presses[] = {300 * ms, 317 * ms, 800 * ms, 1210 * ms, 1500 * ms};
    std::vector<Key> keys;
    for (uint64_t t : presses) keys.push_back({t, key(t == 1210 * ms ? "down" : "right")});
    keys.push_back({2000 * ms, key("q")});
    PanningFrontEnd* f = nullptr;
    EXPECT_EQ(run(keys, f), 0);
    for (uint64_t t : presses) {
        const uint64_t written = startAddressWrittenAfter(t);
        EXPECT_LE(written - t, frameNs + ms) << "key at " << t / ms << " ms";
        const Shown* moved = firstMoveAfter(f->shown, t);
        ASSERT_NE(moved, nullptr) << t / ms;
        EXPECT_LE(moved->ns - t, 2 * frameNs + ms) << "key at " << t / ms << " ms";
    }
    // 317 ms follows 300 ms within a frame: a repeat, the key held for a moment.
    EXPECT_EQ(f->shown.back().view.top, 32);
}

// A window of the picture at (100, 37): the view pans over the colour 0 around
// it too, which is drawn again where display memory held other parts of it.
TEST_F(ShowPan, TheMarginIsDrawnAgainWhereItComesBack) {
    const Placement p{{200, 50, 1200, 800}, 100, 37};
    std::vector<Key> keys = {{300 * ms, key("pgdn")}, {600 * ms, key("end")}};
    hold(keys, "left", 900 * ms, 1500 * ms);
    keys.push_back({1800 * ms, key("pgup")});
    keys.push_back({2100 * ms, key("home")});
    hold(keys, "down", 2400 * ms, 2800 * ms);
    hold(keys, "up", 3000 * ms, 3500 * ms);
    keys.push_back({3800 * ms, key("q")});
    PanningFrontEnd* f = nullptr;
    EXPECT_EQ(run(keys, f, p), 0);
    EXPECT_EQ(f->unmatched, 0);
    ASSERT_FALSE(f->shown.empty());
    EXPECT_EQ(f->shown.back().view, (View{0, 0}));
}

// The machine a user has: the ISA bus, the picture made as the beam goes.
// Held keys take the view past what display memory holds, across and down:
// the strips are drawn off the screen, so that every frame still shows a view.
TEST_F(ShowPan, OnTheIsaBusStripsAreDrawnOffTheScreen) {
    start({});
    // The first drawing, of the 1024 x 512 pixels display memory holds, takes
    // about a second; then presses and held keys.
    std::vector<Key> keys;
    const auto press = [](int i) { return (1500 + 200 * static_cast<uint64_t>(i)) * ms; };
    for (int i = 0; i < 12; ++i) keys.push_back({press(i), key("right")});
    hold(keys, "right", 4000 * ms, 4800 * ms);  // past the 384 columns beyond the screen
    keys.push_back({5200 * ms, key("down")});
    hold(keys, "down", 5500 * ms, 6200 * ms);  // past the 32 lines beyond it
    keys.push_back({6700 * ms, key("right")});
    keys.push_back({7200 * ms, key("q")});
    PanningFrontEnd* f = nullptr;
    EXPECT_EQ(run(keys, f), 0);
    EXPECT_EQ(f->unmatched, 0);
    const View end = f->shown.back().view;
    EXPECT_GT(end.left, 1024 - 640 + 32);
    EXPECT_GT(end.top, 512 - 480 + 8);
    // Within what display memory holds (the twelve presses), the start
    // address is written within a frame of each key.
    for (int i = 0; i < 12; ++i) {
        const uint64_t t = press(i);
        EXPECT_LE(startAddressWrittenAfter(t) - t, frameNs + ms) << "key at " << t / ms << " ms";
    }
}

}  // namespace
