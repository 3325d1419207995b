/*
 * Moves requests from the waiting lists through loading to their callbacks, one Step at a time.
 * Parallel requests pass from _request to _requestLoading and finish in any order; serial ones
 * leave _queue singly, once the gap timer reaches their MaxTime. The ping loop sends its own
 * requests through the parallel lane, and their callbacks update the server time, the failure
 * count and the network flag. Step does nothing before Init or after Dispose.
 */
#include "game/shell/requests/request_manager.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <utility>

namespace game {

RequestManager::RequestManager() = default;

RequestManager::~RequestManager() = default;

void RequestManager::Init(GameManager* gameManager) {
    _manager = gameManager;
    _hasNetwork = true;
    _inited = true;
    // Starts the gap timer at 1 s, so a first serial request with a gap of up to 1 s goes out in
    // the first step.
    _deltaTime = MaxDeltaTime;
    // Init stops the ping loop, so SetTsUrl has to be called after it.
    _isRuning = false;
}

void RequestManager::Dispose() {
    _inited = false;
    _isRuning = false;
    StopAllRoutines();
}

void RequestManager::OnUpdate() { Step(Time().deltaTime); }

void RequestManager::Step(double deltaTime) {
    if (!_inited) return;
    const auto dt = static_cast<float>(deltaTime);

    if (_isRuning && !_networkCheckSending && !_pingUrl.empty()) {
        if (_time >= _timeUpdate) {
            _time = 0;
            // Allows one ping at a time. GetTs clears the mark, and as the success callback is
            // called after a failure too, the loop goes on either way.
            _networkCheckSending = true;
            // Sent in the parallel lane, so a slow serial request cannot hold the ping up.
            SendGetRequest(0, _pingUrl[_currentUrl] + _suffix, "", {}, [this](const std::string& t) { GetTs(t); },
                           [this](const std::string& e) { CheckFail(e); }, false);
        }
        _time += dt;
    }

    for (auto& request : _request) {
        request->Load(_client);
        _requestLoading.push_back(std::move(request));
    }
    _request.clear();

    // Taken once per step and used for both lanes: the call moves the last wall time on, so a
    // second one would measure almost nothing.
    const double loadingTime = LoadingTime(deltaTime);
    for (const auto& request : _requestLoading)
        if (request->CheckLoaded(loadingTime)) _requestLoaded.push_back(request);
    // Callbacks may add requests; they wait for the next step.
    auto loaded = std::move(_requestLoaded);
    _requestLoaded.clear();
    for (const auto& request : loaded) {
        // Taken out before its callback runs, so the callback no longer finds it counted as
        // loading.
        _requestLoading.erase(std::find(_requestLoading.begin(), _requestLoading.end(), request));
        request->CallFinish();
    }

    // A new serial request is started and polled in the same step, so one that is done at once,
    // such as a file read, also finishes in it.
    if (!_currentRequestLoading && !_queue.empty() && _deltaTime >= _queue.front()->MaxTime) {
        _currentRequestLoading = std::move(_queue.front());
        _queue.pop_front();
        _currentRequestLoading->Load(_client);
    }
    if (_currentRequestLoading && _currentRequestLoading->CheckLoaded(loadingTime)) {
        // Cleared first, so that a request queued by the callback waits for its gap.
        auto finished = std::move(_currentRequestLoading);
        _currentRequestLoading.reset();
        // The gap is counted from the finish, not the start. The frame time added at the end of
        // this step already counts towards it.
        _deltaTime = 0;
        finished->CallFinish();
    }

    _deltaTime += dt;
}

double RequestManager::LoadingTime(double deltaTime) {
    if (!_wallClock) return deltaTime;
    const double now = _wallClock();
    // The first step after the clock is set has no earlier reading and uses the frame time. Later,
    // 10.0 followed by 12.5 gives 2.5 s, and a clock that went back gives 0.
    const double elapsed = _lastWallTime ? std::max(0.0, now - *_lastWallTime) : deltaTime;
    _lastWallTime = now;
    return elapsed;
}

void RequestManager::SendGetRequest(double time, const std::string& url, const std::string& requestId,
                                    Request::Params param, Request::Callback callback,
                                    Request::Callback callbackError, bool isQueue) {
    AddRequest(std::make_shared<GetRequest>(time, url, requestId, std::move(param), std::move(callback),
                                            std::move(callbackError)),
               isQueue);
}

void RequestManager::SendGetWWWRequest(double time, const std::string& url, const std::string& requestId,
                                       Request::Params param, Request::Callback callback,
                                       Request::Callback callbackError, bool isQueue) {
    AddRequest(std::make_shared<GetWWWRequest>(time, url, requestId, std::move(param), std::move(callback),
                                               std::move(callbackError)),
               isQueue);
}

void RequestManager::SendGetWWWBytesRequest(double time, const std::string& url, BytesCallback callbackBytes,
                                            ErrorCallback callbackError, bool isQueue) {
    AddRequest(std::make_shared<GetWWWByteRequest>(time, url, std::move(callbackBytes), std::move(callbackError)),
               isQueue);
}

void RequestManager::SendPostRequest(double time, const std::string& url, const std::string& requestId,
                                     Request::Params param, Request::Callback callback,
                                     Request::Callback callbackError, bool isQueue) {
    AddRequest(std::make_shared<PostRequest>(time, url, requestId, std::move(param), std::move(callback),
                                             std::move(callbackError)),
               isQueue);
}

void RequestManager::SendFileSystemRequest(const std::string& url, const std::string& requestId,
                                           Request::Params param, Request::Callback callback,
                                           Request::Callback callbackError, bool isQueue) {
    // The zero gap lets a queued file read start as soon as the serial lane is free.
    AddRequest(std::make_shared<SystemFileRequest>(0, url, requestId, std::move(param), std::move(callback),
                                                   std::move(callbackError)),
               isQueue);
}

void RequestManager::AddRequest(RequestPtr request, bool isQueue) {
    if (!request) return;
    if (isQueue)
        _queue.push_back(std::move(request));
    else
        _request.push_back(std::move(request));
}

void RequestManager::SetTsUrl(std::vector<std::string> urls, const std::string&) {
    _pingUrl = std::move(urls);
    // The old index could lie beyond the end of a shorter new list.
    _currentUrl = 0;
    _isRuning = true;
    // Any value from 3 up makes the next step send a ping without waiting.
    _time = 10;
    _suffix.clear();
}

void RequestManager::ClearSaveRequest() {
    // Matches on the request id, so a save has to be queued with exactly "/set". Neither callback
    // of a dropped request is called.
    std::erase_if(_queue, [](const RequestPtr& request) { return request->RequestId == "/set"; });
}

double RequestManager::GetLocalTs() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count();
}

