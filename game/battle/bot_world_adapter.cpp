#include "game/battle/bot_world_adapter.h"

#include "engine/base/errors.h"
#include "engine/navigation/navigation.h"
#include "engine/scene/world.h"
#include "game/battle/battle_controller.h"
#include "game/characters/avatars/avatar_description.h"
#include "game/characters/character_model.h"
#include "game/characters/characters.h"
#include "game/core/references.h"
#include "game/core/states.h"
#include "game/core/ts_now.h"
#include "game/location/location_model.h"
#include "game/rules/resources/static_resource.h"
#include "game/shell/profile/player.h"

namespace game {

CharacterModel* BattleBotWorld::PlayerCharacter(Player& player) { return player.Character().get(); }

void BattleBotWorld::ForEachCharacter(LocationModel& location, const std::function<void(CharacterModel&)>& visit) {
    // A copy: a visit may change the collection.
    const auto characters = location.Characters()->Values();
    for (const auto& character : characters) visit(*character);
}

CharacterModel* BattleBotWorld::FindCharacter(LocationModel& location, const std::string& index) {
    return location.Characters()->GetItem(index).get();
}

bool BattleBotWorld::CheckTrigger(LocationModel& location, const std::string& trigger) {
    return location.CheckTrigger(trigger);
}

engine::Vector3 BattleBotWorld::Position(const CharacterModel& character) const { return character.Position(); }
engine::Vector3 BattleBotWorld::Rotation(const CharacterModel& character) const { return character.Rotation(); }
void BattleBotWorld::SetRotation(CharacterModel& character, engine::Vector3 rotation) { character.SetRotation(rotation); }
const std::string& BattleBotWorld::AvatarId(const CharacterModel& character) const { return character.AvatarId(); }
double BattleBotWorld::TsCreate(const CharacterModel& character) const { return character.TsCreate(); }

double BattleBotWorld::StatAmount(const CharacterModel& character, const std::string& stat) const {
    return (*character.Stats())[stat].Amount();
}

double BattleBotWorld::StatMaximum(const CharacterModel& character, const std::string& stat) const {
    return character.Stats()->Get<LimitedResource>(stat).Maximum();
}

bool BattleBotWorld::StateActivated(const CharacterModel& character, const std::string& state) const {
    return character.States()->Values().At(state)->Activated();
}

const IInventories& BattleBotWorld::Equip(const CharacterModel& character) const { return *character.Equip(); }
const IInventories& BattleBotWorld::Inventories(const CharacterModel& character) const { return *character.Inventories(); }

std::shared_ptr<const WeaponDescription> BattleBotWorld::Weapon(const CharacterModel& character) const {
    return character.Weapon();
}

void BattleBotWorld::SwitchDefaultWeapon(CharacterModel& character, const std::string& weaponId) {
    character.SwitchDefaultWeapon(weaponId);
}

bool BattleBotWorld::TargetPlayer(const CharacterModel& character) const { return character.TargetPlayer(); }
const std::string& BattleBotWorld::TargetIndex(const CharacterModel& character) const { return character.TargetIndex(); }
double BattleBotWorld::GetVar(const CharacterModel& character, const std::string& key) const { return character.GetVar(key); }

std::string BattleBotWorld::GetTrigger(const CharacterModel& character, const std::string& name) const {
    return character.GetTrigger(name);
}

std::int32_t BattleBotWorld::AggressionLevel(const CharacterModel& character) const { return character.AggressionLevel(); }
const std::string& BattleBotWorld::LastAvatarId(const CharacterModel& character) const { return character.LastAvatarId(); }
bool BattleBotWorld::ChasingProceess(const CharacterModel& character) const { return character.ChasingProceess; }
double BattleBotWorld::StartChasing(const CharacterModel& character) const { return character.StartChasing; }
game::BattleDecision BattleBotWorld::BattleDecision(const CharacterModel& character) const { return character.BattleDecision; }
game::TargetLootType BattleBotWorld::TargetLootType(const CharacterModel& character) const { return character.TargetLootType; }

const AvatarDescription& BattleBotWorld::Avatar(const CharacterModel& character) const {
    return *_battle.Services().References->Avatars().At(character.AvatarId());
}

float BattleBotWorld::DmgConfidence(const CharacterModel& character) const { return Avatar(character).DmgConfidence(); }
float BattleBotWorld::DefConfidence(const CharacterModel& character) const { return Avatar(character).DefConfidence(); }
double BattleBotWorld::ChasingDuration(const CharacterModel& character) const { return Avatar(character).ChasingDuration(); }

std::shared_ptr<IEntityAction> BattleBotWorld::MakeFollowAction(CharacterModel&, CharacterModel&, float) {
    throw engine::NotSupportedError("the bots' \"follow\" action is not built yet");
}

bool BattleBotWorld::Followed(const IEntityAction&) const {
    throw engine::NotSupportedError("the bots' \"follow\" action is not built yet");
}

std::shared_ptr<IEntityAction> BattleBotWorld::MakeAttackAction(CharacterModel&, Player&, LocationModel&, CharacterModel&) {
    throw engine::NotSupportedError("the weapons' attack actions are not built yet");
}

std::shared_ptr<IEntityAction> BattleBotWorld::MakeMovePathAction(CharacterModel&, std::vector<engine::Vector3>, float) {
    throw engine::NotSupportedError("the bots' \"move_path\" action is not built yet");
}

std::optional<std::vector<engine::Vector3>> BattleBotWorld::FindPath(LocationModel&, engine::Vector3 from,
                                                                     engine::Vector3 to) {
    auto& navigation = engine::Navigation::Of(_battle.GetWorld());
    if (!navigation.IsReady()) return std::nullopt;
    engine::NavMeshPath path;
    if (!navigation.CalculatePath(from, to, path) || path.corners.empty()) return std::nullopt;
    return path.corners;
}

double BattleBotWorld::Now() const { return _battle.Services().Clock->Now(); }

}  // namespace game
