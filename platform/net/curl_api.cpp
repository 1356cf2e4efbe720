/*
 * Fills a table of libcurl functions on first use and hands out a pointer to it. On Windows the
 * entries are the linked functions; elsewhere they are looked up at run time, so the program can
 * start without the library. curlApi() returns null when loading or curl's global initialization
 * failed, and callers must check for that.
 */
#include "platform/net/curl_api.h"

#include <mutex>

#ifndef _WIN32
#include <dlfcn.h>
#include <unistd.h>

#include <string>
#endif

namespace platform {

namespace {

#ifdef _WIN32
bool load(CurlApi& api) {
  // The list is positional: its order must match the order of the fields in CurlApi.
  api = {&curl_version_info,  &curl_easy_init,     &curl_easy_setopt,      &curl_easy_getinfo,
         &curl_easy_cleanup,  &curl_easy_strerror, &curl_slist_append,     &curl_slist_free_all,
         &curl_multi_init,    &curl_multi_cleanup, &curl_multi_add_handle, &curl_multi_remove_handle,
         &curl_multi_perform, &curl_multi_poll,    &curl_multi_wakeup,     &curl_multi_info_read};
  return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
}
#else
template <typename Function>
bool find(void* library, const char* name, Function& out) {
  out = reinterpret_cast<Function>(dlsym(library, name));
  return out != nullptr;
}

// The game's own copy, in lib/ beside the executable; empty when the executable's path is unknown.
std::string ownCopy() {
  char path[4096];
  // readlink does not end the text with a zero, so the string is built from the returned length.
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return {};
  std::string exe(path, static_cast<std::size_t>(length));
  const std::size_t slash = exe.rfind('/');
  if (slash == std::string::npos) return {};
  // "/opt/game/kart" gives "/opt/game/lib/libcurl.so.4".
  return exe.substr(0, slash) + "/lib/libcurl.so.4";
}

bool load(CurlApi& api) {
  // Kept loaded for the rest of the process, like a linked library. The system's libcurl is the
  // fallback for an executable moved away from its lib/ folder.
  const std::string own = ownCopy();
  // RTLD_NOW makes unresolved symbols fail here, where the fallback can still be tried, rather
  // than at a later call. The fallback covers a failed open only, not a function missing from an
  // opened library.
  void* library = own.empty() ? nullptr : dlopen(own.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
  if (!library) return false;
  CURLcode (*globalInit)(long) = nullptr;
  const bool found =
      find(library, "curl_global_init", globalInit) && find(library, "curl_version_info", api.version_info) &&
      find(library, "curl_easy_init", api.easy_init) && find(library, "curl_easy_setopt", api.easy_setopt) &&
      find(library, "curl_easy_getinfo", api.easy_getinfo) && find(library, "curl_easy_cleanup", api.easy_cleanup) &&
      find(library, "curl_easy_strerror", api.easy_strerror) && find(library, "curl_slist_append", api.slist_append) &&
      find(library, "curl_slist_free_all", api.slist_free_all) && find(library, "curl_multi_init", api.multi_init) &&
      find(library, "curl_multi_cleanup", api.multi_cleanup) &&
      find(library, "curl_multi_add_handle", api.multi_add_handle) &&
      find(library, "curl_multi_remove_handle", api.multi_remove_handle) &&
      find(library, "curl_multi_perform", api.multi_perform) && find(library, "curl_multi_poll", api.multi_poll) &&
      find(library, "curl_multi_wakeup", api.multi_wakeup) &&
      find(library, "curl_multi_info_read", api.multi_info_read);
  // The lookups stop at the first missing name, and globalInit is called only when all were found,
  // so it is not null here.
  return found && globalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK;
}
#endif

}  // namespace

const CurlApi* curlApi() {
  static CurlApi api;
  static bool loaded = false;
  static std::once_flag once;
  // Concurrent first callers wait here until the one attempt is over. A failure is remembered as
  // well: later calls return null without trying again.
  std::call_once(once, [] { loaded = load(api); });
  return loaded ? &api : nullptr;
}

}  // namespace platform
