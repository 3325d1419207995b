/*
 * Carries one exchange from Load, through repeated CheckLoaded polls, to CallFinish, which hands
 * the outcome to the callbacks. Load keeps the client and the platform request it returns; the
 * polls add up the loading time and set the time-out flag, and the reply and error texts are
 * derived from these. The subclasses differ in how they start and in whether an error status is a
 * failure; the file request bypasses the client altogether.
 */
#include "game/shell/requests/request.h"

#include <cmath>
#include <exception>
#include <utility>

#include "engine/base/log.h"
#include "engine/io/files.h"

namespace game {
namespace {

bool IsSuccessStatus(long status) { return status >= 200 && status < 300; }

}  // namespace

// Url is declared before RequestId, so the id is appended to the address before it is moved away.
// Swapping the two members would lose the end of the address.
Request::Request(double maxTime, std::string url, std::string requestId, Params param, Callback callback,
                 Callback callbackError)
    : MaxTime(maxTime),
      Url(std::move(url) + requestId),
      RequestId(std::move(requestId)),
      _param(std::move(param)),
      _callback(std::move(callback)),
      _callbackError(std::move(callbackError)) {}

Request::~Request() = default;

std::string Request::WithQuery() const {
    if (_param.empty()) return Url;
    return Url + "?" + engine::EncodeForm(_param);
}

bool Request::CheckLoaded(double deltaTime) {
    _time += deltaTime;
    // Without a platform request there is nothing to wait for, so the first poll ends it as timed
    // out.
    if (!_platform) {
        _isTimeOut = true;
        return true;
    }
    // Checked before the limit, so a reply that is ready in the very step that crosses the limit
    // still counts.
    if (_platform->IsDone()) return true;
    if (_time >= MaxTimeOut) {
        _isTimeOut = true;
        // The pump gives up on it; the client's own late completion must not count any more.
        if (_client) _client->Abort(_platform);
        return true;
    }
    return false;
}

std::string Request::GetResponce() const {
    if (_isTimeOut || !_platform || !_platform->IsDone() || _platform->IsNetworkError()) return {};
    // With status 404 a download gives an empty text here, while a GET or POST passes the body on.
    if (StatusIsFailure() && !IsSuccessStatus(_platform->Status())) return {};
    return _platform->Text();
}

// The time-out comes first, since an aborted platform request may still be there. An empty text
// means success, and callers rely on that.
std::string Request::GetError() const {
    if (_isTimeOut || !_platform) return std::string(LostConnection);
    if (_platform->IsNetworkError()) return _platform->Error();
    if (StatusIsFailure() && !IsSuccessStatus(_platform->Status()))
        return "HTTP status " + std::to_string(_platform->Status());
    return {};
}

// An exception stops here, so a throwing success callback does not keep the error callback from
// running or break the pump's step.
void Request::CallSafely(const Callback& callback, const std::string& text, const char* which) const {
    if (!callback) return;
    try {
        callback(text);
    } catch (const std::exception& e) {
        // The address is not named: account addresses carry a key.
        engine::Log::Error(std::string("request ") + which + " callback failed: " + e.what());
    } catch (...) {
        engine::Log::Error(std::string("request ") + which + " callback failed");
    }
}

void Request::CallFinish() {
    CallSafely(_callback, GetResponce(), "success");
    CallSafely(_callbackError, GetError(), "error");
}

void GetRequest::Load(engine::IHttpClient* client) {
    _client = client;
    _time = 0;
    if (client) _platform = client->Get(WithQuery(), std::floor(MaxTimeOut));
}

void PostRequest::Load(engine::IHttpClient* client) {
    _client = client;
    _time = 0;
    if (client) _platform = client->PostForm(Url, _param, std::floor(MaxTimeOut));
}

GetWWWRequest::GetWWWRequest(double maxTime, std::string url, std::string requestId, Params param,
                             Callback callback, Callback callbackError)
    : Request(maxTime, std::move(url), std::move(requestId), std::move(param), std::move(callback),
              std::move(callbackError)) {
    // Replaces the default limit of 300 s with 60 s; Load reads it later, so it can still be
    // changed before the start.
    MaxTimeOut = DownloadTimeOut;
}

void GetWWWRequest::Load(engine::IHttpClient* client) {
    _client = client;
    _time = 0;
    if (client) _platform = client->Get(WithQuery(), std::floor(MaxTimeOut));
}

GetWWWByteRequest::GetWWWByteRequest(double maxTime, std::string url, BytesCallback callbackBytes,
                                     Callback callbackError)
    : GetWWWRequest(maxTime, std::move(url), "", {}, nullptr, std::move(callbackError)),
      _callbackBytes(std::move(callbackBytes)) {}

void GetWWWByteRequest::Load(engine::IHttpClient* client) {
    _client = client;
    _time = 0;
    if (client) _platform = client->Get(Url, std::floor(MaxTimeOut));
}

void GetWWWByteRequest::CallFinish() {
    if (_callbackBytes) {
        std::optional<Bytes> bytes;
        // An empty error also proves that a platform request exists and did not time out, so it
        // can be dereferenced. On a failure the callback gets an empty optional.
        if (GetError().empty()) bytes = _platform->Bytes();
        try {
            _callbackBytes(bytes);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("request success callback failed: ") + e.what());
        } catch (...) {
            engine::Log::Error("request success callback failed");
        }
    }
    CallSafely(_callbackError, GetError(), "error");
}

// Reads the file at once, on the calling thread, and keeps a failure as the error text. The client
// is ignored, so this works without one.
void SystemFileRequest::Load(engine::IHttpClient*) {
    try {
        _text = engine::Files::ReadAllText(Url);
    } catch (const std::exception& e) {
        _error = e.what();
    }
}

// The work is over when Load returns, so the request finishes in the step that started it.
bool SystemFileRequest::CheckLoaded(double) { return true; }

}  // namespace game
