/*
 * Drives requirement, price and amount observers against one player entity and checks the events
 * they raise as its resources and levels change. The fixture builds an element from JSON, and the
 * factory then picks the observer registered under that element's type. A test hooks a recorder to
 * the observer, calls Attach, changes a resource or level, and compares the recorded texts step by
 * step. Requirement and price observers raise only when their answer flips, so the state before
 * Attach decides what the first change raises. The later tests count handlers on the player's
 * models to show that Detach, destruction and a failed Attach leave no subscription behind.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/errors.h"
#include "game/rules/observers/amount_observers.h"
#include "game/rules/observers/price_observers.h"
#include "game/rules/observers/requirement_observers.h"
#include "game/rules/resources/experience_resource.h"
#include "game/rules/resources/expiring_resource.h"
#include "tests/game/rules/support/rule_test_support.h"

namespace {

using namespace rules_test;
using Strings = std::vector<std::string>;

// Records an observer's events as "completed", "incompleted" and "changed <value>".
struct Events {
    // Works for requirement and price observers alike, since both offer Completed and Incompleted.
    // The handlers capture this, so an Events object must stay where it is while its connections
    // live.
    template <class O>
    void Watch(O& observer) {
        connections += observer.Completed().Subscribe([this](auto&) { entries.push_back("completed"); });
        connections += observer.Incompleted().Subscribe([this](auto&) { entries.push_back("incompleted"); });
    }
    // The value becomes text through RawValue and ToText, so a gold amount of 4 is recorded as
    // "changed 4" and can share the list with the flip events.
    void WatchAmount(IAmountObserver& observer) {
        connections += observer.Changed().Subscribe(
            [this](IAmountObserver&, double value) { entries.push_back("changed " + ToText(RawValue(value))); });
    }
    // Hands over the recorded texts and leaves the list empty, so each comparison sees only what
    // was raised since the previous Take.
    Strings Take() { return std::exchange(entries, {}); }
    // Ends the subscriptions before the members are destroyed; a handler called later would write
    // into a list that is gone.
    ~Events() { connections.DisconnectAll(); }

    Strings entries;
    engine::Connections connections;
};

class ObserversTest : public RulesTest {
protected:
    // The player: resources "gold" and "silver" (static), "daily" (expiring) and "experience"
    // with seven levels, so that any level index from 0 to 6 can be reached.
    void SetUp() override {
        RulesTest::SetUp();
        player = MakeEntity(R"({
            "gold": {"type": "static_resource"}, "silver": {"type": "static_resource"},
            "daily": {"type": "expiring_resource", "period": 86400},
            "experience": {"type": "experience", "modifier": {"type": "single", "amount": 1},
                "levels": [{"experience": 10}, {"experience": 20}, {"experience": 30}, {"experience": 40},
                           {"experience": 50}, {"experience": 60}, {"experience": 70}]}})");
    }

    // Looks the resource up in the player's current collection on each call, so the result follows
    // a replacement of the "resources" property.
    IResource& Resource(const std::string& id) const { return Collection(*player)[id]; }
    ExperienceResource& Experience() const { return Collection(*player).Get<ExperienceResource>("experience"); }

    // Uses the requirement's own Type() as the key for the observer, so one JSON text selects both
    // classes. A kind that has a requirement but no observer fails here with KeyNotFoundError,
    // before anything is attached.
    std::shared_ptr<IRequirementObserver> RequirementObserverFor(std::string_view json) {
        const std::shared_ptr<const IRequirement> requirement = BuildTyped<IRequirement>(Node(json));
        return FactoryManager::Factory().Build<IRequirementObserver>(requirement->Type(), player.get(), requirement);
    }
    std::shared_ptr<IPriceObserver> PriceObserverFor(std::string_view json) {
        const std::shared_ptr<const IPrice> price = BuildTyped<IPrice>(Node(json));
        return FactoryManager::Factory().Build<IPriceObserver>(price->Type(), player.get(), price);
    }
    std::shared_ptr<IAmountObserver> AmountObserverFor(std::string_view json) {
        const std::shared_ptr<const IAmount> amount = BuildTyped<IAmount>(Node(json));
        return FactoryManager::Factory().Build<IAmountObserver>(amount->Type(), player.get(), amount);
    }

    // Handlers on every event an observer kind can subscribe to on the player's models.
    std::size_t ModelHandlers() const {
        // Adds the level handlers to the amount handlers of all four resources. Only the total is
        // known, so the tests compare it with a baseline or with zero, which is what a fresh
        // player gives.
        std::size_t count = Experience().LevelChanged().HandlerCount();
        for (const char* id : {"gold", "silver", "daily", "experience"}) count += Resource(id).AmountChanged().HandlerCount();
        return count;
    }

    // An observer of any family, attached and detached through closures.
    struct Attachable {
        // The three observer families are handled through closures, so one vector and one loop can
        // exercise them all without a shared base type.
        std::string name;
        std::function<void()> attach;
        std::function<void()> detach;
    };
    template <class O>
    static Attachable Wrap(std::string name, std::shared_ptr<O> observer) {
        // Both closures hold their own copy of the shared pointer, which keeps the observer alive
        // for as long as the Attachable exists.
        return {std::move(name), [observer] { observer->Attach(); }, [observer] { observer->Detach(); }};
    }

    std::shared_ptr<Entity> player;
    Events events;
};

// The requirement counts levels from one and LevelUp takes an index from zero, so level 3 begins
// to hold at index 2. A jump over several levels still gives a single event.
TEST_F(ObserversTest, LevelRaisesOnlyWhenALevelChangeCrossesTheLevel) {
    auto observer = RequirementObserverFor(R"({"type": "level", "level": 3})");
    events.Watch(*observer);
    observer->Attach();

    struct Step {
        // The steps share one observer, so the expected events depend on the index the previous
        // step left; reordering them changes the results.
        int to;
        Strings raised;
    };
    // From index 0: to 5 crosses once; 5 -> 6 stays above; down to 1 falls below; 1 -> 2 reaches
    // the level (index 2 is level 3); 3 -> 4 is above already.
    for (const auto& step : {Step{5, {"completed"}}, Step{6, {}}, Step{1, {"incompleted"}}, Step{2, {"completed"}},
                             Step{3, {}}, Step{4, {}}}) {
        // LevelUp also moves downwards: the third step takes the index from 6 to 1, which is what
        // makes the requirement stop holding.
        Experience().LevelUp(player.get(), step.to);
        EXPECT_EQ(events.Take(), step.raised) << "to index " << step.to;
    }
}

TEST_F(ObserversTest, StaticResourcePriceRaisesOnlyWhenTheAmountCrossesThePrice) {
    // Set before Attach, so the observer starts from a price of 10 that 5 gold doesn't cover, and
    // the first step is a real crossing.
    Resource("gold").SetAmount(5);
    auto observer = PriceObserverFor(R"({"type": "static_resource", "resource": "gold", "amount": 10})");
    events.Watch(*observer);
    observer->Attach();

    // Reaching exactly 10 is enough to complete. Setting 12 twice shows that a repeated amount
    // raises nothing, and 9 to 3 stays below the price, so only the first of those two steps is
    // reported.
    for (const auto& [amount, raised] : std::vector<std::pair<double, Strings>>{
             {10, {"completed"}}, {12, {}}, {12, {}}, {9, {"incompleted"}}, {3, {}}, {11, {"completed"}}}) {
        Resource("gold").SetAmount(amount);
        EXPECT_EQ(events.Take(), raised) << "to " << amount;
    }
    EXPECT_TRUE(observer->Check());
}

TEST_F(ObserversTest, ResourceKindsRecheckOnEveryChangeButRaiseOnlyOnAFlip) {
    struct Case {
        const char* json;
        const char* resource;
        std::vector<std::pair<double, Strings>> steps;
    };
    // The two kinds flip in opposite directions. More gold completes the first, while more use of
    // "daily" breaks the second: at 4 used only 1 of 5 is left, less than the 2 needed, and at 3
    // used exactly 2 are left again.
    const std::vector<Case> cases = {
        {R"({"type": "resource", "resource": "gold", "amount": 10})", "gold",
         {{7, {}}, {12, {"completed"}}, {15, {}}, {3, {"incompleted"}}, {3, {}}}},
        // Room for 2 under 5: holds at 3 used or fewer.
        {R"({"type": "expiring_resource", "resource": "daily", "amount": 2, "max_amount": 5})", "daily",
         {{1, {}}, {4, {"incompleted"}}, {5, {}}, {3, {"completed"}}}},
    };
    for (const auto& c : cases) {
        auto observer = RequirementObserverFor(c.json);
        // Declared after the observer and therefore destroyed before it, so the recorder
        // disconnects while the observer still exists. A recorder per case also keeps the events
        // of one case out of the next.
        Events local;
        local.Watch(*observer);
        observer->Attach();
        for (const auto& [amount, raised] : c.steps) {
            Resource(c.resource).SetAmount(amount);
            EXPECT_EQ(local.Take(), raised) << c.json << " to " << amount;
        }
        observer->Detach();
    }
}

// Attach takes the current answer as its starting point without reporting it. Code that needs to
// know whether the element holds at that moment has to call Check itself.
TEST_F(ObserversTest, AttachingRaisesNothingEvenWhenTheElementAlreadyHolds) {
    // With 50 gold and the highest level index the first two requirements hold before Attach; the
    // other three hold whatever the player has.
    Resource("gold").SetAmount(50);
    Experience().LevelUp(player.get(), 6);
    for (const char* json : {R"({"type": "level", "level": 1})", R"({"type": "resource", "resource": "gold", "amount": 1})",
                             R"({"type": "true"})", R"({"type": "and", "requirements": [{"type": "true"}]})",
                             R"({"type": "or", "requirements": [{"type": "true"}]})"}) {
        auto observer = RequirementObserverFor(json);
        events.Watch(*observer);
        observer->Attach();
        EXPECT_TRUE(observer->Check()) << json;
        observer->Detach();
    }
    // One Take after the loop covers all five observers, so it also shows that detaching an
    // observer whose element holds raises no "incompleted".
    EXPECT_TRUE(events.Take().empty());
}

// Both children hold at 10 against the needed 5, so the composite starts out holding. Its answer
// flips when the count of holding children leaves two and again when it returns to two, not on
// each child's own flip.
TEST_F(ObserversTest, AndRaisesWhenAllChildrenHoldAndWhenTheFirstOfThemStops) {
    Resource("gold").SetAmount(10);
    Resource("silver").SetAmount(10);
    auto observer = RequirementObserverFor(R"({"type": "and", "requirements": [
        {"type": "resource", "resource": "gold", "amount": 5}, {"type": "resource", "resource": "silver", "amount": 5}]})");
    events.Watch(*observer);
    observer->Attach();

    Resource("gold").SetAmount(1);
    EXPECT_EQ(events.Take(), (Strings{"incompleted"}));
    Resource("silver").SetAmount(1);
    EXPECT_EQ(events.Take(), Strings{}) << "already not holding";
    Resource("gold").SetAmount(9);
    EXPECT_EQ(events.Take(), Strings{}) << "one of two";
    Resource("silver").SetAmount(9);
    EXPECT_EQ(events.Take(), (Strings{"completed"}));
}

// The mirror of the "and" case: the answer flips only between no holding child and one. Gold
// falling to 1 is silent because silver still holds, and gold rising to 6 is silent because silver
// already does.
TEST_F(ObserversTest, OrRaisesWhenTheFirstChildHoldsAndWhenTheLastStops) {
    Resource("gold").SetAmount(10);
    Resource("silver").SetAmount(10);
    auto observer = RequirementObserverFor(R"({"type": "or", "requirements": [
        {"type": "resource", "resource": "gold", "amount": 5}, {"type": "resource", "resource": "silver", "amount": 5}]})");
    events.Watch(*observer);
    observer->Attach();

    Resource("gold").SetAmount(1);
    EXPECT_EQ(events.Take(), Strings{});
    Resource("silver").SetAmount(1);
    EXPECT_EQ(events.Take(), (Strings{"incompleted"}));
    Resource("silver").SetAmount(6);
    EXPECT_EQ(events.Take(), (Strings{"completed"}));
    Resource("gold").SetAmount(6);
    EXPECT_EQ(events.Take(), Strings{});
}

// An "and" without children holds from the start, and there is no child that could flip it. The
// resource change, the level change and the second Attach are all ways in which an event could
// slip out.
TEST_F(ObserversTest, AnAndOverAnEmptyListNeverRaises) {
    auto observer = RequirementObserverFor(R"({"type": "and", "requirements": []})");
    events.Watch(*observer);
    observer->Attach();
    Resource("gold").SetAmount(3);
    Experience().LevelUp(player.get(), 4);
    observer->Detach();
    observer->Attach();
    EXPECT_TRUE(observer->Check());
    EXPECT_TRUE(events.Take().empty());
}

// The comparison is strict: gold starts at 5, and 5 lesser than 5 is false. So 4 completes it, 3
// changes nothing, and going back to exactly 5 ends it.
TEST_F(ObserversTest, OperationComparesItsAmountObserversOnEachChange) {
    Resource("gold").SetAmount(5);
    auto observer = RequirementObserverFor(R"({"type": "operation", "operation": {"type": "lesser"},
        "first": {"type": "resource", "resource": "gold"}, "second": {"type": "single", "amount": 5}})");
    events.Watch(*observer);
    observer->Attach();

    for (const auto& [amount, raised] : std::vector<std::pair<double, Strings>>{
             {4, {"completed"}}, {3, {}}, {5, {"incompleted"}}, {6, {}}}) {
        Resource("gold").SetAmount(amount);
        EXPECT_EQ(events.Take(), raised) << "to " << amount;
    }
    // "range" has no registered amount observer. An operation builds the observers of its two
    // amounts in its constructor, so the lookup fails here, whereas "and" and "or" fail only in
    // Attach.
    EXPECT_THROW(RequirementObserverFor(R"({"type": "operation", "operation": {"type": "lesser"},
        "first": {"type": "range"}, "second": {"type": "single"}})"),
                 engine::KeyNotFoundError)
        << "an amount kind without an observer fails at construction";
}

TEST_F(ObserversTest, AmountObserversReportTheResourceAndNeverTheSingle) {
    Resource("gold").SetAmount(2);
    auto resource = AmountObserverFor(R"({"type": "resource", "resource": "gold"})");
    auto single = AmountObserverFor(R"({"type": "single", "amount": 7.5})");
    events.WatchAmount(*resource);
    // Both observers write into the same list, so the single "changed 4" below proves that the
    // constant one stayed silent.
    events.WatchAmount(*single);
    resource->Attach();
    single->Attach();

    EXPECT_EQ(resource->Get(), 2);
    EXPECT_EQ(single->Get(), 7.5);
    Resource("gold").SetAmount(4);
    EXPECT_EQ(events.Take(), (Strings{"changed 4"}));
    // The resource is looked up when the observer is built, so a wrong id is reported at once and
    // not at the first Attach or Get.
    EXPECT_THROW(AmountObserverFor(R"({"type": "resource", "resource": "missing"})"), engine::KeyNotFoundError)
        << "looked up at construction";
}

TEST_F(ObserversTest, DetachLeavesNoHandlerBehind) {
    // Taken before any observer exists. All of them are built before the first Attach, so a
    // handler added by a constructor would also show up as a difference from this number.
    const std::size_t baseline = ModelHandlers();
    std::vector<Attachable> observers;
    // Each entry listens to at least one of the counted models, as the EXPECT_GT below demands.
    // "true" has nothing to listen to, so it appears only as a child.
    for (const char* json :
         {R"({"type": "level", "level": 2})", R"({"type": "resource", "resource": "gold", "amount": 1})",
          R"({"type": "expiring_resource", "resource": "daily", "amount": 1, "max_amount": 2})",
          R"({"type": "and", "requirements": [{"type": "resource", "resource": "gold"}, {"type": "level"}]})",
          R"({"type": "or", "requirements": [{"type": "and", "requirements": [
              {"type": "resource", "resource": "silver"}]}, {"type": "true"}]})",
          R"({"type": "operation", "operation": {"type": "equal"},
              "first": {"type": "resource", "resource": "gold"}, "second": {"type": "resource", "resource": "silver"}})"})
        observers.push_back(Wrap(json, RequirementObserverFor(json)));
    observers.push_back(Wrap("price", PriceObserverFor(R"({"type": "static_resource", "resource": "gold", "amount": 1})")));
    observers.push_back(Wrap("amount", AmountObserverFor(R"({"type": "resource", "resource": "gold"})")));

    for (const auto& observer : observers) {
        observer.attach();
        EXPECT_GT(ModelHandlers(), baseline) << observer.name;
        observer.detach();
        EXPECT_EQ(ModelHandlers(), baseline) << observer.name;
        // Two Attach calls are undone by one Detach. If the second call forgot the first one's
        // subscription, a handler would remain and the count would stay above the baseline.
        observer.attach();
        observer.attach();
        observer.detach();
        EXPECT_EQ(ModelHandlers(), baseline) << observer.name << " attached twice";
    }
    // The returned pointer is a temporary, so the observer is destroyed at the end of this
    // statement without a Detach. Its destruction has to remove the handlers, or the models would
    // later call into a dead object.
    RequirementObserverFor(R"({"type": "and", "requirements": [{"type": "level"}]})")->Attach();
    EXPECT_EQ(ModelHandlers(), baseline) << "dropped while attached";
}

TEST_F(ObserversTest, DetachEndsTheOriginalSubscriptionAfterTheModelsWereReplaced) {
    auto observer = RequirementObserverFor(R"({"type": "resource", "resource": "gold", "amount": 5})");
    events.Watch(*observer);
    observer->Attach();
    // Holding the collection keeps oldGold valid after the property is exchanged below; otherwise
    // the reference could dangle.
    auto oldCollection = player->Get<IResourceCollection>("resources");
    auto& oldGold = (*oldCollection)["gold"];

    player->ExchangeProperty("resources", std::make_shared<ResourceCollection>(
                                              Node(R"({"gold": {"type": "static_resource"}})"), Node("{}")));
    // Detach must go back to the resource Attach subscribed to. Looking "gold" up again would find
    // the new collection's resource and leave the handler on the old one.
    observer->Detach();
    EXPECT_EQ(oldGold.AmountChanged().HandlerCount(), 0u);
    EXPECT_EQ(Collection(*player)["gold"].AmountChanged().HandlerCount(), 0u);
    // 50 is above the required 5, so an observer that was still subscribed would record
    // "completed".
    oldGold.SetAmount(50);
    EXPECT_TRUE(events.Take().empty());
}

TEST_F(ObserversTest, AFailingCompositeAttachDetachesTheChildrenItHadAttached) {
    for (const char* type : {"and", "or"}) {
        // The unsupported "not" stands last, so two children are already attached when it fails.
        // Building the composite succeeds, because its children's observers are only asked for in
        // Attach.
        auto observer = RequirementObserverFor(std::string(R"({"type": ")") + type + R"(", "requirements": [
            {"type": "resource", "resource": "gold"}, {"type": "level"}, {"type": "not", "requirement": {"type": "true"}}]})");
        EXPECT_THROW(observer->Attach(), engine::KeyNotFoundError) << type << ": \"not\" has no observer";
        // The count is absolute, so the "or" round also fails if the "and" round left a handler
        // behind.
        EXPECT_EQ(ModelHandlers(), 0u) << type;
    }
}

TEST_F(ObserversTest, ObserversRefuseAnElementOfAnotherClassAndTheFamiliesHoldTheirKinds) {
    // The element is a "true" requirement handed over under the key "level", so the observer built
    // for that key has to notice the mismatch itself.
    const std::shared_ptr<const IRequirement> truth = BuildTyped<IRequirement>(Node(R"({"type": "true"})"));
    EXPECT_THROW(FactoryManager::Factory().Build<IRequirementObserver>("level", player.get(), truth),
                 engine::InvalidCastError);
    EXPECT_THROW(FactoryManager::Factory().Build<IRequirementObserver>("level", player.get(), nullptr),
                 engine::ArgumentNullError);

    FactoryManager::Init();
    const auto& factory = FactoryManager::Factory();
    // The lists are compared whole and in order, so registering another observer kind means
    // extending the matching list here.
    EXPECT_EQ(factory.Keys("IRequirementObserver"),
              (Strings{"level", "true", "inventory_empty_slot", "and", "or", "operation", "resource",
                       "expiring_resource"}));
    EXPECT_EQ(factory.Keys("IPriceObserver"), (Strings{"free", "static_resource", "inventory_stacks"}));
    EXPECT_EQ(factory.Keys("IAmountObserver"), (Strings{"single", "resource"}));
}

}  // namespace
