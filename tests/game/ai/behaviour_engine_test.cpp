/*
 * Drives behaviour state machines, trees and conditions with probe kinds that append to one shared
 * event trace, then compares that trace with an exact expected sequence. The fixture registers the
 * probes in the factory under their type strings before it loads a document, then builds the
 * player and location that ticks run against. Some tests build straight from a JSON fragment;
 * those about externals and load checks put whole sections through the content loader. Since
 * building, ticking and resetting all log to the same trace, a test drains it just before the step
 * it measures.
 */
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/io/files.h"
#include "engine/json/json.h"
#include "game/ai/behaviours.h"
#include "game/ai/conditions/logic_conditions.h"
#include "game/ai/structural_tree_nodes.h"
#include "game/characters/character_model.h"
#include "game/core/factory_manager.h"
#include "game/core/references.h"
#include "game/location/location_model.h"
#include "tests/game/location/location_test_support.h"
#include "game/shell/profile/player.h"
#include "game/shell/requests/request_manager.h"
#include "tests/game/shell/requests/shell_test_support.h"
#include "tests/support/bare_character.h"

namespace game {
namespace {

// What the probe kinds below saw, in order, and the flags their conditions read.
struct Trace {
    std::vector<std::string> events;
    std::map<std::string, bool> flags;
};
// Events of different nodes and guards interleave here in call order, which is what lets a test
// assert order across objects. The fixture constructor empties it, so no test sees another's
// events or flags.
Trace trace;

// Names other than "running" and "fail" give SUCCESS, and a probe without a "result" field takes
// the same path through its default "success".
EBehaviourTreeNodeResult ResultNamed(const std::string& name) {
    if (name == "running") return EBehaviourTreeNodeResult::RUNNING;
    if (name == "fail") return EBehaviourTreeNodeResult::FAIL;
    return EBehaviourTreeNodeResult::SUCCESS;
}

// {"type":"probe","name":N,"result":R,"sets":F}: logs "init:N" and "run:N", sets flag F when run.
class ProbeDescription : public BehaviourTreeNodeDescription {
public:
    explicit ProbeDescription(const RawNodePtr& node)
        : BehaviourTreeNodeDescription(node),
          name(GetString(node, "name", "")),
          result(ResultNamed(GetString(node, "result", "success"))),
          sets(GetString(node, "sets", "")) {}
    std::string name;
    EBehaviourTreeNodeResult result;
    std::string sets;
};

class Probe final : public BehaviourTreeNode<ProbeDescription> {
public:
    using BehaviourTreeNode::BehaviourTreeNode;
    void Init() override { trace.events.push_back("init:" + Description().name); }
    // The flag stays set after the run: nothing here clears it, so a test that needs it false
    // again has to reset it itself.
    EBehaviourTreeNodeResult Run(Player&, LocationModel&, CharacterModel&) override {
        trace.events.push_back("run:" + Description().name);
        // Without this check, a probe with no "sets" field would add a flag under the empty name.
        if (!Description().sets.empty()) trace.flags[Description().sets] = true;
        return Description().result;
    }
};

// {"type":"flag","flag":F}: holds while flag F is set; logs "update:F" and "check:F".
class FlagDescription final : public BehaviourNodeConditionDescription {
public:
    FlagDescription(std::string id, const RawNodePtr& node)
        : BehaviourNodeConditionDescription(std::move(id), node), flag(GetString(node, "flag", "")) {}
    std::string flag;
};

class Flag final : public BehaviourNodeCondition<FlagDescription> {
public:
    using BehaviourNodeCondition::BehaviourNodeCondition;
    // The prefix is "cinit:" rather than "init:", so that a guard's initialisation can be told
    // from a tree node's in one trace.
    void Init() override { trace.events.push_back("cinit:" + Description().flag); }
    bool Check(Player&, LocationModel&, CharacterModel&) override {
        trace.events.push_back("check:" + Description().flag);
        // operator[] adds a missing flag as false, so a guard on a flag that no one has set does
        // not hold.
        return trace.flags[Description().flag];
    }
    // Logs and changes nothing, so the trace shows where the update falls relative to the checks
    // without affecting their answers.
    void Update(double, Player&, LocationModel&, CharacterModel&) override {
        trace.events.push_back("update:" + Description().flag);
    }
};

// Time stands still at 5000; the elapsed time a behaviour sees comes from the 0.1 that Tick passes
// in.
class ManualClock final : public ITsNow {
public:
    double Now() const override { return 5000; }
};

class BehaviourEngineTest : public ::testing::Test {
protected:
    // The order matters: the probe kinds have to be registered before a document that uses them is
    // loaded, and the player and location are constructed from references that already hold
    // content.
    BehaviourEngineTest() {
        FactoryManager::Init();
        auto& factory = FactoryManager::Factory();
        factory.AddVariant<IBehaviourTreeNodeDescription, ProbeDescription>("probe");
        factory.AddVariant<IBehaviourTreeNode, Probe>("probe");
        factory.AddVariant<IBehaviourNodeConditionDescription, FlagDescription>("flag");
        factory.AddVariant<IBehaviourNodeCondition, Flag>("flag");
        trace = {};
        // The global points at a member of this fixture, so the destructor resets it before that
        // member is destroyed.
        References::SetInstance(&references);
        // Starts with the three behaviour sections empty; a test that needs entries calls Load
        // again with its own.
        Load("{}", "{}", "{}");
        player = std::make_unique<Player>("0", references, clock, engine::Json::ParseNode("{}"));
        // The clock is handed over through the aliasing constructor with an empty owner, so the
        // shared_ptr points at the fixture's member and will not delete it. The member is declared
        // before locationModel and therefore outlives it.
        locationModel = std::make_unique<LocationModel>("arena", references,
                                                        std::shared_ptr<const ITsNow>(std::shared_ptr<void>(), &clock),
                                                        RawNode::Make());
    }
    ~BehaviourEngineTest() override { References::SetInstance(nullptr); }

