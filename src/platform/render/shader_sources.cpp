/*
 * Holds the GLSL text that the renderer compiles, as constant strings that pair up by variable
 * name: the mesh vertex body feeds both the lit and the unlit fragment body, and the sky vertex
 * body feeds the sky and the FXAA one through v_ndc. An in variable must match its out in name and
 * type, so a change on one side has to be made on the other. The lit and sky bodies test QUALITY
 * and call toLinear and toDisplay, so the text from qualityPrelude must stand before them. Lit
 * colours are made linear, summed and toned, then mixed with the horizon as display colours.
 */
#include "platform/render/shader_sources.h"

namespace cc::shaders {

const char* const kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec2 a_edge;
layout(location = 4) in vec4 i_model0;
layout(location = 5) in vec4 i_model1;
layout(location = 6) in vec4 i_model2;
layout(location = 7) in vec4 i_model3;
layout(location = 8) in vec4 i_tint;
layout(location = 9) in vec4 i_extra;  // x: colour mark shape
layout(location = 10) in vec4 i_uvRect;  // the texture's part: offset xy, size zw

uniform mat4 u_viewProj;
uniform mat4 u_lightViewProj;

out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec2 v_texUv;
out vec2 v_edge;
out vec4 v_tint;
out vec4 v_lightPos;
out vec4 v_clipPos;
out vec2 v_faceScale;
flat out float v_markShape;

void main() {
  mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
  vec4 world = model * vec4(a_position, 1.0);
  mat3 normalMatrix = transpose(inverse(mat3(model)));
  v_worldPos = world.xyz;
  v_normal = normalize(normalMatrix * a_normal);
  v_uv = a_uv;
  v_texUv = i_uvRect.xy + a_uv * i_uvRect.zw;
  v_edge = a_edge;
  v_tint = i_tint;
  v_markShape = i_extra.x;
  v_lightPos = u_lightViewProj * world;
  v_clipPos = u_viewProj * world;
  // World length of the face's axes, so bevels keep one width on stretched boxes.
  vec3 ax = abs(a_normal.x) > 0.5 ? vec3(0.0, 0.0, 1.0) : vec3(1.0, 0.0, 0.0);
  vec3 ay = abs(a_normal.y) > 0.5 ? vec3(0.0, 0.0, 1.0) : vec3(0.0, 1.0, 0.0);
  v_faceScale = vec2(length(mat3(model) * ax), length(mat3(model) * ay));
  gl_Position = v_clipPos;
}
)";

// Colours as the scene files give them are display colours; from QUALITY 1 light adds up in linear
// space and a filmic curve brings it back, so lit and sky pictures go through the same two steps.
const char* const kColourSpace = R"(
#if QUALITY >= 1
vec3 toLinear(vec3 c) { return pow(max(c, 0.0), vec3(2.2)); }
// Highlights roll off instead of clipping; colours keep their hue.
vec3 toDisplay(vec3 c) {
  c *= 0.85;
  c = clamp(c * (2.51 * c + 0.03) / (c * (2.43 * c + 0.59) + 0.14), 0.0, 1.0);
  return pow(c, vec3(1.0 / 2.2));
}
#else
vec3 toLinear(vec3 c) { return c; }
vec3 toDisplay(vec3 c) { return c; }
#endif
)";

// The define has to come first, since kColourSpace itself picks its branch by QUALITY. At level 0
// both helpers hand back their input, which lets the lit body call toLinear without a test of its
// own. The level is not clamped: 1 and above take the linear path, anything lower the plain one,
// and the bodies' own tests for 2 and 3 work the same way, so each level includes what the lower
// ones add.
std::string qualityPrelude(int quality) {
    // The two helpers are not inverses from level 1 on, because toDisplay also applies the curve.
    // A linear 1.0 is scaled to 0.85, the curve makes that about 0.77 and the power brings it to
    // about 0.89, while a light sum of 4.0 ends near 0.98. A colour that skips one of the two
    // steps will therefore not match its neighbours, and running toDisplay twice changes the
    // picture again.
    return "#define QUALITY " + std::to_string(quality) + "\n" + kColourSpace;
}

