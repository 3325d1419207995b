/*
 * Checks how a character's action queue moves from one action to the next and how individual
 * actions time themselves. Logging actions and a Changed handler write to one log, so the tests
 * pin the exact order of hooks and events on completion, cancelling and clearing. The queue tests
 * add actions and finish them by hand or through the action system. The later tests mostly step a
 * single action with chosen time steps and look at its completion, the character's speed and its
 * announcements.
 */
#include "game/characters/entity_actions.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/errors.h"
#include "engine/json/json.h"
#include "game/characters/character_model.h"
#include "game/characters/simple_actions.h"
#include "game/core/factory_manager.h"
#include "game/core/systems/action_system.h"
#include "game/core/unlock.h"
#include "game/rules/requirement.h"
#include "game/rules/resources/resource_collection.h"
#include "tests/support/bare_character.h"

namespace game {
namespace {

using Strings = std::vector<std::string>;

using testing::BareCharacterBody;

// Writes every event and hook into a shared log under its name; finishes on demand.
class LoggedAction : public EntityAction {
public:
    // Records both sides of each notice: the event subscribers here and the virtual hooks below.
    // The Completed handler is subscribed at construction, before the queue can add its own, which
    // is why "completed" is logged ahead of "poped".
    LoggedAction(std::string name, CharacterModel& character, Strings& log)
        : EntityAction("logged", character), _name(std::move(name)), _log(&log) {
        _connections += Cleared().Subscribe([this](IEntityAction&) { _log->push_back(_name + ":cleared"); });
        _connections += Poped().Subscribe([this](IEntityAction&) { _log->push_back(_name + ":poped"); });
        _connections += OnCanceled().Subscribe([this](IEntityAction&) { _log->push_back(_name + ":canceled"); });
        SubscribeCompleted([this](IEntityAction&) { _log->push_back(_name + ":completed"); });
    }
    void Init() override {}
    void Update(double) override {
        _log->push_back(_name + ":update");
        if (finishOnUpdate) CallCompleted();
    }
    // Opens the inherited CallCompleted to the tests, so an action can end without an update.
    void Finish() { CallCompleted(); }
    bool finishOnUpdate = false;

protected:
    void OnComplete() override { _log->push_back(_name + ":on_complete"); }
    void OnClear() override { _log->push_back(_name + ":on_clear"); }
    void OnCancel() override { _log->push_back(_name + ":on_cancel"); }

private:
    std::string _name;
    Strings* _log;
    engine::Connections _connections;
};

class EntityActionsTest : public ::testing::Test {
protected:
    // Subscribes before any action is added, so the first Add is logged too. The address check
    // makes sure the event passes the queue itself.
    void SetUp() override {
        _connections += queue().Changed().Subscribe([this](EntityActions& q, IEntityAction& current) {
            EXPECT_EQ(&q, &queue());
            log.push_back("changed:" + NameOf(current));
        });
    }

    std::shared_ptr<LoggedAction> Make(const std::string& name) {
        auto action = std::make_shared<LoggedAction>(name, character, log);
        // Keyed by address because the Changed event hands over only an interface reference. An
        // address that was not registered shows as "?" in the log.
        names[action.get()] = name;
        return action;
    }
    // Returns the actions as well, so a test can still finish or inspect them after the queue has
    // let them go.
    std::array<std::shared_ptr<LoggedAction>, 3> QueueThree() {
        std::array<std::shared_ptr<LoggedAction>, 3> actions{Make("a"), Make("b"), Make("c")};
        for (const auto& action : actions) queue().Add(action);
        return actions;
    }
    std::string NameOf(IEntityAction& action) {
        if (&action == queue().DefaultAction().get()) return "idle";
        return names.contains(&action) ? names[&action] : "?";
    }
    EntityActions& queue() { return *character.Actions(); }

