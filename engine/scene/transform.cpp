/*
 * Computes world poses from local ones on demand and keeps them until something above them
 * changes. Readers such as Position and WorldMatrix recurse up through _parent, fill in the
 * missing value and set its bit in _cached. World-space setters convert into the parent's space,
 * store a local value and call Moved, which clears the kept values of the subtree and then
 * notifies observers. SetParent and DetachFromParent keep the lists of children and the
 * _observedBelow counts of the ancestors in step.
 */
#include "engine/scene/transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/base/errors.h"
#include "engine/scene/game_object.h"

namespace engine {

Transform::~Transform() {
    // Observers outliving their transform (held past their object) must not reach back into it.
    while (_observers) {
        TransformObserver* o = _observers;
        _observers = o->_next;
        o->_watched = nullptr;
        o->_next = nullptr;
    }
}

void Transform::AddObserver(TransformObserver& observer) {
    if (observer._watched == this) return;
    if (observer._watched) observer._watched->RemoveObserver(observer);
    observer._watched = this;
    observer._next = _observers;
    _observers = &observer;
    CountObservers(1);
}

// Does nothing for an observer that watches another transform or none, so the count drops once per
// AddObserver. The link variable points at the pointer leading to the current entry, which lets
// the head be unlinked like any other.
void Transform::RemoveObserver(TransformObserver& observer) {
    if (observer._watched != this) return;
    for (TransformObserver** link = &_observers; *link; link = &(*link)->_next)
        if (*link == &observer) {
            *link = observer._next;
            break;
        }
    observer._watched = nullptr;
    observer._next = nullptr;
    CountObservers(-1);
}

void Transform::CountObservers(std::int64_t delta) {
    for (Transform* t = this; t; t = t->_parent) t->_observedBelow += delta;
}

// Each o->_next is read after the callback, so OnTransformMoved must not change this observer list
// or the children being walked.
void Transform::NotifySubtree() {
    for (TransformObserver* o = _observers; o; o = o->_next) o->OnTransformMoved();
    for (Transform* child : _children)
        if (child->_observedBelow > 0) child->NotifySubtree();
}

void Transform::ForgetWorldPose() {
    _cached = 0;
    for (Transform* child : _children)
        if (child->_cached != 0) child->ForgetWorldPose();
}

// Scales first, then rotates, then translates: with position (1,0,0), no rotation and scale 2, the
// point (3,0,0) becomes (7,0,0).
Matrix4 Transform::LocalMatrix() const {
    Matrix4 m = glm::translate(Matrix4(1.0f), _localPosition);
    m *= glm::mat4_cast(_localRotation);
    return glm::scale(m, _localScale);
}

const Matrix4& Transform::WorldMatrix() const {
    if (!(_cached & CachedMatrix)) {
        // The parent's matrix is brought up to date before this bit is set; ForgetWorldPose relies
        // on that order when it skips a child with no bits.
        _worldMatrix = _parent ? _parent->WorldMatrix() * LocalMatrix() : LocalMatrix();
        _cached |= CachedMatrix;
    }
    return _worldMatrix;
}

const Matrix4& Transform::InverseWorldMatrix() const {
    if (!(_cached & CachedInverse)) {
        _inverseWorldMatrix = glm::inverse(WorldMatrix());
        _cached |= CachedInverse;
    }
    return _inverseWorldMatrix;
}

Matrix4 Transform::LocalToWorldMatrix() const { return WorldMatrix(); }

Matrix4 Transform::WorldToLocalMatrix() const { return InverseWorldMatrix(); }

Vector3 Transform::Position() const {
    if (!_parent) return _localPosition;
    if (!(_cached & CachedPosition)) {
        _worldPosition = _parent->TransformPoint(_localPosition);
        _cached |= CachedPosition;
    }
    return _worldPosition;
}

Quaternion Transform::Rotation() const {
    if (!_parent) return _localRotation;
    if (!(_cached & CachedRotation)) {
        _worldRotation = glm::normalize(_parent->Rotation() * _localRotation);
        _cached |= CachedRotation;
    }
    return _worldRotation;
}

Vector3 Transform::LossyScale() const {
    if (!_parent) return _localScale;
    if (!(_cached & CachedScale)) {
        // A product per axis that leaves rotation out, so skew from a rotated child under an
        // unevenly scaled parent does not show.
        _lossyScale = _parent->LossyScale() * _localScale;
        _cached |= CachedScale;
    }
    return _lossyScale;
}

// Only the parent's pose enters the conversion: under an unrotated parent at (10,0,0) with scale
// 2, the world position (12,0,0) is stored as local (1,0,0).
void Transform::SetPosition(const Vector3& value) {
    _localPosition = _parent ? _parent->InverseTransformPoint(value) : value;
    Moved();
}

void Transform::SetRotation(const Quaternion& value) {
    const Quaternion normalized = glm::normalize(value);
    _localRotation = _parent ? glm::normalize(glm::inverse(_parent->Rotation()) * normalized) : normalized;
    Moved();
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 Transform::EulerAngles() const { return glm::degrees(glm::eulerAngles(Rotation())); }

void Transform::SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion(glm::radians(degrees))); }

