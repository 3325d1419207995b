#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/platform/analytics_sdk.h"
#include "engine/platform/attribution_sdk.h"
#include "engine/scene/routine.h"
#include "game/rules/rule_services.h"
#include "game/shell/manager_base.h"
#include "game/shell/services/services_settings.h"

namespace game {

class RequestManager;

// The profile as the analytics adapter sees it.
struct AnalyticsProfile {
    std::string Uid;
    std::string Name;
};

struct AnalyticsServices {
    engine::AnalyticsSdk* Analytics = &engine::AnalyticsSdk::Main();        // non-owning
    engine::AttributionSdk* Attribution = &engine::AttributionSdk::Main();  // non-owning
    ServicesSettings Settings;
    // Where the analytics SDK writes its lines; empty: left as it is.
    std::filesystem::path EventsFile;
    // The pump that carries event posts; without one they are not sent. Non-owning.
    RequestManager* Requests = nullptr;
    // The current profile; none before it exists.
    std::function<std::optional<AnalyticsProfile>()> Profile;
};

// Starts the analytics and install-attribution SDKs with the game's identifiers, tags the user
// with the profile's account id and sends the game's custom events; the rules and the rank send
// theirs through it once start-up installs it as their analytics.
class AnalyticsManager : public ManagerBase, public IRuleAnalytics {
public:
    explicit AnalyticsManager(AnalyticsServices services);

    void Init(GameManager* gameManager) override;
    void Dispose() override {}

    void CustomTrack(const std::string& category, const std::string& action, const std::string& label,
                     std::int32_t value) override;
    void SendAnalyticsEvent(const std::string& category, const std::string& action, const std::string& label,
                            std::int32_t value, const std::string& subLabel);
    void DieInLocation(const std::string& locationId);
    void SendSegment(const std::string& campaign, const std::string& adgroup, const std::string& source);
    // Posts the event to the address once a profile with an account id exists; an empty address
    // sends nothing.
    void SendEvent(const std::string& url, const std::string& category, const std::string& action,
                   const std::string& label, std::int32_t value, const std::string& subLabel);
    // An error of the game for the analytics service's error report; written also before Init.
    void ReportError(const std::string& name, const std::string& message);
    void SendPurchaseLog(float amount, const std::string& currency,
                         const std::map<std::string, std::string>& parameters);

    const std::string& EventUrl() const { return _eventUrl; }

private:
    engine::Routine EventRoutine(std::string url, std::string category, std::string action, std::string label,
                                 std::int32_t value, std::string subLabel);
    std::optional<AnalyticsProfile> CurrentProfile() const;

    AnalyticsServices _services;
    GameManager* _manager = nullptr;  // non-owning
    std::string _eventUrl;
};

}  // namespace game
