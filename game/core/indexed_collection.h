#pragma once

#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/errors.h"
#include "engine/base/event.h"
#include "engine/base/ordered_map.h"
#include "game/core/entity.h"
#include "game/core/raw_node_extension.h"
#include "game/core/ts_now.h"

namespace game {

// Marks what a keyed collection's subclass hands its base: the content its items are built from.
class IIndexedCollectionContext {
public:
    virtual ~IIndexedCollectionContext() = default;
};

// A keyed collection of models: a location's characters, loot containers, resource objects and
// bushes. Keys are a running counter written in decimal and never reused, so a key names one item
// for the whole battle even after others have left.
//
// A subclass builds items from their saved entries and follows their changes; it calls Load from
// the end of its own constructor, once its own members can answer BuildItem and AttachItem.
template <class T, class C>
class IndexedCollection : public virtual IModel {
public:
    using ItemPtr = std::shared_ptr<T>;
    using Items = engine::OrderedMap<ItemPtr>;

    engine::Event<IndexedCollection&, const ItemPtr&>& Added() { return _added; }
    engine::Event<IndexedCollection&>& Changed() { return _changed; }

    // Stores the item under the next key; raises Added and then Changed. Fails (DuplicateKeyError)
    // when the key is taken already, which only a loaded entry keyed ahead of the counter can do.
    std::string AddItem(ItemPtr item) {
        if (!item) throw engine::ArgumentNullError("a null item cannot be added to a keyed collection");
        if (_index == std::numeric_limits<std::int32_t>::max())
            throw engine::OverflowError("the keyed collection has run out of keys");
        auto key = std::to_string(_index);
        if (_items.ContainsKey(key))
            throw engine::DuplicateKeyError("the keyed collection already holds the key \"" + key + "\"");
        _items.Set(key, item);
        _indexes[item.get()] = key;
        ++_index;
        AttachItem(item);
        _rawData->Set("index", static_cast<std::int64_t>(_index));
        _added.Raise(*this, item);
        _changed.Raise(*this);
        return key;
    }

    // Detaches and forgets the item under the key; raises nothing. KeyNotFoundError when absent.
    void RemoveItem(const std::string& key) {
        const auto* found = _items.Find(key);
        if (!found) throw engine::KeyNotFoundError("the keyed collection holds no key \"" + key + "\"");
        auto item = *found;
        DetachItem(item);
        _items.Remove(key);
        _indexes.erase(item.get());
    }

    // The item under the key, or null.
    ItemPtr GetItem(const std::string& key) const {
        const auto* found = _items.Find(key);
        return found ? *found : nullptr;
    }

    // The key of the item; KeyNotFoundError for an item that the collection lacks.
    const std::string& GetIndex(const ItemPtr& item) const {
        const auto it = _indexes.find(item.get());
        if (it == _indexes.end()) throw engine::KeyNotFoundError("the item is not in the keyed collection");
        return it->second;
    }

    std::size_t Count() const { return _items.Size(); }

    // Whether some item's own id equals the id; collection keys are not looked at.
    bool ContainsKey(const std::string& id) const {
        for (const auto& [key, item] : _items)
            if (GetItemId(*item) == id) return true;
        return false;
    }

    // Every item whose own id equals the id, in enumeration order.
    std::vector<ItemPtr> Item(const std::string& id) const {
        std::vector<ItemPtr> found;
        for (const auto& [key, item] : _items)
            if (GetItemId(*item) == id) found.push_back(item);
        return found;
    }

    std::vector<ItemPtr> Values() const {
        std::vector<ItemPtr> values;
        values.reserve(_items.Size());
        for (const auto& [key, item] : _items) values.push_back(item);
        return values;
    }

    // Key and item pairs in the order of adding.
    const Items& Entries() const { return _items; }

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = ItemPtr;
        using difference_type = std::ptrdiff_t;
        using pointer = const ItemPtr*;
        using reference = const ItemPtr&;

        const_iterator() = default;
        explicit const_iterator(typename Items::const_iterator it) : _it(it) {}
        reference operator*() const { return _it->second; }
        pointer operator->() const { return &_it->second; }
        const_iterator& operator++() {
            ++_it;
            return *this;
        }
        const_iterator operator++(int) {
            auto copy = *this;
            ++_it;
            return copy;
        }
        bool operator==(const const_iterator&) const = default;

    private:
        typename Items::const_iterator _it;
    };

    const_iterator begin() const { return const_iterator(_items.begin()); }
    const_iterator end() const { return const_iterator(_items.end()); }

    // The kept node: "index" only. Nothing in the game saves a keyed collection whole.
    const RawNodePtr& Serialize() const { return _rawData; }

    void CallChanged() { _changed.Raise(*this); }

protected:
    IndexedCollection(std::shared_ptr<const ITsNow> tsNow, C context)
        : _tsNow(std::move(tsNow)), _context(std::move(context)), _rawData(RawNode::Make()) {
        _rawData->Set("index", std::int64_t{0});
    }

    // Reads the saved form {"index", "items": {key: {"description_id", "item"}}}; raises nothing.
    void Load(const RawNodePtr& initNode) {
        _index = GetInt(initNode, "index", 0);
        const auto items = TryGetNode(initNode, "items");
        if (!items) throw engine::NullReferenceError("the saved \"items\" of a keyed collection is null");
        for (const auto& [key, value] : *items) {
            const auto entry = GetNode(items, key);
            if (!entry) throw engine::NullReferenceError("the saved entry \"" + key + "\" of a keyed collection is null");
            const auto descriptionId = GetString(entry, "description_id", "");
            const auto itemNode = GetNode(entry, "item");
            if (!itemNode)
                throw engine::NullReferenceError("the saved entry \"" + key + "\" of a keyed collection has a null item");
            auto item = BuildItem(descriptionId, itemNode);
            if (!item) throw engine::NullReferenceError("the keyed collection built no item for \"" + key + "\"");
            _items.Set(key, item);
            _indexes[item.get()] = key;
            AttachItem(item);
        }
        _rawData->Set("index", static_cast<std::int64_t>(_index));
    }

    virtual ItemPtr BuildItem(const std::string& descriptionId, const RawNodePtr& itemNode) = 0;
    // The item's own id (its description id), by which ContainsKey and Item look it up.
    virtual std::string GetItemId(const T& item) const = 0;
    virtual void AttachItem(const ItemPtr& item) = 0;
    virtual void DetachItem(const ItemPtr& item) = 0;

    // Kept for the subclasses (the characters take their creation time from it).
    std::shared_ptr<const ITsNow> _tsNow;
    C _context;

private:
    Items _items;
    std::unordered_map<const T*, std::string> _indexes;
    RawNodePtr _rawData;
    std::int32_t _index = 0;
    engine::Event<IndexedCollection&, const ItemPtr&> _added;
    engine::Event<IndexedCollection&> _changed;
};

}  // namespace game
