#pragma once

#include <map>

#include "engine/base/errors.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "game/ui/kit/object_pool.h"

namespace game {

class IUiGameManager;

// The application's pool holders, at most one per kind. The GUI holder is its own; the battle scene
// registers its holder as kind Object for the length of a battle.
class ObjectsCacheManager : public engine::Component {
public:
    void Init(IUiGameManager& gameManager);
    void Dispose();

    // The one way the game takes a pooled item. KeyNotFoundError for an unregistered kind or an unknown
    // key, InvalidOperationError for a pool with nothing free and no template, InvalidCastError for an
    // item of another class (which stays in its pool). The caller then calls the item's own Init.
    template <class T>
    T& Take(CacheType cache, const std::string& key) {
        ObjectsCacheItem& holder = Holder(cache);
        IPoolItemObject* item = holder.Take(key);
        if (!item) throw engine::InvalidOperationError("pool \"" + key + "\" has no free item and no template");
        T* typed = dynamic_cast<T*>(item);
        if (!typed) {
            if (auto* pooled = dynamic_cast<PoolItemController*>(item)) holder.FindPool(key)->PutBack(*pooled);
            throw engine::InvalidCastError("the items of pool \"" + key + "\" are of another class");
        }
        typed->SetType(cache);
        return *typed;
    }

    // Called only by PoolItemController::Dispose. An item whose holder or pool is gone is logged and
    // destroyed; nothing reaches the caller.
    void Release(PoolItemController& item);

    // DuplicateKeyError for a kind already registered; the first stays.
    void Add(CacheType cache, ObjectsCacheItem& objectsCacheItem);
    // Disposes and unregisters the holder; KeyNotFoundError for an unregistered kind.
    void Remove(CacheType cache);
    ObjectsCacheItem* Find(CacheType cache) const;

private:
    ObjectsCacheItem& Holder(CacheType cache) const;

    std::map<CacheType, engine::Handle<ObjectsCacheItem>> _items;
    IUiGameManager* _gameManager = nullptr;  // non-owning: the game manager owns this manager
};

}  // namespace game
