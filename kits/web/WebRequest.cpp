#include "kits/web/WebRequest.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

namespace web {
namespace {

constexpr const char* kTimeoutText = "Request timeout";
constexpr std::chrono::milliseconds kSocketTimeoutMargin{500};

// httplib wants the origin ("http://host:port") and the path apart.
struct SplitUrl {
  std::string origin;
  std::string path;
};

bool HasUnsafeCharacters(const std::string& url) {
  // A blank, CR or LF in the target would let the text spill into the request's header lines.
  return std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}

std::optional<SplitUrl> Split(const std::string& url) {
  if (url.empty() || HasUnsafeCharacters(url)) return std::nullopt;
  const auto schemeEnd = url.find("://");
  if (schemeEnd == std::string::npos) return std::nullopt;
  std::string scheme = url.substr(0, schemeEnd);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (scheme != "http" && scheme != "https") return std::nullopt;

  const auto hostStart = schemeEnd + 3;
  const auto pathStart = url.find_first_of("/?#", hostStart);
  SplitUrl split;
  split.origin = scheme + url.substr(schemeEnd, pathStart == std::string::npos ? std::string::npos
                                                                              : pathStart - schemeEnd);
  if (split.origin.size() == scheme.size() + 3) return std::nullopt;  // no host

  std::string path = pathStart == std::string::npos ? std::string() : url.substr(pathStart);
  path = path.substr(0, path.find('#'));  // the fragment never goes to the server
  if (path.empty() || path.front() != '/') path.insert(path.begin(), '/');
  split.path = std::move(path);
  return split;
}

std::string Describe(httplib::Error error) {
  switch (error) {
    case httplib::Error::Connection: return "Cannot connect to destination host";
    case httplib::Error::ConnectionTimeout: return kTimeoutText;
    case httplib::Error::Read: return "Failed to receive data";
    case httplib::Error::Write: return "Failed to send data";
    case httplib::Error::Canceled: return "Request aborted";
    case httplib::Error::ExceedRedirectCount: return "Too many redirects";
    case httplib::Error::SSLConnection: return "Unable to complete SSL connection";
    case httplib::Error::SSLServerVerification: return "SSL certificate could not be verified";
    default: return "Request failed: " + httplib::to_string(error);
  }
}

WebResponse NetworkError(std::string text) {
  WebResponse response;
  response.isNetworkError = true;
  response.error = std::move(text);
  return response;
}

}  // namespace

// Everything the worker thread touches. It lives as long as either side still holds it, so a
// request dropped by its owner can finish (or fail) quietly on its own.
struct WebRequest::Shared {
  explicit Shared(const std::string& origin) : client(origin) {}

  httplib::Client client;
  std::atomic<bool> abandoned{false};
  std::mutex mutex;
  bool finished = false;  // guarded by mutex, as is response
  WebResponse response;

  void Abandon() {
    abandoned = true;
    client.stop();  // shuts the socket if a transfer is under way
  }
};

WebRequest::WebRequest(std::string url) : url_(std::move(url)) {}

WebRequest::~WebRequest() {
  if (sent_ && !done_ && shared_) shared_->Abandon();
}

void WebRequest::SetTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }

void WebRequest::SetMaxResponseBytes(std::size_t maxBytes) { maxResponseBytes_ = maxBytes; }

void WebRequest::Send() {
  if (sent_) return;
  sent_ = true;
  deadline_ = std::chrono::steady_clock::now() + timeout_;

  const auto split = Split(url_);
  if (!split) {
    response_ = NetworkError("Invalid URL: " + url_);
    done_ = true;
    return;
  }
  if (timeout_ <= std::chrono::milliseconds::zero()) return;  // times out at the first poll

  shared_ = std::make_shared<Shared>(split->origin);
  // The socket timeouts only back up the deadline, which IsDone() enforces as a whole; a
  // little later than it, so a silent server is reported the same way every time.
  const auto socketTimeout = timeout_ + kSocketTimeoutMargin;
  httplib::Client& client = shared_->client;
  client.set_connection_timeout(socketTimeout);
  client.set_read_timeout(socketTimeout);
  client.set_write_timeout(socketTimeout);
  client.set_tcp_nodelay(true);
  client.set_follow_location(true);

  auto worker = [shared = shared_, path = split->path, deadline = deadline_, maxBytes = maxResponseBytes_] {
    std::string body;
    bool tooLarge = false;
    // Keeps the body within bounds, and gives up between chunks once the owner stopped waiting.
    auto receive = [&](const char* data, size_t length) {
      if (length > maxBytes - body.size()) {
        tooLarge = true;
        return false;
      }
      body.append(data, length);
      return !shared->abandoned.load();
    };
    auto keepGoing = [&shared](uint64_t, uint64_t) { return !shared->abandoned.load(); };
    httplib::Result result = shared->abandoned ? httplib::Result{nullptr, httplib::Error::Canceled}
                                               : shared->client.Get(path, receive, keepGoing);
    WebResponse response;
    if (result) {
      response.responseCode = result->status;
      response.text = std::move(body);
    } else if (tooLarge) {
      response = NetworkError("Response larger than " + std::to_string(maxBytes) + " bytes");
    } else if (std::chrono::steady_clock::now() >= deadline) {
      response = NetworkError(kTimeoutText);
    } else {
      response = NetworkError(Describe(result.error()));
    }
    std::lock_guard lock(shared->mutex);
    shared->response = std::move(response);
    shared->finished = true;
  };

  try {
    std::thread(std::move(worker)).detach();
  } catch (const std::system_error& e) {
    response_ = NetworkError(std::string("Cannot start request: ") + e.what());
    done_ = true;
  }
}

bool WebRequest::IsDone() {
  if (done_ || !sent_) return done_;
  if (shared_) {
    std::lock_guard lock(shared_->mutex);
    if (shared_->finished) {
      response_ = std::move(shared_->response);
      done_ = true;
      return true;
    }
  }
  if (std::chrono::steady_clock::now() >= deadline_) {
    if (shared_) shared_->Abandon();
    response_ = NetworkError(kTimeoutText);
    done_ = true;
  }
  return done_;
}

}  // namespace web
