#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace engine {

// The outline of a document, in document order: the positions of the brackets that open and
// close the root and the containers directly in it, and of the commas between the root's entries
// and between those containers' entries. Strings are told by their quotes, a backslash escaping
// the byte after it, so that on JSON the outline is exact; on other text it may be anything, and
// whoever reads by it checks what it reads. The text is scanned on the shared pool, in chunks of
// about chunkBytes.
std::vector<std::size_t> ScanOutline(std::string_view text, std::size_t chunkBytes);

}  // namespace engine
