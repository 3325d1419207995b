#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/json/json.h"
#include "game/core/references.h"
#include "game/location/location_model.h"
#include "tests/game/characters/character_fixture.h"
#include "tests/game/location/location_test_support.h"

namespace game::testing {

class ManualClock final : public ITsNow {
public:
    double Now() const override { return now; }
    double now = 1000;
};

// The characters' test document (bodies "default", "bot" and "scout"; kinds "player", "bot",
// "scout" and "bird") with the given sections merged in entry by entry, installed as the running
// description database for the models and the rules.
class LocationContent {
public:
    explicit LocationContent(std::string_view sections) {
        const auto document = character_test::CharacterContent::Document();
        const auto given = engine::Json::ParseNode("{" + std::string(sections) + "}");
        for (const auto& [key, value] : *given) {
            const auto section = GetNode(given, key);
            if (!document->Contains(key) || !section) {
                document->Set(key, value);
                continue;
            }
            const auto merged = GetNode(document, key);
            for (const auto& [id, entry] : *section) merged->Set(id, entry);
        }
        for (const auto& table : References::TableKeys())
            if (!document->Contains(table)) document->Set(table, RawNode::Make());
        Database().LoadFromText(engine::Json::Write(document));
    }

    // A whole document as it stands (the game's own content).
    struct WholeDocument {
        std::string text;
    };
    explicit LocationContent(const WholeDocument& document) { Database().LoadFromText(document.text); }

    References& Database() { return _characters.Database(); }
    std::shared_ptr<LocationModel> Model(const std::string& id, const RawNodePtr& initNode = RawNode::Make()) {
        return std::make_shared<LocationModel>(id, Database(), clock, initNode);
    }
    // The profile entity the characters' services take as the current player.
    IEntity* Profile() const { return _characters.profile.get(); }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();

private:
    character_test::CharacterContent _characters;
};

}  // namespace game::testing
