/*
 * Gives bot code its view of a running battle and its means of acting on it, behind the IBotWorld
 * interface. Players, characters and locations are passed in by reference, and values, pointers,
 * paths or action objects come back. Reads of a character take it const, while calls that change
 * one need it mutable. Its own state is small: a reference to the battle and an attack location
 * made on demand, so other state has to be reached through the battle or the arguments.
 */
#pragma once

#include <memory>

#include "game/ai/bot_world.h"
#include "game/characters/actions/attack_location.h"

namespace game {

// A forward declaration is enough, since the class holds only a reference. Code that includes this
// header is not made to include the battle controller as well.
class BattleController;

// The bots' world over the running battle: its character models, its location and its
// navigation mesh. Installed by the battle for its whole run.
class BattleBotWorld final : public IBotWorld {
public:
    // Stores a reference and takes no ownership, so the battle must outlive this object. Being
    // explicit, it keeps a battle from turning silently into a bot world at a call.
    explicit BattleBotWorld(BattleController& battle) : _battle(battle) {}

    // Returns a pointer, so callers have to allow for null; the same holds for FirstCharacter and
    // FindCharacter below.
    CharacterModel* PlayerCharacter(Player& player) override;
    // The visitor returns nothing and so cannot end the walk early. FirstCharacter takes a test
    // that returns bool for the case where one character is wanted.
    void ForEachCharacter(LocationModel& location,
                          FunctionRef<void(const std::string& index, CharacterModel&)> visit) override;
    CharacterModel* FirstCharacter(LocationModel& location,
                                   FunctionRef<bool(const std::string& index, CharacterModel&)> test) override;
    CharacterModel* FindCharacter(LocationModel& location, const std::string& index) override;
    bool CheckTrigger(LocationModel& location, const std::string& trigger) override;
    void ForEachLootObject(LocationModel& location, const std::function<void(const BotWorldObject&)>& visit) override;
    void ForEachBush(LocationModel& location, const std::function<void(const BotWorldObject&)>& visit) override;
    void ForEachResourceObject(LocationModel& location,
                               const std::function<void(const BotResourceObject&)>& visit) override;
    engine::Vector3 LocationPoint(LocationModel& location, const std::string& name) override;
    const game::LocationDescription& DescriptionOf(LocationModel& location) override;
    // Test the optional itself, not the number in it: a distance of 0 is still a result, and
    // differs from an empty one.
    std::optional<float> Raycast(engine::Vector3 origin, engine::Vector3 direction, float maxDistance,
                                 const std::string& layer) override;

    // Position and Rotation return copies. A bot that keeps one across frames holds an old value
    // and has to ask again to follow the character.
    engine::Vector3 Position(const CharacterModel& character) const override;
    engine::Vector3 Rotation(const CharacterModel& character) const override;
    void SetRotation(CharacterModel& character, engine::Vector3 rotation) override;
    void SetPosition(CharacterModel& character, engine::Vector3 position, bool sendEvent) override;
    void ForEachBushOf(const CharacterModel& character,
                       const std::function<void(const BotWorldObject&)>& visit) const override;
    const std::string& AvatarId(const CharacterModel& character) const override;
    double TsCreate(const CharacterModel& character) const override;
    double StatAmount(const CharacterModel& character, const std::string& stat) const override;
    double StatMaximum(const CharacterModel& character, const std::string& stat) const override;
    bool StateActivated(const CharacterModel& character, const std::string& state) const override;
    const IInventories& Equip(const CharacterModel& character) const override;
    const IInventories& Inventories(const CharacterModel& character) const override;
    // The shared pointer lets a bot hold the description while it works, even if the character
    // changes weapon meanwhile. It is const, so the description cannot be edited through it.
    std::shared_ptr<const WeaponDescription> Weapon(const CharacterModel& character) const override;
    void SwitchDefaultWeapon(CharacterModel& character, const std::string& weaponId) override;

    bool TargetPlayer(const CharacterModel& character) const override;
    const std::string& TargetIndex(const CharacterModel& character) const override;
    double GetVar(const CharacterModel& character, const std::string& key) const override;
    std::string GetTrigger(const CharacterModel& character, const std::string& name) const override;
    std::int32_t AggressionLevel(const CharacterModel& character) const override;
    const std::string& LastAvatarId(const CharacterModel& character) const override;
    bool ChasingProceess(const CharacterModel& character) const override;
    double StartChasing(const CharacterModel& character) const override;
    // The return type needs its namespace: inside the class the bare name finds this method, not
    // the type. TargetLootType below and the parameters of SetBattleDecision and
    // SetTargetLootObject are qualified for the same reason.
    game::BattleDecision BattleDecision(const CharacterModel& character) const override;
    game::TargetLootType TargetLootType(const CharacterModel& character) const override;

