/*
 * Runs web requests against a local HTTP server and checks how each one ends: with an answer, or
 * with a network error and its message. A test builds a request, calls Send, polls IsDone through
 * PollUntilDone and only then reads Response. The fixture registers its routes before the server
 * starts, and two of them hold back or drag out their answer to bring on timeouts. The URL tests
 * at the end need no server.
 */
#include "kits/web/WebRequest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "tests/kits/web/LocalHttpServer.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Polls like the game's main thread does, with a limit so a broken request fails the test
// instead of hanging it.
bool PollUntilDone(web::WebRequest& request, std::chrono::milliseconds limit = 5s) {
  // The limit runs on the steady clock, so a change of the system time cannot shorten or stretch
  // it.
  const auto giveUp = Clock::now() + limit;
  while (!request.IsDone()) {
    if (Clock::now() > giveUp) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

class WebRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& routes = local.server();
    // Echoes the fields parameter into the body, so a test can see from the answer which query
    // reached the server.
    routes.Get("/json", [](const httplib::Request& req, httplib::Response& res) {
      const std::string fields = req.has_param("fields") ? req.get_param_value("fields") : "";
      res.set_content(R"({"countryCode":"DE","fields":")" + fields + "\"}", "application/json");
    });
    routes.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content(R"({"status":"fail","message":"not here"})", "application/json");
    });
    routes.Get("/moved", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("/json?fields=moved");
    });
    // Sends nothing until the test releases it or the fixture's server is stopped, so the client
    // sees silence.
    routes.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      local.HoldAnswer();
      res.set_content("{}", "application/json");
    });
    routes.Get("/trickle", [this](const httplib::Request&, httplib::Response& res) {
      // A byte every 20 ms: never silent long enough for a read timeout to fire.
      res.set_chunked_content_provider("application/json", [this](size_t, httplib::DataSink& sink) {
        std::this_thread::sleep_for(20ms);
        // Returning false ends the answer, either because the test is over or because the client
        // has gone and the write failed.
        return !stopTrickle && sink.write(" ", 1);
      });
    });
    local.Start();
  }

  // Must come before the server is destroyed: its Stop joins the serving thread, which could
  // otherwise wait on a trickle that goes on for as long as the client reads.
  void TearDown() override { stopTrickle = true; }

  std::atomic<bool> stopTrickle{false};  // declared first: the server's handlers read it to the end
  webtest::LocalHttpServer local;
};

TEST_F(WebRequestTest, AnswerArrivesWithStatusBodyAndQuery) {
  // The part after # belongs to the client, so the echoed value must be countryCode alone.
  web::WebRequest request(local.Url("/json?fields=countryCode#ignored"));
  request.Send();
  ASSERT_TRUE(PollUntilDone(request));
  const auto& response = request.Response();
  EXPECT_FALSE(response.isNetworkError);
  EXPECT_EQ(response.error, "");
  EXPECT_EQ(response.responseCode, 200);
  EXPECT_EQ(response.text, R"({"countryCode":"DE","fields":"countryCode"})");
}

TEST_F(WebRequestTest, ErrorStatusIsAnAnswerNotANetworkError) {
  web::WebRequest request(local.Url("/missing"));
  request.Send();
  ASSERT_TRUE(PollUntilDone(request));
  EXPECT_FALSE(request.Response().isNetworkError);
  EXPECT_EQ(request.Response().responseCode, 404);
  EXPECT_EQ(request.Response().text, R"({"status":"fail","message":"not here"})");
}

TEST_F(WebRequestTest, BodyBeyondTheLimitIsANetworkError) {
  const std::string body = R"({"countryCode":"DE","fields":""})";  // what /json answers here
  // The body is 32 bytes long, so the limits are 31 and 32: one byte too few fails with an empty
  // text, and an exact fit is still accepted.
  for (const std::size_t limit : {body.size() - 1, body.size()}) {
    SCOPED_TRACE(limit);
    web::WebRequest request(local.Url("/json"));
    request.SetMaxResponseBytes(limit);
    request.Send();
    ASSERT_TRUE(PollUntilDone(request));
    const bool fits = limit >= body.size();
    EXPECT_EQ(request.Response().isNetworkError, !fits);
    EXPECT_EQ(request.Response().text, fits ? body : "");
    if (!fits) {
      EXPECT_EQ(request.Response().error, "Response larger than " + std::to_string(limit) + " bytes");
    }
  }
}

