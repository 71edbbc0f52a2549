/*
 * Turns a pair of shader bodies into one linked GL program: taken from the program cache when the
 * full sources have an entry there, otherwise compiled, linked and stored for later. Build needs a
 * current GL context and comes before Use and Uniform. When a stage or the link fails, it throws
 * before program_ is touched, so an earlier program stays in place.
 */
#include "frontend/ShaderProgram.h"

#include <epoxy/gl.h>

#include <stdexcept>
#include <vector>

#include "frontend/ProgramCache.h"

namespace sc {

namespace {

unsigned Compile(GLenum stage, const std::string& name, const std::string& source) {
    GLuint s = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed byte is kept, so log.data() is a valid empty string when the driver
        // gives no log.
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        glDeleteShader(s);
        throw std::runtime_error("shader '" + name + "' (" + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                                 ") failed to compile: " + log.data());
    }
    return s;
}

}  // namespace

bool ShaderProgram::ContextIsGles() { return !epoxy_is_desktop_gl(); }

ShaderProgram::~ShaderProgram() {
    if (program_) glDeleteProgram(program_);
}

void ShaderProgram::Build(const std::string& name, const char* vertexBody, const char* fragmentBody) {
    // GLSL wants the version line first, so the bodies must not bring their own.
    std::string header = ContextIsGles() ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
    const std::string vertexSource = header + vertexBody, fragmentSource = header + fragmentBody;
    // Linked before by an earlier run on this driver: no compile at all (see ProgramCache).
    const std::string key = ProgramCache::Key(vertexSource, fragmentSource);
    if (GLuint cached = ProgramCache::Load(key)) {
        if (program_) glDeleteProgram(program_);
        program_ = cached;
        return;
    }
    GLuint vs = Compile(GL_VERTEX_SHADER, name, vertexSource);
    GLuint fs = 0;
    try {
        fs = Compile(GL_FRAGMENT_SHADER, name, fragmentSource);
    } catch (...) {
        // Nothing else holds the vertex shader yet, so it is freed before the error goes on.
        glDeleteShader(vs);
        throw;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are only marked here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        glGetProgramInfoLog(p, len, nullptr, log.data());
        glDeleteProgram(p);
        throw std::runtime_error("shader '" + name + "' failed to link: " + log.data());
    }
    ProgramCache::Store(key, p);
    if (program_) glDeleteProgram(program_);
    program_ = p;
}

void ShaderProgram::Use() const { glUseProgram(program_); }

// A name that is unknown or was optimised away gives -1, which glUniform calls ignore silently.
int ShaderProgram::Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

}  // namespace sc
