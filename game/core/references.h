#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/event.h"
#include "game/ai/behaviour_containers.h"
#include "game/buildings/builder_descriptions.h"
#include "game/buildings/structure_views.h"
#include "game/characters/avatars/avatar_description.h"
#include "game/characters/avatars/avatar_view_description.h"
#include "game/characters/effects.h"
#include "game/characters/items/item_description.h"
#include "game/characters/views/inventory_views.h"
#include "game/characters/weapons/weapon_description.h"
#include "game/core/content_error.h"
#include "game/core/content_requests.h"
#include "game/core/content_view.h"
#include "game/core/description.h"
#include "game/core/state.h"
#include "game/core/table_build.h"
#include "game/location/location_description.h"
#include "game/location/location_view_description.h"
#include "game/location/objects/location_object_views.h"
#include "game/rules/action_description.h"
#include "game/rules/containers.h"
#include "game/rules/randoms/random_models.h"
#include "game/rules/rule_services.h"
#include "game/shell/scenes/game_scene_view.h"
#include "game/shell/sound/audio_views.h"
#include "game/zone/rank_descriptions.h"
#include "game/zone/vorx_descriptions.h"

namespace game {

// The description database: the content document as raw top-level sections and as typed tables
// built once, in a fixed order, when the document arrives. One per run, reached through Instance.
class References : public IRuleReferences {
public:
    // Reads a packaged text resource by path ("names").
    using TextResourceReader = std::function<std::string(std::string_view path)>;

    References(IContentRequests& requests, TextResourceReader readTextResource);
    ~References() override;
    References(const References&) = delete;
    References& operator=(const References&) = delete;

    // The database of the running game; NullReferenceError before one is installed.
    static References& Instance();
    static bool HasInstance();
    static void SetInstance(References* references);

    // Raised once when every table is built.
    engine::Event<>& OnLoad() { return _onLoad; }
    // Raised instead of OnLoad when a downloaded document cannot be built into tables.
    engine::Event<const ContentError&>& OnLoadFailed() { return _onLoadFailed; }

    // Starts loading from a random one of the addresses; returns at once. An empty list is
    // refused (InvalidOperationError): there is nowhere to load from.
    void Load(std::vector<std::string> referenceUrls);

    // Builds the tables from a document's text directly (the content tool; tests). Parse failures
    // throw FormatError, build failures ContentError.
    void LoadFromText(std::string_view text);

    // The document's own top-level section (not a copy): null for a null value, KeyNotFoundError
    // (after logging "sdkfz_" and the key) when absent, InvalidCastError when not an object.
    RawNodePtr GetNode(std::string_view key) const override;

    std::vector<std::string> Names;

    // The tables; InvalidOperationError before they are built.
    const game::GameSceneViews& SceneViews() const;
    const AudioViews& GetAudioViews() const;
    const ContentViews& GetContentViews() const;
    const game::InventoryStackViews& InventoryStackViews() const;
    const game::InventoryViews& InventoryViews() const;
    const game::WeaponViews& WeaponViews() const;
    const StructureViews& GradesViews() const;
    const StructureViews& FurnitureViews() const;
    const Descriptions<LocationDescription>& Locations() const;
    const Descriptions<WeaponDescription>& Weapons() const;
    const Descriptions<ItemDescription>& Items() const;
    const Descriptions<AvatarDescription>& Avatars() const;
    const Descriptions<ActionDescription>& Actions() const;
    const Descriptions<IGradeDescription>& Grades() const;
    const Descriptions<IGradeableBuildingDescription>& BuilderFoundaments() const;
    const Descriptions<IGradeableBuildingDescription>& BuilderWalls() const;
    const Descriptions<IFurnitureBuildingDescription>& BuilderFurnitures() const;
    const Descriptions<IAmountContainer>& Amounts() const override;
    const Descriptions<IPriceContainer>& Prices() const override;
    const Descriptions<IRewardContainer>& Rewards() const override;
    const Descriptions<IRequirementContainer>& Requirements() const override;
    const Descriptions<IStateDescription>& States() const;
    const Descriptions<IEffectDescription>& Effects() const;
    const Descriptions<IEffectDescription>& EffectDescriptions() const override { return Effects(); }
    const Descriptions<IBehaviourContainer>& Behaviours() const;
    const Descriptions<IBehaviourTreeNodeDescriptionContainer>& BehaviourTreeNodes() const;
    const Descriptions<IBehaviourNodeConditionDescriptionContainer>& BehaviourTreeConditions() const;
    const Descriptions<RandomModelsDescription>& RandomModelsDescriptions() const;
    const Descriptions<ActionDescription>& ActionDescriptions() const override { return Actions(); }
    const Descriptions<IVorxDescription>& Vorxs() const;
    const Descriptions<IRankDescription>& Ranks() const;
    const Descriptions<RankDescriptionView>& RanksView() const;
    const game::DeathAnimationViews& DeathAnimationViews() const;
    const Descriptions<AvatarViewDescription>& AvatarsView() const;
    const Descriptions<LocationViewDescription>& LocationsView() const;
    const Descriptions<game::AvatarDeathAnimationViews>& AvatarDeathAnimationViews() const;
    const Descriptions<LootObjectView>& LootObjectViews() const;
    const Descriptions<ResourceObjectView>& ResourceObjectViews() const;
    const Descriptions<BushObjectView>& BushObjectViews() const;
    const Descriptions<VorxViewDescription>& VorxViews() const;

