#include "game/core/entity.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/errors.h"
#include "game/core/property.h"

namespace {

using namespace game;

struct Counter : IModel {
    int value = 0;
};
struct Other : IModel {};
// Models reached through virtual bases, as the game's properties are.
struct Named : virtual IModel {};
struct Valued : virtual IModel {
    int value = 0;
};
struct Both : Named, Valued {};

TEST(Entity, PropertiesByName) {
    Entity entity("player");
    auto counter = entity.AddProperty("resources", std::make_shared<Counter>());
    EXPECT_EQ(entity.Get<Counter>("resources"), counter);
    EXPECT_THROW(entity.AddProperty("resources", std::make_shared<Counter>()), engine::DuplicateKeyError);
    EXPECT_EQ(entity.Get<Counter>("resources"), counter);  // nothing replaced

    EXPECT_THROW(entity.Get<Counter>("stats"), engine::KeyNotFoundError);
    EXPECT_THROW(entity.Get<Other>("resources"), engine::InvalidCastError);

    auto replacement = std::make_shared<Counter>();
    entity.ExchangeProperty("resources", replacement);
    EXPECT_EQ(entity.Get<Counter>("resources"), replacement);
    entity.ExchangeProperty("character", std::shared_ptr<Counter>());
    EXPECT_EQ(entity.Get<Counter>("character"), nullptr);
}

// Typed reads keep their last cast; replacing the model or asking for another type must not
// answer from it.
TEST(Entity, TypedReadsFollowTheCurrentModel) {
    Entity entity("bot");
    auto both = entity.AddProperty("stats", std::make_shared<Both>());
    EXPECT_EQ(entity.Find<Valued>("stats"), static_cast<Valued*>(both.get()));
    EXPECT_EQ(entity.Find<Named>("stats"), static_cast<Named*>(both.get()));
    EXPECT_EQ(entity.Find<const Valued>("stats"), static_cast<Valued*>(both.get()));
    const auto shared = entity.Get<Named>("stats");
    EXPECT_EQ(shared.get(), static_cast<Named*>(both.get()));
    EXPECT_EQ(shared.use_count(), 3);  // one owner with the entity's slot and both

    // Replaced by another kind: the cast read last (Named) is gone.
    entity.ExchangeProperty("stats", std::make_shared<Valued>());
    EXPECT_THROW(entity.Find<Named>("stats"), engine::InvalidCastError);
    auto* counter = entity.Find<Valued>("stats");
    ASSERT_NE(counter, nullptr);
    EXPECT_NE(counter, static_cast<Valued*>(both.get()));
    EXPECT_EQ(counter->value, 0);

    // Replaced by nothing, then by a model of the right kind again.
    entity.ExchangeProperty("stats", std::shared_ptr<Valued>());
    EXPECT_EQ(entity.Find<Valued>("stats"), nullptr);
    EXPECT_EQ(entity.Get<Named>("stats"), nullptr);
    entity.ExchangeProperty("stats", both);
    EXPECT_EQ(entity.Find<Named>("stats"), static_cast<Named*>(both.get()));
    EXPECT_THROW(entity.Find<Other>("stats"), engine::InvalidCastError);
    EXPECT_EQ(entity.Find<Named>("stats"), static_cast<Named*>(both.get()));  // a failed ask spoils nothing
    EXPECT_THROW(entity.Find<Valued>("effects"), engine::KeyNotFoundError);
}

// A character holds several properties: each name answers its own model, also once later ones
// were added behind a typed read, and a replaced one keeps the others as they were.
TEST(Entity, EachOfManyPropertiesAnswersItsOwnModel) {
    Entity entity("bot");
    const std::vector<std::string> names = {"stats", "resources", "states", "equip", "inventories", "effects", "actions"};
    std::vector<std::shared_ptr<Valued>> models;
    for (std::size_t i = 0; i < names.size(); ++i) {
        models.push_back(entity.AddProperty(names[i], std::make_shared<Valued>()));
        ASSERT_EQ(entity.Find<Valued>(names.front()), models.front().get()) << "after adding " << names[i];
    }
    const auto exchanged = entity.ExchangeProperty("states", std::make_shared<Valued>());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_TRUE(entity.HasProperty(names[i]));
        auto* expected = names[i] == "states" ? exchanged.get() : models[i].get();
        EXPECT_EQ(entity.Find<Valued>(names[i]), expected) << names[i];
        EXPECT_EQ(entity.GetModel(names[i]).get(), static_cast<IModel*>(expected)) << names[i];
    }
    EXPECT_FALSE(entity.HasProperty("stat"));
    EXPECT_FALSE(entity.HasProperty("statsx"));
    EXPECT_THROW(entity.GetModel(""), engine::KeyNotFoundError);
}

