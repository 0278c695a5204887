// Picture archives: two pictures gathered into one archive file on demand
// with PosPoint, then read back from the archive stream grlibpcx::fp with
// headerPCX and writePCX, the night on the left half and the day on the
// right. It works in a new folder of its own, which it names, and leaves the
// archive there to look at (pcxtool archive list FOLDER/PICTURES.ARC).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bgi.h"
#include "dos.h"
#include "grlibpcx.h"
#include "guide_pictures.h"
#include "program_entry.h"

namespace {

// Picture n of the archive, found (or appended from its file), drawn from
// the archive stream: the window of the picture at (x, 0) from column x on.
void showFromArchive(const std::string& folder, int16_t n, const char* file, int16_t x, int16_t w) {
    const std::string archive = folder + "/PICTURES.ARC", picture = folder + "/" + file;
    if (grlibpcx::PosPoint(archive.c_str(), n, picture.c_str()) != 0) return;
    uint8_t colours[48];
    grlibpcx::PCXheader header;
    if (grlibpcx::headerPCX(grlibpcx::fp, nullptr, &header, colours) == 0)
        grlibpcx::writePCX(grlibpcx::fp, nullptr, header, x, 0, x, 0, w, -1);
}

// A new folder under the system's temporary folder with the two pictures
// and an empty archive, which PosPoint fills on demand: it opens files
// "r+b", for reading and updating, so each must exist and be the program's
// own to change. Empty if it cannot be made.
std::string archiveFolder() {
    namespace fs = std::filesystem;
    std::error_code error;
    std::string folder = (fs::temp_directory_path(error) / "guide_archive_XXXXXX").string();
    if (error || !::mkdtemp(folder.data())) return "";
    fs::copy_file(guide::picturePath("day.pcx"), folder + "/DAY.PCX", error);
    if (!error) fs::copy_file(guide::picturePath("night.pcx"), folder + "/NIGHT.PCX", error);
    std::FILE* archive = error ? nullptr : std::fopen((folder + "/PICTURES.ARC").c_str(), "wb");
    if (!archive || std::fclose(archive) != 0) return "";
    return folder;
}

}  // namespace

int program() {
    const std::string folder = archiveFolder();
    if (folder.empty()) {
        dos::printf("cannot make a folder for the archive\n");
        return 1;
    }
    dos::printf("The archive is gathered in %s/PICTURES.ARC\n", folder.c_str());

    bgi::registerbgidriver(bgi::EGAVGA_driver);
    int16_t driver = bgi::VGA, mode = bgi::VGAHI;
    bgi::initgraph(&driver, &mode, "");
    showFromArchive(folder, 1, "DAY.PCX", 320, 320);  // not there yet: appended as picture 1
    showFromArchive(folder, 2, "NIGHT.PCX", 0, 320);  // appended as picture 2
    showFromArchive(folder, 1, "DAY.PCX", 320, 320);  // found behind picture 2 after the wrap
    guide::waitForKey();
    bgi::closegraph();
    if (grlibpcx::fp) std::fclose(grlibpcx::fp);
    grlibpcx::fp = nullptr;
    return 0;
}

int main(int argc, char* argv[]) {
    return pc::run(program, argc, argv,
                   "The guide's picture archive: two pictures gathered into one archive in a new\n"
                   "folder, which it names, and drawn from it. A key ends it.");
}
