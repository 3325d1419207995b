#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/platform/ads_sdk.h"
#include "game/core/description.h"
#include "game/rules/action_description.h"
#include "game/rules/rule_services.h"
#include "game/shell/manager_base.h"
#include "game/shell/services/services_settings.h"

namespace game {

class IEntity;

// What the ad adapters reach besides their SDK.
struct AdsServices {
    ServicesSettings Settings;
    // The content's action table. Default: the description database's.
    std::function<const Descriptions<ActionDescription>&()> Actions;
    // The player profile the actions are tested against and made for; null before it exists.
    std::function<IEntity*()> Profile;
    // Frame time and sound stand still while an interstitial shows.
    std::function<void(double)> SetTimeScale;
    std::function<void(bool)> PauseAudio;
};

// A rewarded-video adapter: whether an ad can be shown for a placement, and an ad for a content
// action, whose reward is the action made once the video was watched to its end.
class AdsManagerBase : public ManagerBase, public IAdsAvailability {
public:
    explicit AdsManagerBase(AdsServices services);

    virtual void SetEnable(bool enable) { _enable = enable; }
    // The action is looked up first: an unknown id is a KeyNotFoundError even while ads are off.
    virtual bool CheckAd(const std::string& actionId, const std::string& placementId) = 0;
    bool CheckEnable(const std::string& placementId) const override = 0;
    virtual void ShowRewardedAd(const std::string& actionId, const std::string& placementId) = 0;

    bool IsEnabled() const { return _enable; }
    const std::string& LastActionId() const { return _lastActionId; }

protected:
    const ActionDescription& FindAction(const std::string& actionId) const;
    IEntity* Profile() const { return _services.Profile ? _services.Profile() : nullptr; }
    // Makes the last action when it still passes; false when it does not, or there is none.
    bool MakeLastActionIfPasses(bool logged);

    AdsServices _services;
    bool _enable = false;
    std::string _lastActionId;
    GameManager* _manager = nullptr;  // non-owning
};

// The first rewarded-video SDK, addressed by placement ids.
class AdsManager final : public AdsManagerBase {
public:
    explicit AdsManager(AdsServices services, engine::RewardedAdsSdk& sdk = engine::RewardedAdsSdk::Main());
    ~AdsManager() override;

    void Init(GameManager* gameManager) override;
    void Dispose() override {}
    void OnUpdate() override;

    bool CheckEnable(const std::string& placementId) const override;
    bool CheckAd(const std::string& actionId, const std::string& placementId) override;
    void ShowRewardedAd(const std::string& actionId, const std::string& placementId) override;

private:
    void OnShowResult(engine::RewardedAdsSdk::ShowResult result);

    engine::RewardedAdsSdk* _sdk;  // non-owning: process-wide
    // Results may arrive after this adapter is gone; the callback checks this first.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// The second rewarded-video SDK: rewarded interstitials that report their progress as event texts.
class InterstitialAdsManager final : public AdsManagerBase {
public:
    explicit InterstitialAdsManager(AdsServices services,
                                    engine::InterstitialAdsSdk& sdk = engine::InterstitialAdsSdk::Main());

    void Init(GameManager* gameManager) override;
    void Dispose() override {}
    void OnUpdate() override;

    bool CheckEnable(const std::string& placementId) const override;
    bool CheckAd(const std::string& actionId, const std::string& placementId) override;
    void ShowRewardedAd(const std::string& actionId, const std::string& placementId) override;
    void OnAdEvent(const std::string& event);

    bool IsSupported() const { return _isSupported; }

protected:
    void OnDestroy() override;

private:
    engine::InterstitialAdsSdk* _sdk;  // non-owning: process-wide
    bool _isSupported = false;
};

}  // namespace game
