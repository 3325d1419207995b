#pragma once

namespace engine {
class World;
}

namespace game {

class LobbyController;

// The "Lobby" engine scene: the root object "LobbyController" with the lobby's UI tree, built in
// the world's active scene.
LobbyController& BuildLobbyScene(engine::World& world);

}  // namespace game
