/*
 * Gives each thread one simdjson parser, built on its first parse and reused afterwards.
 */
#include "engine/json/dom_parse.h"

#include <new>

#include "engine/json/json.h"

namespace engine {

simdjson::error_code ParseOnThisThread(const char* bytes, std::size_t size, simdjson::dom::element& root) {
    thread_local simdjson::dom::parser parser = [] {
        simdjson::dom::parser p;
        if (p.allocate(1 << 16, Json::MaxDepth)) throw std::bad_alloc();
        return p;
    }();
    // False stops simdjson from copying the input to add padding, so the caller must provide it.
    return parser.parse(bytes, size, false).get(root);
}

}  // namespace engine