    // The shell's content document with the three behaviour sections given.
    static std::string Document(const std::string& behaviours, const std::string& nodes, const std::string& conditions) {
        // Begins from the shell's full fixture, so that the tables the behaviours do not concern
        // are present too.
        const auto document =
            engine::Json::ParseNode(engine::Files::ReadAllText(testing::ShellFixture("content.json")));
        document->Set("behaviours", engine::Json::ParseNode(behaviours));
        document->Set("behaviour_tree_nodes", engine::Json::ParseNode(nodes));
        document->Set("behaviour_tree_conditions", engine::Json::ParseNode(conditions));
        // Replaces the whole section with one entry, "arena", the id under which the constructor
        // builds its location.
        document->Set("locations", engine::Json::ParseNode(R"({"arena":)" + testing::LocationJson() + "}"));
        // Turned back into text because LoadFromText takes a string, so the tests go through the
        // same parsing as a document read from disk.
        return engine::Json::Write(document);
    }
    // Lets a ContentError pass through to the caller, which the refusal test depends on.
    void Load(const std::string& behaviours, const std::string& nodes = "{}", const std::string& conditions = "{}") {
        references.LoadFromText(Document(behaviours, nodes, conditions));
    }

    // Builds a new runtime behaviour on each call from the one loaded description, so two calls
    // with the same id give two objects with separate state.
    std::shared_ptr<IBehaviour> Behaviour(const std::string& id) {
        return BuildBehaviour(references.Behaviours().At(id)->Behaviour());
    }
    // Builds from a fragment without adding it to the loaded tables. Building already initialises
    // the start state, so its init events are in the trace when this returns.
    std::shared_ptr<IBehaviour> Machine(const std::string& json) {
        return BuildBehaviour(BuildBehaviourDescription(engine::Json::ParseNode(json)));
    }
    void Tick(IBehaviour& behaviour, int times = 1) {
        for (int i = 0; i < times; ++i) behaviour.Update(0.1, *player, *locationModel, owner);
    }
    // Runs a bare tree once. No state machine surrounds it here, so Init has to be called by hand
    // before Run.
    EBehaviourTreeNodeResult RunTree(const std::string& json) {
        const auto node = BuildTreeNode(BuildTreeNodeDescription(engine::Json::ParseNode(json)));
        node->Init();
        return node->Run(*player, *locationModel, owner);
    }
    // Updates before checking, the same order a state machine uses for its guards, so that both
    // kinds of event reach the trace.
    bool CheckCondition(const std::string& json) {
        const auto condition = BuildCondition(BuildConditionDescription("", engine::Json::ParseNode(json)));
        condition->Init();
        condition->Update(0.1, *player, *locationModel, owner);
        return condition->Check(*player, *locationModel, owner);
    }
    // The cast to a reference throws std::bad_cast if the behaviour is not a state machine, so a
    // wrong kind fails loudly instead of reading bad memory.
    static const std::string& CurrentOf(const IBehaviour& behaviour) {
        return dynamic_cast<const StateMachineBehaviour&>(behaviour).CurrentNode();
    }
    // Returns the events and leaves the trace empty in one step. A call whose result is ignored
    // discards what the setup logged.
    static std::vector<std::string> TakeEvents() { return std::exchange(trace.events, {}); }

