// The game binary as a user runs it: exit codes and the one-line messages.
#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sqlite3.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "prefs/prefs_test_support.h"
#include "support/harness.h"

namespace fs = std::filesystem;

namespace {

// Runs the game binary as a child process and checks its exit code, its messages and the files it
// leaves behind. Output and error text are merged into one string, so a test can compare a refusal
// word for word, while jsonLines picks the event lines out of the mixture. Tests that need another
// user or a resource limit go through runInChild, which makes the change in a process of its own
// and then calls run there. Stores, logs and pictures live in temporary folders, and several tests
// start the game repeatedly on one folder to see what survives.
struct RunResult {
    int code;
    std::string out;
};

// `wrapper` goes before the binary (such as "timeout 60").
RunResult run(const std::string& args, const std::string& wrapper = "", const std::string& binary = CC_GAME_BINARY) {
    std::string cmd = wrapper + binary + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    int status = pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// The same in a child process that first changes what the game may do (its user, its limits).
RunResult runInChild(const std::function<void()>& setUp, const std::string& args,
                     const std::string& binary = CC_GAME_BINARY) {
    const std::string report = cc::test::inChildProcess([&] {
        setUp();
        const RunResult r = run(args, "", binary);
        return nlohmann::json{{"code", r.code}, {"out", r.out}}.dump();
    });
    if (report.empty()) return {-1, "the child process reported nothing"};
    const nlohmann::json j = nlohmann::json::parse(report);
    return {j["code"].get<int>(), j["out"].get<std::string>()};
}

// Log messages share the string with the event lines, so a line counts as JSON only if its first
// character is an opening brace.
std::vector<nlohmann::json> jsonLines(const std::string& out) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] == '{') lines.push_back(nlohmann::json::parse(line));
    return lines;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The search moves on by one character, so overlapping matches count too: "aa" is found twice in
