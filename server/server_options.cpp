// Option table, parsing and the usage text.
#include "server/server_options.h"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <functional>
#include <string_view>
#include <vector>

namespace server {

namespace {

// Turns command-line arguments into a ServerOptions, driven by one table whose rows pair a name
// and help text with a setter. The parser finds the row, works out the value from the same or the
// next argument, and calls the setter, which both converts and validates it. The usage text walks
// the same table, so a new row is parsed and documented at once. Rules that span options, such as
// the required certificate and key, are checked after the last argument.
struct Option {
  std::string_view name;
  std::string_view value;
  std::string_view help;
  std::function<bool(ServerOptions&, const std::string&)> set;
};

// The whole text must be a number: "20" passes, "20x" stops early and is refused. The range test
// is written as a negated "inside" so that NaN, which fails both comparisons, is refused too.
// `out` keeps its old value on failure.
bool readRate(const std::string& text, double& out) {
  double v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || !(v >= 0 && v <= 1e9)) return false;
  out = v;
  return true;
}

// Both bounds are allowed values. Trailing characters and numbers too large for an int fail as
// well, and `out` is then left as it was.
bool readInt(const std::string& text, int low, int high, int& out) {
  int v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < low || v > high) return false;
  out = v;
  return true;
}

// An option that names a file or folder.
std::function<bool(ServerOptions&, const std::string&)> pathOption(std::filesystem::path ServerOptions::*field) {
  // The lambda keeps only a pointer to the member, so one setter body serves every path field. The
  // value is stored before the emptiness test; the false result makes the parser stop with an
  // error.
  return [field](ServerOptions& o, const std::string& v) {
    o.*field = v;
    return !v.empty();
  };
}

