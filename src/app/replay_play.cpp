/*
 * Reads a recorded run, sets up its store and steps the game through it while comparing level ends
 * with the recorded ones. runReplay drives the first half: it parses the file into a Replay,
 * merges its options with the command line, fills the data folder and then calls runApp with the
 * Replay. playReplay works on a loaded engine and alternates between looking for a level end,
 * feeding the input due at the current frame and stepping one frame. Parsing stops at the first
 * bad line, while a divergence in play is noted and the run carries on.
 */
#include "app/replay_play.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/app.h"
#include "app/level_end_watch.h"
#include "platform/core/engine.h"
#include "platform/core/json_text.h"
#include "platform/prefs/prefs_path.h"
#include "platform/prefs/prefs_store.h"

namespace cc {

namespace {
// The header carries the whole store; no line the game writes comes near these.
constexpr std::size_t kMaxLineBytes = 4 << 20;
// Bounds the whole record, since many short lines would each pass the line limit. The total is
// tested after a line is read, so reading can overrun it by at most one line.
constexpr std::uint64_t kMaxRecordBytes = 256ull << 20;

enum class LineRead { Line, End, TooLong };

// One line without its newline, at most kMaxLineBytes long: a file of no newlines (a device)
// must not grow without end.
LineRead readLine(std::streambuf& in, std::string& line, std::uint64_t& bytesRead) {
    line.clear();
    for (;;) {
        const int c = in.sbumpc();
        // A last line without a newline still counts as a line; the end is reported once nothing
        // is left to return.
        if (c == std::char_traits<char>::eof()) return line.empty() ? LineRead::End : LineRead::Line;
        ++bytesRead;
        if (c == '\n') return LineRead::Line;
        // The newline test comes first, so a line of exactly kMaxLineBytes is accepted. After
        // TooLong the rest of the line is still in the stream, so the caller must stop reading.
        if (line.size() >= kMaxLineBytes) return LineRead::TooLong;
        line.push_back(static_cast<char>(c));
    }
}

// The store a replay starts from holds only what the game itself could have written.
void checkPrefs(const nlohmann::json& prefs) {
    for (const auto& [key, value] : prefs.items()) {
        // Unsigned and signed numbers are tested apart because 18446744073709551615 read as
        // int64_t would become -1 and pass. Booleans, nulls, arrays and nested objects match no
        // case and are refused.
        const bool fits = value.is_string() || (value.is_number_float() && std::isfinite(value.get<double>())) ||
                          (value.is_number_unsigned() && value.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX)) ||
                          (value.is_number_integer() && !value.is_number_unsigned() && value.get<int64_t>() >= INT32_MIN &&
                           value.get<int64_t>() <= INT32_MAX);
        if (!fits) throw RecordLineError("\"prefs\": key \"" + key + "\" holds " + value.dump() + ", not a value the store keeps");
    }
}

// Cancel and Back ignore the finger and position, which inputFromLine leaves at their defaults.
void feed(Input& input, const RecordedInput& in) {
    switch (in.kind) {
        case FedInput::Press: input.pressTouch(in.finger, in.position); break;
        case FedInput::Move: input.moveTouch(in.finger, in.position); break;
        case FedInput::Release: input.releaseTouch(in.finger, in.position); break;
        case FedInput::Cancel: input.cancelTouches(); break;
        case FedInput::Back: input.pressBack(); break;
    }
}

// The kind of line is told by its keys: "end_frame" first, then "level_end", and whatever has
// neither is read as input.
void readBody(const nlohmann::ordered_json& j, Replay& r, size_t lineNumber) {
    if (j.contains("end_frame")) {
        if (!j["end_frame"].is_number_unsigned()) throw RecordLineError("\"end_frame\" is not a count");
        // playReplay runs until this frame, so an unbounded count could keep a replay going almost
        // without end.
        if (j["end_frame"].get<uint64_t>() > static_cast<uint64_t>(kMaxRunFrames))
            throw RecordLineError("\"end_frame\" is above " + std::to_string(kMaxRunFrames) + ", the longest run");
        r.endFrame = j["end_frame"].get<uint64_t>();
        return;
    }
    if (j.contains("level_end")) {
        if (!j["level_end"].is_object() || !j.contains("frame") || !j["frame"].is_number_unsigned())
            throw RecordLineError("a level_end line needs a \"frame\" count and a \"level_end\" object");
        // Dumped from ordered JSON, the text keeps the key order of the recorded line. playReplay
        // compares whole strings, so sorted keys would make equal results look different.
        r.levelEnds.push_back({j["frame"].get<uint64_t>(), j["level_end"].dump(), lineNumber});
        return;
    }
    RecordedInput in = inputFromLine(j);
    // Equal frames are allowed, since several events can fall in one frame: 5, 5, 7 is accepted
    // and 5, 4 is not. playReplay walks the list with one forward cursor, and an event from an
    // earlier frame would block those behind it.
    if (!r.inputs.empty() && in.frame < r.inputs.back().frame)
        throw RecordLineError("frame " + std::to_string(in.frame) + " comes after frame " +
                              std::to_string(r.inputs.back().frame));
    r.inputs.push_back(in);
}
}  // namespace

