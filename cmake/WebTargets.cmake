# The browser build's programs, after the shared targets exist:
#   gondola      the usual program, for Node (the real file system): the headless bot and scripts
#   gondola_web  the page's game, written into GP_WEB_OUTPUT with its data, page, manifest, icons
#                and service worker (the `web` target)
set(GP_WEB_OUTPUT "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Where the browser game is assembled")
set(GP_WEB_SOURCE "${CMAKE_SOURCE_DIR}/web")

target_link_options(gondola PRIVATE ${GP_NODE_LINK_OPTIONS})

# Only the glyphs the game shows: the fonts cut down at build time.
find_program(GP_PYTHON3 NAMES python3 REQUIRED)
set(GP_WEB_DATA "${CMAKE_BINARY_DIR}/web-data")
set(GP_WEB_FONTS ${GP_WEB_DATA}/fonts/DejaVuSans.ttf ${GP_WEB_DATA}/fonts/DejaVuSans-Bold.ttf)
add_custom_command(OUTPUT ${GP_WEB_FONTS}
  COMMAND ${GP_PYTHON3} ${CMAKE_SOURCE_DIR}/scripts/web-assemble fonts ${GP_DATA_DIR}/fonts ${GP_WEB_DATA}/fonts
  DEPENDS gamedata ${GP_DATA_FILES} ${CMAKE_SOURCE_DIR}/scripts/web-assemble
  COMMENT "Cutting the fonts down to the game's glyphs" VERBATIM)
add_custom_target(webdata DEPENDS ${GP_WEB_FONTS})

add_executable(gondola_web ${GP_WEB_SOURCE}/BrowserMain.cpp)
target_link_libraries(gondola_web PRIVATE app)
add_dependencies(gondola_web webdata)
set_target_properties(gondola_web PROPERTIES OUTPUT_NAME gondola RUNTIME_OUTPUT_DIRECTORY ${GP_WEB_OUTPUT}
  LINK_DEPENDS "${GP_WEB_SOURCE}/shell.js;${GP_WEB_SOURCE}/pixel-ratio.js;${GP_WEB_FONTS}")
target_link_options(gondola_web PRIVATE
  -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sINITIAL_MEMORY=67108864
  -lidbfs.js
  "--pre-js=${GP_WEB_SOURCE}/shell.js"
  "--js-library=${GP_WEB_SOURCE}/pixel-ratio.js"
  "--preload-file=${GP_WEB_DATA}@/data"
  "-sEXPORTED_RUNTIME_METHODS=['ccall']")

add_custom_target(web ALL
  COMMAND ${GP_PYTHON3} ${CMAKE_SOURCE_DIR}/scripts/web-assemble site ${GP_WEB_SOURCE} ${GP_WEB_OUTPUT}
  DEPENDS gondola_web ${GP_WEB_SOURCE}/index.html ${GP_WEB_SOURCE}/manifest.webmanifest ${GP_WEB_SOURCE}/sw.js
  COMMENT "Assembling the browser game in ${GP_WEB_OUTPUT}" VERBATIM)
