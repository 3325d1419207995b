#pragma once

// Shared by the attack and follow tests and the follow bench: the document of
// tests/fixtures/characters/attacks.json installed, the profile with its battle character, bots of
// the document's kinds, and stand-ins for the navigation mesh and the attack walls.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/random.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/collider.h"
#include "game/characters/actions/action_services.h"
#include "game/characters/actions/attack_location.h"
#include "game/characters/actions/weapon_attack_action.h"
#include "game/characters/inventory/inventory_content.h"
#include "game/shell/profile/player.h"
#include "tests/game/characters/character_fixture.h"
#include "tests/support/fixed_frames.h"

namespace attack_test {

using namespace game;
using character_test::CharacterContent;
using character_test::RewardLog;
using Strings = std::vector<std::string>;
using engine::Vector3;

// Straight two-corner paths unless told otherwise; counts the queries and keeps the last ends.
class FakePaths final : public INavigationPaths {
public:
    bool CalculatePath(const Vector3& from, const Vector3& to, std::vector<Vector3>& corners) override {
        ++queries;
        lastFrom = from;
        lastTo = to;
        if (fails) return false;
        corners = fixed ? *fixed : std::vector<Vector3>{from, to + landingError};
        return true;
    }
    int queries = 0;
    bool fails = false;
    Vector3 landingError{0.0f};
    std::optional<std::vector<Vector3>> fixed;
    Vector3 lastFrom{0.0f}, lastTo{0.0f};
};

// A wall at a fixed distance along every ray, or none; keeps what it was asked.
class FakeWalls final : public IAttackWalls {
public:
    std::optional<float> Raycast(const Vector3& origin, const Vector3& direction, float maxDistance) override {
        ++casts;
        lastOrigin = origin;
        lastDirection = direction;
        lastMaxDistance = maxDistance;
        return wallAt;
    }
    std::optional<float> wallAt;
    int casts = 0;
    Vector3 lastOrigin{0.0f}, lastDirection{0.0f};
    float lastMaxDistance = 0;
};

// A seeded generator in place of the current one for a scope.
class OwnDraws {
public:
    OwnDraws() : _previous(engine::Random::SetSource(std::make_unique<engine::XorShiftRandomSource>(1))) {}
    ~OwnDraws() { engine::Random::SetSource(std::move(_previous)); }
    OwnDraws(const OwnDraws&) = delete;
    OwnDraws& operator=(const OwnDraws&) = delete;

private:
    std::unique_ptr<engine::RandomSource> _previous;
};

class AttackLocation final : public IAttackLocation {
public:
    std::vector<std::shared_ptr<CharacterModel>> LocationCharacters() const override { return characters; }
    std::vector<std::shared_ptr<CharacterModel>> characters;
};

class AttackWorld {
public:
    AttackWorld() {
        player->InstantiateCharacter();
        hero = player->Character();
        ActionServices::SetPaths(paths);
        ActionServices::SetWalls(walls);
    }
    ~AttackWorld() {
        ActionServices::SetPaths(nullptr);
        ActionServices::SetWalls(nullptr);
    }
    AttackWorld(const AttackWorld&) = delete;
    AttackWorld& operator=(const AttackWorld&) = delete;

    // Made with a generator of its own, so that a test's scripted draws are left for the actions.
    static std::shared_ptr<CharacterModel> Bot(const std::string& kind, Vector3 position) {
        OwnDraws draws;
        auto bot = CharacterContent::Make(kind);
        bot->SetPosition(position, false);
        return bot;
    }
    static void Equip(CharacterModel& character, const std::string& stackId) {
        character.Equip()->Add(*BuildInventoryStack(stackId, RawNode::Make()));
    }
    static IResource& StatOf(const CharacterModel& character, const char* id) { return (*character.Stats())[id]; }
    static double Health(const CharacterModel& character) { return StatOf(character, "health").Amount(); }

    std::shared_ptr<IWeaponAttackAction> Attack(CharacterModel& attacker, CharacterModel* target, bool reload = false) {
        return MakeWeaponAttack(attacker, player.get(), &location, target, reload);
    }

    CharacterContent content{{"Ada"}, CharacterContent::Document("attacks.json")};
    std::shared_ptr<Player> player = std::make_shared<Player>("0", content.Database(), *content.clock, RawNode::Make());
    std::shared_ptr<CharacterModel> hero;
    std::shared_ptr<FakePaths> paths = std::make_shared<FakePaths>();
    std::shared_ptr<FakeWalls> walls = std::make_shared<FakeWalls>();
    AttackLocation location;
};

// A physics scene of boxes whose navigation mesh, once built, the actions' path queries use.
struct NavScene : test_support::FixedFrames {
    engine::GameObject& Box(Vector3 position, Vector3 size) {
        auto& object = world.CreateGameObject("box");
        object.GetTransform().SetPosition(position);
        object.AddComponent<engine::BoxCollider>().SetSize(size);
        return object;
    }
    void BuildMesh(float cellSize, int tileSize) {
        engine::NavMeshBuildSettings settings;
        settings.cellSize = cellSize;
        settings.tileSize = tileSize;
        auto& navigation = engine::Navigation::Of(world);
        navigation.Build(settings);
        ActionServices::SetPaths(std::make_shared<NavigationPaths>(navigation));
    }
};

}  // namespace attack_test
