#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/scene/routine.h"
#include "game/ui/kit/controller_base.h"

namespace engine {
class GameObject;
class Image;
class Label;
struct Sprite;
}  // namespace engine

namespace game {

class CharacterModel;
class CharacterModelView;
class IBattleHudHost;
class IDurabilityInventoryStack;
class IUiGameManager;
class LimitedResource;

struct HealthContainer {
    // Non-owning, provided by the scene.
    engine::GameObject* RootGo = nullptr;
    engine::Label* CharacterNameLabel = nullptr;  // may be absent
    engine::Label* HealthAmountLabel = nullptr;
    // Filled images, drawn in this order.
    engine::Image* Bar = nullptr;
    engine::Image* BarByTime = nullptr;
    engine::Image* BarBack = nullptr;
};

// A character's health with a short animation, the health still to come from its healing
// effects, and its name. Attached to one character at a time.
class HealthController : public ControllerBase {
public:
    static constexpr double AnimationSeconds = 0.35;

    HealthContainer Container;

    // The battle tells the player's character and name apart from the others'.
    void Init(IUiGameManager& manager, IBattleHudHost& battleController);
    // The character must outlive the attachment.
    void Attach(CharacterModel& characterModel);
    void Detach();
    void Dispose() override { Detach(); }

    // Draws at once what the character has now.
    void Reset();
    bool IsAnimated() const { return _isAnimated; }
    float DrawnAmount() const { return _amount; }
    float DrawnByTimeAmount() const { return _byTimeAmount; }
    CharacterModel* Character() const { return _characterModel; }

protected:
    void Update() override;

private:
    void OnAmountChanged(double oldValue, double newValue);
    void Redraw();
    void DrawName();
    // The health the running heal-over-time effects still bring.
    double HealPreview() const;
    engine::Routine Animate();
    void StopAnimation();
    void Draw(float amount, float byTime, float target);
    void WriteAmount(double amount);

    IUiGameManager* _manager = nullptr;           // non-owning
    IBattleHudHost* _battleController = nullptr;  // non-owning: the battle outlives its HUD
    bool _isPlayer = false;
    LimitedResource* _healthResource = nullptr;  // non-owning: a stat of the attached character
    CharacterModel* _characterModel = nullptr;   // non-owning, see Attach
    engine::Color _defaultColor{1, 1, 1, 1};
    engine::Color _hotColor{1, 1, 1, 1};
    engine::Color _dotColor{1, 1, 1, 1};
    engine::Color _deltaColor{1, 1, 1, 1};
    bool _isAnimated = false;
    engine::RoutineHandle _animation;
    float _amount = 1.0f;
    float _byTimeAmount = 1.0f;
    engine::Connections _connections;
    engine::Connection _language;
};

struct DurabilityContainer {
    // Non-owning, provided by the scene.
    engine::GameObject* RootGo = nullptr;
    engine::Image* Head = nullptr;
    engine::Image* Body = nullptr;
    engine::Image* Legs = nullptr;
    engine::Image* Boots = nullptr;
    engine::Image* Weapon = nullptr;
    std::shared_ptr<const engine::Sprite> SteelarmWeaponNormal, SteelarmWeaponBroken;
    std::shared_ptr<const engine::Sprite> FirearmWeaponNormal, FirearmWeaponBroken;
    std::shared_ptr<const engine::Sprite> HeadNormal, HeadBroken;
    std::shared_ptr<const engine::Sprite> BodyNormal, BodyBroken;
    std::shared_ptr<const engine::Sprite> LegsNormal, LegsBroken;
    std::shared_ptr<const engine::Sprite> BootsNormal, BootsBroken;
};

// A silhouette of the worn pieces, shown while one of them is below a quarter of its durability.
class DurabilityController : public ControllerBase {
public:
    static constexpr float BrokenFraction = 0.25f;

    DurabilityContainer Container;

    void Init(IUiGameManager& manager, CharacterModelView& characterModelView);
    void Dispose() override;

    int BrokenCount() const { return _brokenCount; }

private:
    void Recount();
    void OnDurabilityChanged();
    // Draws the piece under the tag and returns whether it is broken.
    bool DrawPart(const std::string& tag, const IDurabilityInventoryStack& stack);
    // The part's sprite key: for the weapon, by whether the worn one is melee.
    static std::string SpriteKey(const std::string& tag, const IDurabilityInventoryStack* stack);
    void ShowPanel();

    IUiGameManager* _manager = nullptr;                 // non-owning
    CharacterModelView* _characterModelView = nullptr;  // non-owning: the battle's, outlives the HUD
    std::map<std::string, engine::Image*> _parts;
    std::map<std::string, std::shared_ptr<const engine::Sprite>> _normalSprites;
    std::map<std::string, std::shared_ptr<const engine::Sprite>> _brokenSprites;
    std::map<std::string, bool> _brokenParts;
    int _brokenCount = 0;
    engine::Connections _connections;
};

// Two filled images animated toward a value: the back one marks the change in the rise or fall
// colour and blinks toward white as the change begins.
class BarAnimation : public engine::Component {
public:
    // Non-owning, provided by the scene.
    engine::Image* Bar = nullptr;
    engine::Image* BarBack = nullptr;
    engine::Color DecColor{0.9f, 0.2f, 0.2f, 1.0f};
    engine::Color IncColor{0.3f, 0.9f, 0.3f, 1.0f};
    float Speed = 3.0f;
    float SpeedLimitMin = 0.1f;
    float SpeedLimitMax = 2.0f;

    void SetValue(float value);
    void AnimateValue(float value);
    void Stop() { _isAnimate = false; }
    bool IsAnimating() const { return _isAnimate; }

protected:
    void Update() override;

private:
    // Moves the fill toward the target; true once it is there.
    bool Step(engine::Image& moving, float deltaTime) const;

    float _currentPercent = 0.0f;
    float _currentBlinkLevel = 0.0f;
    bool _isAnimate = false;
    engine::Color _barBackColor{1, 1, 1, 1};
    engine::Color _whiteColor{1, 1, 1, 1};
};

}  // namespace game
