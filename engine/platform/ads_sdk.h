#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The first rewarded-video service's stand-in: once initialised every placement has an ad ready,
// and showing one reports its result after a short delay of frame time, "finished" unless told
// otherwise. Results are delivered from Update, on the main thread.
class RewardedAdsSdk {
public:
    enum class ShowResult { Failed, Skipped, Finished };
    using ResultCallback = std::function<void(ShowResult)>;

    static constexpr double DefaultResultDelay = 0.5;

    RewardedAdsSdk() = default;
    RewardedAdsSdk(const RewardedAdsSdk&) = delete;
    RewardedAdsSdk& operator=(const RewardedAdsSdk&) = delete;

    static RewardedAdsSdk& Main();

    bool IsSupported() const { return _supported; }
    void Initialize(std::string gameId);
    bool IsInitialized() const { return _initialized; }
    const std::string& GameId() const { return _gameId; }
    bool IsReady(std::string_view placementId) const;
    // A show while another is under way fails at once, as the service refuses it.
    void Show(std::string placementId, ResultCallback callback);
    bool IsShowing() const { return static_cast<bool>(_callback); }

    void Update(double deltaTime);

    // --- for settings and tests
    void SetSupported(bool supported) { _supported = supported; }
    void SetReady(bool ready) { _ready = ready; }
    void SetResult(ShowResult result) { _result = result; }
    void SetResultDelay(double seconds) { _delay = seconds; }

private:
    bool _supported = true;
    bool _initialized = false;
    bool _ready = true;
    std::string _gameId;
    ShowResult _result = ShowResult::Finished;
    double _delay = DefaultResultDelay;
    double _left = 0;
    ResultCallback _callback;
};

// The second rewarded-video service's stand-in: rewarded interstitials whose progress comes back as
// event texts, one a frame, to the receiver: "DISPLAYEDINTER", then "REWARDAPPROVEDINFO" unless the
// ad is scripted as not rewarded, then "HIDDENINTER". A load answers "LOADEDINTER".
class InterstitialAdsSdk {
public:
    using Receiver = std::function<void(const std::string& event)>;

    InterstitialAdsSdk() = default;
    InterstitialAdsSdk(const InterstitialAdsSdk&) = delete;
    InterstitialAdsSdk& operator=(const InterstitialAdsSdk&) = delete;

    static InterstitialAdsSdk& Main();

    bool IsSupported() const { return _supported; }
    // The key is kept only to be handed on; it is never logged.
    void SetKey(std::string key) { _key = std::move(key); }
    void Start();
    bool IsStarted() const { return _started; }
    const std::string& Key() const { return _key; }
    // The name of the scene object that receives the events, and how to reach it.
    void SetEventReceiver(std::string objectName, Receiver receiver);
    const std::string& ReceiverName() const { return _receiverName; }

    void ShowRewardedInterstitial();
    void LoadRewardedInterstitial();

    // Delivers the oldest pending event.
    void Update();
    std::size_t PendingCount() const { return _events.size(); }

    // --- for settings and tests
    void SetSupported(bool supported) { _supported = supported; }
    void SetRewarded(bool rewarded) { _rewarded = rewarded; }

private:
    bool _supported = true;
    bool _started = false;
    bool _rewarded = true;
    std::string _key;
    std::string _receiverName;
    Receiver _receiver;
    std::deque<std::string> _events;
};

}  // namespace engine
