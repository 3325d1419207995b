#include "game/core/references.h"

#include <string_view>
#include <unordered_set>

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/json/json.h"
#include "game/ai/behaviours.h"
#include "game/rules/rule_services.h"

namespace game {
namespace {

References* instance = nullptr;

// One table entry per key of the section, in its order; a fault names the table and the entry.
template <class T, class Make>
Descriptions<T> BuildEntries(const std::string& table, const RawNodePtr& section, Make make) {
    Descriptions<T> entries;
    entries.Reserve(section->Size());
    for (const auto& [key, value] : *section) {
        try {
            entries.Set(key, make(key, NodeOrNull(value)));
        } catch (const engine::Error& e) {
            throw ContentError(table, key, e.what());
        }
    }
    return entries;
}

template <class T>
Descriptions<T> CreateDescriptions(const std::string& table, const RawNodePtr& section) {
    return BuildEntries<T>(table, section, [](const std::string& id, const RawNodePtr& node) {
        return std::make_shared<const T>(id, node);
    });
}

template <FactoryFamily T>
Descriptions<T> CreateTypedDescriptions(const std::string& table, const RawNodePtr& section) {
    return BuildEntries<T>(table, section, [](const std::string& id, const RawNodePtr& node) {
        return std::shared_ptr<const T>(BuildTyped<T>(id, node));
    });
}

template <class I, class C>
Descriptions<I> CreateInjectedDescriptions(const std::string& table, const RawNodePtr& section) {
    return BuildEntries<I>(table, section, [](const std::string& id, const RawNodePtr& node) {
        return std::static_pointer_cast<const I>(std::make_shared<const C>(id, node));
    });
}

template <class T>
const T& Built(const std::optional<T>& table, const char* key) {
    if (!table) throw engine::InvalidOperationError(std::string("the table \"") + key + "\" is not built");
    return *table;
}

// Stores a built table and gives its size, for the table list below.
template <class T>
std::size_t Store(std::optional<T>& slot, T table) {
    slot.emplace(std::move(table));
    return slot->Size();
}

}  // namespace

ContentError::ContentError(std::string table, std::string id, const std::string& reason)
    : engine::Error("table \"" + table + "\"" + (id.empty() ? std::string() : ", entry \"" + id + "\"") + ": " +
                    reason),
      _table(std::move(table)),
      _id(std::move(id)) {}

References::References(IContentRequests& requests, TextResourceReader readTextResource)
    : _requests(requests), _readTextResource(std::move(readTextResource)), _repositories(RawNode::Make()) {}

References::~References() {
    if (instance == this) instance = nullptr;
}

References& References::Instance() {
    if (!instance) throw engine::NullReferenceError("the description database is not loaded");
    return *instance;
}

bool References::HasInstance() { return instance != nullptr; }
void References::SetInstance(References* references) { instance = references; }

// The tables in build order. Constructors may read tables built before them (weapons before
// items and avatars, builder grades before foundations and walls), so the order matters.
const std::vector<References::Table>& References::TableList() {
    static const std::vector<Table> tables = {
        {"scene_views",
         [](References& r, const RawNodePtr& node) { return Store(r._sceneViews, game::GameSceneViews(node)); }},
        {"audio_views", [](References& r, const RawNodePtr& node) { return Store(r._audioViews, AudioViews(node)); }},
        {"content_view", [](References& r, const RawNodePtr& node) { return Store(r._contentViews, ContentViews(node)); }},
        {"inventory_stack_view",
         [](References& r, const RawNodePtr& node) {
             return Store(r._inventoryStackViews, game::InventoryStackViews(node));
         }},
        {"inventories_view",
         [](References& r, const RawNodePtr& node) { return Store(r._inventoryViews, game::InventoryViews(node)); }},
        {"loot_object_views",
         [](References& r, const RawNodePtr& node) {
             return Store(r._lootObjectViews, CreateDescriptions<LootObjectView>("loot_object_views", node));
         }},
        {"resource_object_views",
         [](References& r, const RawNodePtr& node) {
             return Store(r._resourceObjectViews, CreateDescriptions<ResourceObjectView>("resource_object_views", node));
         }},
        {"bush_object_views",
         [](References& r, const RawNodePtr& node) {
             return Store(r._bushObjectViews, CreateDescriptions<BushObjectView>("bush_object_views", node));
         }},
        {"weapon_views",
         [](References& r, const RawNodePtr& node) { return Store(r._weaponViews, game::WeaponViews(node)); }},
        {"grade_views", [](References& r, const RawNodePtr& node) { return Store(r._gradesViews, StructureViews(node)); }},
        {"furniture_views",
         [](References& r, const RawNodePtr& node) { return Store(r._furnitureViews, StructureViews(node)); }},
        {"locations",
         [](References& r, const RawNodePtr& node) {
             return Store(r._locations, CreateDescriptions<LocationDescription>("locations", node));
         }},
        {"weapons",
         [](References& r, const RawNodePtr& node) {
             return Store(r._weapons, CreateDescriptions<WeaponDescription>("weapons", node));
         }},
        {"items",
         [](References& r, const RawNodePtr& node) {
             return Store(r._items, CreateTypedDescriptions<ItemDescription>("items", node));
         }},
        {"avatars",
         [](References& r, const RawNodePtr& node) {
             return Store(r._avatars, CreateDescriptions<AvatarDescription>("avatars", node));
         }},
        {"actions",
         [](References& r, const RawNodePtr& node) {
             return Store(r._actions, CreateDescriptions<ActionDescription>("actions", node));
         }},
        {"builder_grades",
         [](References& r, const RawNodePtr& node) {
             return Store(r._grades, CreateInjectedDescriptions<IGradeDescription, GradeDescription>("builder_grades", node));
         }},
        {"builder_foundaments",
         [](References& r, const RawNodePtr& node) {
             return Store(r._builderFoundaments,
                          CreateInjectedDescriptions<IGradeableBuildingDescription, GradeableBuildingDescription>(
                              "builder_foundaments", node));
         }},
        {"builder_walls",
         [](References& r, const RawNodePtr& node) {
             return Store(r._builderWalls,
                          CreateInjectedDescriptions<IGradeableBuildingDescription, GradeableBuildingDescription>(
                              "builder_walls", node));
         }},
        {"builder_furnitures",
         [](References& r, const RawNodePtr& node) {
             return Store(r._builderFurnitures,
                          CreateTypedDescriptions<IFurnitureBuildingDescription>("builder_furnitures", node));
         }},
        {"amounts",
         [](References& r, const RawNodePtr& node) {
             return Store(r._amounts, CreateInjectedDescriptions<IAmountContainer, AmountContainer>("amounts", node));
         }},
        {"prices",
         [](References& r, const RawNodePtr& node) {
             return Store(r._prices, CreateInjectedDescriptions<IPriceContainer, PriceContainer>("prices", node));
         }},
        {"rewards",
         [](References& r, const RawNodePtr& node) {
             return Store(r._rewards, CreateInjectedDescriptions<IRewardContainer, RewardContainer>("rewards", node));
         }},
        {"requirements",
         [](References& r, const RawNodePtr& node) {
             return Store(r._requirements,
                          CreateInjectedDescriptions<IRequirementContainer, RequirementContainer>("requirements", node));
         }},
        {"states",
         [](References& r, const RawNodePtr& node) {
             return Store(r._states, CreateTypedDescriptions<IStateDescription>("states", node));
         }},
        {"effects",
         [](References& r, const RawNodePtr& node) {
             return Store(r._effects, CreateTypedDescriptions<IEffectDescription>("effects", node));
         }},
        {"behaviours",
         [](References& r, const RawNodePtr& node) {
             return Store(r._behaviours,
                          CreateInjectedDescriptions<IBehaviourContainer, BehaviourContainer>("behaviours", node));
         }},
        {"behaviour_tree_nodes",
         [](References& r, const RawNodePtr& node) {
             return Store(r._behaviourTreeNodes,
                          CreateInjectedDescriptions<IBehaviourTreeNodeDescriptionContainer,
                                                     BehaviourTreeNodeDescriptionContainer>("behaviour_tree_nodes", node));
         }},
        {"behaviour_tree_conditions",
         [](References& r, const RawNodePtr& node) {
             const auto size = Store(r._behaviourTreeConditions,
                                     CreateInjectedDescriptions<IBehaviourNodeConditionDescriptionContainer,
                                                                BehaviourNodeConditionDescriptionContainer>(
                                         "behaviour_tree_conditions", node));
             r.CheckBehavioursBuild();
             return size;
         }},
        {"randoms",
         [](References& r, const RawNodePtr& node) {
             return Store(r._randoms, CreateDescriptions<RandomModelsDescription>("randoms", node));
         }},
        {"vorx",
         [](References& r, const RawNodePtr& node) {
             return Store(r._vorxs, CreateInjectedDescriptions<IVorxDescription, VorxDescription>("vorx", node));
         }},
        {"ranks",
         [](References& r, const RawNodePtr& node) {
             return Store(r._ranks, CreateInjectedDescriptions<IRankDescription, RankDescription>("ranks", node));
         }},
        {"ranks_view",
         [](References& r, const RawNodePtr& node) {
             return Store(r._ranksView, CreateDescriptions<RankDescriptionView>("ranks_view", node));
         }},
        {"death_animation_views",
         [](References& r, const RawNodePtr& node) {
             return Store(r._deathAnimationViews, game::DeathAnimationViews(node));
         }},
        {"avatars_view",
         [](References& r, const RawNodePtr& node) {
             return Store(r._avatarsView, CreateDescriptions<AvatarViewDescription>("avatars_view", node));
         }},
        {"locations_view",
         [](References& r, const RawNodePtr& node) {
             return Store(r._locationsView, CreateDescriptions<LocationViewDescription>("locations_view", node));
         }},
        {"death_animation_associations",
         [](References& r, const RawNodePtr& node) {
             return Store(r._avatarDeathAnimationViews, CreateDescriptions<game::AvatarDeathAnimationViews>(
                                                            "death_animation_associations", node));
         }},
        {"vorx_view",
         [](References& r, const RawNodePtr& node) {
             return Store(r._vorxViews, CreateDescriptions<VorxViewDescription>("vorx_view", node));
         }},
    };
    return tables;
}

void References::Load(std::vector<std::string> referenceUrls) {
    engine::Log::Warning("startLoad ");
    if (referenceUrls.empty()) throw engine::InvalidOperationError("there is no address to load the content from");
    _referenceUrls = std::move(referenceUrls);
    _countRef = engine::Random::Range(0, static_cast<std::int32_t>(_referenceUrls.size()));
    OnLoadFileNames(_readTextResource ? _readTextResource("names") : std::string());
    RequestCurrent(false);
}

void References::OnLoadFileNames(const std::string& text) {
    // Split at line feeds only: empty pieces stay, carriage returns stay in the names.
    Names.clear();
    std::size_t start = 0;
    for (;;) {
        const auto end = text.find('\n', start);
        Names.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

void References::RequestCurrent(bool isQueue) {
    _requests.SendGetWWWBytesRequest(
        0, _referenceUrls[static_cast<std::size_t>(_countRef)],
        [this](const std::optional<Bytes>& bytes) { OnLoadCryptoFileRefs(bytes); },
        [this](const std::string& error) { CallbackError(error); }, isQueue);
}

void References::OnLoadCryptoFileRefs(const std::optional<Bytes>& bytes) {
    if (!bytes) {
        LoadRefs();
        return;
    }
    engine::Log::Info(std::to_string(bytes->size()));
    RawNodePtr document;
    try {
        auto copy = *bytes;
        document = engine::Json::ParseNode(CryptoCodecs::GetSourceReferences(copy));
    } catch (const engine::Error&) {
        engine::Log::Warning("error: parse json");
        LoadRefs();
        return;
    }
    _repositories = std::move(document);
    try {
        CreateReference();
    } catch (const ContentError& error) {
        // The document parsed but is not a valid content document: retrying cannot help.
        engine::Log::Error("content: " + std::string(error.what()));
        if (_onLoadFailed.HasHandlers()) _onLoadFailed.Raise(error);
    }
}

void References::CallbackError(const std::string& error) {
    if (!error.empty()) engine::Log::Warning("load reference error: " + error);
}

void References::LoadRefs() {
    _countRef = (_countRef + 1) % static_cast<std::int32_t>(_referenceUrls.size());
    RequestCurrent(true);
}

void References::LoadFromText(std::string_view text) {
    _repositories = engine::Json::ParseNode(text);
    CreateReference();
}

void References::CreateReference() {
    // Records read the tables built before them, and the bots' "external" kinds their entries,
    // through the running database: while building, that is this one.
    struct ScopedInstance {
        References* previous;
        explicit ScopedInstance(References* current) : previous(instance) { instance = current; }
        ~ScopedInstance() { instance = previous; }
    } scope(this);
    _built = false;
    _tableSizes.clear();
    for (const auto& table : TableList()) {
        RawNodePtr section;
        try {
            section = GetNode(table.key);
            if (!section) throw engine::NullReferenceError("the section is null");
        } catch (const engine::Error& e) {
            throw ContentError(table.key, "", e.what());
        }
        try {
            _tableSizes.emplace_back(table.key, table.build(*this, section));
        } catch (const ContentError&) {
            throw;
        } catch (const engine::Error& e) {
            throw ContentError(table.key, "", e.what());
        }
    }
    _built = true;
    if (_onLoad.HasHandlers()) _onLoad.Raise();
}

RawNodePtr References::GetNode(std::string_view key) const {
    const auto* value = _repositories->Find(key);
    if (!value) {
        engine::Log::Info("sdkfz_" + std::string(key));
        throw engine::KeyNotFoundError("the content has no section \"" + std::string(key) + "\"");
    }
    if (value->IsNull()) return nullptr;
    if (!value->IsNode())
        throw engine::InvalidCastError("the content section \"" + std::string(key) + "\" is not an object");
    return value->AsNode();
}

std::vector<std::pair<std::string, std::size_t>> References::TableSizes() const { return _tableSizes; }

std::vector<std::string> References::TableKeys() {
    std::vector<std::string> keys;
    for (const auto& table : TableList()) keys.push_back(table.key);
    return keys;
}

const GameSceneViews& References::SceneViews() const { return Built(_sceneViews, "scene_views"); }
const AudioViews& References::GetAudioViews() const { return Built(_audioViews, "audio_views"); }
const ContentViews& References::GetContentViews() const { return Built(_contentViews, "content_view"); }
const InventoryStackViews& References::InventoryStackViews() const {
    return Built(_inventoryStackViews, "inventory_stack_view");
}
const InventoryViews& References::InventoryViews() const { return Built(_inventoryViews, "inventories_view"); }
const WeaponViews& References::WeaponViews() const { return Built(_weaponViews, "weapon_views"); }
const Descriptions<WeaponDescription>& References::Weapons() const { return Built(_weapons, "weapons"); }
const Descriptions<ItemDescription>& References::Items() const { return Built(_items, "items"); }
const Descriptions<AvatarDescription>& References::Avatars() const { return Built(_avatars, "avatars"); }
const Descriptions<LocationDescription>& References::Locations() const { return Built(_locations, "locations"); }
const Descriptions<ActionDescription>& References::Actions() const { return Built(_actions, "actions"); }
const Descriptions<IAmountContainer>& References::Amounts() const { return Built(_amounts, "amounts"); }
const Descriptions<IPriceContainer>& References::Prices() const { return Built(_prices, "prices"); }
const Descriptions<IRewardContainer>& References::Rewards() const { return Built(_rewards, "rewards"); }
const Descriptions<IRequirementContainer>& References::Requirements() const {
    return Built(_requirements, "requirements");
}
const Descriptions<IStateDescription>& References::States() const { return Built(_states, "states"); }
const Descriptions<IEffectDescription>& References::Effects() const { return Built(_effects, "effects"); }
const StructureViews& References::GradesViews() const { return Built(_gradesViews, "grade_views"); }
const StructureViews& References::FurnitureViews() const { return Built(_furnitureViews, "furniture_views"); }
const Descriptions<IGradeDescription>& References::Grades() const { return Built(_grades, "builder_grades"); }
const Descriptions<IGradeableBuildingDescription>& References::BuilderFoundaments() const {
    return Built(_builderFoundaments, "builder_foundaments");
}
const Descriptions<IGradeableBuildingDescription>& References::BuilderWalls() const {
    return Built(_builderWalls, "builder_walls");
}
const Descriptions<IFurnitureBuildingDescription>& References::BuilderFurnitures() const {
    return Built(_builderFurnitures, "builder_furnitures");
}
const Descriptions<IBehaviourContainer>& References::Behaviours() const { return Built(_behaviours, "behaviours"); }
const Descriptions<IBehaviourTreeNodeDescriptionContainer>& References::BehaviourTreeNodes() const {
    return Built(_behaviourTreeNodes, "behaviour_tree_nodes");
}
const Descriptions<IBehaviourNodeConditionDescriptionContainer>& References::BehaviourTreeConditions() const {
    return Built(_behaviourTreeConditions, "behaviour_tree_conditions");
}

void References::CheckBehavioursBuild() {
    // Each entry is checked once, without building its runtime nodes. A description that only
    // names an entry already checked ("external", as every bot kind's is) would check that same
    // entry again: it passed, and it could fail now only through a loop back to an id above it,
    // which its own check would have met and refused.
    std::unordered_set<std::string_view> built;
    const auto alreadyBuilt = [&](const IBehaviourDescription& description) {
        const auto* external = dynamic_cast<const ExternalBehaviourDescription*>(&description);
        return external && built.contains(external->BehaviourId());
    };
    for (const auto& [id, container] : *_behaviours) {
        try {
            ExternalChainGuard guard("behaviours", id);
            if (!alreadyBuilt(*container->Behaviour())) CheckBehaviour(container->Behaviour());
        } catch (const ContentError&) {
            throw;
        } catch (const engine::Error& e) {
            throw ContentError("behaviours", id, e.what());
        }
        built.insert(id);
    }
    // A kind is built before the behaviours its own may name; its bots are checked the same way.
    for (const auto& [id, avatar] : *_avatars) {
        try {
            if (!alreadyBuilt(*avatar->BehaviourDescription())) CheckBehaviour(avatar->BehaviourDescription());
        } catch (const engine::Error& e) {
            throw ContentError("avatars", id, "key \"behaviour\": " + std::string(e.what()));
        }
    }
}

const Descriptions<RandomModelsDescription>& References::RandomModelsDescriptions() const {
    return Built(_randoms, "randoms");
}
const Descriptions<IVorxDescription>& References::Vorxs() const { return Built(_vorxs, "vorx"); }
const Descriptions<IRankDescription>& References::Ranks() const { return Built(_ranks, "ranks"); }
const Descriptions<RankDescriptionView>& References::RanksView() const { return Built(_ranksView, "ranks_view"); }
const DeathAnimationViews& References::DeathAnimationViews() const {
    return Built(_deathAnimationViews, "death_animation_views");
}
const Descriptions<AvatarViewDescription>& References::AvatarsView() const {
    return Built(_avatarsView, "avatars_view");
}
const Descriptions<AvatarDeathAnimationViews>& References::AvatarDeathAnimationViews() const {
    return Built(_avatarDeathAnimationViews, "death_animation_associations");
}
const Descriptions<LootObjectView>& References::LootObjectViews() const {
    return Built(_lootObjectViews, "loot_object_views");
}

const Descriptions<ResourceObjectView>& References::ResourceObjectViews() const {
    return Built(_resourceObjectViews, "resource_object_views");
}

const Descriptions<BushObjectView>& References::BushObjectViews() const {
    return Built(_bushObjectViews, "bush_object_views");
}

const Descriptions<LocationViewDescription>& References::LocationsView() const {
    return Built(_locationsView, "locations_view");
}
const Descriptions<VorxViewDescription>& References::VorxViews() const { return Built(_vorxViews, "vorx_view"); }

}  // namespace game
