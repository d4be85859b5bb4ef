# The platform of this build: the one place that says which backend, GL loader, audio, store and font
# libraries are used. The rest of the build names only these variables.
#   GP_PLATFORM_BACKEND  the device backend's folder under engine/platform/ (headless/ is always built)
#   GP_BACKEND_LIBS      what that backend links (the only place its headers are visible)
#   GP_GL_LIBS           the GL loader behind engine/GlApi.h
#   GP_AUDIO_LIBS, GP_STORE_LIBS, GP_FONT_LIBS  OpenAL, SQLite, stb
# Another platform is a branch here that sets the same variables (its own backend folder, or sdl/
# built for it). The desktop finds its libraries through pkg-config and find_package; the browser
# build (Emscripten) through cmake/Web.cmake, with no desktop package lookup at all.
set(GP_PLATFORM_BACKEND sdl)
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/Web.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
set(GP_BACKEND_LIBS PkgConfig::SDL2)
set(GP_GL_LIBS PkgConfig::EPOXY)
set(GP_AUDIO_LIBS PkgConfig::OPENAL)
set(GP_STORE_LIBS PkgConfig::SQLITE3)
set(GP_FONT_LIBS PkgConfig::STB)

find_package(fmt REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(glm REQUIRED)
find_package(Threads REQUIRED)