    // Declared ahead of references, which is constructed from it: members are built in the order
    // they are declared.
    RequestManager requests;
    References references{requests, [](std::string_view) { return std::string(); }};
    ManualClock clock;
    std::unique_ptr<Player> player;
    std::unique_ptr<LocationModel> locationModel;
    // Built with the other members, before the constructor body registers kinds and loads content,
    // so the bare body must depend on neither.
    CharacterModel owner{"bot", testing::BareCharacterBody(), RawNode::Make()};
};

using Events = std::vector<std::string>;

TEST_F(BehaviourEngineTest, TheFirstTrueTransitionInContentOrderWinsAfterEveryGuardIsUpdated) {
    const auto machine = Machine(R"({"type":"state_machine","start_node":"a","nodes":{
        "a":{"transitions":{"b":{"type":"flag","flag":"x"},"c":{"type":"flag","flag":"y"},
                            "a":{"type":"flag","flag":"z"}},
             "behaviour_tree":{"type":"probe","name":"a"}},
        "b":{"transitions":{},"behaviour_tree":{"type":"probe","name":"b"}},
        "c":{"transitions":{},"behaviour_tree":{"type":"probe","name":"c"}}}})");
    // Building initialises the guards of the start state first and its tree after them. The probes
    // of b and c log nothing, since their states have not been entered.
    EXPECT_EQ(TakeEvents(), (Events{"cinit:x", "cinit:y", "cinit:z", "init:a"}));
    // Both x and y hold, so the winner depends on order alone: x is listed first and leads to b.
    trace.flags = {{"x", true}, {"y", true}};
    Tick(*machine);
    EXPECT_EQ(CurrentOf(*machine), "b");
    // With no "check_before" the tree runs ahead of the guards. All three guards are updated, but
    // checking stops at x. State b is initialised within this tick and does not run yet.
    EXPECT_EQ(TakeEvents(), (Events{"run:a", "update:x", "update:y", "update:z", "check:x", "init:b"}));
}

TEST_F(BehaviourEngineTest, CheckBeforeDecidesWhetherTheTreeRunsOnTheSwitchingTick) {
    // Builds the same two states with only the "check_before" value changed. The tree of a sets
    // the very flag that guards the way to b, so the tick on which the machine leaves shows which
    // came first.
    const auto machineWith = [&](bool checkBefore) {
        return Machine(std::string(R"({"type":"state_machine","start_node":"a","nodes":{
            "a":{"check_before":)") + (checkBefore ? "true" : "false") + R"(,
                 "transitions":{"b":{"type":"flag","flag":"go"}},
                 "behaviour_tree":{"type":"probe","name":"a","sets":"go"}},
            "b":{"transitions":{},"behaviour_tree":{"type":"probe","name":"b"}}}})");
    };
    // Checked first with nothing set: the tree runs and sets the flag, seen on the next tick.
    const auto before = machineWith(true);
    // Drops the init events from building, so the next comparison covers the tick alone.
    TakeEvents();
    Tick(*before);
    EXPECT_EQ(CurrentOf(*before), "a");
    EXPECT_EQ(TakeEvents(), (Events{"update:go", "check:go", "run:a"}));
    // The flag set by the last tick now holds when the guard is checked, so the machine switches
    // and "run:a" is missing.
    Tick(*before);
    EXPECT_EQ(CurrentOf(*before), "b");
    EXPECT_EQ(TakeEvents(), (Events{"update:go", "check:go", "init:b"})) << "the tree is skipped when leaving";

    // Tree first: its effect is seen by the guards of the same tick.
    trace.flags.clear();
    // The flags have to be empty here: with "go" still set by the first machine, this one would
    // leave a even if the tree's effect went unseen.
    const auto after = machineWith(false);
    TakeEvents();
    Tick(*after);
    EXPECT_EQ(CurrentOf(*after), "b");
    EXPECT_EQ(TakeEvents(), (Events{"run:a", "update:go", "check:go", "init:b"}));
    // State b has no transitions, so its tick logs neither an update nor a check.
    Tick(*after);
    EXPECT_EQ(TakeEvents(), (Events{"run:b"})) << "the new state's tree first runs on the next tick";
}

