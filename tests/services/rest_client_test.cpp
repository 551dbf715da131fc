// The REST client against the local stand-in database: records arrive as ordered
// JSON objects, and a server that is down, slow or talking garbage never holds the
// caller.
#include <chrono>
#include <future>
#include <string>

#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>

#include "platform/services/curl_rest_client.h"
#include "support/game_binary.h"
#include "support/stand_in_database.h"

namespace cc {
namespace {

using namespace std::chrono_literals;
using test::StandInDatabase;

// A record whose declaration order is not alphabetical, so a sorted serialiser shows.
struct SampleRecord {
    std::string Zebra = "z";
    int Apple = 7;
    float Mango = 1.5f;
};
void to_json(nlohmann::ordered_json& j, const SampleRecord& r) {
    // ordered_json keeps the order of insertion. The default nlohmann::json would sort the keys to
    // Apple, Mango, Zebra.
    j = nlohmann::ordered_json{{"Zebra", r.Zebra}, {"Apple", r.Apple}, {"Mango", r.Mango}};
}

// Waits on a post's outcome with a generous bound: a hang fails the test instead of stalling the suite.
PostOutcome outcomeOf(std::future<PostOutcome>& f) {
    // A failed EXPECT does not leave the helper, so readiness is tested again before get(), which
    // would otherwise block without limit. After a timeout the caller receives a default outcome.
    // get() empties the future, so use this once per post.
    EXPECT_EQ(f.wait_for(30s), std::future_status::ready) << "the post never finished";
    return f.valid() && f.wait_for(0s) == std::future_status::ready ? f.get() : PostOutcome{};
}

bool isReady(const std::future<PostOutcome>& f) { return f.wait_for(0s) == std::future_status::ready; }

TEST(RestClient, PostsARecordAsOneObjectInDeclarationOrderAndTheDatabaseStoresIt) {
    // The server is declared before the client, so the client is destroyed first, while the server
    // still exists. The other tests here keep the same order.
    StandInDatabase db;
    CurlRestClient client;
    // One after the other: two posts in flight at once may land in either order.
    auto first = post(client, db.rootUrl() + "day/player.json", SampleRecord{});
    EXPECT_EQ(outcomeOf(first).httpCode, 200);
    auto second = post(client, db.rootUrl() + "day/player.json", SampleRecord{"y", 8, 2.0f});
    EXPECT_EQ(outcomeOf(second).status, PostStatus::Answered);

    const auto kids = db.children("/day/player");
    ASSERT_EQ(kids.size(), 2u);
    // 1.5 and 2.0 are exact in binary, so the float members print without stray digits.
    EXPECT_EQ(kids[0].dump(), R"({"Zebra":"z","Apple":7,"Mango":1.5})");
    EXPECT_EQ(kids[1].dump(), R"({"Zebra":"y","Apple":8,"Mango":2.0})");
}

enum class Fault { Down, Slow, Garbage };

struct FaultCase {
    const char* name;
    Fault fault;
    PostStatus outcome;
};

class RestClientFaults : public ::testing::TestWithParam<FaultCase> {};

// The call comes back while the server is still holding the request (slow, garbage) or when
// nobody is there (down); the outcome arrives later, and the client goes on serving posts.
TEST_P(RestClientFaults, TheCallerNeverWaitsOnTheServer) {
    const FaultCase c = GetParam();
    StandInDatabase db;
    // A second server that stays up shows whether the client still works after the fault, apart
    // from the state of the first one.
    StandInDatabase healthy;
    CurlRestClient client;
    if (c.fault == Fault::Down) db.goDown();
    if (c.fault != Fault::Down) db.setSlow(true);  // the answer waits until released, so ordering shows
    db.setGarbage(c.fault == Fault::Garbage);

    auto pending = post(client, db.rootUrl() + "stats.json", SampleRecord{});
    if (c.fault != Fault::Down) {
        // Waiting until the request has arrived gives the next check its meaning: the server holds
        // the post at that moment, so a ready future could not come from its answer.
        ASSERT_TRUE(db.waitForRequests(1));
        EXPECT_FALSE(isReady(pending)) << "the outcome came before the server answered";
        db.release();
    }
    // Garbage counts as Answered, as the table below expects: the status tells that a reply came,
    // not that its body made sense.
    EXPECT_EQ(outcomeOf(pending).status, c.outcome);

    auto after = post(client, healthy.rootUrl() + "stats.json", SampleRecord{});
    EXPECT_EQ(outcomeOf(after).httpCode, 200);
    EXPECT_EQ(healthy.children("/stats").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Server, RestClientFaults,
                         ::testing::Values(FaultCase{"Down", Fault::Down, PostStatus::Failed},
                                           FaultCase{"Slow", Fault::Slow, PostStatus::Answered},
                                           FaultCase{"Garbage", Fault::Garbage, PostStatus::Answered}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RestClient, RecordsBeyondTheQueueAreDroppedAtOnceAndRoomComesBack) {
    StandInDatabase db;
    db.setSlow(true);
    // With room for two, a and b fill the client while the slow server holds them, and the third
    // post finds no place.
    CurlRestClient client(2);
    auto a = post(client, db.rootUrl() + "q.json", SampleRecord{});
    auto b = post(client, db.rootUrl() + "q.json", SampleRecord{});
    auto dropped = post(client, db.rootUrl() + "q.json", SampleRecord{});
    // This must be an ASSERT, because the get() below would block on a future that is not ready.
    ASSERT_TRUE(isReady(dropped)) << "a record beyond the queue must not wait";
    EXPECT_EQ(dropped.get().status, PostStatus::Dropped);

    // Both accepted posts must be at the server, which shows that they are in flight together and
    // that neither was dropped.
    ASSERT_TRUE(db.waitForRequests(2));
    db.release();
    EXPECT_EQ(outcomeOf(a).status, PostStatus::Answered);
    EXPECT_EQ(outcomeOf(b).status, PostStatus::Answered);
    auto later = post(client, db.rootUrl() + "q.json", SampleRecord{});
    EXPECT_EQ(outcomeOf(later).status, PostStatus::Answered);
    // The three records are a, b and later; the dropped one never reached the database.
    EXPECT_EQ(db.children("/q").size(), 3u);
}

TEST(RestClient, ClosingWithAPostInFlightAbandonsItWithoutWaitingForTheServer) {
    StandInDatabase db;
    db.setSlow(true);
    // The future is declared outside the block so that it outlives the client.
    std::future<PostOutcome> pending;
    {
        CurlRestClient client;
        pending = post(client, db.rootUrl() + "late.json", SampleRecord{});
        ASSERT_TRUE(db.waitForRequests(1));
    }
    // The server was never released, and the check does not wait, so the outcome must already be
    // set when the client's destructor returns.
    ASSERT_TRUE(isReady(pending));
    EXPECT_EQ(pending.get().status, PostStatus::Failed);
}

TEST(RestClient, DrainWaitsOnlyForWhatIsStillOpen) {
    StandInDatabase db;
    db.setSlow(true);
    CurlRestClient client;
    EXPECT_TRUE(client.drain(0s)) << "nothing posted, nothing to wait for";
    auto pending = post(client, db.rootUrl() + "end.json", SampleRecord{});
    ASSERT_TRUE(db.waitForRequests(1));
    // A zero timeout turns drain into a plain question: false while a post is open, true once none
    // is.
    EXPECT_FALSE(client.drain(0s)) << "the post is still with the server";
    db.release();
    EXPECT_TRUE(client.drain(30s));
    EXPECT_EQ(outcomeOf(pending).status, PostStatus::Answered);
}

// A server whose certificate nobody vouches for is refused before any request goes out.
TEST(RestClient, AnUntrustedCertificateIsRefused) {
    const auto dir = test::freshFolder("rest-tls");
    const std::string cert = (dir / "cert.pem").string(), key = (dir / "key.pem").string();
    // The test needs the openssl command on the machine. The certificate is signed by its own key,
    // so no authority stands behind it, and -nodes leaves the key without a passphrase so that the
    // server can load it.
    const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout " + key +
                             " -out " + cert + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0) << "openssl could not make a certificate";
    httplib::SSLServer server(cert.c_str(), key.c_str());
    ASSERT_TRUE(server.is_valid());
    // The handler raises this plain int on the server's threads, so it is read only after stop()
    // and join().
    int requests = 0;
    server.Post(R"(/.*\.json)", [&](const httplib::Request&, httplib::Response& res) {
        ++requests;
        res.set_content(R"({"name":"-x"})", "application/json");
    });
    // Binding apart from listening gives the port number before the thread starts. The loop below
    // then waits until the server runs, so that neither the post nor stop() comes too early.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread listening([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();
    {
        // The inner block closes the client before the server is stopped.
        CurlRestClient client;
        auto f = client.postJson("https://127.0.0.1:" + std::to_string(port) + "/stats.json", "{}");
        EXPECT_EQ(outcomeOf(f).status, PostStatus::Failed);
    }
    server.stop();
    listening.join();
    // Failed alone could also mean that nobody was listening. A running server with zero requests
    // shows that the handshake was where it ended.
    EXPECT_EQ(requests, 0);
    std::filesystem::remove_all(dir);
}

TEST(RestClient, OnlyWebAddressesAreReached) {
    CurlRestClient client;
    // libcurl can be built with support for both schemes, so the refusal has to come from how the
    // client uses it. It still arrives as an outcome through the future.
    for (const char* address : {"file:///etc/hostname", "gopher://127.0.0.1/"}) {
        auto f = client.postJson(address, "{}");
        EXPECT_EQ(outcomeOf(f).status, PostStatus::Failed) << address;
    }
}

TEST(RestClient, AnAddressIsLoggedWithoutItsQuery) {
    // The address is cut at the first '?' or '#', whichever comes earlier. The second case has the
    // fragment in front, so cutting at '?' alone would leave "#frag" in the log.
    const std::pair<const char*, const char*> cases[] = {
        {"https://db.example/stats/a.json?auth=SECRET", "https://db.example/stats/a.json"},
        {"https://db.example/a.json#frag?auth=x", "https://db.example/a.json"},
        {"https://db.example/a.json", "https://db.example/a.json"},
    };
    for (const auto& [address, logged] : cases) EXPECT_EQ(addressForLog(address), logged);
}

}  // namespace
}  // namespace cc
