#pragma once

#include <memory>
#include <optional>

#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/render/command_buffer.h"
#include "engine/render/resources/material.h"
#include "engine/render/resources/mesh.h"
#include "engine/render/scene/camera.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_object.h"
#include "game/render/effect_hosts.h"
#include "game/ui/kit/selection.h"

namespace game {

class GameManager;
enum class GraphicsQuality;

// The square of cells drawn over a screen point, in pixels of the camera's rectangle.
struct PixelateQuadBounds {
    int cellSize = 0;
    int columns = 0;
    int rows = 0;
    float cellWidth = 0.0f;
    float cellHeight = 0.0f;
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
};

// Cells of (height / 64) pixels; the square spans cells cx − 3 to cx + 2 and cy − 2 to cy + 1 around
// the point's cell. Nothing for a rectangle under 64 pixels high, whose cells would be empty.
std::optional<PixelateQuadBounds> PixelateQuad(const engine::Vector2& screen, int pixelWidth, int pixelHeight);

// Covers the screen position of GenTransform with a square of low-resolution cells: after the
// transparent geometry the camera's picture is copied into a texture 64 texels high, which Material
// shows over the square. Follows the quality: none at Low, the game camera at High, and the
// reflection camera too at Ultra on wet ground.
class CommandBufferPixelate : public engine::Component {
public:
    static constexpr int CellsInHeight = 64;
    static constexpr const char* BufferName = "Grab screen for pixelate";

    engine::Handle<engine::GameObject> GenTransform;
    std::shared_ptr<engine::Material> Material;
    engine::Handle<engine::Camera> GameCamera;
    engine::Handle<engine::Camera> ReflectionCamera;

    void Init(GameManager& manager, const ILocationController& locationController);
    void Init(Selection<std::optional<GraphicsQuality>>& quality, const ILocationController& locationController);
    void Dispose();
    void Cleanup();
    // No level: nothing changes.
    void QualitySet(std::optional<GraphicsQuality> quality);

    int CellSize() const { return _cellSize; }
    bool Reflection() const { return _reflection; }
    const std::shared_ptr<engine::RenderTexture>& GameTexture() const { return _gameTexture; }
    const std::shared_ptr<engine::RenderTexture>& ReflectionTexture() const { return _reflectionTexture; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void RemovePass(engine::Camera* camera, std::shared_ptr<engine::CommandBuffer>& buffer,
                    std::shared_ptr<engine::RenderTexture>& texture);
    void BuildPasses();
    void AddPass(engine::Camera& camera, std::shared_ptr<engine::CommandBuffer>& buffer,
                 std::shared_ptr<engine::RenderTexture>& texture, int temporaryId, int columns, int rows);
    void RenderObject(engine::Camera& camera, engine::RenderDevice& device);
    void DrawQuad(engine::Camera& camera, engine::RenderDevice& device);

    const ILocationController* _location = nullptr;  // non-owning: outlives the initialised component
    engine::Connections _quality;
    engine::Connections _renderObject;
    int _pixelateTexture = 0;
    int _screenCopyTexture = 0;
    int _screenCopyReflTexture = 0;
    int _cellSize = 0;
    bool _reflection = true;
    std::shared_ptr<engine::CommandBuffer> _gameBuffer;
    std::shared_ptr<engine::CommandBuffer> _reflectionBuffer;
    std::shared_ptr<engine::RenderTexture> _gameTexture;
    std::shared_ptr<engine::RenderTexture> _reflectionTexture;
    std::shared_ptr<engine::Mesh> _quad;
};

}  // namespace game