// The counter lets its child run three times and then blocks it. Going from a to a must count as a
// real entry, or the child would stay blocked.
TEST_F(BehaviourEngineTest, EnteringTheOwnStateAgainRestartsItsCounter) {
    const auto machine = Machine(R"({"type":"state_machine","start_node":"a","nodes":{
        "a":{"transitions":{"a":{"type":"flag","flag":"again"}},
             "behaviour_tree":{"type":"counter","count":3,"node":{"type":"probe","name":"child"}}}}})");
    TakeEvents();
    Tick(*machine, 4);
    // Three ticks of run, update and check, then a fourth with only the guard's two events: 3 * 3
    // + 2 = 11 entries.
    EXPECT_EQ(TakeEvents(), (Events{"run:child", "update:again", "check:again", "run:child", "update:again",
                                    "check:again", "run:child", "update:again", "check:again", "update:again",
                                    "check:again"}))
        << "the child runs on the first three ticks only";
    // On this fifth tick the counter is still used up, but the guard holds, so the machine enters
    // a again and the counter starts over.
    trace.flags["again"] = true;
    Tick(*machine);
    // Were the flag left true, the measured tick would enter a once more and log further events.
    trace.flags["again"] = false;
    TakeEvents();
    Tick(*machine);
    EXPECT_EQ(TakeEvents(), (Events{"run:child", "update:again", "check:again"}));
}

TEST_F(BehaviourEngineTest, ResetReturnsToTheStartStateAndInitialisesOnlyIt) {
    const auto machine = Machine(R"({"type":"state_machine","start_node":"a","nodes":{
        "a":{"transitions":{"b":{"type":"true"}},"behaviour_tree":{"type":"probe","name":"a"}},
        "b":{"transitions":{},"behaviour_tree":{"type":"probe","name":"b"}}}})");
    // The "true" guard holds from the start, so a single tick runs a and moves on to b.
    Tick(*machine);
    ASSERT_EQ(CurrentOf(*machine), "b");
    TakeEvents();
    machine->Reset();
    EXPECT_EQ(CurrentOf(*machine), "a");
    // No "init:b" appears: a reset initialises the state it returns to and leaves the one it came
    // from alone.
    EXPECT_EQ(TakeEvents(), (Events{"init:a"}));
}

// Both orders of the three results are listed, so the outcome cannot depend on position. In the
// second, the leading fail would stop the later children if the composite cut its run short.
TEST_F(BehaviourEngineTest, CompositesRunEveryChildAndRankFailOverRunningOverSuccess) {
    const struct {
        const char* children;
        EBehaviourTreeNodeResult result;
    } cases[] = {
        {R"({"result":"success"},{"result":"running"},{"result":"fail"})", EBehaviourTreeNodeResult::FAIL},
        {R"({"result":"fail"},{"result":"running"},{"result":"success"})", EBehaviourTreeNodeResult::FAIL},
        {R"({"result":"success"},{"result":"running"})", EBehaviourTreeNodeResult::RUNNING},
        {R"({"result":"success"},{"result":"success"})", EBehaviourTreeNodeResult::SUCCESS},
        {"", EBehaviourTreeNodeResult::SUCCESS},
    };
    for (const auto& c : cases) {
        // Every child is a probe; each gets its position as its name.
        std::string children = c.children;
        // Adds the type and a name after each opening brace: {"result":"fail"} in second place
        // becomes {"type":"probe","name":"1","result":"fail"}. The inserted text contains no
        // brace, so searching on from at + 1 visits each child once, and index ends as the number
        // of children.
        int index = 0;
        for (std::size_t at = children.find('{'); at != std::string::npos; at = children.find('{', at + 1))
            children.insert(at + 1, R"("type":"probe","name":")" + std::to_string(index++) + "\",");
        TakeEvents();
        EXPECT_EQ(RunTree(R"({"type":"composite","nodes":[)" + children + "]}"), c.result) << c.children;
        Events ran;
        // The trace also holds the children's init events; rfind with position 0 matches at the
        // start of the string only, so it acts as a prefix test.
        for (const auto& event : TakeEvents())
            if (event.rfind("run:", 0) == 0) ran.push_back(event);
        EXPECT_EQ(ran.size(), static_cast<std::size_t>(index)) << "every child runs: " << c.children;
    }
}

