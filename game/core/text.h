#pragma once

#include <string>
#include <vector>

#include "game/core/entity.h"

namespace game {

class FactoryBuilder;

// A text source evaluated for an entity.
class IText {
public:
    static constexpr std::string_view FamilyName = "IText";
    using FactoryArgs = FactoryArguments<RawNodePtr>;

    virtual ~IText() = default;
    virtual std::string Value(const IEntity* entity) const = 0;
};

class Text : public IText {
public:
    explicit Text(const RawNodePtr& node);
    const std::string& Type() const { return _type; }

private:
    std::string _type;
};

class SimpleText : public Text {
public:
    explicit SimpleText(const RawNodePtr& node);
    std::string Value(const IEntity* entity) const override;

private:
    std::string _text;
};

// A bot display name drawn anew on every call from the names of the running description
// database (References::Instance().Names).
class RandomBotNameText : public Text {
public:
    using Text::Text;
    std::string Value(const IEntity* entity) const override;
};

void RegisterTexts(FactoryBuilder& factory);

}  // namespace game
