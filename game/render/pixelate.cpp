/*
 * Shrinks a camera's picture to a coarse grid with a command buffer, then draws a square in pixel
 * coordinates over a tracked object. Init subscribes to the quality selection, and QualitySet
 * tears down and rebuilds the buffers and textures to suit the level. Separately, while the
 * component is enabled, the global render-object event leads to DrawQuad for the cameras
 * concerned. PixelateQuad serves both paths, so the texture's grid and the square's edges come
 * from the same arithmetic.
 */
#include "game/render/pixelate.h"

#include <cmath>

#include "engine/render/render_device.h"
#include "engine/render/resources/mesh.h"
#include "engine/scene/transform.h"
#include "game/shell/game_manager.h"

namespace game {

// For 1920 × 1080 the cell size is 1080 / 64 = 16, giving 120 columns and 67 rows of about 16 ×
// 16.12 pixels. The point (960, 540) has cx = 60 and cy = 34, so the square runs from 912 to 992
// across and from 516 to 564 up.
std::optional<PixelateQuadBounds> PixelateQuad(const engine::Vector2& screen, int pixelWidth, int pixelHeight) {
    PixelateQuadBounds q;
    q.cellSize = pixelHeight / CommandBufferPixelate::CellsInHeight;
    // The first test prevents division by a zero cell size, the second a column count of zero.
    // Rows need no test: they number at least 64 whenever the cell size is positive.
    if (q.cellSize <= 0 || pixelWidth < q.cellSize)
        return std::nullopt;
    const int cx = static_cast<int>(std::nearbyint(screen.x / static_cast<float>(q.cellSize)));
    const int cy = static_cast<int>(std::nearbyint(screen.y / static_cast<float>(q.cellSize)));
    q.columns = pixelWidth / q.cellSize;
    q.rows = pixelHeight / q.cellSize;
    // The remainder is spread over all cells, so whole cells fill the picture exactly and match
    // the texels of the small texture.
    q.cellWidth = static_cast<float>(pixelWidth) / static_cast<float>(q.columns);
    q.cellHeight = static_cast<float>(pixelHeight) / static_cast<float>(q.rows);
    const auto round = [](float v) { return static_cast<int>(std::nearbyint(v)); };
    // The result is not clamped: near the left or bottom edge it can be negative, as with cx = 0,
    // where x0 is −3 cells.
    q.x0 = round(q.cellWidth * static_cast<float>(cx - 3));
    q.x1 = round(q.cellWidth * static_cast<float>(cx + 2));
    q.y0 = round(q.cellHeight * static_cast<float>(cy - 2));
    q.y1 = round(q.cellHeight * static_cast<float>(cy + 1));
    return q;
}

void CommandBufferPixelate::Awake() {
    _pixelateTexture = engine::Shader::PropertyToID("_PixelateTexture");
    _screenCopyTexture = engine::Shader::PropertyToID("_ScreenCopyTexture");
    _screenCopyReflTexture = engine::Shader::PropertyToID("_ScreenCopyReflTexture");
    // Starts switched off. The square appears only once other code enables the component.
    SetEnabled(false);
}

void CommandBufferPixelate::OnEnable() {
    _renderObject += engine::Camera::OnRenderObject().Subscribe(
        [this](engine::Camera& camera, engine::RenderDevice& device) { RenderObject(camera, device); });
}

void CommandBufferPixelate::OnDisable() { _renderObject.DisconnectAll(); }

void CommandBufferPixelate::OnDestroy() {
    _renderObject.DisconnectAll();
    Dispose();
}

void CommandBufferPixelate::Init(GameManager& manager, const ILocationController& locationController) {
    Init(manager.QualityChanged, locationController);
}

void CommandBufferPixelate::Init(Selection<std::optional<GraphicsQuality>>& quality, const ILocationController& locationController) {
    // Set before QualitySet runs, because Ultra asks the location about wet ground.
    _location = &locationController;
    _quality += quality.Selected.Subscribe(
        [this](Selection<std::optional<GraphicsQuality>>&, const std::optional<GraphicsQuality>&,
               const std::optional<GraphicsQuality>& level) { QualitySet(level); });
    // Applies the level already selected, without waiting for a change.
    QualitySet(quality.Item());
}

// Ends what Init began. With the location cleared, a later Ultra level would choose no reflection.
void CommandBufferPixelate::Dispose() {
    Cleanup();
    _quality.DisconnectAll();
    _location = nullptr;
}

void CommandBufferPixelate::Cleanup() {
    RemovePass(GameCamera.Get(), _gameBuffer, _gameTexture);
    RemovePass(ReflectionCamera.Get(), _reflectionBuffer, _reflectionTexture);
}

void CommandBufferPixelate::QualitySet(std::optional<GraphicsQuality> quality) {
    if (!quality)
        return;
    switch (*quality) {
        case GraphicsQuality::Low:
            _reflection = false;
            Cleanup();
            return;
        case GraphicsQuality::High: _reflection = false; break;
        // Wet ground is asked about only when a level is set, and the answer holds until the next
        // one.
        case GraphicsQuality::Ultra: _reflection = _location && _location->HasWetGround(); break;
        default: return;
    }
    // The old passes go first. Otherwise AddPass would append its commands to a filled buffer and
    // attach it a second time.
    Cleanup();
    BuildPasses();
}

void CommandBufferPixelate::RemovePass(engine::Camera* camera, std::shared_ptr<engine::CommandBuffer>& buffer,
                                       std::shared_ptr<engine::RenderTexture>& texture) {
    if (camera && buffer) {
        // Removal needs the same buffer and event that were used to add it, so the pointer is
        // reset afterwards.
        camera->RemoveCommandBuffer(engine::CameraEvent::AfterForwardAlpha, buffer);
        buffer.reset();
    }
    texture.reset();
}

void CommandBufferPixelate::BuildPasses() {
    auto* game = GameCamera.Get();
    if (!game)
        return;
    // Only the cell size and the grid counts are used here, and they do not depend on the point,
    // so any point will do.
    const auto bounds = PixelateQuad({0.0f, 0.0f}, game->PixelWidth(), game->PixelHeight());
    // A picture under 64 pixels high has no cells to copy into.
    if (!bounds)
        return;
    _cellSize = bounds->cellSize;
    AddPass(*game, _gameBuffer, _gameTexture, _screenCopyTexture, bounds->columns, bounds->rows);
    // The reflection texture takes the game camera's grid. Without a reflection camera only this
    // pass is left out.
    if (_reflection)
        if (auto* reflection = ReflectionCamera.Get())
            AddPass(*reflection, _reflectionBuffer, _reflectionTexture, _screenCopyReflTexture, bounds->columns,
                    bounds->rows);
}

void CommandBufferPixelate::AddPass(engine::Camera& camera, std::shared_ptr<engine::CommandBuffer>& buffer,
                                    std::shared_ptr<engine::RenderTexture>& texture, int temporaryId, int columns,
                                    int rows) {
    texture = std::make_shared<engine::RenderTexture>(columns, rows, false, engine::FilterMode::Point);
    if (!buffer) {
        buffer = std::make_shared<engine::CommandBuffer>();
        buffer->name = BufferName;
    }
    using Id = engine::RenderTargetIdentifier;
    buffer->GetTemporaryRT(temporaryId, -1, -1, false, engine::FilterMode::Point);
    buffer->Blit(Id::CameraTarget(), Id::Temporary(temporaryId));
    // With point filtering a texel takes one sample instead of a blend, which keeps the cells
    // hard-edged.
    buffer->Blit(Id::Temporary(temporaryId), Id::Texture(texture));
    buffer->ReleaseTemporaryRT(temporaryId);
    // Both cameras publish under one name. Binding inside the buffer makes the texture change with
    // the camera being drawn, so a camera's square has to be drawn after its own buffer has run.
    buffer->SetGlobalTexture(_pixelateTexture, Id::Texture(texture));
    camera.AddCommandBuffer(engine::CameraEvent::AfterForwardAlpha, buffer);
}

void CommandBufferPixelate::RenderObject(engine::Camera& camera, engine::RenderDevice& device) {
    if (!IsActiveAndEnabled())
        return;
    // The event is raised for cameras in general, so the address decides whether this one gets a
    // square.
    if (&camera == GameCamera.Get()) {
        DrawQuad(camera, device);
        // The buffer refills the texture on the camera's next draw, so its contents need not be
        // kept after the square is drawn.
        if (_gameTexture)
            device.DiscardContents(_gameTexture);
    } else if (_reflection && &camera == ReflectionCamera.Get()) {
        DrawQuad(camera, device);
        if (_reflectionTexture)
            device.DiscardContents(_reflectionTexture);
    }
}

void CommandBufferPixelate::DrawQuad(engine::Camera& camera, engine::RenderDevice& device) {
    auto* target = GenTransform.Get();
    if (!target || !Material)
        return;
    const engine::Vector3 screen = camera.WorldToScreenPoint(target->GetTransform().Position());
    const int width = camera.PixelWidth();
    const int height = camera.PixelHeight();
    // Worked out anew at each draw from this camera's own size, since the object and the view may
    // have moved.
    const auto bounds = PixelateQuad({screen.x, screen.y}, width, height);
    if (!bounds)
        return;
    _cellSize = bounds->cellSize;
    if (!_quad)
        _quad = std::make_shared<engine::Mesh>();
    const auto x0 = static_cast<float>(bounds->x0), x1 = static_cast<float>(bounds->x1);
    const auto y0 = static_cast<float>(bounds->y0), y1 = static_cast<float>(bounds->y1);
    _quad->Clear();
    _quad->SetVertices({{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}});
    _quad->SetUVs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    _quad->SetIndices({0, 1, 2, 0, 2, 3});

    // This runs in the middle of the camera's own rendering. Its data is swapped for a pixel-space
    // projection, so the vertices can be given in pixels, and put back for whatever is drawn next.
    const engine::CameraData previous = device.Camera();
    engine::CameraData pixels = engine::CameraData::Screen(width, height);
    pixels.pixelRect = camera.PixelRect();
    device.SetCamera(pixels);
    device.DrawMesh(_quad, engine::Matrix4(1.0f), Material, 0, 0);
    device.SetCamera(previous);
}

}  // namespace game
