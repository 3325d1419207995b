/*
 * Small scene behaviours that do not depend on each other: sorting setup, texture scrolling,
 * switching off a subtree, turning a model by dragging, and drawing a curve. The model's pointer
 * handlers only record state and raise the tap event; the turning itself happens in Update.
 */
#include "game/ui/kit/scene_effects.h"

#include <cmath>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace game {

void SortingLayerController::OnEnable() {
    if (engine::Renderer* renderer = Renderer.Get()) {
        renderer->SetSortingLayerName(SortingLayer);
        renderer->SetSortingOrder(SortingOrder);
    }
}

engine::Vector2 TextureScroller::OffsetAt(double time, engine::Vector2 direction) {
    // The remainder is taken in double before narrowing, so precision does not fade as time grows.
    // At 2.5 s a direction of 0.5 gives 1.25 and so 0.25; -0.5 gives -0.25.
    return {static_cast<float>(std::fmod(time * direction.x, 1.0)), static_cast<float>(std::fmod(time * direction.y, 1.0))};
}

void TextureScroller::Update() {
    engine::Renderer* renderer = Renderer.Get();
    if (!renderer || !renderer->SharedMaterial()) return;
    renderer->SharedMaterial()->SetTextureOffset(TextureField, OffsetAt(Time().time, Direction));
}

void ComponentDisable::DisableObjects() {
    std::vector<engine::Component*> components;
    std::vector<engine::GameObject*> pending{&GetGameObject()};
    while (!pending.empty()) {
        engine::GameObject* object = pending.back();
        pending.pop_back();
        for (const auto& component : object->Components()) components.push_back(component.get());
        for (engine::Transform* child : object->GetTransform().Children()) pending.push_back(&child->GetGameObject());
    }
    // Switching starts only once the whole subtree is collected. This component is on the root
    // object, so it is switched off too.
    for (engine::Component* component : components) component->SetEnabled(false);
}

void HeroRotation::OnPointerDown(engine::PointerEventData& data) {
    isDrag = true;
    _clickMousePosition = _prevPos = _pointer = data.position;
    _time = Time().realtimeSinceStartup;
}

void HeroRotation::OnPointerUp(engine::PointerEventData&) {
    isDrag = false;
    // The small tolerance keeps a press of exactly TapSeconds a tap despite rounding in the
    // subtraction.
    if (Time().realtimeSinceStartup - _time <= TapSeconds + 1e-9) OnClickModel.Raise();
}

bool HeroRotation::distanceTest(float dpi) const {
    // The limit is exclusive and changes at 400 dpi: a move of (3, 4) has length 5, which fails at
    // 300 dpi and passes at 400.
    const float limit = dpi < 400.0f ? 3.0f : 8.0f;
    return glm::length(_pointer - _clickMousePosition) < limit;
}

void HeroRotation::Turn(float degrees) {
    engine::GameObject* root = Root.Get();
    if (!root) return;
    engine::Transform& t = root->GetTransform();
    t.SetLocalRotation(t.LocalRotation() * glm::angleAxis(glm::radians(degrees), engine::Vector3(0, 1, 0)));
}

void HeroRotation::Update() {
    const float dt = static_cast<float>(Time().deltaTime);
    if (isDrag) {
        // Degrees for this frame: 10 units to the right at Speed 0.5 give -5. The last value is
        // what the inertia starts from after release.
        _avrSpeed = (_prevPos.x - _pointer.x) * Speed;
        Turn(_avrSpeed);
        _prevPos = _pointer;
        return;
    }
    // Decays towards zero: with dt 0.02 a speed of 5 drops to 4.8. The cap at 1 stops a long frame
    // from overshooting into the opposite direction.
    _avrSpeed += (0.0f - _avrSpeed) * std::min(1.0f, 2.0f * dt);
    if (std::abs(_avrSpeed) > 1.0f) {
        Turn(_avrSpeed);
    } else if (engine::GameObject* root = Root.Get()) {
        engine::Transform& t = root->GetTransform();
        const engine::Quaternion rest(1, 0, 0, 0);
        // Once the spin is slow, the model eases back to its unrotated pose. glm::lerp needs a
        // factor within 0 to 1, and its result is shorter than a unit quaternion, hence the
        // normalize.
        t.SetLocalRotation(glm::normalize(glm::lerp(t.LocalRotation(), rest, std::min(1.0f, dt))));
    }
}

void GeneratePoints::GenerateLine() {
    engine::LineRenderer* line = Line.Get();
    if (!line) return;
    std::vector<engine::Vector3> points;
    points.reserve(41);
    for (int i = -20; i <= 20; ++i) {
        const float x = 1.6f * static_cast<float>(i);
        // x runs from -32 to 32, so z falls from 51.2 to 0 at the middle and rises again.
        points.push_back({x, 0.5f, x * x / 20.0f});
    }
    line->SetPositions(std::move(points));
}

}  // namespace game
