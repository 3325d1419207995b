#include "game/battle/battle_hud.h"

#include <initializer_list>
#include <memory>

#include "engine/localization/localization.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/battle/battle_controller.h"
#include "game/battle/battle_loot_host.h"
#include "game/battle/character_controller.h"
#include "game/battle/chest_use_site.h"
#include "game/ui/dialogs/dialog_prefabs.h"
#include "game/ui/hud/battle_hud_scene.h"
#include "game/ui/hud/battle_ui_controller.h"
#include "game/ui/hud/minimap.h"
#include "game/ui/hud/zone_hud.h"
#include "game/ui/kit/hp_hud.h"
#include "game/ui/kit/objects_cache_manager.h"
#include "game/ui/ui_game_manager.h"

namespace game {

namespace {

// As many as the largest loot container holds.
constexpr int LootScreenCells = 9;

}  // namespace

void AttachBattleHud(BattleController& battle, IUiGameManager& manager) {
    // What the running HUD keeps between the two hooks.
    struct Running {
        BattleHud Hud;
        std::unique_ptr<BattleLootScreenHost> Loot;
        engine::Handle<engine::GameObject> Minimap;
        bool OwnsPools = false;
        engine::Connection Numbers;
        engine::Connection Notices;
        engine::Connection WeaponBroken;
    };
    auto running = std::make_shared<Running>();
    battle.StartHud = [&manager, running](BattleController& host) {
        running->Hud = BuildBattleHud(host.GetWorld(), &manager.Input());
        host.Hud = &running->Hud;
        // The zone's panels speak the game's language.
        for (VorxPanelTerms* panel : std::initializer_list<VorxPanelTerms*>{
                 running->Hud.LifePlayers, running->Hud.ZoneInfo, running->Hud.ZoneNotice})
            if (panel) panel->Localization = &manager.Localization();
        // Laid out for the window's size, which the world camera the popups project through draws in.
        running->Hud.Root->MainCanvas()->FollowScreen(&manager.Input());
        host.HudCanvas = running->Hud.Root->MainCanvas();
        auto& container = running->Hud.Root->Container;
        if (auto* frame = container.MainUiController->Container.MinimapController) {
            container.MiniMapRenderer = &BuildMinimap(host.GetWorld(), engine::RectTransform::Of(frame->GetGameObject()));
            running->Minimap = engine::Handle<engine::GameObject>(container.MiniMapRenderer->GetGameObject());
        }
        // What the use button opens: the loot screen over the HUD, and the location's chests.
        running->Loot = std::make_unique<BattleLootScreenHost>(manager, host);
        if (auto* overlay = running->Hud.Root->Container.OverlayDialogsController)
            DialogPrefabs::BuildLootDialog(*overlay, *running->Loot, LootScreenCells, running->Loot->EquipCellCount());
        if (host.Services().References) AddChestUseSites(host.GetWorld(), host.Location(), *host.Services().References);
        // A game manager that already holds the scene's pools keeps its own.
        ObjectsCacheManager& cache = manager.CacheManager();
        running->OwnsPools = !cache.Find(CacheType::Object);
        if (running->OwnsPools) {
            running->Hud.Pools->FillScreenPool();
            cache.Add(CacheType::Object, *running->Hud.Pools);
        }
        running->Hud.Root->Init(manager, host);
        host.BattleUiSelection().SetItem(&UiState::Main);
        running->Hud.Root->EnableUi(true);
        // Each character's health changes and notices rise from its body as pooled popups on the HUD.
        const auto popup = [&manager, &host](CharacterController& view, const std::string& text, HpHudType type) {
            auto* container = view.Container();
            auto* body = container ? container->Transfrom.Get() : nullptr;
            if (!body || !host.HudCanvas) return;
            UiHpHudController::ShowText(manager, body->GetTransform(), *host.HudCanvas, host.MainCamera(), text, type);
        };
        running->Numbers = host.FloatingNumber.Subscribe(
            [popup](CharacterController& view, double amount, HpHudType type) {
                popup(view, UiHpHudController::AmountText(amount), type);
            });
        running->Notices = host.FloatingNotice.Subscribe(
            [popup, &manager](CharacterController& view, const std::string& term) {
                popup(view, manager.Localization().Translate(term), HpHudType::Notify);
            });
        BattleUiController* root = running->Hud.Root;
        running->WeaponBroken = host.PlayerWeaponBroken.Subscribe([root, &manager] {
            root->FollowNotify(manager.Localization().Translate("notify_weapon_broken"), NotifyHudType::Bad, false);
        });
    };
    battle.DisposeHud = [&manager, running](BattleController& host) {
        BattleUiController* root = running->Hud.Root;
        if (!root) return;
        running->Numbers.Disconnect();
        running->Notices.Disconnect();
        running->WeaponBroken.Disconnect();
        root->Dispose();
        if (running->OwnsPools) manager.CacheManager().Remove(CacheType::Object);
        host.HudCanvas = nullptr;
        host.Hud = nullptr;
        host.GetWorld().Destroy(root->GetGameObject());
        if (auto* minimap = running->Minimap.Get()) host.GetWorld().Destroy(*minimap);
        // The loot screen goes with the HUD's objects at the end of the frame: its host stays
        // until the next battle's HUD replaces it.
        auto loot = std::move(running->Loot);
        *running = Running{};
        running->Loot = std::move(loot);
    };
}

}  // namespace game