TEST_F(BehaviourEngineTest, LogicConditions) {
    trace.flags = {{"yes", true}, {"no", false}};
    // For each condition: its answer, the flags that may be checked on the way to it, and the
    // flags that must be updated whatever the answer.
    const struct {
        const char* condition;
        bool holds;
        Events checked;
        Events updated;
    } cases[] = {
        {R"({"type":"and"})", true, {}, {}},
        {R"({"type":"or"})", false, {}, {}},
        {R"({"type":"and","conditions":[{"type":"flag","flag":"no"},{"type":"flag","flag":"yes"}]})", false,
         {"check:no"}, {"update:no", "update:yes"}},
        {R"({"type":"or","conditions":[{"type":"flag","flag":"yes"},{"type":"flag","flag":"no"}]})", true,
         {"check:yes"}, {"update:yes", "update:no"}},
        {R"({"type":"not","condition":{"type":"flag","flag":"no"}})", true, {"check:no"}, {"update:no"}},
        {R"({"type":"not","condition":{"type":"true"}})", false, {}, {}},
        {R"({"type":"false"})", false, {}, {}},
    };
    // One pass of CheckCondition gives both lists. The "cinit:" entries match neither prefix and
    // drop out.
    for (const auto& c : cases) {
        TakeEvents();
        EXPECT_EQ(CheckCondition(c.condition), c.holds) << c.condition;
        Events checked, updated;
        for (const auto& event : TakeEvents()) {
            if (event.rfind("check:", 0) == 0) checked.push_back(event);
            if (event.rfind("update:", 0) == 0) updated.push_back(event);
        }
        // In the "and" case "no" comes first and settles the answer, so "yes" is not checked; in
        // the "or" case "yes" comes first and spares "no".
        EXPECT_EQ(checked, c.checked) << "checks stop at the deciding member: " << c.condition;
        EXPECT_EQ(updated, c.updated) << "every member is updated: " << c.condition;
    }
}

// "shared" refers to the machine "counted", whose composite refers twice to the node "twice", so
// externals of behaviours and of tree nodes are both followed.
TEST_F(BehaviourEngineTest, ExternalsKeepTheirOwnStatePerPlaceAndPerCharacter) {
    Load(R"({"counted":{"type":"state_machine","start_node":"s","nodes":{"s":{"transitions":{},
             "behaviour_tree":{"type":"composite","nodes":[{"type":"external","node":"twice"},
                                                           {"type":"external","node":"twice"}]}}}},
             "shared":{"type":"external","id":"counted"}})",
         R"({"twice":{"type":"counter","count":2,"node":{"type":"probe","name":"leaf"}}})");
    const auto first = Behaviour("shared");
    const auto second = Behaviour("shared");
    // Counts the leaf's runs since the last call and empties the trace, so successive calls report
    // separate stretches.
    const auto leafRuns = [] {
        const auto events = TakeEvents();
        return std::count(events.begin(), events.end(), "run:leaf");
    };
    // Discards what building the two behaviours logged.
    leafRuns();
    Tick(*first, 2);
    // Two places, each with a counter of 2, over two ticks give 2 * 2 = 4 runs. One counter shared
    // by both places would stop at 2.
    EXPECT_EQ(leafRuns(), 4) << "each place counts its own runs";
    Tick(*first);
    EXPECT_EQ(leafRuns(), 0);
    Tick(*second);
    // One tick runs the leaf once in each of the two places. Counters shared with the first
    // behaviour would be used up already and give 0.
    EXPECT_EQ(leafRuns(), 2) << "another character's behaviour starts from its own count";
}

