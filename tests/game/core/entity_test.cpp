#include "game/core/entity.h"

#include <gtest/gtest.h>

#include "engine/base/errors.h"
#include "game/core/property.h"

namespace {

using namespace game;

struct Counter : IModel {
    int value = 0;
};
struct Other : IModel {};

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
