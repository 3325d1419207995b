/*
 * Checks how systems step their items, from the generic pass up to seven battle systems run by one
 * engine. The first part changes a system's items while a pass is running and looks at what was
 * stepped and what was dropped. The second feeds time to rate systems, which test the stored time
 * before adding the tick's own, so a step comes at the earliest on the tick after the period has
 * been filled. The rest runs the battle systems over fake characters that write to a shared log,
 * so the order of calls can be compared as a list of strings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/errors.h"
#include "game/characters/character_model.h"
#include "game/core/engine.h"
#include "game/core/system.h"
#include "game/core/systems/action_system.h"
#include "game/core/systems/ai_system.h"
#include "game/core/systems/effect_system.h"
#include "game/core/systems/location_action_system.h"
#include "game/core/systems/location_event_system.h"
#include "game/core/systems/time_resource_system.h"
#include "game/core/systems/use_durability_system.h"
#include "tests/support/bare_character.h"

namespace game {
namespace {

using Strings = std::vector<std::string>;

// ---- the generic pass -------------------------------------------------------------------------

struct Item {
    std::string name;
    // Runs inside the item's own step, which lets a test add, remove or throw in the middle of a
    // pass; an empty function is skipped.
    std::function<void()> onStep;
};

class RecordingSystem : public System<Item> {
public:
    explicit RecordingSystem(Strings* log) : System<Item>("recording"), _log(log) {}

protected:
    void UpdateItem(Item& item, double) override {
        // The name is logged before the hook runs, so an item whose hook throws still shows up in
        // the log.
        _log->push_back(item.name);
        if (item.onStep) item.onStep();
    }

private:
    Strings* _log;
};

class SystemPassTest : public ::testing::Test {
protected:
    // Returns the shared pointer because removal goes by the object itself, so a test must keep it
    // to take the item out again.
    std::shared_ptr<Item> Add(const std::string& name) {
        auto item = std::make_shared<Item>(Item{name, nullptr});
        system.Add(item);
        return item;
    }
    Strings Pass() {
        // Clearing first makes each result cover one pass. If a step throws, nothing is returned
        // and the exception reaches the caller.
        log.clear();
        system.Update(0.1);
        return log;
    }

    Strings log;
    // Holds a pointer to log, so log is declared first and outlives it.
    RecordingSystem system{&log};
};

TEST_F(SystemPassTest, AnItemAddedDuringAPassIsSteppedInIt) {
    auto a = Add("a");
    Add("b");
    auto late = std::make_shared<Item>(Item{"late", nullptr});
    // The hook clears itself after one run; otherwise the second pass would add late once more and
    // list it twice.
    a->onStep = [&] {
        system.Add(late);
        a->onStep = nullptr;
    };
    EXPECT_EQ(Pass(), (Strings{"a", "b", "late"}));
    EXPECT_EQ(Pass(), (Strings{"a", "b", "late"}));
}

TEST_F(SystemPassTest, AnItemQueuedForRemovalIsNotSteppedAgainAndIsGoneAfterThePass) {
    auto a = Add("a");
    auto b = Add("b");
    Add("c");
    // The removal is queued while a is being stepped and b is still ahead in the list, so b must
    // be passed over in this very pass, not just in the next.
    a->onStep = [&] { system.Remove(b); };
    EXPECT_EQ(Pass(), (Strings{"a", "c"}));
    EXPECT_EQ(system.Items().size(), 2u);
    a->onStep = nullptr;
    EXPECT_EQ(Pass(), (Strings{"a", "c"}));
}

TEST_F(SystemPassTest, AnItemAddedTwiceIsSteppedTwiceAndOneRemovalDropsOneCopy) {
    auto a = Add("a");
    system.Add(a);
    EXPECT_EQ(Pass(), (Strings{"a", "a"}));
    // One removal is queued against two copies. During the next pass both are skipped because both
    // are the queued object, then one copy is dropped, and the pass after that steps the copy that
    // is left.
    system.Remove(a);
    EXPECT_TRUE(Pass().empty()) << "a queued item is skipped wherever it stands";
    EXPECT_EQ(Pass(), (Strings{"a"}));
}

TEST_F(SystemPassTest, RemovingAnItemThatIsNotPresentDoesNothing) {
    Add("a");
    // A different object with the same name does not match the stored one, so items are told apart
    // by identity and not by content.
    system.Remove(std::make_shared<Item>(Item{"a", nullptr}));
    EXPECT_EQ(Pass(), (Strings{"a"}));
    EXPECT_EQ(system.Items().size(), 1u);
}

TEST_F(SystemPassTest, ANullItemIsRefused) {
    EXPECT_THROW(system.Add(nullptr), engine::ArgumentNullError);
    EXPECT_TRUE(system.Items().empty());
}

TEST_F(SystemPassTest, AFailingStepStillDropsTheQueuedItemsBeforeTheErrorPropagates) {
    auto a = Add("a");
    auto b = Add("b");
    Add("c");
    // The first item queues its own removal, the second throws, and the third is not reached. The
    // queue must still be worked off, which leaves b and c, with b now at index 0.
    a->onStep = [&] { system.Remove(a); };
    b->onStep = [] { throw std::runtime_error("step failed"); };
    EXPECT_THROW(Pass(), std::runtime_error);
    ASSERT_EQ(system.Items().size(), 2u);
    EXPECT_EQ(system.Items()[0], b);

    b->onStep = nullptr;
    EXPECT_EQ(Pass(), (Strings{"b", "c"}));
}

// ---- the rate pass ------------------------------------------------------------------------------

class CountingRateSystem : public RateSystem<Item> {
public:
    // The constructor takes a rate in steps per second; the period is derived from it.
    explicit CountingRateSystem(float rate) : RateSystem<Item>("rate", rate) {}
    std::vector<double> steps;  // the delta of every item step

protected:
    void UpdateItem(Item&, double deltaTime) override { steps.push_back(deltaTime); }
};

TEST(RateSystemTest, ThePeriodIsTheFloatReciprocalOfTheRate) {
    struct Case {
        float rate;
        double period;
    };
    // The period is computed in float and then widened, so 10 steps a second give
    // 0.100000001490116 and not the double 0.1. Elapsed-time sums depend on that small difference.
    for (const auto& c : {Case{10.0f, 0.100000001490116}, Case{0.25f, 4.0}, Case{1.0f, 1.0}, Case{3.0f, 0.333333343267441}}) {
        CountingRateSystem system(c.rate);
        EXPECT_NEAR(system.Period(), c.period, 1e-15) << c.rate;
        EXPECT_EQ(static_cast<double>(system.Period()), static_cast<double>(1.0f / c.rate)) << c.rate;
    }
}

TEST(RateSystemTest, AQuarterStepASecondFedOneSecondTicksStepsOnTicksFiveNineAndThirteen) {
    CountingRateSystem system(0.25f);
    // With a single item, the growth of steps during one Update equals the number of passes made.
    system.Add(std::make_shared<Item>());
    std::vector<int> steppedTicks;
    for (int tick = 1; tick <= 14; ++tick) {
        const auto before = system.steps.size();
        system.Update(1.0);
        const auto steps = system.steps.size() - before;
        ASSERT_LE(steps, 1u) << "tick " << tick;
        if (steps == 1) {
            steppedTicks.push_back(tick);
            EXPECT_EQ(system.steps.back(), 4.0);
        }
    }
    // Ticks 1 to 4 bring the stored time to 4, tick 5 finds it there, steps, takes off 4 and then
    // adds its own second. The stored time is then 1, so the next full period is found on tick 9,
    // and after that on tick 13.
    EXPECT_EQ(steppedTicks, (std::vector<int>{5, 9, 13}));
}

TEST(RateSystemTest, TimeBeyondOnePeriodIsPaidOffOneStepPerTick) {
    CountingRateSystem system(10.0f);
    system.Add(std::make_shared<Item>());
    const double period = system.Period();

    system.Update(1.0);
    EXPECT_TRUE(system.steps.empty()) << "the first tick's time is added after the test";

    int ticksWithAStep = 0;
    for (int tick = 0; tick < 20; ++tick) {
        const auto before = system.steps.size();
        // Zero-length ticks add no time, so they show how the stored second is paid off: one
        // period per call, even though several are due at once.
        system.Update(0.0);
        const auto steps = system.steps.size() - before;
        ASSERT_LE(steps, 1u);
        if (steps == 0) break;
        ++ticksWithAStep;
        EXPECT_EQ(system.steps.back(), period);
    }
    // 1.0 holds nine float periods of 0.100000001490116 and leaves less than one.
    EXPECT_EQ(ticksWithAStep, 9);
    // Nine periods take about 0.9000000134 from the stored second. The 0.0999999866 left is just
    // short of a tenth period, which is why there is no tenth step.
    EXPECT_LT(system.ElapsedTime(), period);
    EXPECT_NEAR(system.ElapsedTime(), 1.0 - 9 * period, 1e-12);
}

TEST(RateSystemTest, QueuedRemovalsWaitForTheNextStep) {
    CountingRateSystem system(1.0f);
    auto item = std::make_shared<Item>();
    system.Add(item);
    system.Update(0.5);
    system.Remove(item);
    // The stored time is 0.5 here and 0.9 on the following call, both below the period of 1, so no
    // pass runs and the queue is left alone.
    system.Update(0.4);
    EXPECT_EQ(system.Items().size(), 1u);
    system.Update(0.4);  // 0.9 < 1: still no step
    EXPECT_EQ(system.Items().size(), 1u);
    // The stored time is now 1.3, so a pass runs at last. It skips the queued item and then drops
    // it, which is why no step is recorded.
    system.Update(0.0);
    EXPECT_TRUE(system.Items().empty());
    EXPECT_TRUE(system.steps.empty());
}

// ---- the battle systems over fake characters ----------------------------------------------------

class FakeCharacter;

struct FakePlayer {
    // Set directly by the tests, so the clock moves independently of the tick length passed to
    // Update.
    double time = 0.0;
    double TimeNow() const { return time; }
};
struct FakeLocation {};

// The acting character does not matter to the system's stepping.
CharacterModel& Bystander() {
    // One instance is built on the first call and shared by the fake actions, so the reference
    // they hand to their base class stays valid after a test ends.
    static CharacterModel character("bystander", testing::BareCharacterBody(), RawNode::Make());
    return character;
}

class FakeAction : public EntityAction {
public:
    FakeAction(std::string type, Strings* log) : EntityAction(type, Bystander()), _log(log) {}
    void Init() override {}
    void Update(double deltaTime) override {
        deltas.push_back(deltaTime);
        // The log may be null here, for tests that look at the deltas alone.
        if (_log) _log->push_back("action:" + Type());
    }
    std::vector<double> deltas;

private:
    Strings* _log;
};

struct FakeActions {
    // Stands for the front of the action queue; tests replace it between ticks to see that the
    // system looks it up afresh.
    std::shared_ptr<IEntityAction> head;
    std::shared_ptr<IEntityAction> Peek() const { return head; }
};

struct FakeStack {
    // The virtual destructor makes the stack types polymorphic, so a pointer to this base can be
    // tested for its real type at run time.
    virtual ~FakeStack() = default;
};
// Has durability but is not a FakeUseDurabilityStack, so it serves as the stack that wear must
// leave alone.
struct FakeDurabilityStack : FakeStack {
    int durability = 5;
};
struct FakeUseDurabilityStack : FakeStack {
    FakeUseDurabilityStack(int dot, int durability) : dot(dot), durability(durability) {}
    int Dot() const { return dot; }
    int Durability() const { return durability; }
    // Keeps durability at zero or above and returns the part of the change that could not be
    // applied. With durability 2 and a diff of -3, wanted is -1, durability becomes 0 and the
    // result is -1; from 5 the same diff leaves 2 and returns 0.
    int ChangeDurability(int diff) {
        const int wanted = durability + diff;
        durability = std::max(0, wanted);
        return wanted - durability;
    }
    int dot;
    int durability;
};

struct FakeCell {
    virtual ~FakeCell() = default;
    bool IsEmpty() const { return !stack; }
    std::shared_ptr<FakeStack> Stack() const { return stack; }
    std::shared_ptr<FakeStack> stack;
};
// A plain FakeCell has no tag at all, so the system has to find out the cell's type before it can
// compare tags.
struct FakeTagCell : FakeCell {
    explicit FakeTagCell(std::string tag) : tag(std::move(tag)) {}
    const std::string& Tag() const { return tag; }
    std::string tag;
};
struct FakePart {
    const std::vector<std::shared_ptr<FakeCell>>& Cells() const { return cells; }
    std::vector<std::shared_ptr<FakeCell>> cells;
};
struct FakeInventories {
    const std::vector<std::shared_ptr<FakePart>>& InventoryParts() const { return parts; }
    // Records the pair of indices before emptying the cell. The cell itself stays in the part, so
    // the indices of later cells do not shift, and an index out of range throws from at().
    void RemoveStack(int part, int cell) {
        removed.push_back({part, cell});
        parts.at(static_cast<std::size_t>(part))->cells.at(static_cast<std::size_t>(cell))->stack = nullptr;
    }
    std::vector<std::shared_ptr<FakePart>> parts;
    std::vector<std::pair<int, int>> removed;
};

class FakeEffect : public IEffect {
public:
    FakeEffect(std::string name, int ticks, Strings* log) : name(std::move(name)), ticks(ticks), _log(log) {}
    const std::string& Type() const override { return name; }
    IEntity* Entity() const override { return nullptr; }
    std::shared_ptr<const IEffectDescription> Description() const override { return nullptr; }
    void Start() override {}
    void Stop() override {}
    bool IsOver() const override { return ticks <= 0; }
    // The hook runs before the countdown, so an effect whose hook throws keeps its ticks and does
    // not count as over. An effect made with one tick is over after one successful update.
    void Update(double deltaTime) override {
        _log->push_back("update:" + name);
        deltas.push_back(deltaTime);
        if (onUpdate) onUpdate();
        --ticks;
    }
    std::string name;
    int ticks;
    std::vector<double> deltas;
    std::function<void()> onUpdate;

private:
    Strings* _log;
};

class FakeEffects : public IEffects {
public:
    explicit FakeEffects(Strings* log) : _log(log) {}
    const std::vector<std::shared_ptr<IEffect>>& EffectsData() const { return list; }
    engine::Event<IEffects&>& Changed() override { return changed; }
    void Add(const std::shared_ptr<IEffect>& effect) override { list.push_back(effect); }
    void Clear() override { list.clear(); }
    engine::Event<IEffects&> changed;
    void Remove(const std::shared_ptr<IEffect>& effect) override {
        // The cast holds as long as the list contains nothing but FakeEffect objects, which is
        // what these tests put in.
        _log->push_back("remove:" + static_cast<FakeEffect&>(*effect).name);
        list.erase(std::remove(list.begin(), list.end(), effect), list.end());
    }
    std::vector<std::shared_ptr<IEffect>> list;

private:
    Strings* _log;
};

// Keeps the addresses it was given, so a test can check that the very same player, location and
// character were passed on. Its log is optional.
struct FakeBehaviour {
    void Update(double deltaTime, FakePlayer& player, FakeLocation& location, FakeCharacter& character);
    std::vector<double> deltas;
    FakePlayer* player = nullptr;
    FakeLocation* location = nullptr;
    FakeCharacter* character = nullptr;
    Strings* log = nullptr;
};

class FakeCharacter {
public:
    // The log is also handed to the effects. It may be null as long as the test neither calls
    // ServerUpdate nor updates or removes effects, since those write to it unchecked.
    explicit FakeCharacter(Strings* log)
        : log(log),
          actions(std::make_shared<FakeActions>()),
          equip(std::make_shared<FakeInventories>()),
          effects(std::make_shared<FakeEffects>(log)) {}

    std::shared_ptr<FakeActions> Actions() const { return actions; }
    std::shared_ptr<FakeInventories> Equip() const { return equip; }
    std::shared_ptr<FakeBehaviour> Behaviour() const { return behaviour; }
    std::shared_ptr<FakeEffects> Effects() const { return effects; }
    void ServerUpdate(double time) {
        serverUpdates.push_back(time);
        log->push_back("server_update");
    }

    Strings* log;
    std::shared_ptr<FakeActions> actions;
    std::shared_ptr<FakeInventories> equip;
    // Stays null unless a test sets it, which makes a character without behaviour the default
    // case.
    std::shared_ptr<FakeBehaviour> behaviour;
    std::shared_ptr<FakeEffects> effects;
    std::vector<double> serverUpdates;
};

void FakeBehaviour::Update(double deltaTime, FakePlayer& p, FakeLocation& l, FakeCharacter& c) {
    deltas.push_back(deltaTime);
    player = &p;
    location = &l;
    character = &c;
    if (log) log->push_back("behaviour");
}

class FakeLocationEvent : public ILocationEvent {
public:
    FakeLocationEvent(std::string name, Strings* log) : _name(std::move(name)), _log(log) {}
    void Update(IEntity* p, IEntity* l, double deltaTime) override {
        _log->push_back("event:" + _name);
        player = p;
        location = l;
        deltas.push_back(deltaTime);
    }
    const std::shared_ptr<const ILocationEventDescription>& Description() const override { return _description; }
    void Restart() override {}
    IEntity* player = nullptr;
    IEntity* location = nullptr;
    std::vector<double> deltas;

private:
    // Remains null; it exists because Description returns a reference and needs an object to refer
    // to.
    std::shared_ptr<const ILocationEventDescription> _description;
    std::string _name;
    Strings* _log;
};

// Logs its whole life cycle, so a test can see in one list when the system initialises, updates
// and disposes an action.
class FakeLocationAction : public LocationActionBase {
public:
    FakeLocationAction(std::string name, Strings* log) : _name(std::move(name)), _log(log) {}
    void Init() override { _log->push_back("init:" + _name); }
    void Update(double) override { _log->push_back("update:" + _name); }
    void Dispose() override { _log->push_back("dispose:" + _name); }

private:
    std::string _name;
    Strings* _log;
};

using Character = FakeCharacter;
using TestUseDurabilitySystem = UseDurabilitySystem<Character, FakeTagCell, FakeUseDurabilityStack>;
using TestAiSystem = AiSystem<Character, FakePlayer, FakeLocation>;
using TestTimeResourceSystem = TimeResourceSystem<Character, FakePlayer>;

TEST(BattleSystemsTest, IdsAndRates) {
    auto player = std::make_shared<FakePlayer>();
    auto location = std::make_shared<FakeLocation>();
    auto entity = std::make_shared<Entity>("e");

    EXPECT_EQ(ActionSystem<Character>().Id(), "action");
    EXPECT_EQ(TestUseDurabilitySystem({"weapon"}).Id(), "use_durability");
    EXPECT_EQ(TestAiSystem(player, location).Id(), "ai");
    EXPECT_EQ(TestTimeResourceSystem(player).Id(), "time_resource");
    EXPECT_EQ(LocationEventSystem(entity, entity).Id(), "location_event");
    EXPECT_EQ(LocationActionSystem().Id(), "location_actions");
    EXPECT_EQ(EffectSystem<Character>().Id(), "effect");

    // The wear system steps once every four seconds, the longest period of the three checked here.
    EXPECT_EQ(TestUseDurabilitySystem({"weapon"}).Period(), 4.0f);
    EXPECT_EQ(TestAiSystem(player, location).Period(), 1.0f / 10.0f);
    EXPECT_EQ(EffectSystem<Character>().Period(), 1.0f);
}

// All seven in the battle's order over one character: the engine steps them in that order.
TEST(BattleSystemsTest, TheSevenSystemsStepInTheOrderOfAdding) {
    Strings log;
    auto player = std::make_shared<FakePlayer>();
    auto location = std::make_shared<FakeLocation>();
    auto playerEntity = std::make_shared<Entity>("player");
    auto locationEntity = std::make_shared<Entity>("location");

    auto character = std::make_shared<FakeCharacter>(&log);
    character->actions->head = std::make_shared<FakeAction>("idle", &log);
    auto part = std::make_shared<FakePart>();
    auto cell = std::make_shared<FakeTagCell>("weapon");
    cell->stack = std::make_shared<FakeUseDurabilityStack>(1, 100);
    // Wear writes nothing to the log. Its step shows up as durability falling from 100 to 99, by
    // the stack's dot of 1.
    part->cells.push_back(cell);
    character->equip->parts.push_back(part);
    character->behaviour = std::make_shared<FakeBehaviour>();
    character->behaviour->log = &log;
    character->effects->list.push_back(std::make_shared<FakeEffect>("heal", 10, &log));

    auto action = std::make_shared<ActionSystem<Character>>();
    auto wear = std::make_shared<TestUseDurabilitySystem>(std::vector<std::string>{"weapon"});
    auto ai = std::make_shared<TestAiSystem>(player, location);
    auto time = std::make_shared<TestTimeResourceSystem>(player);
    auto events = std::make_shared<LocationEventSystem>(playerEntity, locationEntity);
    auto locationActions = std::make_shared<LocationActionSystem>();
    auto effect = std::make_shared<EffectSystem<Character>>();

    Engine engine;
    // The order of this list is what the expected log below reflects; the order in which the
    // character is later added to the systems does not matter.
    for (const std::shared_ptr<ISystem>& s : std::vector<std::shared_ptr<ISystem>>{
             action, wear, ai, time, events, locationActions, effect})
        engine.Add(s);
    action->Add(character);
    wear->Add(character);
    ai->Add(character);
    time->Add(character);
    events->Add(std::make_shared<FakeLocationEvent>("spawn", &log));
    locationActions->Add(std::make_shared<FakeLocationAction>("a", &log));
    effect->Add(character);

    // Four seconds cover the longest period. Rate systems do not step on this call, because they
    // test the stored time before adding to it.
    engine.Update(4.0);  // fills every rate system to its period
    log.clear();
    // The faster systems now hold several periods, forty seconds' worth of tenths in no case: ai
    // has 4.0 stored but pays off a single step, so behaviour appears once.
    engine.Update(0.0);
    EXPECT_EQ(log, (Strings{"action:idle", "behaviour", "server_update", "event:spawn", "update:a", "update:heal"}));
    EXPECT_EQ(std::static_pointer_cast<FakeUseDurabilityStack>(cell->stack)->durability, 99)
        << "use_durability stepped between action and ai";
}

TEST(BattleSystemsTest, ActionSystemAdvancesTheHeadActionByTheTick) {
    auto character = std::make_shared<FakeCharacter>(nullptr);
    auto idle = std::make_shared<FakeAction>("idle", nullptr);
    auto move = std::make_shared<FakeAction>("move", nullptr);
    character->actions->head = idle;
    ActionSystem<Character> system;
    system.Add(character);

    system.Update(0.25);
    // Swapping the head between two ticks shows that the second tick goes wholly to the new action
    // and the first action gets nothing more.
    character->actions->head = move;
    system.Update(0.5);
    EXPECT_EQ(idle->deltas, (std::vector<double>{0.25}));
    EXPECT_EQ(move->deltas, (std::vector<double>{0.5}));
}

class UseDurabilitySystemTest : public ::testing::Test {
protected:
    UseDurabilitySystemTest() {
        // Two parts, so that a recorded removal has to name the right part as well as the right
        // cell.
        character->equip->parts = {std::make_shared<FakePart>(), std::make_shared<FakePart>()};
    }
    template <class Cell>
    std::shared_ptr<Cell> AddCell(std::size_t part, std::shared_ptr<Cell> cell) {
        character->equip->parts[part]->cells.push_back(cell);
        return cell;
    }
    // Runs the system to its first step (rate systems test before adding the tick's time).
    void Step() {
        // This call fills the period of 4 and the next one, with no time of its own, performs the
        // step. The stored time is then back at zero, so calling Step again gives exactly one more
        // wear.
        system.Update(4.0);
        system.Update(0.0);
    }

    Strings log;
    std::shared_ptr<FakeCharacter> character = std::make_shared<FakeCharacter>(&log);
    TestUseDurabilitySystem system{{"weapon"}};
};

TEST_F(UseDurabilitySystemTest, WearsOnlyUseDurabilityStacksInListedTagCellsAndTakesOffWornOutOnes) {
    // Each stack that must stay untouched fails on one point: the helmet's tag is not listed, the
    // plain weapon is of the wrong type, and the last one lies in a cell without a tag.
    auto helmet = std::make_shared<FakeUseDurabilityStack>(3, 10);
    auto sword = std::make_shared<FakeUseDurabilityStack>(3, 5);
    auto plainWeapon = std::make_shared<FakeDurabilityStack>();
    auto untagged = std::make_shared<FakeUseDurabilityStack>(3, 10);

    AddCell(0, std::make_shared<FakeTagCell>("head"))->stack = helmet;
    AddCell(0, std::make_shared<FakeTagCell>("weapon"));  // empty
    AddCell(1, std::make_shared<FakeTagCell>("weapon"))->stack = plainWeapon;
    AddCell(1, std::make_shared<FakeTagCell>("weapon"))->stack = sword;
    AddCell(1, std::make_shared<FakeCell>())->stack = untagged;
    system.Add(character);

    Step();
    EXPECT_EQ(sword->durability, 2);
    EXPECT_TRUE(character->equip->removed.empty());

    // The sword loses 3 a step: 5 becomes 2, then 2 - 3 is cut off at 0 and the stack is taken
    // off. It lies in the second cell of the second part, hence the pair 1, 1.
    Step();
    EXPECT_EQ(sword->durability, 0) << "clamped at 0";
    EXPECT_EQ(character->equip->removed, (std::vector<std::pair<int, int>>{{1, 1}}));

    EXPECT_EQ(helmet->durability, 10);
    EXPECT_EQ(plainWeapon->durability, 5);
    EXPECT_EQ(untagged->durability, 10);
}

TEST_F(UseDurabilitySystemTest, AStackAlreadyAtZeroIsTakenOff) {
    // With a dot of 0 the step takes nothing away, so removal must depend on the durability that
    // remains and not on a loss in this step.
    auto stack = std::make_shared<FakeUseDurabilityStack>(0, 0);
    AddCell(0, std::make_shared<FakeTagCell>("weapon"))->stack = stack;
    system.Add(character);
    Step();
    EXPECT_EQ(character->equip->removed, (std::vector<std::pair<int, int>>{{0, 0}}));
}

TEST(AiSystemTest, StepsEachBehaviourTenTimesASecondWithThePlayerAndTheLocation) {
    auto player = std::make_shared<FakePlayer>();
    auto location = std::make_shared<FakeLocation>();
    auto bot = std::make_shared<FakeCharacter>(nullptr);
    bot->behaviour = std::make_shared<FakeBehaviour>();
    auto withoutBehaviour = std::make_shared<FakeCharacter>(nullptr);
    TestAiSystem system(player, location);
    // Added ahead of the bot, so a character without behaviour must be passed over without
    // stopping the pass.
    system.Add(withoutBehaviour);
    system.Add(bot);

    // Each tick brings 0.25, more than the period of 0.1, so from the second tick on a step is due
    // every time, and the rest piles up unpaid. Ten ticks therefore give nine steps.
    for (int i = 0; i < 10; ++i) system.Update(0.25);
    ASSERT_EQ(bot->behaviour->deltas.size(), 9u);  // once a tick from the second on
    EXPECT_EQ(bot->behaviour->deltas[0], static_cast<double>(0.1f));
    EXPECT_EQ(bot->behaviour->player, player.get());
    EXPECT_EQ(bot->behaviour->location, location.get());
    EXPECT_EQ(bot->behaviour->character, bot.get());
}

TEST(TimeResourceSystemTest, BringsEachCharacterToThePlayersClockEveryTick) {
    Strings log;
    auto player = std::make_shared<FakePlayer>();
    auto bot = std::make_shared<FakeCharacter>(&log);
    TestTimeResourceSystem system(player);
    system.Add(bot);
    player->time = 100.0;
    system.Update(0.02);
    player->time = 101.5;
    system.Update(0.02);
    // The characters receive the player's absolute time and not the tick length, so the 0.02
    // passed to Update appears nowhere.
    EXPECT_EQ(bot->serverUpdates, (std::vector<double>{100.0, 101.5}));
}

TEST(LocationEventSystemTest, StepsEventsInOrderWithThePlayerTheLocationAndTheTick) {
    Strings log;
    auto player = std::make_shared<Entity>("player");
    auto location = std::make_shared<Entity>("location");
    auto first = std::make_shared<FakeLocationEvent>("first", &log);
    auto second = std::make_shared<FakeLocationEvent>("second", &log);
    LocationEventSystem system(player, location);
    system.Add(first);
    system.Add(second);
    // This system has no period to fill, so a single call reaches both events with the full tick.
    system.Update(0.75);
    EXPECT_EQ(log, (Strings{"event:first", "event:second"}));
    EXPECT_EQ(second->player, player.get());
    EXPECT_EQ(second->location, location.get());
    EXPECT_EQ(second->deltas, (std::vector<double>{0.75}));
}

TEST(LocationActionSystemTest, InitialisesOnAddAndDisposesOnceAfterThePassThatDropsIt) {
    Strings log;
    LocationActionSystem system;
    auto a = std::make_shared<FakeLocationAction>("a", &log);
    auto b = std::make_shared<FakeLocationAction>("b", &log);
    system.Add(a);
    ASSERT_EQ(log, (Strings{"init:a"}));
    system.Add(b);

    // Completion is answered by queueing the removal, as the location's owner does.
    auto connection = a->OnComplete().Subscribe([&](LocationActionBase&) { system.Remove(a); });
    log.clear();
    // Completing raises the event, whose handler queues the removal; the action stays in the
    // system until the next pass, which skips its update and then disposes it.
    a->Complete();
    system.Remove(a);  // a repeated removal disposes nothing more
    // The stray action was not added, so it must be neither updated nor disposed, and no entry for
    // it may appear in the log.
    system.Remove(std::make_shared<FakeLocationAction>("stray", &log));
    system.Update(0.1);
    EXPECT_EQ(log, (Strings{"update:b", "dispose:a"}));
    log.clear();
    system.Update(0.1);
    EXPECT_EQ(log, (Strings{"update:b"}));
}

class EffectSystemTest : public ::testing::Test {
protected:
    std::shared_ptr<FakeEffect> AddEffect(FakeCharacter& character, const std::string& name, int ticks) {
        auto effect = std::make_shared<FakeEffect>(name, ticks, &log);
        // Goes straight into the list, so the log starts with what the system does.
        character.effects->list.push_back(effect);
        return effect;
    }
    void Step() {
        // Fills the period of one second; the call after it makes the step, with a delta of 1.0
        // whatever the tick's own length.
        system.Update(1.0);
        system.Update(0.0);
    }

    Strings log;
    EffectSystem<Character> system;
};

TEST_F(EffectSystemTest, AdvancesEveryEffectByOneSecondThenRemovesThoseThatAreOver) {
    auto character = std::make_shared<FakeCharacter>(&log);
    auto shortEffect = AddEffect(*character, "short", 1);
    AddEffect(*character, "long", 3);
    AddEffect(*character, "also_short", 1);
    system.Add(character);

    Step();
    // Updates and removals form two phases. Both short effects are over after their update, yet
    // also_short is still updated before short is removed, so the list does not change while it is
    // being walked.
    EXPECT_EQ(log, (Strings{"update:short", "update:long", "update:also_short", "remove:short", "remove:also_short"}));
    EXPECT_EQ(shortEffect->deltas, (std::vector<double>{1.0}));
    ASSERT_EQ(character->effects->list.size(), 1u);
}

TEST_F(EffectSystemTest, AFailingEffectStillRemovesTheFinishedOnesAndLeavesNothingForTheNextCharacter) {
    auto first = std::make_shared<FakeCharacter>(&log);
    AddEffect(*first, "done", 1);
    // The hook throws before the countdown, so broken keeps its 5 ticks and is not removed along
    // with done.
    AddEffect(*first, "broken", 5)->onUpdate = [] { throw std::runtime_error("reward failed"); };
    auto second = std::make_shared<FakeCharacter>(&log);
    AddEffect(*second, "other", 5);
    system.Add(first);
    system.Add(second);

    system.Update(1.0);
    log.clear();
    EXPECT_THROW(system.Update(0.0), std::runtime_error);
    // The finished effect is removed although its neighbour failed, and the second character is
    // not reached before the error leaves Update.
    EXPECT_EQ(log, (Strings{"update:done", "update:broken", "remove:done"}));

    // The failed step used up no time; the retry steps the other character and removes nothing
    // of the first one's.
    system.Remove(first);
    log.clear();
    system.Update(0.0);
    EXPECT_EQ(log, (Strings{"update:other"}));
}

}  // namespace
}  // namespace game
