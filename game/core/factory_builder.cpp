/*
 * Gives each family type its slot number and lists what is registered by walking _order, so names
 * and keys follow registration order, not slot order. Slot numbers are shared by every builder in
 * the process, so _variants may hold null gaps, while _order holds only created families.
 */
#include "game/core/factory_builder.h"

#include <atomic>

namespace game {

std::size_t FactoryBuilder::NextFamilySlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

void FactoryBuilder::ThrowUnregistered(std::string_view family, std::string_view key) {
    throw engine::KeyNotFoundError(std::string(family) + ": no class is registered under the key \"" +
                                   std::string(key) + "\"");
}

std::vector<std::string> FactoryBuilder::Keys(std::string_view familyName) const {
    for (const auto* family : _order)
        if (family->name == familyName) return family->Keys();
    return {};
}

std::vector<std::string> FactoryBuilder::Families() const {
    std::vector<std::string> names;
    for (const auto* family : _order) names.push_back(family->name);
    return names;
}

std::size_t FactoryBuilder::RowCount() const {
    std::size_t rows = 0;
    for (const auto* family : _order) rows += family->Keys().size();
    return rows;
}

}  // namespace game
