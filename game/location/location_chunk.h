#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/ordered_map.h"
#include "engine/render/resources/mesh.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_object.h"

namespace game {

// One combined batch of a chunk's gatherable objects or bushes of one id.
struct ResourcesChunk {
    engine::Handle<engine::GameObject> Obj;
    engine::Handle<engine::MeshRenderer> MeshRenderer;
    engine::Handle<engine::MeshFilter> MeshFilter;

    engine::Transform& Transform() const { return Obj->GetTransform(); }
    void Dispose();
};

// One cell of a location's ground grid: its rendered ground, its grass and its batches.
struct LocationChunk {
    engine::Handle<engine::GameObject> Obj;
    std::int32_t X = 0;
    std::int32_t Z = 0;
    // In the unplayable ring round the grid.
    bool IsBorder = false;
    // Playable and touching the ring.
    bool IsFrontier = false;
    engine::OrderedMap<std::shared_ptr<ResourcesChunk>> ResourcesChunks;
    // Null when the chunk has no grass.
    std::shared_ptr<engine::Mesh> GrassMesh;

    engine::Transform& Transform() const { return Obj->GetTransform(); }
    // Merges the batch of the id again, so that objects switched off drop out; an id without a
    // batch is a KeyNotFoundError.
    void CombineResourceChunk(const std::string& id);
    void Dispose();
};

}  // namespace game
