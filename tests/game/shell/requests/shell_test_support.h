#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/base/source_tree.h"
#include "engine/http/curl_http_client.h"
#include "engine/http/http_request.h"
#include "engine/io/files.h"
#include "game/shell/requests/request_manager.h"
#include "server/game_server.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_path.h"

namespace game::testing {

inline std::string ServerFixture(const std::string& name) {
    return (engine::SourceTree() / "tests/fixtures/server" / name).string();
}
inline std::string ShellFixture(const std::string& name) { return (engine::SourceTree() / "tests/fixtures/shell" / name).string(); }

// A transport whose requests the test answers by hand.
class FakeHttpClient final : public engine::IHttpClient {
public:
    struct Sent {
        engine::HttpRequestPtr request;
        engine::FormFields fields;
        double timeout;
    };

    engine::HttpRequestPtr Get(const std::string& url, double timeoutSeconds) override {
        return Add(engine::HttpRequest::Method::Get, url, {}, timeoutSeconds);
    }
    engine::HttpRequestPtr PostForm(const std::string& url, const engine::FormFields& fields,
                                    double timeoutSeconds) override {
        return Add(engine::HttpRequest::Method::Post, url, fields, timeoutSeconds);
    }
    void Poll() override {}
    void Abort(const engine::HttpRequestPtr& request) override {
        if (!request->IsDone()) request->FailNetwork("aborted");
        ++aborted;
    }

    // The oldest request not answered yet; null when none.
    engine::HttpRequestPtr Pending() const {
        for (const auto& s : sent)
            if (!s.request->IsDone()) return s.request;
        return nullptr;
    }

    std::vector<Sent> sent;
    int aborted = 0;

private:
    engine::HttpRequestPtr Add(engine::HttpRequest::Method method, const std::string& url,
                               const engine::FormFields& fields, double timeout) {
        auto request = std::make_shared<engine::HttpRequest>(method, url);
        sent.push_back({request, fields, timeout});
        return request;
    }
};

// Collects log lines for the test's lifetime.
using test_support::LogCapture;

// The stand-in server on a free loopback port, with an in-memory database.
struct StandInServer {
    StandInServer() {
        server::GameServerOptions options;
        options.Host = "127.0.0.1";
        options.Port = 0;
        options.DatabasePath = ":memory:";
        options.ContentPath = ServerFixture("content.json");
        options.ConfigPath = ServerFixture("config.json");
        options.PatchNotePath = ServerFixture("patch_note.json");
        options.Clock = [] { return ServerTime; };
        // A delayed reply is held until the test releases it (or a bound passes), never slept.
        options.Sleep = [this](std::chrono::milliseconds) {
            std::unique_lock lock(mutex);
            released.wait_for(lock, std::chrono::seconds(5), [this] { return isReleased; });
        };
        server = std::make_unique<server::GameServer>(std::move(options));
        server->Start();
    }
    ~StandInServer() {
        Release();
        server->Stop();
    }
    std::string Url(const std::string& path) const { return server->BaseUrl() + path; }
    void SetFaults(const server::ServerFaults& faults) { server->SetFaults(faults); }
    void Release() {
        {
            std::lock_guard lock(mutex);
            isReleased = true;
        }
        released.notify_all();
    }

    static constexpr std::int64_t ServerTime = 1700000000;
    std::mutex mutex;
    std::condition_variable released;
    bool isReleased = false;
    std::unique_ptr<server::GameServer> server;
};

// Waits for I/O of the real client against the loopback server (not for game time): polls the
// client and steps the pump with no frame time until the condition holds or the bound is spent.
template <class Condition>
bool PumpUntil(engine::CurlHttpClient& http, RequestManager& pump, Condition condition, int maxWaits = 400) {
    for (int i = 0; i < maxWaits; ++i) {
        http.Poll();
        pump.Step(0);
        if (condition()) return true;
        http.WaitForActivity(5);
    }
    return condition();
}

// A scratch folder of this process, removed with the object.
struct ScratchFolder {
    explicit ScratchFolder(const std::string& name)
        : path(test_support::ProcessTempPath(name + "-" + std::to_string(Counter()++))) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~ScratchFolder() {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
    static int& Counter() {
        static int counter = 0;
        return counter;
    }
    std::filesystem::path path;
};

}  // namespace game::testing
