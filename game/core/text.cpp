/*
 * Builds text sources from content nodes and registers them under the type names by which content
 * selects them.
 */
#include "game/core/text.h"

#include "engine/base/random.h"
#include "game/core/factory_builder.h"
#include "game/core/references.h"

namespace game {

Text::Text(const RawNodePtr& node) : _type(TypeOf(node)) {}

SimpleText::SimpleText(const RawNodePtr& node) : Text(node), _text(GetString(node, "text", "")) {}

std::string SimpleText::Value(const IEntity*) const { return _text; }

std::string RandomBotNameText::Value(const IEntity*) const {
    const auto& names = References::Instance().Names;
    // Checked first, as an empty list leaves no index to draw.
    if (names.empty()) throw engine::ArgumentOutOfRangeError("there are no bot names to draw from");
    const auto index = engine::Random::Range(0, static_cast<int>(names.size()));
    // With 3 names the draw is Range(0, 3); at() throws on an index outside the list.
    return names.at(static_cast<std::size_t>(index));
}

void RegisterTexts(FactoryBuilder& factory) {
    factory.AddVariant<IText, SimpleText>("simple");
    factory.AddVariant<IText, RandomBotNameText>("random_bot_name");
}

}  // namespace game