Vector3 Transform::TransformPoint(const Vector3& point) const { return Vector3(WorldMatrix() * Vector4(point, 1.0f)); }

Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
    return Vector3(InverseWorldMatrix() * Vector4(point, 1.0f));
}

Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
    return glm::inverse(Rotation()) * direction;
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp) {
    const Vector3 direction = worldTarget - Position();
    // A target at this position gives no direction to normalize, so the rotation stays as it is.
    if (glm::length(direction) < 1e-6f) return;
    // quatLookAtLH gives the rotation whose +Z points along the direction.
    SetRotation(glm::quatLookAtLH(glm::normalize(direction), worldUp));
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return *t;
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &other) return true;
    return false;
}

void Transform::DetachFromParent() {
    if (!_parent) return;
    // Taken off while _parent is still set, because CountObservers climbs from there.
    if (_observedBelow > 0) _parent->CountObservers(-_observedBelow);
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    _parent = nullptr;
    Moved();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    if (parent && parent->IsChildOf(*this))
        throw InvalidOperationError("a transform cannot become a child of its own descendant");
    // World values are read before detaching, since afterwards the old parents no longer enter
    // them.
    const Vector3 position = Position();
    const Quaternion rotation = Rotation();
    const Vector3 scale = LossyScale();
    DetachFromParent();
    if (parent) {
        _parent = parent;
        parent->_children.push_back(this);
        if (_observedBelow > 0) parent->CountObservers(_observedBelow);
        Moved();
    }
    if (worldPositionStays) {
        SetPosition(position);
        SetRotation(rotation);
        // World scale 6 under a parent scale of 2 becomes local 3. An axis on which the parent's
        // scale is 0 cannot be divided and takes the world value as it is.
        const Vector3 parentScale = _parent ? _parent->LossyScale() : Vector3(1.0f);
        _localScale = Vector3(parentScale.x != 0 ? scale.x / parentScale.x : scale.x,
                              parentScale.y != 0 ? scale.y / parentScale.y : scale.y,
                              parentScale.z != 0 ? scale.z / parentScale.z : scale.z);
        Moved();
    }
    _owner->OnParentChanged();
}

Transform& Transform::GetChild(std::size_t index) const {
    if (index >= _children.size()) throw ArgumentOutOfRangeError("child index " + std::to_string(index));
    return *_children[index];
}

std::size_t Transform::SiblingIndex() const {
    if (!_parent) return 0;
    const auto& siblings = _parent->_children;
    return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(std::size_t index) {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // The index counts positions after removal: moving A of [A, B, C] to 1 gives [B, A, C]. Larger
    // values, like the one SetAsLastSibling passes, end up last.
    index = std::min(index, siblings.size());
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), this);
}

void Transform::SetAsLastSibling() {
    if (_parent) SetSiblingIndex(_parent->_children.size());
}

// Matches each name against direct children only and takes the first one not destroyed, without
// going back: for "A/B" with two children A, B is looked for under the first. A trailing "/" after
// a name is ignored.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (const Transform* child : current->_children)
            if (child->_owner->Name() == name && !child->_owner->IsDestroyed()) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

}  // namespace engine
