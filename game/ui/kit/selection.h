#pragma once

#include <functional>
#include <utility>

#include "engine/base/event.h"

namespace game {

template <class T>
class Selection;

// (sender, old value, new value)
template <class T>
using SelectedHandler = std::function<void(Selection<T>& sender, const T& oldItem, const T& newItem)>;

// One observable current value shared by views. T's default value is "none". Every set raises
// Selected, also a set to the value already held, and a handler's own set raises a nested event at once.
template <class T>
class Selection {
public:
    const T& Item() const { return _item; }
    void SetItem(T value) {
        T oldItem = std::exchange(_item, std::move(value));
        if (!Selected.HasHandlers()) return;
        // Copies: a nested set must not change what this raise reports.
        const T newItem = _item;
        Selected.Raise(*this, oldItem, newItem);
    }

    engine::Event<Selection<T>&, const T&, const T&> Selected;

private:
    T _item{};
};

}  // namespace game
