/*
 * Runs the behaviour of scene widgets: switching looks, passing on clicks, playing sounds,
 * rebuilding layouts, fading a scroll bar and reporting swipes. A pointer click on an interactable
 * ButtonControl raises its click event, which reaches a SelectableDispatcher's virtual OnClick
 * through the subscription made in SetSelectable. Click sounds go through WidgetSound, the one
 * piece of state shared across widgets. Subscriptions capture the component itself, so OnDestroy
 * drops them.
 */
#include "game/ui/kit/ui_widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/clip_player.h"
#include "engine/ui/event_system.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "game/shell/game_manager.h"
#include "game/ui/ui_game_manager.h"

namespace game {

namespace {

// Non-owning: the player must outlive its use here, or be cleared with SetWidgetSound(nullptr),
// which brings back the game manager's.
ISoundPlayer* installedSound = nullptr;

// Walks the live list, so a callback must not add to or remove from it. Empty entries are skipped
// because calling an empty std::function throws.
void RaiseAll(const SceneEventList& list) {
    for (const auto& callback : list)
        if (callback) callback();
}

}  // namespace

ISoundPlayer* WidgetSound() {
    if (installedSound) return installedSound;
    GameManager* manager = GameManager::Instance();
    return manager ? manager->Sound() : nullptr;
}

void SetWidgetSound(ISoundPlayer* sound) { installedSound = sound; }

// --- GraphicStateControl

const std::string& GraphicStateControl::Text() const {
    // Static, so the returned reference stays valid when there is no label.
    static const std::string none;
    const engine::Label* label = _text.Get();
    return label ? label->Text() : none;
}

void GraphicStateControl::SetText(std::string text) {
    if (engine::Label* label = _text.Get()) label->SetText(std::move(text));
}

void GraphicStateControl::Awake() {
    // Must come before SetState, which places the rect only once this pointer is set.
    _rectTransform = &engine::RectTransform::Of(GetGameObject());
    SetState(_state);
}

// Needs at least one state: with none the upper bound would be -1, below the lower one, which
// std::clamp does not allow. With three states, 7 becomes 2 and -1 becomes 0.
int GraphicStateControl::Clamped(int state) const {
    return std::clamp(state, 0, static_cast<int>(_states.size()) - 1);
}

void GraphicStateControl::SetState(int state) {
    if (_states.empty()) return;
    _state = Clamped(state);
    ApplyState(_states[static_cast<std::size_t>(_state)]);
    // Events match states by index, and the list may be shorter; a state beyond its end raises
    // nothing.
    if (static_cast<std::size_t>(_state) < _onStateChanged.size()) RaiseAll(_onStateChanged[static_cast<std::size_t>(_state)]);
}

void GraphicStateControl::ApplyState(const GraphicState& s) {
    if (engine::Image* background = _background.Get()) {
        background->SetSprite(s.Sprite);
        if (!s.SpriteMaterial.empty()) background->SetMaterial(s.SpriteMaterial);
        const engine::Color& c = s.SpriteColor;
        // One non-zero channel is enough to apply the colour, so transparent white (1, 1, 1, 0)
        // does hide the background.
        if (c.r != 0.0f || c.g != 0.0f || c.b != 0.0f || c.a != 0.0f) background->SetColor(c);
    }
    if (engine::Label* label = _text.Get()) {
        if (!s.Material.empty()) label->SetMaterial(s.Material);
        label->SetColor(s.TextColor);
        label->SetGradient(s.UseGradient, s.VertexGradient);
    }
    // A copy: activating an object may run scene code that changes the list.
    const auto states = _states;
    // Switching everything off before switching one on matters when two states share an extra
    // object: the reverse order would leave it inactive.
    for (const GraphicState& other : states)
        if (engine::GameObject* extra = other.ExtraGameObject.Get()) extra->SetActive(false);
    if (engine::GameObject* extra = s.ExtraGameObject.Get()) extra->SetActive(true);
    if (s.UseRectTransform && _rectTransform) s.PlaceRect(*_rectTransform);
}

void GraphicStateControl::ApplyState() {
    if (!_states.empty()) SetState(_state);
}

std::optional<std::string> GraphicStateControl::GetCurrentStateName() const {
    if (_states.empty()) return std::nullopt;
    // Clamped again because SetInitialState stores its index unchecked.
    return _states[static_cast<std::size_t>(Clamped(_state))].Name;
}

// The reverse of ApplyState for the background. The index is clamped, so with three states a grab
// into 9 overwrites state 2.
void GraphicStateControl::GrabImage(int state) {
    const engine::Image* background = _background.Get();
    if (_states.empty() || !background) return;
    GraphicState& s = _states[static_cast<std::size_t>(Clamped(state))];
    s.Sprite = background->GetSprite();
    s.SpriteMaterial = background->Material();
    s.SpriteColor = background->GetColor();
}

void GraphicStateControl::GrabTextMesh(int state) {
    const engine::Label* label = _text.Get();
    if (_states.empty() || !label) return;
    GraphicState& s = _states[static_cast<std::size_t>(Clamped(state))];
    s.Material = label->Material();
    s.UseGradient = label->GradientEnabled();
    s.TextColor = label->GetColor();
    s.VertexGradient = label->GradientColors();
}

void GraphicStateControl::GrabRectTransformState(int state) {
    if (_states.empty() || !_rectTransform) return;
    // UseRectTransform is not changed here, so the captured placement takes effect only if that
    // flag is set.
    _states[static_cast<std::size_t>(Clamped(state))].TakeRect(*_rectTransform);
}

// --- ButtonControl

void ButtonControl::OnPointerClick(engine::PointerEventData&) {
    if (_interactable) _click.Raise();
}

void ButtonControl::OnPointerDown(engine::PointerEventData& data) {
    if (!_interactable) return;
    // Selection comes first, so Down's listeners run after this object has been made the selected
    // one.
    if (data.eventSystem) data.eventSystem->SetSelectedGameObject(&GetGameObject());
    Down.Raise();
}

void ButtonControl::OnPointerUp(engine::PointerEventData&) {
    if (_interactable) Up.Raise();
}

void ButtonControl::OnSelect(engine::EventSystem&) { Select.Raise(); }

void ButtonControl::OnDeselect(engine::EventSystem&) { Deselect.Raise(); }

// --- dispatchers

void SelectableDispatcher::Awake() {
    // The first component that implements ISelectable wins; with none, the dispatcher stays idle
    // until SetSelectable is called.
    for (const auto& component : GetGameObject().Components())
        if (auto* selectable = dynamic_cast<ISelectable*>(component.get())) {
            SetSelectable(selectable);
            return;
        }
}

void SelectableDispatcher::SetSelectable(ISelectable* selectable) {
    // Dropping the old subscription first keeps a replaced selectable from still triggering
    // OnClick; null just disconnects.
    _connection.Disconnect();
    _selectable = selectable;
    if (_selectable) _connection = _selectable->Click().Subscribe([this] { OnClick(); });
}

void SelectableDispatcher::OnDestroy() {
    _connection.Disconnect();
    _selectable = nullptr;
}

void SelectableAnimation::SetAnimation(engine::ClipPlayer* animation) {
    _animation = engine::Handle<engine::ClipPlayer>(animation);
}

void SelectableAnimation::OnClick() {
    if (engine::ClipPlayer* animation = _animation.Get()) animation->Play(_clipName);
}

void SelectableEvent::OnClick() { RaiseAll(_onClick); }

void SelectableSound::OnClick() {
    if (ISoundPlayer* sound = WidgetSound()) sound->PlaySound(_soundName);
}

void ButtonSound::Awake() {
    _button = engine::Handle<engine::Button>(GetGameObject().GetComponent<engine::Button>());
    if (engine::Button* button = _button.Get())
        _connection = button->OnClick.Subscribe([this] {
            // The name and player are looked up at the click, so later changes to either take
            // effect.
            if (ISoundPlayer* sound = WidgetSound()) sound->PlaySound(_soundName);
        });
}

void ButtonSound::OnDestroy() { _connection.Disconnect(); }

// --- layout

void LayoutControl::SetLayoutEnable(bool state) {
    for (const auto& layout : _layouts)
        if (engine::LayoutGroup* group = layout.Get()) group->SetEnabled(state);
}

void LayoutControl::ForceRebuild() {
    if (_layouts.empty()) return;
    // Only the first entry counts: if its handle is empty, nothing is rebuilt, even when later
    // ones are valid.
    if (engine::LayoutGroup* first = _layouts.front().Get())
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(engine::RectTransform::Of(first->GetGameObject()));
}

void LayoutForceRebuild::Awake() { _rectTransform = &engine::RectTransform::Of(GetGameObject()); }

void LayoutForceRebuild::OnEnable() {
    // Cancels a rebuild still pending from an earlier enable, so that two enables in one frame
    // lead to one rebuild.
    StopRoutine();
    _routine = StartRoutine(Rebuild());
}

void LayoutForceRebuild::StopRoutine() {
    // Qualified because this class's own StopRoutine hides the base method of that name.
    if (_routine) engine::Component::StopRoutine(_routine);
    _routine = {};
}

engine::Routine LayoutForceRebuild::Rebuild() {
    // Waiting lets the rebuild take in layout changes made during the rest of the frame.
    co_await engine::EndOfFrame();
    if (_rectTransform) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*_rectTransform);
    ++_rebuilds;
    _routine = {};
}