// Lit and floor share this body; FLOOR adds the reflection. QUALITY (0 to 3, the Display
// settings' level) adds, from 1: normal maps, light in linear space with tone mapping and a
// softer shadow edge; from 2: the darkening where things stand on the ground; at 3: a wider
// shadow filter. At 0 it draws as the plain renderer always did.
const char* const kLitFragment = R"(
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec2 v_texUv;
in vec2 v_edge;
in vec4 v_tint;
in vec4 v_lightPos;
in vec4 v_clipPos;
in vec2 v_faceScale;
flat in float v_markShape;

uniform sampler2D u_mainTex;
uniform sampler2D u_bumpMap;
uniform highp sampler2DShadow u_shadowMap;
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
uniform float u_shadowStrength;
uniform int u_useShadows;
uniform int u_pixelLights;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
uniform vec3 u_cameraPos;
uniform vec3 u_skyHorizon;
// The light's and the sky's colours as they add up: linear from QUALITY 1 (the renderer converts
// them once per view, not every pixel); the horizon above stays a display colour for the haze.
uniform vec3 u_lightSky;
uniform vec3 u_lightHorizon;
uniform float u_gloss;
uniform float u_specular;
uniform float u_edgeDarken;
uniform float u_edgeWidth;
uniform vec2 u_shadowTexel;
uniform float u_fogDensity;
uniform vec2 u_markTiles;
uniform float u_paintMask;
uniform float u_worldTiling;
uniform float u_bumpScale;
#ifdef FLOOR
uniform sampler2D u_reflectionTex;
uniform float u_reflectionStrength;
uniform int u_hasReflection;
uniform float u_gridStrength;
uniform float u_gridSize;
uniform float u_edgeFade;
#endif

layout(location = 0) out vec4 o_color;

float shadowLight() {
  if (u_useShadows == 0 || u_pixelLights == 0) return 1.0;
  vec3 p = v_lightPos.xyz / v_lightPos.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0) return 1.0;
  // Receivers beyond the last caster compare against the cleared depth and stay lit.
  float depth = min(p.z, 0.9995) - 0.0015;
  // Each tap compares the four nearest texels and blends them, so the edge is soft, not stepped:
  // four taps a texel and a half apart, nine over three texels at the top level.
  float lit = 0.0;
#if QUALITY >= 3
  for (int y = -1; y <= 1; ++y) {
    for (int x = -1; x <= 1; ++x)
      lit += texture(u_shadowMap, vec3(p.xy + vec2(float(x), float(y)) * u_shadowTexel, depth));
  }
  lit /= 9.0;
#else
  vec2 d = u_shadowTexel * 0.75;
  lit = 0.25 * (texture(u_shadowMap, vec3(p.xy + vec2(-d.x, -d.y), depth)) +
                texture(u_shadowMap, vec3(p.xy + vec2(d.x, -d.y), depth)) +
                texture(u_shadowMap, vec3(p.xy + vec2(-d.x, d.y), depth)) +
                texture(u_shadowMap, vec3(p.xy + vec2(d.x, d.y), depth)));
#endif
  return mix(1.0 - u_shadowStrength, 1.0, lit);
}

// Signed distance to the colour mark in a cell spanning [-1, 1]: 1 circle, 2 triangle, 3 square.
float markDistance(vec2 p) {
  if (v_markShape < 1.5) return length(p) - 0.5;
  if (v_markShape < 2.5) {
    // Upright equilateral triangle, its centre a little low so it looks centred.
    const float k = 1.7320508;
    const float r = 0.62;
    p.y += 0.12;
    p.x = abs(p.x) - r;
    p.y = p.y + r / k;
    if (p.x + k * p.y > 0.0) p = vec2(p.x - k * p.y, -k * p.x - p.y) / 2.0;
    p.x -= clamp(p.x, -2.0 * r, 0.0);
    return -length(p) * sign(p.y);
  }
  vec2 q = abs(p) - vec2(0.44);
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0);
}

