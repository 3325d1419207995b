/*
 * Builds one body out of the parts a view picks, where the view holds one index per group and a
 * negative index shows nothing. The meshes are joined into a single skinned mesh and the part
 * textures are painted one after another into a single render texture, and all the given renderers
 * share the results. Both steps check the whole view before they change a renderer. The two maps
 * remember which renderer was given which result, so that a later build detaches only what an
 * earlier one attached.
 */
#include "game/battle/presentation/character_generation_controller.h"

#include "engine/base/errors.h"
#include "engine/render/render_device.h"
#include "engine/render/resources/material.h"
#include "engine/render/resources/mesh.h"
#include "engine/render/resources/texture.h"
#include "engine/render/scene/mesh_combine.h"
#include "engine/render/scene/skinned_mesh_renderer.h"

namespace game {

// Reads the view without a bounds check, so callers first make sure it has one entry per group. In
// a group of three parts 2 is the last valid index and 3 throws.
const CharacterGenerationBodypart* CharacterGenerationController::Part(const std::vector<int>& view,
                                                                        std::size_t group) const {
    const int index = view[group];
    // Has to come before the cast below, which would turn -1 into a huge index.
    if (index < 0) return nullptr;
    const auto& g = GenerationContainer->BodypartsGroups[group];
    if (static_cast<std::size_t>(index) >= g.Bodyparts.size())
        throw engine::ArgumentOutOfRangeError("Body part " + std::to_string(index) + " of group " + g.GroupId +
                                              ", which has " + std::to_string(g.Bodyparts.size()));
    return &g.Bodyparts[static_cast<std::size_t>(index)];
}

void CharacterGenerationController::GenerateBody(const std::vector<engine::SkinnedMeshRenderer*>& renderers,
                                                 const std::vector<int>& view, bool combineBodyMesh,
                                                 bool combineBodyTexture, engine::RenderDevice* device) {
    if (combineBodyMesh) CombineMesh(renderers, view);
    if (combineBodyTexture) {
        // The device is needed for painting only, so a caller who wants just the mesh may pass
        // null.
        if (!device) throw engine::ArgumentNullError("device");
        CombineTexture(renderers, view, TextureSize, engine::Color{1, 1, 1, 1}, *device);
    }
}

void CharacterGenerationController::CombineMesh(const std::vector<engine::SkinnedMeshRenderer*>& renderers,
                                                const std::vector<int>& view) {
    if (!GenerationContainer) throw engine::ArgumentNullError("GenerationContainer");
    const auto& groups = GenerationContainer->BodypartsGroups;
    if (view.size() != groups.size())
        throw engine::ArgumentOutOfRangeError("A body view of " + std::to_string(view.size()) + " entries for " +
                                              std::to_string(groups.size()) + " groups");
    // Checked before anything is torn down, so that a bad view leaves the old body on.
    const engine::Mesh* bindSource = nullptr;
    // Also finds the first shown part, whose bind poses will serve the whole body.
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const auto* part = Part(view, g);
        if (!part) continue;
        if (!part->BodypartMesh)
            throw engine::ArgumentNullError("mesh of body part " + std::to_string(view[g]) + " of group " +
                                            groups[g].GroupId);
        if (!bindSource) bindSource = part->BodypartMesh.get();
    }
    if (!bindSource) throw engine::ArgumentOutOfRangeError("A body view that shows no part");

    for (auto* renderer : renderers) {
        // Erase reports whether this renderer carried a generated mesh; one that did not keeps its
        // own until the new mesh is set.
        if (_meshes.erase(renderer) && renderer) renderer->SetSharedMesh(nullptr);
    }
    std::vector<engine::CombineInstance> merge;
    std::vector<engine::BoneWeight> weights;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const auto* part = Part(view, g);
        if (!part) continue;
        const auto& m = *part->BodypartMesh;
        // The identity matrix joins the vertices as they stand, so the parts must already be
        // modelled in one common space.
        merge.push_back({part->BodypartMesh, engine::Matrix4(1.0f), -1});
        // Weights are matched to merged vertices by position: after a part of 100 vertices, the
        // next part's weights start at 100. A part without a full set gets default weights, or
        // those of all later parts would shift onto the wrong vertices.
        if (m.BoneWeights().size() == m.VertexCount())
            weights.insert(weights.end(), m.BoneWeights().begin(), m.BoneWeights().end());
        else
            weights.insert(weights.end(), m.VertexCount(), engine::BoneWeight{});
    }
    auto mesh = engine::CombineMeshes(merge);
    mesh->name = "GeneratedBody";
    mesh->SetBoneWeights(std::move(weights));
    // Bone indices are copied unshifted and only one set of bind poses is kept, so all parts must
    // be skinned to the same bones in the same order.
    mesh->SetBindPoses(bindSource->BindPoses());
    mesh->RecalculateBounds();
    for (auto* renderer : renderers) {
        if (!renderer) continue;
        renderer->SetSharedMesh(mesh);
        _meshes[renderer] = mesh;
    }
}

