#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/render/resources/texture.h"

namespace engine {

// Render textures lent out for part of a frame (blur chains, screen copies). A released texture is
// lent again to the next request of the same size, depth and filter; one left unused for more than
// IdleFramesKept ended frames is dropped.
class RenderTexturePool {
public:
    static constexpr int IdleFramesKept = 8;

    // A size below 1 throws ArgumentOutOfRangeError.
    std::shared_ptr<RenderTexture> Get(int width, int height, bool depth = true,
                                       FilterMode filter = FilterMode::Bilinear);
    // A texture that is not on loan from this pool (never was, or already released) throws
    // InvalidOperationError: a double release would lend one texture to two users.
    void Release(const std::shared_ptr<RenderTexture>& texture);
    void EndFrame();
    // Drops every texture that is not on loan.
    void ReleaseUnused();

    std::size_t InUseCount() const;
    std::size_t FreeCount() const { return _entries.size() - InUseCount(); }
    std::size_t CreatedCount() const { return _created; }

private:
    struct Entry {
        std::shared_ptr<RenderTexture> texture;
        FilterMode filter = FilterMode::Bilinear;
        bool inUse = false;
        int idleFrames = 0;
    };
    std::vector<Entry> _entries;
    std::size_t _created = 0;
};

}  // namespace engine
