// The VGAPC_* settings as a table of environments: what each malformed value
// is refused with, what the front ends do not use, and what good values and
// the defaults become.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/run/settings.h"
#include "scratch_dir.h"

namespace {

using Environment = std::map<std::string, std::string>;

pc::SettingsRead readFrom(const Environment& environment,
                          std::optional<pc::FrontEndKind> given = std::nullopt) {
    std::vector<std::string> names;
    for (const auto& [name, value] : environment) names.push_back(name);
    return pc::readSettings(
        [&](const char* name) -> const char* {
            const auto found = environment.find(name);
            return found == environment.end() ? nullptr : found->second.c_str();
        },
        names, given);
}

struct Refused {
    const char* name;
    Environment environment;
    const char* line;    // the start of the line that refuses it
    const char* detail;  // and its end, the value at fault
    std::optional<pc::FrontEndKind> given = std::nullopt;
};

void PrintTo(const Refused& r, std::ostream* out) { *out << r.name; }

class RefusedSetting : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedSetting, IsNamedWithWhatItExpects) {
    const std::string refusal = readFrom(GetParam().environment, GetParam().given).refusal;
    const std::string detail = GetParam().detail;
    EXPECT_EQ(refusal.rfind(GetParam().line, 0), 0u) << refusal;
    EXPECT_TRUE(refusal.ends_with(detail)) << refusal;
}

constexpr const char* keys =
    "VGAPC_KEYS: expected keys at emulated milliseconds, ms:key,... such as 1500:space,3000:esc";
constexpr const char* seconds =
    "VGAPC_SECONDS: expected a number of emulated seconds above 0, such as 10 or 2.5";
constexpr const char* scale =
    "VGAPC_SCALE: expected a whole number from 1 up to what the desktop holds";
constexpr const char* frontEnd = "VGAPC_FRONTEND: expected window or headless";
constexpr const char* clock = "VGAPC_CLOCK: expected the PC's calendar time at power-on";
constexpr const char* scaleUnused = "VGAPC_SCALE: the headless front end has no use for it";
constexpr const char* pace = "VGAPC_PACE: expected real or virtual";
constexpr const char* record =
    "VGAPC_RECORD: expected a .gif file, a .png file of the last frame or ms:FILE.png of the "
    "frame at that time, or a folder for PNG frames, in a folder that exists";
constexpr const char* noSuchSetting =
    "no such setting; the settings are VGAPC_FRONTEND, VGAPC_SCALE, VGAPC_KEYS, VGAPC_MOUSE, "
    "VGAPC_RECORD, VGAPC_SECONDS, VGAPC_STATS, VGAPC_INSPECT, VGAPC_BUS, VGAPC_SCANOUT, "
    "VGAPC_CLOCK, VGAPC_PACE";
constexpr const char* inspect =
    "VGAPC_INSPECT: expected snapshots of the machine as JSON files or the inspector's PNG "
    "pictures at emulated milliseconds";
const Environment window{{"VGAPC_FRONTEND", "window"}};
constexpr auto page = pc::FrontEndKind::page;

Environment windowWith(const char* name, const char* value) {
    Environment e = window;
    e[name] = value;
    return e;
}

// A value as a refusal quotes it: its control characters as escapes, and
// past 80 bytes cut, with how long it was, so that the refusal stays one line.
const std::string longValue(100000, 'x');
const std::string longValueDetail = "; not \"" + std::string(80, 'x') + "\"... (100000 bytes)";
const std::string longPath = std::string(5000, 'a') + ".gif";

