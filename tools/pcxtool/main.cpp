// pcxtool: looks into 16-colour PCX files and decodes them with the library.
//
//   pcxtool info FILE
//   pcxtool encode IN.png OUT.pcx [--palette standard [--dither]] [--transparent N] [--at X,Y]
//   pcxtool png FILE OUT.png [--window DX,DY,W,H]
//   pcxtool buffer FILE OUT [--window DX,DY,W,H] [--memory]
//   pcxtool show FILE [--at X,Y] [--window DX,DY,W,H]
//   pcxtool archive list ARCHIVE
//   pcxtool archive add ARCHIVE N FILE [the options of encode, for a PNG FILE]
//   pcxtool archive extract ARCHIVE N OUT.pcx
//   pcxtool archive png ARCHIVE N OUT.png [--window DX,DY,W,H]
//   pcxtool archive show ARCHIVE N [--at X,Y] [--window DX,DY,W,H]
//   pcxtool --help
//
// `info` prints the header's fields and whether the picture decodes; `encode`
// makes a PNG of up to 16 colours, or any PNG mapped to the standard ones,
// into a 16-colour PCX file; `png`
// writes an indexed PNG with the header's 16 colours; `buffer` writes the
// picture buffer getPCX filled, decoded from the file as a stream or, with
// --memory, from the whole file read into memory; `show` draws it on the
// emulated PC's screen with its top-left at (X, Y). W or H -1 is the rest of
// the picture. `archive` works on picture archives, numbered PCX files each
// behind its marker, through PosPoint. FILE "-" is standard input. An output
// file is complete or untouched, never half written, and never one of the
// inputs; so is an archive.
// Exit status: 0 done, 2 a file it cannot read or decode, a write error or a
// wrong argument (one line on stderr).
#include <csignal>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "pcxtool/archive.h"
#include "pcxtool/commands.h"
#include "pcxtool/encode.h"
#include "pcxtool/show.h"
#include "program_entry.h"

