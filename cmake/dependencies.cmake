# Every library comes from the system (scripts/setup installs the Debian packages).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
pkg_check_modules(PANGOCAIRO REQUIRED IMPORTED_TARGET pangocairo pangoft2 fontconfig freetype2)
pkg_check_modules(WEBP REQUIRED IMPORTED_TARGET libwebp libwebpdemux)
pkg_check_modules(RSVG REQUIRED IMPORTED_TARGET librsvg-2.0)
pkg_check_modules(BROTLI REQUIRED IMPORTED_TARGET libbrotlidec libbrotlienc)
pkg_check_modules(SQLITE REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
find_package(nlohmann_json REQUIRED)
find_package(glm REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

# Header-only libraries shipped by Debian: tinygltf and stb. They are marked as system headers
# so their warnings stay out of ours.
add_library(thirdparty_headers INTERFACE)
target_include_directories(thirdparty_headers SYSTEM INTERFACE /usr/include/stb /usr/include)
target_link_libraries(thirdparty_headers INTERFACE nlohmann_json::nlohmann_json glm::glm)
include(${CMAKE_CURRENT_LIST_DIR}/game_server_settings.cmake)
# The reference game server: cpp-httplib (Debian builds it with OpenSSL) and OpenSSL itself.
pkg_check_modules(HTTPLIB IMPORTED_TARGET cpp-httplib)
find_package(OpenSSL)
