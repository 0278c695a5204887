// Program start-up from the VGAPC_* settings (see settings.cpp), and the end
// of a run however it comes: the program returns, the window is closed, the
// time limit passes, a signal arrives or the display is lost.
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include <unistd.h>

#include "bios/power_on.h"
#include "files/file_beside.h"
#include "frontends/headless/headless.h"
#include "frontends/run/host_message.h"
#include "frontends/run/program_run.h"
#include "frontends/run/settings.h"
#include "frontends/window/window.h"
#include "machine/clock.h"
#include "machine/machine.h"
#include "program_entry.h"
#include "trace/trace.h"

namespace {

constexpr int stopSignals[] = {SIGTERM, SIGINT, SIGHUP};
// How long a run has to end after a stop signal, its output completed, before
// it is ended at once: long enough for the end of any run, short enough for a
// user who waits.
constexpr unsigned stopGraceSeconds = 2;

// The statistics file, begun beside its path before the program starts so
// that an unwritable one is refused then, and put in place at the run's
// end, so that a refused or failed run leaves an earlier file as it was;
// the front end's session, whose recording the end of the run completes
// and checks.
std::unique_ptr<pc::FileBeside> statistics;
pc::Session* session = nullptr;

// The first stop signal, and whether the run has done all but letting go of
// its display, a step that waits on another process (the X server).
volatile sig_atomic_t firstStopSignal = 0;
volatile sig_atomic_t onlyTheDisplayLeft = 0;
// The line said when the grace after a stop signal runs out, made before
// any signal can come, since a handler may only write it out.
std::string graceLine;

// The window title: the program's name in capitals, as DOS shows it.
std::string programTitle() {
    std::string name = program_invocation_short_name;
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// Ends the run at once by `signal`, the recording's unfinished files removed
// (an earlier recording stays as it was). Only async-signal-safe calls.
void endBySignal(int signal) {
    pc::removeUnfinishedFiles();
    std::signal(signal, SIG_DFL);
    std::raise(signal);  // delivered as the handler returns
}

// The first signal stops the program at its next call into the PC, and the
// run ends by it once its output is complete; a second one, or one that comes
// when only the display is left to let go of, ends the run at once.
void onStopSignal(int signal) {
    if (firstStopSignal || onlyTheDisplayLeft) {
        endBySignal(signal);
        return;
    }
    firstStopSignal = signal;
    pc::requestStop(signal);
    ::alarm(stopGraceSeconds);
}

// The run did not end in the grace after the first signal: the program made
// no call into the PC, or the front end waits for a display that does not
// answer. It ends now, by that signal.
void onGraceOver(int) {
    [[maybe_unused]] const ssize_t written =
        ::write(STDERR_FILENO, graceLine.data(), graceLine.size());
    endBySignal(firstStopSignal);
}

// A signal ignored when the program started, as nohup and shells do, stays
// ignored.
void catchStopSignals() {
    graceLine = std::string(program_invocation_short_name) + ": the run did not end within " +
                std::to_string(stopGraceSeconds) + " s of the signal, and ends without " +
                "completing its output\n";
    struct sigaction grace {};
    grace.sa_handler = onGraceOver;
    sigemptyset(&grace.sa_mask);
    sigaction(SIGALRM, &grace, nullptr);
    for (const int signal : stopSignals) {
        struct sigaction earlier {};
        if (sigaction(signal, nullptr, &earlier) != 0 || earlier.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = onStopSignal;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
}

bool openStatistics(const std::string& path) {
    if (path.empty()) return true;
    // A file there that this user may not write is not replaced.
    if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0) {
        pc::tellUser(pc::settingRefusal("VGAPC_STATS",
                                        "cannot write " + path + ": " + std::strerror(errno)));
        return false;
    }
    statistics = std::make_unique<pc::FileBeside>(path);
    if (statistics->error().empty()) return true;
    pc::tellUser(pc::settingRefusal("VGAPC_STATS", statistics->error()));
    statistics.reset();
    return false;
}

// The process's peak resident size in KB so far, as the kernel counts it
// (VmHWM, of this program's image alone, not of the one that started it); 0
// where it is not told.
unsigned long peakResidentKb() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return 0;
    char line[256];
    unsigned long kb = 0;
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmHWM: %lu kB", &kb) == 1) break;
    std::fclose(status);
    return kb;
}

// One line of counts for benchmarks: how often and over what emulated time
// the program put images on the screen, the last picture's size and rate,
// and the memory the run took.
bool writeStatistics() {
    if (!statistics) return true;
    const pc::Trace& m = pc::trace();
    const pc::Screen& screen = pc::screen();
    std::FILE* file = ::fdopen(statistics->fd(), "w");
    bool written = file != nullptr;
    if (file) {
        statistics->releaseFd();
        written =
            std::fprintf(file,
                         "frames_presented=%llu images_put=%llu first_image_ms=%.3f "
                         "last_image_ms=%.3f picture=%dx%d frame_hz=%.3f "
                         "peak_resident_kb=%lu\n",
                         static_cast<unsigned long long>(m.framesPresented),
                         static_cast<unsigned long long>(m.imagesPut),
                         static_cast<double>(m.firstImageNs) / 1e6,
                         static_cast<double>(m.lastImageNs) / 1e6, screen.width, screen.height,
                         pc::frameRateHz(pc::machine().timeline.timing), peakResidentKb()) > 0;
        written = std::fclose(file) == 0 && written;
    }
    written = written && statistics->putInPlace();
    statistics.reset();
    if (!written) pc::tellUser("VGAPC_STATS: the statistics could not be written");
    return written;
}

// The front end the settings ask for, with its recording open; null after
// telling the user why not, with the exit status in `status`.
std::unique_ptr<pc::FrontEnd> openFrontEnd(const pc::RunSettings& settings, int& status) {
    std::unique_ptr<pc::FrontEnd> frontEnd;
    if (settings.frontEnd == pc::FrontEndKind::window) {
        pc::WindowRefusal refusal;
        auto window =
            pc::WindowFrontEnd::open(programTitle(), settings.scale, settings.session, &refusal);
        if (!window) {
            pc::tellUser(refusal.setting ? pc::settingRefusal(refusal.setting, refusal.line)
                                         : refusal.line);
            status = refusal.status;
            return nullptr;
        }
        session = &window->session();
        frontEnd = std::move(window);
    } else {
        pc::HeadlessOptions options;
        static_cast<pc::SessionOptions&>(options) = settings.session;
        options.mouse = settings.mouse;
        auto headless = std::make_unique<pc::HeadlessFrontEnd>(std::move(options));
        session = &headless->session();
        frontEnd = std::move(headless);
    }
    for (const auto& [setting, error] : {std::pair{"VGAPC_RECORD", session->recordingError()},
                                         std::pair{"VGAPC_INSPECT", session->snapshotError()}}) {
        if (error.empty()) continue;
        pc::tellUser(pc::settingRefusal(setting, error));
        frontEnd->finish();
        status = pc::exitStatus::badSetting;
        return nullptr;
    }
    return frontEnd;
}

// What every run does at its end: the picture the program left presented
// (unless the run is cut short inside a call into the PC), the recording
// completed, the statistics written, the console's output flushed; then the
// front end finished (the window closed). A recording or statistics file not
// written fails a run that would otherwise succeed.
int endOfRun(int status, bool presentLastPicture) {
    if (presentLastPicture) pc::presentFinalPicture();
    bool written = true;
    if (session && !session->finish()) {
        if (!session->recordingError().empty())
            pc::tellUser("VGAPC_RECORD: " + session->recordingError());
        if (!session->snapshotError().empty())
            pc::tellUser("VGAPC_INSPECT: " + session->snapshotError());
        written = false;
    }
    written = writeStatistics() && written;
    std::fflush(stdout);
    onlyTheDisplayLeft = 1;
    if (pc::FrontEnd* frontEnd = pc::machine().frontEnd.get()) frontEnd->finish();
    return status == 0 && !written ? pc::exitStatus::badSetting : status;
}

}  // namespace

namespace pc {

int run(int (*program)()) {
    const SettingsRead read = readSettings(std::getenv, environmentNames());
    if (!read.refusal.empty()) {
        tellUser(read.refusal);
        return exitStatus::badSetting;
    }
    const SessionOptions& asked = read.settings.session;
    if (read.settings.headlessForWantOfDisplay && asked.gifPath.empty() &&
        asked.pngDirectory.empty())
        tellUser(
            "no display (neither DISPLAY nor WAYLAND_DISPLAY is set): running headless, "
            "nothing is shown; VGAPC_RECORD=run.gif records the screen");
    catchStopSignals();
    // The real-time clock as VGAPC_CLOCK sets it: what the BIOS's tick count
    // starts from, and what time() reads.
    std::optional<uint64_t> calendarNs;
    if (read.settings.clock) calendarNs = *read.settings.clock * 1'000'000'000u;
    resetMachine(read.settings.machine, calendarNs);
    if (!openStatistics(read.settings.statsPath)) return exitStatus::badSetting;
    int status = 0;
    std::unique_ptr<FrontEnd> frontEnd = openFrontEnd(read.settings, status);
    if (!frontEnd) {
        statistics.reset();
        return status;
    }
    machine().frontEnd = std::move(frontEnd);
    try {
        status = program();
    } catch (const ProgramStopped& stop) {
        status = stop.status;
    }
    status = endOfRun(status, true);
    // Also a signal that came after the program had returned.
    if (const int signal = firstStopSignal) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);  // the parent sees the signal that ended the run
    }
    return status;
}

void endRunAtOnce(int status) {
    status = endOfRun(status, false);
    std::fflush(stderr);
    _exit(status);
}

}  // namespace pc
