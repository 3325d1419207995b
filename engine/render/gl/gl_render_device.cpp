/*
 * Carries out the render device's operations with OpenGL. Textures and meshes get GPU copies on
 * first use, found by id and renewed when their version changes; the copies hold only weak
 * references and are freed at the end of a frame once the owner is gone. Draw is where mesh,
 * program, pass state and uniform values meet, and both mesh draws and blits go through it. GL
 * state is global, so operations that change the target, viewport or scissor for their own ends
 * put the current ones back.
 */
#include "engine/render/gl/gl_render_device.h"

#include <epoxy/gl.h>

#include <cstring>
#include <string>

#include <glm/gtc/type_ptr.hpp>

#include "engine/base/errors.h"
#include "engine/base/log.h"

namespace engine {

namespace {

// The vertex upload depends on this order and size. A plain vertex takes 48 bytes and a skinned
// one 80.
constexpr int FloatsPerVertex = 12;  // position 3, normal 3, uv 2, colour 4
constexpr int SkinFloats = 8;        // then, on skinned meshes, four bone indices and four weights

GLenum ToGl(BlendFactor factor) {
    switch (factor) {
        case BlendFactor::Zero: return GL_ZERO;
        case BlendFactor::One: return GL_ONE;
        case BlendFactor::SrcColor: return GL_SRC_COLOR;
        case BlendFactor::OneMinusSrcColor: return GL_ONE_MINUS_SRC_COLOR;
        case BlendFactor::SrcAlpha: return GL_SRC_ALPHA;
        case BlendFactor::OneMinusSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
        case BlendFactor::DstColor: return GL_DST_COLOR;
        case BlendFactor::OneMinusDstColor: return GL_ONE_MINUS_DST_COLOR;
        case BlendFactor::DstAlpha: return GL_DST_ALPHA;
        case BlendFactor::OneMinusDstAlpha: return GL_ONE_MINUS_DST_ALPHA;
    }
    // Reached only by a value that no case names.
    return GL_ONE;
}

GLenum ToGl(CompareFunction function) {
    switch (function) {
        case CompareFunction::Never: return GL_NEVER;
        case CompareFunction::Less: return GL_LESS;
        case CompareFunction::Equal: return GL_EQUAL;
        case CompareFunction::LEqual: return GL_LEQUAL;
        case CompareFunction::Greater: return GL_GREATER;
        case CompareFunction::NotEqual: return GL_NOTEQUAL;
        case CompareFunction::GEqual: return GL_GEQUAL;
        case CompareFunction::Always: return GL_ALWAYS;
    }
    return GL_LEQUAL;
}

// Acts on the texture bound to the active unit, so the caller binds it first. The minifying filter
// must be one without mipmaps: only level 0 is uploaded, and a mipmap filter would make the
// texture incomplete.
void SetSampling(const Texture& texture) {
    const GLint filter = texture.Filter() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = texture.Wrap() == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

}  // namespace

// The window comes first because the GL version can only be asked of a current context.
// epoxy_gl_version gives ten times the major version plus the minor, so 33 means 3.3 and 46 is
// printed as 4.6.
std::unique_ptr<GlRenderDevice> GlRenderDevice::Create(const WindowSettings& settings) {
    auto window = std::make_unique<SdlWindow>(settings);
    const int version = epoxy_gl_version();
    if (version < 33)
        throw InvalidOperationError("OpenGL 3.3 is needed, the driver offers " + std::to_string(version / 10) + "." +
                                    std::to_string(version % 10));
    return std::make_unique<GlRenderDevice>(std::move(window), settings.vsync);
}

GlRenderDevice::GlRenderDevice(std::unique_ptr<SdlWindow> window, bool vsync) : _window(std::move(window)) {
    if (!_window)
        throw ArgumentNullError("window");
    _screenSize = _window->DrawableSize();
    SetVSync(vsync);
    Log::Info(std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

    // Stands in for any sampler whose property has no texture, so shaders can sample without a
    // test.
    _white = Texture2D::Solid(Color{1, 1, 1, 1});
    _fullScreenQuad = std::make_shared<Mesh>();
    _fullScreenQuad->name = "FullScreenQuad";
    // The corners are already in clip space, since OnBlit draws the quad with identity matrices.
    // The uvs put (0, 0) at the bottom left, the same way up as uploaded images.
    _fullScreenQuad->SetVertices({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
    _fullScreenQuad->SetUVs({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    _fullScreenQuad->SetIndices({0, 1, 2, 0, 2, 3});
}

// The GL objects are deleted in the body because the window is a member and still exists here. GL
// ignores the name 0, so textures without a framebuffer or depth buffer need no test.
GlRenderDevice::~GlRenderDevice() {
    for (auto& [id, t] : _textures) {
        glDeleteTextures(1, &t.texture);
        glDeleteFramebuffers(1, &t.framebuffer);
        glDeleteRenderbuffers(1, &t.depth);
    }
    for (auto& [id, m] : _meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vertexBuffer);
        glDeleteBuffers(1, &m.indexBuffer);
    }
    // Cleared here by hand rather than left to the order in which members are destroyed.
    _programs.Clear();
}

void GlRenderDevice::SetVSync(bool enabled) {
    // Keeps what was asked for, even if the driver then refuses it.
    _vsync = enabled;
    if (!_window->SetVSync(enabled))
        Log::Info(std::string("The driver cannot turn vsync ") + (enabled ? "on" : "off"));
}

void GlRenderDevice::OnBeginFrame() {
    const auto size = _window->DrawableSize();
    // A window with no area, for instance a minimised one, keeps the last real size, so nothing is
    // resized to zero. The new size is stored before the event goes out, so handlers run with the
    // device already updated.
    if (size != _screenSize && size.x > 0 && size.y > 0) {
        _screenSize = size;
        Resized.Raise(size);
    }
    BindTarget(nullptr);
    ApplyViewport();
    ApplyScissor();
}

// The swap comes before the clean-up, and the error check comes last so that it also covers the
// calls made by both.
void GlRenderDevice::OnEndFrame() {
    BindTarget(nullptr);
    _window->Swap();
    FreeUnused();
    ReportErrors();
}

void GlRenderDevice::OnSetRenderTarget() {
    BindTarget(RenderTarget());
    ApplyViewport();
    ApplyScissor();
}

// Only the viewport depends on the camera right away; its matrices are read at each draw.
void GlRenderDevice::OnSetCamera() { ApplyViewport(); }

void GlRenderDevice::OnClear(bool color, bool depth, Color value, const std::optional<RectInt>& area) {
    // glClear ignores the viewport but obeys the scissor, so an area is cleared by way of the
    // scissor box, and a full clear has to switch off whatever scissor is set.
    if (area) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(area->x, area->y, area->width, area->height);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    GLbitfield mask = 0;
    if (color) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(value.r, value.g, value.b, value.a);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (depth) {
        // Clearing obeys the write masks as well. A preceding pass without depth writes leaves
        // this mask off, and the depth clear would then do nothing.
        glDepthMask(GL_TRUE);
        glClearDepth(1.0);
        // The stencil holds per-frame masks drawn with the depth, so it clears with it.
        glStencilMask(0xFF);
        glClearStencil(0);
        mask |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    }
    if (mask)
        glClear(mask);
    // Puts back the scissor that the clear replaced.
    ApplyScissor();
}

void GlRenderDevice::OnSetScissor() { ApplyScissor(); }

void GlRenderDevice::OnDrawMesh(const std::shared_ptr<Mesh>& mesh, const Matrix4& model,
                                const std::shared_ptr<Material>& material, int subMesh, int pass,
                                std::span<const Matrix4> bones) {
    // The mesh is uploaded before Draw starts; Draw itself takes care of the textures. Null
    // overrides leave the values to the material and the globals.
    Draw(Upload(mesh), subMesh, *material, pass, model, Camera(), nullptr, bones);
}

void GlRenderDevice::OnBlit(const std::shared_ptr<Texture>& source, const std::shared_ptr<RenderTexture>& destination,
                            const std::shared_ptr<Material>& material, int pass) {
    // The name is looked up once and the id kept for later blits.
    static const int mainTex = Shader::PropertyToID("_MainTex");
    ShaderValues overrides;
    // The source goes in as an override, which wins over the material's own _MainTex and leaves
    // the material unchanged.
    overrides.Set(mainTex, source);
    Upload(source);

    BindTarget(destination);
    const Vector2Int size = destination ? Vector2Int(destination->Width(), destination->Height()) : _screenSize;
    // A blit covers the whole destination, whatever pixel rectangle the camera has or scissor is
    // set. For a null destination that is the whole screen.
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_SCISSOR_TEST);
    // A default CameraData has identity matrices, so the quad's corners reach clip space unchanged
    // and fill the viewport.
    Draw(Upload(_fullScreenQuad), 0, *material, pass, Matrix4(1.0f), CameraData{}, &overrides);

    // Later draws expect the current target, viewport and scissor, all three of which the blit
    // replaced.
    BindTarget(RenderTarget());
    ApplyViewport();
    ApplyScissor();
}

void GlRenderDevice::OnCopyScreen(const std::shared_ptr<RenderTexture>& destination) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, Upload(std::static_pointer_cast<Texture>(destination)).framebuffer);
    // The scissor also clips framebuffer copies and would cut the picture.
    glDisable(GL_SCISSOR_TEST);
    // Source and destination may differ in size; the copy is then scaled with the destination's
    // own filter. Only colour is copied.
    glBlitFramebuffer(0, 0, _screenSize.x, _screenSize.y, 0, 0, destination->Width(), destination->Height(),
                      GL_COLOR_BUFFER_BIT, destination->Filter() == FilterMode::Point ? GL_NEAREST : GL_LINEAR);
    BindTarget(RenderTarget());
    ApplyViewport();
    ApplyScissor();
}

// Reads the current target, or the back buffer when there is none, as RGBA with the top row first.
std::optional<RasterImage> GlRenderDevice::OnReadPixels() {
    const Vector2Int size = TargetSize();
    RasterImage image(size.x, size.y);
    const std::size_t row = static_cast<std::size_t>(size.x) * 4;
    std::vector<std::uint8_t> bottomUp(row * size.y);
    // Without padding, rows lie exactly width * 4 bytes apart, as the copy below assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (!RenderTarget())
        glReadBuffer(GL_BACK);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL returns the bottom row first. With a height of 3, image row 0 is taken from row 2 of the
    // read and row 2 from row 0.
    for (int y = 0; y < size.y; ++y)
        std::memcpy(&image.pixels[row * y], &bottomUp[row * (size.y - 1 - y)], row);
    // Blending leaves partial alpha in the back buffer, but what the screen shows is opaque.
    if (!RenderTarget())
        for (std::size_t i = 3; i < image.pixels.size(); i += 4)
            image.pixels[i] = 255;
    return image;
}

// Returns the GPU copy, doing work only when the version differs, so it can be called before every
// use. When it does upload, it leaves the texture bound on unit 0, replacing what was there.
GlRenderDevice::GlTexture& GlRenderDevice::Upload(const std::shared_ptr<Texture>& texture) {
    auto& gl = _textures[texture->Id()];
    if (gl.version == texture->Version())
        return gl;
    // The entry must not keep the texture alive: FreeUnused relies on this reference expiring.
    gl.owner = texture;
    if (!gl.texture)
        glGenTextures(1, &gl.texture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, gl.texture);
    if (auto* pixels = dynamic_cast<const Texture2D*>(texture.get())) {
        // Rows go up bottom first so that uv (0, 0) is the image's bottom-left corner.
        const auto& image = pixels->GetImage();
        const std::size_t row = static_cast<std::size_t>(image.width) * 4;
        std::vector<std::uint8_t> bottomUp(image.pixels.size());
        // Flips the rows: in an image 4 high, row 0 of the upload comes from row 3.
        for (int y = 0; y < image.height; ++y)
            std::memcpy(&bottomUp[row * y], &image.pixels[row * (image.height - 1 - y)], row);
        // Tells GL that rows are tightly packed, as they are in bottomUp.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     bottomUp.data());
    } else if (auto* target = dynamic_cast<const RenderTexture*>(texture.get())) {
        // Storage and framebuffer are made once; a later version only renews the sampling state. A
        // render texture therefore has to keep its size and its choice of depth for life.
        if (!gl.framebuffer) {
            // An upload can happen while another target is being drawn to, so the binding is saved
            // here and restored after the set-up.
            GLint previous = 0;
            glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target->Width(), target->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         nullptr);
            glGenFramebuffers(1, &gl.framebuffer);
            glBindFramebuffer(GL_FRAMEBUFFER, gl.framebuffer);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gl.texture, 0);
            if (target->HasDepth()) {
                glGenRenderbuffers(1, &gl.depth);
                glBindRenderbuffer(GL_RENDERBUFFER, gl.depth);
                // Depth and stencil share one buffer, so a target with depth can also serve passes
                // that use the stencil.
                glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, target->Width(), target->Height());
                glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, gl.depth);
            }
            const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
            // Restored before the status is tested, so that the exception also leaves the previous
            // framebuffer bound.
            glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
            if (status != GL_FRAMEBUFFER_COMPLETE)
                throw InvalidOperationError("Render texture " + target->name + " is incomplete (" +
                                            std::to_string(status) + ")");
        }
    }
    // The texture is still bound from above, as SetSampling needs.
    SetSampling(*texture);
    gl.version = texture->Version();
    return gl;
}

