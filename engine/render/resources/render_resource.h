#pragma once

#include <cstdint>

namespace engine {

// Textures, meshes and materials are plain data that any device can draw. A device keeps its own
// GPU copy keyed by Id() and refreshes it when Version() moves on.
class RenderResource {
public:
    RenderResource();
    RenderResource(const RenderResource&);
    RenderResource& operator=(const RenderResource&);
    virtual ~RenderResource() = default;

    std::uint64_t Id() const { return _id; }
    std::uint64_t Version() const { return _version; }

protected:
    void Touch() { ++_version; }

private:
    std::uint64_t _id;
    std::uint64_t _version = 1;
};

}  // namespace engine
