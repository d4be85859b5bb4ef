// GlApi: the one header that decides how the engine reaches OpenGL; the GL backend and the platform
// backends include this, never a GL header of their own.
//   desktop         libepoxy: GL 3.3 core or GLES 3.0 entry points, resolved at run time
//   GLES-only       the system's GLES 3 headers and library (the browser's WebGL 2, Android, iOS),
//                   with the loader's two context queries answered from the context itself
// GP_GL_ES_ONLY is 1 where the context can only be OpenGL ES.
#pragma once

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

#if defined(__EMSCRIPTEN__) || defined(__ANDROID__) || (defined(__APPLE__) && TARGET_OS_IPHONE)
#define GP_GL_ES_ONLY 1
#if defined(__APPLE__)
#include <OpenGLES/ES3/gl.h>
#else
#include <GLES3/gl3.h>
#endif

#include <cstdio>

// Always an ES context here.
inline bool epoxy_is_desktop_gl() { return false; }
// The context's version as 10 * major + minor ("OpenGL ES 3.0 ..." gives 30).
inline int epoxy_gl_version() {
    const char* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0, minor = 0;
    if (!text || std::sscanf(text, "OpenGL ES %d.%d", &major, &minor) != 2) return 30;
    return major * 10 + minor;
}
#else
#define GP_GL_ES_ONLY 0
#include <epoxy/gl.h>
#endif
