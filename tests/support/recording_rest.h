#pragma once
// A test's REST client: keeps every post (address and body) and answers at once.
// Installed for its lifetime.
#include <string>
#include <vector>

#include "platform/services/rest_client.h"

namespace cc::test {

class RecordingRest : public RestClient {
public:
    struct Post {
        std::string address;
        nlohmann::ordered_json body;
    };

    RecordingRest() : previous_(currentRest()) { setCurrentRest(this); }
    ~RecordingRest() override { setCurrentRest(previous_); }
    RecordingRest(const RecordingRest&) = delete;

    std::future<PostOutcome> postJson(const std::string& address, std::string jsonBody) override {
        posts.push_back({address, nlohmann::ordered_json::parse(jsonBody)});
        std::promise<PostOutcome> answered;
        answered.set_value({PostStatus::Answered, 200});
        return answered.get_future();
    }

    std::vector<Post> posts;

private:
    RestClient* previous_;
};

}  // namespace cc::test
