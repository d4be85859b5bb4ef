// ShaderSources: the GLSL of every shader, written once in the common subset of GLSL ES 3.00 and
// GLSL 3.30; the GL backend puts the version line of its context in front.
#pragma once

namespace engine::ShaderSources {

const char* EsPrefix();       // "#version 300 es" and precisions
const char* DesktopPrefix();  // "#version 330 core"

const char* SceneVertex();           // shared by every scene shader
const char* SceneFragmentPrelude();  // its outputs as inputs, o_color, Shade() and SurfaceNormal()
const char* LitFragment();           // the bodies of the engine's own scene shaders
const char* UnlitFragment();
const char* SkyVertex();
const char* SkyFragment();
const char* UiVertex();
const char* UiFragment();

}  // namespace engine::ShaderSources
