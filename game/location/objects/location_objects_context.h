#pragma once

#include <string>
#include <unordered_map>
#include <utility>

#include "engine/base/event.h"
#include "game/core/indexed_collection.h"

namespace game {

// What the location's object collections build their items from: the raw records of their kind,
// a top-level section of the content document named `section`.
class LocationObjectsContext final : public IIndexedCollectionContext {
public:
    LocationObjectsContext(std::string section, RawNodePtr descriptions);
    const RawNodePtr& Descriptions() const { return _descriptions; }
    // The record of the id; KeyNotFoundError naming the section and the id when absent.
    RawNodePtr Record(const std::string& id) const;

private:
    std::string _section;
    RawNodePtr _descriptions;
};

// A collection's subscriptions to its items' changes, ended when the item leaves or the
// collection goes (items may outlive it).
template <class T>
class ItemSubscriptions {
public:
    ItemSubscriptions() = default;
    ItemSubscriptions(const ItemSubscriptions&) = delete;
    ItemSubscriptions& operator=(const ItemSubscriptions&) = delete;
    ~ItemSubscriptions() {
        for (auto& [item, connection] : _connections) connection.Disconnect();
    }

    void Follow(const T* item, engine::Connection connection) { _connections[item] = std::move(connection); }
    void Unfollow(const T* item) {
        const auto found = _connections.find(item);
        if (found == _connections.end()) return;
        found->second.Disconnect();
        _connections.erase(found);
    }

private:
    std::unordered_map<const T*, engine::Connection> _connections;
};

}  // namespace game
