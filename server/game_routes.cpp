// Route handlers: parse, call the store, answer; every failure is an HTTP status, never a crash.
#include "server/game_routes.h"

#include <ctime>
#include <new>

#include "race/ghost_code.h"
#include "server/account_progress.h"
#include "server/folder_file.h"
#include "server/game_page.h"
#include "server/ghost_request.h"
#include "server/hello_request.h"
#include "server/id_forms.h"
#include "server/sync_request.h"

namespace server {

namespace {

constexpr std::string_view kUpdatesPrefix = "/updates/skidlark/";
constexpr std::string_view kPagePrefix = "/skidlark/";
constexpr std::string_view kGhostPrefix = "/api/ghost/";

// The day is taken in UTC, so the server's time zone does not shift it. gmtime_r fills the local
// struct rather than a buffer shared between threads.
std::string utcDay() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
  return text;
}

// Only the path goes into the answer; the file's contents are not read here.
HttpAnswer fileAnswer(const std::filesystem::path& file, std::string contentType, std::string cacheControl) {
  HttpAnswer a;
  a.contentType = std::move(contentType);
  a.headers.emplace_back("Cache-Control", std::move(cacheControl));
  a.file = file;
  return a;
}

// A path under `prefix` naming one file: the name, or nothing.
std::optional<std::string> nameUnder(std::string_view path, std::string_view prefix) {
  if (!path.starts_with(prefix)) return std::nullopt;
  const std::string_view name = path.substr(prefix.size());
  // A further slash means a deeper path and is refused. An empty remainder is still a name:
  // "/skidlark/" gives "", which page() takes as index.html.
  if (name.find('/') != std::string_view::npos) return std::nullopt;
  return std::string(name);
}

}  // namespace

// The message is written through Json, so quotes in it are escaped and the body stays valid JSON.
HttpAnswer errorAnswer(int status, const std::string& message) {
  HttpAnswer a;
  a.status = status;
  a.contentType = "application/json";
  a.body = Json{{"error", message}}.dump();
  return a;
}

GameRoutes::GameRoutes(const ServerOptions& options, ServerStore& store, ServerLog& log)
    : options_(options),
      store_(store),
      log_(log),
      playerRate_(options.playerRate, options.playerBurst),
      calendar_(options.calendarFile),
      batcher_(store) {}

void GameRoutes::stop() { batcher_.stop(); }

// Exact API paths are tried first, then the prefixes. The return value is the answer itself, or
// nothing when it will come through `later`, which happens only for an accepted sync.
std::optional<HttpAnswer> GameRoutes::answer(HttpRequest&& request, const HttpReply& later) {
  const std::string& path = request.path;
  const bool get = request.method == "GET";
  const bool post = request.method == "POST";
  if (path == "/api/sync") return post ? sync(request, later) : errorAnswer(405, "use POST");
  if (path == "/api/hello") return post ? hello(request) : errorAnswer(405, "use POST");
  if (path == "/api/ghost") return post ? putGhost(request) : errorAnswer(405, "use POST");
  // The substring is a temporary that lives until the call ends, so ghost() can view it but must
  // not keep the view.
  if (path.starts_with(kGhostPrefix))
    return get ? ghost(path.substr(kGhostPrefix.size())) : errorAnswer(405, "use GET");

  const auto updates = nameUnder(path, kUpdatesPrefix);
  const auto pageName = nameUnder(path, kPagePrefix);
  // The path is judged before the method, so an unknown path gives 404 for any method and 405 is
  // kept for paths that exist here. A name under a prefix counts as known even if its file turns
  // out to be missing.
  const bool known = path == "/seasons.json" || path == "/skidlark" || updates || pageName;
  if (!known) return errorAnswer(404, "not found");
  if (!get) return errorAnswer(405, "use GET");

  if (path == "/seasons.json") return calendar();
  if (updates) {
    const auto file = fileInFolder(options_.updatesFolder, *updates);
    if (!file) return errorAnswer(404, "not found");
    // A manifest has to be revalidated before each reuse, so a new one is noticed at once; other
    // update files may be reused for an hour.
    const bool manifest = file->extension() == ".json";
    return fileAnswer(*file, manifest ? "application/json" : "application/octet-stream",
                      manifest ? "no-cache" : "public, max-age=3600");
  }
  // Without the trailing slash, a relative link on the page would resolve against the site's root
  // instead of /skidlark/.
  if (path == "/skidlark") {
    HttpAnswer a;
    a.status = 301;
    a.headers.emplace_back("Location", "/skidlark/");
    return a;
  }
  // The pageName is certain to be set here: the path is known, and the other three known kinds
  // have already returned.
  return page(*pageName);
}

HttpAnswer GameRoutes::calendar() {
  std::shared_ptr<const std::string> bytes = calendar_.bytes();
  if (!bytes) return errorAnswer(404, "no calendar");
  HttpAnswer a;
  a.contentType = "application/json";
  a.headers.emplace_back("Cache-Control", "no-store");
  // The answer shares the cached bytes without copying them, and its pointer keeps them alive if
  // the cache reloads before they are sent.
  a.sharedBody = std::move(bytes);
  return a;
}

