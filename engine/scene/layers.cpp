/*
 * Holds one table of layer names for the whole process and translates between names, indices and
 * bit masks.
 */
#include "engine/scene/layers.h"

#include "engine/base/errors.h"

namespace engine {

std::array<std::string, Layers::Count>& Layers::Names() {
    // Built on first use, so it is ready even for callers that run during static initialisation.
    static std::array<std::string, Count> names = [] {
        std::array<std::string, Count> initial;
        initial[0] = "Default";
        return initial;
    }();
    return names;
}

void Layers::Set(int layer, std::string_view name) {
    if (layer < 0 || layer >= Count) throw ArgumentOutOfRangeError("layer " + std::to_string(layer));
    Names()[static_cast<std::size_t>(layer)] = std::string(name);
}

int Layers::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < Count; ++i)
        if (names[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    static const std::string none;
    if (layer < 0 || layer >= Count) return none;
    return Names()[static_cast<std::size_t>(layer)];
}

std::uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    // The names of layers 0 and 3 give 1 | 8 = 9.
    for (auto name : names)
        if (const int layer = NameToLayer(name); layer >= 0) mask |= 1u << layer;
    return mask;
}

void Layers::Reset() {
    auto& names = Names();
    for (auto& n : names) n.clear();
    names[0] = "Default";
}

}  // namespace engine