// "aaa".
std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// A folder of its own for a test, removed afterwards.
struct TempDir {
    fs::path path;
    explicit TempDir(const std::string& name)
        : path(fs::temp_directory_path() / ("cc-cli-" + name + "-" + std::to_string(getpid()))) {
        // Clears what a crashed run with the same process id may have left. Two live TempDirs of
        // one name would share a folder, so names must differ within a test.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor,
        // which would end the whole test program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string str() const { return path.string(); }
};

// Whether the user without privileges may read (and, with `execute`, run) the file at `path`.
bool withinUnprivilegedReach(const fs::path& path, bool execute) {
    return cc::test::inChildProcess([&] {
               cc::test::becomeUserWithoutPrivileges();
               return std::string(access(path.c_str(), execute ? R_OK | X_OK : R_OK) == 0 ? "yes" : "no");
           }) == "yes";
}

// The game and its assets where the user without privileges can reach them. A build under
// a home only root may enter is out of that user's reach: then the binary and a copy of the
// assets go to a folder of their own that anyone may read.
class GameWithinReach {
public:
    GameWithinReach() {
        const fs::path binary = CC_GAME_BINARY, assets = cc::test::gameAssets();
        if (withinUnprivilegedReach(binary, true) && withinUnprivilegedReach(assets / "build_list.json", false)) {
            binary_ = binary.string();
            assets_ = assets.string();
            return;
        }
        std::error_code ec;
        fs::remove_all(dir_, ec);
        fs::create_directories(dir_, ec);
        fs::permissions(dir_, fs::perms(0755), ec);
        const fs::path copy = dir_ / binary.filename();
        // A link costs nothing where the file system allows it; a copy does everywhere else.
        fs::create_hard_link(binary, copy, ec);
        if (ec) fs::copy_file(binary, copy, ec);
        if (!ec) fs::copy(assets, dir_ / "assets", fs::copy_options::recursive, ec);
        if (ec || !withinUnprivilegedReach(copy, true) || !withinUnprivilegedReach(dir_ / "assets" / "build_list.json", false)) {
            skipReason_ = "the user without privileges cannot reach " + binary.string() + " nor a copy of it in " +
                          dir_.string() + (ec ? " (" + ec.message() + ")" : "");
            return;
        }
        binary_ = copy.string();
        assets_ = (dir_ / "assets").string();
    }
    ~GameWithinReach() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Empty when the game could be put within reach.
    const std::string& skipReason() const { return skipReason_; }
    const std::string& binary() const { return binary_; }
    const std::string& assets() const { return assets_; }

private:
    fs::path dir_ = fs::temp_directory_path() / ("cc-reachable-game-" + std::to_string(getpid()));
    std::string binary_, assets_, skipReason_;
};

// A copy of the fixture assets with one scene broken.
fs::path brokenAssets() {
    // The name depends on the process id alone, so a second call wipes the folder of the first.
    // The caller removes it.
    fs::path dir = fs::temp_directory_path() / ("cc-broken-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::copy(cc::test::fixtureAssets(), dir, fs::copy_options::recursive);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the game reads it. The scene is valid JSON; what breaks it is the layer name.
    std::ofstream(dir / "scenes" / "Menu.json") << R"({"objects": [{"name": "m", "layer": "nowhere"}]})";
    return dir;
}

}  // namespace

TEST(CommandLine, HeadlessRunFromBuildIndexZeroExitsCleanly) {
    fs::path data = fs::temp_directory_path() / ("cc-data-" + std::to_string(getpid()));
    RunResult r = run("--headless --seconds 5 --assets " + cc::test::fixtureAssets() + " --data-dir " + data.string());
    EXPECT_EQ(r.code, 0) << r.out;
    fs::remove_all(data);
}

TEST(CommandLine, UnknownAndBrokenScenesExitNonZeroWithOneClearLine) {
    fs::path assets = brokenAssets();
    // Placed inside the assets copy so that one remove_all clears both.
    fs::path data = assets / "data";
    RunResult unknown = run("--headless --frames 1 --scene Nowhere --assets " + assets.string() + " --data-dir " + data.string());
    EXPECT_NE(unknown.code, 0);
    EXPECT_EQ(unknown.out, "chromacannon: unknown scene \"Nowhere\"\n");

    RunResult broken = run("--headless --frames 1 --scene Menu --assets " + assets.string() + " --data-dir " + data.string());
    EXPECT_NE(broken.code, 0);
    // The message must lead to the exact spot: the file, then the path of the value within it,
    // here the layer of the first object.
    EXPECT_EQ(broken.out, "chromacannon: " + (assets / "scenes" / "Menu.json").string() +
                              ": /objects/0/layer: unknown layer \"nowhere\" (add it to project.json)\n");
    fs::remove_all(assets);
}

// --- the command line's values ---

struct RefusedArgs {
    const char* args;
    const char* option;
};

// GoogleTest finds this by overload when it prints a parameter. Without it a failure would show
// the raw bytes of two pointers.
void PrintTo(const RefusedArgs& c, std::ostream* os) { *os << c.args; }

class CommandLineRefuses : public ::testing::TestWithParam<RefusedArgs> {};

// Each refusal is one line naming the option, before anything runs; `timeout` only keeps a
// value that would run for ever from hanging the suite.
TEST_P(CommandLineRefuses, ValuesOutOfRangeWithOneLine) {
    TempDir data("refused");
    const RunResult r = run(std::string("--headless ") + GetParam().args + " --data-dir " + data.str(), "timeout 60 ");
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_EQ(countOf(r.out, "\n"), 1u) << r.out;
    EXPECT_EQ(r.out.rfind(std::string("chromacannon: ") + GetParam().option + ": ", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("(try --help)\n"), std::string::npos) << r.out;
    EXPECT_LT(r.out.size(), 200u) << r.out;
    EXPECT_FALSE(fs::exists(data.path / "prefs.sqlite"));
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, CommandLineRefuses,
    ::testing::Values(RefusedArgs{"--seconds nan", "--seconds"}, RefusedArgs{"--seconds 1e308", "--seconds"},
                      RefusedArgs{"--seconds inf", "--seconds"}, RefusedArgs{"--seconds -1", "--seconds"},
                      RefusedArgs{"--seconds 0", "--seconds"}, RefusedArgs{"--seconds 86401", "--seconds"},
                      RefusedArgs{"--frames 0", "--frames"}, RefusedArgs{"--frames 8640001", "--frames"},
                      RefusedArgs{"--seed -1", "--seed"}, RefusedArgs{"--seed 18446744073709551616", "--seed"},
                      RefusedArgs{"--seed 1e3", "--seed"}, RefusedArgs{"--levels 1001", "--levels"},
                      RefusedArgs{"--photo-levels 0", "--photo-levels"},
                      RefusedArgs{"--memory-mb -5", "--memory-mb"}, RefusedArgs{"--cpus 1e400", "--cpus"},
                      RefusedArgs{"--dpi nan", "--dpi"}, RefusedArgs{"--scene ../../x", "--scene"},
                      RefusedArgs{"--scene /etc/passwd", "--scene"}, RefusedArgs{"--scene .hidden", "--scene"},
                      RefusedArgs{"--frame-time 0.004", "--frame-time"}, RefusedArgs{"--frame-time 0.26", "--frame-time"},
                      RefusedArgs{"--frame-time 0", "--frame-time"}, RefusedArgs{"--frame-time nan", "--frame-time"},
                      RefusedArgs{"--frame-time 1/60", "--frame-time"}),
    [](const ::testing::TestParamInfo<RefusedArgs>& info) {
        std::string name;
        for (const char* c = info.param.args; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

// Values that would quietly mean something else: the player's own store for an empty folder,
// a run over before its first frame, an autoplay count without autoplay. The per-user folder
// is a scratch one here, so a run that went ahead would show in it.
TEST(CommandLine, RefusesValuesThatWouldQuietlyMeanSomethingElse) {
    TempDir home("home");
    const std::string env = "env HOME=" + home.str() + " XDG_DATA_HOME=" + home.str() + " timeout 60 ";
    const struct {
        const char* args;
        const char* message;
    } cases[] = {
        {"--data-dir ''", "chromacannon: --data-dir: expected a folder name, not an empty one (try --help)\n"},
        {"--seconds 1e-320",
         "chromacannon: --seconds: expected simulated seconds from 0.01 to 86400, got \"1e-320\" (try --help)\n"},
        {"--seconds 0.009",
         "chromacannon: --seconds: expected simulated seconds from 0.01 to 86400, got \"0.009\" (try --help)\n"},
        {"--levels 3", "chromacannon: --levels requires --autoplay (try --help)\n"},
        {"--bonuses", "chromacannon: --bonuses requires --autoplay (try --help)\n"},
        {"--photo-levels 3", "chromacannon: --photo-levels requires --autoplay (try --help)\n"},
        // One run goes through one level menu.
        {"--autoplay --levels 2 --photo-levels 2", "chromacannon: --levels excludes --photo-levels (try --help)\n"},
    };
    for (const auto& c : cases) {
        const RunResult r = run(std::string("--headless ") + c.args, env);
        EXPECT_EQ(r.code, 2) << c.args << r.out;
        EXPECT_EQ(r.out, c.message) << c.args;
    }
    EXPECT_TRUE(fs::is_empty(home.path));
    TempDir data("one-frame");
    EXPECT_EQ(run("--headless --scene Menu --seconds 0.01 --assets " + cc::test::fixtureAssets() + " --data-dir " +
                  data.str()).code,
              0);
}

TEST(CommandLine, TakesTheLargestValuesItAllows) {
    TempDir data("largest");
    const RunResult r = run("--print-prefs --autoplay --seed 18446744073709551615 --seconds 86400 --levels 1000 --data-dir " +
                            data.str());
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out, "{}\n");
}

// A scene file outside the asset folder is not reachable by a path dressed as a name.
TEST(CommandLine, SceneNameIsNeverAPath) {
    TempDir outside("outside");
    fs::copy_file(fs::path(cc::test::fixtureAssets()) / "scenes" / "Level.json", outside.path / "Stray.json");
    const fs::path scenes = fs::path(cc::test::fixtureAssets()) / "scenes";
    const std::string sneaky = fs::relative(outside.path / "Stray", scenes).string();
    ASSERT_EQ(sneaky.rfind("..", 0), 0u) << sneaky;
    const RunResult r = run("--headless --frames 1 --scene " + sneaky + " --assets " + cc::test::fixtureAssets() +
                            " --data-dir " + (outside.path / "data").string());
    EXPECT_NE(r.code, 0) << r.out;
    EXPECT_EQ(r.out, "chromacannon: --scene: expected the name of a scene of the game (such as 1 or MainMenu), not a "
                     "path: \"" + sneaky + "\" (try --help)\n");
}

// --- screenshots ---

// A pipe or a link at the path is refused before any frame; a link planted at the side file's
// name is left alone, and the picture still lands at the path.
TEST(CommandLine, ScreenshotGoesOnlyToARegularFile) {
    TempDir dir("shot");
    const fs::path victim = dir.path / "victim.txt";
    std::ofstream(victim) << "keep me";
    const std::string common = " --scene Menu --frames 2 --screen 64x36 --assets " + cc::test::fixtureAssets() +
                               " --data-dir " + (dir.path / "data").string();

    const fs::path pipe = dir.path / "pipe.png";
    // Opening a pipe for writing waits until somebody reads it, and nobody reads this one, so a
    // game that merely opened the path would hang here.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    const RunResult toPipe = run("--screenshot " + pipe.string() + common);
    EXPECT_EQ(toPipe.code, 4) << toPipe.out;
    EXPECT_EQ(toPipe.out, "chromacannon: cannot write screenshot: " + pipe.string() + " exists and is not a regular file\n");
    // The pipe must still be a pipe: the game may neither replace nor delete what it refused to
    // write to.
    EXPECT_EQ(fs::symlink_status(pipe).type(), fs::file_type::fifo);

    const fs::path link = dir.path / "link.png";
    fs::create_symlink(victim, link);
    const RunResult toLink = run("--screenshot " + link.string() + common);
    EXPECT_EQ(toLink.code, 4) << toLink.out;
    EXPECT_TRUE(fs::is_symlink(link));

    const fs::path shot = dir.path / "shot.png";
    // The link leads to the victim, so a game that opened the side name and followed it would
    // overwrite the player's text with picture data.
    fs::create_symlink(victim, shot.string() + ".part");
    const RunResult planted = run("--screenshot " + shot.string() + common);
    EXPECT_EQ(planted.code, 0) << planted.out;
    EXPECT_EQ(fs::symlink_status(shot).type(), fs::file_type::regular);
    // A PNG file starts with a non-text byte followed by the letters "PNG", hence the offset of 1.
    EXPECT_EQ(readFile(shot).substr(1, 3), "PNG");
    EXPECT_TRUE(fs::is_symlink(shot.string() + ".part"));
    // Covers both links at once, the one at the picture's path and the one at the side file's
    // name.
    EXPECT_EQ(readFile(victim), "keep me");
}

// --- records ---

// A link, a pipe or a device at the record's path is refused before any frame, with nothing
// written through it; a write that fails (here a file-size limit of 0) is an error and a
// non-zero exit, and leaves neither a record nor its side file.
TEST(CommandLine, RecordGoesOnlyToARegularFileAndAFailedWriteIsAnError) {
    TempDir dir("record");
    const fs::path victim = dir.path / "victim.txt";
    std::ofstream(victim) << "keep me";
    const std::string common = " --headless --scene Menu --frames 5 --assets " + cc::test::fixtureAssets() +
                               " --data-dir " + (dir.path / "data").string();
    const fs::path link = dir.path / "link.jsonl";
    fs::create_symlink(victim, link);
    const fs::path pipe = dir.path / "pipe.jsonl";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    for (const fs::path& target : {link, pipe, fs::path("/dev/full")}) {
        const RunResult r = run("--record " + target.string() + common, "timeout 60 ");
        EXPECT_EQ(r.code, 2) << target << r.out;
        EXPECT_EQ(r.out, "chromacannon: cannot write the record: " + target.string() + " exists and is not a regular file\n");
    }
    EXPECT_EQ(readFile(victim), "keep me");
    EXPECT_TRUE(fs::is_symlink(link));

    const fs::path record = dir.path / "run.jsonl";
    const RunResult full = runInChild(
        [] {
            const rlimit limit{0, RLIM_INFINITY};
            setrlimit(RLIMIT_FSIZE, &limit);
        },
        "--record " + record.string() + common);
    EXPECT_EQ(full.code, 4) << full.out;
    EXPECT_NE(full.out.find("chromacannon: cannot write the record: writing " + record.string() + ".part failed: File too large\n"),
              std::string::npos) << full.out;
    EXPECT_FALSE(fs::exists(record));
    EXPECT_FALSE(fs::exists(record.string() + ".part"));

    // A link planted at the side file's name is left alone; the record still lands whole.
    fs::create_symlink(victim, record.string() + ".part");
    const RunResult planted = run("--record " + record.string() + common);
    EXPECT_EQ(planted.code, 0) << planted.out;
    EXPECT_EQ(fs::symlink_status(record).type(), fs::file_type::regular);
    EXPECT_NE(readFile(record).find("{\"end_frame\":5}"), std::string::npos);
    EXPECT_EQ(readFile(victim), "keep me");
}

// --- the preference store ---

// A store written by the game, then made read-only (or unreadable) for the player who runs it.
struct LockedStore {
    TempDir dir{"store"};
    LockedStore() {
        // The value column has no declared type, so SQLite keeps numbers as numbers and text as
        // text, while the type column says how the entry is meant.
        execSqlite("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID; "
                   "INSERT INTO prefs VALUES('CountLevelsUnlock', 'int', 4), ('CointsPrefs', 'int', 2012), "
                   "('TutorialInLevel', 'string', '3')");
    }
    void execSqlite(const std::string& sql) const { cc::test::execSql((dir.path / "prefs.sqlite").string(), sql); }
};

// With no home to keep saves under, the game says in one line where the store goes, and plays.
TEST(CommandLine, WithoutAHomeTheStorePlaceIsSaidInOneLine) {
    TempDir here("nohome");
    const RunResult r = run("--headless --frames 1", "cd " + here.str() + " && env -u HOME -u XDG_DATA_HOME ");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out, "chromacannon: neither HOME nor XDG_DATA_HOME is set; keeping the store in " +
                         (fs::canonical(here.path) / "prefs.sqlite").string() + "\n");
    EXPECT_TRUE(fs::exists(here.path / "prefs.sqlite"));
}

TEST(CommandLine, AStoreThatCanOnlyBeReadShowsItsProgress) {
    const GameWithinReach game;
    if (!game.skipReason().empty()) GTEST_SKIP() << game.skipReason();
    LockedStore store;
    const std::string before = readFile(store.dir.path / "prefs.sqlite");
    cc::test::FolderModes modes(store.dir.path, fs::perms(0555), fs::perms(0444));
    const RunResult printed =
        runInChild(cc::test::becomeUserWithoutPrivileges, "--print-prefs --data-dir " + store.dir.str(), game.binary());
    EXPECT_EQ(printed.code, 0) << printed.out;
    ASSERT_FALSE(jsonLines(printed.out).empty()) << printed.out;
    EXPECT_EQ(jsonLines(printed.out)[0],
              nlohmann::json::parse(R"({"CountLevelsUnlock":4,"CointsPrefs":2012,"TutorialInLevel":"3"})"));

    const RunResult played =
        runInChild(cc::test::becomeUserWithoutPrivileges,
                   "--headless --frames 20 --assets " + game.assets() + " --data-dir " + store.dir.str(), game.binary());
    EXPECT_EQ(played.code, 0) << played.out;
    EXPECT_NE(played.out.find("chromacannon: the preference store " + (store.dir.path / "prefs.sqlite").string() +
                              " cannot be written"),
              std::string::npos)
        << played.out;
    EXPECT_NE(played.out.find("changes made in this run will not be kept"), std::string::npos) << played.out;
    EXPECT_EQ(readFile(store.dir.path / "prefs.sqlite"), before);
}

TEST(CommandLine, PrintPrefsFailsWhenTheStoreCannotBeRead) {
    const GameWithinReach game;
    if (!game.skipReason().empty()) GTEST_SKIP() << game.skipReason();
    LockedStore store;
    cc::test::FolderModes modes(store.dir.path, fs::perms(0555), fs::perms(0));
    const RunResult r =
        runInChild(cc::test::becomeUserWithoutPrivileges, "--print-prefs --data-dir " + store.dir.str(), game.binary());
    EXPECT_NE(r.code, 0) << r.out;
    EXPECT_TRUE(jsonLines(r.out).empty()) << r.out;
    EXPECT_NE(r.out.find("chromacannon: cannot read the preference store " + (store.dir.path / "prefs.sqlite").string()),
              std::string::npos)
        << r.out;
}

// A player's unlocked levels kept as text by another program stay unlocked after a win.
TEST(CommandLine, ProgressStoredAsTextIsReadAsItsNumber) {
    LockedStore store;
    // The type column still says int while the value is now text, as the untyped column allows.
    store.execSqlite("UPDATE prefs SET value = '4' WHERE key = 'CountLevelsUnlock'");
    const RunResult played = run("--headless --scene 1 --autoplay --seed 1 --data-dir " + store.dir.str());
    ASSERT_EQ(played.code, 0) << played.out;
    const RunResult printed = run("--print-prefs --data-dir " + store.dir.str());
    ASSERT_EQ(printed.code, 0) << printed.out;
    // Compared with the number 4, so the text "4" would fail. It also shows that winning level 1
    // did not lower the count.
    EXPECT_EQ(jsonLines(printed.out).at(0)["CountLevelsUnlock"], 4) << printed.out;
}

// Under a file-size limit the writes fail instead of the process dying of SIGXFSZ; the run
// ends as usual and the log says once that changes wait in memory.
TEST(CommandLine, AFileSizeLimitDoesNotKillTheGame) {
    TempDir data("fsize");
    const RunResult r = runInChild(
        [] {
            // Only the soft limit is lowered, to 40960 bytes. Limits are inherited, so it reaches
            // the game through the shell that run starts.
            const rlimit limit{40 * 1024, RLIM_INFINITY};
            setrlimit(RLIMIT_FSIZE, &limit);
        },
        "--headless --autoplay --levels 2 --seed 1 --data-dir " + data.str());
    EXPECT_EQ(r.code, 0) << r.out;
    const auto lines = jsonLines(r.out);
    ASSERT_FALSE(lines.empty()) << r.out;
    EXPECT_EQ(lines.back()["event"], "run_end") << r.out;
    EXPECT_EQ(lines.back()["won"], 2) << r.out;
    const std::string log = readFile(data.path / "chromacannon.log");
    // The game attempts saves through two won levels, yet the message may stand in the log just
    // once.
    EXPECT_EQ(countOf(log, "Prefs: cannot save"), 1u) << log;
}

// --- the log ---

// A run killed outright still leaves its log: the line about a store set aside (a warning) at
// once, and the other lines within about a second. The run is polled for, then killed.
TEST(CommandLine, AKilledRunLeavesItsLog) {
    TempDir data("killed");
    std::ofstream(data.path / "prefs.sqlite") << "not a store at all, but a player's file";
    const std::string binary = CC_GAME_BINARY;
    const std::string assets = cc::test::fixtureAssets();
    const std::string dataDir = data.str();
    const pid_t child = fork();
    if (child == 0) {
        std::freopen("/dev/null", "w", stderr);
        execl(binary.c_str(), binary.c_str(), "--headless", "--scene", "Menu", "--seconds", "86400", "--assets",
              assets.c_str(), "--data-dir", dataDir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    const fs::path log = data.path / "chromacannon.log";
    std::string text;
    for (int tries = 0; tries < 100 && (countOf(text, "App: run started") == 0 || countOf(text, "moved it to") == 0);
         ++tries) {
        usleep(100 * 1000);
        text = readFile(log);
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the run ended before it was killed";
    text = readFile(log);
    EXPECT_EQ(countOf(text, "App: run started"), 1u) << text;
    EXPECT_EQ(countOf(text, "is not a readable store"), 1u) << text;
}

// The line saying a broken store was set aside is still there after the next start, and the
// log does not grow past its cap.
TEST(CommandLine, TheLogKeepsEarlierRunsWithinItsCap) {
    TempDir data("log");
    std::ofstream(data.path / "prefs.sqlite") << "not a store at all, but a player's file";
    EXPECT_EQ(run("--headless --frames 1 --scene Menu --assets " + cc::test::fixtureAssets() + " --data-dir " +
                  data.str()).code, 0);
    EXPECT_EQ(run("--headless --frames 1 --scene Menu --assets " + cc::test::fixtureAssets() + " --data-dir " +
                  data.str()).code, 0);
    const std::string log = readFile(data.path / "chromacannon.log");
    // Two starts, but one message about the store: the first start has to set the broken file
    // aside so that the second no longer meets it.
    EXPECT_EQ(countOf(log, "App: run started"), 2u) << log;
    EXPECT_EQ(countOf(log, "is not a readable store"), 1u) << log;

    // A full log moves aside whole and a fresh one starts.
    std::ofstream(data.path / "chromacannon.log", std::ios::app) << std::string(1100 * 1024, 'x') << "\n";
    // The line added above is 1100 * 1024 = 1126400 characters, past the 1048576 bytes that the
    // check below allows, so this start has to begin a new log.
    EXPECT_EQ(run("--headless --frames 1 --scene Menu --assets " + cc::test::fixtureAssets() + " --data-dir " +
                  data.str()).code, 0);
    EXPECT_LT(fs::file_size(data.path / "chromacannon.log"), 1024u * 1024u);
    // The message from the first start must have moved along with the old log, not been cut off.
    EXPECT_EQ(countOf(readFile(data.path / "chromacannon.1.log"), "is not a readable store"), 1u);
}

// --- autoplay ---

// Offscreen, as in a window, the run ends like the headless one: its lines, its exit code, and
// the picture of its last frame.
TEST(CommandLine, OffscreenAutoplayRunEndsLikeTheHeadlessOne) {
    TempDir dir("offscreen");
    const fs::path shot = dir.path / "end.png";
    // Leaving out --headless is what makes the game draw. The generous timeout stops a run that
    // never ends by itself.
    const RunResult r = run("--autoplay --levels 1 --seed 1 --screen 160x90 --screenshot " + shot.string() +
                                " --data-dir " + (dir.path / "data").string(),
                            "timeout 600 ");
    EXPECT_EQ(r.code, 0) << r.out;
    const auto lines = jsonLines(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.out;
    EXPECT_EQ(lines[0]["event"], "level_end");
    EXPECT_EQ(lines[0]["result"], "won");
    // The total is taken from the level's own line, so the two lines must agree whatever the level
    // paid.
    EXPECT_EQ(lines[1], (nlohmann::json{{"event", "run_end"}, {"won", 1}, {"coins", lines[0]["coins"]}}));
    EXPECT_EQ(readFile(shot).substr(1, 3), "PNG");
}

// A build list naming a scene without its file would leave autoplay tapping Play until the
// time runs out; the run is refused at once, naming the scene.
TEST(CommandLine, AutoplayRefusesABuildListWithAMissingScene) {
    fs::path assets = brokenAssets();
    // Removing the broken scene leaves a build list that names a file which is not there, a
    // different case from a scene that fails to load.
    fs::remove(assets / "scenes" / "Menu.json");
    // The 30 seconds bound the run should the refusal not come.
    const RunResult r = run("--headless --autoplay --levels 1 --seconds 30 --assets " + assets.string() +
                            " --data-dir " + (assets / "data").string());
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_EQ(r.out, "chromacannon: autoplay needs the scene \"Menu\" of the build list, and " +
                         (assets / "scenes" / "Menu.json").string() + " is missing\n");
    fs::remove_all(assets);
}

TEST(CommandLine, VersionPrintsTheBuildsVersionAndExitsZero) {
    RunResult r = run("--version");
    EXPECT_EQ(r.code, 0);
    // The macro has to be a string literal, since it is joined to its neighbours when the test is
    // compiled.
    EXPECT_EQ(r.out, "chromacannon " CC_VERSION "\n");
}

// Packagers' tools and readers take a wrapped line for a second option, and
// an option the man page lacks is one nobody finds.
TEST(CommandLine, HelpGivesEveryOptionOneLineAndTheManPageTheSameOptions) {
    RunResult help = run("--help");
    ASSERT_EQ(help.code, 0) << help.out;
    const std::regex optionLine(R"(^  (?:-[a-z],)?--([a-z][a-z-]*)(?: [A-Z:]+)? +\S.*$)");
    std::set<std::string> helpOptions;
    std::istringstream lines(help.out);
    bool inOptions = false;
    for (std::string line; std::getline(lines, line);) {
        if (line == "Options:") {
            inOptions = true;
            continue;
        }
        if (line == "Exit codes:") break;
        if (!inOptions || line.empty()) continue;
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, optionLine)) << "not one option with its description: '" << line << "'";
        helpOptions.insert(m[1]);
    }
    EXPECT_TRUE(helpOptions.count("help") && helpOptions.count("version")) << help.out;

    std::ifstream man(CC_MAN_PAGE);
    ASSERT_TRUE(man) << CC_MAN_PAGE;
    std::set<std::string> manOptions;
    const std::regex manName(R"(\\-\\-([a-z](?:[a-z]|\\-)*))");
    bool inSection = false, heading = false;
    for (std::string line; std::getline(man, line);) {
        if (line.rfind(".SH", 0) == 0) inSection = line == ".SH OPTIONS";
        if (inSection && heading)
            for (std::sregex_iterator it(line.begin(), line.end(), manName), end; it != end; ++it)
                manOptions.insert(std::regex_replace((*it)[1].str(), std::regex(R"(\\-)"), "-"));
        heading = inSection && line == ".TP";
    }
    EXPECT_EQ(helpOptions, manOptions);
}

TEST(CommandLine, BuildTreeBinaryReadsTheSourceTreesAssetsAndTheBuildsClips) {
    fs::path data = fs::temp_directory_path() / ("cc-data-" + std::to_string(getpid()));
    // No --assets here, so the binary has to find its data by itself; the paths it reports must be
    // those fixed when the tests were built.
    RunResult r = run("--headless --frames 1 --verbose --data-dir " + data.string());
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("Assets: reading " CC_ASSET_DIR ", sound clips from " CC_GENERATED_DIR "/sounds"), std::string::npos)
        << r.out;
    fs::remove_all(data);
}

TEST(CommandLine, AFolderWithoutGameDataIsNamedWithTheWayOut) {
    fs::path empty = fs::temp_directory_path() / ("cc-empty-" + std::to_string(getpid()));
    fs::create_directories(empty);
    // The folder exists but holds nothing, so it is the lack of build_list.json that must be
    // reported, together with the option that puts it right.
    RunResult r = run("--headless --frames 1 --assets " + empty.string() + " --data-dir " + (empty / "data").string());
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "chromacannon: no game data in " + empty.string() +
                         " (no build_list.json); name the data folder with --assets DIR\n");
    fs::remove_all(empty);
}
