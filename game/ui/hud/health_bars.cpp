/*
 * Draws the health bars, the panel of worn-out equipment and a generic two-image bar.
 * HealthController::Attach binds a character; its changes lead to Redraw, which either snaps
 * through Reset or raises a flag that makes Update start the Animate routine, and both ways end in
 * Draw. _amount and _byTimeAmount hold the fractions last drawn, so a new animation continues from
 * them. DurabilityController keeps a broken flag per part and their count: Recount rebuilds them
 * after an inventory change, OnDurabilityChanged adjusts one part. BarAnimation is independent and
 * moves toward the value it was last given.
 */
#include "game/ui/hud/health_bars.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/base/errors.h"
#include "engine/localization/localization.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "game/characters/avatars/avatar_view_description.h"
#include "game/characters/character_model.h"
#include "game/characters/character_model_view.h"
#include "game/characters/effects.h"
#include "game/characters/inventory/inventory_cells.h"
#include "game/characters/inventory/inventory_stacks.h"
#include "game/characters/weapons/weapon_description.h"
#include "game/core/references.h"
#include "game/rules/action_description.h"
#include "game/rules/resources/resource_collection.h"
#include "game/rules/resources/static_resource.h"
#include "game/rules/rewards/reward_results.h"
#include "game/ui/hud/battle_hud_host.h"
#include "game/ui/ui_game_manager.h"

