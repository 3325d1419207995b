/*
 * Builds the path anew on each call from the VORX_SOURCE_DIR constant.
 */
#include "engine/base/source_tree.h"

namespace engine {

std::filesystem::path SourceTree() { return VORX_SOURCE_DIR; }

}  // namespace engine
