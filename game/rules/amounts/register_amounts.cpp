/*
 * Ties the type names written in content to the amount classes that implement them. Amounts nested
 * inside composite ones are built as IAmount too, so they draw on the same names, and registration
 * has to come before content that holds amounts is built.
 */
#include "game/rules/amounts/register_amounts.h"

#include "game/core/factory_builder.h"
#include "game/rules/amounts/basic_amounts.h"
#include "game/rules/amounts/character_amounts.h"
#include "game/rules/amounts/composite_amounts.h"
#include "game/rules/amounts/inventory_amounts.h"
#include "game/rules/amounts/random_weight_amount.h"

namespace game {

// These strings belong to the content format: changing one breaks the nodes that use it, while
// renaming a class touches just its line here. A new amount needs its own line before content can
// name it.
void RegisterAmounts(FactoryBuilder& factory) {
    factory.AddVariant<IAmount, SingleAmount>("single");
    factory.AddVariant<IAmount, RangeAmount>("range");
    factory.AddVariant<IAmount, FloatRangeAmount>("float_range");
    factory.AddVariant<IAmount, RandomWeightAmount>("random_weight");
    factory.AddVariant<IAmount, ArgumentAmount>("argument");
    factory.AddVariant<IAmount, ConditionAmount>("condition");
    factory.AddVariant<IAmount, ResourceAmount>("resource");
    factory.AddVariant<IAmount, CriticalAmount>("critical");
    factory.AddVariant<IAmount, SumAmount>("sum");
    factory.AddVariant<IAmount, BuilderContainerWeightAmount>("builder_container_weight");
    factory.AddVariant<IAmount, ExternalAmount>("external");
    factory.AddVariant<IAmount, TsNowAmount>("ts_now");
    factory.AddVariant<IAmount, MultAmount>("mult");
    factory.AddVariant<IAmount, FirstEnterElapsedTimeAmount>("first_enter_elapsed_time");
    factory.AddVariant<IAmount, CharacterStatAmount>("character_stat");
}

}  // namespace game
