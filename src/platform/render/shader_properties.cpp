/*
 * Answers which material properties a shader kind knows, which default a float property has and
 * which kind a name stands for. All three lookups compare strings exactly, case included, against
 * fixed names and keep no state between calls.
 */
#include "platform/render/shader_properties.h"

#include <algorithm>
#include <iterator>

namespace cc {

namespace {

// Both lit shaders: a picture, its normal map and how they lie on the surface.
#define CC_SURFACE_PROPERTIES "_BumpMap", "_BumpScale", "_PaintMask", "_WorldTiling"
const char* const kLitProperties[] = {"_Color",      "_MainTex",   "_Glossiness", "_Specular",  "_EdgeDarken",
                                      "_EdgeWidth",  "_MarkShape", "_MarkTilesU", "_MarkTilesV", CC_SURFACE_PROPERTIES};
const char* const kFloorProperties[] = {"_Color",        "_MainTex",   "_Glossiness",    "_Specular",
                                        "_EdgeDarken",   "_EdgeWidth", "_ReflectionTex", "_ReflectionStrength",
                                        "_GridStrength", "_GridSize",  "_EdgeFade",      CC_SURFACE_PROPERTIES};
#undef CC_SURFACE_PROPERTIES
const char* const kUnlitProperties[] = {"_Color", "_MainTex"};

// N is deduced from the array, so a list can grow without a count to keep in step.
template <size_t N>
bool listed(const char* const (&list)[N], const std::string& property) {
    return std::any_of(std::begin(list), std::end(list), [&property](const char* p) { return property == p; });
}

}  // namespace

bool shaderHasProperty(ShaderKind shader, const std::string& property) {
    switch (shader) {
        case ShaderKind::Lit:
            return listed(kLitProperties, property);
        case ShaderKind::Floor:
            return listed(kFloorProperties, property);
        // Unlit and Transparent both end here and know only _Color and _MainTex.
        default:
            return listed(kUnlitProperties, property);
    }
}

// Does not ask whether the shader has the property: Lit still gets 1 for _GridSize. Names not
// handled here, such as _MainTex, give 0. Only _EdgeDarken and _EdgeFade depend on the kind;
// _EdgeDarken is 0 for Floor and 0.38 otherwise.
float shaderDefaultFloat(ShaderKind shader, const std::string& property) {
    if (property == "_Glossiness") return 0.35f;
    if (property == "_Specular") return 0.35f;
    if (property == "_EdgeDarken") return shader == ShaderKind::Floor ? 0.0f : 0.38f;
    if (property == "_EdgeWidth") return 0.085f;
    if (property == "_ReflectionStrength") return 0.35f;
    if (property == "_GridStrength") return 0.0f;
    if (property == "_GridSize") return 1.0f;
    if (property == "_EdgeFade") return shader == ShaderKind::Floor ? 0.35f : 0.0f;
    if (property == "_MarkTilesU" || property == "_MarkTilesV") return 1.0f;
    if (property == "_BumpScale") return 1.0f;
    return 0.0f;
}

// An unknown name returns false and leaves out as it was, so a caller can set a fallback
// beforehand.
bool parseShaderKind(const std::string& name, ShaderKind& out) {
    if (name == "Lit")
        out = ShaderKind::Lit;
    else if (name == "Unlit")
        out = ShaderKind::Unlit;
    else if (name == "Floor")
        out = ShaderKind::Floor;
    else if (name == "Transparent")
        out = ShaderKind::Transparent;
    else
        return false;
    return true;
}

}  // namespace cc
