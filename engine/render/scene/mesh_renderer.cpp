/*
 * Looks up the MeshFilter on the same object at each call, so a swapped mesh or a removed filter
 * shows in the next draw or bounds query.
 */
#include "engine/render/scene/mesh_renderer.h"

#include "engine/scene/game_object.h"

namespace engine {

Bounds MeshRenderer::WorldBounds() const {
    const auto* filter = GetGameObject().GetComponent<MeshFilter>();
    const Matrix4 model = GetTransform().LocalToWorldMatrix();
    if (!filter || !filter->SharedMesh())
        return {Vector3(model[3]), Vector3(0.0f)};
    return TransformBounds(filter->SharedMesh()->GetBounds(), model);
}

Renderer::Drawn MeshRenderer::MeshFor(const CameraData&) {
    const auto* filter = GetGameObject().GetComponent<MeshFilter>();
    if (!filter)
        return {};
    // A filter without a mesh gives a null mesh, which draws nothing.
    return {filter->SharedMesh(), GetTransform().LocalToWorldMatrix()};
}

}  // namespace engine
