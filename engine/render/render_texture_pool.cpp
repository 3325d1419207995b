/*
 * Lends render textures from a flat list of entries, searched linearly. Get marks an entry as in
 * use, Release makes it available again, and EndFrame counts how long free entries have waited.
 * The pool keeps its own reference to each texture, lent or free, until the entry is dropped.
 */
#include "engine/render/render_texture_pool.h"

#include <algorithm>
#include <string>

#include "engine/base/errors.h"

namespace engine {

std::shared_ptr<RenderTexture> RenderTexturePool::Get(int width, int height, bool depth, FilterMode filter) {
    if (width < 1 || height < 1)
        throw ArgumentOutOfRangeError("A temporary render texture of " + std::to_string(width) + "x" +
                                      std::to_string(height));
    for (auto& entry : _entries) {
        const auto& t = *entry.texture;
        // Compares the filter recorded at creation, not the texture's current one, which a
        // borrower may have changed.
        if (!entry.inUse && t.Width() == width && t.Height() == height && t.HasDepth() == depth &&
            entry.filter == filter) {
            entry.inUse = true;
            entry.idleFrames = 0;
            // The last user may have changed how it samples.
            entry.texture->SetFilter(filter);
            entry.texture->SetWrap(TextureWrapMode::Clamp);
            return entry.texture;
        }
    }
    auto texture = std::make_shared<RenderTexture>(width, height, depth, filter);
    texture->name = "Temporary " + std::to_string(width) + "x" + std::to_string(height);
    _entries.push_back(Entry{texture, filter, true, 0});
    ++_created;
    return texture;
}

void RenderTexturePool::Release(const std::shared_ptr<RenderTexture>& texture) {
    if (!texture)
        throw ArgumentNullError("texture");
    for (auto& entry : _entries)
        if (entry.texture == texture) {
            if (!entry.inUse)
                throw InvalidOperationError("Temporary render texture " + texture->name + " released twice");
            entry.inUse = false;
            // Waiting is counted from the release, not from the loan.
            entry.idleFrames = 0;
            return;
        }
    throw InvalidOperationError("Render texture " + texture->name + " is not a temporary one");
}

void RenderTexturePool::EndFrame() {
    for (auto& entry : _entries)
        if (!entry.inUse)
            ++entry.idleFrames;
    // Textures on loan never age. One released during a frame reaches 1 at that frame's end,
    // survives while the count is at most 8, and is dropped at the ninth EndFrame unless lent
    // again.
    std::erase_if(_entries, [](const Entry& e) { return !e.inUse && e.idleFrames > IdleFramesKept; });
}

void RenderTexturePool::ReleaseUnused() {
    // Only the pool's reference goes; a texture that someone still holds lives on.
    std::erase_if(_entries, [](const Entry& e) { return !e.inUse; });
}

std::size_t RenderTexturePool::InUseCount() const {
    return static_cast<std::size_t>(std::count_if(_entries.begin(), _entries.end(), [](const Entry& e) {
        return e.inUse;
    }));
}

}  // namespace engine
