#pragma once

#include <optional>
#include <vector>

#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/scene/scene_object.h"
#include "game/render/quality_levels.h"
#include "game/ui/kit/controller_base.h"

namespace engine {
class Light;
class MeshRenderer;
}  // namespace engine

namespace game {

class GameManager;
class IBattleController;
class MobileShadow;

// The battle scene's light and quality follower: applies each graphics quality level to the shadow
// map and the global shader keywords "FOG", "HIGH" and "ULTRA", sets the day's sun and ambient colours
// and publishes the fog distances ("_FogNearDistance", "_FogFarDistance", "_FogParamZ", "_FogParamW",
// so that a shader's fog factor is depth × Z + W) on RenderDevice::Main(). MobileShadow and PointLight
// are required once Init runs; a level that arrives after the shadow map is gone leaves it out.
class SunLightSystem : public ControllerBase {
public:
    engine::Handle<game::MobileShadow> MobileShadow;
    engine::Handle<engine::Light> PointLight;
    engine::Color DayLightColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color DayAmbientColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Vector2 FogDistance{25.0f, 35.0f};  // near, far

    void Init(GameManager& manager, IBattleController& battleController);
    // The same with the quality selection alone: all it reads of the game manager.
    void Init(Selection<std::optional<GraphicsQuality>>& quality, IBattleController& battleController);
    // The follow camera's zoom: the fog distances times the scale (from FogDistance, not from the last
    // published values).
    void SetFogDistanceScale(float fogDistanceScale);
    void Dispose() override;

    // Low, High and Ultra as their table says; no level changes nothing.
    void QualitySet(std::optional<GraphicsQuality> quality);

protected:
    // Destroyed with its scene without a disposal, it still leaves the game's quality selection.
    void OnDestroy() override { Dispose(); }

private:
    void PublishFog(float nearDistance, float farDistance);

    engine::Connections _connections;
};

// Lamps that go dark together: their lights and the glow ("_EmitValue") of their renderers' own
// materials. Off when created.
class SunLightSwitch : public engine::Component {
public:
    std::vector<engine::Light*> Lights;
    std::vector<engine::MeshRenderer*> Renderers;

    void SetLights(bool on);

protected:
    void Awake() override { SetLights(false); }
};

}  // namespace game
