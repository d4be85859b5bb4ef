// GlRenderBackend: programs, streamed batches, static meshes, interface passes and read-back.
#include "engine/render/GlRenderBackend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>

#include <glm/gtc/type_ptr.hpp>

#include "engine/Log.h"
#include "engine/render/ShaderSources.h"

namespace engine {
namespace {

struct StaticVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
    std::uint32_t color;
};

const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

std::string GlString(GLenum name) {
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    return s ? s : "?";
}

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

// The scene vertex layout for the batch stream: every attribute from the buffer.
void BatchLayout() {
    const GLsizei stride = sizeof(BatchVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(BatchVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(BatchVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(BatchVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, Offset(offsetof(BatchVertex, color)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, Offset(offsetof(BatchVertex, paint)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, Offset(offsetof(BatchVertex, detail)));
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(BatchVertex, params)));
}

// A large mesh's own layout: geometry and colour from its buffer; the material values (4 to 6)
// come as constant attributes per draw.
void StaticLayout() {
    const GLsizei stride = sizeof(StaticVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(StaticVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(StaticVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(StaticVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, Offset(offsetof(StaticVertex, color)));
    glDisableVertexAttribArray(4);
    glDisableVertexAttribArray(5);
    glDisableVertexAttribArray(6);
}

constexpr float kIdentity3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
constexpr float kIdentity4[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
constexpr std::uint64_t kEvictAfterFrames = 600;

}  // namespace

GlRenderBackend::GlRenderBackend() = default;

GlRenderBackend::~GlRenderBackend() {
    if (!ready_) return;
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    ReleaseTargets();
    for (auto& t : textures_) glDeleteTextures(1, &t.id);
    glDeleteTextures(1, &whiteTexture_);
    const GLuint vaos[3] = {batchVao_, uiVao_, emptyVao_};
    glDeleteVertexArrays(3, vaos);
    const GLuint buffers[4] = {batchVbo_, batchIbo_, uiVbo_, uiIbo_};
    glDeleteBuffers(4, buffers);
    for (GLuint p : {lit_.id, unlit_.id, facade_.id, skyProgram_, uiProgram_}) glDeleteProgram(p);
}

bool GlRenderBackend::BuildProgram(Program& p, const char* vertex, const char* fragment, const char* name) {
    const char* prefix = es_ ? ShaderSources::EsPrefix() : ShaderSources::DesktopPrefix();
    GLuint vs = Compile(GL_VERTEX_SHADER, prefix, vertex, name);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, prefix, fragment, name);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    p.id = Link(vs, fs, name);
    if (!p.id) return false;
    p.viewProj = glGetUniformLocation(p.id, "u_viewProj");
    p.model = glGetUniformLocation(p.id, "u_model");
    p.normalMatrix = glGetUniformLocation(p.id, "u_normalMatrix");
    p.tint = glGetUniformLocation(p.id, "u_tint");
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
    if ((es_ && version < 30) || (!es_ && version < 33)) {
        Log::Error("[RENDER] " + description_ + " is too old: OpenGL ES 3.0 or OpenGL 3.3 is needed.");
        return false;
    }
    namespace S = ShaderSources;
    Program sky, ui;
    if (!BuildProgram(lit_, S::SceneVertex(), S::LitFragment(), "lit") ||
        !BuildProgram(unlit_, S::SceneVertex(), S::UnlitFragment(), "unlit") ||
        !BuildProgram(facade_, S::SceneVertex(), S::FacadeFragment(), "facade") ||
        !BuildProgram(sky, S::SkyVertex(), S::SkyFragment(), "sky") ||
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

    glGenVertexArrays(1, &batchVao_);
    glGenBuffers(1, &batchVbo_);
    glGenBuffers(1, &batchIbo_);
    glBindVertexArray(batchVao_);
    glBindBuffer(GL_ARRAY_BUFFER, batchVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, batchIbo_);
    BatchLayout();

    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    glGenBuffers(1, &uiIbo_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
    const GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, Offset(offsetof(UiVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, sdfSoftness)));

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
    samples_ = surfaceSamples > 0 ? 0 : std::min(4, static_cast<int>(maxSamples));
    if (samples_ == 1) samples_ = 0;

    glFrontFace(GL_CW);  // front faces wind clockwise in the left-handed world
    glCullFace(GL_BACK);
    glDepthFunc(GL_LEQUAL);
    ready_ = glGetError() == GL_NO_ERROR;
    if (!ready_)
        Log::Error("[RENDER] Setting up " + description_ + " failed.");
    else
        Log::Info("[RENDER] Drawing with " + description_ + ".");
    return ready_;
}

void GlRenderBackend::ReleaseTargets() {
    if (msaaFbo_) glDeleteFramebuffers(1, &msaaFbo_);
    if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
    const GLuint rbs[3] = {msaaColor_, msaaDepth_, resolveColor_};
    glDeleteRenderbuffers(3, rbs);
    msaaFbo_ = resolveFbo_ = msaaColor_ = msaaDepth_ = resolveColor_ = 0;
    targetWidth_ = targetHeight_ = 0;
}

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
    frame_++;
    width_ = width;
    height_ = height;
    resolved_ = false;
    EnsureTargets(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void GlRenderBackend::SetPassUniforms(Program& p, const ScenePass& pass) {
    glUseProgram(p.id);
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(pass.viewProjection));
    glUniformMatrix4fv(p.model, 1, GL_FALSE, kIdentity4);
    glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, kIdentity3);
    glUniform4f(p.tint, 1.0f, 1.0f, 1.0f, 1.0f);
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

void GlRenderBackend::ApplyState(const DrawState& state, bool mirrored) {
    if (state.doubleSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    glFrontFace(mirrored ? GL_CCW : GL_CW);
    if (state.blend == BlendMode::Transparent) {
        glEnable(GL_BLEND);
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
    glScissor(vp.x, vp.y, vp.z, vp.w);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    switch (pass.clear) {
        case CameraClear::SolidColor:
            glClearColor(pass.background.r, pass.background.g, pass.background.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::Sky:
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

    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(batchVao_);
    glBindBuffer(GL_ARRAY_BUFFER, batchVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(pass.vertices.size_bytes()), pass.vertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(pass.indices.size_bytes()), pass.indices.data(),
                 GL_STREAM_DRAW);

    bool programReady[3] = {false, false, false};
    Program* programs[3] = {&lit_, &unlit_, &facade_};
    for (const SceneDraw& d : pass.draws) {
        const int kind = static_cast<int>(d.state.shader);
        Program& p = *programs[kind < 3 ? kind : 0];
        if (!programReady[kind]) {
            SetPassUniforms(p, pass);
            programReady[kind] = true;
        } else {
            glUseProgram(p.id);
        }
        ApplyState(d.state, d.mirrored);
        if (!d.mesh) {
            if (d.indexCount == 0) continue;
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.indexCount), GL_UNSIGNED_INT,
                           Offset(d.firstIndex * sizeof(std::uint32_t)));
            continue;
        }
        GpuMesh* gpu = Upload(*d.mesh);
        if (!gpu || d.submesh >= static_cast<int>(gpu->indexCount.size())) continue;
        glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(d.model));
        glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(d.normalMatrix));
        glUniform4fv(p.tint, 1, glm::value_ptr(d.tint));
        glVertexAttrib4fv(4, glm::value_ptr(d.paint));
        glVertexAttrib4fv(5, glm::value_ptr(d.detail));
        glVertexAttrib4fv(6, glm::value_ptr(d.params));
        glBindVertexArray(gpu->vao);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(gpu->indexCount[d.submesh]), GL_UNSIGNED_INT,
                       Offset(gpu->firstIndex[d.submesh] * sizeof(std::uint32_t)));
        glBindVertexArray(batchVao_);
        glUniformMatrix4fv(p.model, 1, GL_FALSE, kIdentity4);
        glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, kIdentity3);
        glUniform4f(p.tint, 1.0f, 1.0f, 1.0f, 1.0f);
    }
    glFrontFace(GL_CW);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

GlRenderBackend::GpuMesh* GlRenderBackend::Upload(const Mesh& mesh) {
    GpuMesh& g = meshes_[mesh.Id()];
    g.lastUsed = frame_;
    if (g.vao && g.version == mesh.Version()) return &g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        StaticLayout();
    } else {
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    }
    std::vector<StaticVertex> vertices(mesh.Positions().size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        vertices[i].position = mesh.Positions()[i];
        vertices[i].normal = mesh.Normals().empty() ? glm::vec3(0, 1, 0) : mesh.Normals()[i];
        vertices[i].uv = mesh.Uvs().empty() ? glm::vec2(0.0f) : mesh.Uvs()[i];
        vertices[i].color = UiDrawList::Pack(mesh.Colors().empty() ? Color::White() : mesh.Colors()[i]);
    }
    std::vector<std::uint32_t> indices;
    g.firstIndex.clear();
    g.indexCount.clear();
    for (int s = 0; s < mesh.SubmeshCount(); ++s) {
        g.firstIndex.push_back(static_cast<std::uint32_t>(indices.size()));
        g.indexCount.push_back(static_cast<std::uint32_t>(mesh.Indices(s).size()));
        indices.insert(indices.end(), mesh.Indices(s).begin(), mesh.Indices(s).end());
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(StaticVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    g.version = mesh.Version();
    glBindVertexArray(batchVao_);
    glBindBuffer(GL_ARRAY_BUFFER, batchVbo_);
    return &g;
}

int GlRenderBackend::UpdateTexture(const void* key, const UiAtlas& atlas) {
    if (!ready_ || atlas.width <= 0 || atlas.height <= 0 ||
        atlas.rgba.size() < static_cast<std::size_t>(atlas.width) * atlas.height * 4)
        return 0;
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
    t.lastUsed = frame_;
    if (t.version != atlas.version || t.width != atlas.width || t.height != atlas.height || t.version == 0) {
        glBindTexture(GL_TEXTURE_2D, t.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (t.width == atlas.width && t.height == atlas.height)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, atlas.width, atlas.height, GL_RGBA, GL_UNSIGNED_BYTE,
                            atlas.rgba.data());
        else
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlas.width, atlas.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         atlas.rgba.data());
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
    glBindTexture(GL_TEXTURE_2D, slot >= 1 && slot <= textures_.size() ? textures_[slot - 1].id : whiteTexture_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(pass.vertices.size_bytes()), pass.vertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(pass.indices.size_bytes()), pass.indices.data(),
                 GL_STREAM_DRAW);
    for (const UiDrawCommand& c : pass.commands) {
        if (c.indexCount == 0) continue;
        if (c.clip) {
            glEnable(GL_SCISSOR_TEST);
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

bool GlRenderBackend::ReadPixels(Image& out) {
    if (!ready_ || width_ <= 0 || height_ <= 0) return false;
    out.width = width_;
    out.height = height_;
    out.rgba.resize(static_cast<std::size_t>(width_) * height_ * 4);
    std::vector<std::uint8_t> rows(out.rgba.size());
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

void GlRenderBackend::EvictUnused() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (frame_ - it->second.lastUsed > kEvictAfterFrames) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlRenderBackend::EndFrame() {
    if (!ready_) return;
    if (msaaFbo_) {
        // Resolve the samples (same format both sides, as ES asks), then hand the frame to the surface.
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        resolved_ = true;
    }
    if (frame_ % kEvictAfterFrames == 0) EvictUnused();
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR && !reportedError_) {
        reportedError_ = true;
        char code[16];
        std::snprintf(code, sizeof code, "0x%04x", error);
        Log::Error(std::string("[RENDER] OpenGL reported error ") + code + " during a frame.");
    }
}

}  // namespace engine
