#pragma once
// The REST client behaviours post records through. Our own small interface: one
// operation, post(address, body), whose outcome arrives later in a future that
// the game never waits on (tests do).
//
// Rules every implementation keeps:
// - post() returns at once: no connection, name look-up or write happens on the
//   caller's thread, so a dead or slow server never stalls a frame.
// - Nothing is retried; a failed post is gone.
// - A post the client has no room for is dropped at once (its outcome says so).
#include <future>
#include <string>

#include <nlohmann/json.hpp>

namespace cc {

enum class PostStatus { Answered, Failed, Dropped };

struct PostOutcome {
    PostStatus status = PostStatus::Failed;
    long httpCode = 0;  // the server's status code when Answered
};

class RestClient {
public:
    virtual ~RestClient() = default;
    // Sends `jsonBody` as the body of a POST to `address` (an http or https URL).
    virtual std::future<PostOutcome> postJson(const std::string& address, std::string jsonBody) = 0;
};

// A record's public fields, in declaration order, as one JSON object: a record
// type provides `void to_json(nlohmann::ordered_json&, const Record&)`.
template <class Record>
std::future<PostOutcome> post(RestClient& client, const std::string& address, const Record& record) {
    return client.postJson(address, nlohmann::ordered_json(record).dump());
}

// The address without its query string or fragment: an auth token may ride in the query.
std::string addressForLog(const std::string& address);

// The client behaviours use, or null when none is installed (then nothing is sent).
RestClient* currentRest();
void setCurrentRest(RestClient* client);

}  // namespace cc