TEST_F(WebRequestTest, RedirectIsFollowed) {
  // The echoed word moved stands only in the redirect's target, so it proves that the query of the
  // new address was kept.
  web::WebRequest request(local.Url("/moved"));
  request.Send();
  ASSERT_TRUE(PollUntilDone(request));
  EXPECT_EQ(request.Response().responseCode, 200);
  EXPECT_EQ(request.Response().text, R"({"countryCode":"DE","fields":"moved"})");
}

TEST_F(WebRequestTest, RefusedConnectionIsANetworkError) {
  // Nothing listens on this port, so no HTTP status ever arrives and the response code stays 0.
  web::WebRequest request("http://127.0.0.1:" + std::to_string(webtest::ClosedLoopbackPort()) + "/json");
  request.Send();
  ASSERT_TRUE(PollUntilDone(request));
  EXPECT_TRUE(request.Response().isNetworkError);
  EXPECT_EQ(request.Response().error, "Cannot connect to destination host");
  EXPECT_EQ(request.Response().responseCode, 0);
}

TEST_F(WebRequestTest, SilentServerEndsAtTheTimeout) {
  web::WebRequest request(local.Url("/slow"));
  EXPECT_EQ(request.Timeout(), 10s);  // the default
  request.SetTimeout(150ms);
  const auto sent = Clock::now();
  request.Send();
  // Send has to return while the server is still silent; a blocking Send would already be done
  // here.
  EXPECT_FALSE(request.IsDone());
  ASSERT_TRUE(PollUntilDone(request, 3s));
  const auto waited = Clock::now() - sent;
  // The lower bound catches a request that gives up early, the upper one a request that falls back
  // to the 10 s default.
  EXPECT_GE(waited, 150ms);
  EXPECT_LT(waited, 2s);
  EXPECT_TRUE(request.Response().isNetworkError);
  EXPECT_EQ(request.Response().error, "Request timeout");

  // Once ended, a late answer changes nothing.
  local.ReleaseHeldAnswers();
  // Gives the released handler time to send its answer before the result is checked again.
  std::this_thread::sleep_for(20ms);
  EXPECT_TRUE(request.IsDone());
  EXPECT_TRUE(request.Response().isNetworkError);
}

TEST_F(WebRequestTest, TricklingServerStillEndsAtTheTimeout) {
  web::WebRequest request(local.Url("/trickle"));
  // At a byte every 20 ms about ten bytes arrive within 200 ms. Each one would restart a timeout
  // that counts only silence, so the limit has to cover the request as a whole.
  request.SetTimeout(200ms);
  const auto sent = Clock::now();
  request.Send();
  ASSERT_TRUE(PollUntilDone(request, 3s));
  EXPECT_LT(Clock::now() - sent, 2s);
  EXPECT_TRUE(request.Response().isNetworkError);
  EXPECT_EQ(request.Response().error, "Request timeout");
}

TEST_F(WebRequestTest, DroppingARunningRequestDoesNotWaitForIt) {
  const auto start = Clock::now();
  {
    // The inner scope destroys the request while its handler is still held. With the default
    // timeout of 10 s, a destructor that waited for the end would break the 1 s bound below.
    web::WebRequest request(local.Url("/slow"));
    request.Send();
    std::this_thread::sleep_for(20ms);  // let it reach the server
  }
  EXPECT_LT(Clock::now() - start, 1s);
}

TEST(WebRequestUrlTest, UnusableUrlsEndAtOnceAsNetworkErrors) {
  for (const std::string url : {"", "127.0.0.1/json", "ftp://127.0.0.1/json", "http://",
                                "http://127.0.0.1/a b", "http://127.0.0.1/a\r\nX-Injected: 1"}) {
    SCOPED_TRACE(url);
    web::WebRequest request(url);
    request.Send();
    // Checked straight after Send with no polling, so a bad URL has to be refused inside Send
    // itself.
    ASSERT_TRUE(request.IsDone());
    EXPECT_TRUE(request.Response().isNetworkError);
    EXPECT_EQ(request.Response().error, "Invalid URL: " + url);
  }
}

TEST(WebRequestUrlTest, NotSentIsNeverDone) {
  // The URL is well formed, so it is the missing Send alone that keeps the request from being
  // done.
  web::WebRequest request("http://127.0.0.1:1/json");
  EXPECT_FALSE(request.IsDone());
}

}  // namespace
