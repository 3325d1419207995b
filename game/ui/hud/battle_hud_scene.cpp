/*
 * Builds the battle HUD's scene tree in code: objects, pictures, labels and controllers, with the
 * controllers' containers wired to the parts they drive. BuildBattleHud creates the canvas, then
 * calls one builder per panel, and those builders share small helpers that make, place and pin
 * nodes. Positions are written for a 1280x720 screen, and pinning turns them into distances from
 * an edge or corner. Creation order matters, because later siblings draw over earlier ones. What
 * comes back is a set of pointers to objects the world owns, so they are good only while those
 * objects live.
 */
#include "game/ui/hud/battle_hud_scene.h"

#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/clip_player.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_switch.h"
#include "game/ui/dialogs/dialog_prefabs.h"
#include "game/ui/dialogs/overlay_dialogs_controller.h"
#include "game/ui/hud/attack_button.h"
#include "game/ui/hud/battle_ui_controller.h"
#include "game/ui/hud/button_animator.h"
#include "game/ui/hud/button_slots.h"
#include "game/ui/hud/dpad_controller.h"
#include "game/ui/hud/health_bars.h"
#include "game/ui/hud/notifications.h"
#include "game/ui/hud/progress_bars.h"
#include "game/ui/hud/quick_buttons.h"
#include "game/ui/hud/reload_button.h"
#include "game/ui/hud/status_controller.h"
#include "game/ui/hud/stealth_status.h"
#include "game/ui/hud/touch_controller.h"
#include "game/ui/hud/use_button.h"
#include "game/ui/hud/zone_hud.h"
#include "game/ui/kit/follow_pointer.h"
#include "game/ui/kit/follow_ui.h"
#include "game/ui/kit/hp_hud.h"
#include "game/ui/kit/object_pool.h"
#include "game/ui/kit/objects_cache_manager.h"
#include "game/ui/kit/tween_animation.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector2;

// Must stay equal to the resolution BuildBattleHud gives the canvas scaler: Pin converts positions
// with this one, so a difference would shift the pinned panels.
const Vector2 ReferenceScreen(1280, 720);

// Makes a new sprite object on each call, so two sprites of the same name are equal in content but
// not in address. The "Hud/" prefix is added here; callers pass the bare name.
std::shared_ptr<const engine::Sprite> HudSprite(const std::string& name, Vector2 size) {
    return std::make_shared<const engine::Sprite>(engine::Sprite{"Hud/" + name, size});
}

// The position is measured from the parent's centre with y growing upward, which is what Pin
// assumes when it converts it. The parent's world owns the new object; the reference is only
// borrowed.
GameObject& Node(GameObject& parent, const std::string& name, Vector2 position, Vector2 size) {
    GameObject& object = parent.GetWorld().CreateGameObject(name, &parent.GetTransform());
    auto& rect = engine::RectTransform::Of(object);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return object;
}

// Keeps a panel at its distance from the screen's edge or corner at anchor ((0, 1) the top left), as
// laid out on the reference screen; between the edges the canvas grows or shrinks with the screen.
GameObject& Pin(GameObject& object, Vector2 anchor) {
    // The parent has to fill the canvas, or the distance is taken from the wrong edge. Call it
    // once per object: a second call would subtract the anchor's offset from a position that is
    // already relative to the edge.
    auto& rect = engine::RectTransform::Of(object);
    // Taken before the anchors change, so the result rests only on the centre-based position the
    // caller laid out.
    const Vector2 position = rect.AnchoredPosition();
    rect.SetAnchors(anchor, anchor);
    // The anchor's own offset from the screen's centre is taken away. For the player's health bar
    // at (-450, 310) and the top left, that offset is (-0.5, 0.5) * (1280, 720) = (-640, 360),
    // which leaves (190, -50): 190 right of the corner and 50 below it.
    rect.SetAnchoredPosition(position - (anchor - Vector2(0.5f)) * ReferenceScreen);
    return object;
}

