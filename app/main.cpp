#include <cstdio>

#include "game/core/factory_manager.h"

int main() {
    game::FactoryManager::Init();
    const auto& factory = game::FactoryManager::Factory();
    std::printf("vorx %s\n", VORX_VERSION);
    for (const auto& family : factory.Families())
        std::printf("%s: %zu\n", family.c_str(), factory.Keys(family).size());
    return 0;
}