// A key keeps the slot its name led to: it must see every later replacement, find a property
// added after it was asked in vain, and never answer one entity from another's slots.
TEST(Entity, KeyedReadsFollowTheEntityTheyAsk) {
    const PropertyKey stats("stats");
    const PropertyKey alsoStats(std::string("stats"));
    const PropertyKey effects("effects");
    EXPECT_EQ(stats.Index(), alsoStats.Index()) << "one name, one number";
    EXPECT_NE(stats.Index(), effects.Index());

    Entity bot("bot");
    EXPECT_THROW(bot.Find<Valued>(stats), engine::KeyNotFoundError);
    const auto first = bot.AddProperty("stats", std::make_shared<Valued>());
    EXPECT_EQ(bot.Find<Valued>(stats), first.get()) << "added after a failed ask";
    EXPECT_EQ(bot.Get<Valued>(alsoStats), first);
    EXPECT_THROW(bot.Find<Counter>(stats), engine::InvalidCastError);

    const auto second = bot.ExchangeProperty("stats", std::make_shared<Both>());
    EXPECT_EQ(bot.Find<Valued>(stats), static_cast<Valued*>(second.get()));
    EXPECT_EQ(bot.Find<Named>(stats), static_cast<Named*>(second.get()));
    bot.ExchangeProperty("stats", std::shared_ptr<Valued>());
    EXPECT_EQ(bot.Find<Valued>(stats), nullptr);
    EXPECT_EQ(bot.Get<Valued>(stats), nullptr);

    // Other entities, also copies made after a keyed read, answer from their own slots.
    const auto mine = bot.ExchangeProperty("stats", std::make_shared<Valued>());
    ASSERT_EQ(bot.Find<Valued>(stats), mine.get());
    Entity copy = bot;
    const auto theirs = copy.ExchangeProperty("stats", std::make_shared<Valued>());
    EXPECT_EQ(copy.Find<Valued>(stats), theirs.get());
    EXPECT_EQ(bot.Find<Valued>(stats), mine.get());
    Entity assigned("other");
    assigned.AddProperty("stats", std::make_shared<Valued>());
    ASSERT_NE(assigned.Find<Valued>(stats), nullptr);
    assigned = bot;
    const auto replaced = assigned.ExchangeProperty("stats", std::make_shared<Valued>());
    EXPECT_EQ(assigned.Find<Valued>(stats), replaced.get());
    EXPECT_EQ(bot.Find<Valued>(stats), mine.get());
    Entity moved = std::move(assigned);
    EXPECT_EQ(moved.Find<Valued>(stats), replaced.get());
    EXPECT_THROW(moved.Find<Valued>(effects), engine::KeyNotFoundError);
}

TEST(PrimitiveProperty, EverySetRaisesChangedEvenWithTheSameValue) {
    PrimitiveProperty<engine::Vector3> position(engine::Vector3(1, 2, 3));
    int raised = 0;
    IProperty* sender = nullptr;
    position.Changed().Subscribe([&](IProperty& p) {
        ++raised;
        sender = &p;
    });
    position.SetValue(engine::Vector3(1, 2, 3));
    position.SetValue(engine::Vector3(4, 5, 6));
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(sender, &position);
    EXPECT_EQ(position.Value(), engine::Vector3(4, 5, 6));
}

}  // namespace