// A light shape with a dark rim, so the colour of a box can be told by its shape as well.
vec3 withColourMark(vec3 base) {
  if (v_markShape < 0.5) return base;
  vec2 tiled = v_uv * u_markTiles;
  float d = markDistance(fract(tiled) * 2.0 - 1.0);
  // The width of a pixel in cell units, taken before fract so cell seams stay sharp.
  float aa = max(length(fwidth(tiled)) * 2.0, 1e-4);
  float fill = 1.0 - smoothstep(-aa, aa, d);
  float rim = 1.0 - smoothstep(0.09 - aa, 0.09 + aa, d) - fill;
  base = mix(base, vec3(0.08), rim * 0.85);
  return mix(base, vec3(0.96), fill * 0.92);
}

// Walls and floors of any size take their picture from world space, one repeat per 1/tiling units.
vec2 surfaceUv() {
  if (u_worldTiling <= 0.0) return v_texUv;
  vec3 a = abs(v_normal);
  vec2 p = a.y >= max(a.x, a.z) ? v_worldPos.xz : (a.x >= a.z ? v_worldPos.zy : v_worldPos.xy);
  return p * u_worldTiling;
}

#if QUALITY >= 1
// The normal map bent onto the surface through a frame made from screen derivatives, so any mesh
// (and any world-space picture) works without stored tangents.
vec3 mappedNormal(vec3 n, vec2 uv) {
  vec3 dp1 = dFdx(v_worldPos), dp2 = dFdy(v_worldPos);
  vec2 duv1 = dFdx(uv), duv2 = dFdy(uv);
  vec3 dp2perp = cross(dp2, n), dp1perp = cross(n, dp1);
  vec3 t = dp2perp * duv1.x + dp1perp * duv2.x;
  vec3 b = dp2perp * duv1.y + dp1perp * duv2.y;
  float scale = inversesqrt(max(max(dot(t, t), dot(b, b)), 1e-12));
  vec3 m = texture(u_bumpMap, uv).xyz * 2.0 - 1.0;
  m.xy *= u_bumpScale;
  return normalize(mat3(t * scale, b * scale, n) * m);
}
#endif

void main() {
  vec2 uv = surfaceUv();
  vec4 tex = texture(u_mainTex, uv);
  // Painted pictures carry their paint in alpha: the colour goes where it is, bare material shows where not.
  float paint = mix(1.0, tex.a, u_paintMask);
  vec4 base = vec4(tex.rgb * mix(vec3(1.0), v_tint.rgb, paint), v_tint.a * mix(tex.a, 1.0, u_paintMask));
  base.rgb = toLinear(withColourMark(base.rgb));
  vec3 n = normalize(v_normal);
#if QUALITY >= 1
  if (u_bumpScale > 0.0) n = mappedNormal(n, uv);
#endif
  vec3 l = normalize(-u_lightDir);
  vec3 v = normalize(u_cameraPos - v_worldPos);

  // Darken box edges and lift a thin bevel line inside them so stacked boxes read apart.
  vec2 toEdge = min(v_edge, 1.0 - v_edge) * v_faceScale;
  float edge = min(toEdge.x, toEdge.y);
  float edgeShade = 1.0;
  float bevel = 0.0;
  if (u_edgeDarken > 0.0) {
    edgeShade = mix(1.0 - u_edgeDarken, 1.0, smoothstep(0.0, u_edgeWidth, edge));
    bevel = smoothstep(u_edgeWidth * 0.35, u_edgeWidth * 0.6, edge) *
            (1.0 - smoothstep(u_edgeWidth * 0.6, u_edgeWidth * 0.95, edge));
  }

  float ndl = max(dot(n, l), 0.0);
  float shadow = shadowLight();
  vec3 ambient = mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5);
#if QUALITY >= 2 && !defined(FLOOR)
  // Less sky reaches the foot of a box or a wall: a little darkening where it meets the ground.
  ambient *= mix(0.5, 1.0, smoothstep(0.0, 0.5, v_worldPos.y));
