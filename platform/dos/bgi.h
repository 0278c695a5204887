// The graphics library calls with the EGAVGA driver: the VGA (driver 9) in
// its 16-colour modes VGALO (640 x 200, four pages), VGAMED (640 x 350, two)
// and VGAHI (640 x 480, one). Coordinates are pixels, (0, 0) the top left;
// drawing calls take them relative to the viewport and clip as it says. A
// call given bad arguments draws nothing and sets the result graphresult
// returns (docs/graphics_library.md says what each call draws, pixel by pixel).
#pragma once

#include <cstdint>

namespace bgi {

// Drivers and modes.
inline constexpr int16_t DETECT = 0;
inline constexpr int16_t CURRENT_DRIVER = -1;
inline constexpr int16_t VGA = 9;
inline constexpr int16_t VGALO = 0;   // 640 x 200, 4 pages: video BIOS mode 0x0E
inline constexpr int16_t VGAMED = 1;  // 640 x 350, 2 pages: mode 0x10
inline constexpr int16_t VGAHI = 2;   // 640 x 480, 1 page: mode 0x12

// Results (graphresult), each with its text (grapherrormsg).
inline constexpr int16_t grOk = 0;
inline constexpr int16_t grNoInitGraph = -1;
inline constexpr int16_t grNotDetected = -2;
inline constexpr int16_t grFileNotFound = -3;
inline constexpr int16_t grInvalidDriver = -4;
inline constexpr int16_t grNoLoadMem = -5;
inline constexpr int16_t grNoScanMem = -6;
inline constexpr int16_t grNoFloodMem = -7;
inline constexpr int16_t grFontNotFound = -8;
inline constexpr int16_t grNoFontMem = -9;
inline constexpr int16_t grInvalidMode = -10;
inline constexpr int16_t grError = -11;
inline constexpr int16_t grIOerror = -12;
inline constexpr int16_t grInvalidFont = -13;
inline constexpr int16_t grInvalidFontNum = -14;
inline constexpr int16_t grInvalidVersion = -18;

// putimage operations; also the raster modes of the picture transfer.
// setwritemode takes the first two.
inline constexpr int16_t COPY_PUT = 0;
inline constexpr int16_t XOR_PUT = 1;
inline constexpr int16_t OR_PUT = 2;
inline constexpr int16_t AND_PUT = 3;
inline constexpr int16_t NOT_PUT = 4;

// Colours of the default palette, and the DAC registers it shows them with.
enum COLORS : int16_t {
    BLACK,
    BLUE,
    GREEN,
    CYAN,
    RED,
    MAGENTA,
    BROWN,
    LIGHTGRAY,
    DARKGRAY,
    LIGHTBLUE,
    LIGHTGREEN,
    LIGHTCYAN,
    LIGHTRED,
    LIGHTMAGENTA,
    YELLOW,
    WHITE
};
enum EGA_COLORS : int16_t {
    EGA_BLACK = 0,
    EGA_BLUE = 1,
    EGA_GREEN = 2,
    EGA_CYAN = 3,
    EGA_RED = 4,
    EGA_MAGENTA = 5,
    EGA_LIGHTGRAY = 7,
    EGA_BROWN = 20,
    EGA_DARKGRAY = 56,
    EGA_LIGHTBLUE = 57,
    EGA_LIGHTGREEN = 58,
    EGA_LIGHTCYAN = 59,
    EGA_LIGHTRED = 60,
    EGA_LIGHTMAGENTA = 61,
    EGA_YELLOW = 62,
    EGA_WHITE = 63
};
inline constexpr int MAXCOLORS = 15;

// Line styles: bit 15 of the 16-bit pattern is a line's first pixel, and the
// pattern repeats every 16 pixels along the line's longer axis.
enum line_styles : int16_t { SOLID_LINE, DOTTED_LINE, CENTER_LINE, DASHED_LINE, USERBIT_LINE };
enum line_widths : int16_t { NORM_WIDTH = 1, THICK_WIDTH = 3 };

// Fill patterns: 8 bytes, one a row, row y mod 8 of the screen, bit 7 at
// columns x mod 8 = 0; a set bit is the fill colour, a clear one colour 0.
enum fill_patterns : int16_t {
    EMPTY_FILL,
    SOLID_FILL,
    LINE_FILL,
    LTSLASH_FILL,
    SLASH_FILL,
    BKSLASH_FILL,
    LTBKSLASH_FILL,
    HATCH_FILL,
    XHATCH_FILL,
    INTERLEAVE_FILL,
    WIDE_DOT_FILL,
    CLOSE_DOT_FILL,
    USER_FILL
};

// Text: the bitmap font of 8 x 8 glyphs is the only one here; the stroked
// fonts live in files of their own, which settextstyle cannot find.
enum font_names : int16_t { DEFAULT_FONT, TRIPLEX_FONT, SMALL_FONT, SANS_SERIF_FONT, GOTHIC_FONT };
inline constexpr int16_t HORIZ_DIR = 0;
inline constexpr int16_t VERT_DIR = 1;  // turned a quarter left: read from the bottom up
enum text_just : int16_t {
    LEFT_TEXT = 0,
    CENTER_TEXT = 1,
    RIGHT_TEXT = 2,
    BOTTOM_TEXT = 0,
    TOP_TEXT = 2
};

struct palettetype {
    uint8_t size;
    int8_t colors[MAXCOLORS + 1];
};
struct linesettingstype {
    int16_t linestyle;
    uint16_t upattern;
    int16_t thickness;
};
struct fillsettingstype {
    int16_t pattern;
    int16_t color;
};
struct viewporttype {
    int16_t left, top, right, bottom;
    int16_t clip;
};
struct textsettingstype {
    int16_t font, direction, charsize, horiz, vert;
};
struct arccoordstype {
    int16_t x, y;
    int16_t xstart, ystart, xend, yend;
};

// The linked-in driver: its address is what registerbgidriver takes.
void EGAVGA_driver();

// Modes and pages. initgraph, setgraphmode and graphdefaults set every
// setting to its default: the whole screen as the viewport with clipping,
// the current position (0, 0), colour 15, background 0, solid lines 1 pixel
// wide, copy writes, solid fill in colour 15, the bitmap font at size 1 from
// the left and top, the default palette, pages 0.
int16_t registerbgidriver(void (*driver)());
void initgraph(int16_t* graphdriver, int16_t* graphmode, const char* pathtodriver);
void detectgraph(int16_t* graphdriver, int16_t* graphmode);
void closegraph();
void setgraphmode(int16_t mode);
int16_t getgraphmode();
void restorecrtmode();  // the mode that was there before initgraph
int16_t getmaxmode();
const char* getmodename(int16_t mode_number);
const char* getdrivername();
void getmoderange(int16_t graphdriver, int16_t* lomode, int16_t* himode);
void setactivepage(int16_t page);  // where drawing goes: page x the BIOS's page size
void setvisualpage(int16_t page);  // what is shown, from the next frame
void graphdefaults();
// The pixel's width over its height on a 4:3 monitor, in ten-thousandths;
// circle and pieslice make their vertical radius r x xasp / yasp.
void getaspectratio(int16_t* xasp, int16_t* yasp);
void setaspectratio(int16_t xasp, int16_t yasp);
int16_t graphresult();  // the last refusal's code, then grOk until the next
const char* grapherrormsg(int16_t errorcode);
int16_t getmaxx();
int16_t getmaxy();

// Drawing state.
void setcolor(int16_t color);
int16_t getcolor();
int16_t getmaxcolor();
void moveto(int16_t x, int16_t y);
void moverel(int16_t dx, int16_t dy);
int16_t getx();
int16_t gety();
void setlinestyle(int16_t linestyle, uint16_t upattern, int16_t thickness);
void getlinesettings(linesettingstype* lineinfo);
void setwritemode(int16_t mode);  // COPY_PUT or XOR_PUT: lines, rectangles, polygons

// Pixels and lines. A line's pixels are Bresenham's: along the longer axis
// one pixel a step from the first point to the second, across it the pixel
// nearest the exact line, a tie going towards the first point. A thick line
// adds the pixels on either side across the longer axis. A rectangle or a
// polygon writes each of its pixels once, so XOR leaves even its corners.
void putpixel(int16_t x, int16_t y, int16_t color);  // copied; colour bits 0-3
int16_t getpixel(int16_t x, int16_t y);              // 0 off the screen
void line(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void lineto(int16_t x, int16_t y);     // moves the current position there
void linerel(int16_t dx, int16_t dy);  // and by that much
void rectangle(int16_t left, int16_t top, int16_t right, int16_t bottom);
void drawpoly(int16_t numpoints, const int16_t* polypoints);  // x, y pairs; closed if last = first

// Circles and ellipses: the midpoint method. In each quarter, every column
// where the curve runs at most 45 degrees steep (at the column's pixel, or
// where the exact curve crosses the column) has one pixel, the row nearest
// the curve by the sign of its equation at the half rows; every row where it
// runs at least as steep, the column nearest alike. Angles are degrees
// counter-clockwise from 3 o'clock, an arc runs from stangle to endangle,
// and a pixel belongs to it when the angle of its offset (scaled by the
// radii: x / xradius, y / yradius) lies between. Thick curves add the pixels
// on either side across the curve's flatter axis. Line styles and write
// modes do not apply.
void circle(int16_t x, int16_t y, int16_t radius);
void arc(int16_t x, int16_t y, int16_t stangle, int16_t endangle, int16_t radius);
void ellipse(int16_t x, int16_t y, int16_t stangle, int16_t endangle, int16_t xradius,
             int16_t yradius);
void getarccoords(arccoordstype* arccoords);  // the last arc's centre and end points

// Fills with the fill style: patterned, opaque. A shape's inside is filled,
// then its outline is drawn in the current colour (bar has none).
void setfillstyle(int16_t pattern, int16_t color);            // EMPTY_FILL to CLOSE_DOT_FILL
void setfillpattern(const uint8_t* upattern, int16_t color);  // 8 bytes: USER_FILL
void getfillsettings(fillsettingstype* fillinfo);
void getfillpattern(uint8_t* pattern);                               // the user pattern
void bar(int16_t left, int16_t top, int16_t right, int16_t bottom);  // corners included
void bar3d(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t depth,
           int16_t topflag);
// Even-odd rule at the pixels' centres: a pixel is inside when an odd number
// of edges cross its row to its left, or one crosses at it; an edge crosses
// the rows from its upper end to the one above its lower end. At most 256 points.
void fillpoly(int16_t numpoints, const int16_t* polypoints);
void fillellipse(int16_t x, int16_t y, int16_t xradius, int16_t yradius);
void pieslice(int16_t x, int16_t y, int16_t stangle, int16_t endangle, int16_t radius);
void sector(int16_t x, int16_t y, int16_t stangle, int16_t endangle, int16_t xradius,
            int16_t yradius);
// The pixels 4-connected to (x, y) that are not of the border colour, within
// the clipping rectangle; nothing when (x, y) is of the border colour.
void floodfill(int16_t x, int16_t y, int16_t border);

// Viewports: absolute screen corners; clip non-zero keeps drawing inside.
void setviewport(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t clip);
void getviewsettings(viewporttype* viewport);
void clearviewport();  // colour 0, the current position to (0, 0)
void cleardevice();    // the whole active page, the same

// Colours and palette, through the video BIOS's palette services: setpalette
// and setallpalette by the Attribute Controller's registers (0x1000),
// setrgbpalette by a DAC register (0x1010).
void setbkcolor(int16_t color);  // colour 0 shows what `color` shows in the default palette
int16_t getbkcolor();
void setpalette(int16_t colornum, int16_t color);  // colour 0-15 to DAC register 0-63
void setallpalette(const palettetype* palette);    // -1 leaves a colour as it is
void setrgbpalette(int16_t colornum, int16_t red, int16_t green, int16_t blue);  // 6 high bits
void getpalette(palettetype* palette);
palettetype* getdefaultpalette();
int16_t getpalettesize();

// Text in the 8 x 8 glyphs of the BIOS's font (code page 866): each dot a
// charsize x charsize square in the current colour, the other pixels left as
// they were; a character that would not lie whole inside the clipping
// rectangle is not drawn. The text's box, textwidth x textheight (turned for
// VERT_DIR), lies at (x, y) by the justification: LEFT_TEXT and TOP_TEXT put
// its first column and row there, RIGHT_TEXT and BOTTOM_TEXT its last,
// CENTER_TEXT the column or row half its size in (rounded down).
void outtext(const char* textstring);  // at the current position, then past the text when
                                       // LEFT_TEXT and HORIZ_DIR
void outtextxy(int16_t x, int16_t y, const char* textstring);
void settextstyle(int16_t font, int16_t direction, int16_t charsize);  // sizes 1-10, 0 as 1
void settextjustify(int16_t horiz, int16_t vert);
void gettextsettings(textsettingstype* texttypeinfo);
int16_t textwidth(const char* textstring);   // 8 x charsize a character
int16_t textheight(const char* textstring);  // 8 x charsize

// Picture buffers: width - 1 and height - 1 as little-endian words, then per
// row the plane rows of colour bits 3, 2, 1, 0, (width + 7) / 8 bytes each.
// On the active page, relative to the viewport; putimage clips as drawing
// does, getimage keeps to the screen.
void putimage(int16_t left, int16_t top, const void* bitmap, int16_t op);
void getimage(int16_t left, int16_t top, int16_t right, int16_t bottom, void* bitmap);
uint32_t imagesize(int16_t left, int16_t top, int16_t right, int16_t bottom);

}  // namespace bgi
