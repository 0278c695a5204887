// pcxtool show on the emulated PC: the picture drawn with checkHeaderPCX and
// writePCXMem (or writePCX from an archive stream) into the virtual screen,
// the view moved with screenBegin.
#include "pcxtool/show_program.h"

#include <algorithm>
#include <cstdio>

#include "bgi.h"
#include "dos.h"
#include "grlibpcx.h"
#include "pcxtool/commands.h"
#include "pcxtool/virtual_screen.h"

namespace pcxtool {

namespace {

constexpr int arrowStep = 32;  // pixels or lines a press of an arrow key moves

// Keys as getch reads them: Esc, and the scan codes that follow a 0.
constexpr int keyEsc = 27;
constexpr int scanHome = 0x47, scanUp = 0x48, scanPageUp = 0x49, scanLeft = 0x4B;
constexpr int scanRight = 0x4D, scanEnd = 0x4F, scanDown = 0x50, scanPageDown = 0x51;

// Input Status 1 lies 6 above the CRT controller's index port, which the BIOS
// keeps in the word at 0040:0063; its bit 3 is set during vertical retrace.
constexpr uint16_t biosDataSegment = 0x40, bdaCrtcPort = 0x63, inputStatus1FromCrtc = 6;
constexpr uint8_t verticalRetrace = 0x08;

// Where each drawing reads the picture: the bytes of its own file, in
// memory of their length, or the stream of an archive's entry.
class PictureReader {
public:
    explicit PictureReader(const ShowPicture& p) : picture_(p) {}

