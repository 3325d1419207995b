// One engine pass of the seven battle systems over many items, at a 30 fps frame (the rate
// systems due at their own rates) and in the worst case (a 4 s tick: every rate system due on
// every pass), each beside a bare loop that steps the same items with the same rates and no
// engine, so that what the engine itself costs per item shows as the difference.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/characters/character_model.h"
#include "game/core/engine.h"
#include "game/core/systems/action_system.h"
#include "game/core/systems/ai_system.h"
#include "game/core/systems/effect_system.h"
#include "game/core/systems/location_action_system.h"
#include "game/core/systems/location_event_system.h"
#include "game/core/systems/time_resource_system.h"
#include "game/core/systems/use_durability_system.h"
#include "tests/support/bare_character.h"

namespace {

using namespace game;

// The systems are templates, so this and the other small types below need only the members that
// the systems and the bare loop call. The time is never advanced here and stays 0.
struct Player {
    double time = 0.0;
    double TimeNow() const { return time; }
};
struct Location {};

// Work that the compiler cannot drop.
struct Counter {
    long long value = 0;
};

// Every Action has to name a character for its base class. One shared instance, built on first
// use, serves them all, so memory does not grow by a full model per item.
CharacterModel& Bystander() {
    static CharacterModel character("bystander", game::testing::BareCharacterBody(), RawNode::Make());
    return character;
}

class Action : public EntityAction {
public:
    explicit Action(Counter* counter) : EntityAction("idle", Bystander()), _counter(counter) {}
    void Init() override {}
    void Update(double) override { ++_counter->value; }

private:
    // Borrowed, as in the other item types: the counter belongs to World, which has to outlive its
    // items' last update.
    Counter* _counter;
};

// Holds one action that is never taken off, so each pass finds the same head.
struct QueueOf {
    std::shared_ptr<IEntityAction> head;
    const std::shared_ptr<IEntityAction>& Peek() const { return head; }
};

// The virtual destructor makes the type polymorphic, which the dynamic_cast to WearingStack
// requires.
struct WornStack {
    virtual ~WornStack() = default;
};
struct WearingStack : WornStack {
    // No wear per step, so the durability stays at 100 however many passes run and no stack ever
    // breaks. The search for the stack and the call to ChangeDurability are still paid for.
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
// Found from a plain Cell by dynamic_cast, so the cost of that cast is part of the wear step.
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
    // Nothing to do, as the stacks here never wear out.
    void RemoveStack(int, int) {}
    std::vector<std::shared_ptr<Part>> parts;
};

class Effect : public IEffect {
public:
    explicit Effect(Counter* counter) : _counter(counter) {}
    const std::string& Type() const override { return _type; }
    IEntity* Entity() const override { return nullptr; }
    std::shared_ptr<const IEffectDescription> Description() const override { return nullptr; }
    void Start() override {}
    void Stop() override {}
    // Never over, so the number of running effects stays the same from the first pass to the last.
    bool IsOver() const override { return false; }
    void Update(double) override { ++_counter->value; }

private:
    std::string _type = "bench";
    Counter* _counter;
};
// The changing calls do nothing, so the list stays as Character's constructor filled it. That
// constructor pushes into the list directly, because Add would drop the effect.
class EffectList : public IEffects {
public:
    const std::vector<std::shared_ptr<IEffect>>& EffectsData() const { return list; }
    engine::Event<IEffects&>& Changed() override { return changed; }
    void Add(const std::shared_ptr<IEffect>&) override {}
    void Remove(const std::shared_ptr<IEffect>&) override {}
    void Clear() override {}
    engine::Event<IEffects&> changed;
    std::vector<std::shared_ptr<IEffect>> list;
};

// Declared ahead because BotBrain takes a Character by reference, while Character creates a
// BotBrain.
class Character;
struct BotBrain {
    void Update(double, Player&, Location&, Character&) { ++counter->value; }
    Counter* counter;
};

// One battle character with the least each system needs: one action, one brain, one effect and two
// cells. Action, brain, effect and ServerUpdate each add one to the shared counter, so a step's
// work is as small as it can be and the overhead around it stands out.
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
        // The weapon cell holds a stack and the head cell none, so the wear step meets both a cell
        // to handle and one to skip.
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
    // Always a null pointer, as this event is given no description.
    const std::shared_ptr<const ILocationEventDescription>& Description() const override { return _description; }
    void Update(IEntity*, IEntity*, double) override { ++_counter->value; }
    void Restart() override {}

private:
    std::shared_ptr<const ILocationEventDescription> _description;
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

// The items of one battle: `count` characters, location events and location actions.
struct World {
    // The items keep the address of this object's counter, so a World must not be copied or moved
    // once built: the items would go on counting in the old one.
    explicit World(int count) {
        for (int i = 0; i < count; ++i) {
            characters.push_back(std::make_shared<Character>(&counter));
            events.push_back(std::make_shared<Event>(&counter));
            locationActions.push_back(std::make_shared<LocationAction>(&counter));
        }
    }
    Counter counter;
    std::shared_ptr<Player> player = std::make_shared<Player>();
    std::shared_ptr<Location> location = std::make_shared<Location>();
    std::vector<std::shared_ptr<Character>> characters;
    std::vector<std::shared_ptr<Event>> events;
    std::vector<std::shared_ptr<LocationAction>> locationActions;
};

// Shorter than the periods of all three rates in the bare loop (4, 0.1 and 1 s), so on most passes
// the rate steps only add up time.
constexpr double FrameTick = 1.0 / 30.0;
constexpr double WorstTick = 4.0;  // longer than every rate system's period

double Tick(const benchmark::State& state) { return state.range(1) == 0 ? FrameTick : WorstTick; }

// Puts each character into five systems, and each event and location action into its own. All
// items are added before the first update, so the timed loop measures stepping alone.
void BM_EnginePassOfTheSevenSystems(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    const double tick = Tick(state);
    World world(count);
    auto playerEntity = std::make_shared<Entity>("player");
    auto locationEntity = std::make_shared<Entity>("location");

    auto action = std::make_shared<ActionSystem<Character>>();
    auto wear = std::make_shared<UseDurabilitySystem<Character, TagCell, WearingStack>>(std::vector<std::string>{"weapon"});
    auto ai = std::make_shared<AiSystem<Character, Player, Location>>(world.player, world.location);
    auto time = std::make_shared<TimeResourceSystem<Character, Player>>(world.player);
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
        const auto& character = world.characters[static_cast<std::size_t>(i)];
        ai->Add(character);
        action->Add(character);
        wear->Add(character);
        time->Add(character);
        effect->Add(character);
        events->Add(world.events[static_cast<std::size_t>(i)]);
        locationActions->Add(world.locationActions[static_cast<std::size_t>(i)]);
    }
    // One untimed pass, matched by the step() before the bare loop's timing, so first-pass work
    // stays out and both sides start with equal accumulated time.
    engine.Update(tick);

