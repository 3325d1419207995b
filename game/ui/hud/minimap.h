#pragma once

#include <cstdint>
#include <memory>

#include "engine/base/math.h"
#include "engine/scene/scene_object.h"
#include "game/ui/kit/controller_base.h"

namespace engine {
class Camera;
class Material;
class Mesh;
class MeshRenderer;
class RenderTexture;
class Transform;
}  // namespace engine

namespace game {

class IBattleHudHost;
class IUiGameManager;
class LocationDescription;

// The top-down camera rendered into a texture that the HUD's radar shows, kept over the player.
class MiniMapRendererBase : public ControllerBase {
public:
    // Non-owning, provided by the scene.
    engine::Camera* Camera = nullptr;
    engine::Transform* CameraStand = nullptr;
    engine::MeshRenderer* RadarRenderer = nullptr;
    float Radius = 30.0f;
    int RenderTextureResolution = 256;
    bool FollowCharacter = true;
    engine::Vector3 FollowPosition{0.0f};

    virtual void Init(IUiGameManager& manager, IBattleHudHost& battleController) = 0;
    void Dispose() override {}

    const std::shared_ptr<engine::RenderTexture>& Texture() const { return _texture; }

protected:
    // Follows the player's view and renders into a new texture shown on the radar.
    void StartCamera(IUiGameManager& manager, IBattleHudHost& battleController);
    void LateUpdate() override;
    void OnDestroy() override;

private:
    IUiGameManager* _manager = nullptr;  // non-owning
    engine::Handle<engine::GameObject> _character;
    std::shared_ptr<engine::RenderTexture> _texture;
};

// The battle minimap: also rings the location's exit band and fills its playable rectangle.
class MiniMapRenderer : public MiniMapRendererBase {
public:
    static constexpr const char* RingShader = "Morvex/UnlitAlphaVertexColor";

    engine::Color ExitZoneInnerColor{0.0f, 1.0f, 0.0f, 0.65f};
    engine::Color ExitZoneOuterColor{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Color GameZoneColor{0.6f, 0.6f, 0.4f, 0.65f};

    void Init(IUiGameManager& manager, IBattleHudHost& battleController) override;

    // The playable rectangle inside the border chunks, and the band's outer edge 100 beyond it.
    static engine::Vector2 InnerSize(const LocationDescription& location);
    static engine::Vector2 OuterSize(const LocationDescription& location);
    // The 12-vertex ring: the band shaded from the inner colour to the outer one, then the filled
    // playable rectangle.
    std::shared_ptr<engine::Mesh> BuildZoneMesh(engine::Vector2 inner, engine::Vector2 outer) const;

    engine::GameObject* ZoneObject() const { return _zone.Get(); }

protected:
    void OnDestroy() override;

private:
    engine::Handle<engine::GameObject> _zone;
};

// The zone-mode minimap: the camera and texture only.
class ZoneMiniMapRederer : public MiniMapRendererBase {
public:
    void Init(IUiGameManager& manager, IBattleHudHost& battleController) override { StartCamera(manager, battleController); }
};

// Minimap icons stack by layer: the lower the number, the higher the icon sits.
enum class MinimapDepthLayer : std::int32_t {
    Tombstone = 0,
    Enemy = 1,
    Player = 2,
    Corpse = 3,
    Workbench = 4,
    Wall = 5,
    Foundation = 6,
    Resources = 7,
};

// Places a minimap icon at its layer's depth with a fixed heading; an icon that needs no further
// turning drops its per-frame step once placed.
class MinimapIconController : public engine::Component {
public:
    bool AutoInit = true;
    bool AutoUpdate = false;
    bool FixedAngle = true;
    float Angle = 45.0f;
    float Scale = 1.0f;
    MinimapDepthLayer DepthLayer = MinimapDepthLayer::Enemy;
    float AddDepth = 0.0f;

    void Init();
    bool Inited() const { return _inited; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    bool _inited = false;
};

}  // namespace game