namespace {

constexpr char usageText[] =
    "usage: pcxtool info FILE\n"
    "       pcxtool encode IN.png OUT.pcx [--palette standard [--dither]] [--transparent N]\n"
    "                      [--at X,Y]\n"
    "       pcxtool png FILE OUT.png [--window DX,DY,W,H]\n"
    "       pcxtool buffer FILE OUT [--window DX,DY,W,H] [--memory]\n"
    "       pcxtool show FILE [--at X,Y] [--window DX,DY,W,H]\n"
    "       pcxtool archive list ARCHIVE\n"
    "       pcxtool archive add ARCHIVE N FILE [the options of encode]\n"
    "       pcxtool archive extract ARCHIVE N OUT.pcx\n"
    "       pcxtool archive png ARCHIVE N OUT.png [--window DX,DY,W,H]\n"
    "       pcxtool archive show ARCHIVE N [--at X,Y] [--window DX,DY,W,H]\n"
    "\n"
    "Looks into a 16-colour PCX file and decodes it with the GRLIBPCX library.\n"
    "  info    the header's fields, and whether the picture decodes\n"
    "  encode  a PNG of at most 16 colours as a 16-colour PCX file, its colours kept exactly\n"
    "          (an indexed PNG's in its palette's order); fully transparent pixels take\n"
    "          colour 0, or N with --transparent N; --palette standard maps every pixel to\n"
    "          the nearest standard EGA/VGA colour (CIELAB distance), --dither with\n"
    "          Floyd-Steinberg error diffusion; --at X,Y puts the picture's corner there\n"
    "  png     the picture, or a window of it, as an indexed PNG in the header's colours\n"
    "  buffer  the picture buffer the library fills; --memory decodes from memory\n"
    "  show    the picture on the emulated PC's screen, at (X, Y); over a larger one the arrow\n"
    "          keys move 32 pixels a press and a pixel a frame while held, Page Up/Down a\n"
    "          screen, Home/End to the left and right edge; Esc or q ends\n"
    "  archive list     every picture of an archive: number, offset, size, whether it decodes\n"
    "  archive add      picture N found, or FILE appended behind its marker (the archive made\n"
    "                   when there is none); a PNG FILE is encoded first, as encode does\n"
    "  archive extract  picture N as a PCX file; archive png and show as png and show do\n"
    "  --window DX,DY,W,H  the window from (DX, DY), W x H pixels; W or H -1 for the rest\n"
    "FILE - reads standard input. A FILE is read once, up to 1 GiB: more than any 16-colour\n"
    "picture of up to 32767 x 32767 pixels takes. An output that is an input file is refused.\n"
    "Exit status: 0 done, 2 a file it cannot read or decode, a write error or a wrong argument.\n";

// A wrong argument, named in one line.
struct BadArgument {
    std::string message;
};

// A command, its positional arguments by name and the options it takes:
// --at is a screen position for show, a picture's corner for encode.
struct Command {
    const char* name;
    std::vector<std::string> positional;
    bool window, at, memory, encoding;
};

const Command commands[] = {
    {"info", {"FILE"}, false, false, false, false},
    {"encode", {"IN", "OUT"}, false, false, false, true},
    {"png", {"FILE", "OUT"}, true, false, false, false},
    {"buffer", {"FILE", "OUT"}, true, false, true, false},
    {"show", {"FILE"}, true, true, false, false},
    {"archive list", {"ARCHIVE"}, false, false, false, false},
    {"archive add", {"ARCHIVE", "N", "FILE"}, false, false, false, true},
    {"archive extract", {"ARCHIVE", "N", "OUT"}, false, false, false, false},
    {"archive png", {"ARCHIVE", "N", "OUT"}, true, false, false, false},
    {"archive show", {"ARCHIVE", "N"}, true, true, false, false},
};

struct Arguments {
    std::string command;
    std::vector<std::string> positional;  // FILE or ARCHIVE first
    pcxtool::Window win;
    bool memory = false;
    int atX = 0, atY = 0;  // show: where the picture's top-left goes on the screen
    pcxtool::EncodeOptions encoding;
    bool encodingGiven = false;  // archive add: an option that only a PNG FILE takes
};

// A picture number may be negative: where one is due, "-5" is no option.
bool numberNext(const Command& c, const Arguments& a) {
    return a.positional.size() < c.positional.size() && c.positional[a.positional.size()] == "N";
}

std::string wants(const Command& c) {
    std::string text = c.name + std::string(": wants");
    for (size_t i = 0; i < c.positional.size(); ++i)
        text += (i == 0 ? " " : i + 1 == c.positional.size() ? " and " : ", ") + c.positional[i];
    return text;
}

Arguments parse(const std::vector<std::string>& args) {
    if (args.empty()) throw BadArgument{"no command"};
    Arguments a;
    size_t first = 1;
    a.command = args[0];
    if (a.command == "archive") {
        if (args.size() < 2) throw BadArgument{"archive: wants list, add, extract, png or show"};
        a.command += " " + args[1];
        first = 2;
    }
    const Command* c = nullptr;
    for (const Command& known : commands)
        if (a.command == known.name) c = &known;
    if (!c) throw BadArgument{"unknown command '" + a.command + "'"};
    std::set<std::string> given;  // an option twice is a slip, not a wish for the last one
    for (size_t i = first; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.starts_with("--") && !given.insert(arg).second)
            throw BadArgument{a.command + ": " + arg + " given twice"};
        if (c->window && arg == "--window") {
            if (i + 1 == args.size()) throw BadArgument{"--window wants DX,DY,W,H"};
            a.win = pcxtool::parseWindow(args[++i]);
        } else if (c->at && arg == "--at") {
            if (i + 1 == args.size()) throw BadArgument{"--at wants X,Y"};
            pcxtool::parseAt(args[++i], a.atX, a.atY);
        } else if (c->memory && arg == "--memory") {
            a.memory = true;
        } else if (c->encoding && (arg == "--palette" || arg == "--transparent" || arg == "--at")) {
            if (i + 1 == args.size())
                throw BadArgument{arg + (arg == "--palette"       ? " wants standard"
                                         : arg == "--transparent" ? " wants N"
                                                                  : " wants X,Y")};
            const std::string& value = args[++i];
            if (arg == "--palette" && value != "standard")
                throw BadArgument{"--palette wants standard, not '" + value + "'"};
            if (arg == "--palette") a.encoding.standardPalette = true;
            if (arg == "--transparent") a.encoding.transparent = pcxtool::parseTransparent(value);
            if (arg == "--at") pcxtool::parseCorner(value, a.encoding.x1, a.encoding.y1);
            a.encodingGiven = true;
        } else if (c->encoding && arg == "--dither") {
            a.encoding.dither = a.encodingGiven = true;
        } else if (arg.size() > 1 && arg[0] == '-' && !numberNext(*c, a)) {
            throw BadArgument{a.command + ": unknown option '" + arg + "'"};
        } else if (a.positional.size() == c->positional.size()) {
            throw BadArgument{a.command + ": unexpected argument '" + arg + "'"};
        } else {
            a.positional.push_back(arg);
        }
    }
    if (a.positional.size() < c->positional.size()) throw BadArgument{wants(*c)};
    if (a.encoding.dither && !a.encoding.standardPalette)
        throw BadArgument{"--dither wants --palette standard"};
    return a;
}

