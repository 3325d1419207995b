/*
 * Measures how strongly the characters of a location notice the player and turns the result into a
 * level shown by an animator. A routine makes passes: Enter finds the location's amount and lays
 * it out as a NoticeMeasure, NoticeLevel takes the strongest result, and SetShown and ShowLevel
 * display it. The two Process variants differ in how they treat the top level and a level of zero.
 * StealthAnimatorController builds the state machine whose triggers ShowLevel fires, so both need
 * the same trigger names.
 */
#include "game/ui/hud/stealth_status.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/base/errors.h"
#include "engine/scene/game_object.h"
#include "engine/ui/sprite_switch.h"
#include "game/characters/character_model.h"
#include "game/core/references.h"
#include "game/rules/amount.h"
#include "game/rules/amounts/composite_amounts.h"
#include "game/rules/containers.h"
#include "game/rules/requirement.h"
#include "game/ui/hud/battle_hud_host.h"

namespace game {

NoticeMeasure::NoticeMeasure(const std::shared_ptr<IAmount>& amount) : _root(Lay(amount)) {}

// Copies the nesting of conditions and sums into terms, recursively; any other kind stays a leaf
// that Of generates. The amount must not be null, because a leaf calls Generate through it.
NoticeMeasure::Term NoticeMeasure::Lay(const std::shared_ptr<IAmount>& amount) {
    Term term;
    term.amount = amount;
    if (const auto* condition = dynamic_cast<const ConditionAmount*>(amount.get())) {
        term.kind = Term::Kind::Condition;
        term.requirement = condition->Requirement();
        // The order matters: Of takes part 0 when the condition holds and part 1 when it does not.
        term.parts.push_back(Lay(condition->TrueAmount()));
        term.parts.push_back(Lay(condition->FalseAmount()));
    } else if (const auto* sum = dynamic_cast<const SumAmount*>(amount.get())) {
        term.kind = Term::Kind::Sum;
        for (const auto& part : sum->Amounts()) term.parts.push_back(Lay(part));
    }
    return term;
}

double NoticeMeasure::Of(const CharacterModel& player, const IArguments& notice) const {
    // The player's position is its "position" property, the one a reach bounds.
    return Of(_root, player, player.Position(), notice);
}

// Evaluates a term with the position read once by the caller. For a sum of 1 and a condition
// giving 3 or 0, the result is 4 when the condition holds and 1 when it does not.
double NoticeMeasure::Of(const Term& term, const CharacterModel& player, const engine::Vector3& at,
                         const IArguments& notice) {
    switch (term.kind) {
        case Term::Kind::Condition: {
            const auto reach = term.requirement->Reach(&notice);
            // A requirement without a reach goes straight to Check; one whose reach excludes the
            // position never gets that far.
            const bool holds = !(reach && reach->Excludes(at)) && term.requirement->Check(&player, &notice);
            return Of(term.parts[holds ? 0 : 1], player, at, notice);
        }
        case Term::Kind::Sum: {
            double sum = 0.0;
            for (const Term& part : term.parts) sum += Of(part, player, at, notice);
            return sum;
        }
        case Term::Kind::Generated: break;
    }
    return term.amount->Generate(&player, &notice);
}

void StealthStatusController::Init(IUiGameManager& manager, IBattleHudHost& battleController) {
    _manager = &manager;
    _battleController = &battleController;
}

void StealthStatusController::StartProcess() {
    // Stopping the earlier routine keeps a repeated start from leaving two that both drive the
    // animator.
    StopRoutine(_process);
    _process = StartRoutine(Process());
}

// Lays the measure out on the first pass in a listed location and keeps it for the following ones.
// On reaching an unlisted location it hides the root once; until a listed one comes, passes do
// nothing else.
bool StealthStatusController::Enter() {
    const std::string& locationId = Battle().LocationDescriptionId();
    const auto found = std::find_if(Container.Locations.begin(), Container.Locations.end(),
                                    [&](const auto& info) { return info.LocationId == locationId; });
    if (found != Container.Locations.end()) {
        if (!_isEnter) {
            _notices.emplace(References::Instance().Amounts().At(found->AmountId)->Amount());
            _isEnter = true;
        }
    } else if (_isEnter) {
        if (Container.Root) Container.Root->SetActive(false);
        _isEnter = false;
    }
    return _isEnter;
}

int StealthStatusController::NoticeLevel() {
    const CharacterModel& player = Battle().PlayerCharacter();
    int level = 0;
    for (const HudCharacter& character : Battle().LocationCharacters()) {
        if (character.Entity == &player || character.IsDead) continue;
        // Every key is set for every character, so nothing of the one before is left to read.
        _notice.Set("x", static_cast<double>(character.Position.x));
        _notice.Set("y", static_cast<double>(character.Position.y));
        _notice.Set("z", static_cast<double>(character.Position.z));
        _notice.Set("rotation", static_cast<double>(character.Rotation));
        // The strongest notice counts, not the total, and fractions are cut off: 2.7 gives 2, a
        // following 2.9 leaves it at 2 and 3.1 raises it to 3. Starting from 0 keeps negative
        // amounts from showing through.
        level = static_cast<int>(std::max(_notices->Of(player, _notice), static_cast<double>(level)));
    }
    return level;
}

void StealthStatusController::FireTrigger(const std::string& trigger) const {
    if (Container.Animator && !trigger.empty()) Container.Animator->SetTrigger(trigger);
}

void StealthStatusController::SetShown(bool shown) {
    if (Container.Root && Container.Root->ActiveSelf() != shown) Container.Root->SetActive(shown);
}

// The level must be at least 1, since level - 1 becomes an unsigned index; both Process variants
// see to that. With three triggers, level 5 gives min(4, 2) = 2, the last one.
void StealthStatusController::ShowLevel(int level) {
    if (Container.States.empty()) return;
    // A level past the scene's triggers shows the highest one.
    const std::size_t index = std::min(static_cast<std::size_t>(level - 1), Container.States.size() - 1);
    const std::string& trigger = Container.States[index];
    if (trigger == _currentState) return;
    _currentState = trigger;
    FireTrigger(_currentState);
}

// Below the top level this waits one frame; at the top level the half second comes first, which is
// how long the base indicator's flash stays visible.
engine::Routine StealthStatusController::NextPass(int level) {
    if (level >= TopLevel) co_await engine::WaitForSeconds(TopLevelWaitSeconds);
    co_await engine::NextFrame();
}

engine::Routine StealthStatusController::Process() {
    co_await engine::NextFrame();
    while (true) {
        if (!Enter()) {
            co_await engine::NextFrame();
            continue;
        }
        const int level = NoticeLevel();
        // _fail still holds the previous pass's answer here. At levels 5, 5, 3, 3 the passes show,
        // hide, hide and show: the first 3 only clears the flag.
        const bool shown = level > 0 && !_fail;
        SetShown(shown);
        // Fires the old trigger before ShowLevel may fire a new one, and does so on hidden passes
        // too.
        FireTrigger(_currentState);
        if (shown) ShowLevel(level);
        _fail = level >= TopLevel;
        co_await NextPass(level);
    }
}

engine::Routine VorxStealthStatusController::Process() {
    co_await engine::NextFrame();
    while (true) {
        if (!Enter()) {
            co_await engine::NextFrame();
            continue;
        }
        int level = NoticeLevel();
        bool shown = true;
        // The requirement is looked up only when nobody notices the player, and is checked without
        // an argument bag. The level becomes 1 even if it fails, but ShowLevel is then skipped.
        if (level <= 0) {
            shown = References::Instance().Requirements().At(ForceActiveRequirement)->Requirement()->Check(
                &Battle().PlayerCharacter(), nullptr);
            level = 1;
        }
        SetShown(shown);
        if (shown) ShowLevel(level);
        co_await NextPass(level);
    }
}

void StealthStatusController::Dispose() {
    StopRoutine(_process);
    // Makes the next Enter lay the measure out afresh if the process is started again.
    _isEnter = false;
}

std::shared_ptr<const engine::AnimatorController> StealthAnimatorController(const std::vector<std::string>& states,
                                                                            const std::vector<std::string>& sprites) {
    if (states.size() != sprites.size()) throw engine::ArgumentOutOfRangeError("one sprite per stealth trigger");
    auto controller = std::make_shared<engine::AnimatorController>();
    engine::AnimatorLayerDescription layer;
    layer.name = "Base";
    // Takes index 0, so the trigger at position i belongs to state i + 1. No transition leads back
    // here; hiding is done by switching the root off.
    layer.states.emplace_back("Hidden");
    for (std::size_t i = 0; i < states.size(); ++i) {
        controller->parameters.push_back({states[i], engine::AnimatorParameterType::Trigger, 0});
        layer.states.emplace_back(states[i], "", engine::SpriteSwitch::Clip(states[i], sprites[i]));
    }
    const int count = static_cast<int>(layer.states.size());
    // Turns a state index back into its trigger, so it must not be given 0, the hidden state.
    const auto on = [&](int to) {
        engine::AnimatorCondition trigger;
        trigger.parameter = states[static_cast<std::size_t>(to - 1)];
        return std::vector<engine::AnimatorCondition>{trigger};
    };
    for (int from = 0; from < count; ++from) {
        // Added before the others, so that a state's own trigger is matched first. Five triggers
        // make six states and 30 transitions, five from each state.
        if (from > 0) layer.transitions.emplace_back(from, from, on(from));
        for (int to = 1; to < count; ++to)
            if (to != from) layer.transitions.emplace_back(from, to, on(to));
    }
    controller->layers.push_back(std::move(layer));
    return controller;
}

}  // namespace game
