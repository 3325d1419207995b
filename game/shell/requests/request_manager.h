#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/event.h"
#include "engine/http/http_request.h"
#include "game/core/content_requests.h"
#include "game/shell/manager_base.h"
#include "game/shell/requests/request.h"

namespace game {

// The one pump of all server traffic, stepped once a frame on the main thread. Requests run in a
// parallel lane (all started in the next step) or a serial lane (one at a time, first in first
// out, each after a gap since the previous serial finish). A ping loop asks a time server for the
// server time every 3 s after the previous reply and keeps the network flag.
class RequestManager : public ManagerBase, public IContentRequests {
public:
    using RequestPtr = std::shared_ptr<Request>;

    static constexpr float MaxDeltaTime = 1.0f;

    RequestManager();
    ~RequestManager() override;

    engine::Event<bool> HasConnectionChange;
    engine::Event<double> OnUpdateServerTs;

    // The transport; without one every request ends as "lost_connection". Not owned.
    void SetHttpClient(engine::IHttpClient* client) { _client = client; }
    // Measures how long requests have been loading by this clock (seconds) instead of by frame
    // time: a headless run stepping fixed frames far faster than real time would otherwise give up
    // on requests the server had no time to answer.
    void SetWallClock(std::function<double()> clock) {
        _wallClock = std::move(clock);
        _lastWallTime.reset();
    }

    void Init(GameManager* gameManager) override;
    void Dispose() override;
    void OnUpdate() override;
    // The per-frame step with the frame time, for drivers that step the pump by hand.
    void Step(double deltaTime);

    void SendGetRequest(double time, const std::string& url, const std::string& requestId, Request::Params param,
                        Request::Callback callback, Request::Callback callbackError, bool isQueue);
    void SendGetWWWRequest(double time, const std::string& url, const std::string& requestId, Request::Params param,
                           Request::Callback callback, Request::Callback callbackError, bool isQueue);
    void SendGetWWWBytesRequest(double time, const std::string& url, BytesCallback callbackBytes,
                                ErrorCallback callbackError, bool isQueue) override;
    void SendPostRequest(double time, const std::string& url, const std::string& requestId, Request::Params param,
                         Request::Callback callback, Request::Callback callbackError, bool isQueue);
    void SendFileSystemRequest(const std::string& url, const std::string& requestId, Request::Params param,
                               Request::Callback callback, Request::Callback callbackError, bool isQueue);
    void AddRequest(RequestPtr request, bool isQueue);

    // Starts the ping loop: the first ping goes out in the next step. The suffix is not used.
    void SetTsUrl(std::vector<std::string> urls, const std::string& suffix);
    // Drops every waiting serial "/set"; a running one goes on.
    void ClearSaveRequest();
    // The device's wall clock in seconds since 1970-01-01 UTC.
    static double GetLocalTs();
    // At the end of the frame, hands the wall clock in whole seconds to the ping's reply handler
    // as if a time server had sent it: for running without one.
    engine::Routine LocalGetTs();

    bool HasNetwork() const { return _hasNetwork; }
    std::int64_t ServerTs() const { return _serverTs; }
    int CountFail() const { return _countFail; }
    bool IsInited() const { return _inited; }
    std::size_t QueuedCount() const { return _queue.size(); }
    const Request* CurrentSerialRequest() const { return _currentRequestLoading.get(); }
    std::size_t ParallelCount() const { return _request.size() + _requestLoading.size(); }

private:
    void GetTs(const std::string& text);
    void CheckFail(const std::string& error);
    void ClearConnection();
    void CallOnUpdateServerTs(double ts);

    static constexpr float _timeUpdate = 3.0f;
    static constexpr int _maxCountFail = 6;

    // Seconds a request has been loading this step: the frame time, or the wall clock's advance.
    double LoadingTime(double deltaTime);

    std::function<double()> _wallClock;
    std::optional<double> _lastWallTime;
    engine::IHttpClient* _client = nullptr;
    bool _hasNetwork = false;
    std::int64_t _serverTs = 0;
    float _time = 0;
    bool _networkCheckSending = false;
    int _countFail = 0;
    std::size_t _currentUrl = 0;
    std::vector<std::string> _pingUrl;
    std::deque<RequestPtr> _queue;
    std::vector<RequestPtr> _request;
    std::vector<RequestPtr> _requestLoading;
    RequestPtr _currentRequestLoading;
    std::vector<RequestPtr> _requestLoaded;
    bool _inited = false;
    GameManager* _manager = nullptr;
    float _deltaTime = 0;
    bool _isRuning = false;
    std::string _suffix;
};

}  // namespace game