    for (auto _ : state) {
        engine.Update(tick);
        // Makes the compiler treat the counter as used, so the increments cannot be removed.
        benchmark::DoNotOptimize(world.counter.value);
    }
    // One item here is a character together with one event and one location action, not a single
    // update.
    state.SetItemsProcessed(state.iterations() * count);
}

// One period-driven step: at most one step per tick, with the period as its length.
struct Rate {
    double period;
    double accumulated = 0.0;
    // Fires as soon as the sum reaches the period, so a 4 s tick makes a 4 s period due every
    // time. The remainder is kept: with a period of 1 s, a 4 s tick leaves 3, the next sum is 7
    // and leaves 6. There is still one step per call, never a catch-up of several.
    bool Due(double tick) {
        accumulated += tick;
        if (accumulated < period) return false;
        accumulated -= period;
        return true;
    }
};

// The anchor: the same items stepped by plain loops in the engine's order, with the same rates.
void BM_BareLoopOverTheSameItems(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    const double tick = Tick(state);
    World world(count);
    const std::vector<std::string> wornTags{"weapon"};
    // These periods have to equal those of the wear, AI and effect systems; otherwise the two
    // benchmarks do different amounts of work and their difference says nothing about the engine.
    Rate wear{4.0}, ai{0.1}, effect{1.0};
    auto playerEntity = std::make_shared<Entity>("player");
    auto locationEntity = std::make_shared<Entity>("location");
    // Captures by reference, so the rates carry their accumulated time from one call to the next.
    // The loops follow the order in which the other benchmark adds its systems: action, wear, AI,
    // time, events, location actions, effects.
    const auto step = [&] {
        for (const auto& character : world.characters) {
            // Copies the shared pointer, so a reference count going up and down for each character
            // is part of the bare loop's cost.
            const auto head = character->Actions()->Peek();
            head->Update(tick);
        }
        if (wear.Due(tick))
            for (const auto& character : world.characters)
                for (const auto& part : character->Equip()->InventoryParts())
                    for (const auto& cell : part->Cells()) {
                        if (cell->IsEmpty()) continue;
                        // Only a tagged cell whose tag is in the list goes on. The head cell was
                        // already dropped as empty, so one cell per character gets through.
                        const auto* tagCell = dynamic_cast<const TagCell*>(cell.get());
                        if (!tagCell || std::find(wornTags.begin(), wornTags.end(), tagCell->Tag()) == wornTags.end())
                            continue;
                        if (auto* wearing = dynamic_cast<WearingStack*>(cell->Stack().get()))
                            wearing->ChangeDurability(-wearing->Dot());
                    }
        // Due steps pass the period as their length, not the tick: the brain gets 0.1 s even when
        // the tick is 4 s.
        if (ai.Due(tick))
            for (const auto& character : world.characters)
                character->Behaviour()->Update(ai.period, *world.player, *world.location, *character);
        for (const auto& character : world.characters) character->ServerUpdate(world.player->TimeNow());
        for (const auto& event : world.events) event->Update(playerEntity.get(), locationEntity.get(), tick);
        for (const auto& locationAction : world.locationActions) locationAction->Update(tick);
        if (effect.Due(tick))
            for (const auto& character : world.characters)
                for (const auto& running : character->Effects()->EffectsData()) running->Update(effect.period);
    };
    step();
    for (auto _ : state) {
        step();
        benchmark::DoNotOptimize(world.counter.value);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// Items: 100 to 100 000; tick: 0 a 30 fps frame, 1 the worst case.
void Passes(benchmark::internal::Benchmark* bench) {
    // The names follow the argument order: range(0) is the item count, and range(1) is the choice
    // that Tick() reads. Two ticks by four counts give eight runs of each benchmark.
    bench->ArgNames({"items", "worst"});
    for (const int tick : {0, 1})
        for (const int items : {100, 1000, 10000, 100000}) bench->Args({items, tick});
}

// Both benchmarks get the same arguments and unit, so each engine run has a bare run to subtract
// from it.
BENCHMARK(BM_EnginePassOfTheSevenSystems)->Apply(Passes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareLoopOverTheSameItems)->Apply(Passes)->Unit(benchmark::kMicrosecond);

}  // namespace
