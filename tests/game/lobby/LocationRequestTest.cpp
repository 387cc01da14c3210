/*
 * Tests the location request from start to callback against a local server and a closed port.
 * Start points the shared endpoint at a route and launches the request on a component; frames must
 * then be run, because the answer is polled from the engine's loop and the callback comes on that
 * thread. Each callback is recorded with its data, error flag and thread, so the tests can check
 * what came and also how often. Some cases end without a callback, and for those the tests run
 * frames for a fixed time.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/LogSink.h"
#include "engine/testing/EngineFixture.h"
#include "game/lobby/CountriesFlags.h"
#include "tests/kits/web/LocalHttpServer.h"

namespace {

using namespace std::chrono_literals;

// The component that runs the request, as the menu controller would.
class Runner : public engine::Component {};

// One record per callback. The data is empty on a network error, while an answer that reports
// failure in its JSON still has data.
struct DoneCall {
  std::optional<CountriesFlags::LocationData> data;
  bool isNetworkError = false;
  std::thread::id thread;
};

class LocationRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& routes = local.server();
    routes.Get("/json", [this](const httplib::Request&, httplib::Response& res) {
      // Runs on a server thread, which is why the flag is atomic. It is set before the body is
      // sent, so it means that the request has arrived and not that the client has the answer.
      answered = true;
      res.set_content(R"({"status":"success","country":"United States","countryCode":"US",)"
                      R"("region":"VA","regionName":"Virginia","city":"Ashburn","zip":"20149",)"
                      R"("lat":39.0438,"lon":-77.4874,"timezone":"America/New_York",)"
                      R"("isp":"Example Net","org":"Example Org","query":"192.0.2.10"})",
                      "application/json");
    });
    routes.Get("/quota", [](const httplib::Request&, httplib::Response& res) {
      res.status = 429;
      res.set_content(R"({"status":"fail","message":"quota exceeded"})", "application/json");
    });
    routes.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
      res.status = 503;
      res.set_content("<html><body>Service Unavailable</body></html>", "text/html");
    });
    routes.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      // Keeps the request open, so a test can let it time out or destroy its runner while the
      // answer is outstanding.
      local.HoldAnswer();
      res.set_content(R"({"countryCode":"DE"})", "application/json");
    });
    local.Start();
    runner = world.Create("Menu")->AddComponent<Runner>();
  }

  void TearDown() override {
    // Endpoint and timeout are statics shared by the process, so both go back to their usual
    // values even if the test failed midway.
    CountriesFlags::geolocationEndpoint = CountriesFlags::kDefaultGeolocationEndpoint;
    CountriesFlags::geolocationTimeout = 10s;
  }

  void Start(const std::string& endpoint) {
    CountriesFlags::geolocationEndpoint = endpoint;
    CountriesFlags::GetLocation(*runner, [this](std::optional<CountriesFlags::LocationData> data, bool isError) {
      // The list has no lock; it relies on the callback coming on the thread that runs the frames,
      // which the first test checks.
      calls.push_back({std::move(data), isError, std::this_thread::get_id()});
    });
  }

  // Frames as the game runs them, with a little real time in between for the network.
  bool StepUntilCalled(std::chrono::milliseconds limit = 3s) {
    // The limit is real time, as the server answers in real time. On running out it returns false,
    // so callers wrap the call in an assertion.
    const auto giveUp = std::chrono::steady_clock::now() + limit;
    while (calls.empty()) {
      if (std::chrono::steady_clock::now() > giveUp) return false;
      world.Step();
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }

  // For showing that something does not happen: it runs frames for the whole span and does not
  // stop at a callback.
  void StepFor(std::chrono::milliseconds real) {
    const auto end = std::chrono::steady_clock::now() + real;
    while (std::chrono::steady_clock::now() < end) {
      world.Step();
      std::this_thread::sleep_for(1ms);
    }
  }

  std::atomic<bool> answered{false};  // before the server, whose handler sets it
  engine::EngineFixture world{3};
  webtest::LocalHttpServer local;
  Runner* runner = nullptr;
  std::vector<DoneCall> calls;
};

TEST_F(LocationRequestTest, TypicalAnswerGivesItsCountryOnTheMainThreadOnce) {
  Start(local.Url("/json"));
  ASSERT_TRUE(StepUntilCalled());
  // Goes on after the first callback, so that a second one would be caught by the count below.
  StepFor(200ms);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].thread, std::this_thread::get_id());
  EXPECT_FALSE(calls[0].isNetworkError);
  ASSERT_TRUE(calls[0].data);
  EXPECT_EQ(calls[0].data->countryCode, "US");
  // The answer holds a JSON number, but the field is text and keeps the digits as they were sent.
  EXPECT_EQ(calls[0].data->lat, "39.0438");
  EXPECT_EQ(calls[0].data->lon, "-77.4874");
  EXPECT_EQ(calls[0].data->query, "192.0.2.10");
}

TEST_F(LocationRequestTest, AnswerIsPickedUpAtTheNextTenthOfASecond) {
  Start(local.Url("/json"));
  // Let the answer arrive; only the poll is missing then.
  for (int i = 0; i < 3000 && !answered; ++i) std::this_thread::sleep_for(1ms);
  ASSERT_TRUE(answered);
  // The handler sets its flag before the body goes out, so this pause lets the rest of the answer
  // reach the client while no frame runs.
  std::this_thread::sleep_for(100ms);
  // Five frames are about 0.083 s of game time, short of the tenth at which the request is polled.
  // The two more below make about 0.117 s, which passes it.
  world.Step(5);                      // 5/60 s of game time
  EXPECT_TRUE(calls.empty());
  world.Step(2);
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(LocationRequestTest, ErrorStatusWithJsonBodyIsReadLikeAnyAnswer) {
  Start(local.Url("/quota"));
  ASSERT_TRUE(StepUntilCalled());
  ASSERT_EQ(calls.size(), 1u);
  // The error flag is about the connection, not the HTTP status: a 429 with a JSON body is parsed
  // like any answer, and its missing countryCode is left empty.
  EXPECT_FALSE(calls[0].isNetworkError);
  ASSERT_TRUE(calls[0].data);
  EXPECT_EQ(calls[0].data->status, "fail");
  EXPECT_EQ(calls[0].data->countryCode, "");
}

TEST_F(LocationRequestTest, RefusedConnectionGivesNoDataAndTheError) {
  Start("http://127.0.0.1:" + std::to_string(webtest::ClosedLoopbackPort()) + "/json");
  ASSERT_TRUE(StepUntilCalled());
  StepFor(200ms);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_TRUE(calls[0].isNetworkError);
  EXPECT_FALSE(calls[0].data);
  ASSERT_FALSE(engine::LogSink::lines().empty());
  // A warning, and the last line written: nothing else may be logged after it during the extra 200
  // ms.
  EXPECT_EQ(engine::LogSink::lines().back().level, engine::LogLevel::Warning);
  EXPECT_EQ(engine::LogSink::lines().back().text, "Error While Sending: Cannot connect to destination host");
}

TEST_F(LocationRequestTest, SilentServerEndsAtTheTimeoutSetting) {
  // Set before Start, so that the request begins with the short limit.
  CountriesFlags::geolocationTimeout = 300ms;
  const auto started = std::chrono::steady_clock::now();
  Start(local.Url("/slow"));
  ASSERT_TRUE(StepUntilCalled());
  // Only the lower bound is exact; the upper one is the 3 s of StepUntilCalled, because the
  // polling by frames adds some delay.
  EXPECT_GE(std::chrono::steady_clock::now() - started, 300ms);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_TRUE(calls[0].isNetworkError);
  EXPECT_FALSE(calls[0].data);
  EXPECT_EQ(engine::LogSink::Count("Error While Sending: Request timeout"), 1u);
}

TEST_F(LocationRequestTest, AnswerThatIsNotJsonEndsWithoutACallback) {
  Start(local.Url("/broken"));
  StepFor(400ms);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(engine::LogSink::Count("Location answer is not JSON (status 503)"), 1u);
  // With no callback to tell the caller, this shows that the request has ended and is not still
  // waiting.
  EXPECT_EQ(engine::Engine::get().coroutines().runningCount(), 0u);
}

TEST_F(LocationRequestTest, RunnerGoneBeforeTheAnswerMeansNoCallback) {
  Start(local.Url("/slow"));
  // A few frames first, so that the request is under way when its runner goes.
  world.Step(3);
  engine::Destroy(&runner->gameObject());
  world.Step();
  // Released only after the runner is destroyed, so the answer arrives with nobody left to receive
  // it and the 300 ms below give a late callback time to show.
  local.ReleaseHeldAnswers();
  StepFor(300ms);
  EXPECT_TRUE(calls.empty());
}

}  // namespace
