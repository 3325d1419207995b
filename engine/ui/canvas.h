#pragma once

#include <optional>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/ui/draw_item.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Graphic;
class Input;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// The root of a UI tree. A screen-space canvas covers the screen: its rect is the screen size divided
// by the scale factor. An overlay canvas's world space is the screen's pixel space; a camera canvas is
// placed PlaneDistance in front of its camera; a world canvas stays where its transform puts it.
class Canvas : public Component {
public:
    RenderMode GetRenderMode() const { return _renderMode; }
    void SetRenderMode(RenderMode mode);
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    float PlaneDistance() const { return _planeDistance; }
    void SetPlaneDistance(float distance);
    // The camera of a camera or world canvas; none for overlay.
    const std::optional<UiCamera>& WorldCamera() const { return _camera; }
    void SetWorldCamera(std::optional<UiCamera> camera);
    // What the event system converts screen points with: null for overlay and camera-less canvases.
    const UiCamera* EventCamera() const;

    Vector2Int ScreenSize() const { return _screenSize; }
    void SetScreenSize(Vector2Int size);
    float ScaleFactor() const { return _scaleFactor; }
    // Screen pixels per canvas unit; a scaler on the canvas overrides it when the screen changes.
    void SetScaleFactor(float factor);
    // A canvas with no canvas above it.
    bool IsRootCanvas() const;
    Canvas& RootCanvas();

    RectTransform& Rect() const { return RectTransform::Of(GetGameObject()); }
    // Its active, enabled graphics in drawing order (back to front), nested canvases included.
    std::vector<Graphic*> GraphicsInOrder() const;
    // What the renderer draws, back to front.
    std::vector<DrawItem> BuildDrawList() const;

    // Lays the canvas out again for its screen, scaler and camera.
    void Refresh();
    // Takes the screen size from the input each frame (non-owning; the input outlives the canvas).
    void FollowScreen(const Input* input);

protected:
    void Awake() override { Refresh(); }
    void Update() override;

private:
    RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
    int _sortingOrder = 0;
    float _planeDistance = 100.0f;
    std::optional<UiCamera> _camera;
    Vector2Int _screenSize{1280, 720};
    float _scaleFactor = 1.0f;
    const Input* _screen = nullptr;
};

// Scales a screen-space canvas with the screen: the reference resolution is what the layout was made
// for, and the match blends between fitting the width (0) and the height (1), logarithmically.
class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode GetScaleMode() const { return _mode; }
    void SetScaleMode(ScaleMode mode);
    Vector2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vector2 resolution);
    float MatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float match);
    float ConstantScaleFactor() const { return _constantScale; }
    void SetConstantScaleFactor(float factor);

    float ComputeScaleFactor(Vector2Int screenSize) const;

protected:
    void Awake() override { Apply(); }

private:
    void Apply();

    ScaleMode _mode = ScaleMode::ScaleWithScreenSize;
    Vector2 _referenceResolution{800.0f, 600.0f};
    float _match = 0.0f;
    float _constantScale = 1.0f;
};

}  // namespace engine
