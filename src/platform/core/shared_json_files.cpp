/*
 * Keeps parsed JSON documents in a process-wide map keyed by path and hands out shared pointers to
 * them, so a replaced document lives on for whoever still holds it.
 */
#include "platform/core/shared_json_files.h"

#include <filesystem>
#include <map>
#include <mutex>

namespace cc {

namespace {
struct Kept {
    std::filesystem::file_time_type written;
    std::uintmax_t size = 0;
    std::shared_ptr<const nlohmann::json> doc;
};
}  // namespace

std::shared_ptr<const nlohmann::json> sharedJsonFile(const std::string& path, JsonFileParser parse) {
    static std::mutex mutex;
    static std::map<std::string, Kept> kept;
    std::error_code timeError, sizeError;
    // Taken before parsing: if the file changes meanwhile, the older stamp no longer matches and
    // the next call parses again.
    const auto written = std::filesystem::last_write_time(path, timeError);
    const std::uintmax_t size = std::filesystem::file_size(path, sizeError);
    const bool known = !timeError && !sizeError;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (auto it = kept.find(path); known && it != kept.end() && it->second.written == written &&
                                       it->second.size == size)
            return it->second.doc;
    }
    // Parsed without the lock, so a slow file holds up no other caller; two threads may both parse
    // one path.
    auto doc = std::make_shared<const nlohmann::json>(parse(path));
    std::lock_guard<std::mutex> lock(mutex);
    if (known)
        kept[path] = {written, size, doc};
    else
        kept.erase(path);
    return doc;
}

}  // namespace cc
