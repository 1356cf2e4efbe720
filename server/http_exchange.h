// One request and its answer as the routes see them, apart from the HTTP library that carries
// them: the routes are plain functions of a request, so they are tested without a socket.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace server {

struct HttpRequest {
  std::string method;   // "GET", "POST", ...
  std::string path;     // the target without its query
  std::string address;  // the client's address (the balancer's view when it passes one on)
  std::string body;
};

struct HttpAnswer {
  int status = 200;
  std::string contentType;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  // When set, the answer's body is these bytes, shared with other answers, and `body` is unused.
  std::shared_ptr<const std::string> sharedBody;
  // When set, the answer's body is this file, streamed from disk, and `body` is unused.
  std::filesystem::path file;
};

// Gives an answer that was not ready when the request was handled, from any thread, exactly once.
using HttpReply = std::function<void(HttpAnswer)>;

// {"error": message} with the status.
HttpAnswer errorAnswer(int status, const std::string& message);

}  // namespace server
