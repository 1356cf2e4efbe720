// Route handlers: parse, call the store, answer; every failure is an HTTP status, never a crash.
#include "server/game_server.h"

#include <httplib.h>

#include <ctime>
#include <fstream>
#include <iterator>

#include "race/ghost_code.h"
#include "server/folder_file.h"
#include "server/game_page.h"
#include "server/ghost_request.h"
#include "server/hello_request.h"
#include "server/id_forms.h"
#include "server/sync_request.h"

namespace server {

namespace {

// Anything larger is refused with 413 before a handler runs.
constexpr std::size_t kMaxPayloadBytes = 256 * 1024;
constexpr std::size_t kKeepAliveRequests = 10'000;
constexpr std::size_t kFileChunkBytes = 64 * 1024;

std::string utcDay() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
  return text;
}

void answerError(httplib::Response& res, int status, const std::string& message) {
  res.status = status;
  res.set_content(Json{{"error", message}}.dump(), "application/json");
}

// Streams a file with its Content-Length, so large packages never sit whole in memory.
void serveFile(httplib::Response& res, const std::filesystem::path& file, std::string_view contentType,
               std::string_view cacheControl) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  auto in = std::make_shared<std::ifstream>(file, std::ios::binary);
  if (ec || !*in) {
    answerError(res, 404, "not found");
    return;
  }
  res.set_header("Cache-Control", std::string(cacheControl));
  res.set_content_provider(static_cast<std::size_t>(size), std::string(contentType),
                           [in](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                             std::string chunk(std::min(length, kFileChunkBytes), '\0');
                             in->seekg(static_cast<std::streamoff>(offset));
                             in->read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
                             const auto got = static_cast<std::size_t>(in->gcount());
                             if (got == 0) return false;
                             return sink.write(chunk.data(), got);
                           });
}

}  // namespace

GameServer::GameServer(const ServerOptions& options, ServerStore& store)
    : options_(options),
      store_(store),
      http_(std::make_unique<httplib::SSLServer>(options.certFile.string().c_str(), options.keyFile.string().c_str())) {
  const int threads = options.threads;
  http_->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
  http_->set_payload_max_length(kMaxPayloadBytes);
  http_->set_keep_alive_max_count(kKeepAliveRequests);
  // Headers and body go out in separate writes; without this each answer waits on a delayed ACK.
  http_->set_tcp_nodelay(true);
  http_->set_default_headers({{"X-Content-Type-Options", "nosniff"}});
  addRoutes();
}

GameServer::~GameServer() = default;

bool GameServer::valid() const { return http_->is_valid(); }

int GameServer::bind() {
  if (options_.port == 0) return http_->bind_to_any_port(options_.address);
  return http_->bind_to_port(options_.address, options_.port) ? options_.port : -1;
}

bool GameServer::listen() { return http_->listen_after_bind(); }

void GameServer::stop() { http_->stop(); }

void GameServer::addRoutes() {
  http_->Post("/api/sync", [this](const httplib::Request& req, httplib::Response& res) {
    std::string error;
    const std::optional<SyncRequest> request = parseSyncRequest(req.body, error);
    if (!request) return answerError(res, 400, error);
    try {
      const SyncOutcome outcome = store_.sync(*request);
      if (outcome.status == SyncStatus::unknownPlayer) return answerError(res, 404, "unknown player");
      res.set_header("Cache-Control", "no-store");
      res.set_content(toJson(outcome.account).dump(), "application/json");
    } catch (const StoreError&) {
      answerError(res, 503, "storage unavailable");
    }
  });

  http_->Post("/api/hello", [this](const httplib::Request& req, httplib::Response& res) {
    const std::optional<HelloRequest> hello = parseHelloRequest(req.body);
    if (!hello) return answerError(res, 400, "expected {\"g\": game, \"p\": platform, \"n\": 0 or 1}");
    try {
      store_.countHello(*hello, utcDay());
      res.status = 204;
    } catch (const StoreError&) {
      answerError(res, 503, "storage unavailable");
    }
  });

  // Ghosts: a player's new best goes up under the player key; friends fetch it by ghost code.
  http_->Post("/api/ghost", [this](const httplib::Request& req, httplib::Response& res) {
    std::string error;
    const std::optional<GhostUpload> upload = parseGhostUpload(req.body, error);
    if (!upload) return answerError(res, 400, error);
    try {
      const bool kept = store_.putGhost(*upload);
      res.set_header("Cache-Control", "no-store");
      res.set_content(Json{{"kept", kept}}.dump(), "application/json");
    } catch (const StoreError&) {
      answerError(res, 503, "storage unavailable");
    }
  });
  http_->Get(R"(/api/ghost/([^/]+)/([^/]+)/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
    const std::string game = req.matches[1].str();
    const auto code = race::parseGhostCode(req.matches[2].str());
    const std::string circuit = req.matches[3].str();
    if (!isShortId(game, 32) || !code || !isShortId(circuit, kMaxCircuitIdLength))
      return answerError(res, 400, "bad address");
    try {
      const auto text = store_.ghost(game, *code, circuit);
      if (!text) return answerError(res, 404, "no ghost");
      res.set_header("Cache-Control", "no-store");
      res.set_content(Json{{"t", *text}}.dump(), "application/json");
    } catch (const StoreError&) {
      answerError(res, 503, "storage unavailable");
    }
  });

  http_->Get("/seasons.json", [this](const httplib::Request&, httplib::Response& res) {
    std::error_code ec;
    if (options_.calendarFile.empty() || !std::filesystem::is_regular_file(options_.calendarFile, ec)) {
      return answerError(res, 404, "no calendar");
    }
    serveFile(res, options_.calendarFile, "application/json", "no-store");
  });

  http_->Get(R"(/updates/skidlark/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
    const auto file = fileInFolder(options_.updatesFolder, req.matches[1].str());
    if (!file) return answerError(res, 404, "not found");
    const bool manifest = file->extension() == ".json";
    serveFile(res, *file, manifest ? "application/json" : "application/octet-stream",
              manifest ? "no-cache" : "public, max-age=3600");
  });

  http_->Get("/skidlark", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/skidlark/", 301); });
  http_->Get(R"(/skidlark/([^/]*))", [this](const httplib::Request& req, httplib::Response& res) {
    std::string name = req.matches[1].str();
    if (name.empty()) name = "index.html";
    if (options_.pageFolder.empty()) {
      if (name != "index.html") return answerError(res, 404, "not found");
      res.set_header("Cache-Control", "public, max-age=300");
      res.set_header("Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'");
      res.set_content(std::string(builtInGamePage()), "text/html; charset=utf-8");
      return;
    }
    const auto file = fileInFolder(options_.pageFolder, name);
    if (!file) return answerError(res, 404, "not found");
    serveFile(res, *file, contentTypeFor(*file), "public, max-age=300");
  });
}

}  // namespace server
