/*
 * Declares the registration of furniture descriptions and pieces with the factory.
 */
#pragma once

namespace game {

class FactoryBuilder;

void RegisterBuildings(FactoryBuilder& factory);

}  // namespace game
