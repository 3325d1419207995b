#pragma once

#include <string>
#include <string_view>

namespace engine {
class AssetStore;
}

namespace game {

// The identifiers and keys the service adapters hand to their SDKs. They are settings, read from
// the packaged resource "settings/services", never built into the program.
struct ServicesSettings {
    static constexpr const char* ResourcePath = "settings/services";

    std::string AttributionDeveloperKey;
    std::string AnalyticsApplicationId;
    std::string AnalyticsSecretKey;
    std::string ApplicationPackageId;
    std::string PushSenderNumber;
    std::string ConversionDataReceiver;
    std::string AdsGameId;
    std::string InterstitialSdkKey;

    // Absent keys read as empty; text that is not a JSON object is a FormatError.
    static ServicesSettings FromJson(std::string_view json);
    // Empty settings (logged) when the resource is missing or unreadable: the services then start
    // without identifiers rather than stopping the game.
    static ServicesSettings Load(engine::AssetStore& assets);
};

}  // namespace game