engine::Routine RequestManager::LocalGetTs() {
    co_await engine::EndOfFrame{};
    // The fraction is cut off because GetTs accepts whole numbers only.
    GetTs(std::to_string(static_cast<std::int64_t>(GetLocalTs())));
}

void RequestManager::GetTs(const std::string& text) {
    // Cleared before the text is looked at: a failed ping arrives here with an empty text and must
    // free the loop too.
    _networkCheckSending = false;
    if (text.empty()) return;
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    // The whole text has to be one positive number: "1700000000" passes, while "12.5", "0" and a
    // number with a trailing line break are ignored and leave the last server time in place.
    if (error != std::errc() || ptr != end || value <= 0) return;
    _serverTs = value;
    CallOnUpdateServerTs(static_cast<double>(value));
}

void RequestManager::CheckFail(const std::string& error) {
    // Called after successful pings as well, with an empty text, which resets the count of
    // failures.
    if (error.empty()) {
        ClearConnection();
        return;
    }
    // The next ping tries the next address and wraps around: with three addresses, index 2 is
    // followed by 0.
    if (!_pingUrl.empty()) _currentUrl = (_currentUrl + 1) % _pingUrl.size();
    ++_countFail;
    // With a limit of 6, the seventh failure in a row reports the loss. The flag keeps further
    // failures from reporting it again.
    if (_countFail > _maxCountFail && _hasNetwork) {
        _hasNetwork = false;
        HasConnectionChange.Raise(false);
    }
}

void RequestManager::ClearConnection() {
    _countFail = 0;
    // Raised only when the network was reported lost, so ordinary successful pings stay silent.
    if (!_hasNetwork) {
        _hasNetwork = true;
        HasConnectionChange.Raise(true);
    }
}

void RequestManager::CallOnUpdateServerTs(double ts) { OnUpdateServerTs.Raise(ts); }

}  // namespace game
