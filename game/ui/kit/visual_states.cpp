/*
 * Copies values between live UI components and snapshots, and passes a group's calls on to its
 * elements. Apply writes the stored values to the target and Take reads the same set back, with
 * the shared part left to a base class. The group's calls reach its elements through ForEach, in
 * list order.
 */
#include "game/ui/kit/visual_states.h"

#include "engine/scene/transform.h"

namespace game {

void StateImageInfo::Apply(engine::Image& target) const {
    StateGraphicInfoBase::Apply(target);
    target.SetSprite(_sprite);
    target.SetPreserveAspect(_preserveAspect);
    target.SetFillCenter(_fillCenter);
}

void StateImageInfo::Take(engine::Image& target) {
    StateGraphicInfoBase::Take(target);
    _sprite = target.GetSprite();
    _preserveAspect = target.PreserveAspect();
    _fillCenter = target.FillCenter();
}

void StateRectTransformInfo::Apply(engine::RectTransform& target) const {
    PlaceRect(target);
    target.GetTransform().SetLocalRotation(LocalRotation);
    target.GetTransform().SetLocalScale(LocalScale);
}

void StateRectTransformInfo::Take(engine::RectTransform& target) {
    TakeRect(target);
    LocalRotation = target.GetTransform().LocalRotation();
    LocalScale = target.GetTransform().LocalScale();
}

void StateTextMeshInfo::Apply(engine::Label& target) const {
    StateGraphicInfoBase::Apply(target);
    target.SetGradient(_useGradient, _gradient);
}

// The four colours are captured even while the gradient is off, so a later SetUseGradient(true) on
// this snapshot has them ready to apply.
void StateTextMeshInfo::Take(engine::Label& target) {
    StateGraphicInfoBase::Take(target);
    _useGradient = target.GradientEnabled();
    _gradient = target.GradientColors();
}

template <class F>
void StateGroup::ForEach(F&& f) {
    // A copy: an element's apply may change the scene, and with it this list.
    const auto elements = _elements;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (StateElementBase* element = elements[i].Get())
            f(*element);
        else
            engine::Log::Warning("state group \"" + GetGameObject().Name() + "\" has no element at " + std::to_string(i));
    }
}

// The longest element decides, and an empty group gives 0. With elements of two and four states
// the result is 3, and SetState(3) then puts the shorter element at 1 through its own clamp.
int StateGroup::MaxState() const {
    int max = 0;
    for (const auto& element : _elements)
        if (const StateElementBase* present = element.Get()) max = std::max(max, present->MaxState());
    return max;
}

// _state moves after the loop, so State() still gives the old index while the elements are being
// switched.
void StateGroup::SetState(int value) {
    const int state = std::clamp(value, 0, MaxState());
    if (state == _state) return;
    ForEach([state](StateElementBase& element) { element.SetState(state); });
    _state = state;
}

void StateGroup::SetState(std::string_view stateName) {
    ForEach([stateName](StateElementBase& element) { element.SetState(stateName); });
}

// The index is passed on unclamped, so an element too short for it changes nothing while longer
// ones apply it.
void StateGroup::ApplyStateToTarget(int index) {
    ForEach([index](StateElementBase& element) { element.ApplyStateToTarget(index); });
}

void StateGroup::ApplyStateToTarget(std::string_view stateName) {
    ForEach([stateName](StateElementBase& element) { element.ApplyStateToTarget(stateName); });
}

void StateGroup::TakeTargetToState(int index) {
    ForEach([index](StateElementBase& element) { element.TakeTargetToState(index); });
}

void StateGroup::TakeTargetToState(std::string_view stateName) {
    ForEach([stateName](StateElementBase& element) { element.TakeTargetToState(stateName); });
}

}  // namespace game
