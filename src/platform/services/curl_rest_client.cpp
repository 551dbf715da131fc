/*
 * Posts JSON from one worker thread per client and hands the caller a future for each outcome. An
 * accepted post travels as a Transfer through the incoming queue into the inFlight map and
 * normally ends in finish(), which fulfils its promise and frees its place. The mutex guards the
 * queue, the count and the flags. The worker alone touches the map, and while it runs,
 * curl_multi_wakeup is the one multi call other threads make.
 */
#include "platform/services/curl_rest_client.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include <curl/curl.h>
#include <spdlog/spdlog.h>

namespace cc {

namespace {

// Owns all that one post needs until it ends. libcurl keeps pointers to the body and the header
// list without copying them, so a Transfer stays at one heap address while its handle is in use.
struct Transfer {
    std::string address;
    std::string body;
    std::promise<PostOutcome> outcome;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;

    ~Transfer() {
        // The handle goes first, because it still refers to the header list.
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

// The answer's body is read and thrown away: the game ignores what the server says.
size_t discardAnswer(char*, size_t size, size_t count, void*) { return size * count; }

void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// False when libcurl refused a setting, so the transfer is never started half-configured.
bool configure(Transfer& t) {
    t.easy = curl_easy_init();
    if (!t.easy) return false;
    t.headers = curl_slist_append(nullptr, "Content-Type: application/json");
    CURL* e = t.easy;
    bool ok = t.headers != nullptr;
    // One refused setting keeps ok false, whatever the later ones return.
    auto set = [&](CURLcode code) { ok = ok && code == CURLE_OK; };
    set(curl_easy_setopt(e, CURLOPT_URL, t.address.c_str()));
    // Only the web: an address from the store must not reach files or other protocols.
    set(curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https"));
    set(curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers));
    set(curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.body.c_str()));
    set(curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size())));
    set(curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, CurlRestClient::kConnectTimeoutMs));
    set(curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, CurlRestClient::kTotalTimeoutMs));
    set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L));
    set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L));
    // A worker thread must not take signals for time-outs.
    set(curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L));
    set(curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, discardAnswer));
    set(curl_easy_setopt(e, CURLOPT_PRIVATE, static_cast<void*>(&t)));
    return ok;
}

}  // namespace

struct CurlRestClient::Worker {
    std::size_t capacity;
    CURLM* multi = nullptr;
    std::mutex mutex;
    std::condition_variable idle;
    std::deque<std::unique_ptr<Transfer>> incoming;
    std::size_t accepted = 0;  // waiting or in flight
    bool stopping = false;
    bool dropping = false;     // one log line per run of dropped records
    std::map<CURL*, std::unique_ptr<Transfer>> inFlight;
    std::thread thread;

    explicit Worker(std::size_t cap) : capacity(cap) {
        initialiseCurlOnce();
        // Set before the thread starts, since run() reads it without the lock.
        multi = curl_multi_init();
        thread = std::thread([this] { run(); });
    }

    ~Worker() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        // Cuts short a poll that could otherwise last a second, so the join is quick.
        curl_multi_wakeup(multi);
        thread.join();
        curl_multi_cleanup(multi);
    }

    std::future<PostOutcome> accept(std::unique_ptr<Transfer> t) {
        std::future<PostOutcome> result = t->outcome.get_future();
        {
            std::lock_guard lock(mutex);
            // The count covers queued and running posts, as the queue alone is emptied on each
            // pass. With a capacity of 32, the 33rd unfinished post is dropped and its future is
            // ready at once.
            if (accepted >= capacity || !multi) {
                if (!dropping)
                    spdlog::warn("REST: {} records waiting; dropping posts to {} until one is done", accepted,
                                 addressForLog(t->address));
                dropping = true;
                t->outcome.set_value({PostStatus::Dropped, 0});
                return result;
            }
            ++accepted;
            incoming.push_back(std::move(t));
        }
        curl_multi_wakeup(multi);
        return result;
    }

    void finish(Transfer& t, PostOutcome outcome) {
        // The promise is fulfilled before the count falls, so when drain() sees zero each finished
        // post's future is already readable. Callers must not hold the mutex, which is taken
        // below.
        t.outcome.set_value(outcome);
        {
            std::lock_guard lock(mutex);
            --accepted;
            dropping = false;
        }
        idle.notify_all();
    }

    bool drain(std::chrono::milliseconds bound) {
        std::unique_lock lock(mutex);
        return idle.wait_for(lock, bound, [this] { return accepted == 0; });
    }

    void start(std::unique_ptr<Transfer> t) {
        if (!configure(*t) || curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
            spdlog::warn("REST: could not start a post to {}", addressForLog(t->address));
            finish(*t, {PostStatus::Failed, 0});
            return;
        }
        // Copied out first, because the move in the emplace call may empty t before its handle is
        // read.
        CURL* easy = t->easy;
        inFlight.emplace(easy, std::move(t));
    }

    void collectDone() {
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = inFlight.find(msg->easy_handle);
            if (it == inFlight.end()) continue;
            // Taken out of the map before the erase, so the transfer lives on until its outcome is
            // delivered.
            std::unique_ptr<Transfer> t = std::move(it->second);
            inFlight.erase(it);
            curl_multi_remove_handle(multi, t->easy);
            PostOutcome outcome{PostStatus::Failed, 0};
            if (msg->data.result == CURLE_OK) {
                outcome.status = PostStatus::Answered;
                curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &outcome.httpCode);
            } else {
                spdlog::info("REST: post to {} failed: {}", addressForLog(t->address),
                             curl_easy_strerror(msg->data.result));
            }
            finish(*t, outcome);
        }
    }

    void run() {
        if (!multi) return;
        for (;;) {
            std::deque<std::unique_ptr<Transfer>> fresh;
            {
                std::lock_guard lock(mutex);
                if (stopping) break;
                // Only the swap happens under the lock; start() may call finish(), which locks the
                // same mutex.
                fresh.swap(incoming);
            }
            for (auto& t : fresh) start(std::move(t));
            int running = 0;
            curl_multi_perform(multi, &running);
            collectDone();
            // Sleeps until there is network activity, a wakeup or one second has passed. A wakeup
            // sent before the poll begins is remembered, so a post queued in between does not
            // wait.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        abandonAll();
    }

    void abandonAll() {
        for (auto& [easy, t] : inFlight) {
            // Each handle leaves the multi before clear() destroys its Transfer and cleans the
            // handle up.
            curl_multi_remove_handle(multi, easy);
            t->outcome.set_value({PostStatus::Failed, 0});
        }
        inFlight.clear();
        std::lock_guard lock(mutex);
        for (auto& t : incoming) t->outcome.set_value({PostStatus::Failed, 0});
        incoming.clear();
        accepted = 0;
    }
};

CurlRestClient::CurlRestClient(std::size_t capacity) : worker_(std::make_unique<Worker>(capacity)) {}

// Defined here because unique_ptr needs the complete Worker to delete it.
CurlRestClient::~CurlRestClient() = default;

bool CurlRestClient::drain(std::chrono::milliseconds bound) { return worker_->drain(bound); }

// Returns without waiting on the network. The future comes from a promise, so a caller may discard
// it without blocking.
std::future<PostOutcome> CurlRestClient::postJson(const std::string& address, std::string jsonBody) {
    auto t = std::make_unique<Transfer>();
    t->address = address;
    t->body = std::move(jsonBody);
    return worker_->accept(std::move(t));
}

}  // namespace cc