std::optional<Replay> readReplay(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "chromacannon: %s: cannot read the record\n", path.c_str());
        return std::nullopt;
    }
    std::string error;
    std::optional<Replay> replay = parseReplay(in, path, error);
    if (!replay) std::fprintf(stderr, "chromacannon: %s\n", error.c_str());
    return replay;
}

std::optional<Replay> parseReplay(std::istream& in, const std::string& path, std::string& error) {
    Replay r;
    r.file = path;
    std::string text;
    size_t lineNumber = 0;
    std::uint64_t bytesRead = 0;
    bool ended = false;
    try {
        for (LineRead got; (got = readLine(*in.rdbuf(), text, bytesRead)) != LineRead::End;) {
            ++lineNumber;
            if (got == LineRead::TooLong)
                throw RecordLineError("a line longer than " + std::to_string(kMaxLineBytes >> 20) + " MB");
            if (bytesRead > kMaxRecordBytes)
                throw RecordLineError("the record goes on past " + std::to_string(kMaxRecordBytes >> 20) + " MB");
            if (ended) throw RecordLineError("a line after the end line");
            nlohmann::ordered_json j;
            try {
                // Text errors are rethrown as RecordLineError so that the single catch below can
                // add the file and line number.
                j = parseOrderedJsonText(text);
            } catch (const JsonTextError& e) {
                throw RecordLineError(e.syntax ? std::string("not a JSON line") : std::string("not a JSON line: ") + e.what());
            }
            if (!j.is_object()) throw RecordLineError("not a JSON object");
            // The header must be the first line. Its checks run before any field is copied, and
            // optionsFromHeader has already made sure that "prefs" is an object.
            if (lineNumber == 1) {
                r.options = optionsFromHeader(j);
                checkPrefs(j["prefs"]);
                r.prefs = j["prefs"];
                r.frameSeconds = j["frame_seconds"].is_number() ? j["frame_seconds"].get<double>() : 0.0;
                // 0 is a windowed record; anything else is the headless frame it played on.
                if (r.frameSeconds != 0 && !frameSecondsAllowed(r.frameSeconds))
                    throw RecordLineError("\"frame_seconds\" is " + j["frame_seconds"].dump() +
                                          ", not a frame from 1/240 to 1/4 s");
                continue;
            }
            readBody(j, r, lineNumber);
            ended = j.contains("end_frame");
        }
        if (lineNumber == 0) throw RecordLineError("an empty file, no header");
        if (!ended) {
            ++lineNumber;
            throw RecordLineError("the record stops before its end line (cut short?)");
        }
    } catch (const RecordLineError& e) {
        error = path + ":" + std::to_string(lineNumber) + ": " + e.what();
        return std::nullopt;
    }
    return r;
}

void seedStoreFromReplay(const Replay& replay, const std::string& dataDir) {
    std::error_code ec;  // a folder that cannot be made: the store says so when it opens
    std::filesystem::create_directories(dataDir, ec);
    auto store = PrefsStore::open(defaultPrefsPath(dataDir));
    // Keys left from an earlier use of the folder would change the run, so the store is emptied
    // before the recorded keys go in.
    store->deleteAll();
    for (const auto& [key, value] : replay.prefs.items()) {
        // Whole numbers must be tested first, because is_number() is true for them too and they
        // would be stored as floats. checkPrefs has already held them to the 32-bit range.
        if (value.is_number_integer())
            store->setInt(key, value.get<int>());
        else if (value.is_number())
            store->setFloat(key, value.get<float>());
        else if (value.is_string())
            store->setString(key, value.get<std::string>());
    }
    // Written out now because runReplay hands the same folder to runApp next.
    store->flush();
}

