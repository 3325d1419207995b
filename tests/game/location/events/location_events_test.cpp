/*
 * Drives location events tick by tick and checks on which updates they make their action. A JSON
 * text becomes a description, the description an event, and Restart puts the event at its
 * beginning; after that each Update passes in its time, and the event decides whether to roll,
 * check requirements and act. The rolls come from a script, so the number of values pushed also
 * limits how often an event may roll. Actions and logging requirements write to the fixture's log,
 * whose order shows how the kinds differ.
 */
#include "game/location/events/location_events.h"

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/json/json.h"
#include "tests/game/location/events/event_test_support.h"

namespace game {
namespace {

using testing::EventLog;
using testing::Strings;

// Gives the description the id wave, which later comes back from Id and in the log line of a
// closed event.
std::shared_ptr<const ILocationEventDescription> Describe(const std::string& json) {
    return BuildTyped<ILocationEventDescription>("wave", engine::Json::ParseNode(json));
}

// Fails its first two checks.
class Gate final : public Requirement {
public:
    using Requirement::Requirement;
    // Check has no log parameter, so the call goes to the active log. The counter is raised before
    // it is compared: the first two checks give 1 and 2 and fail, the third gives 3 and passes.
    bool Check(const IEntity*, const IArguments*) const override {
        testing::activeLog->calls.push_back("gate");
        return ++_checks > 2;
    }

private:
    mutable int _checks = 0;
};

// Gives what the test last set.
class Switch final : public Requirement {
public:
    using Requirement::Requirement;
    bool Check(const IEntity*, const IArguments*) const override { return open; }
    // Static, because the factory creates the instance and the test holds no pointer to it. The
    // value outlives a test, so it is set before the first update that reads it.
    static inline bool open = false;
};

// Collects the log lines of one scope.
class ScopedLogLines {
public:
    // SetSink hands back the sink it replaces, and the destructor reinstates it. The new sink
    // writes through this, so the object has to stay in place until then, and copying is ruled
    // out.
    ScopedLogLines()
        : _previous(engine::Log::SetSink([this](engine::LogLevel, std::string_view line) { lines.emplace_back(line); })) {}
    ~ScopedLogLines() { engine::Log::SetSink(_previous); }
    ScopedLogLines(const ScopedLogLines&) = delete;
    ScopedLogLines& operator=(const ScopedLogLines&) = delete;

    // Declared before _previous, whose initialiser installs the sink, so the list already exists
    // when the first line can arrive.
    Strings lines;

private:
    engine::Log::Sink _previous;
};

class LocationEventTest : public ::testing::Test {
protected:
    LocationEventTest() { testing::InitFactoryWithTestKinds(log); }

    std::shared_ptr<ILocationEvent> Start(const std::string& json) {
        auto event = BuildLocationEvent(Describe(json));
        event->Restart();
        return event;
    }

    // Steps the event `ticks` times by `deltaTime`; returns the ticks (from 1) on which it made its action.
    std::vector<int> Ticks(ILocationEvent& event, int ticks, double deltaTime = 1.0) {
        std::vector<int> fired;
        for (int tick = 1; tick <= ticks; ++tick) {
            // Just the entries added by this update are looked at. Checks share the log, so a tick
            // counts when an entry starts with make; two actions in one update would list the tick
            // twice.
            const auto before = log.calls.size();
            event.Update(&player, &location, deltaTime);
            for (auto i = before; i < log.calls.size(); ++i)
                if (log.calls[i].rfind("make", 0) == 0) fired.push_back(tick);
        }
        return fired;
    }

