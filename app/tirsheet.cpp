// Draws the sprite sheet of the spinning top and writes it as a 16-colour
// planar PCX file: 3 rows x 6 columns of 66 x 61 frames, one turn of the top
// in 18 phases of 20 degrees, in reading order.
//
//   tirsheet OUT.pcx        (tirsheet --help for the usage)
//
// Colours: ground 1 (blue), grid 9 (light blue), the top in 4 (red),
// 12 (light red) and 0 (black).
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "pcx_encoder/generator_arguments.h"
#include "pcx_encoder/pcx_encoder.h"

namespace {

constexpr int frameWidth = 66, frameHeight = 61;
constexpr int columns = 6, rows = 3, phases = columns * rows;
constexpr int sheetWidth = frameWidth * columns, sheetHeight = frameHeight * rows;
constexpr uint8_t ground = 1, grid = 9, red = 4, lightRed = 12, black = 0;
constexpr double pi = 3.14159265358979323846;

using Sheet = std::vector<uint8_t>;  // one colour number per pixel

constexpr char usage[] =
    "usage: tirsheet OUT.pcx\n"
    "Draws the sprite sheet of the spinning top and writes it to OUT.pcx.\n";

// The top's silhouette: radius of the body at frame row y (0 outside).
constexpr double axisX = 32.5;
constexpr double handleTop = 5, bodyTop = 15, shoulder = 27, rimBottom = 31, tip = 52;

double bodyRadius(double y) {
    if (y < bodyTop || y > tip) return 0;
    if (y < shoulder) {
        const double t =
            1 - (y - bodyTop) / (shoulder - bodyTop);  // 1 at the top, 0 at the shoulder
        return 5 + 19 * std::sqrt(1 - t * t);
    }
    if (y < rimBottom) return 24;
    return 24 * std::pow(1 - (y - rimBottom) / (tip - rimBottom), 1.25);
}

// Stripes round the body of unequal widths (degrees), so that no two of the
// 18 phases look alike.
constexpr std::array<int, 6> stripeEnds = {70, 110, 175, 215, 305, 360};

uint8_t stripeColour(double degrees) {
    double a = std::fmod(degrees, 360.0);
    if (a < 0) a += 360;
    for (size_t i = 0; i < stripeEnds.size(); ++i)
        if (a < stripeEnds[i]) return i % 2 ? red : lightRed;
    return lightRed;
}

// Colour of the top at a pixel centre (x, y) of a frame, or -1 off the top.
int topColour(double x, double y, double turnDegrees) {
    const double dx = x - axisX;
    if (y >= handleTop && y < bodyTop + 1 && std::fabs(dx) < 2.6) return lightRed;
    const double r = bodyRadius(y);
    if (r <= 0 || std::fabs(dx) >= r) return -1;
    const double azimuth = std::asin(dx / r) * 180 / pi;  // -90 (left) .. 90 (right), facing us
    if (y >= shoulder + 1 && y < shoulder + 2.5) return black;  // the rim's groove
    return stripeColour(azimuth + turnDegrees);
}

void drawFrame(Sheet& sheet, int phase) {
    const int left = frameWidth * (phase % columns), top = frameHeight * (phase / columns);
    const double turn = 360.0 * phase / phases;
    std::array<std::array<int, frameWidth>, frameHeight> frame;
    for (int y = 0; y < frameHeight; ++y)
        for (int x = 0; x < frameWidth; ++x) {
            int c = (x % 11 == 5 || y % 10 == 5) ? grid : ground;
            const double sx = (x + 0.5 - axisX) / 15, sy = (y + 0.5 - 55) / 2.6;
            if (sx * sx + sy * sy < 1) c = black;  // the shadow under the tip
            frame[y][x] = c;
        }
    // The top, then a black outline round it.
    std::array<std::array<int, frameWidth>, frameHeight> body;
    for (int y = 0; y < frameHeight; ++y)
        for (int x = 0; x < frameWidth; ++x) body[y][x] = topColour(x + 0.5, y + 0.5, turn);
    const auto inside = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < frameWidth && y < frameHeight && body[y][x] >= 0;
    };
    for (int y = 0; y < frameHeight; ++y)
        for (int x = 0; x < frameWidth; ++x) {
            if (!inside(x, y)) continue;
            const bool edge =
                !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            frame[y][x] = edge ? black : body[y][x];
        }
    // The point the top spins on.
    for (int y = static_cast<int>(tip) - 1; y < static_cast<int>(tip) + 3; ++y)
        for (int x = 32; x <= 33; ++x) frame[y][x] = black;
    for (int y = 0; y < frameHeight; ++y)
        for (int x = 0; x < frameWidth; ++x)
            sheet[(top + y) * sheetWidth + left + x] = static_cast<uint8_t>(frame[y][x]);
}

}  // namespace

int main(int argc, char** argv) {
    int status = 0;
    const char* out = pcxencoder::generatorArgument(argc, argv, "tirsheet", usage, status);
    if (!out) return status;
    Sheet sheet(sheetWidth * sheetHeight);
    for (int phase = 0; phase < phases; ++phase) drawFrame(sheet, phase);
    // No colour table: the program shows the mode's own colours.
    const std::vector<uint8_t> pcx =
        pcxencoder::encodePicture(sheet, {sheetWidth, sheetHeight, nullptr, 0, 4, 14});
    return pcxencoder::writeFile(out, pcx, "tirsheet") ? 0 : 2;
}
