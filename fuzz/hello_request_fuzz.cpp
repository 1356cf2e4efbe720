// A usage ping body of any content: refused, or a game and platform of the allowed form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "server/hello_request.h"
#include "server/id_forms.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto hello = server::parseHelloRequest(std::string_view(reinterpret_cast<const char*>(data), size));
  if (hello && (!server::isShortId(hello->game, 32) || !server::isShortId(hello->platform, 32))) std::abort();
  return 0;
}