// Anchors as fractions of the parent: x runs from 0 at the left to 1 at the right, y from 0 at the
// bottom to 1 at the top.
const Vector2 TopLeft(0, 1), Top(0.5f, 1), TopRight(1, 1), Left(0, 0.5f), Bottom(0.5f, 0), BottomRight(1, 0);

// The size serves both the node and its sprite, so a picture starts out at its sprite's own size.
engine::Image& Picture(GameObject& parent, const std::string& name, Vector2 position, Vector2 size,
                       const std::string& sprite) {
    auto& image = Node(parent, name, position, size).AddComponent<engine::Image>();
    image.SetSprite(HudSprite(sprite, size));
    // Pictures never take touches. Otherwise decoration such as the full-screen vignette could
    // swallow presses meant for the buttons, which receive theirs through a HitArea.
    image.SetRaycastTarget(false);
    return image;
}

// The label starts empty; its controller supplies the text later. Alignment stays as MakeLabel
// sets it unless the caller changes it.
engine::Label& Text(GameObject& parent, const std::string& name, Vector2 position, Vector2 size, float fontSize) {
    engine::Label& label = DialogPrefabs::MakeLabel(parent, name, position, size, "");
    label.SetFontSize(fontSize);
    return label;
}

// The fill runs along the width. The amount is not set here, so it keeps the image's default until
// a controller changes it.
engine::Image& FillBar(GameObject& parent, const std::string& name, Vector2 size,
                       const std::string& sprite) {
    engine::Image& image = Picture(parent, name, Vector2(0.0f), size, sprite);
    image.SetType(engine::ImageType::Filled);
    image.SetFillMethod(engine::FillMethod::Horizontal);
    return image;
}

// A bar with its back, the three fills (the plain one on top) and its labels.
HealthController& HealthBar(GameObject& parent, const std::string& name, Vector2 position, bool withName) {
    // The outer object is 300x62, taller than the 22-unit bar. The name label is centred 26 above
    // the bar and is 28 high, so it spans 12 to 40 and clears the bar's top at 11.
    const Vector2 size(300, 22);
    GameObject& object = Node(parent, name, position, size + Vector2(0, 40));
    // AddComponent returns before the container is filled, so the controller must not read its
    // container while being constructed. The same holds for the other controllers built in this
    // file.
    auto& bar = object.AddComponent<HealthController>();
    GameObject& root = Node(object, "Root", Vector2(0.0f), size);
    // The controller sits on the outer object and the visible parts under this child, so the bar
    // can be hidden without deactivating the object that carries the controller.
    bar.Container.RootGo = &root;
    // Six units larger than the bar, which shows as a 3-unit border around the fills drawn over
    // it.
    Picture(root, "Frame", Vector2(0.0f), size + Vector2(6, 6), "health_frame");
    bar.Container.BarBack = &FillBar(root, "BarBack", size, "health_fill");
    bar.Container.BarByTime = &FillBar(root, "BarByTime", size, "health_fill");
    bar.Container.Bar = &FillBar(root, "Bar", size, "health_fill");
    bar.Container.HealthAmountLabel = &Text(root, "Amount", Vector2(0.0f), size, 18.0f);
    bar.Container.HealthAmountLabel->SetAlignment(engine::TextAnchor::MiddleCenter);
    // Without a name the label pointer keeps the container's default, so code that uses it has to
    // allow for that.
    if (withName) bar.Container.CharacterNameLabel = &Text(root, "Name", Vector2(0, 26), Vector2(300, 28), 20.0f);
    return bar;
}

