// Validation of the usage ping's body.
#include "server/hello_request.h"

#include "platform/net/bounded_json.h"
#include "server/id_forms.h"

namespace server {

// The checks go from presence to type to form, so the string references read here come from values
// already known to be strings. Keys other than these three are ignored.
std::optional<HelloRequest> parseHelloRequest(std::string_view body) {
  const auto json = platform::parseBoundedJson(body, kMaxHelloBytes, 1);
  if (!json || !json->is_object()) return std::nullopt;
  auto g = json->find("g");
  auto p = json->find("p");
  auto n = json->find("n");
  if (g == json->end() || !g->is_string() || !isShortId(g->get_ref<const std::string&>(), 32)) return std::nullopt;
  if (p == json->end() || !p->is_string() || !isShortId(p->get_ref<const std::string&>(), 32)) return std::nullopt;
  // A JSON true or 1.0 is not an integer and is refused here; 2 is an integer and fails the range
  // check below.
  if (n == json->end() || !n->is_number_integer()) return std::nullopt;
  const auto first = n->get<std::int64_t>();
  if (first != 0 && first != 1) return std::nullopt;
  return HelloRequest{g->get<std::string>(), p->get<std::string>(), first == 1};
}

}  // namespace server
