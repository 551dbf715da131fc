#pragma once
// Which named properties each shader reads, with their first values.
#include <string>

#include "platform/render/render_types.h"

namespace cc {

bool shaderHasProperty(ShaderKind shader, const std::string& property);
float shaderDefaultFloat(ShaderKind shader, const std::string& property);
// "Lit", "Unlit", "Floor", "Transparent"; false for other names.
bool parseShaderKind(const std::string& name, ShaderKind& out);

}  // namespace cc
