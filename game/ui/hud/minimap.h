#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphic.h"
#include "game/ui/kit/controller_base.h"

namespace engine {
class Camera;
class Material;
class Mesh;
class MeshRenderer;
class RectTransform;
class RenderTexture;
class Transform;
class SpriteAtlasRegistry;
class World;
}  // namespace engine

namespace game {

class IBattleHudHost;
class IUiGameManager;
class LocationDescription;

// The top-down camera rendered into a texture that the HUD's radar image shows, kept over the
// player. It sees only the minimap's layer (the icons and the exit ring), which the world's other
// cameras leave out.
class MiniMapRendererBase : public ControllerBase {
public:
    static constexpr const char* LayerName = "MiniMapObjects";

    // Non-owning, provided by the scene.
    engine::Camera* Camera = nullptr;
    engine::Transform* CameraStand = nullptr;
    // The HUD's image that shows the texture.
    engine::RawImage* RadarRenderer = nullptr;
    float Radius = 30.0f;
    int RenderTextureResolution = 256;
    bool FollowCharacter = true;
    engine::Vector3 FollowPosition{0.0f};

    virtual void Init(IUiGameManager& manager, IBattleHudHost& battleController) = 0;
    void Dispose() override {}

    const std::shared_ptr<engine::RenderTexture>& Texture() const { return _texture; }
    // The minimap's layer, named on first use when the game has not named it.
    static int Layer();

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
    // The player's own icon, put under its view when the minimap starts; the other characters'
    // icons follow them from the battle's list each frame, dimmed once they fall.
    engine::Color PlayerIconColor{0.35f, 0.8f, 1.0f, 1.0f};
    engine::Color EnemyIconColor{1.0f, 0.35f, 0.3f, 1.0f};
    engine::Color CorpseIconColor{0.55f, 0.52f, 0.5f, 1.0f};
    float PlayerIconSize = 5.0f;
    float EnemyIconSize = 4.0f;
    // The location's own objects, marked when the minimap starts: under every character, chests
    // half a layer above the gatherable resources so that a chest beside a tree stays seen.
    static constexpr const char* ChestIconSprite = "Hud/minimap_chest";
    static constexpr const char* ResourceIconSprite = "Hud/minimap_resource";
    // Carried by the bushes' and decorations' templates, below the resources.
    static constexpr const char* BushIconSprite = "Hud/minimap_bush";
    static constexpr const char* DecorIconSprite = "Hud/minimap_decor";
    float ChestIconSize = 4.0f;
    float ResourceIconSize = 3.0f;

    void Init(IUiGameManager& manager, IBattleHudHost& battleController) override;

    // The playable rectangle inside the border chunks, and the band's outer edge 100 beyond it.
    static engine::Vector2 InnerSize(const LocationDescription& location);
    static engine::Vector2 OuterSize(const LocationDescription& location);
    // The 12-vertex ring: the band shaded from the inner colour to the outer one, then the filled
    // playable rectangle.
    std::shared_ptr<engine::Mesh> BuildZoneMesh(engine::Vector2 inner, engine::Vector2 outer) const;

    engine::GameObject* ZoneObject() const { return _zone.Get(); }
    // The other characters' icons, one a character, in the battle's order.
    std::vector<engine::GameObject*> CharacterIcons() const;

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    // Marks the location's chests and resources under their own objects, so that they go with them.
    void MarkLocationObjects(engine::World& world) const;

    // A character's icon and its square, kept so that a frame neither looks the square up nor
    // hands it new colours while its character's state stays.
    struct CharacterIcon {
        engine::Handle<engine::GameObject> object;
        std::shared_ptr<engine::Mesh> square;
    };

    IBattleHudHost* _host = nullptr;  // non-owning: the battle outlives its HUD
    engine::Handle<engine::GameObject> _zone;
    engine::Handle<engine::GameObject> _icons;
    std::vector<CharacterIcon> _characterIcons;
};

// The zone-mode minimap: the camera and texture only.
class ZoneMiniMapRederer : public MiniMapRendererBase {
public:
    void Init(IUiGameManager& manager, IBattleHudHost& battleController) override { StartCamera(manager, battleController); }
};

// The battle minimap's camera on its stand, looking straight down with the follow camera's 45
// degree heading, and the radar image inside the HUD's frame, under the frame's own pictures.
MiniMapRenderer& BuildMinimap(engine::World& world, engine::RectTransform& frame);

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
    // What the last turn was made against. Setting the same heading again stores the same local
    // rotation as long as the icon has (or lacks) a parent of the same rotation, nothing else
    // turned the icon and the angle is the same: the turn is then skipped.
    bool _turned = false;
    bool _turnedUnderParent = false;
    engine::Quaternion _turnedParentRotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Quaternion _turnedLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float _turnedAngle = 0.0f;
};

// A flat square icon of the colour under the parent, on the minimap's layer at its depth.
MinimapIconController& AddMinimapIcon(engine::Transform& parent, engine::Color colour, float size,
                                      MinimapDepthLayer layer);
// The same with a sprite of the atlases on it (plain white when no atlas has it).
MinimapIconController& AddMinimapSpriteIcon(engine::Transform& parent, std::string_view sprite, float size,
                                            MinimapDepthLayer layer, float addDepth = 0.0f);
MinimapIconController& AddMinimapSpriteIcon(engine::Transform& parent, std::string_view sprite, float size,
                                            MinimapDepthLayer layer, float addDepth,
                                            const engine::SpriteAtlasRegistry& atlases);

}  // namespace game
