#include "app/replay_play.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/app.h"
#include "app/level_end_watch.h"
#include "platform/core/engine.h"
#include "platform/prefs/prefs_path.h"
#include "platform/prefs/prefs_store.h"

namespace cc {

namespace {

void feed(Input& input, const RecordedInput& in) {
    switch (in.kind) {
        case FedInput::Press: input.pressTouch(in.finger, in.position); break;
        case FedInput::Move: input.moveTouch(in.finger, in.position); break;
        case FedInput::Release: input.releaseTouch(in.finger, in.position); break;
        case FedInput::Cancel: input.cancelTouches(); break;
        case FedInput::Back: input.pressBack(); break;
    }
}

void readBody(const nlohmann::ordered_json& j, Replay& r, size_t lineNumber) {
    if (j.contains("end_frame")) {
        if (!j["end_frame"].is_number_unsigned()) throw RecordLineError("\"end_frame\" is not a count");
        r.endFrame = j["end_frame"].get<uint64_t>();
        return;
    }
    if (j.contains("level_end")) {
        if (!j["level_end"].is_object() || !j.contains("frame") || !j["frame"].is_number_unsigned())
            throw RecordLineError("a level_end line needs a \"frame\" count and a \"level_end\" object");
        r.levelEnds.push_back({j["frame"].get<uint64_t>(), j["level_end"].dump(), lineNumber});
        return;
    }
    RecordedInput in = inputFromLine(j);
    if (!r.inputs.empty() && in.frame < r.inputs.back().frame)
        throw RecordLineError("frame " + std::to_string(in.frame) + " comes after frame " +
                              std::to_string(r.inputs.back().frame));
    r.inputs.push_back(in);
}
}  // namespace

std::optional<Replay> readReplay(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "chromacannon: %s: cannot read the record\n", path.c_str());
        return std::nullopt;
    }
    Replay r;
    r.file = path;
    std::string text;
    size_t lineNumber = 0;
    bool ended = false;
    try {
        while (std::getline(in, text)) {
            ++lineNumber;
            if (ended) throw RecordLineError("a line after the end line");
            nlohmann::ordered_json j;
            try {
                j = nlohmann::ordered_json::parse(text);
            } catch (const nlohmann::json::parse_error&) {
                throw RecordLineError("not a JSON line");
            }
            if (!j.is_object()) throw RecordLineError("not a JSON object");
            if (lineNumber == 1) {
                r.options = optionsFromHeader(j);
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
        std::fprintf(stderr, "chromacannon: %s:%zu: %s\n", path.c_str(), lineNumber, e.what());
        return std::nullopt;
    }
    return r;
}

void seedStoreFromReplay(const Replay& replay, const std::string& dataDir) {
    std::filesystem::create_directories(dataDir);
    auto store = PrefsStore::open(defaultPrefsPath(dataDir));
    store->deleteAll();
    for (const auto& [key, value] : replay.prefs.items()) {
        if (value.is_number_integer())
            store->setInt(key, value.get<int>());
        else if (value.is_number())
            store->setFloat(key, value.get<float>());
        else if (value.is_string())
            store->setString(key, value.get<std::string>());
    }
    store->flush();
}

int runReplay(const AppOptions& cli) {
    std::optional<Replay> replay = readReplay(cli.replay);
    if (!replay) return 2;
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
    auto diverge = [&](size_t lineNumber, const std::string& what) {
        if (!diverged)
            std::fprintf(stderr, "chromacannon: %s:%zu: the replay diverged: %s\n", replay.file.c_str(), lineNumber,
                         what.c_str());
        diverged = true;
    };
    for (;;) {
        const uint64_t now = engine.time().frameCount;
        if (auto line = watch.look()) {
            if (out) std::fprintf(out, "%s\n", line->c_str());
            if (out) std::fflush(out);
            if (ends >= replay.levelEnds.size()) {
                diverge(replay.levelEnds.empty() ? 1 : replay.levelEnds.back().lineNumber,
                        "a level ended at frame " + std::to_string(now) + " where the record has no more level ends");
            } else {
                const Replay::LevelEnd& want = replay.levelEnds[ends];
                if (want.frame != now)
                    diverge(want.lineNumber, "the level ended at frame " + std::to_string(now) + ", the record says frame " +
                                                 std::to_string(want.frame));
                else if (want.line != *line)
                    diverge(want.lineNumber, "the level ended with " + *line + ", the record says " + want.line);
            }
            ++ends;
        }
        if (now >= replay.endFrame || engine.quitRequested()) break;
        while (next < replay.inputs.size() && replay.inputs[next].frame == now) feed(engine.input(), replay.inputs[next++]);
        engine.iterate(frame);
    }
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
    if (diverged) return 6;
    return replay.options.levels && watch.lostOne() ? 1 : 0;
}

}  // namespace cc
