#include "app/log_setup.h"

#include <chrono>
#include <filesystem>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include "platform/prefs/prefs_path.h"

namespace cc {

namespace {
// A run appends to the log, so a line about the last run (a store set aside) is still there at
// the next start; past the size cap the oldest lines go, a file at a time.
constexpr std::size_t kLogFileBytes = 1024 * 1024;
constexpr std::size_t kOlderLogFiles = 3;
}  // namespace

void setupLog(const std::string& dataDir, bool verbose) {
    std::vector<spdlog::sink_ptr> sinks;
    auto err = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    err->set_level(verbose ? spdlog::level::debug : spdlog::level::err);
    sinks.push_back(err);
    std::string dir = dataDir;
    if (dir.empty()) dir = userDataDir();
    if (!dir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        try {
            auto file = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
                (std::filesystem::path(dir) / "chromacannon.log").string(), kLogFileBytes, kOlderLogFiles);
            file->set_level(spdlog::level::debug);
            sinks.push_back(file);
        } catch (const spdlog::spdlog_ex&) {
            // No log file: the game goes on with standard error only.
        }
    }
    auto logger = std::make_shared<spdlog::logger>("cc", sinks.begin(), sinks.end());
    logger->set_level(spdlog::level::debug);
    // A killed or aborted run keeps its warnings (a store set aside) and all but its last second.
    logger->flush_on(spdlog::level::warn);
    spdlog::set_default_logger(logger);
    spdlog::flush_every(std::chrono::seconds(1));
    spdlog::info("App: run started");
}

}  // namespace cc
