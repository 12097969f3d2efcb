# The browser build (Emscripten): the libraries the desktop build finds on the system come
# from ARCHERY_WEB_PREFIX instead (scripts/web/deps.sh compiles them for WebAssembly), under
# the same target names, so the rest of the tree builds unchanged.
set(ARCHERY_WEB_PREFIX "" CACHE PATH "Prefix of the WebAssembly dependencies (scripts/web/deps.sh)")
set(ARCHERY_WEB_IMGUI_DIR "" CACHE PATH "Dear ImGui source folder (Debian source package)")
set(ARCHERY_WEB_FONT_DIR "" CACHE PATH "Folder with the interface fonts to package")
foreach(var ARCHERY_WEB_PREFIX ARCHERY_WEB_IMGUI_DIR ARCHERY_WEB_FONT_DIR)
  if(NOT IS_DIRECTORY "${${var}}")
    message(FATAL_ERROR "${var} must name a folder (scripts/web.sh sets it)")
  endif()
endforeach()
set(P "${ARCHERY_WEB_PREFIX}")

# Every object of the game: exceptions are caught, GL is OpenGL ES 3.0 (WebGL 2).
# WebAssembly's own exception handling (every current browser has it) costs nothing until
# something throws; Emscripten's JavaScript emulation sends every call that may throw
# through a JavaScript trampoline, which made parsing a level's files several times slower.
set(ARCHERY_WEB_EXCEPTIONS "wasm" CACHE STRING "Exception handling: wasm (native) or js (emulated)")
if(ARCHERY_WEB_EXCEPTIONS STREQUAL "wasm")
  add_compile_options(-fwasm-exceptions)
  add_link_options(-fwasm-exceptions)
elseif(ARCHERY_WEB_EXCEPTIONS STREQUAL "js")
  add_compile_options(-fexceptions)
  add_link_options(-fexceptions)
else()
  message(FATAL_ERROR "ARCHERY_WEB_EXCEPTIONS must be wasm or js")
endif()
add_compile_definitions(ARCHERY_GLES=1)

add_library(glm::glm INTERFACE IMPORTED)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
add_library(CLI11::CLI11 INTERFACE IMPORTED)
add_library(Threads::Threads INTERFACE IMPORTED)
add_library(OpenGL::GL INTERFACE IMPORTED)
foreach(t glm::glm nlohmann_json::nlohmann_json CLI11::CLI11)
  set_target_properties(${t} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${P}/include")
endforeach()

add_library(PkgConfig::BULLET INTERFACE IMPORTED)
set_target_properties(PkgConfig::BULLET PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${P}/include/bullet"
  INTERFACE_LINK_LIBRARIES "${P}/lib/libBulletDynamics.a;${P}/lib/libBulletCollision.a;${P}/lib/libLinearMath.a")
set(RECAST_LIB "${P}/lib/libRecast.a")
set(DETOUR_LIB "${P}/lib/libDetour.a")
set(DETOUR_CROWD_LIB "${P}/lib/libDetourCrowd.a")
set(RECAST_INCLUDE "${P}/include")

add_library(SDL2::SDL2 INTERFACE IMPORTED)
set_target_properties(SDL2::SDL2 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${P}/include;${P}/include/SDL2"
  INTERFACE_LINK_LIBRARIES "${P}/lib/libSDL2.a")

# Dear ImGui with its SDL and OpenGL 3 (ES 3.0) back ends, as Debian's libimgui-dev has it.
set(I "${ARCHERY_WEB_IMGUI_DIR}")
add_library(archery_web_imgui STATIC ${I}/imgui.cpp ${I}/imgui_draw.cpp ${I}/imgui_tables.cpp
  ${I}/imgui_widgets.cpp ${I}/backends/imgui_impl_sdl.cpp ${I}/backends/imgui_impl_opengl3.cpp)
target_include_directories(archery_web_imgui SYSTEM PUBLIC ${I} "${P}/include" "${P}/include/stb")
target_compile_definitions(archery_web_imgui PUBLIC IMGUI_IMPL_OPENGL_ES3 IMGUI_DISABLE_DEMO_WINDOWS)
target_link_libraries(archery_web_imgui PUBLIC SDL2::SDL2)
add_library(PkgConfig::IMGUI ALIAS archery_web_imgui)

# stb_image for the sprite PNGs (Debian's libstb ships it compiled; here it is compiled with
# the game, PNG only).
file(WRITE ${CMAKE_BINARY_DIR}/stb_image_png.c
  "#define STB_IMAGE_IMPLEMENTATION\n#define STBI_ONLY_PNG\n#define STBI_NO_STDIO_WRITE\n#include <stb_image.h>\n")
add_library(archery_web_stb STATIC ${CMAKE_BINARY_DIR}/stb_image_png.c)
target_include_directories(archery_web_stb SYSTEM PUBLIC "${P}/include/stb")
target_link_libraries(archery_web_imgui PUBLIC archery_web_stb)