// Packs the mesh's separate lists into one interleaved vertex buffer and joins its submeshes in
// one index buffer. An optional list must be empty or have an entry for each position, since the
// loop reads it by the same index.
GlRenderDevice::GlMesh& GlRenderDevice::Upload(const std::shared_ptr<Mesh>& mesh) {
    auto& gl = _meshes[mesh->Id()];
    if (gl.version == mesh->Version())
        return gl;
    gl.owner = mesh;
    if (!gl.vao) {
        glGenVertexArrays(1, &gl.vao);
        glGenBuffers(1, &gl.vertexBuffer);
        glGenBuffers(1, &gl.indexBuffer);
    }
    const auto& positions = mesh->Vertices();
    const auto& normals = mesh->Normals();
    const auto& uvs = mesh->UVs();
    const auto& colors = mesh->Colors();
    gl.hasNormals = !normals.empty();
    gl.hasUVs = !uvs.empty();
    gl.hasColors = !colors.empty();
    gl.hasSkin = mesh->IsSkinned();
    const int floats = FloatsPerVertex + (gl.hasSkin ? SkinFloats : 0);

    // Attributes the mesh lacks still take up their room, as zeros, which keeps the offsets the
    // same for every mesh. Their arrays are disabled below, so the zeros are not read.
    std::vector<float> vertices(positions.size() * static_cast<std::size_t>(floats), 0.0f);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        float* v = &vertices[i * static_cast<std::size_t>(floats)];
        v[0] = positions[i].x, v[1] = positions[i].y, v[2] = positions[i].z;
        if (gl.hasNormals)
            v[3] = normals[i].x, v[4] = normals[i].y, v[5] = normals[i].z;
        if (gl.hasUVs)
            v[6] = uvs[i].x, v[7] = uvs[i].y;
        if (gl.hasColors)
            v[8] = colors[i].r, v[9] = colors[i].g, v[10] = colors[i].b, v[11] = colors[i].a;
        if (gl.hasSkin)
            for (std::size_t k = 0; k < 4; ++k) {
                // Bone indices are stored as floats, so all attributes share one component type.
                v[FloatsPerVertex + k] = static_cast<float>(mesh->BoneWeights()[i].bone[k]);
                v[FloatsPerVertex + 4 + k] = mesh->BoneWeights()[i].weight[k];
            }
    }
    std::vector<std::uint32_t> indices;
    gl.subMeshes.clear();
    for (int s = 0; s < mesh->SubMeshCount(); ++s) {
        const auto& list = mesh->Indices(s);
        // Records where each submesh starts and how many indices it has. Lists of 6 and 3 indices
        // become (0, 6) and (6, 3).
        gl.subMeshes.emplace_back(indices.size(), list.size());
        indices.insert(indices.end(), list.begin(), list.end());
    }

    // The vertex array remembers the index buffer and the attribute pointers, so it must be bound
    // before either is set.
    glBindVertexArray(gl.vao);
    const GLenum usage = mesh->IsDynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    const std::size_t vertexBytes = vertices.size() * sizeof(float);
    const std::size_t indexBytes = indices.size() * sizeof(std::uint32_t);
    glBindBuffer(GL_ARRAY_BUFFER, gl.vertexBuffer);
    // A dynamic mesh that still fits is updated in place instead of reallocated.
    if (mesh->IsDynamic() && vertexBytes <= gl.vertexBytes && vertexBytes > 0) {
        // The stored size stays as it is, since it means the room allocated rather than the bytes
        // in use. A buffer of 4800 bytes that receives 960 can still take 4800 next time.
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), vertices.data());
    } else {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), vertices.data(), usage);
        gl.vertexBytes = vertexBytes;
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.indexBuffer);
    // Vertices and indices are judged separately: one may be updated in place while the other is
    // reallocated.
    if (mesh->IsDynamic() && indexBytes <= gl.indexBytes && indexBytes > 0) {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), indices.data());
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes), indices.data(), usage);
        gl.indexBytes = indexBytes;
    }
    const GLsizei stride = floats * static_cast<GLsizei>(sizeof(float));
    // Offsets are counted in floats: the uvs at 6 begin 24 bytes into the vertex. The present flag
    // is applied both ways because the vertex array remembers enabled arrays, and a new version of
    // the mesh may have dropped a list.
    const auto attribute = [&](GLuint location, GLint size, std::size_t offset, bool present) {
        if (present) {
            glEnableVertexAttribArray(location);
            glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offset * sizeof(float)));
        } else {
            glDisableVertexAttribArray(location);
        }
    };
    attribute(0, 3, 0, true);
    attribute(1, 3, 3, gl.hasNormals);
    attribute(2, 2, 6, gl.hasUVs);
    attribute(3, 4, 8, gl.hasColors);
    // Skin data follows the twelve common floats: indices at 12 to 15, weights at 16 to 19.
    attribute(4, 4, FloatsPerVertex, gl.hasSkin);
    attribute(5, 4, FloatsPerVertex + 4, gl.hasSkin);
    // Unbound so that later index buffer bindings cannot change this mesh's vertex array.
    glBindVertexArray(0);
    gl.version = mesh->Version();
    return gl;
}

