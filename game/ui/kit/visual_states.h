/*
 * Stores named sets of property values for UI targets and switches a target between them. A
 * StateInfo subclass moves the values for one target type, a StateElement holds a target handle
 * and a list of such snapshots, and a StateGroup forwards calls to several elements. An element's
 * SetState records the current index, while ApplyStateToTarget and TakeTargetToState work on a
 * chosen snapshot and leave that index alone. A snapshot's place in the list is its state number,
 * so reordering the list renumbers the states.
 */
#pragma once

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/kit/rect_placement.h"

namespace game {

// --- snapshots: the values of some properties of one kind of target, under a name

template <class T>
class StateInfo {
public:
    virtual ~StateInfo() = default;
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    // Snapshot to target, and target to snapshot.
    virtual void Apply(T& target) const = 0;
    // The subclasses here replace the values but keep the name, so a lookup by name still finds
    // the snapshot after a capture.
    virtual void Take(T& target) = 0;

private:
    std::string _name;
};

template <class T>
class StateBehaviourInfoBase : public StateInfo<T> {
public:
    bool Enable() const { return _enable; }
    void SetEnable(bool value) { _enable = value; }
    void Apply(T& target) const override { target.SetEnabled(_enable); }
    void Take(T& target) override { _enable = target.Enabled(); }

private:
    bool _enable = true;
};

// Both overrides call the base version first and then handle their own fields, and the image and
// label snapshots extend the chain in the same way. A property added to Apply needs its
// counterpart in Take, or a captured state would later restore an outdated value.
template <class T>
class StateGraphicInfoBase : public StateBehaviourInfoBase<T> {
public:
    const std::string& Material() const { return _material; }
    void SetMaterial(std::string value) { _material = std::move(value); }
    const engine::Color& Color() const { return _color; }
    void SetColor(const engine::Color& value) { _color = value; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool value) { _raycastTarget = value; }

    void Apply(T& target) const override {
        StateBehaviourInfoBase<T>::Apply(target);
        target.SetMaterial(_material);
        target.SetColor(_color);
        target.SetRaycastTarget(_raycastTarget);
    }
    void Take(T& target) override {
        StateBehaviourInfoBase<T>::Take(target);
        _material = target.Material();
        _color = target.GetColor();
        _raycastTarget = target.RaycastTarget();
    }

private:
    std::string _material;
    engine::Color _color{1, 1, 1, 1};
    bool _raycastTarget = true;
};

class StateBehaviourInfo : public StateBehaviourInfoBase<engine::Component> {};

// Only the interactable flag: a button state never switches the component off.
class StateButtonInfo : public StateBehaviourInfoBase<engine::Button> {
public:
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool value) { _interactable = value; }
    // The base version is not called, so the inherited enable flag has no effect on a button.
    void Apply(engine::Button& target) const override { target.SetInteractable(_interactable); }
    void Take(engine::Button& target) override { _interactable = target.Interactable(); }

private:
    bool _interactable = true;
};

class StateGameObjectInfo : public StateInfo<engine::GameObject> {
public:
    bool Active() const { return _active; }
    void SetActive(bool value) { _active = value; }
    void Apply(engine::GameObject& target) const override { target.SetActive(_active); }
    void Take(engine::GameObject& target) override { _active = target.ActiveSelf(); }

private:
    bool _active = true;
};

class StateGraphicInfo : public StateGraphicInfoBase<engine::Graphic> {};

class StateImageInfo : public StateGraphicInfoBase<engine::Image> {
public:
    const std::shared_ptr<const engine::Sprite>& Sprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<const engine::Sprite> value) { _sprite = std::move(value); }
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool value) { _preserveAspect = value; }
    bool FillCenter() const { return _fillCenter; }
    void SetFillCenter(bool value) { _fillCenter = value; }

    void Apply(engine::Image& target) const override;
    void Take(engine::Image& target) override;

private:
    // Shared ownership keeps the sprite alive as long as this snapshot holds it, even when no
    // target shows it.
    std::shared_ptr<const engine::Sprite> _sprite;
    bool _preserveAspect = false;
    bool _fillCenter = true;
};

// The rectangle itself is handled by the inherited RectPlacement; this class adds the rotation and
// scale kept on the transform.
class StateRectTransformInfo : public StateInfo<engine::RectTransform>, public RectPlacement {
public:
    engine::Quaternion LocalRotation{1, 0, 0, 0};
    engine::Vector3 LocalScale{1.0f};

    void Apply(engine::RectTransform& target) const override;
    void Take(engine::RectTransform& target) override;
};

class StateTextMeshInfo : public StateGraphicInfoBase<engine::Label> {
public:
    bool UseGradient() const { return _useGradient; }
    void SetUseGradient(bool value) { _useGradient = value; }
    // Top left, top right, bottom left, bottom right.
    const std::array<engine::Color, 4>& Gradient() const { return _gradient; }

    void Apply(engine::Label& target) const override;
    void Take(engine::Label& target) override;

private:
    bool _useGradient = false;
    std::array<engine::Color, 4> _gradient{};
};

// --- elements: a target and its list of named snapshots

class StateElementBase : public engine::Component {
public:
    int State() const { return _state; }
    // Clamped to 0..MaxState; applies only when the state changes.
    virtual void SetState(int value) = 0;
    virtual int MaxState() const = 0;
    // An unknown name changes nothing.
    virtual void SetState(std::string_view stateName) = 0;
    virtual int GetStateIndex(std::string_view stateName) const = 0;
    // Apply or capture without changing State; the index must lie in 0..MaxState.
    virtual void ApplyStateToTarget(int index) = 0;
    virtual void ApplyStateToTarget(std::string_view stateName) = 0;
    virtual void TakeTargetToState(int index) = 0;
    virtual void TakeTargetToState(std::string_view stateName) = 0;

protected:
    // Starts at 0 without anything having been applied, so a first SetState(0) counts as no
    // change. ApplyStateToTarget(0) writes the first snapshot regardless.
    int _state = 0;
};

