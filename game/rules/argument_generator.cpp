/*
 * Turns an entity into an argument bag that requirements and amounts can read. The "null"
 * generator gives no bag, while "transform" copies position and turn under keys chosen by content.
 * Those numbers are a snapshot, but "owner" is a plain pointer, so the entity must still exist
 * when the bag's reader uses it.
 */
#include "game/rules/argument_generator.h"

#include "engine/base/errors.h"
#include "engine/base/math.h"
#include "game/core/factory_builder.h"
#include "game/core/property.h"

namespace game {

// A reader that insists on a bag, such as the "argument" amount, throws on this null.
std::shared_ptr<IArguments> NullArgumentGenerator::Generate(IEntity*) const { return nullptr; }

TransformArgumentGenerator::TransformArgumentGenerator(const RawNodePtr& node)
    : ArgumentGenerator(node),
      _xArgument(GetString(node, "x_argument", "")),
      _yArgument(GetString(node, "y_argument", "")),
      _zArgument(GetString(node, "z_argument", "")),
      _rotationArgument(GetString(node, "rotation_argument", "")) {}

std::shared_ptr<IArguments> TransformArgumentGenerator::Generate(IEntity* entity) const {
    if (!entity) throw engine::NullReferenceError("the \"transform\" argument generator needs an entity");
    const auto* position = entity->Find<IPrimitiveProperty<engine::Vector3>>(PositionKey);
    const auto* rotation = entity->Find<IPrimitiveProperty<engine::Vector3>>(RotationKey);
    if (!position || !rotation) throw engine::NullReferenceError("the entity has no transform to read");
    const auto p = position->Value();
    const auto r = rotation->Value();
    auto arguments = std::make_shared<Arguments>();
    // The four configured keys and "owner" must all differ, because Arguments throws
    // DuplicateKeyError on a second add under one key.
    arguments->AddDouble(_xArgument, p.x);
    arguments->AddDouble(_yArgument, p.y);
    arguments->AddDouble(_zArgument, p.z);
    arguments->AddDouble(_rotationArgument, r.y);
    arguments->AddEntity("owner", entity);
    return arguments;
}

void RegisterArgumentGenerators(FactoryBuilder& factory) {
    factory.AddVariant<IArgumentGenerator, NullArgumentGenerator>("null");
    factory.AddVariant<IArgumentGenerator, TransformArgumentGenerator>("transform");
}

}  // namespace game
