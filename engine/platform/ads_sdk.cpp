/*
 * Plays out two ad services in memory. The rewarded one holds a single callback and a countdown;
 * the interstitial one queues event texts and hands them on singly. Results wait for the matching
 * Update, except that a refused rewarded show calls back at once.
 */
#include "engine/platform/ads_sdk.h"

#include "engine/base/log.h"

namespace engine {

RewardedAdsSdk& RewardedAdsSdk::Main() {
    static RewardedAdsSdk instance;
    return instance;
}

void RewardedAdsSdk::Initialize(std::string gameId) {
    _gameId = std::move(gameId);
    _initialized = _supported;
    Log::Info(std::string("ads: ") + (_initialized ? "initialised" : "not supported"));
}

bool RewardedAdsSdk::IsReady(std::string_view) const { return _initialized && _ready && !_callback; }

void RewardedAdsSdk::Show(std::string placementId, ResultCallback callback) {
    if (!callback) return;
    // A stored callback doubles as the sign that a show is under way.
    if (!_initialized || _callback) {
        callback(ShowResult::Failed);
        return;
    }
    Log::Info("ads: showing a video for " + placementId);
    _callback = std::move(callback);
    _left = _delay;
}

void RewardedAdsSdk::Update(double deltaTime) {
    if (!_callback) return;
    _left -= deltaTime;
    // With a delay of 0.5 and frames of 0.2, the time left goes 0.3, 0.1, -0.1, so the third call
    // reports.
    if (_left > 0) return;
    // Taken out first: the callback may show the next ad.
    auto callback = std::move(_callback);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly for the
    // checks in Show and IsReady.
    _callback = nullptr;
    callback(_result);
}

InterstitialAdsSdk& InterstitialAdsSdk::Main() {
    static InterstitialAdsSdk instance;
    return instance;
}

void InterstitialAdsSdk::Start() {
    _started = _supported;
    Log::Info(std::string("interstitial ads: ") + (_started ? "started" : "not supported"));
}

void InterstitialAdsSdk::SetEventReceiver(std::string objectName, Receiver receiver) {
    _receiverName = std::move(objectName);
    _receiver = std::move(receiver);
}

void InterstitialAdsSdk::ShowRewardedInterstitial() {
    if (!_started) {
        _events.emplace_back("LOADFAILED");
        return;
    }
    _events.emplace_back("DISPLAYEDINTER");
    if (_rewarded) _events.emplace_back("REWARDAPPROVEDINFO");
    _events.emplace_back("HIDDENINTER");
}

void InterstitialAdsSdk::LoadRewardedInterstitial() { _events.emplace_back(_started ? "LOADEDINTER" : "LOADFAILED"); }

void InterstitialAdsSdk::Update() {
    if (_events.empty()) return;
    std::string event = std::move(_events.front());
    _events.pop_front();
    // The event has already left the queue, so without a receiver it is dropped.
    if (_receiver) _receiver(event);
}

}  // namespace engine
