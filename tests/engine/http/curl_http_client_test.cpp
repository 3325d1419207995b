/*
 * Runs the HTTP client against a real server on the loopback interface, so that encoding, status
 * handling, time limits and aborts go through actual sockets. The server answers on its own
 * threads, while the client moves forward only when a test polls it. One route holds its reply
 * back until the server is torn down, which gives the tests a request that is certain to be still
 * running.
 */
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/http/curl_http_client.h"

namespace {

using engine::CurlHttpClient;
using engine::HttpRequestPtr;

// A loopback server on a port of the system's choosing, run on its own thread.
class LoopbackServer {
public:
    LoopbackServer() {
        _server.Get("/text", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello \xc3\xa9", "text/plain; charset=utf-8");
        });
        _server.Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
            // The explicit length keeps the zero bytes; without it the string would end before the
            // first one.
            res.set_content(std::string("\x00\x01\xff\x00z", 5), "application/octet-stream");
        });
        _server.Get("/query", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_param_value("name"), "text/plain");
        });
        _server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("{\"error\":\"notfound\"}", "application/json");
        });
        // Echoes the raw body next to the decoded fields, so a test can tell wrong encoding from
        // wrong decoding.
        _server.Post("/form", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Content-Type") + "|" + req.body + "|" + req.get_param_value("data") +
                                "|" + req.get_param_value("uid"),
                            "text/plain");
        });
        // The predicate reads the flag under the lock, so a release that came before the wait
        // began isn't missed.
        _server.Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(_mutex);
            // Bounded, so that a broken client cannot hang the test run.
            _released.wait_for(lock, std::chrono::seconds(10), [this] { return _release; });
            res.set_content("late", "text/plain");
        });
        // Bound and listening on return: connections queue until the thread accepts them.
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        // A stop before the accept loop runs would be missed and leave the thread in accept().
        while (!_server.is_running()) std::this_thread::yield();
    }
    ~LoopbackServer() {
        {
            // The flag is set before the server is stopped: a handler still held in the waiting
            // route would otherwise keep the join below waiting until its 10 seconds ran out.
            std::lock_guard lock(_mutex);
            _release = true;
        }
        _released.notify_all();
        _server.stop();
        _thread.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }

private:
    httplib::Server _server;
    int _port = 0;
    std::thread _thread;
    std::mutex _mutex;
    std::condition_variable _released;
    // Guarded by _mutex; the destructor sets it and the waiting handler reads it on a server
    // thread.
    bool _release = false;
};

// A loopback port with nobody listening.
int ClosedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, which makes the bind pick a free one. Closing the socket then leaves a
    // port that was just free, so a connection to it should be refused.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// A proxy set in the environment must not take loopback requests elsewhere.
const bool noProxies = [] {
    // Runs while the program's globals are initialised, before the first test starts. The constant
    // exists only to trigger this.
    for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        ::unsetenv(name);
    return true;
}();

struct HttpFixture : ::testing::Test {
    // Declared before the client, so it is destroyed after it: requests still running are dropped
    // before the server shuts down.
    LoopbackServer server;
    CurlHttpClient client;

    // Frames of the loop: poll, and between polls wait for socket activity instead of spinning.
    int PollUntilDone(const HttpRequestPtr& request, int maxFrames = 2000) {
        int frames = 0;
        // Stops after maxFrames even if the request is still open, so callers have to check the
        // result themselves.
        while (!request->IsDone() && frames < maxFrames) {
            client.Poll();
            // Asked again because the poll may just have finished the request, and then there is
            // nothing left to wait for.
            if (!request->IsDone()) client.WaitForActivity(5);
            ++frames;
        }
        return frames;
    }
};

