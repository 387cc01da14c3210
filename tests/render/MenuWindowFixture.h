#pragma once
// The game's menu scene in a window: loaded from a data directory of the test's own, with the
// screen rectangles of its elements by name.
#include <string>

#include "content/GameContent.h"
#include "content/scenes/MenuScene.h"
#include "content/ui/InterfaceBuilder.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/testing/TempDirectory.h"
#include "engine/ui/RectTransform.h"
#include "game/menus/MainMenuManager.h"
#include "tests/render/WindowFixture.h"

namespace rendertest {

class MenuWindowFixture : public WindowFixture {
protected:
    void SetUp() override {
        engine::Application::setPersistentDataPath(dir.path());
        content::RegisterGameContent();
        engine::SceneManager::LoadScene(content::kMenuSceneName);
        Step();
        menu = MainMenuManager::Instance.get();
        ASSERT_NE(menu, nullptr);
    }
    void TearDown() override {
        engine::Input::ResetForTests();
        engine::Application::ResetForTests();
    }

    // The screen rectangle of an element of the menu (bottom-left origin).
    engine::Rect RectOf(const std::string& name) {
        engine::GameObject* o = content::ui::InterfaceBuilder::FindNear(menu->gameObject(), name);
        EXPECT_NE(o, nullptr) << name;
        return o ? *engine::RectTransform::ScreenRectOf(*o) : engine::Rect{};
    }

    engine::TempDirectory dir{"gravelmaw-menu-window"};
    MainMenuManager* menu = nullptr;
};

}  // namespace rendertest
