#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "game/core/description.h"
#include "game/core/entity.h"
#include "game/rules/arguments.h"

namespace game {

class FactoryBuilder;

// Builds an argument bag from an entity, for requirements that a caller checks with it.
class IArgumentGenerator : public virtual ITyped {
public:
    static constexpr std::string_view FamilyName = "IArgumentGenerator";
    using FactoryArgs = FactoryArguments<RawNodePtr>;

    // Null for "no bag".
    virtual std::shared_ptr<IArguments> Generate(IEntity* entity) const = 0;
};

class ArgumentGenerator : public IArgumentGenerator {
public:
    explicit ArgumentGenerator(const RawNodePtr& node) : _type(TypeOf(node)) {}
    const std::string& Type() const override { return _type; }

private:
    std::string _type;
};

class NullArgumentGenerator final : public ArgumentGenerator {
public:
    using ArgumentGenerator::ArgumentGenerator;
    std::shared_ptr<IArguments> Generate(IEntity* entity) const override;
};

// The entity's position, its turn about the vertical axis (degrees) and the entity itself as
// "owner".
class TransformArgumentGenerator final : public ArgumentGenerator {
public:
    explicit TransformArgumentGenerator(const RawNodePtr& node);
    std::shared_ptr<IArguments> Generate(IEntity* entity) const override;

private:
    std::string _xArgument;
    std::string _yArgument;
    std::string _zArgument;
    std::string _rotationArgument;
};

void RegisterArgumentGenerators(FactoryBuilder& factory);

}  // namespace game
