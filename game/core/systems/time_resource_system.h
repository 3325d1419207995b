#pragma once

#include <memory>
#include <utility>

#include "game/core/system.h"

namespace game {

// What the time-resource system needs: the character brings its time-driven stats up to a clock
// time with ServerUpdate(seconds); the player gives its own clock time with TimeNow().
template <class C, class P>
concept TimeResourceSystemItems = requires(C& character, const P& player) {
    character.ServerUpdate(player.TimeNow());
};

// "time_resource": every tick, each registered character's time-driven stats catch up with the
// player's clock time.
template <class Character, class PlayerModel>
    requires TimeResourceSystemItems<Character, PlayerModel>
class TimeResourceSystem : public System<Character> {
public:
    static constexpr const char* SystemId = "time_resource";

    explicit TimeResourceSystem(std::shared_ptr<PlayerModel> player)
        : System<Character>(SystemId), _player(std::move(player)) {}

protected:
    void UpdateItem(Character& character, double) override { character.ServerUpdate(_player->TimeNow()); }

private:
    std::shared_ptr<PlayerModel> _player;
};

}  // namespace game