const Refused refusedCases[] = {
    {"keys_with_a_newline", {{"VGAPC_KEYS", "1500:\nspace"}}, keys, "; not \"1500:\\nspace\""},
    {"keys_with_a_control_character", {{"VGAPC_KEYS", "1500:\x01"}}, keys, "; not \"1500:\\x01\""},
    {"keys_of_100_kb", {{"VGAPC_KEYS", longValue}}, keys, longValueDetail.c_str()},
    {"record_of_another_kind_and_100_kb",
     {{"VGAPC_RECORD", longValue + ".mp4"}},
     record,
     "; a path of 100004 bytes, longer than the 4095 a path may have"},
    {"record_path_too_long",
     {{"VGAPC_RECORD", longPath}},
     record,
     "; a path of 5004 bytes, longer than the 4095 a path may have"},
    {"stats_path_too_long",
     {{"VGAPC_STATS", longPath}},
     "VGAPC_STATS: expected a file",
     "; a path of 5004 bytes, longer than the 4095 a path may have"},
    {"keys_without_time", {{"VGAPC_KEYS", "abc"}}, keys, "; not \"abc\""},
    {"keys_without_key", {{"VGAPC_KEYS", "1500"}}, keys, "; not \"1500\""},
    {"keys_with_a_space", {{"VGAPC_KEYS", "1500: space"}}, keys, "; not \"1500: space\""},
    {"keys_in_exponent_form", {{"VGAPC_KEYS", "1e3:space"}}, keys, "; not \"1e3:space\""},
    {"keys_of_unknown_name", {{"VGAPC_KEYS", "100:a,1500:ab"}}, keys, "; not \"1500:ab\""},
    {"keys_past_what_fits", {{"VGAPC_KEYS", "18446744073709551617:space"}}, keys, ""},
    {"keys_past_31_years", {{"VGAPC_KEYS", "1000000000000001:space"}}, keys, ""},
    {"keys_out_of_time_order",
     {{"VGAPC_KEYS", "100:a,1500:b,900:c"}},
     keys,
     "; \"900:c\" is earlier than the key before it"},
    {"inspect_without_time", {{"VGAPC_INSPECT", "a.json"}}, inspect, "; not \"a.json\""},
    {"inspect_without_file", {{"VGAPC_INSPECT", "500:"}}, inspect, "; not \"500:\""},
    {"inspect_not_json", {{"VGAPC_INSPECT", "500:a.txt"}}, inspect, "; not \"500:a.txt\""},
    {"inspect_only_the_extension",
     {{"VGAPC_INSPECT", "500:.json"}},
     inspect,
     "; not \"500:.json\""},
    {"inspect_only_the_picture_extension",
     {{"VGAPC_INSPECT", "500:a.json,900:.PNG"}},
     inspect,
     "; not \"900:.PNG\""},
    {"inspect_out_of_time_order",
     {{"VGAPC_INSPECT", "900:a.json,500:b.json"}},
     inspect,
     "; \"500:b.json\" is earlier than the snapshot before it"},
    {"inspect_one_file_twice",
     {{"VGAPC_INSPECT", "500:a.json,900:a.json"}},
     inspect,
     "; \"a.json\" is named twice"},
    {"inspect_on_the_page",
     {{"VGAPC_INSPECT", "500:a.json"}},
     "VGAPC_INSPECT: the web page front end has no use for it",
     "",
     page},
    {"seconds_zero", {{"VGAPC_SECONDS", "0"}}, seconds, ""},
    {"seconds_negative", {{"VGAPC_SECONDS", "-1"}}, seconds, ""},
    {"seconds_not_a_number", {{"VGAPC_SECONDS", "abc"}}, seconds, ""},
    {"seconds_past_what_fits", {{"VGAPC_SECONDS", "18446744073709551617"}}, seconds, ""},
    {"seconds_in_exponent_form", {{"VGAPC_SECONDS", "1e3"}}, seconds, ""},
    {"seconds_with_a_unit", {{"VGAPC_SECONDS", "10s"}}, seconds, ""},
    {"seconds_below_a_nanosecond", {{"VGAPC_SECONDS", "0.0000000001"}}, seconds, ""},
    {"scale_not_a_number", windowWith("VGAPC_SCALE", "abc"), scale, ""},
    {"scale_zero", windowWith("VGAPC_SCALE", "0"), scale, ""},
    {"scale_negative", windowWith("VGAPC_SCALE", "-1"), scale, ""},
    {"scale_fractional", windowWith("VGAPC_SCALE", "2.5"), scale, ""},
    {"unknown_front_end", {{"VGAPC_FRONTEND", "sdl"}}, frontEnd, ""},
    {"front_end_in_capitals", {{"VGAPC_FRONTEND", "Window"}}, frontEnd, ""},
    {"scale_headless", {{"VGAPC_FRONTEND", "headless"}, {"VGAPC_SCALE", "2"}}, scaleUnused, ""},
    {"scale_headless_for_want_of_a_display", {{"VGAPC_SCALE", "2"}}, scaleUnused, ""},
    {"clock_not_a_number", {{"VGAPC_CLOCK", "noon"}}, clock, ""},
    {"clock_negative", {{"VGAPC_CLOCK", "-1"}}, clock, ""},
    {"clock_past_the_year_9999", {{"VGAPC_CLOCK", "253402300800"}}, clock, ""},
    {"clock_past_what_fits", {{"VGAPC_CLOCK", "18446744073709551617"}}, clock, ""},
    {"pace_unknown", {{"VGAPC_PACE", "fast"}}, pace, "", page},
    {"pace_in_capitals", {{"VGAPC_PACE", "Virtual"}}, pace, "", page},
    {"pace_in_a_window", windowWith("VGAPC_PACE", "virtual"),
     "VGAPC_PACE: the window front end has no use for it", ""},
    {"pace_headless",
     {{"VGAPC_PACE", "real"}},
     "VGAPC_PACE: the headless front end has no use for it, only the web page's front end uses "
     "it; unset it",
     ""},
    // The page has no host files to record into, and is its own front end.
    {"record_on_the_page",
     {{"VGAPC_RECORD", "run.gif"}},
     "VGAPC_RECORD: the web page front end has no use for it; unset it",
     "",
     page},
    {"stats_on_the_page",
     {{"VGAPC_STATS", "stats.txt"}},
     "VGAPC_STATS: the web page front end has no use for it",
     "",
     page},
    {"front_end_on_the_page",
     {{"VGAPC_FRONTEND", "headless"}},
     "VGAPC_FRONTEND: the web page front end has no use for it",
     "",
     page},
    {"scale_on_the_page",
     {{"VGAPC_SCALE", "2"}},
     "VGAPC_SCALE: the web page front end has no use for it",
     "",
     page},
    {"bad_front_end_on_the_page", {{"VGAPC_FRONTEND", "sdl"}}, frontEnd, "", page},
    {"record_of_another_kind",
     {{"VGAPC_RECORD", "x.mp4"}},
     record,
     "; not \"x.mp4\", a file of another kind (a new folder's name ends in /)"},
    {"record_of_another_kind_in_capitals", {{"VGAPC_RECORD", "out/RUN.JPG"}}, record, ""},
    {"a_setting_misspelt", {{"VGAPC_SECOND", "1"}}, "VGAPC_SECOND: ", noSuchSetting},
    {"a_setting_misspelt_beside_good_ones",
     {{"VGAPC_SECONDS", "1"}, {"VGAPC_Keys", "1:a"}},
     "VGAPC_Keys: ",
     noSuchSetting},
    // The page's query string is checked for names as the environment is.
    {"a_setting_misspelt_on_the_page",
     {{"VGAPC_BUSS", "local"}},
     "VGAPC_BUSS: ",
     noSuchSetting,
     page},
};

