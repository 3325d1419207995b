#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/base/math.h"
#include "engine/render/resources/texture.h"

namespace engine {

class RenderDevice;

// What a command buffer copies from or to: the camera's own target (the screen too), a temporary
// texture it got by id, or a texture of the caller's.
struct RenderTargetIdentifier {
    enum class Kind { CameraTarget, Temporary, Texture };
    Kind kind = Kind::CameraTarget;
    int id = 0;
    std::shared_ptr<RenderTexture> texture;

    static RenderTargetIdentifier CameraTarget() { return {}; }
    static RenderTargetIdentifier Temporary(int id) { return {Kind::Temporary, id, nullptr}; }
    static RenderTargetIdentifier Texture(std::shared_ptr<RenderTexture> texture) {
        return {Kind::Texture, 0, std::move(texture)};
    }
};

// A recorded list of copies that a camera runs at one point of its render.
class CommandBuffer {
public:
    std::string name;

    // A width or height of -1: the camera's pixel size.
    void GetTemporaryRT(int id, int width, int height, bool depth, FilterMode filter);
    void Blit(RenderTargetIdentifier source, RenderTargetIdentifier destination);
    void ReleaseTemporaryRT(int id);
    void SetGlobalTexture(int id, RenderTargetIdentifier texture);
    void Clear() { _commands.clear(); }
    std::size_t Count() const { return _commands.size(); }

    // On the device, for a camera of that target (null: the screen) and pixel size. A temporary
    // that is used before it is got, or never released, throws InvalidOperationError.
    void Execute(RenderDevice& device, const std::shared_ptr<RenderTexture>& cameraTarget, Vector2Int cameraSize) const;

private:
    struct GetTemporary {
        int id, width, height;
        bool depth;
        FilterMode filter;
    };
    struct Copy {
        RenderTargetIdentifier source, destination;
    };
    struct ReleaseTemporary {
        int id;
    };
    struct SetGlobal {
        int id;
        RenderTargetIdentifier texture;
    };
    std::vector<std::variant<GetTemporary, Copy, ReleaseTemporary, SetGlobal>> _commands;
};

}  // namespace engine
