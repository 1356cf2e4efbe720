// skidlark_server: parses its options, opens the store, serves HTTPS until SIGINT or SIGTERM.
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <thread>

#include <pthread.h>
#include <sys/stat.h>

#include "server/game_server.h"
#include "server/server_options.h"
#include "server/store_factory.h"

int main(int argc, char** argv) {
  server::ServerOptions options;
  std::string error;
  switch (server::parseServerOptions(argc, argv, options, error)) {
    case server::OptionsResult::help: std::cout << server::serverUsage(); return 0;
    case server::OptionsResult::error:
      std::cerr << "skidlark_server: " << error << "\n\n" << server::serverUsage();
      return 2;
    case server::OptionsResult::run: break;
  }

  // SIGINT and SIGTERM are taken by a thread that stops the server, so requests in flight end
  // cleanly and the store is closed.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
  // The store and the log hold player ids, and an id is its account's key: none of it is for
  // other local users.
  umask(077);

  try {
    const std::unique_ptr<server::ServerStore> store = server::openStore(options);
    server::GameServer http(options, *store);
    if (!http.valid()) {
      std::cerr << "skidlark_server: cannot load the certificate " << options.certFile << " and key " << options.keyFile
                << ", or cannot open the log " << options.logFile << "\n";
      return 1;
    }
    const int port = http.bind();
    if (port <= 0) {
      std::cerr << "skidlark_server: cannot listen on " << options.address << ":" << options.port << "\n";
      return 1;
    }
    const bool v6 = options.address.find(':') != std::string::npos;
    std::cout << "listening on https://" << (v6 ? "[" : "") << options.address << (v6 ? "]" : "") << ":" << port
              << std::endl;

    std::thread stopper([&] {
      int signal = 0;
      sigwait(&stopSignals, &signal);
      http.stop();
    });
    const bool served = http.listen();
    // Wakes the stopper when the server ended by itself.
    // A wake-up, not a kill: the stopper waits in sigwait for this very signal.
    pthread_kill(stopper.native_handle(), SIGTERM);  // NOLINT(bugprone-bad-signal-to-kill-thread)
    stopper.join();
    return served ? 0 : 1;
  } catch (const server::StoreError& e) {
    std::cerr << "skidlark_server: " << e.what() << "\n";
    return 1;
  }
}
