/*
 * Fits a root canvas to the screen and lists its graphics for drawing. The canvas setters end in
 * Refresh, which takes the scale from a CanvasScaler on the same object if there is one, then sets
 * the rectangle's size, position, rotation and scale. The scaler's setters reach the same Refresh
 * through Apply. Nested and world-space canvases keep the placement they have.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace engine {

void Canvas::SetRenderMode(RenderMode mode) {
    _renderMode = mode;
    Refresh();
}

void Canvas::SetPlaneDistance(float distance) {
    _planeDistance = distance;
    Refresh();
}

void Canvas::SetWorldCamera(std::optional<UiCamera> camera) {
    _camera = std::move(camera);
    Refresh();
}

// A nested canvas answers with the outermost one's camera. The pointer leads into that canvas's
// own optional, so don't keep it across a SetWorldCamera call.
const UiCamera* Canvas::EventCamera() const {
    const Canvas* root = this;
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (const auto* c = t->GetGameObject().GetComponent<Canvas>()) root = c;
    if (root->_renderMode == RenderMode::ScreenSpaceOverlay || !root->_camera) return nullptr;
    return &*root->_camera;
}

void Canvas::SetScreenSize(Vector2Int size) {
    _screenSize = size;
    Refresh();
}

void Canvas::SetScaleFactor(float factor) {
    _scaleFactor = factor;
    Refresh();
}

// The input is not owned and must outlive its use here. Null stops the following and keeps the
// last size.
void Canvas::FollowScreen(const Input* input) {
    _screen = input;
    Update();
}

void Canvas::Update() {
    if (!_screen) return;
    const Vector2Int size(_screen->ScreenWidth(), _screen->ScreenHeight());
    // Comparing first spares a new layout in frames where the screen kept its size.
    if (size != _screenSize) SetScreenSize(size);
}

bool Canvas::IsRootCanvas() const {
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (t->GetGameObject().GetComponent<Canvas>()) return false;
    return true;
}

Canvas& Canvas::RootCanvas() {
    Canvas* root = this;
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (auto* c = t->GetGameObject().GetComponent<Canvas>()) root = c;
    return *root;
}

void Canvas::Refresh() {
    if (!IsRootCanvas() || _renderMode == RenderMode::WorldSpace) return;
    // With a scaler present, its result overwrites a factor given to SetScaleFactor.
    if (const auto* scaler = GetGameObject().GetComponent<CanvasScaler>())
        _scaleFactor = scaler->ComputeScaleFactor(_screenSize);
    if (_scaleFactor <= 0) _scaleFactor = 1.0f;
    const Vector2 screen(static_cast<float>(_screenSize.x), static_cast<float>(_screenSize.y));
    RectTransform& rect = Rect();
    rect.SetAnchors(Vector2(0.0f), Vector2(0.0f));
    rect.SetPivot(Vector2(0.5f));
    // At 1920x1080 and factor 2 the rectangle is 960x540; in overlay mode the scale of 2 set at
    // the end spreads it over the full screen again.
    rect.SetSizeDelta(screen / _scaleFactor);
    Transform& transform = GetTransform();
    if (_renderMode == RenderMode::ScreenSpaceCamera && _camera && _screenSize.x > 0 && _screenSize.y > 0) {
        const auto at = [&](float x, float y) {
            return _camera->camera.ScreenToWorld(Vector3(x, y, _planeDistance), _camera->targetSize);
        };
        const Vector3 center = at(screen.x * 0.5f, screen.y * 0.5f);
        const Vector3 right = at(screen.x, screen.y * 0.5f) - center;
        const Vector3 up = at(screen.x * 0.5f, screen.y) - center;
        // World units per canvas unit. If half of a 1600 pixel width spans 8 world units, a pixel
        // is 0.01; at factor 2 the unit is 0.02, and the 800 wide rectangle covers all 16.
        const float unit = glm::length(right) / (screen.x * 0.5f) * _scaleFactor;
        const Vector3 r = glm::normalize(right), u = glm::normalize(up);
        transform.SetPosition(center);
        transform.SetRotation(glm::quat_cast(glm::mat3(r, u, glm::cross(r, u))));
        transform.SetLocalScale(Vector3(unit));
        return;
    }
    transform.SetPosition(Vector3(screen * 0.5f, 0.0f));
    // Resets the turn that an earlier camera placement may have left. Camera mode without a camera
    // or a screen size ends up here too.
    transform.SetRotation(Quaternion(1, 0, 0, 0));
    transform.SetLocalScale(Vector3(_scaleFactor));
}

namespace {

// Depth first, a parent's graphics ahead of its children's. An inactive object leaves out its
// whole subtree, a disabled graphic only itself.
void Collect(const GameObject& object, std::vector<Graphic*>& into) {
    if (!object.ActiveInHierarchy()) return;
    for (Graphic* g : object.GetComponents<Graphic>())
        if (g->Enabled()) into.push_back(g);
    for (const Transform* child : object.GetTransform().Children()) Collect(child->GetGameObject(), into);
}

}  // namespace

std::vector<Graphic*> Canvas::GraphicsInOrder() const {
    std::vector<Graphic*> result;
    Collect(GetGameObject(), result);
    return result;
}

std::vector<DrawItem> Canvas::BuildDrawList() const {
    std::vector<DrawItem> items;
    for (const Graphic* g : GraphicsInOrder()) g->Populate(items, CanvasGroup::EffectiveAlpha(g->GetGameObject()));
    return items;
}

void CanvasScaler::SetScaleMode(ScaleMode mode) {
    _mode = mode;
    Apply();
}

void CanvasScaler::SetReferenceResolution(Vector2 resolution) {
    _referenceResolution = resolution;
    Apply();
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
    _match = match;
    Apply();
}

void CanvasScaler::SetConstantScaleFactor(float factor) {
    _constantScale = factor;
    Apply();
}

float CanvasScaler::ComputeScaleFactor(Vector2Int screenSize) const {
    if (_mode == ScaleMode::ConstantPixelSize) return _constantScale;
    if (_referenceResolution.x <= 0 || _referenceResolution.y <= 0 || screenSize.x <= 0 || screenSize.y <= 0)
        return 1.0f;
    const float logWidth = std::log2(static_cast<float>(screenSize.x) / _referenceResolution.x);
    const float logHeight = std::log2(static_cast<float>(screenSize.y) / _referenceResolution.y);
    // Blending logarithms weighs doubling and halving equally: a width ratio of 2 and a height
    // ratio of 0.5 at match 0.5 give 1, where a plain average would give 1.25.
    return std::exp2(logWidth + (logHeight - logWidth) * _match);
}

void CanvasScaler::Apply() {
    if (auto* canvas = GetGameObject().GetComponent<Canvas>()) canvas->Refresh();
}

}  // namespace engine
