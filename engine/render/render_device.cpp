/*
 * Runs the shared half of each device call: check the arguments, update the state kept here, then
 * hand over to the backend through the matching On... hook. A failed check throws before any state
 * changes, and the hooks can read the new target, camera and scissor from the getters. Drawing and
 * target calls need an open frame. Global values and keywords do not, and BeginFrame leaves them
 * alone while it resets the rest.
 */
#include "engine/render/render_device.h"

#include <string>

#include "engine/base/errors.h"
#include "engine/render/resources/shader_registry.h"

namespace engine {

namespace {

// Returned by reference so that SetMain and the destructor can write the pointer. It does not own
// the device. Being a function-local static, it is ready even for a call made while other statics
// are being initialised.
RenderDevice*& MainDevice() {
    static RenderDevice* device = nullptr;
    return device;
}

}  // namespace

RenderDevice::~RenderDevice() {
    // Destroying a device that is not the installed one must leave the installed one in place.
    if (MainDevice() == this)
        MainDevice() = nullptr;
}

RenderDevice* RenderDevice::Main() { return MainDevice(); }

void RenderDevice::SetMain(RenderDevice* device) { MainDevice() = device; }

void RenderDevice::RequireFrame(const char* what) const {
    if (!_inFrame)
        throw InvalidOperationError(std::string(what) + " outside of a frame");
}

void RenderDevice::BeginFrame() {
    if (_inFrame)
        throw InvalidOperationError("BeginFrame while a frame is open");
    _inFrame = true;
    // The fields are reset directly, so the hooks for target, camera, scissor and culling do not
    // run. OnBeginFrame is the backend's one notice of the reset.
    _target = nullptr;
    _camera = CameraData{};
    _scissor.reset();
    _invertCulling = false;
    OnBeginFrame();
}

void RenderDevice::EndFrame() {
    RequireFrame("EndFrame");
    // The frame is still open here, so a backend may call frame-bound methods such as ReadPixels
    // from this hook. The temporaries age only afterwards, once the backend has finished with the
    // frame.
    OnEndFrame();
    _inFrame = false;
    ++_frameCount;
    _temporaries.EndFrame();
}

Vector2Int RenderDevice::TargetSize() const {
    return _target ? Vector2Int(_target->Width(), _target->Height()) : ScreenSize();
}

void RenderDevice::SetRenderTarget(std::shared_ptr<RenderTexture> target) {
    RequireFrame("SetRenderTarget");
    _target = std::move(target);
    // A scissor is in the old target's pixels; it means nothing on the new one.
    _scissor.reset();
    // OnSetScissor is not called for the scissor dropped above, so this hook has to stand for both
    // changes.
    OnSetRenderTarget();
}

void RenderDevice::SetCamera(const CameraData& camera) {
    RequireFrame("SetCamera");
    // An unset pixel rect passes. Unlike a scissor or a clear area, a camera rect of zero width or
    // height is refused.
    if (camera.pixelRect && (camera.pixelRect->width <= 0 || camera.pixelRect->height <= 0))
        throw ArgumentOutOfRangeError("Camera pixel rect must have a positive size");
    _camera = camera;
    OnSetCamera();
}

void RenderDevice::Clear(bool color, bool depth, Color value) {
    RequireFrame("Clear");
    // The scissor is not passed along; nullopt tells the backend to clear the whole target even
    // while one is set.
    OnClear(color, depth, value, std::nullopt);
}

void RenderDevice::ClearRect(const RectInt& area, bool color, bool depth, Color value) {
    RequireFrame("ClearRect");
    // A zero size is accepted. The area is handed on as given, without being clipped to the
    // target.
    if (area.width < 0 || area.height < 0)
        throw ArgumentOutOfRangeError("Clear rect must not have a negative size");
    OnClear(color, depth, value, area);
}

void RenderDevice::SetScissor(std::optional<RectInt> rect) {
    RequireFrame("SetScissor");
    // An empty rectangle is valid and differs from nullopt, which turns clipping off.
    if (rect && (rect->width < 0 || rect->height < 0))
        throw ArgumentOutOfRangeError("Scissor rect must not have a negative size");
    _scissor = rect;
    OnSetScissor();
}

void RenderDevice::CheckDraw(const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material,
                             int subMesh, int pass) const {
    // The null checks come first because the range checks below dereference both pointers. Indices
    // count from zero: a mesh with 2 sub-meshes accepts 0 and 1, and throws for 2.
    if (!mesh)
        throw ArgumentNullError("mesh");
    if (!material)
        throw ArgumentNullError("material");
    if (subMesh < 0 || subMesh >= mesh->SubMeshCount())
        throw ArgumentOutOfRangeError("Mesh " + mesh->name + " has no sub-mesh " + std::to_string(subMesh));
    if (pass < 0 || pass >= material->PassCount())
        throw ArgumentOutOfRangeError("Shader " + material->GetShader()->Name() + " has no pass " +
                                      std::to_string(pass));
    mesh->CheckDrawable();
}

void RenderDevice::DrawMesh(const std::shared_ptr<Mesh>& mesh, const Matrix4& model,
                            const std::shared_ptr<Material>& material, int subMesh, int pass) {
    RequireFrame("DrawMesh");
    CheckDraw(mesh, material, subMesh, pass);
    // The empty palette is what marks the draw as unskinned for the backend.
    OnDrawMesh(mesh, model, material, subMesh, pass, {});
}

void RenderDevice::DrawSkinnedMesh(const std::shared_ptr<Mesh>& mesh, const Matrix4& model,
                                   const std::shared_ptr<Material>& material, std::span<const Matrix4> bones,
                                   int subMesh, int pass) {
    RequireFrame("DrawSkinnedMesh");
    CheckDraw(mesh, material, subMesh, pass);
    if (!mesh->IsSkinned())
        throw ArgumentOutOfRangeError("Mesh " + mesh->name + " has no bone weights");
    // With 20 bind poses, a palette of 20 to 32 matrices passes, while 19 or 33 throws. A mesh
    // with more than 32 bind poses cannot pass with any palette.
    if (bones.size() > MaxBones || bones.size() < mesh->BindPoses().size())
        throw ArgumentOutOfRangeError("Mesh " + mesh->name + " needs " + std::to_string(mesh->BindPoses().size()) +
                                      " bones (at most " + std::to_string(MaxBones) + "), the palette has " +
                                      std::to_string(bones.size()));
    // The span only views the caller's matrices, so a backend that keeps the palette beyond this
    // call has to copy it.
    OnDrawMesh(mesh, model, material, subMesh, pass, bones);
}

void RenderDevice::Blit(const std::shared_ptr<Texture>& source, const std::shared_ptr<RenderTexture>& destination) {
    // The material is fetched before the other overload checks for a frame, so a missing blit
    // shader is reported first.
    Blit(source, destination, PlainBlitMaterial(), 0);
}

void RenderDevice::Blit(const std::shared_ptr<Texture>& source, const std::shared_ptr<RenderTexture>& destination,
                        const std::shared_ptr<Material>& material, int pass) {
    RequireFrame("Blit");
    if (!source)
        throw ArgumentNullError("source");
    if (!material)
        throw ArgumentNullError("material");
    // Compares object identity. The source is known to be non-null by now, so a null destination,
    // the screen, never matches.
    if (source == destination)
        throw InvalidOperationError("Blit from a render texture into itself");
    if (pass < 0 || pass >= material->PassCount())
        throw ArgumentOutOfRangeError("Shader " + material->GetShader()->Name() + " has no pass " +
                                      std::to_string(pass));
    OnBlit(source, destination, material, pass);
}

void RenderDevice::SetInvertCulling(bool invert) {
    RequireFrame("SetInvertCulling");
    _invertCulling = invert;
    OnSetInvertCulling();
}

void RenderDevice::CopyScreen(const std::shared_ptr<RenderTexture>& destination) {
    RequireFrame("CopyScreen");
    // Null is refused here, whereas Blit takes a null destination to mean the screen.
    if (!destination)
        throw ArgumentNullError("destination");
    OnCopyScreen(destination);
}

void RenderDevice::DiscardContents(const std::shared_ptr<RenderTexture>& texture) {
    RequireFrame("DiscardContents");
    if (!texture)
        throw ArgumentNullError("texture");
    OnDiscardContents(texture);
}

std::optional<RasterImage> RenderDevice::ReadPixels() {
    RequireFrame("ReadPixels");
    return OnReadPixels();
}

void RenderDevice::SetGlobalFloat(int id, float value) {
    // Stored before the hook runs, so the getters already return the new value inside it. The
    // other global setters keep the same order.
    _globals.Set(id, value);
    OnSetGlobal(id, value);
}

void RenderDevice::SetGlobalColor(int id, Color value) {
    // Colors are kept as vectors, so the same id can also be read through GetGlobalVector;
    // GetGlobalColor converts back.
    _globals.Set(id, ToVector(value));
    OnSetGlobal(id, ToVector(value));
}

void RenderDevice::SetGlobalVector(int id, Vector4 value) {
    _globals.Set(id, value);
    OnSetGlobal(id, value);
}

void RenderDevice::SetGlobalMatrix(int id, const Matrix4& value) {
    _globals.Set(id, value);
    OnSetGlobal(id, value);
}

void RenderDevice::SetGlobalTexture(int id, std::shared_ptr<Texture> texture) {
    // Copied rather than moved, because the hook below still needs the pointer.
    _globals.Set(id, texture);
    OnSetGlobal(id, texture);
}

void RenderDevice::EnableGlobalKeyword(std::string_view keyword) {
    _globalKeywords.Enable(keyword);
    // Runs even when the keyword was already enabled, so a backend may be told of the same state
    // twice.
    OnSetGlobalKeyword(keyword, true);
}

void RenderDevice::DisableGlobalKeyword(std::string_view keyword) {
    _globalKeywords.Disable(keyword);
    OnSetGlobalKeyword(keyword, false);
}

std::optional<Color> RenderDevice::GetGlobalColor(int id) const {
    if (const auto v = _globals.TryGetVector(id))
        return ToColor(*v);
    return std::nullopt;
}

const std::shared_ptr<Material>& RenderDevice::PlainBlitMaterial() {
    // Built on the first plain blit and then kept for the life of the device. If the shader is not
    // found, the member stays null and the next call looks it up again.
    if (!_plainBlit) {
        auto shader = Shader::Find("Hidden/Blit");
        if (!shader)
            throw KeyNotFoundError("Shader Hidden/Blit is missing");
        _plainBlit = std::make_shared<Material>(std::move(shader));
        _plainBlit->name = "Hidden/Blit";
    }
    return _plainBlit;
}

}  // namespace engine
