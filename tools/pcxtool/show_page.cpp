// pcxtool show in a web page: the picture the visitor chose, which the page
// has put into the program's file system under the name it had, shown as
// `pcxtool show FILE` shows it; a file the tool refuses gets its line.
#include <cstdio>
#include <string>

#include "pcxtool/commands.h"
#include "pcxtool/show.h"
#include "program_entry.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: pcxtool_show FILE (its page starts it with the file chosen)\n", stderr);
        return pcxtool::exitBad;
    }
    pc::powerOnWithoutScreen();
    const std::string path = argv[1];
    try {
        return pcxtool::show(pcxtool::readPicture(path), pcxtool::Window{}, 0, 0);
    } catch (const pcxtool::Failure& f) {
        const std::string& subject = f.path.empty() ? path : f.path;
        std::fprintf(stderr, "pcxtool: %s: %s\n", subject.c_str(), f.message.c_str());
    }
    return pcxtool::exitBad;
}
