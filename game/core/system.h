#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/errors.h"
#include "game/core/description.h"

namespace game {

// One stage of the simulation, stepped once per engine tick with the tick's game time.
class ISystem : public virtual IIdentified {
public:
    virtual void Update(double deltaTime) = 0;
};

// A system that steps each of its items in the order in which they were added.
//
// The stepping order may change while a pass runs: an item added during the pass is stepped in
// it, and an item queued for removal is skipped from then on and dropped once the pass is over.
// The drop also happens when an item's step throws, so that an error reaching the caller never
// leaves removed items behind to be stepped again on the next tick.
template <class T>
class System : public ISystem {
public:
    explicit System(std::string id) : _id(std::move(id)) {}

    const std::string& Id() const override { return _id; }

    // No test for a repeat: an item added twice is stepped twice.
    virtual void Add(std::shared_ptr<T> item) {
        if (!item) throw engine::ArgumentNullError("a null item cannot be added to the system \"" + _id + "\"");
        _items.push_back(std::move(item));
    }

    // Queues the item; an item that the system lacks is ignored when the queue is applied.
    virtual void Remove(const std::shared_ptr<T>& item) { _removed.push_back(item); }

    void Update(double deltaTime) override { Pass(deltaTime); }

    const std::vector<std::shared_ptr<T>>& Items() const { return _items; }
    // Queued to leave at the end of the next pass.
    bool IsRemoved(const T* item) const {
        return std::any_of(_removed.begin(), _removed.end(), [item](const auto& r) { return r.get() == item; });
    }

protected:
    virtual void UpdateItem(T& item, double deltaTime) = 0;

    // Called for an item once it has left the stepping order.
    virtual void OnDropped(T& /*item*/) {}

    void Pass(double deltaTime) {
        try {
            // The length is read again at every step: items added by a step run in this pass.
            for (std::size_t i = 0; i < _items.size(); ++i) {
                // Items are dropped only after the loop, so the pointer stays valid through the
                // step even when the step grows the list.
                T* item = _items[i].get();
                if (IsRemoved(item)) continue;
                UpdateItem(*item, deltaTime);
            }
        } catch (...) {
            ApplyRemovals();
            throw;
        }
        ApplyRemovals();
    }

private:
    void ApplyRemovals() {
        std::size_t done = 0;
        try {
            for (; done < _removed.size(); ++done) {
                const auto position = std::find(_items.begin(), _items.end(), _removed[done]);
                if (position == _items.end()) continue;
                auto item = std::move(*position);
                _items.erase(position);
                OnDropped(*item);
            }
        } catch (...) {
            // The entry whose drop failed has left the stepping order already.
            _removed.erase(_removed.begin(), _removed.begin() + static_cast<std::ptrdiff_t>(done + 1));
            throw;
        }
        _removed.clear();
    }

    std::string _id;
    std::vector<std::shared_ptr<T>> _items;
    std::vector<std::shared_ptr<T>> _removed;
};

// A system that steps its items at a fixed frequency of game time, independent of the frame rate.
//
// At most one step runs per engine tick, always with the period as its length; time beyond one
// period is kept and paid off one step per tick. Queued removals wait for the next step.
template <class T>
class RateSystem : public System<T> {
public:
    // The rate is in steps per second; the period is kept as a float, as content tuning expects
    // (10 steps a second give a period of 0.100000001490116 s).
    RateSystem(std::string id, float rate) : System<T>(std::move(id)), _rate(1.0f / rate) {}

    void Update(double deltaTime) override {
        const double period = _rate;
        // Tested before this tick's time is added: the first step comes on the first tick at
        // which the earlier ticks have reached the period.
        if (_elapsedTime >= period) {
            this->Pass(period);
            _elapsedTime -= period;
        }
        _elapsedTime += deltaTime;
    }

    float Period() const { return _rate; }
    double ElapsedTime() const { return _elapsedTime; }

private:
    float _rate;
    double _elapsedTime = 0.0;
};

}  // namespace game
