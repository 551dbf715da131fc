#pragma once
#include <string>

// GLSL bodies of the renderer's programs. They are written to compile both as
// "#version 330 core" and as "#version 300 es"; the header line is added at build time.
namespace cc::shaders {

// Prepended to the lit, floor and sky bodies after their QUALITY define: toLinear and toDisplay.
extern const char* const kColourSpace;
// "#define QUALITY n" and the colour-space helpers, for a quality level from 0 (low) to 3.
std::string qualityPrelude(int quality);
extern const char* const kMeshVertex;
extern const char* const kLitFragment;
extern const char* const kUnlitFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;  // its vertex body also serves the full-screen passes
extern const char* const kFxaaFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace cc::shaders
