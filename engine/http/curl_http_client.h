#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/http/http_request.h"

namespace engine {

// libcurl's multi interface: every request runs on the main thread without blocking, advanced by
// Poll once a frame.
class CurlHttpClient final : public IHttpClient {
public:
    CurlHttpClient();
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;
    // Requests still running end as network errors "aborted", without their callbacks.
    ~CurlHttpClient() override;

    HttpRequestPtr Get(const std::string& url, double timeoutSeconds) override;
    HttpRequestPtr PostForm(const std::string& url, const FormFields& fields, double timeoutSeconds) override;
    void Poll() override;
    void Abort(const HttpRequestPtr& request) override;

    std::size_t RunningCount() const { return _transfers.size(); }
    // Blocks until a transfer has something to do or the milliseconds have passed. For drivers
    // that have nothing else to do between polls (tests, tools); the frame loop never calls it.
    void WaitForActivity(int milliseconds);

private:
    struct Transfer;
    HttpRequestPtr Start(HttpRequestPtr request, std::string postBody, bool post, double timeoutSeconds);
    void Remove(void* easy);

    void* _multi;
    std::unordered_map<void*, std::unique_ptr<Transfer>> _transfers;
};

}  // namespace engine
