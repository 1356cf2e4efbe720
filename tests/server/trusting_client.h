// An HTTPS client for a test server that trusts the test certificate authority (as a test build
// of the game does) and verifies the server's certificate, with the time-outs a test can afford.
#pragma once

#include <httplib.h>

#include <string>

#include "game_server_fixture.h"

namespace testsupport {

inline httplib::Client trustingClient(const std::string& baseUrl, int readTimeoutSeconds = 10,
                                      int connectTimeoutSeconds = 5) {
  httplib::Client c(baseUrl);
  c.set_ca_cert_path(GameServerProcess::testCaFile().string());
  c.enable_server_certificate_verification(true);
  c.set_connection_timeout(connectTimeoutSeconds);
  c.set_read_timeout(readTimeoutSeconds);
  return c;
}

}  // namespace testsupport
