// libcurl's functions as the HTTPS client calls them.
//
// On Linux the library is loaded on first use, and the client's worker thread is the first user:
// loading it and OpenSSL, and their start-up code, then run beside the game's own start rather
// than ahead of the window. It is the game's own build (scripts/linux-deps/build), kept in lib/
// beside the executable: the system's libcurl brings some 25 libraries of its own (GnuTLS, LDAP,
// Kerberos, SSH, RTMP) that cost 4 MiB of memory. Windows links its libcurl directly.
#pragma once

#include <curl/curl.h>

namespace platform {

struct CurlApi {
  curl_version_info_data* (*version_info)(CURLversion);
  CURL* (*easy_init)();
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
  void (*easy_cleanup)(CURL*);
  const char* (*easy_strerror)(CURLcode);
  curl_slist* (*slist_append)(curl_slist*, const char*);
  void (*slist_free_all)(curl_slist*);
  CURLM* (*multi_init)();
  CURLMcode (*multi_cleanup)(CURLM*);
  CURLMcode (*multi_add_handle)(CURLM*, CURL*);
  CURLMcode (*multi_remove_handle)(CURLM*, CURL*);
  CURLMcode (*multi_perform)(CURLM*, int*);
  CURLMcode (*multi_poll)(CURLM*, curl_waitfd[], unsigned int, int, int*);
  CURLMcode (*multi_wakeup)(CURLM*);
  CURLMsg* (*multi_info_read)(CURLM*, int*);
};

// The library, loaded and initialised once (any thread may ask); null when it cannot be loaded.
const CurlApi* curlApi();

}  // namespace platform
