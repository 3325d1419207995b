#pragma once

#include <memory>
#include <optional>

#include "engine/base/event.h"
#include "engine/scene/scene_object.h"
#include "game/render/quality_levels.h"

namespace engine {
class Camera;
class GameObject;
class Light;
class Transform;
}  // namespace engine

namespace game {

class BakeVertexLight;
class BattleController;
class CharacterModel;
class CommandBufferPixelate;
class CustomTorch;
class LocationController;
class FoliageController;
class MobileShadow;
class ReflectionController;
class SunLightSystem;

// The rendering effects of one battle. On the camera that shows the location
// (BattleController::LocationCamera): the shadow map, the ground's mirror (only where the ground is
// wet), pixelation over the player while the player stands in a bush, and an overlay camera that shows
// characters hidden behind walls as silhouettes. On objects of their own under the battle: the sun
// light system with its point light, which carries the torch, the foliage wind, and the vertex light
// bake where the location's objects carry lamps to bake. Everything follows
// the quality selection. Without a render device nothing is drawn and nothing here touches the
// simulation, so a headless match is the same match.
class BattleSceneEffects {
public:
    // quality: the game's level; null (a battle without a game manager) leaves every level unapplied.
    // sun: the scene's sun; may be null (no shadows then).
    BattleSceneEffects(BattleController& battle, Selection<std::optional<GraphicsQuality>>* quality, engine::Light* sun);
    ~BattleSceneEffects();
    BattleSceneEffects(const BattleSceneEffects&) = delete;
    BattleSceneEffects& operator=(const BattleSceneEffects&) = delete;

    // Pixelation follows the player from here on.
    void FollowPlayer(CharacterModel& player, engine::GameObject& view);
    // Stops following the quality; the location's disposal lets go of the mirror.
    void Dispose();

    // What the follow camera scales as it zooms.
    SunLightSystem& SunLight() const;
    MobileShadow& Shadow() const;
    // Null on dry ground.
    ReflectionController* Reflection() const;
    CommandBufferPixelate& Pixelate() const;
    engine::Camera& XRayCamera() const;
    FoliageController& Foliage() const;
    CustomTorch& Torch() const;
    // Null unless the location's objects carry lamps to bake.
    BakeVertexLight* Bake() const;

    // How far along its view the camera sees the ground plane; the follow camera's distance when it
    // looks above it. Fog and the shadow map start fitted to it, until a follow camera rescales them.
    static float GroundDistance(const engine::Camera& camera);

private:
    void StartLights(BattleController& battle, engine::Camera& camera, engine::Light* sun);
    void StartMirror(BattleController& battle, engine::Camera& camera);
    void StartXRay(engine::Camera& camera);
    void StartPixelation(engine::Camera& camera, const LocationController& location);

    Selection<std::optional<GraphicsQuality>> _noLevel;
    Selection<std::optional<GraphicsQuality>>* _quality = nullptr;
    engine::Handle<SunLightSystem> _sunLight;
    engine::Handle<MobileShadow> _shadow;
    engine::Handle<ReflectionController> _reflection;
    engine::Handle<CommandBufferPixelate> _pixelate;
    engine::Handle<engine::Camera> _xrayCamera;
    engine::Handle<FoliageController> _foliage;
    engine::Handle<CustomTorch> _torch;
    engine::Handle<BakeVertexLight> _bake;
    engine::Connection _bush;
    engine::Connection _xrayFollow;
    engine::Connection _mirrorFollow;
    bool _disposed = false;
};

}  // namespace game
