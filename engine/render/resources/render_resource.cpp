#include "engine/render/resources/render_resource.h"

#include <atomic>

namespace engine {

namespace {

std::uint64_t NextId() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

RenderResource::RenderResource() : _id(NextId()) {}

// A copy is a new resource with its own GPU copy.
RenderResource::RenderResource(const RenderResource&) : _id(NextId()) {}

RenderResource& RenderResource::operator=(const RenderResource&) {
    Touch();
    return *this;
}

}  // namespace engine
