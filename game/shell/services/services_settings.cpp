/*
 * Reads the service identifiers from a JSON resource into a plain struct, with Load wrapping
 * FromJson so that a missing or unreadable resource yields empty settings.
 */
#include "game/shell/services/services_settings.h"

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/json/json.h"
#include "engine/resources/asset_store.h"
#include "game/core/raw_node_extension.h"

namespace game {

ServicesSettings ServicesSettings::FromJson(std::string_view json) {
    const RawNodePtr node = engine::Json::ParseNode(json);
    ServicesSettings settings;
    // The empty default makes each key optional, so a partly filled resource still loads.
    settings.AttributionDeveloperKey = GetString(node, "attribution_developer_key", "");
    settings.AnalyticsApplicationId = GetString(node, "analytics_application_id", "");
    settings.AnalyticsSecretKey = GetString(node, "analytics_secret_key", "");
    settings.ApplicationPackageId = GetString(node, "application_package_id", "");
    settings.PushSenderNumber = GetString(node, "push_sender_number", "");
    settings.ConversionDataReceiver = GetString(node, "conversion_data_receiver", "");
    settings.AdsGameId = GetString(node, "ads_game_id", "");
    settings.InterstitialSdkKey = GetString(node, "interstitial_sdk_key", "");
    return settings;
}

ServicesSettings ServicesSettings::Load(engine::AssetStore& assets) {
    try {
        // A missing resource is only a warning, while an engine::Error from loading or parsing is
        // logged as an error. Both cases fall through to the empty settings at the end; exceptions
        // of other types still reach the caller.
        if (const auto text = assets.TryLoadText(ResourcePath)) return FromJson(*text);
        engine::Log::Warning(std::string("services: no settings at ") + ResourcePath);
    } catch (const engine::Error& e) {
        engine::Log::Error(std::string("services: the settings cannot be read: ") + e.what());
    }
    return {};
}

}  // namespace game
