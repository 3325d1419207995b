/*
 * Builds the shared description that drawn characters are made from. Load reads the character
 * model, has Generate sort its meshes into body-part groups by name, makes the animator from its
 * clips and then adds the weapon models it can locate. Generate learns each item's slot only
 * through the callback it is given, so it does not depend on the game's content tables. Fit works
 * on a finished description and adapts a body view to the groups that ended up without parts.
 */
#include "game/battle/presentation/character_looks.h"

#include "engine/animation/animator.h"
#include "engine/resources/asset_store.h"
#include "engine/resources/model.h"
#include "game/battle/presentation/bot_dressing.h"
#include "game/battle/presentation/character_animator_asset.h"
#include "game/characters/views/inventory_views.h"
#include "game/characters/weapons/weapon_description.h"
#include "game/core/references.h"

namespace game {

std::shared_ptr<const CharacterGenerationContainerSO> CharacterLooks::Generate(
    const engine::Model& model, const std::function<std::optional<int>(const std::string& item)>& number) {
    auto container = std::make_shared<CharacterGenerationContainerSO>();
    for (const auto& tag : DressedTags()) {
        CharacterGenerationBodypartsGroup group;
        group.GroupId = tag;
        std::shared_ptr<engine::Mesh> empty;
        std::map<int, std::shared_ptr<engine::Mesh>> items;
        const std::string prefix = tag + "_";
        for (const auto& mesh : model.meshes) {
            // Keeps only names that start with the prefix; its underscore stops a tag from
            // matching a longer tag that begins the same way.
            if (mesh.name.rfind(prefix, 0) != 0) continue;
            const auto item = mesh.name.substr(prefix.size());
            if (item == "empty") {
                empty = mesh.mesh;
            } else if (const auto at = number(item); at && *at >= 0) {
                // Two meshes with the same number share one slot, and the later one in the model
                // wins.
                items[*at] = mesh.mesh;
            }
        }
        // Slots run from 0 to the highest item number. Items at 3 and 5 give six slots: 0 to 2
        // show the empty look, 3 and 5 their items, and 4 has no mesh. With only an empty look
        // there is one slot, 0. With neither, Bodyparts stays empty, which Fit looks for.
        if (empty || !items.empty()) {
            const int first = items.empty() ? 1 : items.begin()->first;
            const int size = items.empty() ? 1 : items.rbegin()->first + 1;
            group.Bodyparts.resize(static_cast<std::size_t>(size));
            for (int i = 0; i < size; ++i) {
                const auto it = items.find(i);
                group.Bodyparts[static_cast<std::size_t>(i)].BodypartMesh =
                    it != items.end() ? it->second : i < first ? empty : nullptr;
            }
        }
        // Pushed even without parts, because a view addresses groups by position and a skipped
        // group would shift the later ones.
        container->BodypartsGroups.push_back(std::move(group));
    }
    return container;
}

std::vector<int> CharacterLooks::Fit(std::vector<int> view) const {
    const auto& groups = Generation->BodypartsGroups;
    // Stops at the shorter of the two lists, so a view of another length keeps its length and its
    // extra entries.
    for (std::size_t g = 0; g < view.size() && g < groups.size(); ++g)
        if (groups[g].Bodyparts.empty()) view[g] = -1;
    return view;
}

std::shared_ptr<const CharacterLooks> CharacterLooks::Load(engine::AssetStore& assets, const References& references) {
    auto looks = std::make_shared<CharacterLooks>();
    looks->Model = assets.LoadModel("models/character");
    const auto& stacks = references.InventoryStackViews();
    looks->Generation = Generate(*looks->Model, [&stacks](const std::string& item) -> std::optional<int> {
        const auto* view = stacks.Find(item);
        if (!view) return std::nullopt;
        return (*view)->Bodypart();
    });
    looks->Animator = MakeCharacterAnimatorController(looks->Model->animations);
    for (const auto& [id, view] : references.WeaponViews()) {
        const auto& prefab = view.Prefab();
        const auto slash = prefab.rfind('/');
        const auto path = "models/weapon_" + prefab.substr(slash == std::string::npos ? 0 : slash + 1);
        // Asking for the file first leaves a weapon without a model out of the map instead of
        // loading a path that is not there.
        if (!assets.Locate(path, engine::AssetStore::ModelExtensions()).empty())
            looks->Weapons[id] = {assets.LoadModel(path), view.AnimationId(),
                                  view.IsSteelarm() ? BladeHitSound : BulletHitSound};
    }
    return looks;
}

}  // namespace game