    EventLog log;
    Entity player{"0"};
    Entity location{"arena"};
};

TEST_F(LocationEventTest, TheThreeFamiliesHoldTheirKindsInOrder) {
    const Strings events{"single", "single_requirement", "period", "period_requirement", "once_requirement"};
    EXPECT_EQ(FactoryManager::Factory().Keys("ILocationEventDescription"), events);
    EXPECT_EQ(FactoryManager::Factory().Keys("ILocationEvent"), events) << "the run-time kinds share the keys";
    EXPECT_EQ(FactoryManager::Factory().Keys("ILocationEventActionDescription"),
              (Strings{"spawn_avatar", "composite", "player_requirement", "random_composite", "weight",
                       "player_reward", "player_character_reward", "location_reward", "probability",
                       "shuffle_spawn_avatars", "log", "flaky"}));

    const char* requirements = R"("player_requirement":{"type":"true"},"location_requirement":{"type":"true"})";
    struct Kind {
        std::string key;
        const std::type_info& event;
    };
    for (const auto& kind : {Kind{"single", typeid(SingleLocationEvent)},
                             Kind{"single_requirement", typeid(SingleRequirementLocationEvent)},
                             Kind{"period", typeid(PeriodLocationEvent)},
                             Kind{"period_requirement", typeid(PeriodRequirementLocationEvent)},
                             Kind{"once_requirement", typeid(OnceRequirementLocationEvent)}}) {
        // The requirement keys go to all five kinds, including those that don't use them, so extra
        // keys must not stop a description from being read.
        const auto description =
            Describe(R"({"type":")" + kind.key + R"(","action":{"type":"log"},)" + requirements + "}");
        EXPECT_EQ(description->Id(), "wave");
        EXPECT_EQ(description->Type(), kind.key);
        const auto event = BuildLocationEvent(description);
        // Taking typeid of a reference to a polymorphic object gives the class of the object
        // behind it, not the interface.
        const auto& built = *event;
        EXPECT_EQ(typeid(built), kind.event) << kind.key;
        EXPECT_EQ(event->Description(), description);
    }
    // A run-time kind over a description of another kind is refused.
    EXPECT_THROW(FactoryManager::Factory().Build<ILocationEvent>("period_requirement",
                                                                 Describe(R"({"type":"period","action":{"type":"log"}})")),
                 engine::InvalidCastError);
}

TEST_F(LocationEventTest, DescriptionsReadTheirKeysAndDefaults) {
    const auto period = std::dynamic_pointer_cast<const PeriodLocationEventDescription>(
        Describe(R"({"type":"period","action":{"type":"log"}})"));
    ASSERT_TRUE(period);
    EXPECT_EQ(period->Probability(), 1.0f);
    EXPECT_EQ(period->Period(), 0.0);
    EXPECT_EQ(period->Delay(), 0.0);
    // Without max_count the limit is the largest signed 32-bit number, in practice no limit.
    EXPECT_EQ(period->MaxCount(), 2147483647);

    const auto single = std::dynamic_pointer_cast<const SingleLocationEventDescription>(
        Describe(R"({"type":"single","delay":2.5,"probability":0.25,"action":{"type":"log"}})"));
    ASSERT_TRUE(single);
    EXPECT_EQ(single->Delay(), 2.5);
    EXPECT_EQ(single->Probability(), 0.25f);

    struct Broken {
        const char* json;
        const char* mentioned;
    };
    for (const auto& c : {Broken{R"({"type":"single"})", "action"}, Broken{R"({"type":"period","action":null})", "action"},
                          Broken{R"({"type":"single_requirement","action":{"type":"log"},"player_requirement":{"type":"true"}})",
                                 "location_requirement"},
                          Broken{R"({"type":"period_requirement","action":{"type":"log"},"location_requirement":{"type":"true"}})",
                                 "player_requirement"},
                          Broken{R"({"type":"period","action":{"type":"teleport"}})", "teleport"}}) {
        // The base class is caught whatever the exact error is, and its text is compared: it has
        // to name the missing key or the unknown kind.
        try {
            Describe(c.json);
            ADD_FAILURE() << c.json << ": accepted";
        } catch (const engine::Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentioned), std::string::npos) << c.json << ": " << e.what();
        }
    }
}

TEST_F(LocationEventTest, APeriodEventFiresOnTicks16_26_36AndNeverAgain) {
    const auto event = Start(R"({"type":"period","period":10,"delay":5,"probability":1,"max_count":3,
                                 "action":{"type":"log"}})");
    engine::ScopedRandomScript random;
    // A roll of 1.0 still passes a probability of 1. The first chance needs more than delay +
    // period = 15 elapsed, so it comes on tick 16; the period is then taken off, leaving 6, and 16
    // is reached again on tick 26.
    for (int i = 0; i < 3; ++i) random.Script().PushValue(1.0f);
    // A fourth roll would find the script empty: an exhausted event draws nothing.
    EXPECT_EQ(Ticks(*event, 100), (std::vector<int>{16, 26, 36}));

    // The restart clears both the elapsed time and the count; the event had used up its max_count
    // of 3 and would otherwise stay silent.
    event->Restart();
    for (int i = 0; i < 3; ++i) random.Script().PushValue(1.0f);
    EXPECT_EQ(Ticks(*event, 40), (std::vector<int>{16, 26, 36})) << "a restart begins again";
}

TEST_F(LocationEventTest, AFailedRollStillMovesAPeriodEventToItsNextChance) {
    const auto event = Start(R"({"type":"period","period":10,"delay":5,"probability":0.5,"max_count":3,
                                 "action":{"type":"log"}})");
    engine::ScopedRandomScript random;
    // With probability 0.5 the rolls on ticks 16 and 36 fail and those on 26, 46 and 56 pass.
    // Failed rolls use up a period but not max_count, so the event ends on 56 after five draws.
    for (float roll : {0.6f, 0.5f, 0.9f, 0.1f, 0.2f}) random.Script().PushValue(roll);
    EXPECT_EQ(Ticks(*event, 100), (std::vector<int>{26, 46, 56}));
}

