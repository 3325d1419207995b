/*
 * Merges one batch of a chunk again and destroys batches and chunks through the world their
 * objects live in.
 */
#include "game/location/location_chunk.h"

#include "engine/scene/world.h"
#include "game/location/procedural_helper.h"

namespace game {

void ResourcesChunk::Dispose() {
    if (auto* object = Obj.Get()) object->GetWorld().Destroy(*object);
}

void LocationChunk::CombineResourceChunk(const std::string& id) {
    const auto& batch = *ResourcesChunks.At(id);
    auto& transform = batch.Transform();
    // The batch hangs under no parent while it is merged, so the chunk's own offset stays out of
    // its transform.
    transform.SetParent(nullptr, false);
    ProceduralHelper::CombineMesh(*batch.Obj, false);
    transform.SetParent(&Transform(), false);
    batch.MeshRenderer->SetEnabled(true);
}

void LocationChunk::Dispose() {
    for (const auto& [id, batch] : ResourcesChunks)
        if (auto* filter = batch->MeshFilter.Get()) filter->SetSharedMesh(nullptr);
    if (auto* object = Obj.Get()) object->GetWorld().Destroy(*object);
    GrassMesh.reset();
}

}  // namespace game
