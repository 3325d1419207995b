#pragma once

#include <cstddef>
#include <string_view>

#include "engine/json/raw_node.h"

namespace engine {

// How a document is cut to be read on several threads: the bytes of a slice, and of a chunk of
// the scan that finds where slices may be cut.
struct SliceLayout {
    std::size_t sliceBytes;
    std::size_t scanChunkBytes;
};

// Reads a document whose root is an object or an array in slices, parsed and filled at once on
// the shared pool, with the result of reading it whole: the same entries in the same order, a
// repeated key's last value at its first place, and a failure to fill (an integer beyond the
// signed range) that of the slice first in document order. False, and `out` untouched, when the
// text does not read in slices: when it is not JSON (read whole, it gives the error), or has too
// little to cut.
bool ReadInSlices(RawValue& out, std::string_view text, SliceLayout layout);

}  // namespace engine
