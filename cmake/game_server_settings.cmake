# The game server's base address and the addresses beside it, as cache variables written into a
# generated header (target `server_settings`), and the test certificates the network tests use.
set(SKIDLARK_GAME_SERVER "https://game.skidlark.invalid" CACHE STRING
    "Base address of the game server (https, no trailing slash)")
set(SKIDLARK_MAKER_SITE "https://maker.skidlark.invalid" CACHE STRING "The maker's site")
set(SKIDLARK_SHARE_PAGE "https://share.skidlark.invalid/" CACHE STRING
    "The messaging service's share page; the message goes in its `text` query key")
option(SKIDLARK_TEST_HOOKS
       "Test build: trust the generated test CA and read the server address from the environment"
       OFF)

# Test certificates: a certificate authority, a server certificate for localhost and 127.0.0.1
# signed by it, and a second, self-signed one that nothing trusts. Made once per build folder.
set(SKIDLARK_TEST_CERT_DIR ${CMAKE_BINARY_DIR}/test-certs)
if(SKIDLARK_TESTS OR SKIDLARK_TEST_HOOKS OR SKIDLARK_BENCH)
  find_program(OPENSSL_PROGRAM openssl REQUIRED)
  if(NOT EXISTS ${SKIDLARK_TEST_CERT_DIR}/server.pem)
    file(MAKE_DIRECTORY ${SKIDLARK_TEST_CERT_DIR})
    set(subject_alt "subjectAltName=DNS:localhost,IP:127.0.0.1")
    set(steps
        "req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 3650 -subj /CN=skidlark-test-ca -keyout ca.key -out ca.pem"
        "req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj /CN=localhost -addext ${subject_alt} -keyout server.key -out server.csr"
        "x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 3650 -copy_extensions copy -out server.pem"
        "req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 3650 -subj /CN=localhost -addext ${subject_alt} -keyout untrusted.key -out untrusted.pem")
    foreach(step IN LISTS steps)
      separate_arguments(step_args UNIX_COMMAND "${step}")
      execute_process(COMMAND ${OPENSSL_PROGRAM} ${step_args}
                      WORKING_DIRECTORY ${SKIDLARK_TEST_CERT_DIR}
                      RESULT_VARIABLE step_result OUTPUT_QUIET ERROR_QUIET)
      if(NOT step_result EQUAL 0)
        message(FATAL_ERROR "openssl ${step} failed")
      endif()
    endforeach()
  endif()
endif()

if(SKIDLARK_TEST_HOOKS)
  set(SKIDLARK_TEST_HOOKS_VALUE true)
  set(SKIDLARK_TEST_CA_FILE ${SKIDLARK_TEST_CERT_DIR}/ca.pem)
else()
  set(SKIDLARK_TEST_HOOKS_VALUE false)
  set(SKIDLARK_TEST_CA_FILE "")
endif()
configure_file(${PROJECT_SOURCE_DIR}/host/server_settings.h.in
               ${CMAKE_BINARY_DIR}/generated/host/server_settings.h @ONLY)
add_library(server_settings INTERFACE)
target_include_directories(server_settings INTERFACE ${CMAKE_BINARY_DIR}/generated)
