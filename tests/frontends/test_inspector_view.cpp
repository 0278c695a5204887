// The window's inspector as a picture of a frame's snapshot: the palette's
// swatches are the DAC entries the palette registers lead to through Color
// Select and the PEL mask, as the VGA reference gives the path; the DAC's
// swatches are the entries; what changed since the frame before is marked,
// and nothing else; the lists are kept within their lines however far they
// are scrolled; redrawn part by part, the picture is the one drawn whole.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "bios/keyboard.h"
#include "dos.h"
#include "frontends/inspector/inspector_view.h"
#include "frontends/inspector/view_parts.h"
#include "inspect/inspector.h"
#include "inspecting.h"
#include "machine/clock.h"
#include "machine/machine.h"
#include "machine_fixture.h"

namespace {

uint32_t widen(int v) { return static_cast<uint32_t>(v << 2 | v >> 4); }

// DAC entry i as this test loads it: a colour of its own.
uint32_t entryRgb(int i) { return widen(i % 64) << 16 | widen(i / 4) << 8 | widen(7 * i % 64); }

class InspectorView : public testsupport::Mode12 {
protected:
    void SetUp() override {
        Mode12::SetUp();
        dos::outportb(0x3C8, 0);
        for (int i = 0; i < 256; ++i)
            for (const int c : {i % 64, i / 4, 7 * i % 64})
                dos::outportb(0x3C9, static_cast<uint8_t>(c));
        inspector.watch(true);
        toFrameEnd();
    }
    void TearDown() override { pc::frontEnd().reset(); }

    void toFrameEnd() { testsupport::toFrameEnd(inspector); }
    // The picture of the last frame's snapshot.
    pc::Picture drawn() {
        pc::Picture canvas;
        pc::drawInspector(canvas, inspector.snapshot(), view);
        return canvas;
    }
    static uint32_t at(const pc::Picture& p, int x, int y) {
        return p
            .rgb[static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)];
    }
    // Every pixel of `r` in `colour`.
    static bool filled(const pc::Picture& p, pc::Rect r, uint32_t colour) {
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x)
                if (at(p, x, y) != colour) return false;
        return true;
    }
    // The ring of pixels just round `r` in `colour`.
    static bool ringed(const pc::Picture& p, pc::Rect r, uint32_t colour) {
        return at(p, r.x - 1, r.y - 1) == colour && at(p, r.x + r.w, r.y + r.h) == colour &&
               at(p, r.x + r.w / 2, r.y - 1) == colour;
    }

    pc::Inspector inspector;
    pc::InspectorViewState view;
};

// AR 0x10 bit 7 (P54S) set: DAC index bits 5-4 come from Color Select bits 1-0,
// bits 7-6 from its bits 3-2; the PEL mask then masks the index.
TEST_F(InspectorView, PaletteSwatchesAreTheDacEntriesThePaletteLeadsTo) {
    const struct {
        uint8_t modeControl, colorSelect, pelMask;
    } cases[] = {{0x01, 0x00, 0xFF}, {0x01, 0x0C, 0xFF}, {0x81, 0x06, 0xFF}, {0x01, 0x04, 0x7F}};
    for (const auto& c : cases) {
        for (int colour = 0; colour < 16; ++colour)
            dos::int86(
                0x10, 0x1000,
                dos::word(static_cast<uint8_t>(0x3F - 2 * colour), static_cast<uint8_t>(colour)));
        dos::int86(0x10, 0x1000, dos::word(c.modeControl, 0x10));
        dos::int86(0x10, 0x1000, dos::word(c.colorSelect, 0x14));
        dos::outportb(0x3C6, c.pelMask);
        toFrameEnd();
        const pc::Picture p = drawn();
        for (int colour = 0; colour < 16; ++colour) {
            const int reg = 0x3F - 2 * colour;
            const int low = c.modeControl & 0x80 ? (reg & 0x0F) | (c.colorSelect & 0x03) << 4 : reg;
            const int index = ((c.colorSelect & 0x0C) << 4 | low) & c.pelMask;
            EXPECT_TRUE(filled(p, pc::paletteSwatch(colour), entryRgb(index)))
                << "colour " << colour << " mode control " << int{c.modeControl} << " select "
                << int{c.colorSelect} << " mask " << int{c.pelMask};
        }
        for (int i = 0; i < 256; ++i) EXPECT_TRUE(filled(p, pc::dacSwatch(i), entryRgb(i))) << i;
    }
}

TEST_F(InspectorView, WhatChangedSinceTheFrameBeforeIsMarked) {
    dos::outport(0x3CE, 0x0205);  // write mode 2
    dos::outportb(0x3C8, 7);
    for (int k = 0; k < 3; ++k) dos::outportb(0x3C9, 0);
    toFrameEnd();
    const pc::Snapshot& s = inspector.snapshot();
    std::vector<std::string> changed;
    for (const pc::view::TextLine& line : pc::view::registerLines(s, 70))
        if (line.changed && line.text.starts_with("GC")) changed.push_back(line.text.substr(0, 21));
    EXPECT_EQ(changed, (std::vector<std::string>{"GC 0x05 Graphics Mode"}));
    const pc::Picture p = drawn();
    EXPECT_TRUE(ringed(p, pc::dacSwatch(7), pc::view::markColour));
    EXPECT_FALSE(ringed(p, pc::dacSwatch(8), pc::view::markColour));
    EXPECT_TRUE(ringed(p, pc::paletteSwatch(7), pc::view::markColour)) << "colour 7 is DAC 7";
    EXPECT_FALSE(ringed(p, pc::paletteSwatch(8), pc::view::markColour));
    toFrameEnd();
    const pc::Picture next = drawn();
    EXPECT_FALSE(ringed(next, pc::dacSwatch(7), pc::view::markColour)) << "a frame later";
}

TEST_F(InspectorView, ListsScrollNoFurtherThanTheirEnds) {
    for (int i = 0; i < 200; ++i) dos::outport(0x3C4, 0x0F02);
    toFrameEnd();
    const size_t writes = inspector.snapshot().portWrites.size();
    ASSERT_GE(writes, 400u);
    const int shown = pc::listLinesShown(pc::InspectorList::portWrites);
    view.portWritesTop = 100000;
    view.registersTop = -5;
    drawn();
    EXPECT_EQ(view.portWritesTop, static_cast<int>(writes) - shown);
    EXPECT_EQ(view.registersTop, 0);
}

// Drawing over the frame before only what changedParts names gives the
// picture drawn whole: frames with nothing changed, with a register and
// port writes, with display memory, and with a key waiting.
TEST_F(InspectorView, RedrawingTheChangedPartsGivesThePictureDrawnWhole) {
    const std::function<void()> changes[] = {
        [] {},
        [] { dos::outport(0x3CE, 0x1803); },
        [] { dos::pokeb(0xA000, 12345, 0x5A); },
        [] { pc::pushKey(0x1E, 'a'); },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        pc::Picture canvas = drawn();
        const pc::Snapshot before = inspector.snapshot();
        changes[i]();
        toFrameEnd();
        const pc::Snapshot& now = inspector.snapshot();
        pc::drawInspector(canvas, now, view, pc::changedParts(before, now));
        EXPECT_TRUE(canvas.rgb == drawn().rgb) << "change " << i;
    }
}

}  // namespace
