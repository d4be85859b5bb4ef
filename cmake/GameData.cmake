# The data folder the program reads its files from (engine/assets/Assets.h): built beside the program,
# installed beside it. The fonts come from Debian's fonts-dejavu-core, with their licence.
set(GP_DATA_DIR ${CMAKE_BINARY_DIR}/data)
set(GP_FONT_SOURCE_DIR /usr/share/fonts/truetype/dejavu CACHE PATH "where DejaVu Sans is copied from")
set(GP_DATA_FILES "")
# gp_data_file(SOURCE NAME): SOURCE copied to the data folder as NAME whenever it changes.
function(gp_data_file source name)
  add_custom_command(OUTPUT ${GP_DATA_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source} ${GP_DATA_DIR}/${name}
    DEPENDS ${source} VERBATIM)
  set(GP_DATA_FILES ${GP_DATA_FILES} ${GP_DATA_DIR}/${name} PARENT_SCOPE)
endfunction()
foreach(face DejaVuSans.ttf DejaVuSans-Bold.ttf)
  gp_data_file(${GP_FONT_SOURCE_DIR}/${face} fonts/${face})
endforeach()
if(EXISTS /usr/share/doc/fonts-dejavu-core/copyright)
  gp_data_file(/usr/share/doc/fonts-dejavu-core/copyright fonts/DejaVu-LICENSE)
endif()
add_custom_target(gamedata ALL DEPENDS ${GP_DATA_FILES})
add_dependencies(engine gamedata)
# Programs that do not run from the build's top folder (tests, benchmarks) find the data there.
target_compile_definitions(engine PRIVATE GP_BUILD_DATA_DIR="${GP_DATA_DIR}")
