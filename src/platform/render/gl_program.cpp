/*
 * Compiles a vertex and a fragment shader from text, links them into a program and finds its
 * uniforms by name. build() swaps the held program only after the new one has linked, so a failed
 * rebuild leaves the old one usable while failed() reports true. The set() calls write to
 * whichever program is bound, so use() must come first. A GL context must be current on the
 * calling thread.
 */
#include "platform/render/gl_program.h"

#include <spdlog/spdlog.h>

#include <glm/gtc/type_ptr.hpp>

namespace cc {

namespace {

// Returns 0 on failure, after logging; otherwise the caller owns the shader and must delete it.
GLuint compileStage(GLenum stage, const std::string& source, const char* name) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        spdlog::error("Shader: {} ({}) does not compile: {}", name, stage == GL_VERTEX_SHADER ? "vertex" : "fragment",
                      log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

std::string GlProgram::versionHeader() {
    if (!epoxy_is_desktop_gl()) return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    return "#version 330 core\n";
}

bool GlProgram::build(const char* name, const char* vertexBody, const char* fragmentBody, const std::string& defines) {
    // GLSL wants the version line before everything but comments and blanks, so the defines go
    // after the header.
    const std::string header = versionHeader() + defines;
    failed_ = true;  // until it links
    GLuint vs = compileStage(GL_VERTEX_SHADER, header + vertexBody, name);
    GLuint fs = compileStage(GL_FRAGMENT_SHADER, header + fragmentBody, name);
    // Both stages are compiled before this test, so one build logs the errors of both.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // GL only marks an attached shader for deletion, so these two live until the program itself is
    // deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(program, sizeof(log), nullptr, log);
        spdlog::error("Shader: {} does not link: {}", name, log);
        glDeleteProgram(program);
        return false;
    }
    if (program_) glDeleteProgram(program_);
    program_ = program;
    // Locations belong to one linked program; those of the old one may point at other uniforms in
    // the new.
    locations_.clear();
    failed_ = false;
    return true;
}

GLint GlProgram::location(const char* uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    // A name the program does not use gives -1, which is cached too; GL silently ignores values
    // set at -1.
    const GLint loc = glGetUniformLocation(program_, uniform);
    locations_.emplace(uniform, loc);
    return loc;
}

void GlProgram::set(const char* uniform, const glm::vec2& value) {
    glUniform2fv(location(uniform), 1, glm::value_ptr(value));
}
void GlProgram::set(const char* uniform, const glm::vec3& value) {
    glUniform3fv(location(uniform), 1, glm::value_ptr(value));
}
void GlProgram::set(const char* uniform, const glm::vec4& value) {
    glUniform4fv(location(uniform), 1, glm::value_ptr(value));
}
void GlProgram::set(const char* uniform, const glm::mat4& value) {
    // No transpose: glm stores matrices by column, as GL expects.
    glUniformMatrix4fv(location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace cc