TEST_F(HttpFixture, GetTextBytesAndErrorStatus) {
    auto text = client.Get(server.Url("/text"), 300);
    auto bytes = client.Get(server.Url("/bytes"), 300);
    auto missing = client.Get(server.Url("/missing"), 300);
    auto query = client.Get(server.Url("/query?name=") + engine::PercentEncode("a b&c=d"), 300);
    // Starting a request must not complete it; that is left to the polling.
    EXPECT_FALSE(text->IsDone());
    // All four share one client, so polling for the first moves the others along as well.
    for (const auto& r : {text, bytes, missing, query}) PollUntilDone(r);

    EXPECT_FALSE(text->IsNetworkError());
    EXPECT_EQ(text->Status(), 200);
    EXPECT_EQ(text->Text(), "hello \xc3\xa9");
    EXPECT_EQ(bytes->Bytes(), (std::vector<std::uint8_t>{0, 1, 255, 0, 'z'}));
    // An error status is a reply, not a network error.
    EXPECT_FALSE(missing->IsNetworkError());
    EXPECT_EQ(missing->Status(), 404);
    EXPECT_EQ(missing->Text(), "{\"error\":\"notfound\"}");
    EXPECT_EQ(query->Text(), "a b&c=d");
    EXPECT_EQ(client.RunningCount(), 0u);
}

TEST_F(HttpFixture, FormPostIsPercentEncodedInOrder) {
    auto post = client.PostForm(server.Url("/form"), {{"data", "QUJD+/=="}, {"uid", "x y&z"}}, 300);
    int calls = 0;
    // Registered after the request was started, which is early enough because nothing has been
    // polled yet.
    post->OnCompleted([&calls](engine::HttpRequest&) { ++calls; });
    PollUntilDone(post);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(post->Status(), 200);
    // In the raw body + / = become %2B %2F %3D and a space becomes %20, not a plus. The last two
    // parts show that the server gets the original values back.
    EXPECT_EQ(post->Text(), "application/x-www-form-urlencoded|data=QUJD%2B%2F%3D%3D&uid=x%20y%26z|QUJD+/==|x y&z");
}

TEST_F(HttpFixture, TimeOutEndsInTheErrorCallback) {
    // The limit of 0.2 runs out long before the route gives up its wait, so the end must come from
    // the client.
    auto hanging = client.Get(server.Url("/hang"), 0.2);
    bool failed = false;
    std::string error;
    hanging->OnCompleted([&](engine::HttpRequest& r) {
        failed = r.IsNetworkError();
        error = r.Error();
    });
    PollUntilDone(hanging);
    EXPECT_TRUE(hanging->IsDone());
    EXPECT_TRUE(failed);
    EXPECT_FALSE(error.empty());
    // No reply arrived, so the status stays 0 and the text empty, unlike the 404 above, which
    // counts as a reply.
    EXPECT_EQ(hanging->Status(), 0);
    EXPECT_TRUE(hanging->Text().empty());
}

TEST_F(HttpFixture, RefusedConnectionSetsTheNetworkErrorFlag) {
    auto refused = client.Get("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/x", 300);
    PollUntilDone(refused);
    EXPECT_TRUE(refused->IsNetworkError());
    // The message must not reveal which host was asked.
    EXPECT_EQ(refused->Error().find("127.0.0.1"), std::string::npos);

    auto aborted = client.Get(server.Url("/hang"), 300);
    client.Abort(aborted);
    // No poll comes in between: an abort completes the request at once.
    EXPECT_TRUE(aborted->IsNetworkError());
    EXPECT_EQ(aborted->Error(), "aborted");
    EXPECT_EQ(client.RunningCount(), 0u);
}

// The client's destructor marks its open requests as failed but must not run their callbacks,
// whose captured objects may be gone by then. The request outlives the client because the test
// holds its own pointer.
TEST_F(HttpFixture, ClientGoingAwayAbandonsRunningRequestsWithoutCallbacks) {
    HttpRequestPtr request;
    bool called = false;
    {
        CurlHttpClient shortLived;
        request = shortLived.Get(server.Url("/hang"), 300);
        request->OnCompleted([&called](engine::HttpRequest&) { called = true; });
        shortLived.Poll();
    }
    EXPECT_TRUE(request->IsDone());
    EXPECT_TRUE(request->IsNetworkError());
    EXPECT_FALSE(called);
}

TEST(FormEncoding, UnreservedKeptEverythingElseEscaped) {
    EXPECT_EQ(engine::EncodeForm({}), "");
    // The escape works on bytes, so the two-byte letter turns into two escapes, in upper-case hex.
    EXPECT_EQ(engine::EncodeForm({{"a", "1"}, {"k e", "\xc3\xa9~-._"}}), "a=1&k%20e=%C3%A9~-._");
}

}  // namespace
