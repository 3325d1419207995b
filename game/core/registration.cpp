#include "game/core/registration.h"

#include "game/core/text.h"

namespace game {

// The families in registration order. Each family's function lives beside its kinds; families
// whose subsystem is not built yet join this list in their place when it lands.
void RegisterAllFamilies(FactoryBuilder& factory) {
    RegisterTexts(factory);
}

}  // namespace game
