#pragma once

#include "game/ui/hud/battle_hud_host.h"
#include "game/ui/kit/selection.h"

namespace game {

class LocationState {
public:
    static const LocationState* AnyLocationState() {
        static const LocationState any;
        return &any;
    }

private:
    LocationState() = default;
};

// The battle's UI selections, fresh for every battle; none selected at first.
class BattleUiModelView {
public:
    game::UiSelection UiSelection;
    Selection<const LocationState*> LocationSelection;
};

}  // namespace game
