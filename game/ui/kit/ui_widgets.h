#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/clip_player.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_rect.h"
#include "game/ui/kit/rect_placement.h"

namespace engine {
class EventSystem;
class Input;
class RectTransform;
}  // namespace engine

namespace game {

class ISoundPlayer;

// What the scene wires to a widget's event: callbacks run in order.
using SceneEventList = std::vector<std::function<void()>>;

// The interface sounds of scene widgets: the one installed, else the running game manager's.
ISoundPlayer* WidgetSound();
void SetWidgetSound(ISoundPlayer* sound);

// One look of a GraphicStateControl.
struct GraphicState : RectPlacement {
    std::string Name;
    std::shared_ptr<const engine::Sprite> Sprite;
    std::string SpriteMaterial;
    // Fully transparent black leaves the background's colour as it is.
    engine::Color SpriteColor{0, 0, 0, 0};
    std::string Material;  // the label's font material
    bool UseGradient = false;
    engine::Color TextColor{1, 1, 1, 1};
    std::array<engine::Color, 4> VertexGradient{};
    engine::Handle<engine::GameObject> ExtraGameObject;
    bool UseRectTransform = false;
};

// Switches one widget's background, label and layout between named looks. It applies its scene
// state when it wakes and re-applies on every SetState, raising that state's event each time.
class GraphicStateControl : public engine::Component {
public:
    engine::Label* TextMesh() const { return _text.Get(); }
    engine::Image* Background() const { return _background.Get(); }
    const std::string& Text() const;
    void SetText(std::string text);
    int State() const { return _state; }

    void SetState(int state);
    void ApplyState(const GraphicState& state);
    void ApplyState();
    std::optional<std::string> GetCurrentStateName() const;
    void GrabImage(int state);
    void GrabTextMesh(int state);
    void GrabRectTransformState(int state);

    // Scene configuration.
    void SetTextMesh(engine::Label* label) { _text = engine::Handle<engine::Label>(label); }
    void SetBackground(engine::Image* image) { _background = engine::Handle<engine::Image>(image); }
    void SetInitialState(int state) { _state = state; }
    std::vector<GraphicState>& States() { return _states; }
    std::vector<SceneEventList>& OnStateChanged() { return _onStateChanged; }

protected:
    void Awake() override;

private:
    int Clamped(int state) const;

    engine::Handle<engine::Label> _text;
    engine::Handle<engine::Image> _background;
    int _state = 0;
    std::vector<GraphicState> _states;
    std::vector<SceneEventList> _onStateChanged;
    engine::RectTransform* _rectTransform = nullptr;  // non-owning: its own
};

class ISelectable {
public:
    virtual ~ISelectable() = default;
    virtual bool Interactable() const = 0;
    virtual void SetInteractable(bool value) = 0;
    virtual engine::Event<>& Click() = 0;
};

// A pointer-driven button: click, down and up only while interactable; select and deselect always.
class ButtonControl : public GraphicStateControl,
                      public ISelectable,
                      public engine::IPointerClickHandler,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler,
                      public engine::ISelectHandler,
                      public engine::IDeselectHandler {
public:
    bool Interactable() const override { return _interactable; }
    void SetInteractable(bool value) override { _interactable = value; }
    engine::Event<>& Click() override { return _click; }
    engine::Event<> Down;
    engine::Event<> Up;
    engine::Event<> Select;
    engine::Event<> Deselect;

    void OnPointerClick(engine::PointerEventData& data) override;
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void OnSelect(engine::EventSystem& eventSystem) override;
    void OnDeselect(engine::EventSystem& eventSystem) override;

private:
    bool _interactable = true;
    engine::Event<> _click;
};

// Reacts to the clicks of the ISelectable on its own object.
class SelectableDispatcher : public engine::Component {
public:
    ISelectable* Selectable() const { return _selectable; }
    void SetSelectable(ISelectable* selectable);
    virtual void OnClick() {}

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    ISelectable* _selectable = nullptr;  // non-owning: a component of the same object
    engine::Connection _connection;
};

class SelectableAnimation : public SelectableDispatcher {
public:
    engine::ClipPlayer* Animation() const { return _animation.Get(); }
    void SetAnimation(engine::ClipPlayer* animation);
    const std::string& ClipName() const { return _clipName; }
    void SetClipName(std::string name) { _clipName = std::move(name); }
    void OnClick() override;

private:
    engine::Handle<engine::ClipPlayer> _animation;
    std::string _clipName;
};

class SelectableEvent : public SelectableDispatcher {
public:
    SceneEventList& OnClickList() { return _onClick; }
    void OnClick() override;

private:
    SceneEventList _onClick;
};

class SelectableSound : public SelectableDispatcher {
public:
    const std::string& SoundName() const { return _soundName; }
    void SetSoundName(std::string name) { _soundName = std::move(name); }
    void OnClick() override;

private:
    std::string _soundName;
};

// A click sound for the engine's ordinary button on the same object.
class ButtonSound : public engine::Component {
public:
    const std::string& SoundName() const { return _soundName; }
    void SetSoundName(std::string name) { _soundName = std::move(name); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::string _soundName;
    engine::Handle<engine::Button> _button;
    engine::Connection _connection;
};

class LayoutControl : public engine::Component {
public:
    std::vector<engine::Handle<engine::LayoutGroup>>& Layouts() { return _layouts; }
    void SetLayoutEnable(bool state);
    // Rebuilds the layout rooted at the first layout component's node.
    void ForceRebuild();

private:
    std::vector<engine::Handle<engine::LayoutGroup>> _layouts;
};

// Rebuilds its layout once at the end of the frame in which it was enabled, however often.
class LayoutForceRebuild : public engine::Component {
public:
    void StopRoutine();
    int Rebuilds() const { return _rebuilds; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override { StopRoutine(); }

private:
    engine::Routine Rebuild();

    engine::RectTransform* _rectTransform = nullptr;  // non-owning: its own
    engine::RoutineHandle _routine;
    int _rebuilds = 0;
};

// Shows the scroll bar while the view moves and fades it out once it rests.
class ScrollbarFadeout : public engine::Component {
public:
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    void SetScrollRect(engine::ScrollRect* scrollRect) { _scrollRect = engine::Handle<engine::ScrollRect>(scrollRect); }
    void SetCanvasGroup(engine::CanvasGroup* group) { _canvasGroup = engine::Handle<engine::CanvasGroup>(group); }

protected:
    void Update() override;

private:
    engine::Handle<engine::ScrollRect> _scrollRect;
    engine::Handle<engine::CanvasGroup> _canvasGroup;
    float _speed = 1.0f;
};

class SwipeControl : public engine::Component, public engine::IBeginDragHandler, public engine::IDragHandler,
                     public engine::IEndDragHandler {
public:
    float SwipeThreshold = 1.0f;
    engine::Event<engine::Vector2> Swiped;
    engine::Event<> SwipeEnded;

    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData&) override {}
    void OnEndDrag(engine::PointerEventData& data) override;
};

// Invisible, but catches pointer hits; switching its raycast target switches the component too.
class EmptyGraphic : public engine::HitArea {
public:
    void SetRaycastTargetAndEnabled(bool value) {
        SetRaycastTarget(value);
        SetEnabled(value);
    }
};

struct UIUtility {
    static bool AnyOver(const engine::Input& input) { return AnyPointerOver(input) || AnyTouchOver(input); }
    static bool AnyPointerOver(const engine::Input& input);
    static bool AnyTouchOver(const engine::Input& input);
};

}  // namespace game
