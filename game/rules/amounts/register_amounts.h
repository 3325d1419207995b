/*
 * Declares the one call that adds the amount types to a factory.
 */
#pragma once

namespace game {

class FactoryBuilder;

void RegisterAmounts(FactoryBuilder& factory);

}  // namespace game
