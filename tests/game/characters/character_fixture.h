#pragma once

// Shared by the character tests and benches: the document of tests/fixtures/characters/
// characters.json (bodies, kinds, goods, a heal effect) installed as the running description
// database, a recording reward that logs what kinds pay, and a profile to pay it to.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json.h"
#include "game/characters/character_services.h"
#include "game/characters/character_model.h"
#include "game/characters/characters.h"
#include "game/core/factory_manager.h"
#include "game/core/references.h"
#include "game/rules/reward.h"
#include "game/rules/rewards/reward_results.h"
#include "game/rules/rule_services.h"
#include "tests/game/characters/goods_fixture.h"

namespace character_test {

using namespace game;

inline std::vector<std::string>& RewardLog() {
    static std::vector<std::string> log;
    return log;
}

// Logs "<label>@<entity id>", with "/<id>" of the argument "character" when "character" is set.
class RecordingReward final : public Reward {
public:
    explicit RecordingReward(const RawNodePtr& node)
        : Reward(node), _label(GetString(node, "label", "")), _character(GetBool(node, "character", false)) {}
    RewardResultPtr Award(IEntity* entity, const IArguments* arguments) const override {
        auto line = _label + "@" + (entity ? entity->Id() : std::string("none"));
        if (_character) {
            const auto* character = arguments->GetEntity("character");
            line += "/" + (character ? character->Id() : std::string("none"));
        }
        RewardLog().push_back(line);
        return MakeEmptyResult(*this);
    }

private:
    std::string _label;
    bool _character;
};

using goods_test::NoRequests;

class FixedClock final : public ITsNow {
public:
    double Now() const override { return now; }
    double now = 1000;
};

// The database with the characters document, the bot names given, and a profile entity "profile"
// as the current player.
class CharacterContent {
public:
    explicit CharacterContent(std::vector<std::string> names = {"Ada", "Bo", "Cy"},
                              const RawNodePtr& document = Document("characters.json")) {
        FactoryManager::Init();
        FactoryManager::Factory().AddVariant<IReward, RecordingReward>("recording");
        References::SetInstance(&_references);
        _references.LoadFromText(engine::Json::Write(document));
        _references.Names = std::move(names);
        RuleServices::SetReferences(std::shared_ptr<const IRuleReferences>(std::shared_ptr<void>(), &_references));
        RuleServices::SetClock(clock);
        CharacterServices::SetCurrentPlayer([this] { return profile.get(); });
        RewardLog().clear();
    }
    ~CharacterContent() {
        CharacterServices::SetCurrentPlayer(nullptr);
        RuleServices::SetClock(nullptr);
        RuleServices::SetReferences(nullptr);
        References::SetInstance(nullptr);
    }
    CharacterContent(const CharacterContent&) = delete;
    CharacterContent& operator=(const CharacterContent&) = delete;

    References& Database() { return _references; }

    // A document of tests/fixtures/characters with every other table the database builds present
    // and empty, and the profile's sections.
    static RawNodePtr Document(std::string_view name = "characters.json") {
        const auto document = goods_test::FixtureDocument(name);
        document->Set("resources", engine::Json::ParseNode(R"({"gold": {"type": "static_resource"}})"));
        document->Set("ranks", engine::Json::ParseNode(R"({"vorx": {"start_level_id": "bronze", "enemy_count": 4,
            "levels": {"bronze": {"left_bp": 0, "right_bp": 100, "kill_modificator": 5, "place_modificator": 2}}}})"));
        return document;
    }

    // A character of the kind built as the collection builds one, unplaced and unkeyed.
    static std::shared_ptr<CharacterModel> Make(const std::string& avatarId, const std::string& name = "someone") {
        auto kind = CharacterServices::Avatars().Avatar(avatarId);
        const auto bodies = References::Instance().GetNode("characters");
        auto character = std::make_shared<CharacterModel>(kind->CharacterId(), GetNode(bodies, kind->CharacterId()),
                                                          RawNode::Make());
        character->Init(avatarId, kind, name, 0, false, 0, nullptr, "", 0);
        return character;
    }

    std::shared_ptr<Entity> profile = std::make_shared<Entity>("profile");
    // The rules' game clock.
    std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>();

private:
    NoRequests _requests;
    References _references{_requests, nullptr};
};

// The stack ids of every cell in search order, empty cells as "-".
inline std::vector<std::string> CellIds(const IInventories& inventories) {
    std::vector<std::string> ids;
    for (const auto& part : inventories.InventoryParts())
        for (const auto& cell : part->Cells())
            ids.push_back(cell->IsEmpty() ? "-" : cell->Stack()->Id() + "x" + std::to_string(cell->Stack()->GetAmount()));
    return ids;
}

}  // namespace character_test
