/*
 * Declares the single call that enters the requirement types into a factory.
 */
#pragma once

namespace game {

class FactoryBuilder;

void RegisterRequirements(FactoryBuilder& factory);

}  // namespace game
