#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/http/http_request.h"
#include "game/shell/crypto_codecs.h"

namespace game {

// One exchange with a server, run by the request pump. Both callbacks of a finished request are
// called, the success one first: a failure gives it an empty reply and the error one the error
// text; a success gives the error one an empty text.
class Request {
public:
    using Callback = std::function<void(const std::string&)>;
    // Query parameters of a GET or form fields of a POST, in their order.
    using Params = engine::FormFields;

    static constexpr std::string_view LostConnection = "lost_connection";
    static constexpr double DefaultTimeOut = 300.0;

    Request(double maxTime, std::string url, std::string requestId, Params param, Callback callback,
            Callback callbackError);
    virtual ~Request();
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;

    // The serial lane's gap after the previous serial request finished.
    double MaxTime;
    // Seconds of frame time after which a running request is given up as "lost_connection".
    double MaxTimeOut = DefaultTimeOut;
    // May carry account credentials: never log it.
    std::string Url;
    std::string RequestId;

    // Starts the exchange on the client; without a client the request never runs and ends as
    // "lost_connection" when polled.
    virtual void Load(engine::IHttpClient* client) = 0;
    // Adds the frame time and tells whether the request has finished.
    virtual bool CheckLoaded(double deltaTime);
    virtual std::string GetResponce() const;
    virtual std::string GetError() const;
    virtual void CallFinish();

    bool IsTimeOut() const { return _isTimeOut; }
    // The platform request, for the pump to abort it on a time-out; null when none is running.
    const engine::HttpRequestPtr& Platform() const { return _platform; }

protected:
    // The query string appended to Url when there are parameters.
    std::string WithQuery() const;
    // A download counts a reply with an error status as a failure; a web request does not.
    virtual bool StatusIsFailure() const { return false; }
    void CallSafely(const Callback& callback, const std::string& text, const char* which) const;

    bool _isTimeOut = false;
    double _time = 0;
    Params _param;
    Callback _callback;
    Callback _callbackError;
    engine::HttpRequestPtr _platform;
    engine::IHttpClient* _client = nullptr;
};

class GetRequest : public Request {
public:
    using Request::Request;
    void Load(engine::IHttpClient* client) override;
};

class PostRequest : public Request {
public:
    using Request::Request;
    void Load(engine::IHttpClient* client) override;
};

// A download of text: any error text, an error status included, is a failure.
class GetWWWRequest : public Request {
public:
    static constexpr double DownloadTimeOut = 60.0;

    GetWWWRequest(double maxTime, std::string url, std::string requestId, Params param, Callback callback,
                  Callback callbackError);
    void Load(engine::IHttpClient* client) override;

protected:
    bool StatusIsFailure() const override { return true; }
};

// A download of bytes, delivered to its byte callback (none on a failure).
class GetWWWByteRequest : public GetWWWRequest {
public:
    using BytesCallback = std::function<void(const std::optional<Bytes>&)>;

    GetWWWByteRequest(double maxTime, std::string url, BytesCallback callbackBytes, Callback callbackError);
    void Load(engine::IHttpClient* client) override;
    void CallFinish() override;

private:
    BytesCallback _callbackBytes;
};

// Reads a local file whole; Url is the path.
class SystemFileRequest : public Request {
public:
    using Request::Request;
    void Load(engine::IHttpClient* client) override;
    bool CheckLoaded(double deltaTime) override;
    std::string GetResponce() const override { return _text; }
    std::string GetError() const override { return _error; }

private:
    std::string _text;
    std::string _error;
};

}  // namespace game
