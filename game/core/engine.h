#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/core/system.h"

namespace game {

// Steps the simulation's systems in a fixed order by the game clock's advance.
class IEngine {
public:
    virtual ~IEngine() = default;
    // Fails (DuplicateKeyError) when a system with the same id is registered.
    virtual void Add(std::shared_ptr<ISystem> system) = 0;
    // Queues the system; it leaves the engine at the end of the next pass.
    virtual void Remove(const std::shared_ptr<ISystem>& system) = 0;
    virtual bool InPause() const = 0;
    virtual void SetInPause(bool value) = 0;
    virtual void Update(double deltaTime) = 0;
};

class Engine : public IEngine {
public:
    void Add(std::shared_ptr<ISystem> system) override;
    void Remove(const std::shared_ptr<ISystem>& system) override;

    // While paused neither systems nor queued removals advance.
    bool InPause() const override { return _inPause; }
    void SetInPause(bool value) override { _inPause = value; }

    // One pass: every system in the order of adding, then the queued removals. A system added
    // during the pass runs in it; one queued during the pass still runs when its turn comes. The
    // removals are applied also when a system's step throws, before the error propagates.
    void Update(double deltaTime) override;

    const std::vector<std::shared_ptr<ISystem>>& Systems() const { return _systemsUpdate; }
    std::shared_ptr<ISystem> Find(const std::string& id) const;
    // Applies the queued removals now, as the end of a pass does; a battle starting before the
    // engine stepped again must not meet the last battle's systems.
    void ApplyRemovals();

private:

    bool _inPause = false;
    std::unordered_map<std::string, std::shared_ptr<ISystem>> _systems;
    std::vector<std::shared_ptr<ISystem>> _systemsUpdate;
    std::vector<std::shared_ptr<ISystem>> _removedSystems;
};

}  // namespace game
