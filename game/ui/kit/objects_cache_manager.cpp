/*
 * Maps each cache kind to one holder and routes taken and released items through it. Init creates
 * the GUI holder beneath this object's own transform; other kinds come in through Add. Holders are
 * kept by handle, so one destroyed along with its scene reads as unregistered.
 */
#include "game/ui/kit/objects_cache_manager.h"

#include <string>

#include "engine/base/log.h"
#include "engine/scene/world.h"

namespace game {

void ObjectsCacheManager::Init(IUiGameManager& gameManager) {
    _gameManager = &gameManager;
    Add(CacheType::GUI, ObjectsCacheItem::CreateCacheItem(GetTransform(), CacheTypeName(CacheType::GUI)));
}

void ObjectsCacheManager::Dispose() {
    for (auto& [type, holder] : _items)
        if (holder) holder->Dispose();
    _items.clear();
}

ObjectsCacheItem* ObjectsCacheManager::Find(CacheType cache) const {
    const auto it = _items.find(cache);
    return it == _items.end() ? nullptr : it->second.Get();
}

ObjectsCacheItem& ObjectsCacheManager::Holder(CacheType cache) const {
    ObjectsCacheItem* holder = Find(cache);
    if (!holder) throw engine::KeyNotFoundError(std::string("no pool holder of kind ") + CacheTypeName(cache));
    return *holder;
}

void ObjectsCacheManager::Release(PoolItemController& item) {
    ObjectsCacheItem* holder = Find(item.Type());
    if (holder && holder->Release(item)) return;
    engine::Log::Error(std::string("Pool ") + CacheTypeName(item.Type()) + " not found");
    item.GetWorld().Destroy(item.GetGameObject());
}

void ObjectsCacheManager::Add(CacheType cache, ObjectsCacheItem& objectsCacheItem) {
    if (Find(cache))
        throw engine::DuplicateKeyError(std::string("a pool holder of kind ") + CacheTypeName(cache) +
                                        " is registered already");
    // Assignment rather than insertion: a destroyed holder leaves a dead handle under its kind,
    // which an insertion would keep in place of the new one.
    _items[cache] = engine::Handle<ObjectsCacheItem>(objectsCacheItem);
}

void ObjectsCacheManager::Remove(CacheType cache) {
    ObjectsCacheItem& holder = Holder(cache);
    holder.Dispose();
    _items.erase(cache);
}

}  // namespace game
