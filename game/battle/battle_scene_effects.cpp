#include "game/battle/battle_scene_effects.h"

#include <cmath>
#include <utility>

#include "engine/render/resources/material.h"
#include "engine/render/resources/shader.h"
#include "engine/render/scene/camera.h"
#include "engine/render/scene/light.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "game/battle/battle_controller.h"
#include "game/battle/presentation/camera_system_controller.h"
#include "game/characters/character_model.h"
#include "game/location/location_container.h"
#include "game/location/location_controller.h"
#include "game/render/foliage_wind.h"
#include "game/render/mobile_shadow.h"
#include "game/render/pixelate.h"
#include "game/render/reflection_controller.h"
#include "game/render/sun_light_system.h"
#include "game/render/vertex_light_bake.h"

namespace game {
namespace {

// The day of the arena: a warm sun over a cool sky.
constexpr engine::Color DayLight{1.0f, 0.96f, 0.88f, 1.0f};
constexpr engine::Color DayAmbient{0.42f, 0.45f, 0.52f, 1.0f};
// The torch lights a few metres around the player.
constexpr float TorchRange = 6.0f;

// The location container's mirror: the location controller starts it once its world exists and ends
// it with the location.
class CameraReflections final : public ILocationReflections {
public:
    CameraReflections(ReflectionController& reflection, Selection<std::optional<GraphicsQuality>>& quality)
        : _reflection(reflection), _quality(quality) {}
    void Init(const LocationController& location) override {
        if (auto* reflection = _reflection.Get()) reflection->Init(_quality, location);
    }
    void Dispose() override {
        if (auto* reflection = _reflection.Get()) reflection->Dispose();
    }

private:
    engine::Handle<ReflectionController> _reflection;
    Selection<std::optional<GraphicsQuality>>& _quality;
};

engine::Camera& RequiredCamera(const BattleController& battle) {
    auto* camera = battle.LocationCamera();
    if (!camera) throw engine::NullReferenceError("the battle has no camera for its effects");
    return *camera;
}

}  // namespace

BattleSceneEffects::BattleSceneEffects(BattleController& battle, Selection<std::optional<GraphicsQuality>>* quality,
                                       engine::Light* sun)
    : _quality(quality ? quality : &_noLevel) {
    auto& camera = RequiredCamera(battle);
    StartLights(battle, camera, sun);
    auto& location = *battle.LocationController;
    // A dry location draws no mirror at any level.
    if (location.HasWetGround()) StartMirror(battle, camera);
    StartXRay(camera);
    StartPixelation(camera, location);
    auto& world = battle.GetWorld();
    _foliage = world.CreateGameObject("FoliageController", &battle.GetTransform()).AddComponent<FoliageController>();
    // A location whose objects carry baked lamps gets their light in its meshes' colours.
    if (!world.FindObjectsOfType<CustomPointLight>().empty()) {
        auto& bake = world.CreateGameObject("BakeVertexLight", &battle.GetTransform()).AddComponent<BakeVertexLight>();
        bake.SunLight = sun;
        bake.Init(battle);
        _bake = bake;
    }
}

void BattleSceneEffects::StartLights(BattleController& battle, engine::Camera& camera, engine::Light* sun) {
    auto& world = battle.GetWorld();
    auto& shadow = camera.GetGameObject().AddComponent<MobileShadow>();
    shadow.SunLight = sun;
    // Every caster's shader carries the tag; the ground's does not.
    shadow.CastShadowLayers = ~0u;
    _shadow = shadow;

    auto& lamp = world.CreateGameObject("PointLight", &battle.GetTransform());
    auto& point = lamp.AddComponent<engine::Light>(engine::LightType::Point);
    point.SetRange(TorchRange);
    _torch = lamp.AddComponent<CustomTorch>();

    auto& system = world.CreateGameObject("SunLightSystem", &battle.GetTransform()).AddComponent<SunLightSystem>();
    system.MobileShadow = &shadow;
    system.PointLight = &point;
    system.DayLightColor = DayLight;
    system.DayAmbientColor = DayAmbient;
    system.Init(*_quality, battle);
    _sunLight = system;
    // Fog and shadow fitted to the camera's distance from the ground, as the follow camera does for
    // its own distance.
    const float scale = GroundDistance(camera) / CameraSystemController::BaseDistance;
    system.SetFogDistanceScale(scale);
    shadow.ShadowDistance = CameraSystemController::BaseShadowDistance * scale;
}

void BattleSceneEffects::StartMirror(BattleController& battle, engine::Camera& camera) {
    auto& location = *battle.LocationController;
    // The wet ground shows the mirror and is never in it.
    for (std::int32_t x = 0; x < location.ChunksCountX(); ++x)
        for (std::int32_t z = 0; z < location.ChunksCountZ(); ++z)
            if (auto* chunk = location.ChunkAt(x, z).Obj.Get()) chunk->SetLayer(ReflectionController::UnreflectedLayer);
    auto& reflection = camera.GetGameObject().AddComponent<ReflectionController>();
    _reflection = reflection;
    battle.LocationContainer->ReflectionController = std::make_shared<CameraReflections>(reflection, *_quality);
    location.InitReflections();
}

void BattleSceneEffects::StartXRay(engine::Camera& camera) {
    auto& object = camera.GetWorld().CreateGameObject("XRayCamera", &camera.GetTransform());
    // Woken once set up: enabling the replacement needs its shader.
    object.SetActive(false);
    auto& xray = object.AddComponent<engine::Camera>();
    xray.SetClearFlags(engine::CameraClearFlags::Nothing);
    xray.SetDepth(camera.Depth() + 1.0f);
    xray.SetCullingMask(camera.CullingMask());
    xray.SetTargetTexture(camera.TargetTexture());
    // The overlay sees what the view sees, however the view's lens changes.
    _xrayFollow = xray.PreCull.Subscribe([view = engine::Handle<engine::Camera>(camera)](engine::Camera& overlay) {
        auto* eye = view.Get();
        if (!eye) return;
        overlay.SetFieldOfView(eye->FieldOfView());
        overlay.SetNearClipPlane(eye->NearClipPlane());
        overlay.SetFarClipPlane(eye->FarClipPlane());
    });
    object.AddComponent<XRayReplacement>().XRayShader = engine::Shader::Find("Morvex/XRay");
    object.SetActive(true);
    _xrayCamera = xray;
}

void BattleSceneEffects::StartPixelation(engine::Camera& camera, const LocationController& location) {
    auto& pixelate = camera.GetGameObject().AddComponent<CommandBufferPixelate>();
    pixelate.GameCamera = camera;
    if (auto* reflection = _reflection.Get()) pixelate.ReflectionCamera = reflection->ReflectionCamera();
    pixelate.Material = std::make_shared<engine::Material>(engine::Shader::Find("Morvex/Pixelate"));
    pixelate.Init(*_quality, location);
    _pixelate = pixelate;
    if (!_reflection) return;
    // The mirror's camera is made anew each time the level comes back to Ultra, when the view first
    // culls there (after the level's change has built the pixelation's passes): its pass follows it.
    _mirrorFollow = camera.PreCull.Subscribe([this](engine::Camera&) {
        auto* reflection = _reflection.Get();
        auto* cells = _pixelate.Get();
        if (!reflection || !cells || !cells->Reflection()) return;
        auto* mirror = reflection->ReflectionCamera();
        if (!mirror || cells->ReflectionCamera.Get() == mirror) return;
        cells->ReflectionCamera = mirror;
        cells->QualitySet(_quality->Item());
    });
}

BattleSceneEffects::~BattleSceneEffects() { Dispose(); }

void BattleSceneEffects::FollowPlayer(CharacterModel& player, engine::GameObject& view) {
    auto* pixelate = _pixelate.Get();
    if (!pixelate) return;
    pixelate->GenTransform = view;
    // Hidden in a bush, the player shows as a blur of cells.
    _bush = player.BushChanged().Subscribe([this](CharacterModel& character) {
        if (auto* cells = _pixelate.Get()) cells->SetEnabled(!character.Bushes().empty());
    });
}

void BattleSceneEffects::Dispose() {
    if (_disposed) return;
    _disposed = true;
    _bush.Disconnect();
    _xrayFollow.Disconnect();
    _mirrorFollow.Disconnect();
    if (auto* pixelate = _pixelate.Get()) pixelate->Dispose();
    if (auto* system = _sunLight.Get()) system->Dispose();
    if (auto* reflection = _reflection.Get()) reflection->Dispose();
    if (auto* bake = _bake.Get()) bake->Dispose();
}

float BattleSceneEffects::GroundDistance(const engine::Camera& camera) {
    const auto& eye = camera.GetTransform();
    const engine::Vector3 forward = eye.Forward();
    // Looking level or up, or standing under the ground, the view never meets it.
    if (forward.y > -1e-3f || eye.Position().y <= 0.0f) return CameraSystemController::BaseDistance;
    return eye.Position().y / -forward.y;
}

SunLightSystem& BattleSceneEffects::SunLight() const { return *_sunLight; }
MobileShadow& BattleSceneEffects::Shadow() const { return *_shadow; }
ReflectionController* BattleSceneEffects::Reflection() const { return _reflection.Get(); }
CommandBufferPixelate& BattleSceneEffects::Pixelate() const { return *_pixelate; }
engine::Camera& BattleSceneEffects::XRayCamera() const { return *_xrayCamera; }
FoliageController& BattleSceneEffects::Foliage() const { return *_foliage; }
CustomTorch& BattleSceneEffects::Torch() const { return *_torch; }
BakeVertexLight* BattleSceneEffects::Bake() const { return _bake.Get(); }

}  // namespace game
