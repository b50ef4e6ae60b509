#pragma once

#include <curl/curl.h>

#include "base/result.hpp"

// On Linux libcurl brings some twenty libraries with it, which would take a third of every start, so it is loaded when
// it is first needed. Within this namespace each function below is a pointer of the same name, so that the code reads
// as usual. One that is missing from the list shows as an error of the linker.

// clang-format off
#define QOB_LIBCURL_FUNCTIONS(X) \
  X(curl_easy_cleanup) X(curl_easy_getinfo) X(curl_easy_init) X(curl_easy_perform) X(curl_easy_reset) \
  X(curl_easy_setopt) X(curl_easy_strerror) X(curl_free) X(curl_global_init) X(curl_slist_append) \
  X(curl_slist_free_all) X(curl_url) X(curl_url_cleanup) X(curl_url_get) X(curl_url_set) X(curl_url_strerror)
// clang-format on

namespace qob {

#define QOB_DECLARE(name) inline decltype(&::name) name = nullptr;
QOB_LIBCURL_FUNCTIONS(QOB_DECLARE)
#undef QOB_DECLARE

/// None of the functions may be used before. Any thread may call it, any number of times.
Result<void> load_libcurl();

}  // namespace qob
