#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace engine {
class Mesh;
class RenderDevice;
class RenderTexture;
class SkinnedMeshRenderer;
class Texture;
}  // namespace engine

namespace game {

struct CharacterGenerationBodypart {
    std::shared_ptr<engine::Mesh> BodypartMesh;
    std::shared_ptr<engine::Texture> BodypartTexture2D;
    std::shared_ptr<engine::Texture> BodypartTexture2DMask;  // optional
};

// Where a group's texture lands in the body texture.
struct UVClipPosition {
    engine::Vector2 ScaleUV{1.0f, 1.0f};
    engine::Vector2 OfsetUV{0.0f, 0.0f};
};

struct CharacterGenerationBodypartsGroup {
    std::string GroupId;
    UVClipPosition UVClipRect;
    std::vector<CharacterGenerationBodypart> Bodyparts;
};

// The groups in the order head, chest, legs, boots, quick_1, quick_2, quick_3.
struct CharacterGenerationContainerSO {
    static constexpr std::size_t MaxGroups = 7;
    std::vector<CharacterGenerationBodypartsGroup> BodypartsGroups;
};

// Assembles a character's look: per group the chosen part's mesh merged into one skinned mesh, and
// its texture painted into one body texture through the "Hidden/CharacterGenerator" blit. Owns every
// mesh and texture it made until it replaces or disposes them.
class CharacterGenerationController : public engine::Component {
public:
    static constexpr int TextureSize = 512;

    std::shared_ptr<const CharacterGenerationContainerSO> GenerationContainer;

    void Init() {}
    // view: one part index per group (negative: none); the merged mesh takes the bind poses of the
    // first group that shows a part. Painting the texture needs the device inside a frame. A view of
    // the wrong length, a part index past its group or a view that shows nothing throws
    // ArgumentOutOfRangeError and leaves the old body on.
    void GenerateBody(const std::vector<engine::SkinnedMeshRenderer*>& renderers, const std::vector<int>& view,
                      bool combineBodyMesh, bool combineBodyTexture, engine::RenderDevice* device);
    void Dispose();

    void CombineMesh(const std::vector<engine::SkinnedMeshRenderer*>& renderers, const std::vector<int>& view);
    void CombineTexture(const std::vector<engine::SkinnedMeshRenderer*>& renderers, const std::vector<int>& view,
                        int textureSize, engine::Color skinColor, engine::RenderDevice& device);

    std::shared_ptr<engine::Mesh> GeneratedMesh(engine::SkinnedMeshRenderer* renderer) const;
    std::shared_ptr<engine::RenderTexture> GeneratedTexture(engine::SkinnedMeshRenderer* renderer) const;

private:
    const CharacterGenerationBodypart* Part(const std::vector<int>& view, std::size_t group) const;

    std::map<engine::SkinnedMeshRenderer*, std::shared_ptr<engine::Mesh>> _meshes;
    std::map<engine::SkinnedMeshRenderer*, std::shared_ptr<engine::RenderTexture>> _textures;
};

}  // namespace game
