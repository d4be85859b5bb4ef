# The browser build (Emscripten): the same targets as the desktop, their libraries found without any
# desktop package lookup. SDL2 and sqlite3.c come from Debian's sources, built once per machine by
# scripts/web-deps into a cache outside the clone; header-only libraries come from Debian's headers,
# one folder each, so no desktop system header is ever on the include path.
if(DEFINED ENV{GONDOLA_WEB_CACHE})
  set(GP_WEB_CACHE_DEFAULT "$ENV{GONDOLA_WEB_CACHE}")
elseif(DEFINED ENV{XDG_CACHE_HOME})
  set(GP_WEB_CACHE_DEFAULT "$ENV{XDG_CACHE_HOME}/gondola/web")
else()
  set(GP_WEB_CACHE_DEFAULT "$ENV{HOME}/.cache/gondola/web")
endif()
set(GP_WEB_CACHE "${GP_WEB_CACHE_DEFAULT}" CACHE PATH "Where scripts/web-deps keeps SDL2 and sqlite3.c")

if(NOT EXISTS "${GP_WEB_CACHE}/sdl2/.done" OR NOT EXISTS "${GP_WEB_CACHE}/sqlite3/.done")
  message(STATUS "Building the browser's third-party pieces into ${GP_WEB_CACHE}")
  execute_process(COMMAND env GONDOLA_WEB_CACHE=${GP_WEB_CACHE} ${CMAKE_SOURCE_DIR}/scripts/web-deps
    RESULT_VARIABLE web_deps_status)
  if(NOT web_deps_status EQUAL 0)
    message(FATAL_ERROR "scripts/web-deps failed")
  endif()
endif()

# Exceptions are part of the game's error handling (file and JSON reading); the browser has them
# only when asked for, at compile and link time alike.
add_compile_options(-fexceptions)
# libc++ 13 keeps coroutines under <experimental/coroutine> (see engine/Portable.h); clang 14 warns
# on every coroutine that it will stop reading them there in a later version.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)

# Header-only libraries, each through a folder that holds only it.
set(GP_WEB_HEADERS "${CMAKE_BINARY_DIR}/web-headers")
file(MAKE_DIRECTORY "${GP_WEB_HEADERS}")
foreach(dir fmt fast_float glm nlohmann stb)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/install-deps")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${GP_WEB_HEADERS}/${dir}" SYMBOLIC)
endforeach()
include_directories(SYSTEM "${GP_WEB_HEADERS}" "${GP_WEB_HEADERS}/stb")

# The build's libraries, as the top-level CMakeLists names them.
add_library(gp_web_sdl2 INTERFACE IMPORTED)
target_include_directories(gp_web_sdl2 INTERFACE "${GP_WEB_CACHE}/sdl2/include/SDL2")
target_link_libraries(gp_web_sdl2 INTERFACE "${GP_WEB_CACHE}/sdl2/lib/libSDL2.a")
target_link_options(gp_web_sdl2 INTERFACE -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2)
set(GP_BACKEND_LIBS gp_web_sdl2)

set(GP_GL_LIBS "")  # GLES 3 headers and WebGL 2 come with Emscripten
set(GP_AUDIO_LIBS openal)  # OpenAL over Web Audio, part of Emscripten

add_library(gp_web_sqlite3 STATIC "${GP_WEB_CACHE}/sqlite3/sqlite3.c")
target_include_directories(gp_web_sqlite3 SYSTEM PUBLIC "${GP_WEB_CACHE}/sqlite3")
target_compile_definitions(gp_web_sqlite3 PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION
  SQLITE_OMIT_DEPRECATED SQLITE_DEFAULT_MEMSTATUS=0)
target_compile_options(gp_web_sqlite3 PRIVATE -w -O2)
set(GP_STORE_LIBS gp_web_sqlite3)

# Debian's libstb holds the compiled stb code; here it is compiled from the same headers.
add_library(gp_web_stb STATIC "${CMAKE_SOURCE_DIR}/web/StbCode.c")
target_compile_options(gp_web_stb PRIVATE -w)
set(GP_FONT_LIBS gp_web_stb)

add_library(fmt::fmt INTERFACE IMPORTED)
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
add_library(glm::glm INTERFACE IMPORTED)
add_library(Threads::Threads INTERFACE IMPORTED)

# Programs built for Node (tests, the headless bot) see the real file system and run in Node 20, which
# needs its built-in fetch off for Emscripten's loader.
set(CMAKE_CROSSCOMPILING_EMULATOR "/usr/bin/node;--no-experimental-fetch" CACHE STRING "" FORCE)
set(GP_NODE_LINK_OPTIONS -sNODERAWFS=1 -sEXIT_RUNTIME=1)

# GoogleTest from Debian's source package of it, built with the rest.
set(GP_WEB_GTEST_SOURCE /usr/src/googletest)