    CharacterModel character{"hero", BareCharacterBody(), RawNode::Make()};
    Strings log;
    std::map<const IEntityAction*, std::string> names;
    engine::Connections _connections;
};

TEST_F(EntityActionsTest, TheCharacterStartsIdleBehindAnEmptyQueue) {
    EXPECT_TRUE(queue().IsEmpty());
    EXPECT_EQ(queue().Peek()->Type(), "idle");
    // An empty queue hands out its default action and not null, so callers can update the result
    // of Peek without a check.
    EXPECT_EQ(queue().Peek(), queue().DefaultAction());
    character.ChangeSpeed(3);
    // The idle action brakes the character: one update takes the speed from 3 to 0.
    queue().Peek()->Update(0.1);
    EXPECT_EQ(character.CurrentSpeed(), 0.0f);
}

TEST_F(EntityActionsTest, OnlyTheFirstAddRaisesChangedAndCompletionMovesToTheNext) {
    const auto [a, b, c] = QueueThree();
    // Only the add that changes the head is reported; b and c join behind it silently.
    EXPECT_EQ(log, (Strings{"changed:a"}));

    log.clear();
    a->Finish();
    // The queue has moved on before the finished action's own hook runs.
    EXPECT_EQ(log, (Strings{"a:completed", "a:poped", "changed:b", "a:on_complete"}));
    EXPECT_EQ(queue().Peek(), b);
    EXPECT_EQ(queue().Count(), 2u);

    log.clear();
    b->Finish();
    c->Finish();
    // When the last action finishes, the queue announces its idle default, so a listener is told
    // about an action even when nothing is left.
    EXPECT_EQ(log, (Strings{"b:completed", "b:poped", "changed:c", "b:on_complete", "c:completed", "c:poped",
                            "changed:idle", "c:on_complete"}));
    EXPECT_TRUE(queue().IsEmpty());
}

TEST_F(EntityActionsTest, ClearDropsEveryActionHeadFirstWithoutCompletingAny) {
    const auto [a, b, c] = QueueThree();
    log.clear();
    queue().Clear();
    // Each action gets its hook and then its event before the next one is touched, and Changed
    // comes once at the end. No "poped" or "completed" appears, so a listener can tell a clear
    // from a finish.
    EXPECT_EQ(log, (Strings{"a:on_clear", "a:cleared", "b:on_clear", "b:cleared", "c:on_clear", "c:cleared",
                            "changed:idle"}));
    EXPECT_TRUE(queue().IsEmpty());

    // Cleared actions lost every Completed subscriber, the queue's included.
    log.clear();
    a->Finish();
    EXPECT_EQ(log, (Strings{"a:on_complete"}));

    log.clear();
    queue().Clear();
    EXPECT_EQ(log, (Strings{"changed:idle"})) << "an empty queue still reports its default";
}

TEST_F(EntityActionsTest, CancelIsACompletionAfterItsOwnHooks) {
    const auto [a, b, c] = QueueThree();
    log.clear();
    a->Cancel();
    // After its two cancel notices the action takes the same path as a finished one, so a
    // Completed subscriber cannot tell the two apart by that event alone.
    EXPECT_EQ(log, (Strings{"a:on_cancel", "a:canceled", "a:completed", "a:poped", "changed:b", "a:on_complete"}));
}

TEST_F(EntityActionsTest, CancellingAQueuedActionBehindTheHeadTakesItOutOfTheQueue) {
    const auto [a, b, c] = QueueThree();
    log.clear();
    b->Cancel();
    // The head stays the same, so neither "poped" nor "changed" is logged, yet the count drops
    // from 3 to 2.
    EXPECT_EQ(log, (Strings{"b:on_cancel", "b:canceled", "b:completed", "b:on_complete"}));
    EXPECT_EQ(queue().Peek(), a);
    ASSERT_EQ(queue().Count(), 2u);
    EXPECT_EQ(queue().At(1), c);

    log.clear();
    a->Finish();
    EXPECT_EQ(queue().Peek(), c) << "the cancelled action must not run and finish a second time";
}

TEST_F(EntityActionsTest, AQueueDroppingItsOnlyHoldOnAFinishingActionKeepsItAlive) {
    auto weak = std::weak_ptr<LoggedAction>();
    {
        auto a = Make("a");
        weak = a;
        // When this block ends the queue holds the only strong reference, so the expired pointer
        // checked below shows that the queue has let the action go.
        queue().Add(a);
    }
    log.clear();
    weak.lock()->Cancel();  // the temporary is gone before the queue pops
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(log.back(), "a:on_complete");
}

TEST_F(EntityActionsTest, TheActionSystemStepsOnlyTheHeadAndTheNextFromTheNextTick) {
    auto a = Make("a");
    auto b = Make("b");
    // Makes a finish inside the system's own update, the case in which the head changes while it
    // is being stepped. The new head b must not receive the same time step again.
    a->finishOnUpdate = true;
    queue().Add(a);
    queue().Add(b);
    ActionSystem<CharacterModel> system;
    // The character is a fixture member, so the pointer gets a deleter that does nothing; the
    // default one would delete an object that was not allocated with new.
    auto hero = std::shared_ptr<CharacterModel>(&character, [](CharacterModel*) {});
    system.Add(hero);
    log.clear();
    system.Update(0.1);
    EXPECT_EQ(log, (Strings{"a:update", "a:completed", "a:poped", "changed:b", "a:on_complete"}));
    log.clear();
    system.Update(0.1);
    EXPECT_EQ(log, (Strings{"b:update"}));
}

// Logs Start, Tick and Stop.
class LoggedContinuous : public ContinuousAction {
public:
    LoggedContinuous(CharacterModel& character, float duration, Strings& log)
        : ContinuousAction("continuous", character, duration), _log(&log) {
        SubscribeCompleted([this](IEntityAction&) { _log->push_back("completed"); });
    }
    void Init() override {}

protected:
    void Start(CharacterModel&) override { _log->push_back("start"); }
    void Tick(CharacterModel&, double) override { _log->push_back("tick"); }
    void Stop(CharacterModel&) override { _log->push_back("stop"); }

private:
    Strings* _log;
};

// The duration must be exceeded, not just reached. With 0.1, a first step of 0.1 keeps the action
// running and the second ends it at 0.2. A first step of zero length leaves the action at its
// beginning, so Start runs again on the next step. Even the step that ends the action is ticked
// before Stop.
TEST(SimpleActionsTest, AContinuousActionFinishesOnceMoreThanItsDurationHasPassed) {
    struct Case {
        std::vector<double> steps;
        Strings log;
    };
    const std::vector<Case> cases = {
        {{0.1, 0.1}, {"start", "tick", "tick", "stop", "completed"}},
        {{0.0, 0.05}, {"start", "tick", "start", "tick"}},
        {{0.25}, {"start", "tick", "stop", "completed"}},
    };
    for (const auto& c : cases) {
        CharacterModel character("hero", BareCharacterBody(), RawNode::Make());
        Strings log;
        LoggedContinuous action(character, 0.1f, log);
        for (double dt : c.steps) action.Update(dt);
        EXPECT_EQ(log, c.log) << c.steps.size() << " steps, first " << c.steps.front();
    }
}

TEST(SimpleActionsTest, ADelayFinishesWhenItsTimeIsReachedAndCarriesItsFlags) {
    struct Case {
        float delay;
        std::vector<double> steps;
        int completedAfter;  // 0 = never
    };
    // The steps 0.25 and 0.5 are exact in binary, so the sum hits the limit without a rounding
    // error.
    for (const auto& c : std::vector<Case>{{0.0f, {0.0}, 1}, {0.5f, {0.25, 0.25}, 2}, {0.5f, {0.25, 0.2}, 0}}) {
        CharacterModel character("hero", BareCharacterBody(), RawNode::Make());
        auto delay = std::make_shared<DelayAction>(character, c.delay, true, true);
        int completedAt = 0;
        int step = 0;
        delay->SubscribeCompleted([&](IEntityAction&) { completedAt = step; });
        // Set before the updates so that the zero speed checked below is the delay's doing; the
        // first flag asks for that stop.
        character.ChangeSpeed(4);
        for (double dt : c.steps) {
            ++step;
            delay->Update(dt);
        }
        EXPECT_EQ(completedAt, c.completedAfter) << "delay " << c.delay;
        EXPECT_EQ(character.CurrentSpeed(), 0.0f);
    }
    CharacterModel character("hero", BareCharacterBody(), RawNode::Make());
    DelayAction free(character, 1, false, false);
    character.ChangeSpeed(4);
    free.Update(0.1);
    EXPECT_EQ(character.CurrentSpeed(), 4.0f) << "a delay that does not stop leaves the speed";
    EXPECT_EQ(free.Type(), "delay");
    EXPECT_TRUE(free.Unbroken());
    EXPECT_FALSE(free.BlockUi());
    EXPECT_TRUE(free.ModelAction());
    // The second flag alone decides BlockUi, whether or not the delay stops the character.
    EXPECT_TRUE(DelayAction(character, 1, false, true).BlockUi());
}

TEST(SimpleActionsTest, AMoveActionAnnouncesItsStepsAndReadsItsSpeedFromTheStats) {
    CharacterModel character("hero", BareCharacterBody(), engine::Json::ParseNode(
        R"({"stats": {"move_speed": {"amount": 5}, "move_speed_modifier": {"amount": 1.1}}})"));
    MoveAction move(character, {1, 0, 0}, 90, 0.5f, 0.1f);
    EXPECT_EQ(move.Type(), "move");
    // The action's own factor scales the stat and its modifier: 0.5 * 5 * 1.1 = 2.75.
    EXPECT_FLOAT_EQ(move.GetSpeed(character), 0.5f * static_cast<float>(5 * 1.1));

    std::vector<double> ticks;
    auto c = move.OnTick().Subscribe([&](double dt) { ticks.push_back(dt); });
    move.Update(0.04);
    move.Update(0.07);
    // Each update passes on its own time step, not the running total of 0.11.
    EXPECT_EQ(ticks, (std::vector<double>{0.04, 0.07}));
    // The handler writes to ticks, which is destroyed before move, so the link is cut while both
    // still exist.
    c.Disconnect();
}

class AlwaysRequirement : public Requirement {
public:
    using Requirement::Requirement;
    bool Check(const IEntity*, const IArguments*) const override { return true; }
};

class UnlockActionsTest : public ::testing::Test {
protected:
    // Init comes first so that the requirement is registered in a prepared factory. The handlers
    // record only the character's unlock announcements, not the Completed events of the actions.
    void SetUp() override {
        FactoryManager::Init();
        FactoryManager::Factory().AddVariant<IRequirement, AlwaysRequirement>("true");
        _connections += character.UnlockProcessStarted().Subscribe([this](CharacterModel&) { log.push_back("started"); });
        _connections +=
            character.UnlockProcessCompleted().Subscribe([this](CharacterModel&) { log.push_back("completed"); });
    }
    // A lock that takes one second, starting open or closed according to its saved state.
    std::shared_ptr<UnlockModel> Lock(bool unlocked) {
        auto description =
            std::make_shared<const UnlockDescription>("unlock", engine::Json::ParseNode(R"({"unlock_duration": 1.0})"));
        return std::make_shared<UnlockModel>(
            description, engine::Json::ParseNode(unlocked ? R"({"unlocked": true})" : "{}"));
    }
    // The step at which the action finished (0 = not within the steps).
    static int FinishingStep(IEntityAction& action, const std::vector<double>& steps) {
        int step = 0;
        int finished = 0;
        auto c = action.SubscribeCompleted([&](IEntityAction&) { finished = step; });
        for (double dt : steps) {
            ++step;
            // Steps are counted from 1, so 0 can mean "not finished". Once finished, the action is
            // not updated again, which would risk a second completion overwriting the step.
            if (!finished) action.Update(dt);
        }
        // The handler captures two locals by reference, so it must be gone before they are, as the
        // action outlives this call.
        c.Disconnect();
        return finished;
    }

