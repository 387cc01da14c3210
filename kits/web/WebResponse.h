#pragma once

#include <string>

namespace web {

// What one finished request left behind. A server that answered at all, even with an error
// status, is not a network error: its status and body are here for the caller to read.
struct WebResponse {
  bool isNetworkError = false;
  std::string error;     // readable reason when isNetworkError, empty otherwise
  int responseCode = 0;  // the HTTP status, 0 when no answer came
  std::string text;      // the body as received
};

}  // namespace web
