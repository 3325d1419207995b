#pragma once

namespace engine {
class Input;
class World;
}  // namespace engine

namespace game {

class VorxBattleUiController;
class ObjectsCacheItem;
class VorxLifePlayersController;
class VorxNotifyEventController;
class VorxZoneInfoController;

// What the battle scene's owner wires further: the HUD root, the pools its widgets draw from (the
// screen-top notices, the HP popups and the progress bars; to be added to the game manager's cache)
// and the zone mode's panels (the developer's spawn counter is not among them).
struct BattleHud {
    // Non-owning: components of the built tree.
    VorxBattleUiController* Root = nullptr;
    ObjectsCacheItem* Pools = nullptr;
    VorxLifePlayersController* LifePlayers = nullptr;
    VorxZoneInfoController* ZoneInfo = nullptr;
    VorxNotifyEventController* ZoneNotice = nullptr;
};

// The battle HUD's object tree, built in code as there is no editor: a 1280x720 canvas holding the
// vignette, the main panel (two health bars, the durability silhouette, slots for the buttons), the
// joystick, the screen-top notices, the edge arrow, the status bar, the zone panel and the overlay
// dialogs on top. The minimap's camera comes with the battle scene. With the input, the touches
// reach the joystick; the buttons take the event system's presses.
BattleHud BuildBattleHud(engine::World& world, engine::Input* input = nullptr);

}  // namespace game