// The four 48-unit armour parts are stacked at 72, 24, -24 and -72, so their edges meet and the
// column spans 96 to -96 inside the 200-unit root. The weapon stands beside the body at the same
// height.
DurabilityController& DurabilityPanel(GameObject& parent, Vector2 position) {
    GameObject& object = Node(parent, "Durability", position, Vector2(120, 200));
    auto& panel = object.AddComponent<DurabilityController>();
    auto& c = panel.Container;
    GameObject& root = Node(object, "Root", Vector2(0.0f), Vector2(120, 200));
    c.RootGo = &root;
    const Vector2 part(48, 48);
    c.Head = &Picture(root, "Head", Vector2(0, 72), part, "head_normal");
    c.Body = &Picture(root, "Body", Vector2(0, 24), part, "chest_normal");
    c.Legs = &Picture(root, "Legs", Vector2(0, -24), part, "legs_normal");
    c.Boots = &Picture(root, "Boots", Vector2(0, -72), part, "boots_normal");
    c.Weapon = &Picture(root, "Weapon", Vector2(48, 24), part, "steelarm_weapon_normal");
    // Each row gives a name stem and the two container fields to fill: "head" yields
    // "Hud/head_normal" and "Hud/head_broken". The weapon has two pairs, steelarm and firearm, for
    // its single image. The body's stem is "chest", not "body", and must match the sprite names
    // used above.
    for (const auto& [name, normal, broken] :
         {std::tuple{"steelarm_weapon", &c.SteelarmWeaponNormal, &c.SteelarmWeaponBroken},
          std::tuple{"firearm_weapon", &c.FirearmWeaponNormal, &c.FirearmWeaponBroken},
          std::tuple{"head", &c.HeadNormal, &c.HeadBroken}, std::tuple{"chest", &c.BodyNormal, &c.BodyBroken},
          std::tuple{"legs", &c.LegsNormal, &c.LegsBroken}, std::tuple{"boots", &c.BootsNormal, &c.BootsBroken}}) {
        *normal = HudSprite(std::string(name) + "_normal", part);
        *broken = HudSprite(std::string(name) + "_broken", part);
    }
    // Starts hidden; the panel object above it stays active.
    root.SetActive(false);
    return panel;
}

// One of the action buttons at the bottom right, with the slot the main panel starts it through
// and its backdrop; the whole square takes the presses.
template <class Button, class Slot>
Slot& ActionButton(GameObject& parent, const std::string& name, Vector2 position, Vector2 size, Vector2 anchor,
                   const std::string& back) {
    // Pinning happens here, so callers pass a centre-based position and must not pin the button
    // again.
    GameObject& object = Pin(Node(parent, name, position, size), anchor);
    object.AddComponent<engine::HitArea>();
    // An empty name means no backdrop, as for the reload button, whose own pictures fill the
    // square.
    if (!back.empty()) Picture(object, "Back", Vector2(0.0f), size, back);
    auto& button = object.AddComponent<Button>();
    button.Container.RootTransform = &object.GetTransform();
    auto& slot = object.AddComponent<Slot>();
    // The slot is returned rather than the button: callers reach the button through this pointer
    // and the shared object through the slot.
    slot.Button = &button;
    return slot;
}

// Fades the button with its animator's "Show" and "Hide"; it starts dimmed, as with nothing in sight.
engine::UiAnimator& ShowHideAnimator(GameObject& object) {
    // The animator, the fade and the canvas group all go on the button's own object, so the
    // group's alpha covers the backdrop, icon and other children together.
    auto& animator = object.AddComponent<engine::UiAnimator>();
    auto& fade = object.AddComponent<HudButtonAnimator>();
    fade.Animator = &animator;
    fade.Group = &object.AddComponent<engine::CanvasGroup>();
    fade.Group->SetAlpha(HudButtonAnimator::HiddenAlpha);
    return animator;
}

// The fill sweeps a full circle, unlike the straight one of FillBar, which suits a ring around a
// button.
engine::Image& RadialFill(GameObject& parent, const std::string& name, Vector2 size, const std::string& sprite) {
    engine::Image& image = Picture(parent, name, Vector2(0.0f), size, sprite);
    image.SetType(engine::ImageType::Filled);
    image.SetFillMethod(engine::FillMethod::Radial360);
    return image;
}

