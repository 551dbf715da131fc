#pragma once
// GLSL bodies of the renderer's programs. They are written to compile both as
// "#version 330 core" and as "#version 300 es"; the header line is added at build time.
namespace cc::shaders {

extern const char* const kMeshVertex;
extern const char* const kLitFragment;
extern const char* const kUnlitFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace cc::shaders
