/*
 * Compiles and links shader variants on first use and keeps the results until Clear. Build also
 * reads each program's uniforms once: the engine's own matrices get named fields, and the rest
 * become a list of property ids with locations, texture units and default values. Failures are
 * stored like successes, so a broken variant is logged and compiled once rather than at every
 * draw.
 */
#include "engine/render/gl/gl_program_cache.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <string>

#include "engine/base/log.h"

namespace engine {

namespace {

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The length GL reports counts the terminating zero and is 0 when there is no log; at least
    // one character keeps the buffer usable. The loop below trims the terminator and trailing
    // newlines.
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    program ? glGetProgramInfoLog(object, length, nullptr, log.data())
            : glGetShaderInfoLog(object, length, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n'))
        log.pop_back();
    return log;
}

// Returns 0 on failure, after logging, and leaves no shader object behind. Otherwise the caller
// owns the shader.
GLuint Compile(GLenum stage, const std::string& source, const std::string& what) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        Log::Error("Shader " + what + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                   " stage does not compile: " + InfoLog(shader, false));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

bool IsSampler(GLenum type) { return type == GL_SAMPLER_2D; }

}  // namespace

// The returned reference outlives later insertions, because unordered_map does not move its
// elements when it grows. Clear ends it.
const GlProgram& GlProgramCache::Get(const std::shared_ptr<const Shader>& shader, int pass, std::uint32_t keywordMask) {
    const Key key{shader.get(), pass, keywordMask};
    auto it = _programs.find(key);
    if (it == _programs.end())
        it = _programs.emplace(key, Entry{shader, Build(*shader, pass, keywordMask)}).first;
    return it->second.program;
}

void GlProgramCache::Clear() {
    for (auto& [key, entry] : _programs)
        if (entry.program.program)
            glDeleteProgram(entry.program.program);
    _programs.clear();
}

GlProgram GlProgramCache::Build(const Shader& shader, int pass, std::uint32_t keywordMask) {
    GlProgram result;
    const std::string what = shader.Name() + " pass " + std::to_string(pass);
    const GLuint vertex = Compile(GL_VERTEX_SHADER, shader.StageSource(pass, ShaderStage::Vertex, keywordMask), what);
    const GLuint fragment =
        Compile(GL_FRAGMENT_SHADER, shader.StageSource(pass, ShaderStage::Fragment, keywordMask), what);
    // Both stages are compiled before this test, so errors in both get logged. glDeleteShader
    // ignores 0, so the stage that failed needs no check.
    if (!vertex || !fragment) {
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        result.failed = true;
        return result;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Locations take effect only at link time, so they are bound before it. The numbers must match
    // the attribute layout that the render device sets up for its meshes.
    glBindAttribLocation(program, 0, "a_Position");
    glBindAttribLocation(program, 1, "a_Normal");
    glBindAttribLocation(program, 2, "a_UV");
    glBindAttribLocation(program, 3, "a_Color");
    glBindAttribLocation(program, 4, "a_Bones");
    glBindAttribLocation(program, 5, "a_Weights");
    glBindFragDataLocation(program, 0, "o_Color");
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here; GL frees them along with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        Log::Error("Shader " + what + " does not link: " + InfoLog(program, true));
        glDeleteProgram(program);
        result.failed = true;
        return result;
    }
    result.program = program;
    // A uniform the linked program does not use gives -1, which the device tests before setting
    // it.
    result.model = glGetUniformLocation(program, "u_Model");
    result.view = glGetUniformLocation(program, "u_View");
    result.projection = glGetUniformLocation(program, "u_Projection");
    result.viewProjection = glGetUniformLocation(program, "u_ViewProjection");
    result.bones = glGetUniformLocation(program, "u_Bones[0]");

    // glUniform1i below writes to the program in use, so this one has to be bound while its
    // samplers are assigned.
    glUseProgram(program);
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    int nextUnit = 0;
    for (GLint i = 0; i < count; ++i) {
        char name[256];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, static_cast<GLuint>(i), sizeof(name), &length, &size, &type, name);
        std::string uniformName(name, static_cast<std::size_t>(length));
        // These are not material properties: the device sets the u_ matrices itself and gl_ names
        // are built in.
        if (uniformName.starts_with("u_") || uniformName.starts_with("gl_"))
            continue;
        // Arrays take their first element from a property; the rest keep the shader's values.
        if (const auto bracket = uniformName.find('['); bracket != std::string::npos)
            uniformName.resize(bracket);
        GlProgram::Uniform uniform;
        uniform.location = glGetUniformLocation(program, uniformName.c_str());
        // An active uniform can still lack a location, as members of uniform blocks do.
        if (uniform.location < 0)
            continue;
        uniform.type = type;
        uniform.propertyId = Shader::PropertyToID(uniformName);
        if (IsSampler(type)) {
            // Units are handed out in the order samplers are met, from 0. They stay fixed for the
            // program's life, so a draw only has to bind textures to them.
            uniform.unit = nextUnit++;
            glUniform1i(uniform.location, uniform.unit);
        } else if (type == GL_FLOAT || type == GL_FLOAT_VEC2 || type == GL_FLOAT_VEC3 || type == GL_FLOAT_VEC4 ||
                   type == GL_FLOAT_MAT4) {
            // Right after linking, this reads the initial value written in the shader, or zero if
            // it has none. The sixteen floats hold the largest accepted type, a 4x4 matrix.
            glGetUniformfv(program, uniform.location, uniform.defaults.data());
        } else {
            Log::Warning("Shader " + what + ": uniform " + uniformName + " has a type properties cannot set");
            continue;
        }
        result.uniforms.push_back(uniform);
    }
    glUseProgram(0);
    return result;
}

}  // namespace engine