#endif
  vec3 lightColor = u_lightColor;
  vec3 diffuse = lightColor * ndl * shadow;
  vec3 color = base.rgb * (ambient + diffuse) * edgeShade;
  color += base.rgb * bevel * 0.18 * (0.4 + ndl);

  vec3 horizon = u_lightHorizon;
  if (u_pixelLights != 0) {
    vec3 h = normalize(l + v);
    float shininess = mix(8.0, 220.0, u_gloss);
    float spec = pow(max(dot(n, h), 0.0), shininess) * u_specular * (shininess + 8.0) / 64.0;
    color += lightColor * spec * shadow * step(0.0, dot(n, l));
    // Glossy things catch the sky at grazing angles.
    float fresnel = pow(1.0 - max(dot(n, v), 0.0), 4.0) * u_gloss;
    vec3 r = reflect(-v, n);
    vec3 sky = mix(horizon, u_lightSky, clamp(r.y, 0.0, 1.0));
    color = mix(color, sky, fresnel * 0.45 * u_gloss);
  }

#ifdef FLOOR
  if (u_gridSize > 0.0 && u_gridStrength > 0.0) {
    vec2 cell = abs(fract(v_worldPos.xz / u_gridSize) - 0.5);
    float line = smoothstep(0.46, 0.495, max(cell.x, cell.y));
    color *= 1.0 - line * u_gridStrength;
  }
  if (u_hasReflection != 0) {
    vec2 screenUv = v_clipPos.xy / v_clipPos.w * 0.5 + 0.5;
    vec3 reflection = toLinear(texture(u_reflectionTex, screenUv).rgb);
    color = mix(color, reflection * shadow, u_reflectionStrength);
  }
#endif
#if QUALITY >= 1
  color = toDisplay(color);
#endif
  // The rest blends towards the sky as it is seen, so it is done on display colours.
#ifdef FLOOR
  if (u_edgeFade > 0.0) {
    // The floor's rim melts into the horizon, so its end never shows as a hard line.
    vec2 fromCentre = abs(v_uv - 0.5) * 2.0;
    float rim = smoothstep(1.0 - u_edgeFade, 1.0, max(fromCentre.x, fromCentre.y));
    color = mix(color, u_skyHorizon, rim);
  }
#endif
  // Distance haze towards the horizon colour hides where the floor ends.
  float fog = 1.0 - exp(-length(u_cameraPos - v_worldPos) * u_fogDensity);
  color = mix(color, u_skyHorizon, fog);
#if QUALITY == 0
  // Soft shoulder instead of a hard clip, so bright faces keep their colour.
  vec3 over = max(color - 0.8, 0.0);
  color = min(color, 0.8) + (1.0 - exp(-over * 5.0)) * 0.2;
#endif
  o_color = vec4(color, base.a);
}
)";

// The result is simply texel times tint, alpha included: a mid grey texel of 0.5 under a tint of
// (1, 0, 0, 0.5) gives red 0.5 and half the texel's alpha. No light, shadow, haze or tone curve is
// applied, and neither QUALITY nor the colour helpers are used, so this body compiles without the
// prelude. It samples with v_uv and not v_texUv, so the texture part given in i_uvRect has no
// effect here. The inputs it declares but does not read still have to agree with the outputs of
// kMeshVertex.
const char* const kUnlitFragment = R"(
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec2 v_edge;
in vec4 v_tint;
in vec4 v_lightPos;
in vec4 v_clipPos;
in vec2 v_faceScale;
flat in float v_markShape;

uniform sampler2D u_mainTex;

layout(location = 0) out vec4 o_color;

void main() {
  o_color = texture(u_mainTex, v_uv) * v_tint;
}
)";

// Puts the same instances into the light's view. The model columns sit at the same locations as in
// kMeshVertex, so one instance layout can feed both programs; moving them in one place means
// moving them in the other. The lit pass computes v_lightPos from the same u_lightViewProj and
// compares its depth with what was stored here, so both passes need the same matrix for a frame,
// or shadows slide away from their casters. Tint and texture coordinates are not read, so a
// see-through tint does not thin a shadow.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 4) in vec4 i_model0;
layout(location = 5) in vec4 i_model1;
layout(location = 6) in vec4 i_model2;
layout(location = 7) in vec4 i_model3;

