#pragma once

#include <filesystem>

namespace engine {

// The checkout the program was built from: the default home of the bundled content and of the
// tests' fixtures. Kept out of every other compile line so that moving the checkout rebuilds one file.
std::filesystem::path SourceTree();

}  // namespace engine
