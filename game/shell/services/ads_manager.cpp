/*
 * Two adapters that show rewarded ads and make a content action as the reward. ShowRewardedAd
 * remembers the action id, checks the action and the SDK, and starts the ad; the SDK later reports
 * back through a result callback or event texts. Both ways end in MakeLastActionIfPasses, which
 * looks the remembered id up again, so one reward is tracked at a time. Init has to run before ads
 * can show, and OnUpdate drives the SDK each frame.
 */
#include "game/shell/services/ads_manager.h"

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/scene/game_object.h"
#include "game/core/references.h"

namespace game {

AdsManagerBase::AdsManagerBase(AdsServices services) : _services(std::move(services)) {
    // The default fetches the table on each call, so constructing an adapter does not need the
    // database yet.
    if (!_services.Actions)
        _services.Actions = []() -> const Descriptions<ActionDescription>& { return References::Instance().Actions(); };
}

const ActionDescription& AdsManagerBase::FindAction(const std::string& actionId) const {
    const auto& action = _services.Actions().At(actionId);
    if (!action) throw engine::NullReferenceError("the action \"" + actionId + "\" is null");
    return *action;
}

bool AdsManagerBase::MakeLastActionIfPasses(bool logged) {
    // A reward for an action that is gone from the table is dropped like one that no longer passes.
    const auto* action = _services.Actions().Find(_lastActionId);
    if (!action || !*action) return false;
    IEntity* profile = Profile();
    // Tested again although ShowRewardedAd did so, because the profile may have changed while the
    // ad ran.
    if (!(*action)->Check(profile)) return false;
    if (logged) engine::Log::Info("MAKE ACTION");
    (*action)->Make(profile);
    return true;
}

AdsManager::AdsManager(AdsServices services, engine::RewardedAdsSdk& sdk)
    : AdsManagerBase(std::move(services)), _sdk(&sdk) {}

// Cleared before the members are destroyed, so a result arriving during destruction is dropped as
// well.
AdsManager::~AdsManager() { *_alive = false; }

void AdsManager::Init(GameManager* gameManager) {
    _manager = gameManager;
    if (_sdk->IsSupported()) _sdk->Initialize(_services.Settings.AdsGameId);
}

// Unscaled time keeps the SDK advancing while the game's time scale is 0.
void AdsManager::OnUpdate() { _sdk->Update(Time().unscaledDeltaTime); }

bool AdsManager::CheckEnable(const std::string& placementId) const {
    return _enable && _sdk->IsSupported() && _sdk->IsInitialized() && _sdk->IsReady(placementId);
}

bool AdsManager::CheckAd(const std::string& actionId, const std::string& placementId) {
    const ActionDescription& action = FindAction(actionId);
    return _enable && action.Check(Profile()) && _sdk->IsSupported() && _sdk->IsInitialized() &&
           _sdk->IsReady(placementId);
}

void AdsManager::ShowRewardedAd(const std::string& actionId, const std::string& placementId) {
    // Stored before the check, so a refused request also replaces the remembered id.
    _lastActionId = actionId;
    if (!CheckAd(actionId, placementId)) return;
    // The callback holds the flag weakly: once the adapter is gone, lock fails and the result is
    // dropped without touching this.
    _sdk->Show(placementId, [this, alive = std::weak_ptr<bool>(_alive)](engine::RewardedAdsSdk::ShowResult result) {
        if (const auto flag = alive.lock(); flag && *flag) OnShowResult(result);
    });
}

void AdsManager::OnShowResult(engine::RewardedAdsSdk::ShowResult result) {
    switch (result) {
        case engine::RewardedAdsSdk::ShowResult::Failed:
            engine::Log::Error("The ad failed to be shown.");
            break;
        case engine::RewardedAdsSdk::ShowResult::Skipped:
            engine::Log::Warning("The ad was skipped before reaching the end.");
            break;
        // The only result that earns the reward; a failed or skipped ad is just logged.
        case engine::RewardedAdsSdk::ShowResult::Finished:
            MakeLastActionIfPasses(false);
            break;
    }
}

InterstitialAdsManager::InterstitialAdsManager(AdsServices services, engine::InterstitialAdsSdk& sdk)
    : AdsManagerBase(std::move(services)), _sdk(&sdk) {}

void InterstitialAdsManager::Init(GameManager* gameManager) {
    _manager = gameManager;
    // Cached once; until Init has run it is false and both checks refuse.
    _isSupported = _sdk->IsSupported();
    _sdk->SetKey(_services.Settings.InterstitialSdkKey);
    _sdk->Start();
    _sdk->SetEventReceiver(GetGameObject().Name(), [this](const std::string& event) { OnAdEvent(event); });
    engine::Log::Info("interstitial ads SDK started");
}

void InterstitialAdsManager::OnUpdate() { _sdk->Update(); }

// The receiver captured this, so it has to be taken back before the component goes away.
void InterstitialAdsManager::OnDestroy() { _sdk->SetEventReceiver("", nullptr); }

// The placement is ignored and readiness is not asked: true means only enabled and supported.
bool InterstitialAdsManager::CheckEnable(const std::string&) const { return _enable && _isSupported; }

bool InterstitialAdsManager::CheckAd(const std::string& actionId, const std::string&) {
    const ActionDescription& action = FindAction(actionId);
    return _enable && action.Check(Profile()) && _isSupported;
}

void InterstitialAdsManager::ShowRewardedAd(const std::string& actionId, const std::string& placementId) {
    _lastActionId = actionId;
    if (!CheckAd(actionId, placementId)) return;
    _sdk->ShowRewardedInterstitial();
    _sdk->LoadRewardedInterstitial();
}

void InterstitialAdsManager::OnAdEvent(const std::string& event) {
    engine::Log::Info(event);
    // Matched anywhere in the text, unlike the pause events below, which must match whole.
    if (event.find("REWARDAPPROVEDINFO") != std::string::npos) {
        engine::Log::Info("CHECK ACTION : '" + _lastActionId + "'");
        // When no reward is made, control falls through, but a text containing this marker equals
        // none of the names below, so nothing more happens.
        if (MakeLastActionIfPasses(true)) return;
    }
    // Both branches set fixed values instead of counting, so DISPLAYEDINTER followed by VIDEOBEGAN
    // pauses just once, and a single HIDDENINTER or VIDEOSTOPPED resumes. Either service may be
    // unset and is then skipped.
    if (event == "DISPLAYEDINTER" || event == "VIDEOBEGAN") {
        if (_services.SetTimeScale) _services.SetTimeScale(0);
        if (_services.PauseAudio) _services.PauseAudio(true);
    } else if (event == "HIDDENINTER" || event == "VIDEOSTOPPED") {
        if (_services.SetTimeScale) _services.SetTimeScale(1);
        if (_services.PauseAudio) _services.PauseAudio(false);
    }
}

}  // namespace game