uniform mat4 u_lightViewProj;

void main() {
  mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
  gl_Position = u_lightViewProj * model * vec4(a_position, 1.0);
}
)";

// What counts is the depth that the rasteriser writes, which the lit body reads through its
// sampler2DShadow; the white colour carries no information. There is no texture lookup and no
// discard, so a mesh casts the shadow of its full outline even where its picture has clear parts.
const char* const kShadowFragment = R"(
layout(location = 0) out vec4 o_color;
void main() { o_color = vec4(1.0); }
)";

// Needs no vertex buffer, only a draw of three vertices: the ids 0, 1 and 2 give (-1, -1), (3, -1)
// and (-1, 3). The parts beyond 1 are clipped away, and v_ndc runs from -1 to 1 across what is
// left. One triangle has no diagonal seam as two would. With z equal to w the depth comes out as
// exactly 1.0, so a depth test against a buffer cleared to 1.0 must accept equal values for the
// sky to show.
const char* const kSkyVertex = R"(
out vec2 v_ndc;
void main() {
  // One triangle that covers the screen, at the far plane.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  v_ndc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// In perspective the pixel is taken back to the far plane and the ray from the camera gives y, the
// sine of its height above the horizon. Orthographic rays are all parallel, so y comes from the
// screen instead, from -0.25 at the bottom to 0.75 at the top, and sun, clouds and hills are left
// out. Cloud rows are squeezed towards the horizon: y 0.25 reads v 0.8, and v reaches 1, where
// cover has faded out, near y 0.42. The heading spans -1 to 1 in u, so the cloud picture goes
// round twice and has to repeat sideways.
const char* const kSkyFragment = R"(
in vec2 v_ndc;
uniform mat4 u_invViewProj;
uniform vec3 u_cameraPos;
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform vec3 u_bottom;
uniform int u_orthographic;
#if QUALITY >= 1
uniform sampler2D u_clouds;
uniform float u_cloudCover;
uniform vec3 u_cloudColor;
uniform vec3 u_hills;
uniform float u_hillHeight;
uniform vec3 u_sunDir;
#endif
layout(location = 0) out vec4 o_color;

#if QUALITY >= 1
// Two ranges of hills around the horizon, the far one paler, by the heading in radians.
vec3 withHills(vec3 c, float heading, float y) {
  float far = u_hillHeight * (0.55 + 0.25 * sin(heading * 3.0 + 1.3) + 0.15 * sin(heading * 7.0 + 0.4) +
                              0.05 * sin(heading * 23.0));
  float near = u_hillHeight * (0.3 + 0.22 * sin(heading * 5.0 + 2.1) + 0.1 * sin(heading * 11.0 + 4.0) +
                               0.04 * sin(heading * 31.0 + 1.0));
  float aa = 0.002;
  c = mix(c, mix(u_hills, u_horizon, 0.55), 1.0 - smoothstep(far - aa, far + aa, y));
  return mix(c, mix(u_hills, u_horizon, 0.2), 1.0 - smoothstep(near - aa, near + aa, y));
}
#endif

void main() {
  float y;
  vec3 dir = vec3(0.0, 1.0, 0.0);
  if (u_orthographic != 0) {
    y = v_ndc.y * 0.5 + 0.25;
  } else {
    vec4 p = u_invViewProj * vec4(v_ndc, 1.0, 1.0);
    dir = normalize(p.xyz / p.w - u_cameraPos);
    y = dir.y;
  }
  vec3 c = y >= 0.0 ? mix(u_horizon, u_top, pow(clamp(y, 0.0, 1.0), 0.55))
                    : mix(u_horizon, u_bottom, smoothstep(0.0, 0.7, -y));
#if QUALITY >= 1
  if (u_orthographic == 0) {
    float heading = atan(dir.z, dir.x);
    // A glow around the sun, then the band of clouds, then the hills in front of them.
    float sun = max(dot(dir, -u_sunDir), 0.0);
    c += vec3(1.0, 0.9, 0.7) * (pow(sun, 24.0) * 0.25 + pow(sun, 400.0) * 0.6);
    if (y > 0.0 && u_cloudCover > 0.0) {
      // Level 0 only: the heading's seam behind the camera would pick the smallest level there.
      float v = y / (y + 0.25) * 1.6;
      vec4 cloud = textureLod(u_clouds, vec2(heading * 0.31831, v), 0.0);
      float cover = clamp(cloud.r * u_cloudCover * 1.6, 0.0, 1.0) * smoothstep(0.0, 0.04, y) *
                    (1.0 - smoothstep(0.85, 1.0, v));
      c = mix(c, u_cloudColor * cloud.g, cover);
    }
    if (u_hillHeight > 0.0) c = withHills(c, heading, y);
  }
  c = toDisplay(toLinear(c));
#endif
  o_color = vec4(c, 1.0);
}
)";

