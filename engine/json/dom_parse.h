#pragma once

#include <simdjson.h>

#include <cstddef>

namespace engine {

// simdjson's DOM parse of bytes readable SIMDJSON_PADDING past `size`, nested at most
// Json::MaxDepth deep, on a parser of the calling thread's own (the save writer parses on its
// worker while the main thread reads content). The root lasts until the thread's next parse.
simdjson::error_code ParseOnThisThread(const char* bytes, std::size_t size, simdjson::dom::element& root);

}  // namespace engine
