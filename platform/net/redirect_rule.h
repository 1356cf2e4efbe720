// Which redirects the game follows: only those that stay on the origin (scheme, host and port)
// of the address it asked for. The game talks to its own server, and an update package comes
// from the host its signed manifest names; a server that sends the game elsewhere is refused, so
// a hijacked route cannot hand over a calendar, an answer or a package from another host.
//
// The rule is deliberately narrow: a reference relative to the same host is followed, and an
// absolute one only when it begins with exactly the scheme and host (and port, when written) of
// the first address, compared without regard to case. Anything it cannot read plainly, such as a
// scheme-relative "//host" or a backslash trick, counts as another origin.
#pragma once

#include <string_view>

namespace platform {

// Is a redirect from `requestUrl` (an absolute https address) to `location` (the Location header
// as sent) one that stays on the request's origin?
bool staysOnOrigin(std::string_view requestUrl, std::string_view location);

}  // namespace platform
