// Draws the example programs' pictures and writes them as 16-colour PCX
// files in the mode's default colours: one landscape of mountains, hills,
// fields, a house and trees, by day (sky, sun and clouds) and by night
// (stars, the moon, lit windows). Every part of the scene has another colour
// at night, so that a dissolve from one to the other changes every block.
//
//   examplepics DIR        writes DIR/day.pcx and DIR/night.pcx (--help: the usage)
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "pcx_encoder/generator_arguments.h"
#include "pcx_encoder/pcx_encoder.h"

namespace {

constexpr char usage[] =
    "usage: examplepics DIR\n"
    "Draws the examples' landscape by day and by night and writes it to DIR/day.pcx and\n"
    "DIR/night.pcx.\n";

constexpr int width = 640, height = 480;

enum Colour : uint8_t {
    black,
    blue,
    green,
    cyan,
    red,
    magenta,
    brown,
    lightGrey,
    darkGrey,
    lightBlue,
    lightGreen,
    lightCyan,
    lightRed,
    lightMagenta,
    yellow,
    white
};

// What a pixel shows of the scene; each part has its day and its night colour.
enum class Part {
    highSky,
    lowSky,
    skyDither,
    sun,
    sunRing,
    moon,
    crater,
    star,
    cloud,
    cloudShade,
    mountain,
    snow,
    fieldDark,
    fieldLight,
    wall,
    roof,
    window,
    door,
    trunk,
    crown
};

struct Colours {
    Colour day, night;
};

Colours coloursOf(Part p) {
    switch (p) {
    case Part::highSky: return {lightBlue, black};
    case Part::lowSky: return {lightCyan, blue};
    case Part::skyDither: return {lightBlue, blue};
    case Part::sun: return {yellow, blue};
    case Part::sunRing: return {lightRed, blue};
    case Part::moon: return {lightCyan, white};
    case Part::crater: return {lightCyan, lightGrey};
    case Part::star: return {lightBlue, white};
    case Part::cloud: return {white, darkGrey};
    case Part::cloudShade: return {lightGrey, darkGrey};
    case Part::mountain: return {lightGrey, darkGrey};
    case Part::snow: return {white, lightGrey};
    case Part::fieldDark: return {green, black};
    case Part::fieldLight: return {lightGreen, green};
    case Part::wall: return {brown, darkGrey};
    case Part::roof: return {red, magenta};
    case Part::window: return {lightCyan, yellow};
    case Part::door: return {darkGrey, black};
    case Part::trunk: return {brown, black};
    case Part::crown: return {green, black};
    }
    return {black, black};
}

double mountainTop(int x) { return 215 + 38 * std::sin(x / 57.0 + 0.6) + 17 * std::sin(x / 19.0); }
double hillTop(int x) { return 330 + 24 * std::sin(x / 61.0) + 11 * std::sin(x / 23.0 + 1); }

bool inEllipse(int x, int y, double cx, double cy, double rx, double ry) {
    const double u = (x - cx) / rx, v = (y - cy) / ry;
    return u * u + v * v <= 1;
}

// A few stars, scattered by a hash of the position.
bool star(int x, int y) {
    const uint32_t h =
        (static_cast<uint32_t>(x) * 73856093u) ^ (static_cast<uint32_t>(y) * 19349663u);
    return (h * 2654435761u >> 20) % 997 == 0;
}

bool cloud(int x, int y) {
    return inEllipse(x, y, 150, 80, 70, 18) || inEllipse(x, y, 185, 66, 40, 20) ||
           inEllipse(x, y, 330, 130, 55, 13) || inEllipse(x, y, 360, 120, 30, 15);
}

// The house: walls from x 96 to 186 on the ground at 380, a roof above.
constexpr int houseLeft = 96, houseRight = 186, houseBase = 380, wallTop = 330;

bool inHouse(int x, int y, Part& part) {
    if (x >= houseLeft && x < houseRight && y >= wallTop && y < houseBase) {
        const int across = (x - houseLeft) % 45;
        const bool window = across >= 12 && across < 30 && y >= 342 && y < 360;
        const bool door = x >= 132 && x < 150 && y >= 350;
        part = door ? Part::door : window ? Part::window : Part::wall;
        return true;
    }
    const int middle = (houseLeft + houseRight) / 2;
    if (y < wallTop && y >= wallTop - 34 && std::abs(x - middle) <= 52 - (wallTop - y) * 3 / 2) {
        part = Part::roof;
        return true;
    }
    return false;
}

bool inTree(int x, int y, int cx, int base, Part& part) {
    if (inEllipse(x, y, cx, base - 42, 20, 26)) {
        part = Part::crown;
        return true;
    }
    if (std::abs(x - cx) <= 3 && y >= base - 20 && y < base) {
        part = Part::trunk;
        return true;
    }
    return false;
}

Part partAt(int x, int y, bool night) {
    Part part;
    if (inHouse(x, y, part)) return part;
    for (const int cx : {250, 300, 520, 600})
        if (inTree(x, y, cx, static_cast<int>(hillTop(cx)) + 8, part)) return part;
    const double hill = hillTop(x);
    if (y > hill) {
        const bool dark = ((y - static_cast<int>(hill)) / 12 + x / 80) % 2;
        return dark ? Part::fieldDark : Part::fieldLight;
    }
    const double mountain = mountainTop(x);
    if (y > mountain) return mountain < 200 && y < mountain + 18 ? Part::snow : Part::mountain;
    if (!night && std::hypot(x - 510.0, y - 90.0) < 36) return Part::sun;
    if (!night && std::hypot(x - 510.0, y - 90.0) < 40) return Part::sunRing;
    if (night && std::hypot(x - 510.0, y - 90.0) < 30) {
        if (std::hypot(x - 522.0, y - 82.0) < 25) return Part::highSky;  // the crescent's shadow
        return std::hypot(x - 494.0, y - 100.0) < 5 ? Part::crater : Part::moon;
    }
    if (cloud(x, y)) return cloud(x, y - 6) ? Part::cloud : Part::cloudShade;
    if (night && star(x, y)) return Part::star;
    if (y < 140) return Part::highSky;
    if (y < 150) return (x + y) % 2 ? Part::skyDither : Part::highSky;
    return Part::lowSky;
}

std::vector<uint8_t> picture(bool night) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Colours c = coloursOf(partAt(x, y, night));
            pixels[static_cast<size_t>(y * width + x)] = night ? c.night : c.day;
        }
    return pcxencoder::encodePicture(pixels, {width, height, pcxencoder::standardColours});
}

}  // namespace

int main(int argc, char** argv) {
    int status = 0;
    const char* folder = pcxencoder::generatorArgument(argc, argv, "examplepics", usage, status);
    if (!folder) return status;
    const std::string dir = folder;
    if (!pcxencoder::writeFile(dir + "/day.pcx", picture(false), "examplepics")) return 2;
    if (!pcxencoder::writeFile(dir + "/night.pcx", picture(true), "examplepics")) return 2;
    return 0;
}
