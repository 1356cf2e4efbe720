// libcurl's functions as the HTTPS client calls them.
//
// On Linux the library is loaded on first use, and the client's worker thread is the first user:
// the system's libcurl brings some 25 libraries of its own (TLS, LDAP, Kerberos, SSH, RTMP) whose
// loading and start-up code took about 14 ms of every process start, ahead of the window. Loaded
// by the worker, that time runs beside the game's own start instead. Windows links its libcurl
// directly.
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
