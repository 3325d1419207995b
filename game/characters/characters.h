#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/base/event.h"
#include "engine/base/math.h"
#include "game/characters/character_model.h"
#include "game/core/indexed_collection.h"
#include "game/core/ts_now.h"
#include "game/location/location_characters.h"

namespace game {

// What the characters collection builds its characters from: the raw "characters" section of
// body descriptions by id.
class CharactersContext : public IIndexedCollectionContext {
public:
    explicit CharactersContext(RawNodePtr descriptions) : _descriptions(std::move(descriptions)) {}
    const RawNodePtr& Descriptions() const { return _descriptions; }

private:
    RawNodePtr _descriptions;
};

// The characters of one battle location, keyed "0", "1", ...; a change of any of them is a change
// of the collection. Corpses stay in it as loot sources until they are taken out.
class Characters final : public IndexedCollection<CharacterModel, CharactersContext>, public ILocationCharacters {
public:
    // (game clock, raw "characters" section, init node {"index", "items"})
    Characters(std::shared_ptr<const ITsNow> clock, RawNodePtr descriptions, const RawNodePtr& init);
    ~Characters() override;

    // (collection, the new character), after the collection's Added and Changed.
    engine::Event<Characters&, const std::shared_ptr<CharacterModel>&>& Created() { return _created; }

    // Creates, places and adds a character of the kind; `rotation` is a yaw in degrees.
    std::shared_ptr<CharacterModel> CreateCharacter(const std::string& avatarId, const engine::Vector3& position,
                                                    IEntity* player, float rotation, const std::string& luid,
                                                    std::int32_t rewardSet);
    std::shared_ptr<ILocationCharacter> CreateAvatar(const std::string& avatarId, const engine::Vector3& position,
                                                     IEntity* player, float rotation, const std::string& luid,
                                                     std::int32_t rewardSet) override {
        return CreateCharacter(avatarId, position, player, rotation, luid, rewardSet);
    }
    // A corpse of the kind at the position: placed for good, health 0 (its die reward paid).
    std::shared_ptr<CharacterModel> CreateDeadAvatar(const std::string& avatarId, const engine::Vector3& position,
                                                     IEntity* player);
    void CallCreated(const std::shared_ptr<CharacterModel>& character) { _created.Raise(*this, character); }

protected:
    ItemPtr BuildItem(const std::string& descriptionId, const RawNodePtr& rawData) override;
    std::string GetItemId(const CharacterModel& character) const override { return character.Id(); }
    void AttachItem(const ItemPtr& character) override;
    void DetachItem(const ItemPtr& character) override;

private:
    RawNodePtr Body(const std::string& bodyId) const;

    engine::Event<Characters&, const std::shared_ptr<CharacterModel>&> _created;
    std::unordered_map<const CharacterModel*, engine::Connection> _changes;
};

}  // namespace game