// The children are made from back to front: backdrop, durability ring, icon, then the rounds bar
// near the lower edge. At (520, -260) the button's pinned position becomes (-120, 100) from the
// bottom right corner.
AttackButtonSlot& AttackButton(GameObject& root) {
    const Vector2 size(150, 150);
    auto& slot =
        ActionButton<AttackController, AttackButtonSlot>(root, "AttackButton", Vector2(520, -260), size, BottomRight,
                                                         "button_attack_back");
    GameObject& object = slot.GetGameObject();
    auto& c = slot.Button->Container;
    c.DurabilitySprite = &RadialFill(object, "Durability", size, "button_durability_ring");
    // The same name and size as the picture the icon starts with, so returning to the default at
    // its own size leaves the layout unchanged.
    c.DefaultIconSprite = HudSprite("attack_default_icon", Vector2(64, 64));
    c.IconSprite = &Picture(object, "Icon", Vector2(0.0f), Vector2(64, 64), "attack_default_icon");
    GameObject& rounds = Node(object, "Rounds", Vector2(0, -62), Vector2(90, 12));
    Picture(rounds, "Back", Vector2(0.0f), Vector2(94, 16), "progress_frame");
    // The 90x12 fill lies on a 94x16 back, leaving a 2-unit rim visible.
    c.Recharge = &FillBar(rounds, "Fill", Vector2(90, 12), "progress_fill");
    c.Recharge->SetColor({0.98f, 0.85f, 0.35f, 1.0f});
    c.Rounds = &rounds;
    // Hides the bar's back and fill together, as both are children of this node.
    rounds.SetActive(false);
    c.Animator = &ShowHideAnimator(object);
    return slot;
}

UseButtonSlot& UseButton(GameObject& root) {
    const Vector2 size(110, 110);
    auto& slot = ActionButton<UseController, UseButtonSlot>(root, "UseButton", Vector2(380, -290), size, BottomRight,
                                                                     "button_use_back");
    GameObject& object = slot.GetGameObject();
    auto& c = slot.Button->Container;
    c.DefaultSprite = HudSprite("use_default_icon", Vector2(64, 64));
    c.IconSprite = &Picture(object, "Icon", Vector2(0.0f), Vector2(64, 64), "use_default_icon");
    c.Animator = &ShowHideAnimator(object);
    return slot;
}

ReloadButtonSlot& ReloadButton(GameObject& root) {
    const Vector2 size(90, 90);
    auto& slot =
        ActionButton<ReloadButtonController, ReloadButtonSlot>(root, "ReloadButton", Vector2(540, -110), size, BottomRight, "");
    // Greyed while no weapon is worn.
    engine::Image& inactive = Picture(slot.GetGameObject(), "Inactive", Vector2(0.0f), size, "button_reload");
    // The tint multiplies the same sprite the active picture uses, so no separate grey picture is
    // needed.
    inactive.SetColor({0.45f, 0.45f, 0.45f, 0.6f});
    slot.Button->Container.InactiveGo = &inactive.GetGameObject();
    // Made after the greyed picture and of the same size, so it covers that one while it is
    // switched on.
    slot.Button->Container.ActiveGo = &Picture(slot.GetGameObject(), "Active", Vector2(0.0f), size, "button_reload").GetGameObject();
    return slot;
}

