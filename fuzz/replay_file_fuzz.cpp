// Feeds any bytes to the reader of --replay records: a record that cannot be played is one
// message naming its line, never a crash, a hang or a leak; one that is read is within the
// limits of a run from the command line.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "app/replay_play.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string error;
    const std::optional<cc::Replay> replay = cc::parseReplay(in, "fuzz.jsonl", error);
    if (replay ? !error.empty() || replay->endFrame > static_cast<uint64_t>(cc::kMaxRunFrames)
               : error.rfind("fuzz.jsonl:", 0) != 0)
        __builtin_trap();
    return 0;
}