int run(const Arguments& a) {
    const std::vector<std::string>& p = a.positional;
    if (a.command == "info") return pcxtool::info(p[0]);
    if (a.command == "encode") return pcxtool::encode(p[0], p[1], a.encoding);
    if (a.command == "png") return pcxtool::png(p[0], p[1], a.win);
    if (a.command == "buffer") return pcxtool::buffer(p[0], p[1], a.win, a.memory);
    if (a.command == "show") return pcxtool::show(pcxtool::readPicture(p[0]), a.win, a.atX, a.atY);
    if (a.command == "archive list") return pcxtool::archiveList(p[0]);
    const int16_t n = pcxtool::parsePictureNumber(p[1]);
    if (a.command == "archive add")
        return pcxtool::archiveAdd(p[0], n, p[2], a.encodingGiven ? &a.encoding : nullptr);
    if (a.command == "archive extract") return pcxtool::archiveExtract(p[0], n, p[2]);
    if (a.command == "archive png") return pcxtool::archivePng(p[0], n, p[2], a.win);
    return pcxtool::archiveShow(p[0], n, a.win, a.atX, a.atY);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (const std::string& arg : args)
        if (arg == "--help" || arg == "-h") {
            std::printf(
                "%s\nshow and archive show run the emulated PC, set up from these settings in the\n"
                "environment, each of them optional (docs/running.md tells more):\n%s",
                usageText, pc::settingsHelp().c_str());
            return std::fflush(stdout) == 0 ? 0 : pcxtool::exitBad;
        }
    // A write past the file-size limit fails with EFBIG instead of killing
    // the tool halfway, so that what it was writing is taken back.
    std::signal(SIGXFSZ, SIG_IGN);
    pc::powerOnWithoutScreen();
    Arguments a;
    try {
        a = parse(args);
        return run(a);
    } catch (const BadArgument& bad) {
        pc::tellUser(bad.message + " (pcxtool --help shows the usage)");
    } catch (const pcxtool::Failure& f) {
        const std::string subject = !f.path.empty()        ? f.path
                                    : a.positional.empty() ? ""
                                                           : a.positional[0];
        pc::tellUser(subject.empty() ? f.message : subject + ": " + f.message);
    }
    return pcxtool::exitBad;
}
