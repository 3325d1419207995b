#include "game/core/text.h"

#include "engine/base/random.h"
#include "game/core/factory_builder.h"

namespace game {
namespace {

std::vector<std::string>& Names() {
    static std::vector<std::string> names;
    return names;
}

}  // namespace

Text::Text(const RawNodePtr& node) : _type(TypeOf(node)) {}

SimpleText::SimpleText(const RawNodePtr& node) : Text(node), _text(GetString(node, "text", "")) {}

std::string SimpleText::Value(const IEntity*) const { return _text; }

std::string RandomBotNameText::Value(const IEntity*) const {
    const auto& names = BotNames::Get();
    if (names.empty()) throw engine::ArgumentOutOfRangeError("there are no bot names to draw from");
    const auto index = engine::Random::Range(0, static_cast<int>(names.size()));
    return names.at(static_cast<std::size_t>(index));
}

const std::vector<std::string>& BotNames::Get() { return Names(); }
void BotNames::Set(std::vector<std::string> names) { Names() = std::move(names); }

void RegisterTexts(FactoryBuilder& factory) {
    factory.AddVariant<IText, SimpleText>("simple");
    factory.AddVariant<IText, RandomBotNameText>("random_bot_name");
}

}  // namespace game
