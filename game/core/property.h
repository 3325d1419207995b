/*
 * Gives models a Changed event and, in PrimitiveProperty, a value that raises it when set. The
 * virtual bases make one shared IProperty, so the Changed that Property supplies also serves
 * IPrimitiveProperty.
 */
#pragma once

#include <utility>

#include "engine/base/event.h"
#include "game/core/entity.h"

namespace game {

class IProperty : public virtual IModel {
public:
    virtual engine::Event<IProperty&>& Changed() = 0;
};

class Property : public virtual IProperty {
public:
    engine::Event<IProperty&>& Changed() override { return _changed; }
    void CallChanged() {
        if (_changed.HasHandlers()) _changed.Raise(*this);
    }

private:
    engine::Event<IProperty&> _changed;
};

template <class T>
class IPrimitiveProperty : public virtual IProperty {
public:
    virtual const T& Value() const = 0;
    virtual void SetValue(T value) = 0;
};

// An observable value: every set raises Changed, even one that keeps the value.
template <class T>
class PrimitiveProperty : public Property, public virtual IPrimitiveProperty<T> {
public:
    explicit PrimitiveProperty(T value) : _value(std::move(value)) {}
    const T& Value() const override { return _value; }
    void SetValue(T value) override {
        // Stored before the event, so handlers that read Value see the new one; a handler that
        // sets it again raises Changed within this call.
        _value = std::move(value);
        CallChanged();
    }

private:
    T _value;
};

}  // namespace game
