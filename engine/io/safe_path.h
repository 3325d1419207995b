#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

// Resolves a relative path ("Other/tips", "saves/slot1") inside a root folder. Refused with a
// PathEscapeError: an empty or absolute path, a ".." segment, a NUL or backslash, and a result that
// leaves the root through a symbolic link. The path need not exist.
std::filesystem::path ResolveInside(const std::filesystem::path& root, std::string_view relative);

}  // namespace engine
