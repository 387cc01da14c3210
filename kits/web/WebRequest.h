#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "kits/web/WebResponse.h"

namespace web {

// One HTTP GET that runs on a thread of its own, so the main thread never blocks on the
// network. The main thread starts it with Send() and then polls IsDone() (every frame or
// every few tenths of a second); once IsDone() is true, Response() holds the answer.
//
// A request that has not finished when its timeout runs out ends as a network error, even
// when the server keeps the connection open and trickles bytes. Dropping a running request
// abandons it: the worker thread is told to stop and its answer is thrown away.
class WebRequest {
 public:
  static constexpr std::chrono::milliseconds kDefaultTimeout{10'000};

  explicit WebRequest(std::string url);
  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  // Counted from Send(); a timeout of zero or less ends the request at its first poll.
  void SetTimeout(std::chrono::milliseconds timeout);
  std::chrono::milliseconds Timeout() const { return timeout_; }
  const std::string& Url() const { return url_; }

  // A body longer than this ends the request as a network error instead of filling memory.
  static constexpr std::size_t kDefaultMaxResponseBytes = 1 << 20;
  void SetMaxResponseBytes(std::size_t maxBytes);

  // Starts the GET. A second call does nothing.
  void Send();
  // True once the request has ended in any way; from then on Response() does not change.
  // Also where the timeout is enforced, so poll it from the thread that reads the answer.
  bool IsDone();
  // The answer; meaningful only after IsDone() returned true.
  const WebResponse& Response() const { return response_; }

 private:
  struct Shared;

  std::string url_;
  std::chrono::milliseconds timeout_ = kDefaultTimeout;
  std::size_t maxResponseBytes_ = kDefaultMaxResponseBytes;
  std::chrono::steady_clock::time_point deadline_{};
  std::shared_ptr<Shared> shared_;  // also held by the worker thread while it runs
  WebResponse response_;
  bool sent_ = false;
  bool done_ = false;
};

}  // namespace web