    // Canvas rectangle `part` of the picture at display pixel (xS, yS).
    bool draw(const Rect& part, int16_t xS, int16_t yS, std::string& failure) {
        std::FILE* fp = picture_.stream;
        if (fp && fseeko(fp, 0, SEEK_SET) != 0) {
            failure = "the archive can no longer be read";
            return false;
        }
        const std::vector<uint8_t>& bytes = picture_.bytes;
        const auto size = static_cast<uint32_t>(bytes.size());
        grlibpcx::PCXheader h{};
        uint8_t colours[48];
        const grlibpcx::PcxHeaderRule rule =
            grlibpcx::checkHeaderPCX(fp, bytes.data(), size, &h, colours);
        if (rule != grlibpcx::pcxHeaderFits) {
            failure = "header rejected: " + rejection(rule, h);
            return false;
        }
        const auto s = [](int v) { return static_cast<int16_t>(v); };
        const Window& r = picture_.region;
        const int16_t dx = s(r.dx + part.x - picture_.x), dy = s(r.dy + part.y - picture_.y);
        const int16_t result =
            fp ? grlibpcx::writePCX(fp, nullptr, h, xS, yS, dx, dy, s(part.w), s(part.h))
               : grlibpcx::writePCXMem(bytes.data(), size, h, xS, yS, dx, dy, s(part.w), s(part.h));
        if (result != grlibpcx::pcxDone) failure = decoderText(result);
        return result == grlibpcx::pcxDone;
    }

private:
    const ShowPicture& picture_;
};

// Where the view is going, and the held arrow key that moves it a pixel a frame.
struct Motion {
    int left = 0, top = 0;
    int held = 0;            // the scan code of the arrow held, or 0
    uint64_t heldUntil = 0;  // the frame after which it counts as released
    int lastArrow = 0;       // the last arrow keystroke, and its frame
    uint64_t lastArrowFrame = 0;
    bool pressed = false;  // a press moved the view this frame: the held steps follow it
    bool quit = false;
};

void arrowDirection(int scan, int& dx, int& dy) {
    dx = scan == scanRight ? 1 : scan == scanLeft ? -1 : 0;
    dy = scan == scanDown ? 1 : scan == scanUp ? -1 : 0;
}

bool isArrow(int scan) {
    return scan == scanLeft || scan == scanRight || scan == scanUp || scan == scanDown;
}

// Takes every keystroke pending (the first waited for when `wait`), at frame `frame`.
void takeKeys(Motion& m, const VirtualScreen& screen, uint64_t frame, bool wait) {
    int lastJump = 0;  // a jump repeated in one batch counts once
    bool arrowInBatch = false;
    m.pressed = false;
    while (wait || dos::kbhit()) {
        wait = false;
        const int key = dos::getch();
        if (key == keyEsc || key == 'q' || key == 'Q') {
            m.quit = true;
            return;
        }
        if (key != 0) continue;
        const int scan = dos::getch();
        if (isArrow(scan)) {
            const bool repeat =
                scan == m.lastArrow && (arrowInBatch || frame - m.lastArrowFrame <= repeatFrames);
            if (repeat) {
                m.held = scan;
                m.heldUntil = frame + repeatFrames;
            } else {
                int dx, dy;
                arrowDirection(scan, dx, dy);
                m.left += dx * arrowStep;
                m.top += dy * arrowStep;
                m.held = 0;
                m.pressed = true;
            }
            m.lastArrow = scan;
            m.lastArrowFrame = frame;
            arrowInBatch = true;
            continue;
        }
        if (scan == lastJump) continue;
        switch (scan) {
        case scanPageUp: m.top -= VirtualScreen::screenHeight; break;
        case scanPageDown: m.top += VirtualScreen::screenHeight; break;
        case scanHome: m.left = 0; break;
        case scanEnd: m.left = screen.lastLeft(); break;
        default: continue;
        }
        lastJump = scan;
        m.held = 0;
    }
}

// Waits for the next vertical retrace to begin, or less while a key is pending.
void awaitFrameOrKey() {
    const auto status =
        static_cast<uint16_t>(dos::peek(biosDataSegment, bdaCrtcPort) + inputStatus1FromCrtc);
    while (dos::inportb(status) & verticalRetrace) {
        if (dos::kbhit()) return;
    }
    while (!(dos::inportb(status) & verticalRetrace)) {
        if (dos::kbhit()) return;
    }
}

}  // namespace

int showPicture(const ShowPicture& picture, std::string& failure) {
    bgi::registerbgidriver(bgi::EGAVGA_driver);
    int16_t driver = bgi::VGA, mode = bgi::VGAHI;
    bgi::initgraph(&driver, &mode, "");
    grlibpcx::setColor(picture.colours.rgb);
    PictureReader reader(picture);
    VirtualScreen screen({picture.x, picture.y, picture.region.w, picture.region.h},
                         [&](const Rect& part, int16_t xS, int16_t yS, std::string& why) {
                             return reader.draw(part, xS, yS, why);
                         });
    bool drawn = screen.open(failure);
    Motion m;
    int left = 0, top = 0;
    // Frames counted as screenBegin and the waits pass them; the program
    // waits for a key in getch only once the last arrow is too long ago to
    // be repeated, so a key after such a wait is a press.
    uint64_t frame = repeatFrames + 1;
    const auto watching = [&] { return m.held != 0 || frame - m.lastArrowFrame <= repeatFrames; };
    while (drawn) {
        takeKeys(m, screen, frame, !watching());
        if (m.quit) break;
        if (m.held != 0 && frame > m.heldUntil) m.held = 0;
        if (m.held != 0 && !m.pressed) {
            int dx, dy;
            arrowDirection(m.held, dx, dy);
            m.left += dx;
            m.top += dy;
        }
        m.left = std::clamp(m.left, 0, screen.lastLeft());
        m.top = std::clamp(m.top, 0, screen.lastTop());
        if (m.left != left || m.top != top) {
            drawn = screen.show(m.left, m.top, failure);
            left = m.left;
            top = m.top;
            ++frame;
        } else if (watching()) {
            awaitFrameOrKey();
            if (!dos::kbhit()) ++frame;
        }
    }
    bgi::closegraph();
    return drawn ? 0 : exitBad;
}

}  // namespace pcxtool
