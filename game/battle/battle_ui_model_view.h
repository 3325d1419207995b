#pragma once

#include "game/ui/kit/selection.h"

namespace game {

// The HUD shows its controls exactly while the UI selection holds Main.
class UiState {
public:
    static const UiState* Main() {
        static const UiState main;
        return &main;
    }

private:
    UiState() = default;
};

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
    Selection<const UiState*> UiSelection;
    Selection<const LocationState*> LocationSelection;
};

}  // namespace game