// In a row over the action buttons, clear of the screen's bottom middle where the player stands.
QuickButtonSlot& QuickButton(GameObject& root, int index) {
    const Vector2 size(90, 90);
    // The index counts from 0 but the name from 1. The centres fall at x 180, 285 and 390, and
    // with a width of 90 that leaves 15 units between neighbours.
    auto& slot = ActionButton<QuickButtonController, QuickButtonSlot>(
        root, "QuickButton" + std::to_string(index + 1), Vector2(180.0f + 105.0f * static_cast<float>(index), -160.0f),
        size, BottomRight, "quick_slot");
    GameObject& object = slot.GetGameObject();
    auto& c = slot.Button->Container;
    c.DefaultIcon = HudSprite("quick_empty_icon", Vector2(48, 48));
    c.Icon = &Picture(object, "Icon", Vector2(0.0f), Vector2(48, 48), "quick_empty_icon");
    // An empty node holding only the count, so switching it off hides the number but leaves the
    // icon in place.
    c.ActiveGo = &Node(object, "Active", Vector2(0.0f), size);
    c.CountLabel = &Text(*c.ActiveGo, "Count", Vector2(22, -28), Vector2(44, 28), 20.0f);
    // Drawn after the icon, so its half-transparent dark tint dims the icon beneath it.
    engine::Image& inactive = Picture(object, "Inactive", Vector2(0.0f), size, "quick_slot");
    inactive.SetColor({0.2f, 0.2f, 0.2f, 0.5f});
    c.InactiveGo = &inactive.GetGameObject();
    // The slot begins in its inactive look: the count is hidden and the dimming picture is left
    // on.
    c.ActiveGo->SetActive(false);
    return slot;
}

MainUiController& MainPanel(GameObject& hud) {
    GameObject& object = Node(hud, "MainUi", Vector2(0.0f), Vector2(1280, 720));
    // Both this layer and the root inside it are stretched, so the pinned panels below measure
    // from the real screen edges and not from a fixed 1280x720 box.
    engine::RectTransform::Of(object).Stretch();
    auto& main = object.AddComponent<MainUiController>();
    GameObject& root = Node(object, "Root", Vector2(0.0f), Vector2(1280, 720));
    engine::RectTransform::Of(root).Stretch();
    main.Container.RootGo = &root;
    main.Container.HealthController = &HealthBar(root, "PlayerHealth", Vector2(-450, 310), true);
    Pin(main.Container.HealthController->GetGameObject(), TopLeft);
    HealthController& enemy = HealthBar(root, "EnemyHealth", Vector2(0, 310), true);
    Pin(enemy.GetGameObject(), Top);
    // Only the bar's inner root is hidden; the enemy bar's controller object stays active.
    enemy.Container.RootGo->SetActive(false);
    main.Container.EnemyHealthController = &enemy;
    main.Container.DurabilityController = &DurabilityPanel(root, Vector2(-560, 80));
    Pin(main.Container.DurabilityController->GetGameObject(), Left);
    GameObject& minimap = Pin(Node(root, "Minimap", Vector2(540, 260), Vector2(160, 160)), TopRight);
    Picture(minimap, "Frame", Vector2(0.0f), Vector2(160, 160), "minimap_frame");
    main.Container.MinimapController = &minimap.AddComponent<MinimapController>();
    main.Container.AttackController = &AttackButton(root);
    main.Container.UseController = &UseButton(root);
    main.Container.ReloadButtonController = &ReloadButton(root);
    // The list order is the left-to-right order on screen, so entry 0 is QuickButton1.
    for (int i = 0; i < 3; ++i) main.Container.QuickButtonControllers.push_back(&QuickButton(root, i));
    return main;
}

DpadController& Joystick(GameObject& hud, engine::Canvas& canvas) {
    GameObject& object = Node(hud, "Dpad", Vector2(0.0f), Vector2(1280, 720));
    engine::RectTransform::Of(object).Stretch();
    auto& dpad = object.AddComponent<DpadController>();
    engine::Image& base = Picture(object, "Base", Vector2(-480, -200), Vector2(200, 200), "joystick_base");
    // A child of the base, so moving the base carries the knob along, and the knob's own position
    // is its offset from the base's centre.
    engine::Image& knob = Picture(base.GetGameObject(), "Knob", Vector2(0.0f), Vector2(90, 90), "joystick_knob");
    dpad.Container.DpadObject = &base.GetGameObject();
    dpad.Container.DpadTransform = &base.Rect();
    dpad.Container.JoystickTransform = &knob.Rect();
    dpad.Container.TargetCanvas = &canvas;
    return dpad;
}

