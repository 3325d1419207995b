#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template_registry.h"
#include "game/ui/kit/controller_base.h"

namespace engine {
class Transform;
}

namespace game {

class IUiGameManager;

enum class CacheType : std::int32_t { GUI = 0, Object = 1 };

const char* CacheTypeName(CacheType type);

// What a pool stores.
class IPoolItemObject {
public:
    virtual ~IPoolItemObject() = default;
    virtual const std::string& Key() const = 0;
    virtual void SetKey(std::string key) = 0;
    virtual bool State() const = 0;
    virtual void SetState(bool state) = 0;
    virtual CacheType Type() const = 0;
    virtual void SetType(CacheType type) = 0;
    // Resets the item before it goes back into its pool.
    virtual void Prepare() = 0;
};

// The base of every pooled view. Its taker calls the subclass's Init, which calls InnerInit; its owner's
// Dispose returns it to its pool, once per initialisation.
class PoolItemController : public ControllerBase, public IPoolItemObject {
public:
    void InnerInit(IUiGameManager& gameManager);
    void Dispose() override;

    const std::string& Key() const override { return _key; }
    void SetKey(std::string key) override { _key = std::move(key); }
    bool State() const override { return _state; }
    void SetState(bool state) override { _state = state; }
    CacheType Type() const override { return _type; }
    void SetType(CacheType type) override { _type = type; }
    void Prepare() override { _state = false; }

    bool IsInited() const { return _isInited; }
    void SetIsInited(bool value) { _isInited = value; }
    IUiGameManager* Manager() const { return _manager; }

private:
    std::string _key;
    bool _state = false;
    bool _isInited = false;
    CacheType _type = CacheType::GUI;
    IUiGameManager* _manager = nullptr;  // non-owning: the game manager outlives its views
};

// An object template: a builder and the name its instances get.
struct ObjectTemplate {
    std::string Name;
    engine::TemplateRegistry::Builder Build;
};

// One pool of a holder: the items it owns, the free ones queued oldest first.
class ObjectPoolController {
public:
    std::string Key;
    std::optional<ObjectTemplate> Template;
    bool IsLocalPool = false;
    engine::Vector3 Offset{0.0f};
    engine::Transform* ParentTransform = nullptr;  // non-owning: a node of the pool's scene
    std::vector<engine::Handle<PoolItemController>> Objects;

    // A pool the scene configured: the pre-placed Objects are queued in list order.
    void Init(engine::Transform& parent);
    // A pool made in code, filled with count new items.
    void Init(std::string key, engine::Transform& parent, std::optional<ObjectTemplate> itemTemplate, int count);
    // Grows by count free items; nothing before the pool is initialised.
    void Add(int count);
    // The oldest free item, else a new one from the template, else null.
    IPoolItemObject* Take();
    void Release(PoolItemController& obj);
    // Forgets every free item; they stay in Objects and in the scene.
    void Clear() { _queue.clear(); }
    // Takes up to count free items out of the pool for good, disposing them.
    void Remove(int count);
    // Puts back an item that was taken but could not be handed out, first in line.
    void PutBack(PoolItemController& obj);

    std::size_t FreeCount() const { return _queue.size(); }
    bool IsInitialized() const { return _isInitialized; }

private:
    PoolItemController& Create();

    std::deque<engine::Handle<PoolItemController>> _queue;
    bool _isInitialized = false;
};

// A holder of pools: the scene's configured pools and those added in code, by key.
class ObjectsCacheItem : public ControllerBase {
public:
    std::vector<std::shared_ptr<ObjectPoolController>> Cache;

    // An empty object named name + " ObjectsCacheItem" under parent, with a holder on it.
    static ObjectsCacheItem& CreateCacheItem(engine::Transform& parent, const std::string& name);

    void FillScreenPool();
    void AddToPool(const std::string& key, const std::string& path, int count);
    // KeyNotFoundError for a key with no pool.
    IPoolItemObject* Take(const std::string& key);
    // False when no pool has the item's key.
    bool Release(PoolItemController& item);
    void RemoveFromPool(const std::string& key, int count);
    ObjectPoolController* FindPool(const std::string& key) const;
    void Dispose() override;

private:
    std::map<std::string, std::shared_ptr<ObjectPoolController>> _poolControllers;
};

}  // namespace game