// A subclass of a probe's description, to take as the probe's own class.
class LoudProbeDescription final : public ProbeDescription {
public:
    using ProbeDescription::ProbeDescription;
};

// Needs no fixture, since the descriptions are constructed directly and not through the factory.
TEST(DescriptionAs, TakesADescriptionAsItsOwnClassOrABaseOfItAndRefusesAnother) {
    const auto node = engine::Json::ParseNode(R"({"type":"probe","name":"p"})");
    // All three descriptions come from the same node with type "probe", so what is accepted or
    // refused depends on the object's class and not on its type string.
    const std::shared_ptr<const IBehaviourTreeNodeDescription> own = std::make_shared<ProbeDescription>(node);
    const std::shared_ptr<const IBehaviourTreeNodeDescription> sub = std::make_shared<LoudProbeDescription>(node);
    const std::shared_ptr<const IBehaviourTreeNodeDescription> other =
        std::make_shared<NullBehaviourTreeNodeDescription>(node);
    // Comparing addresses shows that the result is the same object seen as another class, not a
    // copy.
    EXPECT_EQ(DescriptionAs<ProbeDescription>(own).get(), dynamic_cast<const ProbeDescription*>(own.get()));
    EXPECT_EQ(DescriptionAs<ProbeDescription>(sub).get(), dynamic_cast<const ProbeDescription*>(sub.get()));
    EXPECT_EQ(DescriptionAs<ProbeDescription>(sub)->name, "p");
    EXPECT_THROW(DescriptionAs<ProbeDescription>(other), engine::InvalidCastError);
}

