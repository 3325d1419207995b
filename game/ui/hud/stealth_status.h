#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/routine.h"
#include "game/rules/arguments.h"
#include "game/ui/kit/controller_base.h"

namespace engine {
class Animator;
struct AnimatorController;
class GameObject;
}  // namespace engine

namespace game {

class CharacterModel;
class IAmount;
class IBattleHudHost;
class IRequirement;
class IUiGameManager;

struct StealthStatusContainer {
    // A location and the named amount that measures how strongly one character notices the player.
    struct LocationInfo {
        std::string LocationId;
        std::string AmountId;
    };

    // Non-owning, provided by the scene.
    engine::GameObject* Root = nullptr;
    engine::Animator* Animator = nullptr;
    // The trigger of level n at position n - 1.
    std::vector<std::string> States;
    std::vector<LocationInfo> Locations;
};

// The notice amount as the indicator measures it for one character's bag. Its conditions and sums
// are walked here, so that a condition whose requirement cannot reach the player from the bag takes
// its false amount without asking the requirement, as asking would have it: most characters stand
// beyond every detector, and their reach costs a few reads of the bag where a check reads the
// player too. Every other kind is generated as it is.
class NoticeMeasure {
public:
    explicit NoticeMeasure(const std::shared_ptr<IAmount>& amount);
    double Of(const CharacterModel& player, const IArguments& notice) const;

private:
    struct Term {
        enum class Kind { Generated, Condition, Sum } kind = Kind::Generated;
        std::shared_ptr<const IAmount> amount;
        std::shared_ptr<const IRequirement> requirement;  // a condition's
        // A condition's true and false amounts, or a sum's amounts in their order.
        std::vector<Term> parts;
    };

    static Term Lay(const std::shared_ptr<IAmount>& amount);
    static double Of(const Term& term, const CharacterModel& player, const engine::Vector3& at,
                     const IArguments& notice);

    Term _root;
};

// The five-level indicator of how close the player is to being noticed, passing once a frame.
// At the top level it flashes once and then hides while the level lasts.
class StealthStatusController : public ControllerBase {
public:
    static constexpr int TopLevel = 5;
    static constexpr double TopLevelWaitSeconds = 0.5;

    StealthStatusContainer Container;

    void Init(IUiGameManager& manager, IBattleHudHost& battleController);
    // Starts the indicator's passes (the variant's own when it is one).
    void StartProcess();
    void Dispose() override;

    const std::string& CurrentState() const { return _currentState; }

protected:
    virtual engine::Routine Process();
    // Steps 1 to 3 of a pass: false when the location has no stealth amount, else the level.
    bool Enter();
    int NoticeLevel();
    void SetShown(bool shown);
    // Fires the level's trigger when it is not the current one.
    void ShowLevel(int level);
    void FireTrigger(const std::string& trigger) const;
    IBattleHudHost& Battle() const { return *_battleController; }
    // The wait before the next pass.
    static engine::Routine NextPass(int level);

    std::string _currentState;

private:
    IBattleHudHost* _battleController = nullptr;  // non-owning: the battle outlives its HUD
    IUiGameManager* _manager = nullptr;           // non-owning
    engine::RoutineHandle _process;
    bool _isEnter = false;
    std::optional<NoticeMeasure> _notices;
    // The bag a notice is measured with, refilled for each character: made once, not per frame.
    Arguments _notice;
    bool _fail = false;
};

// The zone-mode indicator: stays at the top level, and shows level 1 while nobody notices the player
// but the scene's requirement holds for the player's character.
class VorxStealthStatusController : public StealthStatusController {
public:
    std::string ForceActiveRequirement;

protected:
    engine::Routine Process() override;
};

// The indicator's state machine: a hidden start, then one state per trigger of `states` showing the
// sprite at the same position of `sprites` (through a sprite switch on the animator's object). A
// state's own trigger restarts it before any other is taken: the base indicator fires the current
// trigger again on every pass, and a trigger left set would pull the picture back a frame later.
std::shared_ptr<const engine::AnimatorController> StealthAnimatorController(const std::vector<std::string>& states,
                                                                            const std::vector<std::string>& sprites);

}  // namespace game
