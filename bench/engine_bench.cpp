// One engine pass of the seven battle systems, with every rate system due, over many items.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "game/core/engine.h"
#include "game/core/systems/action_system.h"
#include "game/core/systems/ai_system.h"
#include "game/core/systems/effect_system.h"
#include "game/core/systems/location_action_system.h"
#include "game/core/systems/location_event_system.h"
#include "game/core/systems/time_resource_system.h"
#include "game/core/systems/use_durability_system.h"

namespace {

using namespace game;

struct Player {
    double time = 0.0;
    double TimeNow() const { return time; }
};
struct Location {};

// Work that the compiler cannot drop.
struct Counter {
    long long value = 0;
};

class Action : public IEntityAction {
public:
    explicit Action(Counter* counter) : _counter(counter) {}
    const std::string& Type() const override { return _type; }
    void Update(double) override { ++_counter->value; }

private:
    std::string _type = "idle";
    Counter* _counter;
};

struct QueueOf {
    std::shared_ptr<IEntityAction> head;
    const std::shared_ptr<IEntityAction>& Peek() const { return head; }
};

struct WornStack {
    virtual ~WornStack() = default;
};
struct WearingStack : WornStack {
    int Dot() const { return 0; }
    int Durability() const { return durability; }
    int ChangeDurability(int diff) {
        durability += diff;
        return 0;
    }
    int durability = 100;
};
struct Cell {
    virtual ~Cell() = default;
    bool IsEmpty() const { return !stack; }
    const std::shared_ptr<WornStack>& Stack() const { return stack; }
    std::shared_ptr<WornStack> stack;
};
struct TagCell : Cell {
    const std::string& Tag() const { return tag; }
    std::string tag;
};
struct Part {
    const std::vector<std::shared_ptr<Cell>>& Cells() const { return cells; }
    std::vector<std::shared_ptr<Cell>> cells;
};
struct Equipment {
    const std::vector<std::shared_ptr<Part>>& InventoryParts() const { return parts; }
    void RemoveStack(int, int) {}
    std::vector<std::shared_ptr<Part>> parts;
};

class Effect : public IEffect {
public:
    explicit Effect(Counter* counter) : _counter(counter) {}
    bool IsOver() const override { return false; }
    void Update(double) override { ++_counter->value; }

private:
    Counter* _counter;
};
class EffectList : public IEffects {
public:
    const std::vector<std::shared_ptr<IEffect>>& EffectsData() const { return list; }
    void Remove(const std::shared_ptr<IEffect>&) override {}
    std::vector<std::shared_ptr<IEffect>> list;
};

class Character;
struct BotBrain {
    void Update(double, Player&, Location&, Character&) { ++counter->value; }
    Counter* counter;
};

class Character {
public:
    explicit Character(Counter* counter)
        : actions(std::make_shared<QueueOf>()),
          equip(std::make_shared<Equipment>()),
          behaviour(std::make_shared<BotBrain>(BotBrain{counter})),
          effects(std::make_shared<EffectList>()),
          _counter(counter) {
        actions->head = std::make_shared<Action>(counter);
        auto part = std::make_shared<Part>();
        auto weapon = std::make_shared<TagCell>();
        weapon->tag = "weapon";
        weapon->stack = std::make_shared<WearingStack>();
        auto head = std::make_shared<TagCell>();
        head->tag = "head";
        part->cells = {weapon, head};
        equip->parts.push_back(part);
        effects->list.push_back(std::make_shared<Effect>(counter));
    }

    const std::shared_ptr<QueueOf>& Actions() const { return actions; }
    const std::shared_ptr<Equipment>& Equip() const { return equip; }
    const std::shared_ptr<BotBrain>& Behaviour() const { return behaviour; }
    const std::shared_ptr<EffectList>& Effects() const { return effects; }
    void ServerUpdate(double) { ++_counter->value; }

    std::shared_ptr<QueueOf> actions;
    std::shared_ptr<Equipment> equip;
    std::shared_ptr<BotBrain> behaviour;
    std::shared_ptr<EffectList> effects;

private:
    Counter* _counter;
};

class Event : public ILocationEvent {
public:
    explicit Event(Counter* counter) : _counter(counter) {}
    void Update(IEntity*, IEntity*, double) override { ++_counter->value; }
    void Restart() override {}

private:
    Counter* _counter;
};

class LocationAction : public LocationActionBase {
public:
    explicit LocationAction(Counter* counter) : _counter(counter) {}
    void Init() override {}
    void Update(double) override { ++_counter->value; }
    void Dispose() override {}

private:
    Counter* _counter;
};

void BM_EnginePassOfTheSevenSystems(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    Counter counter;
    auto player = std::make_shared<Player>();
    auto location = std::make_shared<Location>();
    auto playerEntity = std::make_shared<Entity>("player");
    auto locationEntity = std::make_shared<Entity>("location");

    auto action = std::make_shared<ActionSystem<Character>>();
    auto wear = std::make_shared<UseDurabilitySystem<Character, TagCell, WearingStack>>(std::vector<std::string>{"weapon"});
    auto ai = std::make_shared<AiSystem<Character, Player, Location>>(player, location);
    auto time = std::make_shared<TimeResourceSystem<Character, Player>>(player);
    auto events = std::make_shared<LocationEventSystem>(playerEntity, locationEntity);
    auto locationActions = std::make_shared<LocationActionSystem>();
    auto effect = std::make_shared<EffectSystem<Character>>();

    Engine engine;
    engine.Add(action);
    engine.Add(wear);
    engine.Add(ai);
    engine.Add(time);
    engine.Add(events);
    engine.Add(locationActions);
    engine.Add(effect);
    for (int i = 0; i < count; ++i) {
        auto character = std::make_shared<Character>(&counter);
        ai->Add(character);
        action->Add(character);
        wear->Add(character);
        time->Add(character);
        effect->Add(character);
        events->Add(std::make_shared<Event>(&counter));
        locationActions->Add(std::make_shared<LocationAction>(&counter));
    }
    // A tick of 4 s keeps every rate system due on every pass.
    engine.Update(4.0);

    for (auto _ : state) {
        engine.Update(4.0);
        benchmark::DoNotOptimize(counter.value);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_EnginePassOfTheSevenSystems)->Arg(100)->Arg(1000);

}  // namespace
