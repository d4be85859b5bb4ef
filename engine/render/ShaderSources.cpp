// ShaderSources: GLSL bodies. Attribute locations are fixed so one vertex layout serves all scene
// shaders: 0 position, 1 normal, 2 uv, 3 colour, 4 the item's slot.
#include "engine/render/ShaderSources.h"

namespace engine::ShaderSources {

// Supplies shader text as constant strings. A body has no version line, so one of the two prefixes
// must come first; the ES one also sets the float precision that ES fragment shaders lack by
// default. SceneVertex feeds the lit, unlit and facade fragments, which share their inputs and
// lighting through macros pasted in as adjacent string literals. The sky and interface shaders are
// separate pairs.
const char* EsPrefix() { return "#version 300 es\nprecision highp float;\nprecision highp int;\n"; }
const char* DesktopPrefix() { return "#version 330 core\n"; }

// Each vertex names its item's slot in the item texture (four texels per slot): the three rows of
// the item's matrix (float bits), then "_Color" and the shader's two colours as RGBA8 and its two
// numbers as half floats. Normals turn with the cofactor of the
// matrix: the inverse transpose up to a positive factor, which the fragment normalises away.
const char* SceneVertex() {
    return R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in uint a_slot;
uniform mat4 u_viewProj;
uniform highp usampler2D u_items;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_paint;
out vec4 v_detail;
out vec4 v_params;
out vec3 v_world;
vec4 Unpack(uint v) {
    return vec4(float(v & 255u), float((v >> 8u) & 255u), float((v >> 16u) & 255u), float(v >> 24u)) / 255.0;
}
void main() {
    int slot = int(a_slot);
    ivec2 at = ivec2((slot & 255) * 4, slot >> 8);
    vec4 r0 = uintBitsToFloat(texelFetch(u_items, at, 0));
    vec4 r1 = uintBitsToFloat(texelFetch(u_items, at + ivec2(1, 0), 0));
    vec4 r2 = uintBitsToFloat(texelFetch(u_items, at + ivec2(2, 0), 0));
    uvec4 material = texelFetch(u_items, at + ivec2(3, 0), 0);
    vec4 p = vec4(a_position, 1.0);
    vec3 world = vec3(dot(r0, p), dot(r1, p), dot(r2, p));
    mat3 linear = transpose(mat3(r0.xyz, r1.xyz, r2.xyz));
    mat3 cofactor = mat3(cross(linear[1], linear[2]), cross(linear[2], linear[0]), cross(linear[0], linear[1]));
    float handedness = dot(linear[0], cofactor[0]) < 0.0 ? -1.0 : 1.0;
    v_world = world;
    v_normal = handedness * (cofactor * a_normal);
    v_uv = a_uv;
    v_color = a_color * Unpack(material.x);
    v_paint = Unpack(material.y);
    v_detail = Unpack(material.z);
    v_params = vec4(unpackHalf2x16(material.w), 0.0, 0.0);
    gl_Position = u_viewProj * vec4(world, 1.0);
}
)";
}

// Soft daylight: a wrapped diffuse term (the shadow side never goes flat black) and a hemispheric
// ambient, sky colour from above and ground colour from below.
#define GP_LIGHTING                                                             \
    "uniform vec3 u_toLight;\n"                                                 \
    "uniform vec3 u_lightColor;\n"                                              \
    "uniform vec3 u_ambientSky;\n"                                              \
    "uniform vec3 u_ambientGround;\n"                                           \
    "vec3 Shade(vec3 albedo, vec3 n) {\n"                                       \
    "    float ndl = dot(n, u_toLight);\n"                                      \
    "    float wrapped = clamp((ndl + 0.3) / 1.3, 0.0, 1.0);\n"                 \
    "    vec3 ambient = mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5);\n" \
    "    return albedo * (ambient + u_lightColor * wrapped);\n"                 \
    "}\n"                                                                       \
    "vec3 SurfaceNormal(vec3 n) {\n"                                            \
    "    n = normalize(n);\n"                                                   \
    "    return gl_FrontFacing ? n : -n;\n"                                     \
    "}\n"

#define GP_INPUTS         \
    "in vec3 v_normal;\n" \
    "in vec2 v_uv;\n"     \
    "in vec4 v_color;\n"  \
    "in vec4 v_paint;\n"  \
    "in vec4 v_detail;\n" \
    "in vec4 v_params;\n" \
    "in vec3 v_world;\n"  \
    "layout(location = 0) out vec4 o_color;\n"

const char* SceneFragmentPrelude() { return GP_INPUTS GP_LIGHTING; }

const char* LitFragment() {
    return R"(
void main() {
    vec3 albedo = mix(v_color.rgb, v_paint.rgb, v_paint.a);
    o_color = vec4(Shade(albedo, SurfaceNormal(v_normal)), v_color.a);
}
)";
}

const char* UnlitFragment() {
    return R"(
void main() {
    o_color = v_color;
}
)";
}

// Needs no vertex buffer: ids 0, 1 and 2 give (-1, -1), (3, -1) and (-1, 3), one triangle covering
// the screen. With z equal to w it lies at the far depth.
const char* SkyVertex() {
    return R"(
out vec2 v_ndc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_ndc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";
}

// Unprojects the pixel on the near and far planes and takes the direction between them. Both
// gradients meet at u_horizon when dir.y is 0, and the branch keeps the base of pow from going
// negative; u_exponent must be above 0.
const char* SkyFragment() {
    return R"(
in vec2 v_ndc;
uniform mat4 u_inverseViewProj;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_ground;
uniform float u_exponent;
layout(location = 0) out vec4 o_color;
void main() {
    vec4 a = u_inverseViewProj * vec4(v_ndc, -1.0, 1.0);
    vec4 b = u_inverseViewProj * vec4(v_ndc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    vec3 c = dir.y >= 0.0 ? mix(u_horizon, u_zenith, pow(dir.y, u_exponent))
                          : mix(u_horizon, u_ground, pow(-dir.y, 0.35));
    // A little dither keeps the long gradient free of bands.
    float n = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453);
    o_color = vec4(c + (n - 0.5) / 255.0, 1.0);
}
)";
}

// Maps pixels to clip space with y up from the bottom edge: on a screen 800 wide, x 200 becomes
// -0.5.
const char* UiVertex() {
    return R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_softness;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
out float v_softness;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_softness = a_softness;
    gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";
}

// Positive softness treats atlas alpha as a field with its edge at 0.5: softness 0.1 ramps from
// 0.4 to 0.6. At zero, alpha is used as it is, since smoothstep needs distinct edges. Colour is
// not premultiplied by alpha.
const char* UiFragment() {
    return R"(
in vec2 v_uv;
in vec4 v_color;
in float v_softness;
uniform sampler2D u_atlas;
layout(location = 0) out vec4 o_color;
void main() {
    vec4 t = texture(u_atlas, v_uv);
    float coverage = v_softness > 0.0 ? smoothstep(0.5 - v_softness, 0.5 + v_softness, t.a) : t.a;
    o_color = vec4(v_color.rgb * t.rgb, v_color.a * coverage);
}
)";
}

}  // namespace engine::ShaderSources
