#pragma once

#include "game/core/factory_builder.h"

namespace game {

// Holds the one process-wide registry. Init fills it with every registration in their fixed
// order; it runs once at start-up, before any content is read.
class FactoryManager {
public:
    static FactoryBuilder& Factory();
    static void Init();
};

}  // namespace game
