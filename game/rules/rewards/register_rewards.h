/*
 * Declares a single function that works on a caller's FactoryBuilder, taken by reference.
 */
#pragma once

namespace game {

class FactoryBuilder;

void RegisterRewards(FactoryBuilder& factory);

}  // namespace game
