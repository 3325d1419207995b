/*
 * Ties the two comparison classes to the keys "lesser" and "equal" in the factory.
 */
#include "game/rules/comprasion.h"

#include "game/core/factory_builder.h"

namespace game {

void RegisterComprasions(FactoryBuilder& factory) {
    factory.AddVariant<IComprasion, LesserComprasion>("lesser");
    factory.AddVariant<IComprasion, EqualComprasion>("equal");
}

}  // namespace game