// Built on the first call and shared afterwards. An empty `value` text marks a flag: the parser
// then refuses "--name=value" and doesn't consume the next argument.
const std::vector<Option>& optionTable() {
  static const std::vector<Option> kOptions = {
      {"address", "ADDR", "address to listen on (default 127.0.0.1, loopback only)",
       [](ServerOptions& o, const std::string& v) {
         o.address = v;
         return !v.empty();
       }},
      {"port", "N", "port to listen on; 0 picks a free one (default 8443)",
       [](ServerOptions& o, const std::string& v) { return readInt(v, 0, 65535, o.port); }},
      {"cert", "FILE", "PEM certificate chain to serve (required)", pathOption(&ServerOptions::certFile)},
      {"key", "FILE", "PEM private key of the certificate (required)", pathOption(&ServerOptions::keyFile)},
      {"data", "DIR", "folder of the account database (default ./server-data)", pathOption(&ServerOptions::dataFolder)},
      {"calendar", "FILE", "season calendar served as /seasons.json", pathOption(&ServerOptions::calendarFile)},
      {"updates", "DIR", "folder served under /updates/skidlark/ (windows.json and packages)",
       pathOption(&ServerOptions::updatesFolder)},
      {"pages", "DIR", "folder served under /skidlark/ (index.html; default: a built-in page)",
       pathOption(&ServerOptions::pageFolder)},
      {"threads", "N", "serving threads (default: one per processor the server may run on)",
       [](ServerOptions& o, const std::string& v) { return readInt(v, 1, 1024, o.threads); }},
      {"store", "URL", "sqlite:DIR (default, DIR from --data) or postgresql://... (a libpq URI)",
       [](ServerOptions& o, const std::string& v) {
         o.store = v;
         // "sqlite:" is 7 characters long, so the size test demands a folder after it; openStore
         // cuts the same 7 characters off.
         return v.starts_with("sqlite:") ? v.size() > 7
                                         : v.starts_with("postgresql://") || v.starts_with("postgres://");
       }},
      {"log", "FILE", "access and error log, appended to (default: standard error)",
       pathOption(&ServerOptions::logFile)},
      {"request-time", "MS", "longest time a request may take to arrive (default 10000)",
       [](ServerOptions& o, const std::string& v) { return readInt(v, 100, 600'000, o.requestMilliseconds); }},
      {"connections-per-address", "N", "open connections per client address; 0: any (default 64)",
       [](ServerOptions& o, const std::string& v) { return readInt(v, 0, 1'000'000, o.connectionsPerAddress); }},
      {"address-rate", "R", "requests a second per client address, 0: no limit (default 100)",
       [](ServerOptions& o, const std::string& v) { return readRate(v, o.addressRate); }},
      {"address-burst", "N", "requests an address may make at once (default 200)",
       [](ServerOptions& o, const std::string& v) { return readRate(v, o.addressBurst); }},
      {"player-rate", "R", "syncs a second per player id, 0: no limit (default 20)",
       [](ServerOptions& o, const std::string& v) { return readRate(v, o.playerRate); }},
      {"player-burst", "N", "syncs a player id may make at once (default 60)",
       [](ServerOptions& o, const std::string& v) { return readRate(v, o.playerBurst); }},
      {"proxy-protocol", "", "each connection starts with a PROXY v1 line from a trusted balancer",
       [](ServerOptions& o, const std::string&) {
         o.proxyProtocol = true;
         return true;
       }},
  };
  return kOptions;
}

}  // namespace

std::string serverUsage() {
  std::string text = "usage: skidlark_server --cert FILE --key FILE [options]\n\n";
  text += "The reference game server: sync, usage ping, season calendar, updates and the game's page,\n";
  text += "over HTTPS only.\n\noptions:\n";
  for (const Option& o : optionTable()) {
    std::string left = "  --" + std::string(o.name) + " " + std::string(o.value);
    // Pads the left column to 32 characters so the help texts line up, and keeps at least two
    // spaces after a longer one. "  --port N" has 10 characters and gets 22 spaces.
    left.resize(std::max<std::size_t>(left.size() + 2, 32), ' ');
    text += left + std::string(o.help) + "\n";
  }
  // Written by hand because the parser handles --help before it looks in the table.
  text += "  --help                        show this text and exit\n";
  return text;
}

OptionsResult parseServerOptions(int argc, const char* const* argv, ServerOptions& options, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") return OptionsResult::help;
    if (!arg.starts_with("--")) {
      error = "unexpected argument: " + std::string(arg);
      return OptionsResult::error;
    }
    arg.remove_prefix(2);
    std::string value;
    bool hasValue = false;
    if (const auto eq = arg.find('='); eq != std::string_view::npos) {
      value = std::string(arg.substr(eq + 1));
      arg = arg.substr(0, eq);
      hasValue = true;
    }
    const auto& table = optionTable();
    const auto it = std::find_if(table.begin(), table.end(), [&](const Option& o) { return o.name == arg; });
    if (it == table.end()) {
      error = "unknown option: --" + std::string(arg);
      return OptionsResult::error;
    }
    if (it->value.empty()) {
      if (hasValue) {
        error = "--" + std::string(arg) + " takes no value";
        return OptionsResult::error;
      }
    } else if (!hasValue) {
      if (i + 1 >= argc) {
        error = "--" + std::string(arg) + " needs a value";
        return OptionsResult::error;
      }
      // The next argument is taken as it stands, even if it begins with dashes, and the increment
      // keeps the loop from reading it as an option.
      value = argv[++i];
    }
    // Setters run in argument order, so the last of several uses of an option wins.
    if (!it->set(options, value)) {
      error = "bad value for --" + std::string(arg) + ": " + value;
      return OptionsResult::error;
    }
  }
  if (options.certFile.empty() || options.keyFile.empty()) {
    error = "--cert and --key are required (the server speaks HTTPS only)";
    return OptionsResult::error;
  }
  // More serving threads than processors only switch between themselves.
  if (options.threads == 0) {
    // Counts the processors in the affinity mask, not those of the machine: a process confined to
    // 2 of 16 gets 2 threads. If the call fails, 4 is used.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    options.threads = sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? std::max(1, CPU_COUNT(&allowed)) : 4;
  }
  return OptionsResult::run;
}

}  // namespace server
