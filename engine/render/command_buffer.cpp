/*
 * Records texture copies as plain data and replays them in order on a device. The recording
 * methods only append to the list and touch no device, so mistakes in the use of temporaries show
 * up when Execute runs. Execute is const and keeps its temporaries in a local map, so one
 * recording can run many times.
 */
#include "engine/render/command_buffer.h"

#include <map>

#include "engine/base/errors.h"
#include "engine/render/render_device.h"

namespace engine {

void CommandBuffer::GetTemporaryRT(int id, int width, int height, bool depth, FilterMode filter) {
    _commands.emplace_back(GetTemporary{id, width, height, depth, filter});
}

void CommandBuffer::Blit(RenderTargetIdentifier source, RenderTargetIdentifier destination) {
    _commands.emplace_back(Copy{std::move(source), std::move(destination)});
}

void CommandBuffer::ReleaseTemporaryRT(int id) { _commands.emplace_back(ReleaseTemporary{id}); }

void CommandBuffer::SetGlobalTexture(int id, RenderTargetIdentifier texture) {
    _commands.emplace_back(SetGlobal{id, std::move(texture)});
}

void CommandBuffer::Execute(RenderDevice& device, const std::shared_ptr<RenderTexture>& cameraTarget,
                            Vector2Int cameraSize) const {
    std::map<int, std::shared_ptr<RenderTexture>> temporaries;
    // A null result stands for the screen, which happens when the camera has no target texture.
    // Only a temporary can fail to resolve.
    const auto resolve = [&](const RenderTargetIdentifier& target) -> std::shared_ptr<RenderTexture> {
        switch (target.kind) {
            case RenderTargetIdentifier::Kind::CameraTarget: return cameraTarget;
            case RenderTargetIdentifier::Kind::Texture: return target.texture;
            case RenderTargetIdentifier::Kind::Temporary: break;
        }
        const auto found = temporaries.find(target.id);
        if (found == temporaries.end())
            throw InvalidOperationError("Command buffer " + name + " uses a temporary it did not get");
        return found->second;
    };
    try {
        for (const auto& command : _commands) {
            if (const auto* get = std::get_if<GetTemporary>(&command)) {
                // Each negative dimension is replaced on its own: -1 by 256 on an 800 by 600
                // camera gives 800 by 256.
                const int width = get->width < 0 ? cameraSize.x : get->width;
                const int height = get->height < 0 ? cameraSize.y : get->height;
                // Getting an id that is still held gives the old texture back first, since the map
                // has room for one per id.
                if (auto old = temporaries.find(get->id); old != temporaries.end())
                    device.ReleaseTemporary(old->second);
                temporaries[get->id] = device.GetTemporary(width, height, get->depth, get->filter);
            } else if (const auto* copy = std::get_if<Copy>(&command)) {
                const auto destination = resolve(copy->destination);
                // The screen has no texture to sample, so it cannot be the source of an ordinary
                // blit and takes a device call of its own.
                if (copy->source.kind == RenderTargetIdentifier::Kind::CameraTarget && !cameraTarget)
                    device.CopyScreen(destination);
                else
                    device.Blit(resolve(copy->source), destination);
            } else if (const auto* release = std::get_if<ReleaseTemporary>(&command)) {
                const auto found = temporaries.find(release->id);
                if (found == temporaries.end())
                    throw InvalidOperationError("Command buffer " + name + " releases a temporary it did not get");
                device.ReleaseTemporary(found->second);
                // Once erased, a later use of the id throws, and the clean-up below does not
                // release it again.
                temporaries.erase(found);
            } else if (const auto* global = std::get_if<SetGlobal>(&command)) {
                device.SetGlobalTexture(global->id, resolve(global->texture));
            }
        }
    } catch (...) {
        // Temporaries still held go back to the device before the error travels on.
        for (auto& [id, texture] : temporaries)
            device.ReleaseTemporary(texture);
        throw;
    }
    // This check stands outside the try block, so its own throw does not reach the handler and
    // release the textures twice. By now all the commands have run.
    if (!temporaries.empty()) {
        for (auto& [id, texture] : temporaries)
            device.ReleaseTemporary(texture);
        throw InvalidOperationError("Command buffer " + name + " leaves a temporary unreleased");
    }
}

}  // namespace engine
