#pragma once

namespace game {

class FactoryBuilder;

// Every family's registration function, called in the fixed order of the content vocabulary.
void RegisterAllFamilies(FactoryBuilder& factory);

}  // namespace game