INSTANTIATE_TEST_SUITE_P(Settings, RefusedSetting, ::testing::ValuesIn(refusedCases),
                         [](const ::testing::TestParamInfo<Refused>& c) {
                             return std::string(c.param.name);
                         });

TEST(Settings, GoodValuesAreRead) {
    const pc::SettingsRead read = readFrom({{"VGAPC_FRONTEND", "window"},
                                            {"VGAPC_SCALE", "3"},
                                            {"VGAPC_KEYS", "20:q,1500:space"},
                                            {"VGAPC_SECONDS", "2.5"},
                                            {"VGAPC_RECORD", "run.GIF"},
                                            {"VGAPC_STATS", "stats.txt"}});
    ASSERT_EQ(read.refusal, "");
    const pc::RunSettings& s = read.settings;
    EXPECT_EQ(s.frontEnd, pc::FrontEndKind::window);
    EXPECT_EQ(s.scale, 3);
    ASSERT_EQ(s.session.keys.size(), 2u);
    EXPECT_EQ(s.session.keys[0].ns, 20'000'000u);
    EXPECT_EQ(s.session.keys[1].ns, 1'500'000'000u);
    EXPECT_EQ(s.session.keys[1].key, (pc::KeyStroke{0x39, ' '}));
    EXPECT_EQ(s.session.stopAfterNs, 2'500'000'000u);
    EXPECT_FALSE(s.session.announceStop);
    EXPECT_EQ(s.session.gifPath, "run.GIF");  // .gif in any case
    EXPECT_EQ(s.session.pngDirectory, "");
    EXPECT_EQ(s.statsPath, "stats.txt");
    EXPECT_FALSE(s.clock) << "the host's clock unless one is given";
    EXPECT_EQ(readFrom({{"VGAPC_CLOCK", "1798113600"}}).settings.clock, 1798113600u);
}

// The page takes the machine, the scripts, the time limit and the pace; it
// has no time limit of its own, and a display changes nothing.
TEST(Settings, ThePageTakesItsOwn) {
    const pc::SettingsRead read = readFrom({{"DISPLAY", ":0"},
                                            {"VGAPC_KEYS", "1500:space"},
                                            {"VGAPC_MOUSE", "500:100:80"},
                                            {"VGAPC_BUS", "local"},
                                            {"VGAPC_SCANOUT", "frame"},
                                            {"VGAPC_CLOCK", "1798113600"},
                                            {"VGAPC_PACE", "virtual"}},
                                           page);
    ASSERT_EQ(read.refusal, "");
    const pc::RunSettings& s = read.settings;
    EXPECT_EQ(s.frontEnd, page);
    EXPECT_EQ(s.session.keys.size(), 1u);
    EXPECT_EQ(s.mouse.size(), 1u);
    EXPECT_EQ(s.machine.bus, pc::BusModel::local);
    EXPECT_EQ(s.machine.scanOut, pc::ScanOutMode::frame);
    EXPECT_EQ(s.clock, 1798113600u);
    EXPECT_TRUE(s.virtualPace);
    EXPECT_EQ(s.session.stopAfterNs, 0u);
    EXPECT_FALSE(readFrom({{"VGAPC_PACE", "real"}}, page).settings.virtualPace);
    EXPECT_FALSE(readFrom({}, page).settings.virtualPace) << "real time unless asked";
    EXPECT_FALSE(readFrom({}, page).settings.headlessForWantOfDisplay) << "the page shows it";
    const pc::SettingsRead limited = readFrom({{"VGAPC_SECONDS", "2.5"}}, page);
    EXPECT_EQ(limited.settings.session.stopAfterNs, 2'500'000'000u);
}

// A folder: a name without an extension, one ending in '/', or a folder
// that exists whatever its name.
TEST(Settings, AFolderRecordsPngs) {
    const testsupport::ScratchDir scratch;
    const std::string existing = (scratch / "frames.v2").string();
    std::filesystem::create_directory(existing);
    for (const std::string& folder :
         {std::string("frames"), std::string("frames.gif.d/"), std::string("out/x.mp4/"),
          std::string("out/.frames"), existing}) {
        const pc::SettingsRead read = readFrom({{"VGAPC_RECORD", folder}});
        ASSERT_EQ(read.refusal, "") << folder;
        EXPECT_EQ(read.settings.session.pngDirectory, folder);
        EXPECT_EQ(read.settings.session.gifPath, "");
    }
}

// A .png file is one still: of the last frame, or of the frame at the
// emulated milliseconds before a colon, when digits stand there.
TEST(Settings, APngIsOneStill) {
    struct Case {
        const char* value;
        const char* path;
        std::optional<uint64_t> ns;
    };
    const Case cases[] = {
        {"still.png", "still.png", std::nullopt},
        {"out/RUN.PNG", "out/RUN.PNG", std::nullopt},
        {"1500:shots/title.png", "shots/title.png", 1'500'000'000},
        {"0:first.png", "first.png", 0},
        {"shots:1500.png", "shots:1500.png", std::nullopt},  // a colon in a name
        {"15OO:x.png", "15OO:x.png", std::nullopt},
    };
    for (const Case& c : cases) {
        const pc::SettingsRead read = readFrom({{"VGAPC_RECORD", c.value}});
        ASSERT_EQ(read.refusal, "") << c.value;
        EXPECT_EQ(read.settings.session.stillPath, c.path) << c.value;
        EXPECT_EQ(read.settings.session.stillAtNs, c.ns) << c.value;
        EXPECT_EQ(read.settings.session.pngDirectory, "") << c.value;
        EXPECT_EQ(read.settings.session.gifPath, "") << c.value;
    }
}

// A setting given twice is refused whichever value comes first, on the host
// (an environment may hold a name twice) and on the page (its address);
// other variables are none of the programs' business.
TEST(Settings, ASettingGivenTwiceIsRefused) {
    const auto readTwice = [](const std::vector<std::string>& names,
                              std::optional<pc::FrontEndKind> given) {
        const auto lookup = [](const char* name) -> const char* {
            return std::string_view(name) == "VGAPC_BUS" ? "isa" : nullptr;
        };
        return pc::readSettings(lookup, names, given).refusal;
    };
    const std::string line = "VGAPC_BUS: given more than once; give it once";
    for (const auto given : {std::optional<pc::FrontEndKind>{}, std::optional{page}}) {
        EXPECT_EQ(readTwice({"VGAPC_BUS", "VGAPC_SCANOUT", "VGAPC_BUS"}, given), line);
        EXPECT_EQ(readTwice({"VGAPC_BUS", "VGAPC_BUS", "VGAPC_BUS"}, given), line);
        EXPECT_EQ(readTwice({"VGAPC_BUS", "PATH", "PATH"}, given), "");
    }
}

// Empty is unset, for a name that is no setting too; other variables are
// none of the programs' business.
TEST(Settings, OnlyVariablesOfTheSettingsPrefixAreChecked) {
    EXPECT_EQ(readFrom({{"VGAPC_SECOND", ""}, {"VGAPCX", "1"}, {"XVGAPC_A", "1"}}).refusal, "");
}

// Without a display the run is headless, and without VGAPC_SECONDS it ends a
// minute after its last scripted key; with a display it is a window, which
// ends when it is closed. Headless for want of a display is told apart from
// headless asked for.
TEST(Settings, TheDefaultsFollowTheDisplayAndTheKeys) {
    const struct {
        Environment environment;
        pc::FrontEndKind frontEnd;
        uint64_t stopAfterNs;
        bool forWantOfDisplay;
    } cases[] = {
        {{}, pc::FrontEndKind::headless, pc::defaultTimeLimitNs, true},
        {{{"VGAPC_KEYS", "500:a,3000:space"}},
         pc::FrontEndKind::headless,
         3'000'000'000 + pc::defaultTimeLimitNs,
         true},
        {{{"VGAPC_KEYS", "500:a"}, {"VGAPC_INSPECT", "100:a.json,4000:b.JSON"}},
         pc::FrontEndKind::headless,
         4'000'000'000 + pc::defaultTimeLimitNs,
         true},
        {{{"DISPLAY", ":0"}}, pc::FrontEndKind::window, 0, false},
        {{{"WAYLAND_DISPLAY", "wayland-0"}}, pc::FrontEndKind::window, 0, false},
        {{{"DISPLAY", ":0"}, {"VGAPC_FRONTEND", "headless"}},
         pc::FrontEndKind::headless,
         pc::defaultTimeLimitNs,
         false},
        {{{"VGAPC_FRONTEND", "headless"}},
         pc::FrontEndKind::headless,
         pc::defaultTimeLimitNs,
         false},
        {{{"VGAPC_SECONDS", ""}, {"VGAPC_KEYS", ""}},
         pc::FrontEndKind::headless,
         pc::defaultTimeLimitNs,
         true},
    };
    for (const auto& c : cases) {
        const pc::SettingsRead read = readFrom(c.environment);
        ASSERT_EQ(read.refusal, "");
        EXPECT_EQ(read.settings.frontEnd, c.frontEnd);
        EXPECT_EQ(read.settings.session.stopAfterNs, c.stopAfterNs);
        EXPECT_EQ(read.settings.session.announceStop, c.stopAfterNs != 0);
        EXPECT_EQ(read.settings.headlessForWantOfDisplay, c.forWantOfDisplay);
    }
}

}  // namespace
