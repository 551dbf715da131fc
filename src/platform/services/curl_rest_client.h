#pragma once
// The desktop's REST client: libcurl's multi interface on one worker thread of
// its own, so posts never touch the frame.
#include <chrono>
#include <cstddef>
#include <memory>

#include "platform/services/rest_client.h"

namespace cc {

class CurlRestClient : public RestClient {
public:
    // Records waiting or in flight at once; a record beyond them is dropped.
    static constexpr std::size_t kDefaultCapacity = 32;
    static constexpr long kConnectTimeoutMs = 5000;
    static constexpr long kTotalTimeoutMs = 15000;

    explicit CurlRestClient(std::size_t capacity = kDefaultCapacity);
    // Abandons what is still in flight (those outcomes read Failed) without waiting on the network.
    ~CurlRestClient() override;
    CurlRestClient(const CurlRestClient&) = delete;
    CurlRestClient& operator=(const CurlRestClient&) = delete;

    std::future<PostOutcome> postJson(const std::string& address, std::string jsonBody) override;

    // At the end of a run: gives the posts still waiting or in flight up to `bound` to finish.
    // True when none is left. Never called from a frame.
    bool drain(std::chrono::milliseconds bound);

private:
    struct Worker;
    std::unique_ptr<Worker> worker_;
};

}  // namespace cc