// Fast approximate anti-aliasing of the finished 3D picture: where the luma changes across a few
// pixels, blend along the edge (after Lottes' FXAA, console variant).
const char* const kFxaaFragment = R"(
in vec2 v_ndc;
uniform sampler2D u_scene;
uniform vec2 u_texel;
layout(location = 0) out vec4 o_color;

float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

void main() {
  vec2 uv = v_ndc * 0.5 + 0.5;
  vec3 m = texture(u_scene, uv).rgb;
  float lm = luma(m);
  float nw = luma(texture(u_scene, uv + vec2(-0.5, 0.5) * u_texel).rgb);
  float ne = luma(texture(u_scene, uv + vec2(0.5, 0.5) * u_texel).rgb);
  float sw = luma(texture(u_scene, uv + vec2(-0.5, -0.5) * u_texel).rgb);
  float se = luma(texture(u_scene, uv + vec2(0.5, -0.5) * u_texel).rgb);
  float lo = min(lm, min(min(nw, ne), min(sw, se)));
  float hi = max(lm, max(max(nw, ne), max(sw, se)));
  // Flat areas keep their pixel untouched.
  if (hi - lo < max(0.05, hi * 0.125)) {
    o_color = vec4(m, 1.0);
    return;
  }
  vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
  float reduce = max((nw + ne + sw + se) * 0.25 * 0.125, 1.0 / 128.0);
  float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
  dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * u_texel;
  vec3 a = 0.5 * (texture(u_scene, uv - dir * (1.0 / 6.0)).rgb + texture(u_scene, uv + dir * (1.0 / 6.0)).rgb);
  vec3 b = a * 0.5 + 0.25 * (texture(u_scene, uv - dir * 0.5).rgb + texture(u_scene, uv + dir * 0.5).rgb);
  float lb = luma(b);
  o_color = vec4(lb < lo || lb > hi ? a : b, 1.0);
}
)";

// Spreads each instance into a quad that faces the camera: the corner is turned by i_rotation in
// radians, scaled by i_posSize.w and laid along the camera's right and up axes. Those two must
// have length 1, or the particles change size with them. For a corner of (0.5, 0.5) and size 2 the
// offset is (1, 1), and after a quarter turn (-1, 1). v_uv comes from the unturned corner, so the
// picture turns with its quad; adding 0.5 expects corners from -0.5 to 0.5.
const char* const kParticleVertex = R"(
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 i_posSize;
layout(location = 2) in vec4 i_color;
layout(location = 3) in float i_rotation;
uniform mat4 u_viewProj;
uniform vec3 u_cameraRight;
uniform vec3 u_cameraUp;
out vec2 v_uv;
out vec4 v_color;
void main() {
  float c = cos(i_rotation), s = sin(i_rotation);
  vec2 k = vec2(c * a_corner.x - s * a_corner.y, s * a_corner.x + c * a_corner.y) * i_posSize.w;
  vec3 world = i_posSize.xyz + u_cameraRight * k.x + u_cameraUp * k.y;
  v_uv = a_corner + 0.5;
  v_color = i_color;
  gl_Position = u_viewProj * vec4(world, 1.0);
}
)";

