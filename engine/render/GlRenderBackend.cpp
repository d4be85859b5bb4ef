// GlRenderBackend: programs, the shared scene geometry and item texture, interface passes, read-back.
#include "engine/render/GlRenderBackend.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include <glm/gtc/type_ptr.hpp>
#include <glm/packing.hpp>

#include "engine/GlApi.h"
#include "engine/Log.h"
#include "engine/Portable.h"
#include "engine/render/ShaderSources.h"

namespace engine {
namespace {

// GL takes buffer offsets as pointers.
// NOLINTNEXTLINE(performance-no-int-to-ptr)
const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// glGetString returns null when it fails, for example with no current context, and a std::string
// must not be built from null, so the text falls back to "?".
std::string GlString(GLenum name) {
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    return s ? s : "?";
}

// Returns the shader name, or 0 after logging the driver's message; GL never hands out 0 as a
// shader, so callers can test the result directly. GL joins the two strings in order, so anything
// that must open the source belongs in the prefix.
GLuint Compile(GLenum kind, const char* prefix, const char* body, const char* name) {
    GLuint shader = glCreateShader(kind);
    const char* parts[2] = {prefix, body};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Log::Error(std::string("[RENDER] The ") + name + (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                   " shader does not compile: " + log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Takes over both shaders: they are deleted here whether or not linking works, so the caller must
// not use or delete them afterwards. Deleting an attached shader only marks it, and GL frees it
// together with the program. Returns 0 after logging when linking fails.
GLuint Link(GLuint vs, GLuint fs, const char* name) {
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        Log::Error(std::string("[RENDER] The ") + name + " shader does not link: " + log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

void Vec3(GLint location, const Color& c, float k = 1.0f) { glUniform3f(location, c.r * k, c.g * k, c.b * k); }

// A vertex array with its vertex and index buffers, left bound.
void MakeVertexArray(GLuint& vao, GLuint& vbo, GLuint& ibo) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    // The vertex array has to be bound before the index buffer, because the
    // GL_ELEMENT_ARRAY_BUFFER binding is stored in the bound vertex array. That is why the draw
    // methods later bind only the vertex array to reach their indices.
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
}

// A float attribute; bytes are read as 0..1.
void Attribute(GLuint location, GLint count, GLenum type, GLsizei stride, std::size_t offset) {
    glEnableVertexAttribArray(location);
    // Every type but GL_FLOAT is normalised, so an unsigned byte of 255 arrives as 1.0 and 51 as
    // 0.2. The call also records the buffer now bound to GL_ARRAY_BUFFER, so the right one must be
    // bound first.
    glVertexAttribPointer(location, count, type, type == GL_FLOAT ? GL_FALSE : GL_TRUE, stride, Offset(offset));
}

// The item texture: 256 slots of four texels per row (1024 texels, inside every ES 3.0 limit).
constexpr std::uint32_t kSlotsPerRow = 256;
// Four RGBA32UI texels of four words each, 64 bytes per slot. WriteItemData fills exactly this
// many words, and the shader that reads the texture has to agree on the layout.
constexpr std::uint32_t kWordsPerSlot = 16;
// The item texture has a unit to itself, so binding interface textures on unit 0 does not displace
// it.
constexpr GLint kItemTextureUnit = 1;

// Keeps the exact bit pattern instead of converting the number, so a float can travel through an
// integer texture: 1.0f becomes 0x3f800000.
std::uint32_t Bits(float f) { return BitCast<std::uint32_t>(f); }

// Doubles least until it reaches v, so (20000, 16384) gives 32768 and (10, 256) gives 256. The
// result is a power of two only if least is one; least must be above zero and v at most 2^31, or
// the doubling wraps to 0 and never ends.
std::uint32_t NextPowerOfTwo(std::uint32_t v, std::uint32_t least) {
    std::uint32_t p = least;
    while (p < v) p *= 2;
    return p;
}

}  // namespace

GlRenderBackend::GlRenderBackend() = default;

GlRenderBackend::~GlRenderBackend() {
    // ready_ turns true only at the end of Init, so a backend that was never initialised makes no
    // GL calls here. Otherwise the GL context has to be current still when the object is
    // destroyed.
    if (!ready_) return;
    ReleaseTargets();
    for (auto& t : textures_) glDeleteTextures(1, &t.id);
    glDeleteTextures(1, &whiteTexture_);
    glDeleteTextures(1, &itemTexture_);
    const GLuint vaos[3] = {sceneVao_, uiVao_, emptyVao_};
    glDeleteVertexArrays(3, vaos);
    const GLuint buffers[4] = {sceneVbo_, sceneIbo_, uiVbo_, uiIbo_};
    glDeleteBuffers(4, buffers);
    for (const Program& p : scenePrograms_) glDeleteProgram(p.id);
    for (GLuint p : {skyProgram_, uiProgram_}) glDeleteProgram(p);
}

// Compiles and links one program and looks up its scene uniforms. es_ must be set before, since it
// picks the prefix. A uniform the program lacks gets location -1, which GL ignores on upload and
// which SetPassUniforms reads as "takes no light"; the sky and interface programs look up their
// own names in Init.
bool GlRenderBackend::BuildProgram(Program& p, const char* vertex, const char* fragment, const char* name) {
    const char* prefix = es_ ? ShaderSources::EsPrefix() : ShaderSources::DesktopPrefix();
    GLuint vs = Compile(GL_VERTEX_SHADER, prefix, vertex, name);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, prefix, fragment, name);
    // Both stages are compiled before this test, so one run logs the errors of both. If just one
    // compiled, it is deleted here, because Link, which would have deleted it, is not reached.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    p.id = Link(vs, fs, name);
    if (!p.id) return false;
    p.viewProj = glGetUniformLocation(p.id, "u_viewProj");
    p.items = glGetUniformLocation(p.id, "u_items");
    p.toLight = glGetUniformLocation(p.id, "u_toLight");
    p.lightColor = glGetUniformLocation(p.id, "u_lightColor");
    p.ambientSky = glGetUniformLocation(p.id, "u_ambientSky");
    p.ambientGround = glGetUniformLocation(p.id, "u_ambientGround");
    return true;
}

bool GlRenderBackend::Init() {
    es_ = !epoxy_is_desktop_gl();
    const int version = epoxy_gl_version();
    description_ = GlString(GL_VERSION) + " (" + GlString(GL_RENDERER) + ")";
    // The version is ten times the major number plus the minor, so 33 means 3.3. This comes before
    // any shader is built, so an old driver gives one clear message instead of a list of compile
    // errors.
    if ((es_ && version < 30) || (!es_ && version < 33)) {
        Log::Error("[RENDER] " + description_ + " is too old: OpenGL ES 3.0 or OpenGL 3.3 is needed.");
        return false;
    }
    namespace S = ShaderSources;
    Program sky, ui;
    // Builds every shader kind registered so far, so a broken one stops Init instead of showing up
    // while drawing. A kind registered later is built by SceneProgram when DrawScene first needs
    // it.
    for (int kind = 0; kind < ShaderRegistry::Count(); ++kind)
        if (!SceneProgram(static_cast<ShaderKind>(kind))) return false;
    if (!BuildProgram(sky, S::SkyVertex(), S::SkyFragment(), "sky") ||
        !BuildProgram(ui, S::UiVertex(), S::UiFragment(), "interface"))
        return false;
    skyProgram_ = sky.id;
    skyInverse_ = glGetUniformLocation(skyProgram_, "u_inverseViewProj");
    skyZenith_ = glGetUniformLocation(skyProgram_, "u_zenith");
    skyHorizon_ = glGetUniformLocation(skyProgram_, "u_horizon");
    skyGround_ = glGetUniformLocation(skyProgram_, "u_ground");
    skyExponent_ = glGetUniformLocation(skyProgram_, "u_exponent");
    uiProgram_ = ui.id;
    uiScreen_ = glGetUniformLocation(uiProgram_, "u_screen");
    uiAtlas_ = glGetUniformLocation(uiProgram_, "u_atlas");

    // Leaves sceneVao_ bound, so the attribute calls that follow are recorded in it, together with
    // sceneVbo_ as their source.
    MakeVertexArray(sceneVao_, sceneVbo_, sceneIbo_);
    const GLsizei sceneStride = sizeof(SceneVertex);
    Attribute(0, 3, GL_FLOAT, sceneStride, offsetof(SceneVertex, position));
    Attribute(1, 3, GL_FLOAT, sceneStride, offsetof(SceneVertex, normal));
    Attribute(2, 2, GL_FLOAT, sceneStride, offsetof(SceneVertex, uv));
    Attribute(3, 4, GL_UNSIGNED_BYTE, sceneStride, offsetof(SceneVertex, color));
    glEnableVertexAttribArray(4);
    glVertexAttribIPointer(4, 1, GL_UNSIGNED_INT, sceneStride, Offset(offsetof(SceneVertex, slot)));
    glGenTextures(1, &itemTexture_);
    glActiveTexture(GL_TEXTURE0 + kItemTextureUnit);
    glBindTexture(GL_TEXTURE_2D, itemTexture_);
    // Integer textures cannot be filtered, and the default minifying filter expects mipmaps;
    // without GL_NEAREST the texture would count as incomplete and its reads would be undefined.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glActiveTexture(GL_TEXTURE0);
    // Needs sceneVbo_ and itemTexture_ to exist, as it allocates storage for both: 16384 vertices
    // and 1024 slots, which is four texture rows.
    ResetArena(16384, kSlotsPerRow * 4);

    MakeVertexArray(uiVao_, uiVbo_, uiIbo_);
    const GLsizei stride = sizeof(UiVertex);
    Attribute(0, 2, GL_FLOAT, stride, offsetof(UiVertex, position));
    Attribute(1, 2, GL_FLOAT, stride, offsetof(UiVertex, uv));
    Attribute(2, 4, GL_UNSIGNED_BYTE, stride, offsetof(UiVertex, color));
    Attribute(3, 1, GL_FLOAT, stride, offsetof(UiVertex, sdfSoftness));

    // Holds no attributes. The sky needs no vertex data, but a core profile refuses to draw
    // without a vertex array bound.
    glGenVertexArrays(1, &emptyVao_);
    glBindVertexArray(0);

    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    GLint surfaceSamples = 0, maxSamples = 0;
    glGetIntegerv(GL_SAMPLES, &surfaceSamples);
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // A surface that already has samples smooths edges by itself, so no targets of our own are
    // made. Otherwise up to four samples are used, fewer if the driver allows fewer; a result of 1
    // smooths nothing and is turned into 0, which means off.
    samples_ = surfaceSamples > 0 ? 0 : std::min(4, static_cast<int>(maxSamples));
    if (samples_ == 1) samples_ = 0;
    const std::string renderer = GlString(GL_RENDERER);
    for (const char* name : {"llvmpipe", "softpipe", "SwiftShader", "Software"})
        if (renderer.find(name) != std::string::npos) software_ = true;

    glFrontFace(GL_CW);  // front faces wind clockwise in the left-handed world
    glCullFace(GL_BACK);
    glDepthFunc(GL_LEQUAL);
    // glGetError holds on to an earlier error until it is read, so one check here covers the GL
    // calls made throughout Init.
    ready_ = glGetError() == GL_NO_ERROR;
    if (!ready_)
        Log::Error("[RENDER] Setting up " + description_ + " failed.");
    else
        Log::Info("[RENDER] Drawing with " + description_ + ".");
    return ready_;
}

// Sets every name and the size back to 0, so a second call does nothing and EnsureTargets sees
// that it must build again. GL ignores 0 in the renderbuffer list, so half-built targets can be
// released too.
void GlRenderBackend::ReleaseTargets() {
    if (msaaFbo_) glDeleteFramebuffers(1, &msaaFbo_);
    if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
    const GLuint rbs[3] = {msaaColor_, msaaDepth_, resolveColor_};
    glDeleteRenderbuffers(3, rbs);
    msaaFbo_ = resolveFbo_ = msaaColor_ = msaaDepth_ = resolveColor_ = 0;
    targetWidth_ = targetHeight_ = 0;
}

// Builds the multisampled target and the single-sample one it resolves into, and keeps them while
// the size stays the same. Leaves framebuffer 0 bound after building, so BeginFrame binds its
// target after this call.
void GlRenderBackend::EnsureTargets(int width, int height) {
    if (samples_ == 0 || (msaaFbo_ && width == targetWidth_ && height == targetHeight_)) return;
    ReleaseTargets();
    glGenRenderbuffers(1, &msaaColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &msaaDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &msaaFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
    const bool msaaOk = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glGenRenderbuffers(1, &resolveColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, resolveColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenFramebuffers(1, &resolveFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
    const bool resolveOk = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Setting samples_ to 0 switches multisampling off for later frames as well, so the warning
    // appears once and the allocation is not tried again every frame.
    if (!msaaOk || !resolveOk) {
        Log::Warning("[RENDER] Multisampled drawing is unavailable; edges will not be smoothed.");
        ReleaseTargets();
        samples_ = 0;
        return;
    }
    targetWidth_ = width;
    targetHeight_ = height;
}

void GlRenderBackend::BeginFrame(int width, int height) {
    width_ = width;
    height_ = height;
    resolved_ = false;
    // A software renderer pays for each extra sample on the processor, so there multisampling is
    // used only while still_ is set.
    multisampling_ = samples_ > 0 && (!software_ || still_);
    if (multisampling_) EnsureTargets(width, height);
    // EnsureTargets may just have failed and released everything; checking msaaFbo_ again makes
    // this frame draw straight to the surface, and keeps EndFrame from resolving targets that do
    // not exist.
    multisampling_ = multisampling_ && msaaFbo_ != 0;
    glBindFramebuffer(GL_FRAMEBUFFER, multisampling_ ? msaaFbo_ : 0);
    glViewport(0, 0, width, height);
    // glClear obeys the scissor rectangle and the depth and colour masks, so all three are reset
    // first; otherwise leftover state could leave part of the last frame standing.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// Returns the program for a kind, building it on first use, or nullptr if the kind is unregistered
// or failed before. The pointer goes into scenePrograms_, which may move when a later call makes
// it grow, so don't keep it across calls.
GlRenderBackend::Program* GlRenderBackend::SceneProgram(ShaderKind kind) {
    const auto i = static_cast<std::size_t>(kind);
    if (i >= scenePrograms_.size()) scenePrograms_.resize(i + 1);
    Program& p = scenePrograms_[i];
    if (p.id) return &p;
    if (p.failed || !ShaderRegistry::Has(kind)) return nullptr;
    const ShaderDesc& desc = ShaderRegistry::Get(kind);
    const std::string fragment = std::string(ShaderSources::SceneFragmentPrelude()) + desc.fragment;
    if (!BuildProgram(p, ShaderSources::SceneVertex(), fragment.c_str(), desc.name.c_str())) {
        p.failed = true;  // reported once; its surfaces are not drawn
        return nullptr;
    }
    return &p;
}

void GlRenderBackend::SetPassUniforms(Program& p, const ScenePass& pass) {
    glUseProgram(p.id);
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(pass.viewProjection));
    glUniform1i(p.items, kItemTextureUnit);
    // Programs without u_toLight skip all the lighting uniforms. The light's direction is reversed
    // and normalised, so (0, -2, 0) becomes (0, 1, 0); one of nearly zero length would divide by
    // zero and counts as light from straight above.
    if (p.toLight >= 0) {
        const LightingState& l = pass.lighting;
        const float len = glm::length(l.direction);
        const glm::vec3 toLight = len > 1e-6f ? -l.direction / len : glm::vec3(0, 1, 0);
        glUniform3f(p.toLight, toLight.x, toLight.y, toLight.z);
        Vec3(p.lightColor, l.color, l.intensity);
        Vec3(p.ambientSky, l.ambientSky);
        Vec3(p.ambientGround, l.ambientGround);
    }
}

// Sets both sides of each switch, because draws follow one another in any mix of states and
// nothing may leak from the last one. Transparent surfaces are still tested against depth but
// don't write it, so they don't hide what is drawn behind them later.
void GlRenderBackend::ApplyState(const DrawState& state) {
    if (state.doubleSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    if (state.blend == BlendMode::Transparent) {
        glEnable(GL_BLEND);
        // Alpha has its own factors so that an opaque target stays opaque. Drawing alpha 0.5 over
        // 1.0 gives 0.5 + 1.0 * 0.5 = 1.0; with GL_SRC_ALPHA for alpha too it would be 0.25 + 0.5
        // = 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
}

void GlRenderBackend::DrawScene(const ScenePass& pass) {
    if (!ready_) return;
    const glm::ivec4 vp = pass.viewport;
    glViewport(vp.x, vp.y, vp.z, vp.w);
    // glClear ignores the viewport and obeys only the scissor, so without this a camera covering
    // part of the screen would wipe what other cameras drew.
    glScissor(vp.x, vp.y, vp.z, vp.w);
    glEnable(GL_SCISSOR_TEST);
    // A clear leaves depth alone while the depth mask is off, and a pass that drew only its sky
    // returns with it off.
    glDepthMask(GL_TRUE);
    switch (pass.clear) {
        case CameraClear::SolidColor:
            glClearColor(pass.background.r, pass.background.g, pass.background.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::Sky:
        // The sky needs no colour clear, since it is painted over the whole viewport just below.
        case CameraClear::DepthOnly:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::Nothing:
            break;
    }
    glDisable(GL_SCISSOR_TEST);

    if (pass.clear == CameraClear::Sky) {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glUseProgram(skyProgram_);
        glUniformMatrix4fv(skyInverse_, 1, GL_FALSE, glm::value_ptr(pass.inverseViewProjection));
        Vec3(skyZenith_, pass.sky.zenith);
        Vec3(skyHorizon_, pass.sky.horizon);
        Vec3(skyGround_, pass.sky.ground);
        glUniform1f(skyExponent_, pass.sky.exponent > 0.0f ? pass.sky.exponent : 1.0f);
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    if (pass.draws.empty()) return;

    // On false the pass has more items than the item texture can hold; the clear and the sky stay,
    // but none of its items are drawn.
    if (!PrepareRegions(pass)) return;

    // The index list: each item's triangles at its region, in the pass's order; uploaded again
    // only when that order (or the regions) changed.
    passSignature_.clear();
    // The generation goes first because ResetArena hands out the same vertex positions again:
    // without it, a new layout could match the old signature and keep stale indices.
    passSignature_.push_back(arenaGeneration_);
    drawFirst_.clear();
    drawCount_.clear();
    std::uint32_t total = 0;
    for (const SceneDraw& d : pass.draws) {
        drawFirst_.push_back(total);
        for (std::uint32_t i = d.firstItem; i < d.firstItem + d.itemCount; ++i) {
            const Region& r = *passRegions_[i];
            // Within one generation firstVertex identifies a region's geometry, and the low bit
            // adds the winding: a region at vertex 24 gives 48 plain and 49 mirrored. Matrices and
            // tints are left out on purpose; they live in the item texture, so a moving object
            // causes no index upload.
            passSignature_.push_back((static_cast<std::uint64_t>(r.firstVertex) << 1) |
                                     (pass.items[i].mirrored ? 1 : 0));
            total += r.indexCount;
        }
        drawCount_.push_back(total - drawFirst_.back());
    }
    // Must come before the index upload, which goes to whichever index buffer belongs to the bound
    // vertex array.
    glBindVertexArray(sceneVao_);
    if (passSignature_ != indexSignature_) {
        frameIndices_.resize(total);
        std::uint32_t* out = frameIndices_.data();
        for (const SceneDraw& d : pass.draws)
            for (std::uint32_t i = d.firstItem; i < d.firstItem + d.itemCount; ++i) {
                const Region& r = *passRegions_[i];
                const std::uint32_t* src = regionIndices_.data() + r.firstIndex;
                const std::uint32_t base = r.firstVertex;
                // A mirroring matrix turns the winding round; swap to keep front faces clockwise.
                const bool swap = pass.items[i].mirrored;
                // Region indices count from the region's own first vertex, so base moves them to
                // their place in the shared buffer. With base 10, triangle 0, 1, 2 becomes 10, 11,
                // 12, or 10, 12, 11 when mirrored.
                for (std::uint32_t t = 0; t + 2 < r.indexCount; t += 3) {
                    *out++ = src[t] + base;
                    *out++ = src[swap ? t + 2 : t + 1] + base;
                    *out++ = src[swap ? t + 1 : t + 2] + base;
                }
            }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(total * sizeof(std::uint32_t)),
                     frameIndices_.data(), GL_DYNAMIC_DRAW);
        indexSignature_.swap(passSignature_);
    }

    glEnable(GL_DEPTH_TEST);
    glFrontFace(GL_CW);
    glActiveTexture(GL_TEXTURE0 + kItemTextureUnit);
    glBindTexture(GL_TEXTURE_2D, itemTexture_);
    glActiveTexture(GL_TEXTURE0);
    // Camera and light differ from pass to pass, so each program must receive its uniforms again,
    // once, at its first draw of this pass.
    for (Program& p : scenePrograms_) p.passReady = false;
    for (std::size_t n = 0; n < pass.draws.size(); ++n) {
        const SceneDraw& d = pass.draws[n];
        if (drawCount_[n] == 0) continue;
        Program* program = SceneProgram(d.state.shader);
        if (!program) continue;
        Program& p = *program;
        if (!p.passReady) {
            SetPassUniforms(p, pass);
            p.passReady = true;
        } else {
            glUseProgram(p.id);
        }
        ApplyState(d.state);
        // The offset is in bytes: if the first draw has 72 indices, the second starts at 72 * 4 =
        // 288.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(drawCount_[n]), GL_UNSIGNED_INT,
                       Offset(drawFirst_[n] * sizeof(std::uint32_t)));
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Forgets all regions and starts filling from the front. Storage is allocated again only when a
// capacity changes; otherwise old contents stay until overwritten. Both capacities should be those
// the caller wants to keep, as a smaller value shrinks the storage.
void GlRenderBackend::ResetArena(std::uint32_t vertexCapacity, std::uint32_t slotCapacity) {
    GLint maxSize = 2048;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // Each texture row holds 256 slots, so the largest texture height sets the limit: 2048 rows
    // make 524288 slots. Capacities must be multiples of 256, because the height is found by whole
    // division.
    slotCapacity = std::min(slotCapacity, kSlotsPerRow * static_cast<std::uint32_t>(maxSize));
    arenaGeneration_++;
    regions_.clear();
    regionIndices_.clear();
    verticesUsed_ = slotsUsed_ = 0;
    dirtyFirst_ = dirtyEnd_ = 0;
    if (vertexCapacity != vertexCapacity_) {
        vertexCapacity_ = vertexCapacity;
        glBindBuffer(GL_ARRAY_BUFFER, sceneVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_ * sizeof(SceneVertex)), nullptr,
                     GL_STATIC_DRAW);
    }
    if (slotCapacity != slotCapacity_) {
        slotCapacity_ = slotCapacity;
        // itemData_ mirrors the texture word for word, and both start as zeros here. WriteItemData
        // relies on this when it skips data that has not changed.
        itemData_.assign(static_cast<std::size_t>(slotCapacity_) * kWordsPerSlot, 0);
        glActiveTexture(GL_TEXTURE0 + kItemTextureUnit);
        glBindTexture(GL_TEXTURE_2D, itemTexture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32UI, kSlotsPerRow * 4,
                     static_cast<GLsizei>(slotCapacity_ / kSlotsPerRow), 0, GL_RGBA_INTEGER, GL_UNSIGNED_INT,
                     itemData_.data());
        glActiveTexture(GL_TEXTURE0);
    }
}

// Gives every item of the pass a region and current item data, and fills passRegions_ in item
// order for DrawScene. Geometry is uploaded only for a new key or a changed mesh, so a steady
// scene costs little more than the comparisons.
bool GlRenderBackend::PrepareRegions(const ScenePass& pass) {
    // What the pass needs that has no region yet; when it does not fit, start over with room for
    // twice the pass.
    std::uint32_t needVertices = 0, needSlots = 0, passVertices = 0;
    for (const SceneItem& item : pass.items) {
        const std::uint32_t count = item.mesh->SubmeshVertexRange(item.submesh).count;
        passVertices += count;
        const auto it = regions_.find(item.key);
        if (it == regions_.end() || it->second.meshId != item.mesh->Id() ||
            it->second.meshVersion != item.mesh->Version()) {
            needVertices += count;
            needSlots++;
        }
    }
    const auto items = static_cast<std::uint32_t>(pass.items.size());
    if (verticesUsed_ + needVertices > vertexCapacity_ || slotsUsed_ + needSlots > slotCapacity_) {
        // With 10000 vertices in the pass, 20000 rounds up to 32768. The pass's vertices fit after
        // this, but the slots may have been capped by the texture size, hence the check that
        // follows.
        ResetArena(std::max(vertexCapacity_, NextPowerOfTwo(2 * passVertices, 16384)),
                   std::max(slotCapacity_, NextPowerOfTwo(2 * items, kSlotsPerRow)));
        if (items > slotCapacity_) return false;
    }
    glBindBuffer(GL_ARRAY_BUFFER, sceneVbo_);
    passRegions_.resize(items);
    for (std::uint32_t i = 0; i < items; ++i) {
        const SceneItem& item = pass.items[i];
        Region& r = regions_[item.key];
        // A changed mesh gets a new slot and new vertices at the end; its old space is not reused
        // until the next ResetArena. That is why a scene whose meshes keep changing fills the
        // arena and starts it over now and then.
        if (r.meshId != item.mesh->Id() || r.meshVersion != item.mesh->Version()) WriteRegion(item, r);
        // These pointers are used until DrawScene has built its index list, so regions_ must keep
        // its elements in place while later items are added to it.
        passRegions_[i] = &r;
        WriteItemData(item, r.slot);
    }
    if (dirtyEnd_ > dirtyFirst_) {
        // Uploads whole rows that cover the changed slots. For slots 300 to 520, dirtyEnd_ is 521,
        // row0 is 1 and row1 is 3, so rows 1 and 2 are sent.
        const std::uint32_t row0 = dirtyFirst_ / kSlotsPerRow, row1 = (dirtyEnd_ - 1) / kSlotsPerRow + 1;
        glActiveTexture(GL_TEXTURE0 + kItemTextureUnit);
        glBindTexture(GL_TEXTURE_2D, itemTexture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, static_cast<GLint>(row0), kSlotsPerRow * 4,
                        static_cast<GLsizei>(row1 - row0), GL_RGBA_INTEGER, GL_UNSIGNED_INT,
                        itemData_.data() + static_cast<std::size_t>(row0) * kSlotsPerRow * kWordsPerSlot);
        glActiveTexture(GL_TEXTURE0);
        dirtyFirst_ = dirtyEnd_ = 0;
    }
    return true;
}

// Appends one submesh's vertices and indices to the arena. PrepareRegions must have made sure that
// they fit and have bound sceneVbo_, as neither is checked here.
void GlRenderBackend::WriteRegion(const SceneItem& item, Region& r) {
    const Mesh& mesh = *item.mesh;
    const Mesh::VertexRange range = mesh.SubmeshVertexRange(item.submesh);
    r.meshId = mesh.Id();
    r.meshVersion = mesh.Version();
    r.slot = slotsUsed_++;
    r.firstVertex = verticesUsed_;
    verticesUsed_ += range.count;
    const auto& positions = mesh.Positions();
    const auto& normals = mesh.Normals();
    const auto& uvs = mesh.Uvs();
    const auto& colors = mesh.Colors();
    scratch_.resize(range.count);
    for (std::uint32_t k = 0; k < range.count; ++k) {
        const std::uint32_t v = range.first + k;
        SceneVertex& out = scratch_[k];
        // Meshes may leave out normals, uvs or colours: they then get an upward normal, uv (0, 0)
        // and opaque white. An array that is present is read at the same index as the positions,
        // so it must be as long.
        const glm::vec3 n = normals.empty() ? glm::vec3(0.0f, 1.0f, 0.0f) : normals[v];
        const glm::vec2 uv = uvs.empty() ? glm::vec2(0.0f) : uvs[v];
        out.position[0] = positions[v].x;
        out.position[1] = positions[v].y;
        out.position[2] = positions[v].z;
        out.normal[0] = n.x;
        out.normal[1] = n.y;
        out.normal[2] = n.z;
        out.uv[0] = uv.x;
        out.uv[1] = uv.y;
        out.color = colors.empty() ? 0xffffffffu : UiDrawList::Pack(colors[v]);
        out.slot = r.slot;
    }
    if (range.count > 0)
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(r.firstVertex * sizeof(SceneVertex)),
                        static_cast<GLsizeiptr>(range.count * sizeof(SceneVertex)), scratch_.data());
    const auto& src = mesh.Indices(item.submesh);
    r.firstIndex = static_cast<std::uint32_t>(regionIndices_.size());
    // Drops a trailing incomplete triangle, so 10 indices become 9 and DrawScene can step through
    // them in threes.
    r.indexCount = static_cast<std::uint32_t>(src.size() / 3 * 3);
    // Only the submesh's own vertex range is uploaded, so its indices are made to count from
    // there: with range.first 100, index 103 is stored as 3.
    for (std::uint32_t t = 0; t < r.indexCount; ++t) regionIndices_.push_back(src[t] - range.first);
}

void GlRenderBackend::WriteItemData(const SceneItem& item, std::uint32_t slot) {
    std::uint32_t words[kWordsPerSlot];
    // glm matrices are indexed column first, so this writes the top three rows one after another,
    // with the translation in words 3, 7 and 11. The bottom row is not stored; model must be
    // affine, with 0, 0, 0, 1 there.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) words[row * 4 + col] = Bits(item.model[col][row]);
    words[12] = item.tint;
    words[13] = item.colors[0];
    words[14] = item.colors[1];
    // The two values share one word as 16-bit floats, the first in the low half. They keep about
    // three decimal digits, and nothing above 65504 stays finite.
    words[15] = glm::packHalf2x16(glm::vec2(item.values[0], item.values[1]));
    std::uint32_t* at = itemData_.data() + static_cast<std::size_t>(slot) * kWordsPerSlot;
    if (std::memcmp(at, words, sizeof words) == 0) return;
    std::memcpy(at, words, sizeof words);
    // An empty range has equal ends, so the first change sets it and later ones stretch it.
    // Changes to slots 5 and 90 give 5 to 91, and everything between is sent too.
    if (dirtyEnd_ == dirtyFirst_) {
        dirtyFirst_ = slot;
        dirtyEnd_ = slot + 1;
    } else {
        dirtyFirst_ = std::min(dirtyFirst_, slot);
        dirtyEnd_ = std::max(dirtyEnd_, slot + 1);
    }
}

int GlRenderBackend::UpdateTexture(const void* key, const UiAtlas& atlas) {
    // The image may hold fewer rows than the atlas is tall: those are all it has drawn so far.
    const int rows =
        atlas.width > 0
            ? std::min(atlas.height, static_cast<int>(atlas.rgba.size() / (static_cast<std::size_t>(atlas.width) * 4)))
            : 0;
    // 0 stands for no texture, and DrawUi then uses the white one. Real textures are numbered from
    // 1, so the third entry in textures_ is returned as 3.
    if (!ready_ || atlas.width <= 0 || atlas.height <= 0) return 0;
    std::size_t slot = 0;
    while (slot < textures_.size() && textures_[slot].key != key) ++slot;
    if (slot == textures_.size()) {
        Texture t;
        t.key = key;
        glGenTextures(1, &t.id);
        glBindTexture(GL_TEXTURE_2D, t.id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        textures_.push_back(t);
    }
    Texture& t = textures_[slot];
    // A new texture has version 0 and is always filled. Storage is allocated only when the size
    // changes; a new version at the same size just overwrites the rows drawn so far.
    if (t.version != atlas.version || t.width != atlas.width || t.height != atlas.height || t.version == 0) {
        glBindTexture(GL_TEXTURE_2D, t.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (t.width != atlas.width || t.height != atlas.height)
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlas.width, atlas.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        if (rows > 0)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, atlas.width, rows, GL_RGBA, GL_UNSIGNED_BYTE, atlas.rgba.data());
        t.version = atlas.version ? atlas.version : 1;
        t.width = atlas.width;
        t.height = atlas.height;
    }
    return static_cast<int>(slot) + 1;
}

void GlRenderBackend::DrawUi(const UiPass& pass) {
    if (!ready_ || pass.indices.empty()) return;
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(uiProgram_);
    glUniform2f(uiScreen_, static_cast<float>(pass.screenWidth), static_cast<float>(pass.screenHeight));
    glUniform1i(uiAtlas_, 0);
    glActiveTexture(GL_TEXTURE0);
    const std::size_t slot = static_cast<std::size_t>(pass.texture);
    // 0 or a number past the end selects the white texture, so a pass without an atlas can use the
    // same shader.
    glBindTexture(GL_TEXTURE_2D, slot >= 1 && slot <= textures_.size() ? textures_[slot - 1].id : whiteTexture_);
    glBindVertexArray(uiVao_);
    // Unlike the index buffer, the GL_ARRAY_BUFFER binding is not part of the vertex array, so it
    // must be set before the upload or the vertices would land in another buffer.
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(pass.vertices.size_bytes()), pass.vertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(pass.indices.size_bytes()), pass.indices.data(),
                 GL_STREAM_DRAW);
    for (const UiDrawCommand& c : pass.commands) {
        if (c.indexCount == 0) continue;
        if (c.clip) {
            glEnable(GL_SCISSOR_TEST);
            // glScissor rejects a negative width or height and would leave the previous rectangle
            // in force; clamping to 0 makes an empty clip hide everything instead.
            glScissor(c.clipRect.x, c.clipRect.y, c.clipRect.z > 0 ? c.clipRect.z : 0,
                      c.clipRect.w > 0 ? c.clipRect.w : 0);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                       Offset(c.firstIndex * sizeof(std::uint32_t)));
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// Copies the frame as opaque RGBA. With multisampling the finished picture is in resolveFbo_ only
// after EndFrame, so call this afterwards. Returns false with no frame size or on a GL error; by
// then out may already have been resized.
bool GlRenderBackend::ReadPixels(Image& out) {
    if (!ready_ || width_ <= 0 || height_ <= 0) return false;
    out.width = width_;
    out.height = height_;
    out.rgba.resize(static_cast<std::size_t>(width_) * height_ * 4);
    std::vector<std::uint8_t> rows(out.rgba.size());
    // Clears errors left by earlier calls, so the check after reading tells only about this read.
    while (glGetError() != GL_NO_ERROR) {
    }
    // The resolved picture, or the default read buffer: the one being drawn (the back buffer, or the
    // only buffer of a pbuffer).
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved_ ? resolveFbo_ : 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    if (glGetError() != GL_NO_ERROR) return false;
    // GL reads the bottom row first; the picture keeps the top row first. The frame is opaque.
    const std::size_t stride = static_cast<std::size_t>(width_) * 4;
    // For a height of 3, picture row 0 comes from GL row 2 and row 2 from GL row 0.
    for (int y = 0; y < height_; ++y) {
        std::uint8_t* dst = out.rgba.data() + static_cast<std::size_t>(y) * stride;
        const std::uint8_t* src = rows.data() + static_cast<std::size_t>(height_ - 1 - y) * stride;
        for (std::size_t i = 0; i < stride; i += 4) {
            dst[i] = src[i];
            dst[i + 1] = src[i + 1];
            dst[i + 2] = src[i + 2];
            dst[i + 3] = 255;
        }
    }
    return true;
}

// An estimate from sizes, not a figure from the driver. The index buffer is counted by the
// capacity of its list in main memory, and the interface's buffers are left out.
std::size_t GlRenderBackend::GpuBytes() const {
    std::size_t bytes = static_cast<std::size_t>(vertexCapacity_) * sizeof(SceneVertex) +
                        static_cast<std::size_t>(slotCapacity_) * kWordsPerSlot * 4 +
                        frameIndices_.capacity() * sizeof(std::uint32_t);
    for (const Texture& t : textures_) bytes += static_cast<std::size_t>(t.width) * t.height * 4;
    const std::size_t pixels = static_cast<std::size_t>(targetWidth_) * targetHeight_;
    // Each sample takes 4 bytes of colour and 4 of depth and stencil, and the resolved picture 4
    // bytes per pixel. At 1920 x 1080 with four samples that is 66355200 + 8294400 = 74649600
    // bytes.
    if (msaaFbo_) bytes += pixels * static_cast<std::size_t>(samples_) * 8 + pixels * 4;
    return bytes;
}

void GlRenderBackend::EndFrame() {
    if (!ready_) return;
    if (multisampling_) {
        // Resolve the samples (same format both sides, as ES asks), then hand the frame to the surface.
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        // The second copy has one sample on both sides, so it may convert to whatever colour
        // format the surface has. The resolved picture also stays readable for ReadPixels.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        resolved_ = true;
    }
#ifdef __EMSCRIPTEN__
    // In a browser glGetError makes the page wait until the GPU process has drawn the whole frame;
    // asked every frame it serialises the two. The browser reports GL errors in its console itself.
    const GLenum error = GL_NO_ERROR;
#else
    const GLenum error = glGetError();
#endif
    // Only the first error is logged, since a faulty call usually repeats every frame and would
    // flood the log.
    if (error != GL_NO_ERROR && !reportedError_) {
        reportedError_ = true;
        char code[16];
        std::snprintf(code, sizeof code, "0x%04x", error);
        Log::Error(std::string("[RENDER] OpenGL reported error ") + code + " during a frame.");
    }
}

}  // namespace engine