FollowNotifyItemController& NotifyLine(GameObject& parent, const std::string& name, Vector2 position) {
    GameObject& object = Node(parent, name, position, Vector2(360, 30));
    auto& line = object.AddComponent<FollowNotifyItemController>();
    line.AlphaAnimation = &object.AddComponent<AlphaAnimation>();
    line.AlphaAnimation->CanvasGroup = &object.AddComponent<engine::CanvasGroup>();
    // Starts transparent but active, so the line's visibility is a matter of alpha alone.
    line.AlphaAnimation->CanvasGroup->SetAlpha(0.0f);
    line.Label = &Text(object, "Label", Vector2(0.0f), Vector2(360, 30), 22.0f);
    line.Label->SetAlignment(engine::TextAnchor::MiddleCenter);  // over the character, not beside it
    line.LineAnimation = &Picture(object, "Underline", Vector2(0, -16), Vector2(360, 3), "notice_underline")
                              .GetGameObject()
                              .AddComponent<LineAnimation>();
    return line;
}

// The eye over the player's character in the arena: its animator shows one picture per level.
VorxStealthStatusController& StealthIndicator(GameObject& status) {
    const Vector2 size(48, 48);
    GameObject& object = Node(status, "Stealth", Vector2(0, 150), size);
    auto& stealth = object.AddComponent<VorxStealthStatusController>();
    auto& c = stealth.Container;
    // The switch and the animator sit on the outer object and only the eye is under this root, so
    // hiding the root does not deactivate them.
    c.Root = &Node(object, "Root", Vector2(0.0f), size);
    auto& pictures = object.AddComponent<engine::SpriteSwitch>();
    pictures.SetTarget(Picture(*c.Root, "Eye", Vector2(0.0f), size, "stealth_1"));
    std::vector<std::string> sprites;
    // Fills three lists in step: level 1 gives state "stealth_1", sprite name "Hud/stealth_1" and
    // the sprite itself, all at index 0. The state names lack the "Hud/" prefix, so the two name
    // lists are not interchangeable.
    for (int level = 1; level <= StealthStatusController::TopLevel; ++level) {
        c.States.push_back("stealth_" + std::to_string(level));
        const auto sprite = HudSprite(c.States.back(), size);
        sprites.push_back(sprite->name);
        pictures.AddSprite(sprite);
    }
    c.Animator = &object.AddComponent<engine::Animator>();
    c.Animator->SetController(StealthAnimatorController(c.States, sprites));
    c.Locations = {{"vorx_0", "stealth_notice"}};
    stealth.ForceActiveRequirement = "stealth_hidden_in_bush";
    c.Root->SetActive(false);
    return stealth;
}

StatusController& StatusBar(GameObject& hud) {
    GameObject& object = Node(hud, "FollowStats", Vector2(0.0f), Vector2(360, 80));
    auto& status = object.AddComponent<StatusController>();
    status.Container.FollowUi = &object.AddComponent<FollowUi>();
    status.Container.StatusCanvasGroup = &object.AddComponent<engine::CanvasGroup>();
    // The notices span 55 to 125 above the object's centre, just under the stealth eye, which
    // spans 126 to 174. Changing the height of one means moving the other.
    GameObject& lines = Node(object, "Notify", Vector2(0, 90), Vector2(360, 70));
    auto& notify = lines.AddComponent<FollowNotifyController>();
    notify.NotifyItem1 = &NotifyLine(lines, "Line1", Vector2(0, 18));
    notify.NotifyItem2 = &NotifyLine(lines, "Line2", Vector2(0, -18));
    status.Container.FollowNotifyController = &notify;
    status.Container.StealthStatusController = &StealthIndicator(object);
    return status;
}