    void SetPlayerTarget(CharacterModel& character) override;
    void SetTarget(CharacterModel& character, const std::string& index) override;
    void ClearTarget(CharacterModel& character) override;
    // Known by the name its weapon hit with: the player's character, else the first location
    // character of that name; none when nobody of that name is there.
    BotAttacker LastAttacker(const CharacterModel& character) const override;
    void SetBattleDecision(CharacterModel& character, game::BattleDecision decision) override;
    void SetChasingProceess(CharacterModel& character, bool chasing) override;
    void SetStartChasing(CharacterModel& character, double ts) override;
    // The pointers do not own the characters. Use the list soon and do not keep it past a change
    // that could remove one of them.
    std::vector<CharacterModel*> PartyMembers(LocationModel& location, const std::string& party) override;
    void AddToParty(LocationModel& location, const std::string& party, CharacterModel& character) override;
    void SetVar(CharacterModel& character, const std::string& key, double value) override;
    void SetStatAmount(CharacterModel& character, const std::string& stat, double amount) override;
    void SetStateActivated(CharacterModel& character, const std::string& state, bool activated) override;
    void CallAnimation(CharacterModel& character, std::int32_t code, std::int32_t index) override;
    void CallFakeAttackAnimation(CharacterModel& character) override;
    void SetLocationTrigger(LocationModel& location, const std::string& trigger, bool value) override;
    void SetBehaviour(CharacterModel& character, const std::string& behaviourId) override;
    // A reference cannot say that nothing was made, so there is no null result for the caller to
    // test.
    CharacterModel& CreateAvatar(Player& player, LocationModel& location, const std::string& avatarId,
                                 engine::Vector3 position, float yaw) override;
    float AdditionDmgComparator(const CharacterModel& character) const override;
    float AdditionDefComparator(const CharacterModel& character) const override;
    // Equip and Inventories above give const access for looking; this and MutableInventories are
    // the way to change what a character holds.
    IInventories& MutableEquip(CharacterModel& character) override;
    IInventories& MutableInventories(CharacterModel& character) override;
    void SetTargetLootObject(CharacterModel& character, game::TargetLootType type, const std::string& key) override;
    void ClearLootTarget(CharacterModel& character) override;
    // A loose loot object of the location by its key, or a container furniture of its building
    // by the furniture's key (the key a chest loot point carries).
    IInventories* LootInventories(LocationModel& location, BotLootSource source, const std::string& key) override;
    // Source and key belong together, as the source decides where the key is looked up. Pass the
    // pair that was used for LootInventories, or the lock of another object may be meant.
    void UnlockLoot(LocationModel& location, BotLootSource source, const std::string& key) override;
    std::shared_ptr<IEntityAction> MakeWeaponAttackAction(CharacterModel& owner, Player& player, LocationModel& location,
                                                          CharacterModel& target, const WeaponDescription& weapon) override;
    std::shared_ptr<IEntityAction> MakeUnlockLootAction(CharacterModel& owner, LocationModel& location,
                                                        BotLootSource source, const std::string& key) override;

    float DmgConfidence(const CharacterModel& character) const override;
    float DefConfidence(const CharacterModel& character) const override;
    double ChasingDuration(const CharacterModel& character) const override;
    double ImpassiveDuration(const CharacterModel& character) const override;

    std::shared_ptr<IEntityAction> MakeFollowAction(FollowKind kind, CharacterModel& owner, CharacterModel& target,
                                                    float speedModifier, bool isPlayer) override;
    // Takes the general action type, so the compiler accepts an action of a different kind. It is
    // meant for what MakeFollowAction returned.
    bool Followed(const IEntityAction& followAction) const override;
    std::shared_ptr<IEntityAction> MakeAttackAction(CharacterModel& owner, Player& player, LocationModel& location,
                                                    CharacterModel& target) override;
    std::shared_ptr<IEntityAction> MakeMovePathAction(CharacterModel& owner, std::vector<engine::Vector3> corners,
                                                      float speedModifier) override;
    // An empty optional and an empty list of corners are different answers, so check the optional
    // before using the list. MakeMovePathAction takes its corners by value, so a found path can be
    // moved into it without a copy.
    std::optional<std::vector<engine::Vector3>> FindPathEndingNear(LocationModel& location, engine::Vector3 from,
                                                                   engine::Vector3 to, float reach) override;
    std::optional<std::vector<engine::Vector3>> FindPath(LocationModel& location, engine::Vector3 from,
                                                         engine::Vector3 to) override;

    double Now() const override;
    double FrameTime() const override;

private:
    // The word class in the return type also declares AvatarDescription in namespace game, which
    // saves an include. UnlockModel in LootSource is declared the same way.
    const class AvatarDescription& Avatar(const CharacterModel& character) const;
    // The goods and the lock of a loot source; both null when the key names none of its kind.
    struct LootSource {
        // Both members share ownership, so a LootSource held by a method keeps the goods and the
        // lock alive while it is in use.
        std::shared_ptr<IInventories> inventories;
        std::shared_ptr<class UnlockModel> lock;
    };
    LootSource Source(LocationModel& location, BotLootSource source, const std::string& key) const;
    // Not const, unlike Source, because the first call has to fill _attackLocation.
    IAttackLocation& AttackLocation(LocationModel& location);

    // A reference member cannot be rebound, so an adapter serves one battle for life and cannot be
    // assigned.
    BattleController& _battle;
    // The characters an area swing may catch; made on the first attack.
    std::unique_ptr<CharactersAttackLocation> _attackLocation;
};

}  // namespace game
