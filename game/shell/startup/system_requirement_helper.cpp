/*
 * Decides whether the device has enough memory, from a replaceable source.
 */
#include "game/shell/startup/system_requirement_helper.h"

#include "engine/platform/device.h"

namespace game {

SystemRequirementHelper::SystemRequirementHelper(std::function<int()> systemMemoryMB)
    : _systemMemoryMB(std::move(systemMemoryMB)) {
    if (!_systemMemoryMB) _systemMemoryMB = [] { return engine::Device::SystemMemoryMB(); };
}

// Exactly 900 passes and 899 fails; the source is asked anew each time.
bool SystemRequirementHelper::AndroidMemoryValidate() const { return _systemMemoryMB() >= MinMemoryMB; }

}  // namespace game