TEST_F(BehaviourEngineTest, ALoadRefusesMachinesAndExternalChainsThatCannotBeBuilt) {
    const struct {
        const char* behaviours;
        const char* nodes;
        const char* conditions;
        // The section, entry and word that the error must name. A missing target is reported on
        // the entry that leads to it, while a loop among nodes or conditions is reported on the
        // looping entry itself.
        const char* table;
        const char* entry;
        const char* mentioned;
    } cases[] = {
        {R"({"m":{"type":"state_machine","start_node":"nowhere","nodes":{"a":{"transitions":{},
              "behaviour_tree":{"type":"null"}}}}})", "{}", "{}", "behaviours", "m", "nowhere"},
        {R"({"m":{"type":"state_machine","start_node":"a","nodes":{"a":{"transitions":{"lost":{"type":"true"}},
              "behaviour_tree":{"type":"null"}}}}})", "{}", "{}", "behaviours", "m", "lost"},
        {R"({"a":{"type":"external","id":"b"},"b":{"type":"external","id":"a"}})", "{}", "{}", "behaviours", "a",
         "itself"},
        {R"({"m":{"type":"state_machine","start_node":"a","nodes":{"a":{"transitions":{},
              "behaviour_tree":{"type":"external","node":"loop"}}}}})",
         R"({"loop":{"type":"composite","nodes":[{"type":"external","node":"loop"}]}})", "{}",
         "behaviour_tree_nodes", "loop", "itself"},
        {R"({"m":{"type":"state_machine","start_node":"a","nodes":{"a":{
              "transitions":{"a":{"type":"external","condition":"c"}},"behaviour_tree":{"type":"null"}}}}})", "{}",
         R"({"c":{"type":"not","condition":{"type":"external","condition":"c"}}})", "behaviour_tree_conditions", "c",
         "itself"},
        {R"({"m":{"type":"external","id":"absent"}})", "{}", "{}", "behaviours", "m", "absent"},
        {R"({"m":{"type":"nope"}})", "{}", "{}", "behaviours", "m", "nope"},
        {R"({"m":{"type":"state_machine","start_node":"a","nodes":null}})", "{}", "{}", "behaviours", "m", "nodes"},
        {R"({"m":{"type":"state_machine","start_node":"a","nodes":{"a":{"transitions":null,
              "behaviour_tree":{"type":"null"}}}}})", "{}", "{}", "behaviours", "m", "transitions"},
        // Faults deep in a tree or a guard, reached through decorators, logic and externals.
        {R"({"m":{"type":"state_machine","start_node":"a","nodes":{"a":{"transitions":{},"behaviour_tree":
              {"type":"composite","nodes":[{"type":"null"},{"type":"counter","count":1,
              "node":{"type":"external","node":"absent"}}]}}}}})", "{}", "{}", "behaviours", "m", "absent"},
        {R"({"m":{"type":"state_machine","start_node":"a","nodes":{"a":{"behaviour_tree":{"type":"null"},
              "transitions":{"a":{"type":"and","conditions":[{"type":"true"},{"type":"not",
              "condition":{"type":"external","condition":"gone"}}]}}}}}})", "{}", "{}", "behaviours", "m", "gone"},
        {R"({"m":{"type":"state_machine","start_node":"a","nodes":{"a":{"transitions":{},
              "behaviour_tree":{"type":"external","node":"deep"}}}}})",
         R"({"deep":{"type":"counter","node":{"type":"sketch"}}})", "{}", "behaviours", "m", "sketch"},
        {R"({"m":{"type":"state_machine","start_node":"a","nodes":{"a":{"transitions":{},
              "behaviour_tree":{"type":"composite","nodes":[{"type":"mismatch"}]}}}}})", "{}", "{}", "behaviours",
         "m", "another kind"},
    };
    // A description kind with no runtime class, and one whose runtime class expects another record.
    auto& factory = FactoryManager::Factory();
    // "sketch" can be described but has no node registered to run it. "mismatch" pairs a null
    // description with Probe, which expects a ProbeDescription. Both parse, so it takes a further
    // check during the load to refuse them.
    factory.AddVariant<IBehaviourTreeNodeDescription, NullBehaviourTreeNodeDescription>("sketch");
    factory.AddVariant<IBehaviourTreeNodeDescription, NullBehaviourTreeNodeDescription>("mismatch");
    factory.AddVariant<IBehaviourTreeNode, Probe>("mismatch");
    for (const auto& c : cases) {
        try {
            Load(c.behaviours, c.nodes, c.conditions);
            // Reached when Load returned without throwing. An exception of another type is not
            // caught here and ends the test as a failure.
            ADD_FAILURE() << "loaded: " << c.behaviours;
        } catch (const ContentError& error) {
            EXPECT_EQ(error.Table(), c.table) << error.what();
            EXPECT_EQ(error.EntryId(), c.entry) << error.what();
            // Looks for the word anywhere in the message, so the wording around it may change
            // freely.
            EXPECT_NE(std::string(error.what()).find(c.mentioned), std::string::npos) << error.what();
        }
    }
}

// The load checks every machine without building it: no runtime node is made, none initialised,
// and nothing is drawn from the game's random source.
TEST_F(BehaviourEngineTest, TheLoadCheckBuildsNoRuntimeNode) {
    // Stands in for the random source before the load begins, and holds no values until the load
    // is over.
    engine::ScopedRandomScript script;
    Load(R"({"m":{"type":"state_machine","start_node":"a","nodes":{"a":{"behaviour_tree":{"type":"composite",
         "nodes":[{"type":"probe","name":"p"},{"type":"external","node":"shared"}]},
         "transitions":{"a":{"type":"or","conditions":[{"type":"timer","time_range":[1,2]},{"type":"random"},
         {"type":"flag","flag":"f"}]}}}}}})",
         R"({"shared":{"type":"counter","count":1,"node":{"type":"probe","name":"q"}}})");
    // The trace can be compared without draining it first, since the fixture's own load has no
    // behaviours in it.
    EXPECT_EQ(TakeEvents(), Events{});
    // Built for a bot, the same machine initialises its start state: the timer and the random
    // guard draw now.
    script.Script().PushValue(1.5f);
    // The values are pushed in the order the guards are listed: 1.5, which lies in the timer's
    // range of 1 to 2, and then 0.5.
    script.Script().PushValue(0.5f);
    const auto machine = Behaviour("m");
    // The timer and random guards are not probe kinds and leave no events. "init:q" shows that
    // initialising reaches through the composite, the external and the counter down to the leaf.
    EXPECT_EQ(TakeEvents(), (Events{"cinit:f", "init:p", "init:q"}));
}

}  // namespace
}  // namespace game