namespace game {
namespace {

// Compared within a single event, so a change from 50 to 50.0005 is not drawn by itself but
// appears with the next redraw.
constexpr double ChangeEpsilon = 0.001;

// A character without a maximum (0 of 0) draws an empty bar rather than a NaN fill.
float Clamp01(double value) { return value > 0.0 ? static_cast<float>(std::min(value, 1.0)) : 0.0f; }

float Lerp(float from, float to, double ratio) {
    // The clamp makes a ratio beyond 1, as on the last frame of an animation, land on the target.
    return from + (to - from) * static_cast<float>(std::clamp(ratio, 0.0, 1.0));
}

template <class Map>
const auto& Entry(const Map& table, const char* tableName, const std::string& key) {
    const auto* found = table.Find(key);
    // Fails with the table and the key named, so that a gap in the game data can be found from the
    // message.
    if (!found) throw engine::KeyNotFoundError(std::string(tableName) + ": no entry \"" + key + "\"");
    return *found;
}

engine::Color Mix(const engine::Color& from, const engine::Color& to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

void Fill(engine::Image* image, float amount, const engine::Color& color) {
    // Lets a bar be built without some of its layers.
    if (!image) return;
    image->SetFillAmount(amount);
    image->SetColor(color);
}

}  // namespace

// --- health bar

void HealthController::Init(IUiGameManager& manager, IBattleHudHost& battleController) {
    _manager = &manager;
    _battleController = &battleController;
}

void HealthController::Attach(CharacterModel& characterModel) {
    // Drops the previous character's subscriptions before new ones are added. Should the lookup
    // below throw, the bar is left detached and hidden.
    Detach();
    const auto& view = Entry(References::Instance().AvatarsView(), "avatars_view", characterModel.AvatarId());
    _characterModel = &characterModel;
    // Compared by address, and false when Init has not supplied the battle yet.
    _isPlayer = _battleController && &_battleController->PlayerCharacter() == &characterModel;
    _defaultColor = view->DefaultColor();
    _hotColor = view->HotColor();
    _dotColor = view->DotColor();
    _deltaColor = view->DeltaColor();

    _healthResource = &characterModel.Stats()->Get<LimitedResource>("health");
    _connections += _healthResource->AmountChanged().Subscribe(
        [this](IResource&, double oldValue, double newValue) { OnAmountChanged(oldValue, newValue); });
    // A boost goes through the same handler: the two values serve just the threshold there, and
    // the drawing reads the resource anew.
    _connections += _healthResource->BoostChanged().Subscribe(
        [this](IResource&, double oldValue, double newValue) { OnAmountChanged(oldValue, newValue); });
    if (characterModel.Effects())
        _connections += characterModel.Effects()->Changed().Subscribe([this](IEffects&) { Redraw(); });

    if (Container.CharacterNameLabel && _manager) {
        // Kept apart from _connections, so Detach has to disconnect it separately.
        _language = _manager->Localization().LanguageChanged.Subscribe([this](const std::string&) { DrawName(); });
        DrawName();
    }
    if (Container.RootGo) Container.RootGo->SetActive(true);
    // Snaps to the new character's values; animating would slide over from the fill of the
    // previous one.
    Reset();
}

void HealthController::Detach() {
    // Comes before the resource is cleared, because a routine started later would read it.
    StopAnimation();
    _connections.DisconnectAll();
    _language.Disconnect();
    _healthResource = nullptr;
    _characterModel = nullptr;
    if (Container.RootGo) Container.RootGo->SetActive(false);
}

void HealthController::DrawName() {
    if (!_characterModel || !Container.CharacterNameLabel) return;
    if (_isPlayer) {
        Container.CharacterNameLabel->SetText(_battleController->PlayerName());
        return;
    }
    const auto& view = Entry(References::Instance().AvatarsView(), "avatars_view", _characterModel->AvatarId());
    const std::string& name = _characterModel->Name();
    // A name flagged as localized is shown as it is; otherwise it serves as the key to translate.
    Container.CharacterNameLabel->SetText(view->NameIsLocalized() ? name : _manager->Localization().Translate(name));
}

double HealthController::HealPreview() const {
    const auto& action =
        Entry(References::Instance().Actions(), "actions", std::string("calc_heal_amount_by_time"));
    RewardResultPtr result;
    // The amount comes from the reference data's action, run on the attached character, so a
    // character must be attached. A missing result fails the cast below just like one of another
    // type.
    action->Make(_characterModel, result);
    const auto* amount = dynamic_cast<const AmountRewardResult*>(result.get());
    if (!amount)
        throw engine::InvalidCastError("actions: \"calc_heal_amount_by_time\" does not give an amount reward result");
    return amount->Amount();
}

void HealthController::WriteAmount(double amount) {
    // Whole points only: the drawn bar and the final label agree on a fractional amount.
    if (Container.HealthAmountLabel)
        Container.HealthAmountLabel->SetText(std::to_string(static_cast<long long>(std::trunc(amount))));
}

void HealthController::Reset() {
    StopAnimation();
    if (!_healthResource) return;
    const double amount = _healthResource->Amount();
    const double maximum = _healthResource->Maximum();
    const double preview = HealPreview();
    WriteAmount(amount);
    // With 50 of 200 points and a preview of 30 the fractions are 0.25 and 0.4. Passing the amount
    // as its own target leaves no difference to show as a change.
    _amount = Clamp01(amount / maximum);
    _byTimeAmount = Clamp01((amount + preview) / maximum);
    Draw(_amount, _byTimeAmount, _amount);
}

void HealthController::OnAmountChanged(double oldValue, double newValue) {
    if (std::abs(newValue - oldValue) < ChangeEpsilon) return;
    Redraw();
}

void HealthController::Redraw() {
    const engine::GameObject* bar = Container.Bar ? &Container.Bar->GetGameObject() : nullptr;
    // Without a visible bar there is nothing to animate, so the values are set at once.
    if (!bar || !bar->ActiveInHierarchy()) {
        Reset();
        return;
    }
    // Must precede the flag, which it clears. The fractions reached so far remain, so the next run
    // goes on from there without a jump.
    StopAnimation();
    _isAnimated = true;
}

void HealthController::Update() {
    // Several changes before this point merge into one run, which reads the latest values.
    if (_isAnimated && !_animation.IsRunning()) _animation = StartRoutine(Animate());
}

void HealthController::StopAnimation() {
    if (_animation.IsRunning()) StopRoutine(_animation);
    _animation = {};
    // A pending start would otherwise run on a detached bar's cleared resource.
    _isAnimated = false;
}

engine::Routine HealthController::Animate() {
    // Amount, maximum and preview are read once per run; a change during it comes through Redraw
    // and starts a new run.
    const double amount = _healthResource->Amount();
    const double maximum = _healthResource->Maximum();
    const double preview = HealPreview();
    WriteAmount(amount);
    const float target = Clamp01(amount / maximum);
    const float targetPreview = Clamp01((amount + preview) / maximum);
    double elapsed = 0;
    while (true) {
        co_await engine::NextFrame();
        // Tested before the time is added, so the step that reaches the full ratio is still drawn
        // and the loop ends one frame later.
        if (elapsed >= AnimationSeconds) break;
        elapsed += Time().deltaTime;
        const double ratio = elapsed / AnimationSeconds;
        // Starts from the current value rather than the initial one, which speeds up the approach.
        // From 1 toward 0, ratios of 0.25 and 0.5 give 0.75 and then 0.375, not 0.5.
        _amount = Lerp(_amount, target, ratio);
        _byTimeAmount = Lerp(_byTimeAmount, targetPreview, ratio);
        WriteAmount(static_cast<double>(_amount) * maximum);
        Draw(_amount, _byTimeAmount, target);
    }
    // Replaces the value rebuilt from the float fraction, which can fall just short: 70 of 100
    // comes back as 69.999999 and would show 69.
    WriteAmount(amount);
    // Otherwise Update would start the same animation again once this routine has ended.
    _isAnimated = false;
}

void HealthController::Draw(float amount, float byTime, float target) {
    // The preview lies at or above the amount. On damage from 0.8 to 0.5, Bar drops to 0.5 at once
    // while BarBack shrinks from 0.8; on healing from 0.3 to 0.6, BarBack is at 0.6 and Bar grows
    // toward it.
    if (amount <= byTime) {
        Fill(Container.BarByTime, byTime, _hotColor);
        Fill(Container.Bar, std::min(amount, target), _defaultColor);
        Fill(Container.BarBack, std::max(amount, target), _deltaColor);
    } else {
        // The preview is a loss, and the images change roles. With an amount and target of 0.5 and
        // a preview of 0.3, Bar ends at 0.3 while BarByTime and BarBack reach 0.5.
        Fill(Container.Bar, byTime, _defaultColor);
        Fill(Container.BarByTime, amount, _deltaColor);
        Fill(Container.BarBack, target, _dotColor);
    }
}

// --- durability panel

void DurabilityController::Init(IUiGameManager& manager, CharacterModelView& characterModelView) {
    _manager = &manager;
    _characterModelView = &characterModelView;
    // The image pointers are copied, so Container must be filled before Init. These tags also
    // decide which equipment cells are considered at all.
    _parts = {{"weapon", Container.Weapon},
              {"head", Container.Head},
              {"chest", Container.Body},
              {"legs", Container.Legs},
              {"boots", Container.Boots}};
    using SpritePtr = std::shared_ptr<const engine::Sprite>;
    const auto& c = Container;
    for (const auto& [key, normal, broken] :
         {std::tuple<const char*, const SpritePtr&, const SpritePtr&>{"steelarm_weapon", c.SteelarmWeaponNormal,
                                                                       c.SteelarmWeaponBroken},
          {"firearm_weapon", c.FirearmWeaponNormal, c.FirearmWeaponBroken},
          {"head", c.HeadNormal, c.HeadBroken},
          {"chest", c.BodyNormal, c.BodyBroken},
          {"legs", c.LegsNormal, c.LegsBroken},
          {"boots", c.BootsNormal, c.BootsBroken}}) {
        _normalSprites[key] = normal;
        _brokenSprites[key] = broken;
    }
    if (const auto& equip = characterModelView.Model()->Equip())
        _connections += equip->InventoryChanged().Subscribe([this](IInventories&) { Recount(); });
    // Reports a single item's wear, while the inventory event above recounts the whole set.
    _connections += characterModelView.EqipmentDurability.Selected.Subscribe(
        [this](auto&, const auto&, const auto&) { OnDurabilityChanged(); });
    Recount();
}

void DurabilityController::Dispose() { _connections.DisconnectAll(); }

std::string DurabilityController::SpriteKey(const std::string& tag, const IDurabilityInventoryStack* stack) {
    if (tag != "weapon") return tag;
    // An empty weapon cell has no kind of its own and takes the steelarm silhouette.
    if (!stack) return "steelarm_weapon";
    const auto* weapon = dynamic_cast<const WeaponInventoryStack*>(stack);
    // The view is looked up by the weapon description's id when there is one, else by the stack's
    // id. An id missing from the table throws.
    const std::string& id =
        weapon && weapon->WeaponItemDescription() ? weapon->WeaponItemDescription()->Id() : stack->Id();
    return Entry(References::Instance().WeaponViews(), "weapon_views", id).IsSteelarm() ? "steelarm_weapon"
                                                                                       : "firearm_weapon";
}

bool DurabilityController::DrawPart(const std::string& tag, const IDurabilityInventoryStack& stack) {
    // The casts keep the fraction that a whole-number division would drop. A part exactly at
    // BrokenFraction still counts as normal.
    const bool broken =
        static_cast<float>(stack.Durability()) / static_cast<float>(stack.MaxDurability()) < BrokenFraction;
    const std::string key = SpriteKey(tag, &stack);
    if (engine::Image* image = _parts.at(tag)) {
        // SpriteKey yields just keys that Init has stored, so at() finds an entry even if the
        // sprite in it is null.
        image->SetSprite((broken ? _brokenSprites : _normalSprites).at(key));
        image->SetNativeSize();
    }
    return broken;
}

void DurabilityController::Recount() {
    _brokenCount = 0;
    for (const auto& [tag, cell] : _characterModelView->Equip()) {
        if (tag.find("quick") != std::string::npos) continue;
        // Cells outside the five parts (a pocket, a new slot) have nothing drawn for them.
        if (!_parts.contains(tag)) continue;
        // An empty cell shows the normal silhouette and adds nothing to the count.
        if (cell->IsEmpty()) {
            if (engine::Image* image = _parts.at(tag)) image->SetSprite(_normalSprites.at(SpriteKey(tag, nullptr)));
            continue;
        }
        const auto* stack = dynamic_cast<const IDurabilityInventoryStack*>(cell->Stack().get());
        if (!stack) continue;
        const bool broken = DrawPart(tag, *stack);
        _brokenCount += broken ? 1 : 0;
        _brokenParts[tag] = broken;
    }
    ShowPanel();
}

void DurabilityController::OnDurabilityChanged() {
    const auto& params = _characterModelView->EqipmentDurability.Item();
    // The selection can be empty or carry no stack.
    if (!params || !params->Stack) return;
    const auto recorded = _brokenParts.find(params->Type);
    // Parts that Recount has not recorded are ignored, which keeps the count tied to known flags.
    if (recorded == _brokenParts.end()) return;
    const auto& stack = *params->Stack;
    const bool broken =
        static_cast<float>(stack.Durability()) / static_cast<float>(stack.MaxDurability()) < BrokenFraction;
    // Wear that does not cross the threshold changes nothing. The count therefore moves by one per
    // crossing: two broken parts become one when one of them is repaired.
    if (broken == recorded->second) return;
    _brokenCount += broken ? 1 : -1;
    // DrawPart applies the same test to the same stack, so the stored flag matches the count just
    // changed.
    recorded->second = DrawPart(params->Type, stack);
    ShowPanel();
}

void DurabilityController::ShowPanel() {
    if (Container.RootGo) Container.RootGo->SetActive(_brokenCount > 0);
}

// --- generic two-image bar

void BarAnimation::SetValue(float value) {
    _currentPercent = value;
    // Cancels a running animation, which would otherwise go on with the blink.
    _isAnimate = false;
    if (Bar) Bar->SetFillAmount(value);
    if (BarBack) BarBack->SetFillAmount(value);
}

void BarAnimation::AnimateValue(float value) {
    _currentPercent = value;
    // A new value during a run just moves the goal; the blink is not restarted.
    if (_isAnimate) return;
    _isAnimate = true;
    _currentBlinkLevel = 1.0f;
}

bool BarAnimation::Step(engine::Image& moving, float deltaTime) const {
    const float distance = std::abs(moving.FillAmount() - _currentPercent);
    // The pace follows the remaining distance. The lower limit keeps the end from creeping, the
    // upper one keeps a large change visible.
    const float step = deltaTime * std::clamp(distance * Speed, SpeedLimitMin, SpeedLimitMax);
    // Lands exactly on the goal instead of overshooting, and also covers a distance of zero.
    if (step >= distance) {
        moving.SetFillAmount(_currentPercent);
        return true;
    }
    moving.SetFillAmount(moving.FillAmount() + (moving.FillAmount() < _currentPercent ? step : -step));
    return false;
}

void BarAnimation::Update() {
    if (!_isAnimate || !Bar || !BarBack) return;
    const float dt = static_cast<float>(Time().deltaTime);
    bool arrived = true;
    // From 0.3 to 0.7, BarBack jumps to 0.7 and Bar climbs after it. From 0.7 to 0.3, Bar jumps to
    // 0.3 and BarBack sinks after it. When neither applies, the run ends this frame.
    if (Bar->FillAmount() < _currentPercent) {
        BarBack->SetFillAmount(_currentPercent);
        _barBackColor = IncColor;
        arrived = Step(*Bar, dt);
    } else if (BarBack->FillAmount() > _currentPercent) {
        Bar->SetFillAmount(_currentPercent);
        _barBackColor = DecColor;
        arrived = Step(*BarBack, dt);
    }
    // Falls by one per second: after 0.25 s of the run the colour is still three quarters
    // _whiteColor.
    _currentBlinkLevel = std::max(0.0f, _currentBlinkLevel - dt);
    BarBack->SetColor(_currentBlinkLevel > 0.0f ? Mix(_barBackColor, _whiteColor, _currentBlinkLevel)
                                                : _barBackColor);
    if (arrived) _isAnimate = false;
}

}  // namespace game
