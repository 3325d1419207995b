#include "game/core/property_key.h"

#include <mutex>
#include <unordered_map>

namespace game {
namespace {

// Names get numbers in the order first seen; the numbers index the entities' slot tables, so
// there are as many as distinct key names in the program, a few dozen.
std::size_t IndexOf(const std::string& name) {
    static std::mutex lock;
    static std::unordered_map<std::string, std::size_t> indices;
    const std::scoped_lock guard(lock);
    return indices.try_emplace(name, indices.size()).first->second;
}

}  // namespace

PropertyKey::PropertyKey(std::string name) : _name(std::move(name)), _index(IndexOf(_name)) {}

const PropertyKey PositionKey("position");
const PropertyKey RotationKey("rotation");

}  // namespace game
