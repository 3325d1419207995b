#pragma once

#include <string>

namespace game {

// A random (version 4) UUID in its 36-character lower-case hyphenated form.
std::string NewUuid();

}  // namespace game