FollowPointer& EdgeArrow(GameObject& hud) {
    // A stretched, pictureless sibling whose rectangle is the whole screen area, handed to the
    // pointer as its border.
    GameObject& border = Node(hud, "PointerBorder", Vector2(0.0f), Vector2(1280, 720));
    engine::RectTransform::Of(border).Stretch();
    GameObject& root = Node(hud, "Pointer", Vector2(0.0f), Vector2(48, 48));
    engine::Image& icon = Picture(root, "Icon", Vector2(0.0f), Vector2(48, 48), "pointer_arrow");
    // Replaces the sprite Picture set, because this one is named under "UI/" and not "Hud/".
    icon.SetSprite(std::make_shared<const engine::Sprite>(engine::Sprite{"UI/pointer_arrow", Vector2(48, 48)}));
    auto& pointer = root.AddComponent<FollowPointer>();
    pointer.RootTransform = root;
    pointer.PointerTransform = icon.GetGameObject();
    pointer.PointerIcon = icon;
    pointer.BorderRect = border;
    return pointer;
}

// A bar over a chest or a character, filled while it is unlocked or used.
ObjectTemplate LootProgressBarTemplate() {
    // The function captures nothing and builds a whole bar on whatever object it is given, so each
    // call yields independent parts.
    return {"LootProgressBar", [](GameObject& object) {
                engine::RectTransform::Of(object).SetSizeDelta(Vector2(0.0f));
                auto& bar = object.AddComponent<LootChestProgressBarController>();
                bar.Container.FollowUi = &object.AddComponent<FollowUi>();
                const Vector2 size(120, 14);
                GameObject& root = Node(object, "Root", Vector2(0.0f), size);
                bar.Container.Root = &root;
                bar.Container.RootTransform = &root.GetTransform();
                Picture(root, "Back", Vector2(0.0f), size + Vector2(4, 4), "progress_frame");
                bar.ProgressBarImage = &FillBar(root, "Fill", size, "progress_fill");
                bar.ProgressBarImage->SetColor({0.98f, 0.75f, 0.25f, 1.0f});
                // A new bar stays invisible until its root is switched on.
                root.SetActive(false);
            }};
}

// The holder shares ownership of the pool. The key has to be the one used to look the pool up,
// which is why callers pass the controller class's own PoolKey.
void AddPool(ObjectsCacheItem& holder, const char* key, ObjectTemplate objectTemplate) {
    auto pool = std::make_shared<ObjectPoolController>();
    pool->Key = key;
    pool->Template = std::move(objectTemplate);
    holder.Cache.push_back(std::move(pool));
}

// These panels hang directly under the HUD, not under the main panel's root, so hiding that root
// leaves them alone. The life count spans y 137 to 173, just below the minimap's bottom at 180,
// and the zone info follows from 120 down to 40; sharing one corner keeps the column together on
// any screen.
void ZonePanel(GameObject& hud, BattleHud& built) {
    GameObject& life = Pin(Node(hud, "LifePlayers", Vector2(520, 155), Vector2(240, 36)), TopRight);
    Picture(life, "Icon", Vector2(-100, 0), Vector2(32, 32), "icon_alive");
    built.LifePlayers = &life.AddComponent<VorxLifePlayersController>();
    built.LifePlayers->Text = &Text(life, "Text", Vector2(20, 0), Vector2(200, 36), 24.0f);

    GameObject& zone = Pin(Node(hud, "ZoneInfo", Vector2(520, 80), Vector2(240, 80)), TopRight);
    Picture(zone, "Icon", Vector2(-100, 14), Vector2(32, 32), "icon_zone");
    built.ZoneInfo = &zone.AddComponent<VorxZoneInfoController>();
    built.ZoneInfo->Text = &Text(zone, "Text", Vector2(20, 0), Vector2(200, 80), 22.0f);

    GameObject& notice = Pin(Node(hud, "ZoneNotice", Vector2(0, 180), Vector2(700, 50)), Top);
    Picture(notice, "Back", Vector2(0.0f), Vector2(700, 50), "notice_band");
    built.ZoneNotice = &notice.AddComponent<VorxNotifyEventController>();
    built.ZoneNotice->CanvasGroup = &notice.AddComponent<engine::CanvasGroup>();
    built.ZoneNotice->CanvasGroup->SetAlpha(0.0f);
    built.ZoneNotice->Text = &Text(notice, "Text", Vector2(0.0f), Vector2(700, 50), 30.0f);
    built.ZoneNotice->Text->SetAlignment(engine::TextAnchor::MiddleCenter);
    // The notice starts with its group transparent and its text disabled as well, so both must be
    // turned on before it can be read.
    built.ZoneNotice->Text->SetEnabled(false);
}

}  // namespace

