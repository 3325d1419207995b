#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

using FormFields = std::vector<std::pair<std::string, std::string>>;

// One HTTP exchange, filled in by the client that runs it (or by hand, in a fake client).
// A reply with an error status is still a reply: IsNetworkError is only for transport failures
// (no connection, a time-out, a broken transfer).
class HttpRequest {
public:
    enum class Method { Get, Post };

    HttpRequest(Method method, std::string url) : _method(method), _url(std::move(url)) {}

    Method GetMethod() const { return _method; }
    // May carry account credentials: never log it.
    const std::string& Url() const { return _url; }

    bool IsDone() const { return _done; }
    bool IsNetworkError() const { return _networkError; }
    // The transport's error text when IsNetworkError; empty otherwise.
    const std::string& Error() const { return _error; }
    // The HTTP status of the reply; 0 without one.
    long Status() const { return _status; }
    const std::string& Text() const { return _body; }
    std::vector<std::uint8_t> Bytes() const { return {_body.begin(), _body.end()}; }

    // Called once when done, from the client's Poll (at once when done already).
    void OnCompleted(std::function<void(HttpRequest&)> callback);

    // For clients.
    void Complete(long status, std::string body);
    void FailNetwork(std::string error);
    // Ends the request as "aborted" without calling back: for a client going away, whose callers'
    // objects may be gone already.
    void Abandon();

private:
    void Finish();

    Method _method;
    std::string _url;
    bool _done = false;
    bool _networkError = false;
    std::string _error;
    long _status = 0;
    std::string _body;
    std::vector<std::function<void(HttpRequest&)>> _completed;
};

using HttpRequestPtr = std::shared_ptr<HttpRequest>;

// The HTTP client the game talks to. Requests run in the background of the main thread and are
// advanced by Poll, once a frame; callbacks come from Poll.
class IHttpClient {
public:
    virtual ~IHttpClient() = default;
    // A time-out of 0 or less means none.
    virtual HttpRequestPtr Get(const std::string& url, double timeoutSeconds) = 0;
    // Fields are sent percent-encoded as application/x-www-form-urlencoded, in their order.
    virtual HttpRequestPtr PostForm(const std::string& url, const FormFields& fields, double timeoutSeconds) = 0;
    virtual void Poll() = 0;
    // Ends a request that is still running; it reads as a network error "aborted".
    virtual void Abort(const HttpRequestPtr& request) = 0;
};

// "a=1&b=x%20y": percent-encoded (RFC 3986 unreserved characters kept), in the given order.
std::string EncodeForm(const FormFields& fields);
std::string PercentEncode(const std::string& text);

}  // namespace engine
