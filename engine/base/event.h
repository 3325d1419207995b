#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// A subscription to some event, able to end it without knowing the event's argument types.
// Stays valid (and harmless) after the event itself is gone.
class Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<void> state, void (*disconnect)(const std::shared_ptr<void>&, std::uint64_t),
               std::uint64_t id)
        : _state(std::move(state)), _disconnect(disconnect), _id(id) {}

    void Disconnect() {
        if (auto state = _state.lock()) _disconnect(state, _id);
        _state.reset();
    }
    bool Connected() const { return !_state.expired(); }

private:
    std::weak_ptr<void> _state;
    void (*_disconnect)(const std::shared_ptr<void>&, std::uint64_t) = nullptr;
    std::uint64_t _id = 0;
};

// What an Init subscribed, so that Dispose can end all of it at once.
class Connections {
public:
    void Add(Connection connection) { _items.push_back(std::move(connection)); }
    Connections& operator+=(Connection connection) {
        Add(std::move(connection));
        return *this;
    }
    void DisconnectAll() {
        for (auto& c : _items) c.Disconnect();
        _items.clear();
    }
    std::size_t Size() const { return _items.size(); }

private:
    std::vector<Connection> _items;
};

// A multicast event. A raise calls the handlers that were subscribed when it began, in
// subscription order, including one unsubscribed during the raise; a handler subscribed during
// the raise is first called by the next raise.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : _state(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    Connection Subscribe(Handler handler) {
        const auto id = ++_state->nextId;
        _state->slots.push_back(std::make_shared<Slot>(Slot{id, std::move(handler)}));
        return Connection(std::static_pointer_cast<void>(_state), &Event::DisconnectById, id);
    }

    void Raise(Args... args) const {
        if (_state->slots.empty()) return;
        // The snapshot keeps each handler alive through its own unsubscription.
        const auto snapshot = _state->slots;
        for (const auto& slot : snapshot) slot->handler(args...);
    }

    bool HasHandlers() const { return !_state->slots.empty(); }
    std::size_t HandlerCount() const { return _state->slots.size(); }
    void Clear() { _state->slots.clear(); }

private:
    struct Slot {
        std::uint64_t id;
        Handler handler;
    };
    struct State {
        std::vector<std::shared_ptr<Slot>> slots;
        std::uint64_t nextId = 0;
    };

    static void DisconnectById(const std::shared_ptr<void>& raw, std::uint64_t id) {
        auto& slots = static_cast<State*>(raw.get())->slots;
        slots.erase(std::remove_if(slots.begin(), slots.end(), [id](const auto& s) { return s->id == id; }),
                    slots.end());
    }

    std::shared_ptr<State> _state;
};

}  // namespace engine
