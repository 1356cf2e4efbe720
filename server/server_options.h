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
  int threads = 0;                      // serving threads; 0: one per processor it may run on
  std::string store;                    // "sqlite:<folder>" or "postgresql://..."; empty: SQLite in dataFolder
  std::filesystem::path logFile;        // access and error log; none: standard error
  int requestMilliseconds = 10'000;     // the longest a request may take to arrive, headers and body
  int connectionsPerAddress = 64;       // open connections one client address may hold; 0: any
  double addressRate = 100;             // requests a second per address (429 over it); 0: no limit
  double addressBurst = 200;
  double playerRate = 20;  // syncs a second per player id (429 over it); 0: no limit
  double playerBurst = 60;
  bool proxyProtocol = false;  // connections arrive through a balancer that sends PROXY v1
};

enum class OptionsResult { run, help, error };

// Reads "--name value" and "--name=value". On error, `error` says what was wrong.
OptionsResult parseServerOptions(int argc, const char* const* argv, ServerOptions& options, std::string& error);

// The text --help prints.
std::string serverUsage();

}  // namespace server