void CharacterGenerationController::CombineTexture(const std::vector<engine::SkinnedMeshRenderer*>& renderers,
                                                   const std::vector<int>& view, int textureSize,
                                                   engine::Color skinColor, engine::RenderDevice& device) {
    if (!GenerationContainer) throw engine::ArgumentNullError("GenerationContainer");
    const auto& groups = GenerationContainer->BodypartsGroups;
    if (view.size() != groups.size())
        throw engine::ArgumentOutOfRangeError("A body view of " + std::to_string(view.size()) + " entries for " +
                                              std::to_string(groups.size()) + " groups");
    // Called only for its exception: a bad index must stop the work before any texture is touched.
    for (std::size_t g = 0; g < groups.size(); ++g) Part(view, g);
    auto shader = engine::Shader::Find("Hidden/CharacterGenerator");
    if (!shader) throw engine::KeyNotFoundError("Shader Hidden/CharacterGenerator is missing");

    auto target = std::make_shared<engine::RenderTexture>(textureSize, textureSize, false);
    target->name = "GeneratedBodyTexture";
    auto material = std::make_shared<engine::Material>(std::move(shader));
    // A new render texture holds whatever the driver left there; the passes paint over black.
    device.Blit(engine::Texture2D::Solid(engine::Color{0, 0, 0, 1}), target);
    for (auto* renderer : renderers) {
        // Skips renderers that carry no texture of ours, and a renderer listed twice the second
        // time.
        if (!renderer || !_textures.erase(renderer)) continue;
        if (auto own = renderer->GetMaterial()) own->SetTexture("_MainTex", nullptr);
    }
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const auto* part = Part(view, g);
        if (!part) continue;
        material->SetTexture("_BodyPart", part->BodypartTexture2D);
        // The rectangle belongs to the group, so whichever of its parts is chosen uses the same
        // offset and scale.
        material->SetTextureOffset("_BodyPart", groups[g].UVClipRect.OfsetUV);
        material->SetTextureScale("_BodyPart", groups[g].UVClipRect.ScaleUV);
        material->SetColor("_SkinColor", skinColor);
        material->SetTexture("_BodyPartMask", part->BodypartTexture2DMask);
        // Each pass paints over what the ones before it left.
        auto temporary = device.GetTemporary(textureSize, textureSize, false);
        // A pass cannot read the texture it is writing, so the part is painted into a temporary
        // that takes the picture so far as its source, and the result is copied back.
        device.Blit(target, temporary, material, 0);
        // The copy that follows overwrites the whole target, so its old contents need not be kept.
        device.DiscardContents(target);
        device.Blit(temporary, target);
        device.ReleaseTemporary(temporary);
    }
    for (auto* renderer : renderers) {
        if (!renderer) continue;
        if (auto own = renderer->GetMaterial()) own->SetTexture("_MainTex", target);
        // Recorded even when the renderer has no material to show the texture.
        _textures[renderer] = target;
    }
}

// Lets go of the records only and does not touch the renderers. A later build no longer recognises
// their old results, and simply sets new ones over them.
void CharacterGenerationController::Dispose() {
    _meshes.clear();
    _textures.clear();
}

// Null for a renderer that has been given no mesh since the last Dispose.
std::shared_ptr<engine::Mesh> CharacterGenerationController::GeneratedMesh(engine::SkinnedMeshRenderer* r) const {
    const auto it = _meshes.find(r);
    return it == _meshes.end() ? nullptr : it->second;
}

std::shared_ptr<engine::RenderTexture> CharacterGenerationController::GeneratedTexture(
    engine::SkinnedMeshRenderer* r) const {
    const auto it = _textures.find(r);
    return it == _textures.end() ? nullptr : it->second;
}

}  // namespace game
