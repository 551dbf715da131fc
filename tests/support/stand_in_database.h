#pragma once
// A local stand-in for the realtime database's REST interface: a POST of a JSON
// object to /some/path.json adds it as a child under /some/path with a fresh push
// id and answers {"name":"<push id>"}. It listens on 127.0.0.1 at a random port
// and can be told to be down, to answer slowly, or to answer garbage.
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace httplib {
class Server;
}

namespace cc::test {

class StandInDatabase {
public:
    // How long a slow answer waits unless the test releases it first.
    static constexpr std::chrono::seconds kSlowAnswer{10};

    StandInDatabase();
    ~StandInDatabase();
    StandInDatabase(const StandInDatabase&) = delete;
    StandInDatabase& operator=(const StandInDatabase&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:PORT/"
    std::string rootUrl() const;

    // Every answer waits kSlowAnswer, or until release().
    void setSlow(bool slow);
    // Answers 200 with a body that is not JSON (the post is still stored).
    void setGarbage(bool garbage);
    void release();
    // Closes the port for good: posts then find nobody there.
    void goDown();

    // Waits, at most `bound`, until `count` requests have arrived (answered or not).
    bool waitForRequests(int count, std::chrono::seconds bound = std::chrono::seconds(20));
    // Waits, at most `bound`, until `count` children are stored under `path`.
    bool waitForChildren(const std::string& path, std::size_t count, std::chrono::seconds bound = std::chrono::seconds(20));
    int requestsReceived() const;
    // The children stored under a decoded path without ".json" (e.g. "/stats/day"), oldest first.
    std::vector<nlohmann::ordered_json> children(const std::string& path) const;
    // Every path that has children.
    std::vector<std::string> paths() const;

private:
    std::string store(const std::string& path, const std::string& body);
    void holdIfSlow();

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool slow_ = false;
    bool garbage_ = false;
    bool released_ = false;
    int received_ = 0;
    long nextId_ = 0;
    std::map<std::string, std::vector<std::pair<std::string, nlohmann::ordered_json>>> store_;
};

}  // namespace cc::test