    // Each built table with its entry count, in build order (the content tool lists them).
    std::vector<std::pair<std::string, std::size_t>> TableSizes() const;
    // The sections that become tables, in build order; a document must hold every one of them.
    static std::vector<std::string> TableKeys();
    bool IsBuilt() const { return _built; }
    // Builds the tables on the calling thread, one after the other, instead of sharing them out
    // on the process's pool; the result is the same either way.
    void SetBuildInOrder(bool inOrder) { _buildInOrder = inOrder; }

private:
    struct Table {
        std::string key;
        // The tables whose entries this one's constructors read through Instance while they run.
        std::vector<std::string> after;
        std::function<std::unique_ptr<TableBuild>(References&, const std::string& key, const RawNodePtr&)> make;
        // Run once the table is stored, reading it and the tables named; a failure fails the table.
        std::function<std::unique_ptr<TableBuild>(References&)> check = nullptr;
        std::vector<std::string> checkAfter = {};
    };
    static const std::vector<Table>& TableList();

    void OnLoadFileNames(const std::string& text);
    void OnLoadCryptoFileRefs(const std::optional<Bytes>& bytes);
    void CallbackError(const std::string& error);
    void LoadRefs();
    void RequestCurrent(bool isQueue);
    void CreateReference();

    IContentRequests& _requests;
    TextResourceReader _readTextResource;
    engine::Event<> _onLoad;
    engine::Event<const ContentError&> _onLoadFailed;
    RawNodePtr _repositories;
    std::vector<std::string> _referenceUrls;
    std::int32_t _countRef = 0;
    bool _built = false;
    bool _buildInOrder = false;
    std::vector<std::pair<std::string, std::size_t>> _tableSizes;

    std::optional<game::GameSceneViews> _sceneViews;
    std::optional<AudioViews> _audioViews;
    std::optional<ContentViews> _contentViews;
    std::optional<game::InventoryStackViews> _inventoryStackViews;
    std::optional<game::InventoryViews> _inventoryViews;
    std::optional<game::WeaponViews> _weaponViews;
    std::optional<StructureViews> _gradesViews;
    std::optional<StructureViews> _furnitureViews;
    std::optional<Descriptions<LocationDescription>> _locations;
    std::optional<Descriptions<WeaponDescription>> _weapons;
    std::optional<Descriptions<ItemDescription>> _items;
    std::optional<Descriptions<AvatarDescription>> _avatars;
    std::optional<Descriptions<ActionDescription>> _actions;
    std::optional<Descriptions<IGradeDescription>> _grades;
    std::optional<Descriptions<IGradeableBuildingDescription>> _builderFoundaments;
    std::optional<Descriptions<IGradeableBuildingDescription>> _builderWalls;
    std::optional<Descriptions<IFurnitureBuildingDescription>> _builderFurnitures;
    std::optional<Descriptions<IAmountContainer>> _amounts;
    std::optional<Descriptions<IPriceContainer>> _prices;
    std::optional<Descriptions<IRewardContainer>> _rewards;
    std::optional<Descriptions<IRequirementContainer>> _requirements;
    std::optional<Descriptions<IStateDescription>> _states;
    std::optional<Descriptions<IEffectDescription>> _effects;
    std::optional<Descriptions<IBehaviourContainer>> _behaviours;
    std::optional<Descriptions<IBehaviourTreeNodeDescriptionContainer>> _behaviourTreeNodes;
    std::optional<Descriptions<IBehaviourNodeConditionDescriptionContainer>> _behaviourTreeConditions;
    std::optional<Descriptions<RandomModelsDescription>> _randoms;
    std::optional<Descriptions<IVorxDescription>> _vorxs;
    std::optional<Descriptions<IRankDescription>> _ranks;
    std::optional<Descriptions<RankDescriptionView>> _ranksView;
    std::optional<game::DeathAnimationViews> _deathAnimationViews;
    std::optional<Descriptions<AvatarViewDescription>> _avatarsView;
    std::optional<Descriptions<LocationViewDescription>> _locationsView;
    std::optional<Descriptions<game::AvatarDeathAnimationViews>> _avatarDeathAnimationViews;
    std::optional<Descriptions<LootObjectView>> _lootObjectViews;
    std::optional<Descriptions<ResourceObjectView>> _resourceObjectViews;
    std::optional<Descriptions<BushObjectView>> _bushObjectViews;
    std::optional<Descriptions<VorxViewDescription>> _vorxViews;
};

}  // namespace game
