/*
 * Checks that behaviour trees, conditions and state machines are built from JSON with the right
 * content, and that bad input is refused with the right error. A successful build is flattened by
 * Dump into one line of text and compared whole, so a lost, extra or reordered member shows up in
 * the comparison. A failed build goes through Refusal, which turns the exception into its class
 * name and message. The fixture's constructor initialises the factories, which must happen before
 * a builder looks up a class by its "type" key.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/json/json.h"
#include "game/ai/behaviour_containers.h"
#include "game/ai/behaviours.h"
#include "game/ai/conditions/logic_conditions.h"
#include "game/ai/structural_tree_nodes.h"
#include "game/core/factory_manager.h"

namespace game {
namespace {

// A description's whole content as one line: its class's key, id and what it holds.
std::string Dump(const ITypedDescription& description);

// Calls Dump for members that call Joined again for their own lists, which is why Dump is declared
// ahead of it. A comma follows each member, the last included, so one member gives "null#," and an
// empty list gives an empty string. Members must not be null.
template <class List>
std::string Joined(const List& members) {
    std::string text;
    for (const auto& member : members) text += Dump(*member) + ",";
    return text;
}

// Starts with type and id, as in "or#guard", or "true#" when the id is empty, then adds what the
// concrete class holds. The brackets tell the families apart: round ones for conditions, square
// ones for tree nodes, an arrow for a reference by id to something defined elsewhere.
std::string Dump(const ITypedDescription& description) {
    const auto text = description.Type() + "#" + description.Id();
    // "and" and "or" both come through here; only the type at the front of the text distinguishes
    // them.
    if (const auto* all = dynamic_cast<const CompositeBehaviourNodeConditionDescription*>(&description))
        return text + "(" + Joined(all->Conditions()) + ")";
    if (const auto* inverse = dynamic_cast<const NotBehaviourNodeConditionDescription*>(&description))
        return text + "(" + Dump(*inverse->Condition()) + ")";
    if (const auto* guard = dynamic_cast<const ExternalNodeConditionDescription*>(&description))
        return text + "->" + guard->ConditionId();
    if (const auto* composite = dynamic_cast<const CompositeBehaviourTreeNodeDescription*>(&description))
        return text + "[" + Joined(composite->Nodes()) + "]";
    if (const auto* counter = dynamic_cast<const CounterBehaviourTreeNodeDescription*>(&description))
        return text + "x" + std::to_string(counter->Count()) + "[" + Dump(*counter->Node()) + "]";
    if (const auto* external = dynamic_cast<const ExternalTreeNodeDescription*>(&description))
        return text + "->" + external->BehaviourId();
    // Kinds without content of their own, such as "true" and "null", end up here. So would a new
    // kind that has no branch above, and its content would then go unchecked.
    return text;
}

// Which Dump runs is decided by the static type, so the caller must hold the description as a
// state machine. States and transitions are written in the order the containers give them, without
// sorting, so that order is part of what gets compared.
std::string Dump(const StateMachineBehaviourDescription& machine) {
    std::string text = machine.Type() + "#" + machine.Id() + " start " + machine.StartNode();
    for (const auto& [name, state] : machine.Nodes()) {
        // Prints the key in the map next to the state's own id, so the comparison shows whether
        // the two agree.
        text += " | " + name + "=" + state->Id() + (state->CheckBefore() ? " before" : "") + " {";
        for (const auto& [target, condition] : state->Transitions()) text += target + ":" + Dump(*condition) + ";";
        text += "} " + Dump(*state->BehaviourTree());
    }
    return text;
}

// The error's class and text, or "built".
std::string Refusal(const std::function<void()>& build) {
    // Handlers are tried from the top, so the general engine::Error stands last; placed earlier it
    // would take over classes derived from it and their names would be lost. An exception of
    // another kind is not caught and fails the test.
    try {
        build();
    } catch (const engine::InvalidCastError& error) {
        return std::string("InvalidCastError: ") + error.what();
    } catch (const engine::KeyNotFoundError& error) {
        return std::string("KeyNotFoundError: ") + error.what();
    } catch (const engine::NullReferenceError& error) {
        return std::string("NullReferenceError: ") + error.what();
    } catch (const engine::FormatError& error) {
        return std::string("FormatError: ") + error.what();
    } catch (const engine::Error& error) {
        return std::string("Error: ") + error.what();
    }
    return "built";
}

class BehaviourDescriptionsTest : public ::testing::Test {
protected:
    // Runs for each test, since the fixture is constructed anew each time, so Init has to bear
    // repeated calls in one process.
    BehaviourDescriptionsTest() { FactoryManager::Init(); }
    static RawNodePtr Node(const char* json) { return engine::Json::ParseNode(json); }
};

TEST_F(BehaviourDescriptionsTest, AMachineHoldsItsStatesGuardsAndTreesInContentOrder) {
    // Covers defaults along with nesting: "or" has no conditions, one composite has no nodes, the
    // second counter has no count and state "a" has no check_before. The transitions of "a" are
    // listed as "b" then "a", so a container that sorted its keys would fail the comparison.
    const auto description = BuildBehaviourDescription(Node(R"({"type":"state_machine","start_node":"b","nodes":{
        "a":{"transitions":{"b":{"type":"and","conditions":[{"type":"true"},{"type":"not","condition":{"type":"false"}},
                                 {"type":"or"}]},
                            "a":{"type":"external","condition":"guard"}},
             "behaviour_tree":{"type":"composite","nodes":[{"type":"counter","count":3,"node":{"type":"null"}},
                               {"type":"external","node":"shared"},{"type":"composite"},{"type":"null"}]}},
        "b":{"check_before":true,"transitions":{},"behaviour_tree":{"type":"counter","node":{"type":"null"}}}}})"));
    // The omitted lists come out empty, the omitted count as x0, and only "b" is marked "before".
    // States take their keys as ids, while the machine and the records nested in it have none.
    EXPECT_EQ(Dump(DescriptionAs<StateMachineBehaviourDescription>(*description)),
              "state_machine# start b"
              " | a=a {b:and#b(true#,not#(false#),or#(),);a:external#a->guard;}"
              " composite#[counter#x3[null#],external#->shared,composite#[],null#,]"
              " | b=b before {} counter#x0[null#]");
}

TEST_F(BehaviourDescriptionsTest, TableEntriesKeepTheirIdsAndNestedRecordsHaveNone) {
    const BehaviourNodeConditionDescriptionContainer condition(
        "guard", Node(R"({"type":"or","conditions":[{"type":"external","condition":"other"},{"type":"true"}]})"));
    EXPECT_EQ(condition.Id(), "guard");
    // The id reaches the outermost condition, hence "or#guard"; the two members inside are left
    // without one.
    EXPECT_EQ(Dump(*condition.BehaviourNodeConditionDescription()), "or#guard(external#->other,true#,)");
    const BehaviourTreeNodeDescriptionContainer node(
        "shared", Node(R"({"type":"counter","count":2,"node":{"type":"composite","nodes":[{"type":"null"}]}})"));
    EXPECT_EQ(node.Id(), "shared");
    // Unlike a condition, a tree node does not receive the table's id: the container answers
    // "shared", but the counter it holds prints as "counter#".
    EXPECT_EQ(Dump(*node.BehaviourTreeNodeDescription()), "counter#x2[composite#[null#,]]");
}

// A list is read whole before any member is built, so a fault in the list outranks one in a member
// before it; each refusal keeps its class and its text.
TEST_F(BehaviourDescriptionsTest, RefusalsKeepTheirOrderClassAndText) {
    // In the first case the unknown type stands before the 5, yet the 5 is what gets reported. A
    // composite may leave out "nodes" altogether, as the machine test above shows, but a null
    // there is refused. A counter needs its "node", and a missing key and a null value give
    // different errors.
    const struct {
        const char* json;
        const char* refusal;
    } trees[] = {
        {R"({"type":"composite","nodes":[{"type":"bogus"},5]})", "InvalidCastError: cannot convert a integer to a node"},
        {R"({"type":"composite","nodes":[{"type":"bogus"}]})", "KeyNotFoundError: IBehaviourTreeNodeDescription: no class is registered under the key \"bogus\""},
        {R"({"type":"composite","nodes":null})", "NullReferenceError: the value under \"nodes\" is null"},
        {R"({"type":"composite","nodes":{}})", "InvalidCastError: cannot convert a node to a list"},
        {R"({"type":"composite","nodes":[null]})", "NullReferenceError: the node is null"},
        {R"({"type":"counter"})", "KeyNotFoundError: key not found: \"node\""},
        {R"({"type":"counter","node":null})", "NullReferenceError: the node is null"},
        {R"({"type":"counter","node":[]})", "InvalidCastError: cannot convert a list to a node"},
        {R"({"type":"counter","count":"x","node":{"type":"null"}})", "FormatError: \"x\" is not an integer"},
    };
    // The description is built only for its error and then dropped. If a build unexpectedly
    // succeeds, the comparison sees "built" and fails with the JSON printed.
    for (const auto& c : trees)
        EXPECT_EQ(Refusal([&] { BuildTreeNodeDescription(Node(c.json)); }), c.refusal) << c.json;
    // The same rules for conditions: the list is checked before its members are built, and "not"
    // cannot do without its "condition".
    const struct {
        const char* json;
        const char* refusal;
    } conditions[] = {
        {R"({"type":"and","conditions":[{"type":"bogus"},"x"]})", "InvalidCastError: cannot convert a text to a node"},
        {R"({"type":"or","conditions":[{"type":"bogus"}]})", "KeyNotFoundError: IBehaviourNodeConditionDescription: no class is registered under the key \"bogus\""},
        {R"({"type":"and","conditions":null})", "NullReferenceError: the value under \"conditions\" is null"},
        {R"({"type":"not"})", "KeyNotFoundError: key not found: \"condition\""},
        {R"({"type":"not","condition":1})", "InvalidCastError: cannot convert a integer to a node"},
    };
    // The id passed here is arbitrary; it appears in none of the expected texts.
    for (const auto& c : conditions)
        EXPECT_EQ(Refusal([&] { BuildConditionDescription("id", Node(c.json)); }), c.refusal) << c.json;
    // A machine must have "nodes", although a composite may omit them. The case with the unknown
    // condition type also lacks a behaviour tree, and the condition is what gets reported, so a
    // state's transitions are built before its tree is looked up.
    const struct {
        const char* json;
        const char* refusal;
    } machines[] = {
        {R"({"type":"state_machine","start_node":"a"})", "KeyNotFoundError: key not found: \"nodes\""},
        {R"({"type":"state_machine","start_node":"a","nodes":{"a":5}})", "InvalidCastError: cannot convert a integer to a node"},
        {R"({"type":"state_machine","start_node":"a","nodes":{"a":{"transitions":{"a":3},
            "behaviour_tree":{"type":"null"}}}})", "InvalidCastError: cannot convert a integer to a node"},
        {R"({"type":"state_machine","start_node":"a","nodes":{"a":{"transitions":{"a":{"type":"bogus"}}}}})", "KeyNotFoundError: IBehaviourNodeConditionDescription: no class is registered under the key \"bogus\""},
        {R"({"type":"state_machine","start_node":"a","nodes":{"a":{"transitions":{}}}})", "KeyNotFoundError: key not found: \"behaviour_tree\""},
        {R"({"type":"state_machine","start_node":"a","nodes":{"a":{"transitions":{},"behaviour_tree":null}}})", "NullReferenceError: the node is null"},
    };
    for (const auto& c : machines)
        EXPECT_EQ(Refusal([&] { BuildBehaviourDescription(Node(c.json)); }), c.refusal) << c.json;
}

}  // namespace
}  // namespace game
