/*
 * Serves a small JSON store over HTTP on the loopback address, for tests of code that posts to a
 * database. Requests run on the server's threads while the test calls the other methods, so the
 * mutex guards the counters, switches and stored children they share. Each change a test may wait
 * for is followed by a notify on one condition variable, which serves the waiting methods and the
 * held requests alike.
 */
#include "support/stand_in_database.h"

#include <cstdio>
#include <stdexcept>

#include <httplib.h>

namespace cc::test {

StandInDatabase::StandInDatabase() : server_(std::make_unique<httplib::Server>()) {
    // The captured path keeps its leading slash and loses the suffix: a post to "/scores/day.json"
    // is stored under "/scores/day".
    server_->Post(R"((/.*)\.json)", [this](const httplib::Request& req, httplib::Response& res) {
        {
            std::lock_guard lock(mutex_);
            // Counted before the hold, so a test can see that a request has arrived while its
            // answer is still pending.
            ++received_;
        }
        changed_.notify_all();
        holdIfSlow();
        const std::string pushId = store(req.matches[1].str(), req.body);
        bool garbage;
        {
            std::lock_guard lock(mutex_);
            // Read after the hold and the store: a garbage answer still leaves a valid body
            // stored, and it takes the place of the 400 for an invalid one.
            garbage = garbage_;
        }
        if (garbage)
            res.set_content("}{ not json \x01", "application/json");
        else if (pushId.empty()) {
            res.status = 400;
            res.set_content(R"({"error":"Invalid data; couldn't parse JSON object"})", "application/json");
        } else
            res.set_content(nlohmann::json{{"name", pushId}}.dump(), "application/json");
    });
    // The system picks a free port, and binding before the thread starts makes rootUrl() valid
    // once the constructor returns.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("stand-in database: cannot bind 127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() only reaches a server that has entered its accept loop.
    while (!server_->is_running()) std::this_thread::yield();
}

StandInDatabase::~StandInDatabase() {
    // Frees held requests first; otherwise the join in goDown would wait for them to time out.
    release();
    goDown();
}

std::string StandInDatabase::rootUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

void StandInDatabase::setSlow(bool slow) {
    std::lock_guard lock(mutex_);
    slow_ = slow;
    // Re-arms the hold, so a release made before this call does not count for later requests.
    released_ = false;
}

void StandInDatabase::setGarbage(bool garbage) {
    std::lock_guard lock(mutex_);
    garbage_ = garbage;
}

void StandInDatabase::release() {
    {
        std::lock_guard lock(mutex_);
        released_ = true;
    }
    changed_.notify_all();
}

void StandInDatabase::goDown() {
    server_->stop();
    // The check lets the destructor run this again after a test has already taken the server down.
    if (thread_.joinable()) thread_.join();
}

void StandInDatabase::holdIfSlow() {
    std::unique_lock lock(mutex_);
    if (slow_) changed_.wait_for(lock, kSlowAnswer, [this] { return released_; });
}

std::string StandInDatabase::store(const std::string& path, const std::string& body) {
    nlohmann::ordered_json child = nlohmann::ordered_json::parse(body, nullptr, false);
    // With exceptions turned off, a bad body parses to a discarded value; the empty id tells the
    // handler to answer 400.
    if (child.is_discarded()) return {};
    char id[32];
    {
        std::lock_guard lock(mutex_);
        // Zero padding gives ids one width: number 7 becomes "-Nstand0000000000007", 20
        // characters.
        std::snprintf(id, sizeof id, "-Nstand%013ld", nextId_++);
        store_[path].emplace_back(id, std::move(child));
    }
    changed_.notify_all();
    return id;
}

bool StandInDatabase::waitForRequests(int count, std::chrono::seconds bound) {
    std::unique_lock lock(mutex_);
    // The count is a total since construction, so waiting for one more request means passing
    // requestsReceived() + 1. False means the time ran out.
    return changed_.wait_for(lock, bound, [&] { return received_ >= count; });
}

bool StandInDatabase::waitForChildren(const std::string& path, std::size_t count, std::chrono::seconds bound) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, bound, [&] {
        auto it = store_.find(path);
        // An unknown path fails even for a count of 0, so the wait then lasts until a first child
        // arrives.
        return it != store_.end() && it->second.size() >= count;
    });
}

int StandInDatabase::requestsReceived() const {
    std::lock_guard lock(mutex_);
    return received_;
}

// Returns copies, so the test can examine them without the lock while requests go on arriving; an
// unknown path gives an empty list.
std::vector<nlohmann::ordered_json> StandInDatabase::children(const std::string& path) const {
    std::lock_guard lock(mutex_);
    std::vector<nlohmann::ordered_json> out;
    if (auto it = store_.find(path); it != store_.end())
        for (const auto& [id, child] : it->second) out.push_back(child);
    return out;
}

std::vector<std::string> StandInDatabase::paths() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& [path, kids] : store_) out.push_back(path);
    return out;
}

}  // namespace cc::test