// With u_softDot set, the texel is replaced by a white disc, so particles can be drawn without a
// picture of their own. The distance d is 0 at the centre and 1 at the middle of a side: alpha is
// full up to 0.55, half at 0.775 and gone from 1.0 on, which leaves the quad's corners clear. The
// colour is not multiplied by alpha, so blending has to do that.
const char* const kParticleFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_mainTex;
uniform int u_softDot;
layout(location = 0) out vec4 o_color;
void main() {
  vec4 t = texture(u_mainTex, v_uv);
  if (u_softDot != 0) {
    float d = length(v_uv - 0.5) * 2.0;
    t = vec4(1.0, 1.0, 1.0, 1.0 - smoothstep(0.55, 1.0, d));
  }
  o_color = t * v_color;
}
)";

// Shape values travel with the vertices and not as uniforms, so panels with different corners and
// borders can share a draw. The first two parts of a_shapePlace must differ per corner, so that
// interpolation gives each pixel its offset from the centre; half size, edge values and border
// colour must be equal on all four vertices, or they would slide across the quad. A quad of 100 by
// 40 has corners from (-50, -20) to (50, 20) and a half size of (50, 20). The same holds for
// a_textured, which is compared with 0.5 later.
const char* const kUiVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_textured;
layout(location = 4) in vec4 a_shapePlace;  // pixel from the quad's centre, half size
layout(location = 5) in vec3 a_shapeEdge;   // corner radius, border width, softness
layout(location = 6) in vec4 a_borderColor;
uniform mat4 u_transform;
out vec2 v_uv;
out vec4 v_color;
out float v_textured;
out vec4 v_shapePlace;
out vec3 v_shapeEdge;
out vec4 v_borderColor;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_textured = a_textured;
  v_shapePlace = a_shapePlace;
  v_shapeEdge = a_shapeEdge;
  v_borderColor = a_borderColor;
  gl_Position = u_transform * vec4(a_position, 1.0);
}
)";

// Quads with radius, border and softness all zero skip the distance work. For half size (50, 20)
// and radius 8, the point (50, 0) has distance 0 and gets half cover, while the corner (50, 20)
// has about 3.3 and gets none. Softness first shrinks the box by half its value so the fade ends
// at the quad's edge: with 10, the side at 50 lies 5 outside and its cover is 0.5 - 5/10 = 0. The
// border is mixed in before that cover is applied, so it fades with the shape, and it raises
// alpha, so it shows around a clear fill.
const char* const kUiFragment = R"(
in vec2 v_uv;
in vec4 v_color;
in float v_textured;
in vec4 v_shapePlace;
in vec3 v_shapeEdge;
in vec4 v_borderColor;
uniform sampler2D u_mainTex;
layout(location = 0) out vec4 o_color;
// Signed distance from a rounded box of half size `halfSize` and corner radius `r` (negative inside).
float roundedBox(vec2 p, vec2 halfSize, float r) {
  vec2 q = abs(p) - halfSize + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
  // Plain rectangles skip the texture, so they share a draw with the text around them.
  vec4 t = v_textured > 0.5 ? texture(u_mainTex, v_uv) : vec4(1.0);
  vec4 c = t * v_color;
  float radius = v_shapeEdge.x, border = v_shapeEdge.y, soft = v_shapeEdge.z;
  if (radius + border + soft > 0.0) {
    // One quad per panel at any size: the shape, its border and its soft edge come from the distance.
    float d = roundedBox(v_shapePlace.xy, v_shapePlace.zw - 0.5 * soft, radius);
    float edge = max(soft, 1.0);
    float inside = clamp(0.5 - d / edge, 0.0, 1.0);
    if (border > 0.0) {
      float ring = clamp(d + border + 0.5, 0.0, 1.0);
      c = mix(c, vec4(v_borderColor.rgb, max(c.a, v_borderColor.a)), ring * v_borderColor.a);
    }
    c.a *= inside;
  }
  o_color = c;
}
)";

}  // namespace cc::shaders
