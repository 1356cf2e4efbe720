# Every library comes from the system (scripts/setup installs the Debian packages), except libcurl
# on Linux, which the game builds with only what it uses (linux_curl.cmake).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

# The light Windows build (host and platform tests only) needs none of the window, drawing, sound
# or HTTPS libraries.
if(NOT SKIDLARK_WINDOWS_HOST_TESTS_ONLY)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
  pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
  pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
  pkg_check_modules(PANGOCAIRO REQUIRED IMPORTED_TARGET pangocairo pangoft2 fontconfig freetype2)
  pkg_check_modules(WEBP REQUIRED IMPORTED_TARGET libwebp libwebpdemux)
  if(NOT CMAKE_CROSSCOMPILING)
    # The content generator draws its SVG artwork with librsvg; the game itself renders no SVG.
    pkg_check_modules(RSVG REQUIRED IMPORTED_TARGET librsvg-2.0)
  endif()
  if(WIN32)
    pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
  else()
    include(${CMAKE_CURRENT_LIST_DIR}/linux_curl.cmake)
  endif()
endif()
pkg_check_modules(BROTLI REQUIRED IMPORTED_TARGET libbrotlidec libbrotlienc)
pkg_check_modules(SQLITE REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
find_package(nlohmann_json REQUIRED)
find_package(glm REQUIRED)
find_package(GTest REQUIRED)
if(SKIDLARK_BENCH)
  find_package(benchmark REQUIRED)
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
