/*
 * Exercises a panel that shows a country's name and code, a flat flag and the same flag on a mesh,
 * and that can find the country by a web request. SetUp starts a local server with canned answers
 * and builds the panel with its widgets. The tests then either change the dropdown or press the
 * button through Locate, which runs frames until the request's coroutine has ended. What they
 * check is the text, the two flags and the log.
 */
#include "game/lobby/Example.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/LogSink.h"
#include "engine/testing/EngineFixture.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/lobby/CountriesFlags.h"
#include "tests/game/lobby/FlagImages.h"
#include "tests/kits/web/LocalHttpServer.h"

namespace {

using namespace std::chrono_literals;

class ExampleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lobbytest::RegisterFlags();
    // The routes are registered before the server starts, so no request can arrive ahead of its
    // handler.
    local.server().Get("/jp", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"status":"success","countryCode":"JP","lat":35.6895,"lon":139.692})", "application/json");
    });
    local.server().Get("/fail", [](const httplib::Request&, httplib::Response& res) {
      res.status = 400;
      res.set_content(R"({"status":"fail","message":"invalid query"})", "application/json");
    });
    local.Start();

    // The panel's fields are filled in before EndConstruction, and the step after it runs the
    // frame that puts the first country on show.
    world.scene().BeginConstruction();
    auto* panel = world.Create("Example");
    example = panel->AddComponent<Example>();
    flag = world.Create("Flag", &panel->transform())->AddComponent<engine::Image>();
    name = world.Create("CountryName", &panel->transform())->AddComponent<engine::Text>();
    list = world.Create("CountryList", &panel->transform())->AddComponent<engine::Dropdown>();
    button = world.Create("GetLocation", &panel->transform())->AddComponent<engine::Button>();
    cloth = world.Create("3D flag", &panel->transform())->AddComponent<engine::MeshRenderer>();
    example->_3DFlag = cloth;
    example->Flag = flag;
    example->CountryName = name;
    example->CountryList = list;
    example->GetLocation = button;
    world.scene().EndConstruction();
    world.Step();
  }

  // The endpoint is a static shared by the whole process; left as it is, the next test would ask
  // this test's server, which is gone by then.
  void TearDown() override { CountriesFlags::geolocationEndpoint = CountriesFlags::kDefaultGeolocationEndpoint; }

  // Presses the button and runs frames until the request has ended one way or the other.
  void Locate(const std::string& endpoint) {
    // Set before the press, because the request starts from there and has to find the test's
    // address.
    CountriesFlags::geolocationEndpoint = endpoint;
    // A failed assertion leaves Locate but not the calling test, whose own checks still run.
    ASSERT_TRUE(button->Press());
    const auto giveUp = std::chrono::steady_clock::now() + 3s;
    // Waits for the count of running coroutines to reach zero, so any other coroutine would
    // prolong the wait too. After 3 s it gives up silently and the caller's checks decide.
    while (engine::Engine::get().coroutines().runningCount() > 0 && std::chrono::steady_clock::now() < giveUp) {
      world.Step();
      // Gives the network some real time; the frames alone may pass faster than the answer
      // travels.
      std::this_thread::sleep_for(1ms);
    }
  }

  std::string ShownFlag() const {
    const std::string shown = flag->sprite ? flag->sprite->name() : "(none)";
    // Each question about the flag's name also checks that the mesh carries the same picture.
    EXPECT_EQ(cloth->material.texture, flag->sprite) << "3D flag differs from " << shown;
    return shown;
  }

  engine::EngineFixture world{13};
  webtest::LocalHttpServer local;
  Example* example = nullptr;
  engine::Image* flag = nullptr;
  engine::MeshRenderer* cloth = nullptr;
  engine::Text* name = nullptr;
  engine::Dropdown* list = nullptr;
  engine::Button* button = nullptr;
};

TEST_F(ExampleTest, OpensOnTheFirstCountryAndFollowsTheList) {
  EXPECT_EQ(list->options.size(), 249u);
  EXPECT_EQ(name->text, " Andorra, AD");
  EXPECT_EQ(ShownFlag(), "ad");
  // KR shares its name with KP, so the code after the comma is what shows that the row itself was
  // used and not a search by name.
  list->setValue(static_cast<int>(CountriesFlags::CountriesNames::KR));
  EXPECT_EQ(name->text, " Korea, KR");
  EXPECT_EQ(ShownFlag(), "kr");
}

TEST_F(ExampleTest, LocationShowsTheFoundCountry) {
  Locate(local.Url("/jp"));
  EXPECT_EQ(name->text, " Japan, JP");
  EXPECT_EQ(ShownFlag(), "jp");
}

TEST_F(ExampleTest, NoNetworkLeavesThePanelAndSaysSo) {
  // Nothing listens on this port, so the connection is refused at once and the test needs no
  // timeout.
  Locate("http://127.0.0.1:" + std::to_string(webtest::ClosedLoopbackPort()) + "/json");
  EXPECT_EQ(name->text, " Andorra, AD");
  EXPECT_EQ(ShownFlag(), "ad");
  ASSERT_FALSE(engine::LogSink::lines().empty());
  EXPECT_EQ(engine::LogSink::lines().back().level, engine::LogLevel::Error);
  EXPECT_EQ(engine::LogSink::lines().back().text, "You must be connected to internet");
}

TEST_F(ExampleTest, ErrorAnswerWithoutACodeShowsTheDefaultFlag) {
  // The answer arrived, so this is no network error. Its missing countryCode reads as empty, which
  // gives the default flag and the fallback name, followed by the separator and nothing after it.
  Locate(local.Url("/fail"));
  EXPECT_EQ(ShownFlag(), "us");
  EXPECT_EQ(name->text, "United States, ");
}

}  // namespace
