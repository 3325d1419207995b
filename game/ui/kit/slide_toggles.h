#pragma once

#include <memory>

#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/ui/event_handlers.h"
#include "game/ui/kit/controller_base.h"

namespace engine {
class Image;
class Label;
class LocalizedText;
class RectTransform;
struct Sprite;
}  // namespace engine

namespace game {

enum class GraphicsQuality;

// What the slide switches share: a knob moved by the pointer's x, a label with its term binding, and
// presses that start a drag at once (no drag threshold for the gesture).
class SlideSwitchBase : public ControllerBase,
                        public engine::IInitializePotentialDragHandler,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler,
                        public engine::IPointerClickHandler {
public:
    // Provided by the scene; non-owning children of the switch.
    engine::RectTransform* ToggletTransform = nullptr;
    engine::Label* ToggleLabel = nullptr;
    engine::LocalizedText* ToggleLabelLocalize = nullptr;

    void OnInitializePotentialDrag(engine::PointerEventData& data) override;

protected:
    // The pointer's x movement since the last position, which becomes the last position.
    float TakePointerDeltaX(const engine::PointerEventData& data);

private:
    engine::Vector2 _beginDragPoint{0.0f};
};

// A slide switch with three positions, one per graphics quality. The knob follows a drag and shows
// the level under it; the level is chosen, and reported, only when the drag ends or on a click.
// Positions are compared on the knob's anchored x.
class TripleStateToggleController : public SlideSwitchBase {
public:
    static constexpr const char* LowTerm = "ui_settings_dialog_graphics_low";
    static constexpr const char* HighTerm = "ui_settings_dialog_graphics_high";
    static constexpr const char* UltraTerm = "ui_settings_dialog_graphics_ultra";

    // Provided by the scene.
    engine::Color MinColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color MidColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color MaxColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Image* ToggleBackground = nullptr;
    std::shared_ptr<const engine::Sprite> MinBack;
    std::shared_ptr<const engine::Sprite> MidBack;
    std::shared_ptr<const engine::Sprite> MaxBack;
    engine::Vector2 MinPos{0.0f};
    engine::Vector2 MidPos{0.0f};
    engine::Vector2 MaxPos{0.0f};

    // Raised with the new level when a drag or click settles on another one.
    engine::Event<GraphicsQuality> ChangeState;

    // Places the knob and its look without raising ChangeState.
    void Init(GraphicsQuality state);
    void SetToggleState(GraphicsQuality state);
    GraphicsQuality CurrentState() const { return _currentState; }
    void SetCurrentState(GraphicsQuality state) { _currentState = state; }
    // The level of a knob position: a position exactly halfway goes to the outer level.
    GraphicsQuality LevelAt(float x) const;
    bool IsDragged() const { return _isDragged; }
    void Dispose() override;

    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;
    void OnPointerClick(engine::PointerEventData& data) override;

private:
    void CallChanged();
    void SetLook(GraphicsQuality state);
    void MoveKnobTo(float x);

    GraphicsQuality _currentState{};
    bool _isDragged = false;
};

// A two-position slide switch: a click flips it, a drag past the middle flips it when it ends.
class ToggleController : public SlideSwitchBase {
public:
    static constexpr const char* OnTerm = "ui_settings_dialog_toggle_on";
    static constexpr const char* OffTerm = "ui_settings_dialog_toggle_off";

    // Provided by the scene.
    engine::Vector2 OnPos{0.0f};
    engine::Vector2 OffPos{0.0f};

    engine::Event<bool> ChangeState;

    void Init(bool state);
    bool CurrentState() const { return _currentState; }
    void SetCurrentState(bool state) { _currentState = state; }
    void Dispose() override;

    void OnInitializePotentialDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;
    void OnPointerClick(engine::PointerEventData& data) override;

private:
    void SetLook(bool state);
    void ShowTerm(bool state);
    void Flip();

    bool _currentState = false;
    bool _dragResult = false;
};

}  // namespace game