// With a null input the HUD gets no TouchController, and the rest is built just the same.
BattleHud BuildBattleHud(engine::World& world, engine::Input* input) {
    BattleHud built;
    GameObject& hud = world.CreateGameObject("BattleUi");
    auto& canvas = hud.AddComponent<engine::Canvas>();
    // The joystick's gestures; the event system that answers whether a touch began on a button
    // steps before it, as it stands beside the game manager.
    if (input) hud.AddComponent<TouchController>(*input);
    auto& scaler = hud.AddComponent<engine::CanvasScaler>();
    scaler.SetReferenceResolution(Vector2(1280, 720));
    // A match of 1 scales by height alone: a 2400x1080 screen gives 1080 / 720 = 1.5 and a canvas
    // 1600 wide by 720 high. Vertical distances therefore hold everywhere, while the width varies,
    // which is why side panels are pinned.
    scaler.SetMatchWidthOrHeight(1.0f);
    auto& root = hud.AddComponent<VorxBattleUiController>();
    built.Root = &root;
    auto& c = root.Container;
    c.MainCanvas = &canvas;
    c.MainCanvasScaler = &scaler;

    // Under everything else: the vignette never covers a number.
    engine::Image& vignette = Picture(hud, "DamageVignet", Vector2(0.0f), Vector2(1280, 720), "damage_vignette");
    vignette.Rect().Stretch();
    vignette.SetType(engine::ImageType::Sliced);
    c.DamageVignetController = &vignette.GetGameObject().AddComponent<DamageVignetController>();
    c.DamageVignetController->Image = &vignette;

    c.MainUiController = &MainPanel(hud);
    c.DpadController = &Joystick(hud, canvas);
    ZonePanel(hud, built);

    GameObject& notices = Pin(Node(hud, "Notifications", Vector2(0, 250), Vector2(600, 40)), Top);
    c.NotificationController = &notices.AddComponent<NotificationController>();
    // The pools must be filled before anything asks for a notice, a health popup or a loot bar by
    // its key.
    built.Pools = &notices.AddComponent<ObjectsCacheItem>();
    AddPool(*built.Pools, NotifyHudController::PoolKey, NotifyHudTemplate());
    AddPool(*built.Pools, UiHpHudController::PoolKey, UiHpHudTemplate());
    AddPool(*built.Pools, LootChestProgressBarController::PoolKey, LootProgressBarTemplate());

    // Made after the main panel, so the arrow and the status bar draw over the panel's bars and
    // buttons.
    c.FollowPointer = &EdgeArrow(hud);
    c.FollowStats = &StatusBar(hud);

    // Last under the canvas: the dialogs draw over the HUD and take the touches before it.
    GameObject& dialogs = Node(hud, "OverlayDialogs", Vector2(0.0f), Vector2(1280, 720));
    engine::RectTransform::Of(dialogs).Stretch();
    c.OverlayDialogsController = &dialogs.AddComponent<OverlayDialogsController>();
    DialogPrefabs::BuildVorxResultDialog(*c.OverlayDialogsController);
    return built;
}

}  // namespace game
