#pragma once
// A linked GLSL program with a cache of uniform locations.
#include <cstdint>
#include <string>
#include <unordered_map>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

namespace cc {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles with the version line of the running context and the given #defines.
    bool build(const char* name, const char* vertexBody, const char* fragmentBody, const std::string& defines = {});
    void use() const { glUseProgram(program_); }
    bool valid() const { return program_ != 0; }
    // The last build did not compile or link (logged); not tried again by callers that build on demand.
    bool failed() const { return failed_; }

    GLint location(const char* uniform);
    void set(const char* uniform, int value) { glUniform1i(location(uniform), value); }
    void set(const char* uniform, float value) { glUniform1f(location(uniform), value); }
    void set(const char* uniform, const glm::vec2& value);
    void set(const char* uniform, const glm::vec3& value);
    void set(const char* uniform, const glm::vec4& value);
    void set(const char* uniform, const glm::mat4& value);

    // True once per view: the caller sets the uniforms that hold for a whole view only then.
    bool firstUseInView(std::uint64_t view) {
        if (view_ == view) return false;
        view_ = view;
        return true;
    }

    // "#version 330 core" on desktop GL, "#version 300 es" with precisions on GLES.
    static std::string versionHeader();

private:
    GLuint program_ = 0;
    bool failed_ = false;
    std::uint64_t view_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

}  // namespace cc
