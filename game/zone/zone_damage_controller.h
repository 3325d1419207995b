#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "game/ui/kit/controller_base.h"

namespace engine {
class GameObject;
class TemplateRegistry;
class Transform;
}  // namespace engine

namespace game {

class BattleController;
class CharacterModel;
class LocationModel;
class VorxZone;
class VorxZoneDescription;

// The characters of the battle that have a view: the player's first, then the location's in
// collection order. The battle's own map is keyed by address, so its order differs between runs;
// this one keeps a seeded match the same.
std::vector<std::shared_ptr<CharacterModel>> ViewedCharacters(const BattleController& battle);

// Hurts every living character of the battle outside the safe circle, once per "damage_delay".
// The safe area is the blue circle itself (not a scaled trigger volume), so the cap on the zone
// object's drawn scale never shrinks the area where no harm is done.
class ZoneDamageController : public ControllerBase {
public:
    // The zone description and the circle are the match's and outlive the controller.
    void Init(const VorxZoneDescription& zone, BattleController& battle, std::shared_ptr<LocationModel> location,
              const VorxZone& safe);
    // Starts the damage routine: the first hit comes one delay later (a delay of 0 still waits a frame).
    void Enable();
    void Dispose() override;

    bool Initialised() const { return _initialised; }
    // One pass of hits.
    void DamagePass();

private:
    engine::Routine Damage();

    const VorxZoneDescription* _zone = nullptr;  // non-owning, see Init
    BattleController* _battle = nullptr;         // non-owning: the battle outlives its zone objects
    std::shared_ptr<LocationModel> _location;
    const VorxZone* _safe = nullptr;             // non-owning, see Init
    bool _initialised = false;
    engine::RoutineHandle _damage;
};

// The parts of a zone object placed and scaled on every change of its circle.
class VorxZoneContainer : public engine::Component {
public:
    // Shown once the zone is enabled.
    engine::Handle<engine::GameObject> Root;
    // Non-owning: the object's own transforms.
    std::vector<engine::Transform*> Transforms;
};

// A zone object of the match that only shows its circle.
class VorxZoneController : public ControllerBase {
public:
    engine::Handle<VorxZoneContainer> Container;

    virtual void Init(BattleController& battle, std::shared_ptr<LocationModel> location,
                      const VorxZoneDescription& zone, const VorxZone& safe);
    virtual void Enable();
    void Dispose() override {}
};

// The zone object that also hurts those outside it.
class VorxDamageZoneController final : public VorxZoneController {
public:
    engine::Handle<ZoneDamageController> DamageController;

    void Init(BattleController& battle, std::shared_ptr<LocationModel> location, const VorxZoneDescription& zone,
              const VorxZone& safe) override;
    void Enable() override;
    void Dispose() override;
};

inline constexpr std::string_view BlueZonePath = "Prefabs/LocationScreen/Vorx/Prefabs/BlueZone";
inline constexpr std::string_view WhiteZonePath = "Prefabs/LocationScreen/Vorx/Prefabs/WhiteZone";

// The two zone objects: the blue one hurts, the white one only marks the next circle.
void RegisterVorxZoneTemplates(engine::TemplateRegistry& templates);

}  // namespace game