int runReplay(const AppOptions& cli) {
    std::optional<Replay> replay = readReplay(cli.replay);
    if (!replay) return 2;
    // The recorded options are the base. The command line replaces those that say how to run or
    // where files are, not the ones that shape the game, such as seed or scene.
    AppOptions o = replay->options;
    o.headless = true;
    o.frameTime = replay->frameSeconds > 0 ? replay->frameSeconds : kHeadlessFrameSeconds;
    o.verbose = cli.verbose;
    o.record = cli.record;
    if (!cli.assetDir.empty()) o.assetDir = cli.assetDir;
    // A replay never touches the player's own store unless asked to.
    std::string scratch;
    if (cli.dataDir.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "chromacannon-replay-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so after success the string holds the real
        // folder name.
        if (!mkdtemp(pattern.data())) {
            std::fprintf(stderr, "chromacannon: cannot make a scratch data folder in %s\n",
                         std::filesystem::temp_directory_path().c_str());
            return 2;
        }
        scratch = pattern;
        o.dataDir = scratch;
    } else {
        o.dataDir = cli.dataDir;
    }
    seedStoreFromReplay(*replay, o.dataDir);
    const int code = runApp(o, &*replay);
    // Set just for a folder made above, so one named on the command line is kept. A failed removal
    // does not change the exit code.
    if (!scratch.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(scratch, ignored);
    }
    return code;
}

int playReplay(Engine& engine, const Replay& replay, std::FILE* out) {
    if (replay.frameSeconds == 0)
        std::fprintf(stderr, "chromacannon: %s was recorded in a window on the real clock; it replays only approximately\n",
                     replay.file.c_str());
    LevelEndWatch watch(engine);
    const double frame = replay.frameSeconds > 0 ? replay.frameSeconds : kHeadlessFrameSeconds;
    size_t next = 0;
    size_t ends = 0;
    bool diverged = false;
    // Prints the first difference alone, since later ones often follow from it. The run still goes
    // on to its end, so the remaining level_end lines are printed.
    auto diverge = [&](size_t lineNumber, const std::string& what) {
        if (!diverged)
            std::fprintf(stderr, "chromacannon: %s:%zu: the replay diverged: %s\n", replay.file.c_str(), lineNumber,
                         what.c_str());
        diverged = true;
    };
    for (;;) {
        const uint64_t now = engine.time().frameCount;
        // Looks before the stop test below, so a level end that shows up after the last stepped
        // frame is still seen.
        if (auto line = watch.look()) {
            if (out) std::fprintf(out, "%s\n", line->c_str());
            if (out) std::fflush(out);
            if (ends >= replay.levelEnds.size()) {
                diverge(replay.levelEnds.empty() ? 1 : replay.levelEnds.back().lineNumber,
                        "a level ended at frame " + std::to_string(now) + " where the record has no more level ends");
            } else {
                const Replay::LevelEnd& want = replay.levelEnds[ends];
                // The frame is compared first, and the text just when the frames agree, so a late
                // level end is reported by its timing.
                if (want.frame != now)
                    diverge(want.lineNumber, "the level ended at frame " + std::to_string(now) + ", the record says frame " +
                                                 std::to_string(want.frame));
                else if (want.line != *line)
                    diverge(want.lineNumber, "the level ended with " + *line + ", the record says " + want.line);
            }
            ++ends;
        }
        // With an end frame of 100, the pass at count 100 looks once more but feeds no input and
        // steps no frame.
        if (now >= replay.endFrame || engine.quitRequested()) break;
        while (next < replay.inputs.size() && replay.inputs[next].frame == now) feed(engine.input(), replay.inputs[next++]);
        // Input for this frame has been fed by now, so the step sees it at the same frame count as
        // in the record.
        engine.iterate(frame);
    }
    // Covers the opposite case to an extra level end: with two recorded and one seen, levelEnds[1]
    // is named as missing.
    if (ends < replay.levelEnds.size())
        diverge(replay.levelEnds[ends].lineNumber, "the record's level end at frame " +
                                                       std::to_string(replay.levelEnds[ends].frame) + " never came");
    if (out && replay.options.autoplay && replay.options.levels) {
        nlohmann::ordered_json end;
        end["event"] = "run_end";
        end["won"] = watch.won();
        end["coins"] = watch.coins();
        std::fprintf(out, "%s\n", end.dump().c_str());
        std::fflush(out);
    }
    // Divergence outranks the game's own result. A faithful replay can still return 1: that
    // happens when the recorded run had a level count and a level was lost.
    if (diverged) return 6;
    return replay.options.levels && watch.lostOne() ? 1 : 0;
}

}  // namespace cc
