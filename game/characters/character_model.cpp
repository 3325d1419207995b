/*
 * Builds and runs the state of one character: stats, inventories, equipment, effects, states,
 * position, behaviour and targets. The constructor restores it from a body description and an
 * optional saved node, and Init then gives a new character its kind, starting stats, items and
 * creation reward. Changes in the stats, inventories, equipment and states are passed on as
 * changes of the character through subscriptions made in the constructor. The weapon in use is
 * worked out on each request from the equipped stack, with the default weapon as fallback.
 * ServerUpdate moves the time-dependent stats forward.
 */
#include "game/characters/character_model.h"

#include <algorithm>
#include <typeinfo>
#include <utility>

#include "engine/base/errors.h"
#include "engine/base/random.h"
#include "game/ai/behaviour.h"
#include "game/characters/avatars/avatar_description.h"
#include "game/characters/character_services.h"
#include "game/characters/inventory/inventories.h"
#include "game/characters/inventory/inventory_cells.h"
#include "game/characters/inventory/inventory_content.h"
#include "game/characters/inventory/inventory_stacks.h"
#include "game/characters/items/item_description.h"
#include "game/characters/simple_actions.h"
#include "game/core/references.h"
#include "game/rules/arguments.h"
#include "game/rules/resources/consumable_resource.h"
#include "game/rules/resources/recovery_resource.h"
#include "game/rules/reward.h"
#include "game/shell/game_manager.h"

