#pragma once

#include <string>

#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/render/scene/line_renderer.h"
#include "engine/render/scene/renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/event_handlers.h"

namespace engine {
class Input;
}

namespace game {

class SortingLayerController : public engine::Component {
public:
    engine::Handle<engine::Renderer> Renderer;
    std::string SortingLayer = "Default";
    int SortingOrder = 0;

protected:
    void OnEnable() override;
};

// Scrolls a texture of the renderer's shared material by Direction texture units a second.
class TextureScroller : public engine::Component {
public:
    engine::Handle<engine::Renderer> Renderer;
    std::string TextureField = "_MainTex";
    engine::Vector2 Direction{0.0f};

    // The offset at a time since start: each component's remainder of 1, keeping its sign.
    static engine::Vector2 OffsetAt(double time, engine::Vector2 direction);

protected:
    // The offset is a function of the time alone, so the frame step gives what a physics step would.
    void Update() override;
};

// Hides its own object on its first frame; DisableObjects switches off everything beneath it.
class ComponentDisable : public engine::Component {
public:
    void DisableObjects();

protected:
    void Start() override { GetGameObject().SetActive(false); }
};

// Turns a model by dragging, with inertia; a short press counts as a tap on the model.
class HeroRotation : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler,
                     public engine::IDragHandler {
public:
    static constexpr double TapSeconds = 0.15;

    engine::Handle<engine::GameObject> Root;
    float Speed = 0.5f;
    engine::Event<> OnClickModel;

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override { _pointer = data.position; }
    // Whether the pointer is still near where it pressed.
    bool distanceTest(float dpi) const;
    float AverageSpeed() const { return _avrSpeed; }

protected:
    void Update() override;

private:
    void Turn(float degrees);

    engine::Vector2 _prevPos{0.0f};
    engine::Vector2 _pointer{0.0f};
    float _avrSpeed = 0.0f;
    bool isDrag = false;
    // Seconds of the monotonic frame clock at the press: wall-clock changes never make or break a tap.
    double _time = 0.0;
    engine::Vector2 _clickMousePosition{0.0f};
};

// A parabola of 41 points for a line renderer.
class GeneratePoints : public engine::Component {
public:
    engine::Handle<engine::LineRenderer> Line;
    void GenerateLine();
};

}  // namespace game
