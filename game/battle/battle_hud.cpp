#include "game/battle/battle_hud.h"

#include <initializer_list>
#include <memory>

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "game/battle/battle_controller.h"
#include "game/battle/character_controller.h"
#include "game/ui/hud/battle_hud_scene.h"
#include "game/ui/hud/battle_ui_controller.h"
#include "game/ui/hud/zone_hud.h"
#include "game/ui/kit/hp_hud.h"
#include "game/ui/kit/objects_cache_manager.h"
#include "game/ui/ui_game_manager.h"

namespace game {

void AttachBattleHud(BattleController& battle, IUiGameManager& manager) {
    // What the running HUD keeps between the two hooks.
    struct Running {
        BattleHud Hud;
        bool OwnsPools = false;
        engine::Connection Numbers;
    };
    auto running = std::make_shared<Running>();
    battle.StartHud = [&manager, running](BattleController& host) {
        running->Hud = BuildBattleHud(host.GetWorld());
        host.Hud = &running->Hud;
        // The zone's panels speak the game's language.
        for (VorxPanelTerms* panel : std::initializer_list<VorxPanelTerms*>{
                 running->Hud.LifePlayers, running->Hud.ZoneInfo, running->Hud.ZoneNotice})
            if (panel) panel->Localization = &manager.Localization();
        // Laid out for the window's size, which the world camera the popups project through draws in.
        running->Hud.Root->MainCanvas()->FollowScreen(&manager.Input());
        host.HudCanvas = running->Hud.Root->MainCanvas();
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
        // Each character's health changes rise from its body as pooled numbers on the HUD.
        running->Numbers = host.FloatingNumber.Subscribe([&manager, &host](CharacterController& view, double amount,
                                                                           HpHudType type) {
            auto* container = view.Container();
            auto* body = container ? container->Transfrom.Get() : nullptr;
            if (!body || !host.HudCanvas) return;
            UiHpHudController::ShowAmount(manager, body->GetTransform(), *host.HudCanvas, host.MainCamera(), amount,
                                          type);
        });
    };
    battle.DisposeHud = [&manager, running](BattleController& host) {
        BattleUiController* root = running->Hud.Root;
        if (!root) return;
        running->Numbers.Disconnect();
        root->Dispose();
        if (running->OwnsPools) manager.CacheManager().Remove(CacheType::Object);
        host.HudCanvas = nullptr;
        host.Hud = nullptr;
        host.GetWorld().Destroy(root->GetGameObject());
        *running = Running{};
    };
}

}  // namespace game