TEST_F(LocationEventTest, ALongUpdateIsCaughtUpOnePeriodPerUpdate) {
    const auto event = Start(R"({"type":"period","period":10,"delay":5,"action":{"type":"log"}})");
    engine::ScopedRandomScript random;
    for (int i = 0; i < 2; ++i) random.Script().PushValue(0.0f);
    event->Update(&player, &location, 35.0);  // elapsed 35: a chance, 25 left
    event->Update(&player, &location, 0.0);   // 25: a chance, 15 left
    event->Update(&player, &location, 0.0);   // 15: not past delay + period
    EXPECT_EQ(log.calls, (Strings{"make ", "make "}));
}

TEST_F(LocationEventTest, APeriodRequirementIsTestedAfterAPassedRollPlayerFirst) {
    const auto event = Start(R"({"type":"period_requirement","period":1,"probability":0.5,
        "player_requirement":{"type":"logged","name":"p"},"location_requirement":{"type":"logged","name":"l"},
        "action":{"type":"log"}})");
    engine::ScopedRandomScript random;
    // With a period of 1 and no delay the first chance is tick 2, where 0.9 fails. On tick 3 a
    // roll of 0.5 equals the probability and passes, and the player and the location are checked
    // after that.
    random.Script().PushValue(0.9f);
    random.Script().PushValue(0.5f);
    Ticks(*event, 3);
    EXPECT_EQ(log.calls, (Strings{"check p 0", "check l arena", "make "})) << "the failed roll checked nothing";

    log.calls.clear();
    const auto refused = Start(R"({"type":"period_requirement","period":1,
        "player_requirement":{"type":"logged","name":"p","result":false},
        "location_requirement":{"type":"logged","name":"l"},"action":{"type":"log"}})");
    // Both rolls pass, on ticks 2 and 3, and the player's refusal ends the chance before the
    // location is asked.
    random.Script().PushValue(0.0f);
    random.Script().PushValue(0.0f);
    EXPECT_TRUE(Ticks(*refused, 3).empty());
    EXPECT_EQ(log.calls, (Strings{"check p 0", "check p 0"})) << "one chance per period, the location never asked";
}

TEST_F(LocationEventTest, ASingleEventFiresOnItsFirstTimedUpdateAfterTheDelay) {
    const auto event = Start(R"({"type":"single","action":{"type":"log"}})");
    engine::ScopedRandomScript random;
    // The value stays in the script through the update of 0 seconds and is used by the first tick
    // after it. Having fired, the event draws nothing on the remaining ticks.
    random.Script().PushValue(1.0f);
    event->Update(&player, &location, 0.0);
    EXPECT_TRUE(log.calls.empty()) << "no time has passed";
    EXPECT_EQ(Ticks(*event, 5, 0.5), (std::vector<int>{1}));

    const auto delayed = Start(R"({"type":"single","delay":3,"action":{"type":"log"}})");
    random.Script().PushValue(1.0f);
    // The time has to be greater than the delay: after tick 3 it equals 3, so tick 4 fires.
    EXPECT_EQ(Ticks(*delayed, 10), (std::vector<int>{4}));
}

TEST_F(LocationEventTest, ASingleRequirementEventWaitsForItsCheckThenRollsOnce) {
    FactoryManager::Factory().AddVariant<IRequirement, Gate>("gate");
    const auto event = Start(R"({"type":"single_requirement","probability":0.5,"action":{"type":"log"},
        "player_requirement":{"type":"gate"},"location_requirement":{"type":"true"}})");
    engine::ScopedRandomScript random;
    // One roll for ten ticks. This kind checks first and rolls afterwards, the reverse of
    // period_requirement: ticks 1 and 2 fail the gate, tick 3 opens it, the roll of 0.75 misses
    // 0.5, and the event is over.
    random.Script().PushValue(0.75f);
    EXPECT_TRUE(Ticks(*event, 10).empty()) << "the one roll failed";
    EXPECT_EQ(log.calls, (Strings{"gate", "gate", "gate"})) << "tested until it passed, then over";
}

