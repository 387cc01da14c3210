// The game's menu in the window as a player meets it: the first picture is the main menu with
// the balances; a mouse click on DRIVE opens the garage and one press of Escape brings the main
// menu back, seen on the menu controller and on the picture alike.
#include <functional>
#include <map>
#include <string>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/menus/MainMenuManager.h"
#include "tests/render/MenuWindowFixture.h"
#include "tests/render/WindowInput.h"

using namespace rendertest;
using M = MenuNames;

namespace {

class MenuWindow : public MenuWindowFixture {};

const engine::Color kDriveOrange{0xD9 / 255.0f, 0x82 / 255.0f, 0x1A / 255.0f, 1};
const engine::Color kAmber{1.0f, 0.78f, 0.2f, 1};

TEST_F(MenuWindow, TheFirstPictureIsTheMainMenuAndAClickAndEscapeWalkTheStack) {
    const engine::Rect drive = RectOf("DriveButton");
    const engine::Rect gold = RectOf("PlayerGold");
    const engine::Rect cash = RectOf("PlayerCash");
    const engine::Rect garageTitle = RectOf("Garage");  // the garage's own area
    struct Seen {
        Picture first, garage, back;
        M afterClick = M::MAIN_MENU, afterEscape = M::VEHICLE_MENU;
        size_t stackAfterClick = 0, stackAfterEscape = 0;
    } seen;
    // frame -> what the player does after it, or what is looked at
    std::map<long long, std::function<void()>> script = {
        {1, [&] { seen.first = Grab(); }},
        {2, [&] { PushMouse(SDL_MOUSEMOTION, drive.center()); }},
        {3, [&] { PushMouse(SDL_MOUSEBUTTONDOWN, drive.center()); }},
        {4, [&] { PushMouse(SDL_MOUSEBUTTONUP, drive.center()); }},
        {8, [&] {
             seen.afterClick = menu->currentMenuName;
             seen.stackAfterClick = menu->menusStack.size();
             seen.garage = Grab();
             PushMouse(SDL_MOUSEMOTION, {1200, 600});  // the pointer out of the way
             PushKey(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
         }},
        {9, [&] { PushKey(SDL_KEYUP, SDL_SCANCODE_ESCAPE); }},
        {12, [&] {
             seen.afterEscape = menu->currentMenuName;
             seen.stackAfterEscape = menu->menusStack.size();
             seen.back = Grab();
         }},
    };
    RunAndGrab(Options(12), [&](long long frame) {
        if (auto it = script.find(frame); it != script.end()) it->second();
    });
    KeepShot(seen.first, "menu-first.png");
    KeepShot(seen.garage, "menu-garage.png");
    KeepShot(seen.back, "menu-back.png");

    // the main menu with the balances of a new save, DRIVE framed for the keys
    EXPECT_EQ(menu->PlayerGoldText->text, "2000");
    EXPECT_GT(seen.first.Count(drive, kDriveOrange, 0.08f), static_cast<int>(drive.width * drive.height * 0.5f));
    EXPECT_GT(seen.first.Count(gold, engine::Color::white(), 0.15f), 150) << "the gold figure is drawn";
    EXPECT_GT(seen.first.Count(cash, engine::Color::white(), 0.15f), 150) << "the cash figure is drawn";
    engine::Rect frame{drive.x - 6, drive.yMax() + 1, drive.width + 12, 4};
    EXPECT_GT(seen.first.Count(frame, kAmber, 0.12f), static_cast<int>(drive.width)) << "the focus is visible";

    // the click: the garage on top of the stack, its screen drawn and the main menu gone
    EXPECT_EQ(seen.afterClick, M::VEHICLE_MENU);
    EXPECT_EQ(seen.stackAfterClick, 2u);
    EXPECT_LT(seen.garage.Count(drive, kDriveOrange, 0.08f), static_cast<int>(drive.width * drive.height * 0.05f));
    engine::Rect title{garageTitle.x + 30, garageTitle.yMax() - 90, 400, 64};
    EXPECT_GT(seen.garage.Count(title, kAmber, 0.1f), 300) << "GARAGE";
    EXPECT_GT(seen.garage.Count(gold, engine::Color::white(), 0.15f), 150) << "the header stays";

    // Escape: back to the main menu, one entry on the stack
    EXPECT_EQ(seen.afterEscape, M::MAIN_MENU);
    EXPECT_EQ(seen.stackAfterEscape, 1u);
    EXPECT_GT(seen.back.Count(drive, kDriveOrange, 0.08f), static_cast<int>(drive.width * drive.height * 0.5f));
}

}  // namespace
