# Every library comes from the system (scripts/setup installs the Debian packages), except libcurl
# on Linux, which the game builds with only what it uses (linux_curl.cmake). Anything missing stops
# the configuration with one line that names the set-up script, rather than a compiler or ninja
# error halfway through the build.
function(skidlark_missing_setup what)
  message(FATAL_ERROR "skidlark: ${what}; run scripts/setup, which installs everything the build needs.")
endfunction()

# pkg_check_modules(<prefix> IMPORTED_TARGET <modules>...), failing through skidlark_missing_setup.
macro(skidlark_require_modules prefix)
  pkg_check_modules(${prefix} QUIET IMPORTED_TARGET ${ARGN})
  if(NOT ${prefix}_FOUND)
    skidlark_missing_setup("the development files of ${ARGN} are not installed")
  endif()
endmacro()

# find_package(<name> CONFIG), failing through skidlark_missing_setup.
macro(skidlark_require_package name)
  find_package(${name} QUIET)
  if(NOT ${name}_FOUND)
    skidlark_missing_setup("the package ${name} is not installed")
  endif()
endmacro()

find_package(PkgConfig QUIET)
if(NOT PKG_CONFIG_FOUND)
  skidlark_missing_setup("pkg-config is not installed")
endif()
find_package(Threads REQUIRED)

# The light Windows build (host and platform tests only) needs none of the window, drawing, sound
# or HTTPS libraries.
if(NOT SKIDLARK_WINDOWS_HOST_TESTS_ONLY)
  skidlark_require_modules(SDL2 sdl2)
  skidlark_require_modules(EPOXY epoxy)
  skidlark_require_modules(CAIRO cairo)
  skidlark_require_modules(PANGOCAIRO pangocairo pangoft2 fontconfig freetype2)
  skidlark_require_modules(WEBP libwebp libwebpdemux)
  if(NOT CMAKE_CROSSCOMPILING)
    # The content generator draws its SVG artwork with librsvg; the game itself renders no SVG.
    skidlark_require_modules(RSVG librsvg-2.0)
    # It also cuts the built-in glyph fonts with HarfBuzz's subsetter.
    skidlark_require_modules(HB_SUBSET harfbuzz-subset)
  endif()
  if(WIN32)
    skidlark_require_modules(CURL libcurl)
  else()
    include(${CMAKE_CURRENT_LIST_DIR}/linux_curl.cmake)
  endif()
endif()
skidlark_require_modules(BROTLI libbrotlidec libbrotlienc)
skidlark_require_modules(SQLITE sqlite3)
skidlark_require_modules(SODIUM libsodium)
skidlark_require_package(nlohmann_json)
skidlark_require_package(glm)
skidlark_require_package(GTest)
if(SKIDLARK_BENCH)
  skidlark_require_package(benchmark)
endif()

# Header-only libraries shipped by Debian: tinygltf and stb. They are marked as system headers
# so their warnings stay out of ours.
# A cross build names copies of them (SKIDLARK_HEADER_ONLY_DIRS).
set(SKIDLARK_HEADER_ONLY_DIRS /usr/include/stb /usr/include CACHE STRING "Header-only library folders")
add_library(thirdparty_headers INTERFACE)
target_include_directories(thirdparty_headers SYSTEM INTERFACE ${SKIDLARK_HEADER_ONLY_DIRS})
target_link_libraries(thirdparty_headers INTERFACE nlohmann_json::nlohmann_json glm::glm)
include(${CMAKE_CURRENT_LIST_DIR}/game_server_settings.cmake)
# The reference game server: cpp-httplib (Debian builds it with OpenSSL) and OpenSSL itself.
pkg_check_modules(HTTPLIB IMPORTED_TARGET cpp-httplib)
find_package(OpenSSL)
# Its HTTPS transport (Boost.Beast on Asio, header-only) and its shared store's client (libpq).
find_package(Boost 1.74 QUIET)
pkg_check_modules(LIBPQ IMPORTED_TARGET libpq)