std::optional<HttpAnswer> GameRoutes::sync(const HttpRequest& request, const HttpReply& later) {
  std::string error;
  std::optional<SyncRequest> parsed = parseSyncRequest(request.body, error);
  if (!parsed) return errorAnswer(400, error);
  // The limit is per player and the player is named in the body, so parsing has to come first. A
  // refused sync never reaches the batcher.
  if (!playerRate_.allow(parsed->player)) {
    log_.error("too many syncs for player " + redactedPlayer(parsed->player));
    HttpAnswer a = errorAnswer(429, "too many requests for this player");
    a.headers.emplace_back("Retry-After", "1");
    return a;
  }
  // The request is moved away here, so `parsed` must not be used afterwards. The callback holds
  // its own copy of `later` because it can run after this call has returned, and it uses `this`,
  // so the routes must still exist then.
  batcher_.submit(std::move(*parsed), [this, later](const SyncResult& result) { later(syncAnswer(result)); });
  return std::nullopt;
}

// A failure arrives as a stored exception and is rethrown to get at its message. The outcome is
// read only once the error is ruled out.
HttpAnswer GameRoutes::syncAnswer(const SyncResult& result) {
  if (result.error) {
    try {
      std::rethrow_exception(result.error);
    } catch (const std::exception& e) {
      return storeFailure("sync", e);
    }
  }
  if (result.outcome->status == SyncStatus::unknownPlayer) return errorAnswer(404, "unknown player");
  HttpAnswer a;
  a.contentType = "application/json";
  a.headers.emplace_back("Cache-Control", "no-store");
  a.body = toJson(result.outcome->account).dump();
  return a;
}

HttpAnswer GameRoutes::hello(const HttpRequest& request) {
  const std::optional<HelloRequest> parsed = parseHelloRequest(request.body);
  if (!parsed) return errorAnswer(400, "expected {\"g\": game, \"p\": platform, \"n\": 0 or 1}");
  try {
    store_.countHello(*parsed, utcDay());
    HttpAnswer a;
    // 204 means success with no content, so the body stays empty.
    a.status = 204;
    return a;
  } catch (const std::exception& e) {
    return storeFailure("hello", e);
  }
}

HttpAnswer GameRoutes::putGhost(const HttpRequest& request) {
  std::string error;
  const std::optional<GhostUpload> upload = parseGhostUpload(request.body, error);
  if (!upload) return errorAnswer(400, error);
  try {
    // An upload that was not kept is still a normal answer, {"kept": false}; only an exception
    // becomes a 503.
    const bool kept = store_.putGhost(*upload);
    HttpAnswer a;
    a.contentType = "application/json";
    a.headers.emplace_back("Cache-Control", "no-store");
    a.body = Json{{"kept", kept}}.dump();
    return a;
  } catch (const std::exception& e) {
    return storeFailure("ghost", e);
  }
}

HttpAnswer GameRoutes::ghost(std::string_view address) {
  // <game>/<code>/<circuit>, exactly three parts.
  const auto first = address.find('/');
  // For "kart/ABCD/oval" the slashes are at 4 and 9, so the code is the 4 characters from 5 and
  // the circuit starts at 10. Without a first slash, second is npos too, and one test below covers
  // both cases.
  const auto second = first == std::string_view::npos ? first : address.find('/', first + 1);
  if (second == std::string_view::npos || address.find('/', second + 1) != std::string_view::npos) {
    return errorAnswer(404, "not found");
  }
  const std::string game(address.substr(0, first));
  const auto code = race::parseGhostCode(std::string(address.substr(first + 1, second - first - 1)));
  const std::string circuit(address.substr(second + 1));
  // All three parts are checked before the store is asked, so a malformed address gives 400 and a
  // well-formed one without a ghost gives 404.
  if (!isShortId(game, 32) || !code || !isShortId(circuit, kMaxCircuitIdLength)) return errorAnswer(400, "bad address");
  try {
    const auto text = store_.ghost(game, *code, circuit);
    if (!text) return errorAnswer(404, "no ghost");
    HttpAnswer a;
    a.contentType = "application/json";
    a.headers.emplace_back("Cache-Control", "no-store");
    a.body = Json{{"t", *text}}.dump();
    return a;
  } catch (const std::exception& e) {
    return storeFailure("ghost", e);
  }
}

HttpAnswer GameRoutes::page(const std::string& requested) const {
  const std::string name = requested.empty() ? "index.html" : requested;
  // With no folder set, index.html is the only page there is, and it comes from memory.
  if (options_.pageFolder.empty()) {
    if (name != "index.html") return errorAnswer(404, "not found");
    HttpAnswer a;
    a.contentType = "text/html; charset=utf-8";
    a.headers.emplace_back("Cache-Control", "public, max-age=300");
    // The policy allows inline styles and nothing else to load, so a script or image added to the
    // built-in page would be blocked until this line changes too.
    a.headers.emplace_back("Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'");
    a.body = std::string(builtInGamePage());
    return a;
  }
  const auto file = fileInFolder(options_.pageFolder, name);
  if (!file) return errorAnswer(404, "not found");
  return fileAnswer(*file, std::string(contentTypeFor(*file)), "public, max-age=300");
}

// The details go to the log only; the client gets a general 503 and is asked to wait two seconds
// before trying again.
HttpAnswer GameRoutes::storeFailure(const char* what, const std::exception& e) {
  // A StoreError says what the database reported; anything else (memory) is named by its type.
  const bool memory = dynamic_cast<const std::bad_alloc*>(&e) != nullptr;
  log_.error(std::string(what) + ": " + (memory ? "out of memory" : e.what()));
  HttpAnswer a = errorAnswer(503, "storage unavailable");
  a.headers.emplace_back("Retry-After", "2");
  return a;
}

}  // namespace server
