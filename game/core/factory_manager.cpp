/*
 * Keeps one registry, empty until Init swaps in a filled one; a throw while registering leaves the
 * old one in place. References taken from Factory before Init do not survive it.
 */
#include "game/core/factory_manager.h"

#include <memory>

#include "game/core/registration.h"

namespace game {
namespace {

std::unique_ptr<FactoryBuilder>& Holder() {
    static std::unique_ptr<FactoryBuilder> factory = std::make_unique<FactoryBuilder>();
    return factory;
}

}  // namespace

FactoryBuilder& FactoryManager::Factory() { return *Holder(); }

void FactoryManager::Init() {
    auto factory = std::make_unique<FactoryBuilder>();
    RegisterAllFamilies(*factory);
    Holder() = std::move(factory);
}

}  // namespace game