// TInfo has to offer Name, Apply and Take for TTarget. Snapshots are held by value in the vector,
// so pointers from Current and GetState can be relied on only until the list changes.
template <class TTarget, class TInfo>
class StateElement : public StateElementBase {
public:
    engine::Handle<TTarget> Target() const { return _target; }
    void SetTarget(TTarget* target) { _target = engine::Handle<TTarget>(target); }
    std::vector<TInfo>& States() { return _states; }
    const std::vector<TInfo>& States() const { return _states; }
    // Null for an empty list, and also when the list was shortened through States() below the
    // recorded index.
    const TInfo* Current() const { return InRange(_state) ? &_states[static_cast<std::size_t>(_state)] : nullptr; }
    const TInfo* GetState(std::string_view stateName) const {
        const int index = GetStateIndex(stateName);
        return index < 0 ? nullptr : &_states[static_cast<std::size_t>(index)];
    }

    // An empty list gives 0, the same as a single state, and not -1, because std::clamp needs an
    // upper bound that is not below the lower one.
    int MaxState() const override { return _states.empty() ? 0 : static_cast<int>(_states.size()) - 1; }

    void SetState(int value) override {
        if (_states.empty()) {
            engine::Log::Warning("state element \"" + GetGameObject().Name() + "\" has no states to set");
            return;
        }
        // With three snapshots MaxState is 2, so 7 becomes 2 and -4 becomes 0. If that is already
        // the current state, the target is not written again, even if other code has changed it
        // since.
        const int state = std::clamp(value, 0, MaxState());
        if (state == _state) return;
        // A missing target is handled before _state moves, so the same call works once a target is
        // set instead of being dismissed as no change.
        TTarget* target = _target.Get();
        if (!target) {
            engine::Log::Warning("state element \"" + GetGameObject().Name() + "\" has no target");
            return;
        }
        _states[static_cast<std::size_t>(state)].Apply(*target);
        _state = state;
    }
    using StateElementBase::SetState;
    void SetState(std::string_view stateName) override {
        const int index = GetStateIndex(stateName);
        if (index >= 0) SetState(index);
    }

    // Searches in list order, so the first of several snapshots with the same name wins. The
    // comparison is exact, case included.
    int GetStateIndex(std::string_view stateName) const override {
        for (std::size_t i = 0; i < _states.size(); ++i)
            if (_states[i].Name() == stateName) return static_cast<int>(i);
        return -1;
    }

    // A missing target returns silently before the index is looked at, so a bad index is logged
    // only when there is a target. Unlike in SetState the index is not clamped: with three
    // snapshots, 3 is logged and nothing is applied.
    void ApplyStateToTarget(int index) override {
        TTarget* target = _target.Get();
        if (!target) return;
        if (!InRange(index)) return Misconfigured(index);
        _states[static_cast<std::size_t>(index)].Apply(*target);
    }
    void ApplyStateToTarget(std::string_view stateName) override {
        const int index = GetStateIndex(stateName);
        if (index >= 0) ApplyStateToTarget(index);
    }
    void TakeTargetToState(int index) override {
        TTarget* target = _target.Get();
        if (!target) return;
        if (!InRange(index)) return Misconfigured(index);
        _states[static_cast<std::size_t>(index)].Take(*target);
    }
    void TakeTargetToState(std::string_view stateName) override {
        const int index = GetStateIndex(stateName);
        if (index >= 0) TakeTargetToState(index);
    }

protected:
    // Swapping with an empty vector releases the memory at once, where clear() would keep the
    // capacity. Later calls find no states: MaxState gives 0 and Current gives null.
    void OnDestroy() override { std::vector<TInfo>().swap(_states); }

private:
    bool InRange(int index) const { return index >= 0 && static_cast<std::size_t>(index) < _states.size(); }
    void Misconfigured(int index) const {
        engine::Log::Warning("state element \"" + GetGameObject().Name() + "\" has no state " + std::to_string(index));
    }

    engine::Handle<TTarget> _target;
    std::vector<TInfo> _states;
};

// These classes each bind one target type to its snapshot type and inherit all their behaviour. A
// class of its own makes each pair a distinct component type.
class StateBehaviour : public StateElement<engine::Component, StateBehaviourInfo> {};
class StateButton : public StateElement<engine::Button, StateButtonInfo> {};
class StateGameObject : public StateElement<engine::GameObject, StateGameObjectInfo> {};
class StateGraphic : public StateElement<engine::Graphic, StateGraphicInfo> {};
class StateImage : public StateElement<engine::Image, StateImageInfo> {};
class StateRectTransform : public StateElement<engine::RectTransform, StateRectTransformInfo> {};
class StateTextMesh : public StateElement<engine::Label, StateTextMeshInfo> {};

// Switches several elements together; absent (destroyed or never set) entries are skipped and logged.
class StateGroup : public StateElementBase {
public:
    std::vector<engine::Handle<StateElementBase>>& Elements() { return _elements; }

    int MaxState() const override;
    void SetState(int value) override;
    using StateElementBase::SetState;
    void SetState(std::string_view stateName) override;
    // A group has no names of its own.
    int GetStateIndex(std::string_view) const override { return -1; }
    void ApplyStateToTarget(int index) override;
    void ApplyStateToTarget(std::string_view stateName) override;
    void TakeTargetToState(int index) override;
    void TakeTargetToState(std::string_view stateName) override;

private:
    template <class F>
    void ForEach(F&& f);

    std::vector<engine::Handle<StateElementBase>> _elements;
};

}  // namespace game
