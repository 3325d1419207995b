/*
 * Keeps reusable scene objects in keyed pools, so that a released item is handed out again before
 * a new one is built. A holder finds the pool by key; the pool takes from the front of its queue
 * and builds from its template when the queue runs out. The way back starts at the item's Dispose,
 * which goes through the cache manager to the holder and, by the item's key, to the pool's
 * Release. Queues and item lists hold handles, so an object destroyed elsewhere reads as null
 * instead of dangling.
 */
#include "game/ui/kit/object_pool.h"

#include <algorithm>

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/scene/world.h"
#include "game/ui/kit/objects_cache_manager.h"
#include "game/ui/ui_game_manager.h"

namespace game {

const char* CacheTypeName(CacheType type) {
    switch (type) {
        case CacheType::GUI: return "GUI";
        case CacheType::Object: return "Object";
    }
    return "Unknown";
}

void PoolItemController::InnerInit(IUiGameManager& gameManager) {
    _manager = &gameManager;
    _isInited = true;
}

void PoolItemController::Dispose() {
    if (!_isInited) return;
    // The flag drops before the release, so a second Dispose does nothing and the item is not
    // queued twice for one Init. The manager is cleared last because the release goes through it.
    _isInited = false;
    if (_manager) _manager->CacheManager().Release(*this);
    _manager = nullptr;
}

void ObjectPoolController::Init(engine::Transform& parent) {
    if (!ParentTransform) ParentTransform = &parent;
    for (const auto& item : Objects) {
        if (!item) continue;
        item->SetKey(Key);
        item->SetState(true);
        _queue.push_back(item);
    }
    _isInitialized = true;
}

void ObjectPoolController::Init(std::string key, engine::Transform& parent, std::optional<ObjectTemplate> itemTemplate,
                                int count) {
    Key = std::move(key);
    ParentTransform = &parent;
    Template = std::move(itemTemplate);
    // Add returns early while this flag is unset, so it must be set before the pool is filled.
    _isInitialized = true;
    Add(count);
}

void ObjectPoolController::Add(int count) {
    if (!_isInitialized) return;
    for (int i = 0; i < count; ++i) {
        PoolItemController& item = Create();
        item.SetState(true);
        _queue.emplace_back(item);
    }
}

PoolItemController& ObjectPoolController::Create() {
    if (!Template || !Template->Build) throw engine::InvalidOperationError("pool \"" + Key + "\" has no template");
    if (!ParentTransform) throw engine::InvalidOperationError("pool \"" + Key + "\" is not initialised");
    engine::World& world = ParentTransform->GetGameObject().GetWorld();
    engine::GameObject& object = world.Instantiate(Template->Build, Template->Name, ParentTransform);
    auto* item = object.GetComponent<PoolItemController>();
    if (!item) {
        // The object already exists in the scene at this point, so it is destroyed before the
        // throw.
        world.Destroy(object);
        throw engine::InvalidCastError("the template of pool \"" + Key + "\" makes no pooled item");
    }
    item->SetKey(Key);
    // Objects lists an item whether it is free or taken. Queueing is left to Add, while Take hands
    // the new item straight out.
    Objects.emplace_back(*item);
    return *item;
}

IPoolItemObject* ObjectPoolController::Take() {
    PoolItemController* item = nullptr;
    while (!item && !_queue.empty()) {
        // An item destroyed while parked is dropped rather than handed out.
        item = _queue.front().Get();
        _queue.pop_front();
    }
    if (!item) {
        if (!Template) return nullptr;
        item = &Create();
    }
    item->SetState(false);
    return item;
}

void ObjectPoolController::Release(PoolItemController& obj) {
    obj.Prepare();
    if (IsLocalPool)
        obj.GetTransform().SetLocalPosition(Offset);
    else if (ParentTransform)
        obj.GetTransform().SetParent(ParentTransform, false);
    _queue.emplace_back(obj);
}

void ObjectPoolController::PutBack(PoolItemController& obj) { _queue.emplace_front(obj); }

void ObjectPoolController::Remove(int count) {
    for (int i = 0; i < count && !_queue.empty(); ++i) {
        PoolItemController* item = _queue.front().Get();
        _queue.pop_front();
        // A dead handle uses up one of the count: with a destroyed item, A and B queued in that
        // order, a count of 2 removes just A.
        if (!item) continue;
        Objects.erase(std::remove_if(Objects.begin(), Objects.end(),
                                     [item](const auto& h) { return h.Get() == item || !h; }),
                      Objects.end());
        item->Dispose();
    }
}

ObjectsCacheItem& ObjectsCacheItem::CreateCacheItem(engine::Transform& parent, const std::string& name) {
    engine::World& world = parent.GetGameObject().GetWorld();
    engine::GameObject& object = world.CreateGameObject(name + " ObjectsCacheItem", &parent);
    return object.AddComponent<ObjectsCacheItem>();
}

void ObjectsCacheItem::FillScreenPool() {
    for (const auto& pool : Cache) {
        if (!pool) continue;
        pool->Init(GetTransform());
        if (_poolControllers.contains(pool->Key))
            engine::Log::Warning("two pools with the key \"" + pool->Key + "\"; the later one is used");
        _poolControllers[pool->Key] = pool;
    }
}

void ObjectsCacheItem::AddToPool(const std::string& key, const std::string& path, int count) {
    // A known key only grows its pool: path is ignored and the pool keeps the template it has.
    // Without one, a count above zero makes Create throw.
    if (auto it = _poolControllers.find(key); it != _poolControllers.end()) {
        it->second->Add(count);
        return;
    }
    engine::World& world = GetWorld();
    ObjectTemplate itemTemplate;
    itemTemplate.Build = world.Templates().Get(path);
    const auto slash = path.rfind('/');
    // The last path segment names the instances: "a/b/item" gives "item", and a path without a
    // slash is used whole.
    itemTemplate.Name = slash == std::string::npos ? path : path.substr(slash + 1);
    auto pool = std::make_shared<ObjectPoolController>();
    pool->Init(key, GetTransform(), std::move(itemTemplate), count);
    _poolControllers[key] = std::move(pool);
}

ObjectPoolController* ObjectsCacheItem::FindPool(const std::string& key) const {
    const auto it = _poolControllers.find(key);
    return it == _poolControllers.end() ? nullptr : it->second.get();
}

IPoolItemObject* ObjectsCacheItem::Take(const std::string& key) {
    ObjectPoolController* pool = FindPool(key);
    if (!pool) throw engine::KeyNotFoundError("no pool \"" + key + "\"");
    return pool->Take();
}

bool ObjectsCacheItem::Release(PoolItemController& item) {
    ObjectPoolController* pool = FindPool(item.Key());
    if (!pool) return false;
    pool->Release(item);
    return true;
}

void ObjectsCacheItem::RemoveFromPool(const std::string& key, int count) {
    if (ObjectPoolController* pool = FindPool(key)) pool->Remove(count);
}

void ObjectsCacheItem::Dispose() {
    // The queues are cleared explicitly because Cache may still share these pools, which would
    // then outlive the map. An item still in use finds no pool here when it is released later, and
    // the cache manager destroys it.
    for (auto& [key, pool] : _poolControllers) pool->Clear();
    _poolControllers.clear();
}

}  // namespace game