    CharacterModel character{"hero", BareCharacterBody(), RawNode::Make()};
    std::shared_ptr<Entity> box = std::make_shared<Entity>("box");
    Strings log;
    engine::Connections _connections;
};

TEST_F(UnlockActionsTest, ThePlayerWaitsTheWholeTimeEvenOnAnOpenContainerAndTheBotDoesNot) {
    struct Case {
        bool bot;
        bool unlocked;
        int finishedAt;
    };
    // Two steps of 0.5 make up the one second. Only the bot on an open container is done at step
    // 1; the player waits until step 2 either way.
    for (const auto& c : std::vector<Case>{{false, false, 2}, {false, true, 2}, {true, false, 2}, {true, true, 1}}) {
        auto lock = Lock(c.unlocked);
        std::shared_ptr<EntityAction> action;
        if (c.bot)
            action = std::make_shared<BotUnlockLootObjectAction>(character, box, lock);
        else
            action = std::make_shared<UnlockLootObjectAction>(character, box, lock);
        action->Init();
        character.ChangeSpeed(2);
        EXPECT_EQ(FinishingStep(*action, {0.5, 0.5, 0.5}), c.finishedAt) << "bot " << c.bot << " open " << c.unlocked;
        // All four cases end with the container open, whichever action ran and whatever state it
        // started in.
        EXPECT_TRUE(lock->State());
        EXPECT_EQ(character.CurrentSpeed(), 0.0f);
    }
    EXPECT_EQ(log, (Strings{"started", "started"})) << "only the player's action announces, and only its start";
}

TEST_F(UnlockActionsTest, ThePlayersUnlockAnnouncesItsEndWhenCancelledOrCleared) {
    auto lock = Lock(false);
    auto cancelled = std::make_shared<UnlockLootObjectAction>(character, box, lock);
    // Init is called by hand and makes the "started" announcement. Adding to the queue does not
    // repeat it, as the log shows one "started" for each action.
    cancelled->Init();
    cancelled->Cancel();
    auto cleared = std::make_shared<UnlockLootObjectAction>(character, box, lock);
    cleared->Init();
    character.Actions()->Add(cleared);
    character.Actions()->Clear();
    // "completed" here means that the process has ended, not that the lock opened: cancelling and
    // clearing both raise it while the state stays closed.
    EXPECT_EQ(log, (Strings{"started", "completed", "started", "completed"}));
    EXPECT_FALSE(lock->State()) << "stopping early opens nothing";

    auto bot = std::make_shared<BotUnlockLootObjectAction>(character, box, lock);
    bot->Init();
    bot->Cancel();
    // Still the four entries from the player's two actions, so the bot's start and cancel
    // announced nothing.
    EXPECT_EQ(log.size(), 4u);
    EXPECT_EQ(bot->Type(), "bot_unlock_loot");
    EXPECT_EQ(cleared->Type(), "unlock_loot");
}

}  // namespace
}  // namespace game
