#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/event.h"
#include "engine/base/math.h"
#include "game/ui/kit/selection.h"

namespace engine {
class Canvas;
class Transform;
struct UiCamera;
}  // namespace engine

namespace game {

class CharacterModel;
class CharacterModelView;
struct ActionButtonsContext;
class IEntity;
class LocationDescription;

// The player's character view as the HUD reads it.
class IPlayerCharacterView {
public:
    virtual ~IPlayerCharacterView() = default;
    // 1, or 0.5 while the character stands in a speed trap.
    virtual float GetMaxSpeed() const = 0;
    // The body the status bar floats over.
    virtual engine::Transform& CachedTransform() = 0;
    // The nearest enemy in sight, or none, each time it changes.
    virtual engine::Event<const std::shared_ptr<CharacterModel>&>& OnVisionChange() = 0;
    // The model of the selected target's view, or none when the selection is cleared.
    virtual engine::Event<const std::shared_ptr<CharacterModel>&>& OnTargetChange() = 0;
    // Switches the search for things to use; off while another screen covers the HUD.
    virtual void SetUseTargetCheckerEnabled(bool enabled) = 0;
};

// A mode of the battle's UI. Each mode is one instance, compared by address; the HUD is shown
// only in Main.
class UiState {
public:
    static const UiState Main;

    explicit constexpr UiState(const char* name) : _name(name) {}
    UiState(const UiState&) = delete;
    UiState& operator=(const UiState&) = delete;
    const char* Name() const { return _name; }

private:
    const char* _name;
};

// The battle UI's current mode; none counts as not Main.
using UiSelection = Selection<const UiState*>;

// A character of the battle location as the HUD's indicators see it.
struct HudCharacter {
    const IEntity* Entity = nullptr;  // non-owning: the location's
    engine::Vector3 Position{0.0f};
    float Rotation = 0;  // about the vertical axis, degrees
    bool IsDead = false;
};

// What the battle HUD reaches of the running battle. The battle controller implements it.
class IBattleHudHost {
public:
    virtual ~IBattleHudHost() = default;
    virtual CharacterModel& PlayerCharacter() = 0;
    virtual IPlayerCharacterView& PlayerCharacterView() = 0;
    // The description id of the battle's location.
    virtual const std::string& LocationDescriptionId() const = 0;
    virtual const game::LocationDescription& LocationDescription() const = 0;
    // The scene object the generated location hangs under.
    virtual engine::Transform& LocationTransform() = 0;
    // Every character of the location, the player's among them.
    virtual std::vector<HudCharacter> LocationCharacters() const = 0;
    // The HUD's main canvas and the world camera it draws over.
    virtual engine::Canvas& MainCanvas() = 0;
    virtual const engine::UiCamera& MainCamera() const = 0;
    virtual UiSelection& BattleUiSelection() = 0;
    // What the player wears, as the durability panel follows it.
    virtual game::CharacterModelView& CharacterModelView() = 0;
    // The profile's player name, shown on the player's health bar.
    virtual std::string PlayerName() const = 0;
    // What the action buttons act through; without a character the buttons stay idle.
    virtual ActionButtonsContext ActionButtons() = 0;
};

}  // namespace game
