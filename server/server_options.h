// Command-line options of skidlark_server.
#pragma once

#include <filesystem>
#include <string>

namespace server {

struct ServerOptions {
  std::string address = "127.0.0.1";  // loopback unless told otherwise
  int port = 8443;                    // 0: pick a free port and print it
  std::filesystem::path certFile;     // PEM certificate chain (required)
  std::filesystem::path keyFile;      // PEM private key (required)
  std::filesystem::path dataFolder = "server-data";
  std::filesystem::path calendarFile;   // served as /seasons.json; none: 404
  std::filesystem::path updatesFolder;  // served under /updates/skidlark/; none: 404
  std::filesystem::path pageFolder;     // served under /skidlark/; none: the built-in page
  int threads = 8;                      // request threads (each keep-alive connection holds one)
};

enum class OptionsResult { run, help, error };

// Reads "--name value" and "--name=value". On error, `error` says what was wrong.
OptionsResult parseServerOptions(int argc, const char* const* argv, ServerOptions& options, std::string& error);

// The text --help prints.
std::string serverUsage();

}  // namespace server