// Null means the screen. A render texture gets its framebuffer here on first use, through Upload.
void GlRenderDevice::BindTarget(const std::shared_ptr<RenderTexture>& target) {
    if (!target) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, Upload(std::static_pointer_cast<Texture>(target)).framebuffer);
}

// The camera's rectangle wins, and without one the whole current target is used. The result
// depends on both, so this runs again after either changes.
void GlRenderDevice::ApplyViewport() {
    const auto& rect = Camera().pixelRect;
    if (rect) {
        glViewport(rect->x, rect->y, rect->width, rect->height);
    } else {
        const auto size = TargetSize();
        glViewport(0, 0, size.x, size.y);
    }
}

// The scissor limits clears and framebuffer copies as well as draws, which is why the operations
// that override it call this afterwards.
void GlRenderDevice::ApplyScissor() {
    if (const auto& rect = Scissor()) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(rect->x, rect->y, rect->width, rect->height);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

// Sets each piece of state in both directions, on and off, so that nothing carries over from the
// pass drawn before.
void GlRenderDevice::ApplyPassState(const PassState& state) {
    if (state.blend) {
        glEnable(GL_BLEND);
        glBlendFunc(ToGl(state.source), ToGl(state.destination));
    } else {
        glDisable(GL_BLEND);
    }
    glDepthMask(state.zWrite ? GL_TRUE : GL_FALSE);
    // Turning the depth test off also stops depth writes in GL. A pass that always passes but
    // writes depth therefore keeps the test on, with GL_ALWAYS.
    if (state.zTest == CompareFunction::Always && !state.zWrite) {
        glDisable(GL_DEPTH_TEST);
    } else {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(ToGl(state.zTest));
    }
    if (state.stencil) {
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(ToGl(state.stencilTest), state.stencilRef, 0xFF);
        // A pass that only tests the stencil gets a zero write mask, so it cannot alter the masks
        // drawn earlier in the frame.
        glStencilMask(state.stencilReplace ? 0xFF : 0x00);
        // The reference value is written only where both the stencil and the depth test pass.
        glStencilOp(GL_KEEP, GL_KEEP, state.stencilReplace ? GL_REPLACE : GL_KEEP);
    } else {
        glDisable(GL_STENCIL_TEST);
    }
    // The world's meshes wind their front faces clockwise as seen by the camera.
    glFrontFace(InvertCulling() ? GL_CCW : GL_CW);
    if (state.cull == CullMode::Off) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(state.cull == CullMode::Back ? GL_BACK : GL_FRONT);
    }
}

