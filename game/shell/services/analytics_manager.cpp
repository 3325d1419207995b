/*
 * Passes game events to the analytics SDK and, along a separate path, posts them as JSON to an
 * address. CustomTrack and DieInLocation both end in SendAnalyticsEvent, which calls the SDK at
 * once. SendEvent instead starts a routine that waits, frame by frame, for a profile with an
 * account id before it posts. Both paths share the service pointers and settings taken by the
 * constructor, and Init passes the identifiers to the two SDKs.
 */
#include "game/shell/services/analytics_manager.h"

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/json/json.h"
#include "game/shell/requests/request_manager.h"

namespace game {

// The two SDK pointers are checked once here, so later methods can use them directly; the profile
// source and the request pump are optional and are tested where they are used.
AnalyticsManager::AnalyticsManager(AnalyticsServices services) : _services(std::move(services)) {
    if (!_services.Analytics || !_services.Attribution)
        throw engine::ArgumentNullError("the analytics manager needs its SDKs");
}

// A std::function with no target throws when called, so an unset profile source is reported as no
// profile.
std::optional<AnalyticsProfile> AnalyticsManager::CurrentProfile() const {
    return _services.Profile ? _services.Profile() : std::nullopt;
}

// Starts both SDKs from the stored settings. The output file is chosen before Start, and the
// profile is read last and only once: with no profile at that moment, the user id is set to an
// empty string.
void AnalyticsManager::Init(GameManager* gameManager) {
    _manager = gameManager;
    const ServicesSettings& settings = _services.Settings;
    if (!_services.EventsFile.empty()) _services.Analytics->SetOutputFile(_services.EventsFile);
    _services.Attribution->SetDeveloperKey(settings.AttributionDeveloperKey);
    _eventUrl.clear();
    _services.Analytics->Start(settings.AnalyticsApplicationId, settings.AnalyticsSecretKey);
    _services.Attribution->SetAppId(settings.ApplicationPackageId);
    _services.Attribution->GetConversionData(settings.ConversionDataReceiver);
    _services.Attribution->SetPushSenderNumber(settings.PushSenderNumber);
    _services.Attribution->Init(settings.AttributionDeveloperKey);
    const auto profile = CurrentProfile();
    _services.Analytics->SetUserId(profile ? profile->Uid : std::string());
}

void AnalyticsManager::CustomTrack(const std::string& category, const std::string& action, const std::string& label,
                                   std::int32_t value) {
    SendAnalyticsEvent(category, action, label, value, "");
}

// The log line leaves out value and subLabel; the SDK event carries all the fields.
void AnalyticsManager::SendAnalyticsEvent(const std::string& category, const std::string& action,
                                          const std::string& label, std::int32_t value, const std::string& subLabel) {
    engine::Log::Info(category + " " + action + " " + label);
    _services.Analytics->CustomEvent(category, {{"action", action},
                                                {"label", label},
                                                {"value", static_cast<std::int64_t>(value)},
                                                {"sub_label", subLabel}});
}

// DieInLocation("cave") becomes category "hero", action "dead", label "cave", value 1 and an empty
// sub_label.
void AnalyticsManager::DieInLocation(const std::string& locationId) { CustomTrack("hero", "dead", locationId, 1); }

void AnalyticsManager::SendSegment(const std::string& campaign, const std::string& adgroup,
                                   const std::string& source) {
    // The source travels as the action, the campaign as the label and the adgroup as the
    // sub-label. With an empty address this post is skipped, but the referral data below is still
    // set.
    SendEvent(_eventUrl, "segment", source, campaign, 1, adgroup);
    _services.Analytics->SetReferralData(source, campaign, adgroup);
}

void AnalyticsManager::SendEvent(const std::string& url, const std::string& category, const std::string& action,
                                 const std::string& label, std::int32_t value, const std::string& subLabel) {
    if (url.empty()) return;
    engine::Log::Info("Analytics: " + category + " " + action + " " + label + " " + std::to_string(value));
    StartRoutine(EventRoutine(url, category, action, label, value, subLabel));
}

// The strings are taken by value because the routine can suspend and resume after the caller's
// arguments are gone; references would then dangle.
engine::Routine AnalyticsManager::EventRoutine(std::string url, std::string category, std::string action,
                                               std::string label, std::int32_t value, std::string subLabel) {
    std::optional<AnalyticsProfile> profile = CurrentProfile();
    // The profile is read again after each frame, since it may appear late or exist before its
    // account id does. Past this loop profile holds a value, so the dereferences below are valid.
    while (!profile || profile->Uid.empty()) {
        co_await engine::NextFrame();
        profile = CurrentProfile();
    }
    if (!_services.Requests) co_return;
    const std::string json = engine::Json::Write(engine::RawNode::Make({{"category", category},
                                                                        {"action", action},
                                                                        {"label", label},
                                                                        {"value", value},
                                                                        {"sub_label", subLabel},
                                                                        {"id", profile->Uid},
                                                                        {"name", profile->Name}}));
    // Both callbacks do nothing, so the outcome of the post is neither reported nor acted on here.
    const auto ignore = [](const std::string&) {};
    _services.Requests->SendPostRequest(0, url, "", {{"json", json}}, ignore, ignore, false);
}

// Only logs: the amount is printed with six decimals, so 1.5 reads "1.500000", and the parameters
// appear as a count, not by content.
void AnalyticsManager::SendPurchaseLog(float amount, const std::string& currency,
                                       const std::map<std::string, std::string>& parameters) {
    // The social network's purchase log has no counterpart on this platform.
    engine::Log::Info("purchase log: " + std::to_string(amount) + " " + currency + " (" +
                      std::to_string(parameters.size()) + " parameters)");
}

void AnalyticsManager::ReportError(const std::string& name, const std::string& message) {
    if (!_services.Analytics) return;
    // The save ring is opened before the services start; its errors must not be lost.
    if (!_services.EventsFile.empty()) _services.Analytics->SetOutputFile(_services.EventsFile);
    _services.Analytics->ReportError(name, message);
}

}  // namespace game
