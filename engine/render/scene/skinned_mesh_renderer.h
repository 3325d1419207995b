#pragma once

#include <memory>
#include <vector>

#include "engine/render/scene/renderer.h"
#include "engine/scene/scene_object.h"

namespace engine {

class GameObject;

// Draws a skinned mesh moved by its bone objects: bone i of the mesh's weights and bind poses is
// Bones()[i]. The palette is taken in the renderer's own space each draw, so the renderer's
// transform places the character and the mesh's bind-pose bounds cull it. A bone that
// is gone holds its vertices at their bind position.
class SkinnedMeshRenderer : public Renderer {
public:
    const std::shared_ptr<Mesh>& SharedMesh() const { return _mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }
    const std::vector<Handle<GameObject>>& Bones() const { return _bones; }
    void SetBones(std::vector<Handle<GameObject>> bones) { _bones = std::move(bones); }

    // Bone world matrix × bind pose, in the renderer's space; one per bind pose.
    std::vector<Matrix4> BonePalette() const;

    Drawn MeshFor(const CameraData& camera) override;

private:
    std::shared_ptr<Mesh> _mesh;
    std::vector<Handle<GameObject>> _bones;
};

}  // namespace engine
