#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/json/json.h"
#include "game/core/entity.h"
#include "game/core/factory_manager.h"
#include "game/core/property.h"
#include "game/core/references.h"
#include "game/core/ts_now.h"
#include "game/shell/profile/player.h"
#include "game/zone/i_vorx.h"
#include "tests/game/location/location_test_support.h"

namespace game::testing {

class FixedClock final : public ITsNow {
public:
    double Now() const override { return 0; }
};

// A running match as the spawn positions read it: its blue circle.
class StubVorx final : public IVorx {
public:
    StubVorx(engine::Vector2 center, float radius) : blue(center, radius) {}
    const std::string& Id() const override { return id; }
    const VorxZone& BlueVorxZone() const override { return blue; }
    const VorxZone& WhiteVorxZone() const override { return blue; }
    bool IsChanged() const override { return false; }
    double FinalZoneStateTs() const override { return 0; }

    std::string id = "vorx_0";
    VorxZone blue;
};

// What the profile needs of the content.
inline constexpr std::string_view ProfileSections =
    R"("resources":{},"ranks":{"vorx":{"start_level_id":"bronze","levels":{"bronze":{"left_bp":0,"right_bp":100}}}})";

// The content of a battle installed as the running database for one scope: the location "arena"
// (by default the test location of 80 × 80 world units, x and z in [-40, 40]) and `sections` beside
// it. The profile entity holds a character at `position`.
class SpawnScene {
public:
    explicit SpawnScene(const std::string& locationRecord = LocationJson(), std::string_view sections = "")
        : references(requests, nullptr) {
        FactoryManager::Init();
        std::string document = "\"locations\":{\"arena\":" + locationRecord + "}," + std::string(ProfileSections);
        if (!sections.empty()) document += "," + std::string(sections);
        references.LoadFromText(DocumentWith(document));
        _previous = References::HasInstance() ? &References::Instance() : nullptr;
        References::SetInstance(&references);
        player = std::make_shared<Player>("0", references, clock, nullptr);
        character->AddProperty("position", position);
        player->ExchangeProperty("character", character);
    }
    ~SpawnScene() { References::SetInstance(_previous); }
    SpawnScene(const SpawnScene&) = delete;
    SpawnScene& operator=(const SpawnScene&) = delete;

    const LocationDescription& Area() const { return *references.Locations().At("arena"); }
    void EnterZone(engine::Vector2 center, float radius) { player->EnterToVorx(std::make_shared<StubVorx>(center, radius)); }

    NoRequests requests;
    References references;
    FixedClock clock;
    std::shared_ptr<Player> player;
    std::shared_ptr<Entity> character = std::make_shared<Entity>("hero");
    std::shared_ptr<PrimitiveProperty<engine::Vector3>> position =
        std::make_shared<PrimitiveProperty<engine::Vector3>>(engine::Vector3(0.0f));
    Entity location{"arena"};

private:
    References* _previous = nullptr;
};

}  // namespace game::testing