// --- scroll bar, swipe, pointer queries

void ScrollbarFadeout::Update() {
    engine::ScrollRect* scroll = _scrollRect.Get();
    engine::CanvasGroup* group = _canvasGroup.Get();
    if (!scroll || !group) return;
    if (scroll->Velocity() != engine::Vector2(0.0f)) {
        group->SetAlpha(1.0f);
    } else if (group->Alpha() > 0.0f) {
        // Speed is opacity lost per second: at 2, a full fade takes half a second. The max stops
        // the last step at 0.
        group->SetAlpha(std::max(0.0f, group->Alpha() - static_cast<float>(Time().deltaTime) * _speed));
    }
}

void SwipeControl::OnBeginDrag(engine::PointerEventData& data) {
    // The length must exceed the threshold: at 1, a delta of (1, 0) is no swipe, but (1, 1), about
    // 1.41 long, is.
    if (glm::length(data.delta) > SwipeThreshold) Swiped.Raise(data.delta);
}

// Raised after any drag, including one too short to have raised Swiped.
void SwipeControl::OnEndDrag(engine::PointerEventData&) { SwipeEnded.Raise(); }

bool UIUtility::AnyPointerOver(const engine::Input& input) {
    return input.IsPointerOverUi(engine::Input::MousePointerId);
}

bool UIUtility::AnyTouchOver(const engine::Input& input) {
    return std::any_of(input.Touches().begin(), input.Touches().end(),
                       [&](const engine::Touch& touch) { return input.IsPointerOverUi(touch.fingerId); });
}

}  // namespace game
