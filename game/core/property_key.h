#pragma once

#include <cstddef>
#include <string>

namespace game {

// A property name resolved once for per-frame reads: every key of the same name shares one small
// number, by which an entity finds its slot without comparing names. Make keys once (statics,
// members), not per read: making one takes a lock.
class PropertyKey {
public:
    explicit PropertyKey(std::string name);

    const std::string& Name() const { return _name; }
    std::size_t Index() const { return _index; }

private:
    std::string _name;
    std::size_t _index;
};

// The transform of a placed entity, which the rules read each frame. For reads once the program
// runs, not from other objects' static construction.
extern const PropertyKey PositionKey;
extern const PropertyKey RotationKey;

}  // namespace game