// Draws one submesh with one pass. Texture uploads come first, then pass state, program, uniforms
// and vertex array, and finally the draw call. The submesh index must be one the mesh has.
void GlRenderDevice::Draw(GlMesh& mesh, int subMesh, const Material& material, int pass, const Matrix4& model,
                          const CameraData& camera, const ShaderValues* overrides, std::span<const Matrix4> bones) {
    const auto [first, count] = mesh.subMeshes[static_cast<std::size_t>(subMesh)];
    if (count == 0)
        return;
    const auto& shader = material.GetShader();
    // The mask combines the material's keywords with the global ones and selects the shader
    // variant.
    const GlProgram& program = _programs.Get(shader, pass, material.KeywordMask(GlobalKeywords()));
    if (program.failed)
        return;

    // Upload textures before the program is bound: uploading binds unit 0 and may bind a framebuffer.
    for (const auto& uniform : program.uniforms) {
        if (uniform.unit < 0)
            continue;
        // The first place that has the property wins: the overrides, then the material, then the
        // globals. The loop that sets the uniforms below must search in the same order, because
        // BindValue expects its texture to have been uploaded here.
        const ShaderValue* value = overrides ? overrides->Find(uniform.propertyId) : nullptr;
        if (!value)
            value = material.Values().Find(uniform.propertyId);
        if (!value)
            value = GlobalValues().Find(uniform.propertyId);
        // A missing value, a value that is not a texture and a null texture all lead to the white
        // one.
        const auto* texture = value ? std::get_if<std::shared_ptr<Texture>>(value) : nullptr;
        Upload(texture && *texture ? *texture : std::static_pointer_cast<Texture>(_white));
    }

    ApplyPassState(shader->Pass(pass).state);
    glUseProgram(program.program);
    // A location of -1 means the shader does not use that matrix.
    if (program.model >= 0)
        glUniformMatrix4fv(program.model, 1, GL_FALSE, glm::value_ptr(model));
    if (program.view >= 0)
        glUniformMatrix4fv(program.view, 1, GL_FALSE, glm::value_ptr(camera.view));
    if (program.projection >= 0)
        glUniformMatrix4fv(program.projection, 1, GL_FALSE, glm::value_ptr(camera.projection));
    if (program.viewProjection >= 0) {
        const Matrix4 viewProjection = camera.ViewProjection();
        glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    }
    // Uniforms without a value are visited too. A program keeps what was last set on it, so
    // without a reset to the default one material's value would show up in the next.
    for (const auto& uniform : program.uniforms) {
        const ShaderValue* value = overrides ? overrides->Find(uniform.propertyId) : nullptr;
        if (!value)
            value = material.Values().Find(uniform.propertyId);
        if (!value)
            value = GlobalValues().Find(uniform.propertyId);
        BindValue(uniform, value);
    }
    // A skinning shader drawing an unskinned mesh reads zero weights and keeps the vertex where it is.
    if (program.bones >= 0 && !bones.empty())
        glUniformMatrix4fv(program.bones, static_cast<GLsizei>(bones.size()), GL_FALSE, glm::value_ptr(bones[0]));

    // Constant attribute values belong to the context, not to the vertex array, so they are set
    // again at each draw that needs them.
    glBindVertexArray(mesh.vao);
    // Absent attributes read these constants: no normal, no uv, white.
    if (!mesh.hasNormals)
        glVertexAttrib4f(1, 0.0f, 0.0f, -1.0f, 0.0f);
    if (!mesh.hasUVs)
        glVertexAttrib4f(2, 0.0f, 0.0f, 0.0f, 1.0f);
    if (!mesh.hasColors)
        glVertexAttrib4f(3, 1.0f, 1.0f, 1.0f, 1.0f);
    if (!mesh.hasSkin) {
        glVertexAttrib4f(4, 0.0f, 0.0f, 0.0f, 0.0f);
        glVertexAttrib4f(5, 0.0f, 0.0f, 0.0f, 0.0f);
    }
    // The last argument is a byte offset into the bound index buffer: a submesh that starts at
    // index 6 begins at byte 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(first * sizeof(std::uint32_t)));
    glBindVertexArray(0);
}