namespace game {
namespace {

// A character built with no description database installed has no effects or states to know.
const Descriptions<IEffectDescription>& EffectTable() {
    // Static, because the function returns a reference that the character's effects may go on
    // using after the call.
    static const Descriptions<IEffectDescription> none;
    // The order of the tests matters: Instance() is reached only once HasInstance() has confirmed
    // there is one, and the table only once it is built.
    return References::HasInstance() && References::Instance().IsBuilt() ? References::Instance().Effects() : none;
}

// Same rule as for effects: an empty table that lives as long as the program stands in until the
// database is built.
const Descriptions<IStateDescription>& StateTable() {
    static const Descriptions<IStateDescription> none;
    return References::HasInstance() && References::Instance().IsBuilt() ? References::Instance().States() : none;
}

// Gives 0 when there is no game manager or no clock, so a character can be built without a running
// game.
double ClockNow() {
    const auto* manager = GameManager::Instance();
    return manager && manager->Clock() ? manager->Clock()->Now() : 0.0;
}

// The first three numbers of the list, or the origin when it has fewer.
engine::Vector3 VectorOrOrigin(const RawNodePtr& node, std::string_view key) {
    const auto list = GetFloatList(node, key);
    return list.size() < 3 ? engine::Vector3{0, 0, 0} : engine::Vector3{list[0], list[1], list[2]};
}

// Needs the description database, unlike building from the kind's own behaviour description.
std::shared_ptr<IBehaviour> BehaviourOf(const std::string& behaviourId) {
    return BuildBehaviour(References::Instance().Behaviours().At(behaviourId)->Behaviour());
}

// The stack of a weapon cell as a wearing one; null for another kind. Nearly always it is a weapon
// stack, told by its type without the search through the virtual bases that a cast makes.
const DurabilityInventoryStack* WornStack(const IInventoryStack& stack) {
    // The typeid test matches the exact class only, so a class derived from the weapon stack takes
    // the slower cast below. dynamic_cast to const void* gives the address of the complete object,
    // which the test has shown to be a WeaponInventoryStack, so the static_cast from it is valid.
    // A direct static_cast from a virtual base would not compile.
    if (typeid(stack) == typeid(WeaponInventoryStack))
        return static_cast<const WeaponInventoryStack*>(dynamic_cast<const void*>(&stack));
    return dynamic_cast<const DurabilityInventoryStack*>(&stack);
}

// By FrameStat.
constexpr std::array<std::string_view, static_cast<std::size_t>(CharacterModel::FrameStat::Count)> FrameStatIds = {
    "health", "move_speed", "move_speed_modifier", "smooth_start_movement_time"};

}  // namespace

// Frequently read stats are served from pointers cached by the constructor, which avoids a lookup
// by name. A stat the body lacked at that time has a null slot and goes to the collection instead.
IResource& CharacterModel::Stat(FrameStat stat) const {
    const auto i = static_cast<std::size_t>(stat);
    if (auto* found = _frameStats[i]) return *found;
    return (*_stats)[FrameStatIds[i]];
}

CharacterModel::CharacterModel(std::string id, const RawNodePtr& description, const RawNodePtr& init)
    : Entity(std::move(id)) {
    // With no saved node an empty one takes its place, so the reads below need no null tests and
    // use their fallbacks.
    const auto initNode = init ? init : RawNode::Make();
    if (!description) throw engine::ArgumentNullError("the character \"" + Id() + "\" has no body description");
    _parties = GetStringList(initNode, "parties");
    // Saved variables are optional. A name that was not saved reads as 0 through GetVar.
    if (const auto vars = TryGetNode(initNode, "behaviour_vars"))
        for (const auto& [key, value] : *vars) _behaviourVars[key] = ToDouble(value);
    _avatarId = GetString(initNode, "avatar_id", "");
    _name = GetString(initNode, "name", "");
    _locationCharacterId = GetString(initNode, "luid", "");
    if (const auto critical = TryGetNode(description, "critical_stats"))
        for (const auto& [key, value] : *critical) _statsCritical[key] = GetInt(critical, key, 0);

    // Tested up front so that the error names the body. The stats are the one section a body
    // cannot do without.
    if (!description->Contains("stats"))
        throw engine::KeyNotFoundError("the body \"" + Id() + "\" of \"characters\" lacks \"stats\"");
    // The body supplies the stats and the saved node, which may be null, supplies their stored
    // state.
    _stats = AddProperty("stats", std::make_shared<ResourceCollection>(GetNode(description, "stats"),
                                                                        TryGetNode(initNode, "stats")));
    _connections += _stats->Changed().Subscribe([this](IResourceCollection&, IResource&) { CallChanged(); });
    // The order of FrameStatIds has to follow the FrameStat enum, because the index links the two.
    // The cached pointers are not owned and point to resources of _stats.
    for (std::size_t i = 0; i < FrameStatIds.size(); ++i)
        if (_stats->ContainsKey(FrameStatIds[i])) _frameStats[i] = &(*_stats)[FrameStatIds[i]];
    auto& health = (*_stats)["health"];
    // Health has two separate listeners: this one handles the reward for dying, and the one that
    // keeps the dead flag is added at the end of the constructor.
    _connections += health.AmountChanged().Subscribe(
        [this](IResource&, double, double newAmount) { OnHealthChangedDieReward(newAmount); });

    // Inventories and equipment are two collections of the same type with different roles. Both
    // receive this character as owner and report their changes as changes of the character.
    _inventories = AddProperty<IInventories>(
        "inventories", std::make_shared<game::Inventories>(this, TryGetNode(initNode, "inventories")));
    _connections += _inventories->InventoryChanged().Subscribe([this](IInventories&) { CallChanged(); });
    _equip = AddProperty<IInventories>("equip",
                                       std::make_shared<game::Inventories>(this, TryGetNode(initNode, "equip")));
    _connections += _equip->InventoryChanged().Subscribe([this](IInventories&) { CallChanged(); });

    _effects = AddProperty("effects", std::make_shared<game::Effects>(this, EffectTable(), TryGetNode(initNode, "effects")));
    // Effect changes are no change of the character.
    _connections += _effects->Changed().Subscribe([](IEffects&) {});
    // Has to follow the creation of _equip, whose cells it searches. For a new character with no
    // saved equipment it may find nothing, and Init calls it again.
    SetupWeaponCell();

    // The body lists the state names, the table describes them, and the saved node restores their
    // progress.
    _states = AddProperty("states", std::make_shared<game::States>(this, StateTable(),
                                                                    GetStringList(description, "states"),
                                                                    TryGetNode(initNode, "states")));
    _connections += _states->Changed().Subscribe([this](IStates&) { CallChanged(); });

    // The clock is read even when the saved node has a creation time, since the fallback is
    // evaluated before the call.
    _tsCreate = GetDouble(initNode, "ts_create", ClockNow());
    _isPlayerCreated = GetBool(initNode, "is_player_created", false);
    _initedPosition = GetBool(initNode, "inited_position", false);
    _position = AddProperty("position", std::make_shared<PrimitiveProperty<Vector3>>(VectorOrOrigin(initNode, "position")));
    _rotation = AddProperty("rotation", std::make_shared<PrimitiveProperty<Vector3>>(VectorOrOrigin(initNode, "rotation")));
    if (const auto points = TryGetNode(initNode, "points_of_interest"))
        for (const auto& [key, value] : *points) {
            const auto list = GetFloatList(points, key);
            // Stricter than position and rotation, which fall back to the origin: a short list
            // here throws and names the point.
            if (list.size() < 3)
                throw engine::ArgumentOutOfRangeError("the point of interest \"" + key + "\" needs three numbers");
            _pointsOfInterest[key] = {list[0], list[1], list[2]};
        }

    // The idle action is initialised before it is handed over, so the action queue starts with one
    // that is ready to run.
    auto idle = std::make_shared<IdleAction>(*this);
    idle->Init();
    _actions = std::make_shared<EntityActions>(std::move(idle));
    _prefabIndex = GetInt(initNode, "prefab_index", 0);

    // A character with no kind id skips this block and has no kind, behaviour or default weapon
    // until Init supplies them. A restored character gets its kind here and does not need Init.
    if (!_avatarId.empty()) {
        _avatar = CharacterServices::Avatars().Avatar(_avatarId);
        _defaultWeapon = _currentDefaultWeapon = _avatar->DefaultWeapon();
        const auto behaviourId = GetString(initNode, "behaviour", "");
        // A saved behaviour id wins over the kind's behaviour, so a change made through
        // SetBehaviour can survive a restore if the id was stored.
        _behaviour = behaviourId.empty() ? BuildBehaviour(_avatar->BehaviourDescription()) : BehaviourOf(behaviourId);
    }
    // Stays null when absent, which GetTrigger allows for.
    _triggerAssociations = TryGetNode(initNode, "triggers");

    for (const auto& [key, resource] : _stats->Resources()) {
        // Sorting the stats once saves a cast per stat on each update. Recovery is tested first,
        // so a resource of both types would be advanced once, as a recovery. The pointers belong
        // to _stats.
        if (auto* recovery = dynamic_cast<RecoveryResource*>(resource.get()))
            _recoveryStats.push_back(recovery);
        else if (auto* consumable = dynamic_cast<ConsumableResource*>(resource.get()))
            _consumableStats.push_back(consumable);
    }

    _connections += health.AmountChanged().Subscribe(
        [this](IResource&, double, double newAmount) { OnHealthChangedDeadFlag(newAmount); });
    // The subscription above reports only later changes, so the flag is set from the current
    // amount. A character restored with 0 health starts dead.
    _isDead = health.Amount() <= 0;
}

// The handlers capture this, so they are disconnected before any member is destroyed. Otherwise a
// stat or inventory kept alive elsewhere could call into a character that is gone.
CharacterModel::~CharacterModel() { _connections.DisconnectAll(); }

// Sets up a new character from its kind. The order matters: stats first, then the inventories,
// then the items placed in them, then the weapon cell found among the equipment, and the creation
// reward last, when the character is complete enough to receive it.
void CharacterModel::Init(const std::string& avatarId, std::shared_ptr<const IAvatarKind> avatar,
                          const std::string& name, double tsCreate, bool isPlayerCreated, std::int32_t prefabIndex,
                          IEntity* player, const std::string& luid, std::int32_t rewardSet) {
    if (!avatar) throw engine::ArgumentNullError("the character \"" + Id() + "\" needs a kind to be set up");
    _isPlayerCreated = isPlayerCreated;
    _avatarId = avatarId;
    _avatar = std::move(avatar);
    _name = name;
    _tsCreate = tsCreate;
    _prefabIndex = prefabIndex;
    _locationCharacterId = luid;

    for (const auto& [statId, value] : _avatar->Stats()) {
        // A kind may set only stats its body has. An exception here leaves the character partly
        // set up, with its kind and the earlier stats already written, so it should not be used
        // afterwards.
        if (!_stats->ContainsKey(statId))
            throw engine::KeyNotFoundError("the kind \"" + avatarId + "\" sets the stat \"" + statId +
                                           "\" that the body \"" + Id() + "\" lacks");
        (*_stats)[statId].SetAmount(value);
    }
    // Both inventories are built from empty nodes and have to be added before InitInventory, which
    // only places items into existing ones.
    _inventories->AddInventory(Inventories::BuildInventory(
        this, _avatar->InventoryId(), 0, RawNode::Make()));
    _equip->AddInventory(Inventories::BuildInventory(this, _avatar->EquipId(), 0, RawNode::Make()));
    InitInventory(*_equip, _avatar->EquipItems());
    InitInventory(*_inventories, _avatar->InventoryItems());
    // The equipment cells exist only now, so the search made in the constructor has to be
    // repeated.
    SetupWeaponCell();
    _defaultWeapon = _currentDefaultWeapon = _avatar->DefaultWeapon();
    _behaviour = BuildBehaviour(_avatar->BehaviourDescription());

    Arguments arguments;
    // The location id and the reward set are passed on only when a player is given. Without one
    // the reward still runs, with empty arguments.
    if (player) {
        arguments.AddString("luid", luid);
        arguments.AddLong("reward_set", rewardSet);
    }
    _avatar->CreationReward().Award(this, &arguments);
}

void CharacterModel::InitInventory(IInventories& inventories, const std::vector<AvatarInventoryItemDescription>& items) {
    for (const auto& item : items) {
        // The upper bound of Range is exclusive, hence the 1 added: an entry of [1, 3] calls
        // Range(1, 4) and draws 1, 2 or 3.
        const auto count = engine::Random::Range(item.MinAmount(), item.MaxAmount() + 1);
        const auto stack = BuildInventoryStack(item.ItemId(), RawNode::Make());
        // For a stack that wears out, the drawn number is its durability and not a count of
        // pieces. The change is relative to the maximum: with a maximum of 100 and a draw of 40 it
        // is -60, which leaves 40 on a stack that starts full.
        if (auto* durability = dynamic_cast<DurabilityInventoryStack*>(stack.get()))
            durability->ChangeDurability(count - durability->MaxDurability());
        else
            stack->ChangeAmount(count);
        inventories.Add(*stack);
    }
}

void CharacterModel::SetupWeaponCell() {
    for (const auto& part : _equip->InventoryParts())
        for (const auto& cell : part->Cells()) {
            auto tagCell = std::dynamic_pointer_cast<TagInventoryCell>(cell);
            // Every equipment cell must carry a tag, not just the weapon's, so one untagged cell
            // makes the whole setup throw.
            if (!tagCell)
                throw engine::InvalidCastError("the equipment of \"" + Id() + "\" has the cell \"" + cell->Id() +
                                               "\" that is no tag cell");
            // If several cells carry the "weapon" tag the last one is kept. If none does, the
            // earlier value stays.
            if (tagCell->Tag() == "weapon") _weaponCell = std::move(tagCell);
        }
}

void CharacterModel::SetBehaviour(const std::string& behaviourId) { _behaviour = BehaviourOf(behaviourId); }

// Changes only the weapon in use as fallback. _defaultWeapon keeps the kind's own, so the two can
// differ after this call.
void CharacterModel::SwitchDefaultWeapon(const std::string& weaponId) {
    _currentDefaultWeapon = References::Instance().Weapons().At(weaponId);
}

InventoryStackPtr CharacterModel::WeaponStack() const { return _weaponCell ? _weaponCell->Stack() : nullptr; }

// Picks the weapon in steps. No cell or an empty cell gives the current default, and so does a
// stack with durability below 1: at 1 the equipped weapon is still used, at 0 the default takes
// over. The result can therefore change between two calls, and it may be null for a character
// without a default weapon.
std::shared_ptr<const WeaponDescription> CharacterModel::Weapon() const {
    const auto stack = WeaponStack();
    if (!stack) return _currentDefaultWeapon;
    const auto* worn = WornStack(*stack);
    // A stack of another kind in the weapon cell is an error in the data and is not treated as an
    // empty cell.
    if (!worn) throw engine::InvalidCastError("the weapon cell of \"" + Id() + "\" holds no durability stack");
    if (worn->Durability() < 1) return _currentDefaultWeapon;
    const auto item = References::Instance().Items().Get<WeaponItemDescription>(stack->Id());
    if (!item) throw engine::NullReferenceError("the item \"" + stack->Id() + "\" is null");
    return item->WeaponDescription();
}

// Consumable stats advance before recovering ones, all with the same time. Stats of other types do
// not change here.
void CharacterModel::ServerUpdate(double tsNow) {
    for (auto* consumable : _consumableStats) consumable->Advance(tsNow);
    for (auto* recovery : _recoveryStats) recovery->Advance(tsNow);
}

// The player and an indexed character exclude each other as targets, so each setter clears the
// other choice.
void CharacterModel::SetPlayerTarget() {
    _targetPlayer = true;
    _targetIndex.clear();
}

void CharacterModel::SetTarget(const std::string& index) {
    _targetPlayer = false;
    _targetIndex = index;
}

void CharacterModel::ClearTarget() {
    _targetPlayer = false;
    _targetIndex.clear();
}

// Looted objects are recorded in two lists by type, and any other type is ignored. Keys are
// appended without a check for repeats.
void CharacterModel::AddLootedObjects(game::TargetLootType type, const std::string& key) {
    if (type == game::TargetLootType::BuildingLoot)
        BuildingLootedObjects.push_back(key);
    else if (type == game::TargetLootType::Loot)
        LootedObjects.push_back(key);
}

void CharacterModel::SetTargetLootObject(game::TargetLootType type, const std::string& key) {
    TargetLootObject = key;
    TargetLootType = type;
}

void CharacterModel::ClearLootTarget() {
    TargetLootObject.clear();
    TargetLootType = game::TargetLootType::None;
}

// Negative values are stored as 0, so SetVar("timer", -0.5) reads back as 0.
void CharacterModel::SetVar(const std::string& key, double value) { _behaviourVars[key] = value < 0 ? 0.0 : value; }

// An unset variable reads as 0 and is not created, so a caller cannot tell it from one that was
// set to 0.
double CharacterModel::GetVar(const std::string& key) const {
    const auto it = _behaviourVars.find(key);
    return it == _behaviourVars.end() ? 0.0 : it->second;
}

void CharacterModel::SetTriggerAssociations(const RawNodePtr& triggers) { _triggerAssociations = triggers; }

// Translates a trigger name for this character. With an association from "attack" to "attack_bow",
// "attack" gives "attack_bow", and a name with no association comes back unchanged.
std::string CharacterModel::GetTrigger(const std::string& key) const {
    if (_triggerAssociations && _triggerAssociations->Contains(key)) return GetString(_triggerAssociations, key, key);
    return key;
}

const engine::Vector3& CharacterModel::GetPointOfInterest(const std::string& key) const {
    const auto it = _pointsOfInterest.find(key);
    // A missing point throws, because a default position would send the character to a real but
    // wrong place.
    if (it == _pointsOfInterest.end())
        throw engine::KeyNotFoundError("the character \"" + Id() + "\" has no point of interest \"" + key + "\"");
    return it->second;
}

void CharacterModel::SetPointOfInterest(const std::string& key, const Vector3& position) {
    _pointsOfInterest[key] = position;
}

// Bushes are compared by address, so two equal models still count as different bushes.
bool CharacterModel::InBush(const IModel& bush) const {
    return std::find(_bushes.begin(), _bushes.end(), &bush) != _bushes.end();
}

void CharacterModel::AppendToBush(const IModel& bush) {
    // A bush is listed once, however often it is entered, so a single removal is enough. The event
    // below is raised even when the list did not change.
    if (!InBush(bush)) _bushes.push_back(&bush);
    _bushChanged.Raise(*this);
}

void CharacterModel::RemoveFromBush(const IModel& bush) {
    // Removing a bush that is not listed does nothing to the list, but the event still follows.
    std::erase(_bushes, &bush);
    _bushChanged.Raise(*this);
}

}  // namespace game
