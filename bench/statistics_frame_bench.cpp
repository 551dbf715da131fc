// What posting usage records costs a frame when the database never answers: level 3 played by
// autoplay in process while 100 level records are posted (one a frame from the first frame) to a
// 127.0.0.1 port that takes connections and never reads them.
//   BM_FramesWhilePostingToASilentServer   longest_frame_ms: the longest wall-clock frame of the level
//                     with the posts; longest_post_us: the longest post() call; ratio_to_quiet = that
//                     longest frame / the longest frame of the same level played without posts in turn.

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>

#include "level_in_process.h"
#include "platform/services/curl_rest_client.h"
#include "services/statistics_records.h"

namespace cc::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRecords = 100;

// A listening socket nobody accepts from: the kernel completes the handshakes, nothing answers.
struct SilentServer {
    int fd = -1;
    int port = 0;
    SilentServer() {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(fd, 128) != 0 ||
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            throw std::runtime_error("silent server: cannot listen on 127.0.0.1");
        port = ntohs(addr.sin_port);
    }
    ~SilentServer() { ::close(fd); }
};

struct FrameFigures {
    double longestFrame = 0;  // seconds
    double longestPost = 0;
};

FrameFigures playLevel3(CurlRestClient* client, const std::string& address) {
    LevelInProcess level("3");
    FrameFigures f;
    int posted = 0;
    AutoplaySession session(*level.engine, std::nullopt, std::nullopt, false);
    for (int i = 0; i < kAutoplayFrameLimit && !session.finished(); ++i) {
        const auto start = Clock::now();
        if (client && posted < kRecords) {
            const auto postStart = Clock::now();
            LevelStatistics record;
            record.SceneName = "3_LevelNumber";
            record.CointsCount = posted;
            (void)post(*client, address, record);
            f.longestPost = std::max(f.longestPost, std::chrono::duration<double>(Clock::now() - postStart).count());
            ++posted;
        }
        session.beforeFrame();
        level.engine->iterate(kAutoplayFrame);
        f.longestFrame = std::max(f.longestFrame, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return f;
}

void BM_FramesWhilePostingToASilentServer(benchmark::State& state) {
    SilentServer silent;
    const std::string address = "http://127.0.0.1:" + std::to_string(silent.port) + "/stats/day/player.json";
    FrameFigures posting, quiet;
    for (auto _ : state) {
        CurlRestClient client;
        posting = playLevel3(&client, address);
        quiet = playLevel3(nullptr, address);
    }
    state.counters["longest_frame_ms"] = posting.longestFrame * 1e3;
    state.counters["longest_post_us"] = posting.longestPost * 1e6;
    state.counters["ratio_to_quiet"] = quiet.longestFrame > 0 ? posting.longestFrame / quiet.longestFrame : 0;
}
BENCHMARK(BM_FramesWhilePostingToASilentServer)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace cc::bench