// Sets one uniform from a value, or from its default when the value is null. Expects the program
// to be in use.
void GlRenderDevice::BindValue(const GlProgram::Uniform& uniform, const ShaderValue* value) {
    if (uniform.unit >= 0) {
        const auto* texture = value ? std::get_if<std::shared_ptr<Texture>>(value) : nullptr;
        const auto& chosen = texture && *texture ? *texture : std::static_pointer_cast<Texture>(_white);
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(uniform.unit));
        // Takes the GL name straight from the table without uploading, which works because Draw
        // has already uploaded the same choice.
        glBindTexture(GL_TEXTURE_2D, _textures[chosen->Id()].texture);
        // Unit 0 is made active again, as the rest of the device assumes.
        glActiveTexture(GL_TEXTURE0);
        return;
    }
    const float* data = uniform.defaults.data();
    // A single float sent to a vector uniform fills the first component and leaves zeros: 0.5
    // becomes (0.5, 0, 0, 0) in a vec4.
    float scalar[4] = {0, 0, 0, 0};
    if (value) {
        if (const auto* f = std::get_if<float>(value)) {
            scalar[0] = *f;
            data = scalar;
        } else if (const auto* v = std::get_if<Vector4>(value)) {
            data = glm::value_ptr(*v);
        } else if (const auto* m = std::get_if<Matrix4>(value)) {
            data = glm::value_ptr(*m);
        }
    }
    // A value of another shape than the uniform leaves the shader's default.
    const bool isMatrix = value && std::holds_alternative<Matrix4>(*value);
    // Only a matrix against a non-matrix counts as another shape. A Vector4 has four floats where
    // a matrix uniform reads sixteen, so it must not get through. Vectors of different lengths do
    // mix: (1, 2, 3, 4) sent to a vec2 sets (1, 2).
    if ((uniform.type == GL_FLOAT_MAT4) != isMatrix && data != uniform.defaults.data())
        data = uniform.defaults.data();
    // The program cache lists only these types besides samplers, so the default case has nothing
    // to do.
    switch (uniform.type) {
        case GL_FLOAT: glUniform1fv(uniform.location, 1, data); break;
        case GL_FLOAT_VEC2: glUniform2fv(uniform.location, 1, data); break;
        case GL_FLOAT_VEC3: glUniform3fv(uniform.location, 1, data); break;
        case GL_FLOAT_VEC4: glUniform4fv(uniform.location, 1, data); break;
        case GL_FLOAT_MAT4: glUniformMatrix4fv(uniform.location, 1, GL_FALSE, data); break;
        default: break;
    }
}

// Frees the GPU copies whose texture or mesh no longer exists. GL names can only be deleted with
// the context at hand, so this happens here, at the end of a frame, rather than when the owner
// dies. Programs are not touched.
void GlRenderDevice::FreeUnused() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.texture);
            glDeleteFramebuffers(1, &it->second.framebuffer);
            glDeleteRenderbuffers(1, &it->second.depth);
            // erase returns the following entry, so the iterator moves on only in the other
            // branch.
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        if (it->second.owner.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vertexBuffer);
            glDeleteBuffers(1, &it->second.indexBuffer);
            it = _meshes.erase(it);
        } else {
            ++it;
        }
    }
}

void GlRenderDevice::ReportErrors() {
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR)
        return;
    // GL can hold several error flags, and each call returns and clears one. Emptying them all
    // keeps this frame's errors from being counted against the next; the one logged is the first
    // that was returned.
    while (glGetError() != GL_NO_ERROR) {
    }
    // Once: a fault that repeats every frame would otherwise flood the log.
    if (!_reportedError) {
        _reportedError = true;
        Log::Error("OpenGL error " + std::to_string(error) + " during frame " + std::to_string(FrameCount()));
    }
}

}  // namespace engine