TEST_F(LocationEventTest, AOnceRequirementEventDecidesOnItsFirstUpdate) {
    const auto refused = Start(R"({"type":"once_requirement","delay":50,"action":{"type":"log"},
        "player_requirement":{"type":"true"},"location_requirement":{"type":"false"}})");
    // The script stays empty, since a refused check ends the event without a roll.
    engine::ScopedRandomScript random;
    EXPECT_TRUE(Ticks(*refused, 10).empty());

    FactoryManager::Factory().AddVariant<IRequirement, Switch>("switch");
    Switch::open = false;
    const auto event = Start(R"({"type":"once_requirement","delay":50,"action":{"type":"log"},
        "player_requirement":{"type":"switch"},"location_requirement":{"type":"true"}})");
    // An update of no time is enough to decide, although the delay is 50; opening the switch
    // afterwards comes too late.
    event->Update(&player, &location, 0.0);
    Switch::open = true;
    EXPECT_TRUE(Ticks(*event, 10).empty()) << "the first update's failed check was final";

    event->Restart();
    random.Script().PushValue(1.0f);
    EXPECT_EQ(Ticks(*event, 3, 0.0), (std::vector<int>{1})) << "after a restart it decides again, with no time passed";
}

TEST_F(LocationEventTest, AFailedActionLeavesTheEventDue) {
    const auto period = Start(R"({"type":"period","period":10,"delay":5,"action":{"type":"flaky","failures":1}})");
    engine::ScopedRandomScript random;
    // Three rolls: tick 16, where the action throws, tick 17, which tries again, and tick 26. The
    // failure takes nothing off the time, so 17 is still past 15; the success takes off 10,
    // leaving 7, and 15 is passed again on tick 26.
    for (int i = 0; i < 3; ++i) random.Script().PushValue(0.0f);
    for (int tick = 1; tick <= 15; ++tick) period->Update(&player, &location, 1.0);
    EXPECT_THROW(period->Update(&player, &location, 1.0), engine::KeyNotFoundError);
    period->Update(&player, &location, 1.0);
    EXPECT_EQ(log.calls, (Strings{"make flaky"})) << "tick 17 made it, neither counted nor shortened at 16";
    for (int tick = 18; tick <= 25; ++tick) period->Update(&player, &location, 1.0);
    EXPECT_EQ(log.calls.size(), 1u) << "the next chance is a period after the success";
    period->Update(&player, &location, 1.0);
    EXPECT_EQ(log.calls.size(), 2u);

    log.calls.clear();
    const auto single = Start(R"({"type":"single","action":{"type":"flaky","failures":1}})");
    // One roll is spent on the attempt that throws and one on the repeat, so the failure doesn't
    // count as the single firing.
    random.Script().PushValue(0.0f);
    random.Script().PushValue(0.0f);
    EXPECT_THROW(single->Update(&player, &location, 1.0), engine::KeyNotFoundError);
    EXPECT_EQ(Ticks(*single, 3), (std::vector<int>{1}));
}

// A random choice with nothing to choose from is logged once and closes its event, inside nested
// actions too; a restart opens it again.
TEST_F(LocationEventTest, AnErrorInARandomChoiceClosesItsEventAfterOneLogLine) {
    ScopedLogLines logged;
    auto& lines = logged.lines;
    const auto event = Start(R"({"type":"period","period":1,"action":{"type":"composite","actions":[
        {"type":"log","name":"before"},{"type":"random_composite","actions":[]},{"type":"log","name":"after"}]}})");
    engine::ScopedRandomScript random;
    // One roll, for the event itself. The composite makes before, the empty choice raises the
    // closing error, and after isn't reached; the event logs one line and stays closed for the
    // remaining ticks.
    random.Script().PushValue(0.0f);
    EXPECT_NO_THROW(Ticks(*event, 20));
    EXPECT_EQ(log.calls, (Strings{"make before"}));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"wave\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("random_composite"), std::string::npos) << lines[0];

    event->Restart();
    random.Script().PushValue(0.0f);
    Ticks(*event, 5);
    EXPECT_EQ(lines.size(), 2u);

    const auto weighted = Start(R"({"type":"single","action":{"type":"weight","actions":[
        {"weight":1,"action":{"type":"random_composite","actions":[{"weight":1,"action":{"type":"flaky","failures":9}}]}}]}})");
    // The event, the weight choice and the inner random choice take one roll each. Flaky's error
    // would leave a plain event due, but inside a random choice it closes the event.
    for (int i = 0; i < 3; ++i) random.Script().PushValue(0.0f);
    EXPECT_NO_THROW(Ticks(*weighted, 5));
    EXPECT_EQ(lines.size(), 3u) << "the outer choice passes the inner one's closing on";
    // The JSON doesn't contain this word, so the line has to carry the text of the error that
    // flaky raised.
    EXPECT_NE(lines[2].find("ghost"), std::string::npos) << lines[2];
}

}  // namespace
}  // namespace game
