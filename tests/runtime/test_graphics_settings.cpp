// The graphics library's settings and refusals: each result code and its
// text, the bad arguments of each call and what they leave, the viewport and
// clearing, the palette calls seen in the Attribute Controller and the DAC
// and as the video BIOS services they go through, the defaults, and what a
// program meets before initgraph and after restorecrtmode.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "bgi.h"
#include "graphics_model.h"
#include "machine/machine.h"
#include "runtime/graphics_library.h"
#include "trace/trace.h"
#include "vga/vga.h"

namespace {

using graphicsmodel::Screen;

// Every drawing setting, as text to compare.
std::string settingsOf(const pc::GraphicsLibrary& g) {
    std::string s;
    const auto add = [&](int v) { s += std::to_string(v) + " "; };
    for (int v : {int(g.mode),
                  int(g.activePage),
                  int(g.visualPage),
                  int(g.color),
                  int(g.bkColor),
                  int(g.x),
                  int(g.y),
                  int(g.line.linestyle),
                  int(g.line.upattern),
                  int(g.line.thickness),
                  int(g.writeMode),
                  int(g.fill.pattern),
                  int(g.fill.color),
                  int(g.viewport.left),
                  int(g.viewport.top),
                  int(g.viewport.right),
                  int(g.viewport.bottom),
                  int(g.viewport.clip),
                  int(g.text.font),
                  int(g.text.direction),
                  int(g.text.charsize),
                  int(g.text.horiz),
                  int(g.text.vert),
                  int(g.xAspect),
                  int(g.yAspect),
                  int(g.paletteSize)})
        add(v);
    for (int8_t c : g.palette) add(c);
    for (uint8_t b : g.userFill) add(b);
    return s;
}

TEST(GraphicsErrors, EachCodeHasItsText) {
    const struct {
        int16_t code;
        const char* text;
    } texts[] = {
        {bgi::grOk, "No error"},
        {bgi::grNoInitGraph, "Graphics not installed (use initgraph)"},
        {bgi::grNotDetected, "Graphics hardware not detected"},
        {bgi::grFileNotFound, "Device driver file not found"},
        {bgi::grInvalidDriver, "Invalid device driver file"},
        {bgi::grNoLoadMem, "Not enough memory to load driver"},
        {bgi::grNoScanMem, "Out of memory in scan fill"},
        {bgi::grNoFloodMem, "Out of memory in flood fill"},
        {bgi::grFontNotFound, "Font file not found"},
        {bgi::grNoFontMem, "Not enough memory to load font"},
        {bgi::grInvalidMode, "Invalid graphics mode for selected driver"},
        {bgi::grError, "Graphics error"},
        {bgi::grIOerror, "Graphics I/O error"},
        {bgi::grInvalidFont, "Invalid font file"},
        {bgi::grInvalidFontNum, "Invalid font number"},
        {bgi::grInvalidVersion, "Invalid version number"},
    };
    for (const auto& t : texts) EXPECT_STREQ(bgi::grapherrormsg(t.code), t.text) << t.code;
    EXPECT_STREQ(bgi::grapherrormsg(-16), "Unknown graphics error");
    EXPECT_STREQ(bgi::grapherrormsg(1), "Unknown graphics error");
}

// Each call refused with its code; the state it would have changed as it was.
TEST(GraphicsErrors, BadArgumentsAreRefusedAndChangeNothing) {
    testsupport::quietMachine(testsupport::instantFrames);
    testsupport::openGraphics();
    graphicsmodel::fillBackground();
    const Screen screen = graphicsmodel::readScreen();
    const pc::Vga before = pc::vga();
    const std::string settings = settingsOf(pc::graphicsLibrary());
    const struct {
        const char* call;
        std::function<void()> make;
        int16_t code;
    } refusals[] = {
        {"setcolor(16)", [] { bgi::setcolor(16); }, bgi::grError},
        {"setcolor(-1)", [] { bgi::setcolor(-1); }, bgi::grError},
        {"setbkcolor(16)", [] { bgi::setbkcolor(16); }, bgi::grError},
        {"setlinestyle(5)", [] { bgi::setlinestyle(5, 0, 1); }, bgi::grError},
        {"setlinestyle thickness 2", [] { bgi::setlinestyle(0, 0, 2); }, bgi::grError},
        {"setwritemode(2)", [] { bgi::setwritemode(bgi::OR_PUT); }, bgi::grError},
        {"setfillstyle(USER_FILL)", [] { bgi::setfillstyle(bgi::USER_FILL, 1); }, bgi::grError},
        {"setfillstyle colour 16", [] { bgi::setfillstyle(bgi::SOLID_FILL, 16); }, bgi::grError},
        {"setviewport reversed", [] { bgi::setviewport(10, 10, 5, 20, 1); }, bgi::grError},
        {"setviewport off the screen", [] { bgi::setviewport(0, 0, 640, 479, 1); }, bgi::grError},
        {"setviewport below 0", [] { bgi::setviewport(-1, 0, 10, 10, 1); }, bgi::grError},
        {"setviewport past the bottom", [] { bgi::setviewport(0, 0, 10, 480, 1); }, bgi::grError},
        {"setpalette(16, 1)", [] { bgi::setpalette(16, 1); }, bgi::grError},
        {"setpalette(1, 64)", [] { bgi::setpalette(1, 64); }, bgi::grError},
        {"setpalette(1, -1)", [] { bgi::setpalette(1, -1); }, bgi::grError},
        {"setallpalette with 64",
         [] {
             bgi::palettetype p = *bgi::getdefaultpalette();
             p.colors[3] = 64;
             bgi::setallpalette(&p);
         },
         bgi::grError},
        {"setrgbpalette(256)", [] { bgi::setrgbpalette(256, 1, 2, 3); }, bgi::grError},
        {"setaspectratio(0, 1)", [] { bgi::setaspectratio(0, 1); }, bgi::grError},
        {"setactivepage(1)", [] { bgi::setactivepage(1); }, bgi::grError},
        {"setvisualpage(-1)", [] { bgi::setvisualpage(-1); }, bgi::grError},
        {"setgraphmode(3)", [] { bgi::setgraphmode(3); }, bgi::grInvalidMode},
        {"getmodename(3)", [] { EXPECT_STREQ(bgi::getmodename(3), ""); }, bgi::grInvalidMode},
        {"settextjustify(3, 0)", [] { bgi::settextjustify(3, 0); }, bgi::grError},
        {"settextjustify(0, 3)", [] { bgi::settextjustify(0, 3); }, bgi::grError},
        {"settextstyle direction 2", [] { bgi::settextstyle(0, 2, 1); }, bgi::grError},
        {"settextstyle size 11", [] { bgi::settextstyle(0, 0, 11); }, bgi::grError},
        {"settextstyle stroked font", [] { bgi::settextstyle(bgi::TRIPLEX_FONT, 0, 4); },
         bgi::grFontNotFound},
        {"settextstyle font 11", [] { bgi::settextstyle(11, 0, 1); }, bgi::grInvalidFontNum},
        {"registerbgidriver(other)", [] { bgi::registerbgidriver(nullptr); }, bgi::grInvalidDriver},
        {"floodfill border 16", [] { bgi::floodfill(5, 5, 16); }, bgi::grError},
    };
    for (const auto& r : refusals) {
        r.make();
        EXPECT_EQ(bgi::graphresult(), r.code) << r.call;
        EXPECT_EQ(bgi::graphresult(), bgi::grOk) << r.call << ": the result read clears it";
        EXPECT_EQ(settingsOf(pc::graphicsLibrary()), settings) << r.call;
        EXPECT_EQ(graphicsmodel::firstDifference(screen, graphicsmodel::readScreen()), "")
            << r.call;
        EXPECT_EQ(pc::vga().attribute.palette, before.attribute.palette) << r.call;
        EXPECT_EQ(pc::vga().dac.rgb, before.dac.rgb) << r.call;
    }
}

// Before initgraph (or after closegraph) a drawing call draws nothing and
// says why; a setting is kept for when graphics opens.
TEST(GraphicsErrors, DrawingBeforeInitgraphIsRefused) {
    testsupport::quietMachine(testsupport::instantFrames);
    testsupport::setVideoMode(0x12);
    graphicsmodel::fillBackground();
    const Screen screen = graphicsmodel::readScreen();
    const std::function<void()> calls[] = {
        [] { bgi::line(0, 0, 100, 100); },    [] { bgi::bar(0, 0, 100, 100); },
        [] { bgi::circle(50, 50, 20); },      [] { bgi::putpixel(3, 3, 3); },
        [] { bgi::floodfill(3, 3, 15); },     [] { bgi::cleardevice(); },
        [] { bgi::outtextxy(0, 0, "text"); }, [] { bgi::setpalette(1, 7); },
    };
    for (const auto& call : calls) {
        call();
        EXPECT_EQ(bgi::graphresult(), bgi::grNoInitGraph);
    }
    EXPECT_EQ(graphicsmodel::firstDifference(screen, graphicsmodel::readScreen()), "");
    bgi::registerbgidriver(bgi::EGAVGA_driver);
    int16_t gd = bgi::VGA, gm = bgi::VGAHI;
    bgi::initgraph(&gd, &gm, "");
    bgi::closegraph();
    bgi::line(0, 0, 10, 10);
    EXPECT_EQ(bgi::graphresult(), bgi::grNoInitGraph);
}

class Settings : public graphicsmodel::Graphics {};

TEST_F(Settings, ViewportsCountFromTheirCornerAndClearToColourZero) {
    bgi::setviewport(100, 50, 299, 149, 0);
    bgi::viewporttype v{};
    bgi::getviewsettings(&v);
    EXPECT_EQ(v.left, 100);
    EXPECT_EQ(v.top, 50);
    EXPECT_EQ(v.right, 299);
    EXPECT_EQ(v.bottom, 149);
    EXPECT_EQ(v.clip, 0);
    bgi::moveto(20, 30);
    Screen model = graphicsmodel::readScreen();
    bgi::clearviewport();
    EXPECT_EQ(bgi::getx(), 0);
    EXPECT_EQ(bgi::gety(), 0);
    for (int y = 50; y <= 149; ++y)
        for (int x = 100; x <= 299; ++x) model.at(x, y) = 0;
    EXPECT_EQ(graphicsmodel::firstDifference(model, graphicsmodel::readScreen()), "");
    bgi::moveto(7, 7);
    bgi::cleardevice();
    EXPECT_EQ(bgi::getx(), 0);
    EXPECT_EQ(graphicsmodel::firstDifference(Screen{640, 480, std::vector<uint8_t>(640 * 480)},
                                             graphicsmodel::readScreen()),
              "");
    bgi::getviewsettings(&v);
    EXPECT_EQ(v.left, 100) << "cleardevice keeps the viewport";
}

// setpalette and setallpalette reach the Attribute Controller through video
// BIOS service 0x1000, setrgbpalette the DAC through 0x1010: seen as the
// registers they leave and as the port writes of those services.
TEST_F(Settings, PaletteCallsSetTheAttributeControllerAndTheDac) {
    bgi::setpalette(3, bgi::EGA_LIGHTRED);
    EXPECT_EQ(pc::vga().attribute.palette[3], 60);
    bgi::palettetype p{};
    bgi::getpalette(&p);
    EXPECT_EQ(p.size, 16);
    EXPECT_EQ(p.colors[3], 60);

    bgi::palettetype all{};
    all.size = 16;
    for (int i = 0; i < 16; ++i) all.colors[i] = static_cast<int8_t>(i % 2 ? -1 : 63 - i);
    bgi::setallpalette(&all);
    for (int i = 0; i < 16; ++i) {
        const int expected =
            i % 2 ? (i == 3 ? 60 : pc::defaultLogicalPalette[static_cast<size_t>(i)]) : 63 - i;
        EXPECT_EQ(pc::vga().attribute.palette[static_cast<size_t>(i)], expected) << i;
    }
    bgi::getpalette(&p);
    EXPECT_EQ(p.colors[4], 59);
    EXPECT_EQ(p.colors[5], 5);

    bgi::setbkcolor(bgi::BLUE);
    EXPECT_EQ(bgi::getbkcolor(), bgi::BLUE);
    EXPECT_EQ(pc::vga().attribute.palette[0], 1);
    bgi::setbkcolor(bgi::BROWN);
    EXPECT_EQ(pc::vga().attribute.palette[0], 20);

    bgi::setrgbpalette(200, 0xFF, 0x180, 0x13);  // the low byte, its six high bits
    EXPECT_EQ(pc::vga().dac.rgb[200], (std::array<uint8_t, 3>{63, 32, 4}));

    pc::trace().portTrace.clear();
    pc::trace().tracing = true;
    bgi::setpalette(9, 1);
    pc::trace().tracing = false;
    // The BIOS's service: the flip-flop reset, index 9 and its value, the
    // display handed its palette back (0x20).
    std::vector<uint8_t> attribute;
    for (const pc::PortWrite& w : pc::trace().portTrace)
        if (w.port == pc::attributeAddressDataPort) attribute.push_back(w.value);
    EXPECT_EQ(attribute, (std::vector<uint8_t>{9, 1, 0x20}));

    const bgi::palettetype* d = bgi::getdefaultpalette();
    EXPECT_EQ(d->size, 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(d->colors[i], pc::defaultLogicalPalette[static_cast<size_t>(i)]);
    EXPECT_EQ(bgi::getpalettesize(), 16);
    EXPECT_EQ(bgi::getmaxcolor(), 15);
}

// graphdefaults puts every setting back and loads the default palette.
TEST_F(Settings, GraphdefaultsPutsEverySettingBack) {
    bgi::setviewport(10, 10, 100, 100, 0);
    bgi::setcolor(3);
    bgi::setlinestyle(bgi::DASHED_LINE, 0, bgi::THICK_WIDTH);
    bgi::setwritemode(bgi::XOR_PUT);
    bgi::setfillstyle(bgi::HATCH_FILL, 2);
    bgi::settextjustify(bgi::RIGHT_TEXT, bgi::BOTTOM_TEXT);
    bgi::setpalette(2, 33);
    bgi::moveto(40, 40);
    bgi::setaspectratio(5, 7);
    bgi::graphdefaults();
    bgi::viewporttype v{};
    bgi::getviewsettings(&v);
    EXPECT_EQ(v.right, 639);
    EXPECT_EQ(v.bottom, 479);
    EXPECT_EQ(v.clip, 1);
    EXPECT_EQ(bgi::getcolor(), 15);
    bgi::linesettingstype l{};
    bgi::getlinesettings(&l);
    EXPECT_EQ(l.linestyle, bgi::SOLID_LINE);
    EXPECT_EQ(l.thickness, 1);
    bgi::fillsettingstype f{};
    bgi::getfillsettings(&f);
    EXPECT_EQ(f.pattern, bgi::SOLID_FILL);
    EXPECT_EQ(f.color, 15);
    bgi::textsettingstype t{};
    bgi::gettextsettings(&t);
    EXPECT_EQ(t.horiz, bgi::LEFT_TEXT);
    EXPECT_EQ(t.vert, bgi::TOP_TEXT);
    EXPECT_EQ(pc::vga().attribute.palette[2], 2);
    EXPECT_EQ(bgi::getx(), 0);
    int16_t xasp = 0, yasp = 0;
    bgi::getaspectratio(&xasp, &yasp);
    EXPECT_EQ(xasp, 10000);
    // XOR is off again: a line drawn twice stays.
    bgi::line(0, 0, 50, 0);
    bgi::line(0, 0, 50, 0);
    EXPECT_EQ(bgi::getpixel(25, 0), 15);
}

// restorecrtmode goes back to the mode graphics opened from, and drawing
// waits; setgraphmode comes back with every setting at its default.
TEST_F(Settings, RestorecrtmodeAndSetgraphmode) {
    EXPECT_EQ(bgi::getgraphmode(), bgi::VGAHI);
    EXPECT_EQ(bgi::getmaxmode(), bgi::VGAHI);
    EXPECT_STREQ(bgi::getdrivername(), "EGAVGA");
    EXPECT_STREQ(bgi::getmodename(bgi::VGAHI), "640 x 480 VGA");
    EXPECT_STREQ(bgi::getmodename(bgi::VGALO), "640 x 200 VGA");
    EXPECT_STREQ(bgi::getmodename(bgi::VGAMED), "640 x 350 VGA");
    int16_t lo = 5, hi = 5;
    bgi::getmoderange(bgi::VGA, &lo, &hi);
    EXPECT_EQ(lo, bgi::VGALO);
    EXPECT_EQ(hi, bgi::VGAHI);
    bgi::getmoderange(bgi::CURRENT_DRIVER, &lo, &hi);
    EXPECT_EQ(hi, bgi::VGAHI);
    bgi::getmoderange(3, &lo, &hi);
    EXPECT_EQ(lo, -1);
    EXPECT_EQ(hi, -1);

    bgi::setcolor(4);
    bgi::restorecrtmode();
    EXPECT_EQ(pc::biosData()[0x49], 0x03);
    bgi::line(0, 0, 10, 10);  // nothing: the display is in text mode
    bgi::setgraphmode(bgi::VGAHI);
    EXPECT_EQ(pc::biosData()[0x49], 0x12);
    EXPECT_EQ(bgi::getcolor(), 15);
    bgi::line(0, 0, 10, 0);
    EXPECT_EQ(bgi::getpixel(5, 0), 15);
    EXPECT_EQ(bgi::graphresult(), bgi::grOk);
}

TEST(GraphicsDetection, DetectgraphFindsTheVga) {
    testsupport::quietMachine();
    int16_t gd = -9, gm = -9;
    bgi::detectgraph(&gd, &gm);
    EXPECT_EQ(gd, bgi::VGA);
    EXPECT_EQ(gm, bgi::VGAHI);
    EXPECT_EQ(bgi::graphresult(), bgi::grOk);
}

TEST(GraphicsDetection, InitgraphRefusesAnotherDriver) {
    testsupport::quietMachine();
    bgi::registerbgidriver(bgi::EGAVGA_driver);
    int16_t gd = 1, gm = 0;  // the CGA driver, which is not linked in
    bgi::initgraph(&gd, &gm, "");
    EXPECT_EQ(gd, bgi::grInvalidDriver);
    EXPECT_EQ(bgi::graphresult(), bgi::grInvalidDriver);
    EXPECT_EQ(pc::biosData()[0x49], 0x03);
}

}  // namespace
