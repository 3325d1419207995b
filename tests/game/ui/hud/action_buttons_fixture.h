/*
 * Builds a ready hero, a body transform, two target checkers and the context that a HUD button is
 * initialised with. The checkers take volumes centred on the body, so a candidate counts after an
 * enter event on the volume and an update of the checker, which Sight does in one call. Buttons
 * then work through the shared context, while Simulate advances the action at the head of the
 * hero's queue. Much of the context is raw pointers into this object, so it must outlive the
 * buttons that use it.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/scene/world.h"
#include "game/battle/target_checker.h"
#include "game/characters/character_model.h"
#include "game/characters/character_model_view.h"
#include "game/characters/entity_actions.h"
#include "game/ui/hud/attack_button.h"
#include "game/ui/hud/battle_hud_host.h"
#include "tests/game/characters/actions/attack_fixture.h"

namespace buttons_test {

using namespace game;
using engine::Vector3;

// A character the enemy checker may offer: usable while its model lives.
class FakeEnemy final : public IEnemyTargetController {
public:
    explicit FakeEnemy(std::shared_ptr<CharacterModel> model, engine::Transform& transform)
        : model(std::move(model)), _transform(transform) {}
    const DestroyHandler& OnDestroyObject() const override { return _onDestroyObject; }
    void SetOnDestroyObject(DestroyHandler handler) override { _onDestroyObject = std::move(handler); }
    bool CheckUse() override { return usable; }
    float Radius() const override { return 0.5f; }
    const std::string& ControllerTag() const override { return _tag; }
    engine::Transform& Transform() const override {
        // The model is the source of the position. It is copied over on each read, so a bot that
        // has moved is found at its new place without a separate sync.
        _transform.SetPosition(model->Position());
        return _transform;
    }
    CharacterModel& Model() const override { return *model; }

    std::shared_ptr<CharacterModel> model;
    bool usable = true;

private:
    engine::Transform& _transform;
    DestroyHandler _onDestroyObject;
    std::string _tag = "enemy";
};

class FakeSpeedView final : public IPlayerCharacterView {
public:
    explicit FakeSpeedView(engine::Transform& body) : _body(body) {}
    float GetMaxSpeed() const override { return maxSpeed; }
    engine::Transform& CachedTransform() override { return _body; }
    engine::Event<const std::shared_ptr<CharacterModel>&>& OnVisionChange() override { return _vision; }
    engine::Event<const std::shared_ptr<CharacterModel>&>& OnTargetChange() override { return _target; }
    // Ignored, so a call through the view leaves the fixture's use checker as it was.
    void SetUseTargetCheckerEnabled(bool) override {}
    float maxSpeed = 1.0f;

private:
    engine::Transform& _body;
    engine::Event<const std::shared_ptr<CharacterModel>&> _vision;
    engine::Event<const std::shared_ptr<CharacterModel>&> _target;
};

// The player's character of the attacks' document with its equipment view, its two checkers over
// volumes the test fills, and the context the buttons are given.
struct ButtonsWorld : attack_test::AttackWorld {
    ButtonsWorld() {
        enemyVolume.Centre = &body;
        useVolume.Centre = &body;
        context.Player = player.get();
        context.Character = hero.get();
        context.View = &view;
        context.ModelView = &modelView;
        context.EnemyChecker = &enemyChecker;
        context.UseChecker = &useChecker;
        // An aliasing shared_ptr with an empty owner: it points at location but has no reference
        // count and deletes nothing, because the location belongs to the fixture. It therefore
        // does not keep the location alive.
        context.Location = std::shared_ptr<IAttackLocation>(std::shared_ptr<void>(), &location);
    }
    // The checkers let go of their candidates while these still live.
    ~ButtonsWorld() {
        enemyChecker.Dispose();
        useChecker.Dispose();
    }

    // The bot comes into sight and the checker picks it.
    FakeEnemy& Sight(const std::shared_ptr<CharacterModel>& bot) {
        enemy = std::make_unique<FakeEnemy>(bot, world.CreateGameObject("enemy").GetTransform());
        enemyVolume.TriggerEnter.Raise(*enemy);
        // The enemy volume is centred on this transform, so it has to stand at the hero before the
        // checker updates.
        body.SetPosition(hero->Position());
        enemyChecker.Update();
        return *enemy;
    }
    // One simulation step of the head of the hero's queue.
    void Simulate(double dt) { hero->Actions()->Peek()->Update(dt); }
    const std::string& Head() const { return hero->Actions()->Peek()->Type(); }

    engine::World world;
    engine::Transform& body = world.CreateGameObject("body").GetTransform();
    FakeSpeedView view{body};
    CharacterModelView modelView{hero};
    // Both volumes are declared ahead of the checkers that take their addresses, so they are built
    // earlier and destroyed later.
    MarckVolume<IEnemyTargetController> enemyVolume;
    MarckVolume<IUseTargetController> useVolume;
    TargetCheckerController<IEnemyTargetController> enemyChecker{nullptr, true, &enemyVolume};
    TargetCheckerController<IUseTargetController> useChecker{nullptr, true, &useVolume};
    std::unique_ptr<FakeEnemy> enemy;
    ActionButtonsContext context;
};

}  // namespace buttons_test
