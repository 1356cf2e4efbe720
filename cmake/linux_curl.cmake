# The game's own libcurl on Linux (scripts/linux-deps/build; scripts/setup builds it): the HTTPS
# client compiles against its headers and loads the library from lib/ beside the programs, where the
# build copies it (platform/net/curl_api.cpp). The benchmarks link it as CURL::libcurl.
execute_process(COMMAND "${PROJECT_SOURCE_DIR}/scripts/linux-deps/build" --where
                OUTPUT_VARIABLE SKIDLARK_LINUX_DEPS OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
# A changed recipe names another prefix, so configuring again finds out whether it is built.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/scripts/linux-deps/build"
             "${PROJECT_SOURCE_DIR}/scripts/curl-recipe-lib.sh" "${PROJECT_SOURCE_DIR}/scripts/debian-source-lib.sh")
if(NOT EXISTS "${SKIDLARK_LINUX_DEPS}/.complete")
  skidlark_missing_setup("the game's own libcurl is not built in ${SKIDLARK_LINUX_DEPS}")
endif()
find_package(CURL REQUIRED CONFIG PATHS "${SKIDLARK_LINUX_DEPS}" NO_DEFAULT_PATH)

set(SKIDLARK_CURL_RUNTIME "${CMAKE_BINARY_DIR}/lib/libcurl.so.4")
add_custom_command(OUTPUT "${SKIDLARK_CURL_RUNTIME}"
                   COMMAND ${CMAKE_COMMAND} -E copy "${SKIDLARK_LINUX_DEPS}/lib/libcurl.so.4" "${SKIDLARK_CURL_RUNTIME}"
                   DEPENDS "${SKIDLARK_LINUX_DEPS}/lib/libcurl.so.4" VERBATIM)
add_custom_target(skidlark_curl_runtime DEPENDS "${SKIDLARK_CURL_RUNTIME}")
