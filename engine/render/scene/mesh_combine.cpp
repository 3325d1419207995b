/*
 * Bakes several meshes into one: each part's vertices are moved by its matrix and appended to
 * shared arrays, and its triangles follow with shifted indices. CombineChildren walks the root's
 * tree with Collect to gather the parts, passes them to CombineMeshes and hands the drawing over
 * to the root's renderer. The source meshes are only read.
 */
#include "engine/render/scene/mesh_combine.h"

#include "engine/render/scene/mesh_renderer.h"
#include "engine/scene/game_object.h"

namespace engine {

std::shared_ptr<Mesh> CombineMeshes(const std::vector<CombineInstance>& parts, bool mergeSubMeshes) {
    // Needs a pass of its own: a part without uvs that comes before one with them must already get
    // its filler, or later entries would slide onto the wrong vertices.
    bool anyNormals = false, anyUVs = false, anyColors = false;
    for (const auto& part : parts)
        if (part.mesh) {
            anyNormals |= !part.mesh->Normals().empty();
            anyUVs |= !part.mesh->UVs().empty();
            anyColors |= !part.mesh->Colors().empty();
        }

    std::vector<Vector3> positions, normals;
    std::vector<Vector2> uvs;
    std::vector<Color> colors;
    std::vector<std::vector<std::uint32_t>> subMeshes;
    for (const auto& part : parts) {
        if (!part.mesh)
            continue;
        const Mesh& mesh = *part.mesh;
        // Taken before this part's vertices are added: after a first part of 4 vertices, index 2
        // of the second becomes 6.
        const auto base = static_cast<std::uint32_t>(positions.size());
        const glm::mat3 linear(part.transform);
        // The inverse transpose keeps normals perpendicular under uneven scale. With x doubled,
        // normal (1, 1, 0) becomes (0.5, 1, 0), still square to the surface direction (1, -1, 0),
        // which became (2, -1, 0).
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
        const bool mirrored = glm::determinant(linear) < 0.0f;

        for (const auto& p : mesh.Vertices())
            positions.push_back(Vector3(part.transform * Vector4(p, 1.0f)));
        // The filler normal points up in the combined mesh's space and is not turned by the part's
        // matrix.
        if (anyNormals) {
            if (mesh.Normals().empty())
                normals.insert(normals.end(), mesh.VertexCount(), Vector3(0, 1, 0));
            for (const auto& n : mesh.Normals()) {
                const Vector3 moved = normalMatrix * n;
                const float length = glm::length(moved);
                normals.push_back(length > 0.0f ? moved / length : moved);
            }
        }
        if (anyUVs) {
            if (mesh.UVs().empty())
                uvs.insert(uvs.end(), mesh.VertexCount(), Vector2(0.0f));
            uvs.insert(uvs.end(), mesh.UVs().begin(), mesh.UVs().end());
        }
        if (anyColors) {
            if (mesh.Colors().empty())
                colors.insert(colors.end(), mesh.VertexCount(), Color{1, 1, 1, 1});
            colors.insert(colors.end(), mesh.Colors().begin(), mesh.Colors().end());
        }

        // Only the chosen sub-mesh's triangles are taken, though all of the part's vertices were
        // copied above; that way its indices need no remapping beyond the base shift.
        const int first = part.subMesh < 0 ? 0 : part.subMesh;
        const int last = part.subMesh < 0 ? mesh.SubMeshCount() - 1 : part.subMesh;
        for (int s = first; s <= last; ++s) {
            if (!mergeSubMeshes || subMeshes.empty())
                subMeshes.emplace_back();
            auto& out = subMeshes.back();
            const auto& indices = mesh.Indices(s);
            // Leftover indices that do not make a whole triangle are dropped. Adding 2 to i,
            // instead of subtracting from the unsigned size, keeps an empty list from
            // underflowing.
            for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
                // A mirror turns the winding over; swapping two corners turns it back.
                out.push_back(base + indices[i]);
                out.push_back(base + indices[mirrored ? i + 2 : i + 1]);
                out.push_back(base + indices[mirrored ? i + 1 : i + 2]);
            }
        }
    }

    auto combined = std::make_shared<Mesh>();
    combined->name = "Combined Mesh";
    combined->SetVertices(std::move(positions));
    combined->SetNormals(std::move(normals));
    combined->SetUVs(std::move(uvs));
    combined->SetColors(std::move(colors));
    combined->SetSubMeshes(std::move(subMeshes));
    return combined;
}

namespace {

// An inactive object ends the walk for its whole subtree, so an inactive root yields nothing
// unless inactive ones are included. A skipped tag leaves out just that object; its children are
// still visited.
void Collect(GameObject& object, const GameObject& root, const Matrix4& rootFromWorld, bool includeInactive,
             std::string_view skipTag, std::vector<CombineInstance>& parts, std::vector<MeshRenderer*>& merged) {
    if (!includeInactive && !object.ActiveInHierarchy())
        return;
    if (&object != &root && (skipTag.empty() || !object.CompareTag(skipTag))) {
        if (auto* filter = object.GetComponent<MeshFilter>(); filter && filter->SharedMesh()) {
            // From the object's space to the world and then into the root's, so the combined mesh
            // keeps following the root when it moves.
            parts.push_back({filter->SharedMesh(), rootFromWorld * object.GetTransform().LocalToWorldMatrix()});
            if (auto* renderer = object.GetComponent<MeshRenderer>())
                merged.push_back(renderer);
        }
    }
    for (Transform* child : object.GetTransform().Children())
        Collect(child->GetGameObject(), root, rootFromWorld, includeInactive, skipTag, parts, merged);
}

}  // namespace

int CombineChildren(GameObject& root, bool includeInactive, std::string_view skipTag) {
    std::vector<CombineInstance> parts;
    std::vector<MeshRenderer*> merged;
    Collect(root, root, root.GetTransform().WorldToLocalMatrix(), includeInactive, skipTag, parts, merged);

    auto* filter = root.GetComponent<MeshFilter>();
    if (!filter)
        filter = &root.AddComponent<MeshFilter>();
    auto* renderer = root.GetComponent<MeshRenderer>();
    if (!renderer)
        renderer = &root.AddComponent<MeshRenderer>();
    // Collect leaves the root out and does not look at whether renderers are enabled, so a second
    // call gathers the children's meshes afresh and replaces the earlier result instead of adding
    // to it.
    filter->SetSharedMesh(CombineMeshes(parts));
    for (auto* part : merged)
        part->SetEnabled(false);
    renderer->SetEnabled(true);
    return static_cast<int>(parts.size());
}

}  // namespace engine
