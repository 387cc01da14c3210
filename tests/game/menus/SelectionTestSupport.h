/*
 * Builds a complete menu scene in the fixture's constructor, so a test body starts with the
 * controller, its screens and its popups already wired and one frame run. One lobby panel is
 * shared by the mode, arena and level screens and by the menu controller. The helpers attach new
 * objects below whatever the controller holds in its screen and popup lists, so they need the
 * controller to exist first. Tests then act through the controllers kept as members and read the
 * results from the label handles.
 */
#pragma once
// The mode, arena and level menus on the menu test's controller: a save of two trucks and four
// arenas (arena 1 open, arenas 2-4 for 2500, 6000 and 12000 gold), the lobby panel, and each
// menu's controller on its screen with the labels it fills.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MenuTestSupport.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/core/MConstants.h"
#include "game/core/MultiPlayerGame.h"
#include "game/lobby/MultiLobbyPanel.h"
#include "game/menus/EnviornmentSelectionMenu.h"
#include "game/menus/EnvironmentLockController.h"
#include "game/menus/EnvironmentPopupManager.h"
#include "game/menus/LevelSelectionMenuManager.h"
#include "game/menus/MenuServices.h"
#include "game/menus/ModeInfoController.h"
#include "game/menus/ModeSelectionMenu.h"
#include "game/menus/OutOfCashMenu.h"
#include "game/race/LevelUIController.h"

namespace menu_test {

class SelectionTest : public MenuTest {
protected:
    SelectionTest() {
        // One price per arena in id order: the first entry, 0, belongs to arena 1 and the last,
        // 12000, to arena 4.
        RegisterSaveTemplate({0, 2500, 6000, 12000});
        // arenas 1 and 2 are in the game; 3 and 4 are still to come
        for (const char* arena : {"StadiumRaceTrack", "GreenRaceTrack", "LevelsMode"})
            engine::SceneManager::Register(arena, [](engine::Scene&) {});
        // The lambda reads the member on each call, so a test can switch videoReady after
        // construction and the menus see the new value.
        MenuServices::isRewardedVideoReady = [this] { return videoReady; };
        menu = CreateMenu();
        // From here to EndConstruction the components get their references; Step comes after that,
        // so the first frame finds them filled.
        scene().BeginConstruction();
        lobby = Create("Lobby")->AddComponent<MultiLobbyPanel>();
        engine::GameObject* name = Create("NamePanel");
        name->SetActive(false);
        lobby->setNamePanel = engine::Ref<engine::GameObject>(name);
        modes = screen(MenuNames::MODE_SELCT_MENU)->AddComponent<ModeSelectionMenu>();
        modes->multiLobbyPanel = engine::Ref<MultiLobbyPanel>(lobby);
        // Each pair holds the addresses of two fields of the mode menu, so one loop body fills
        // both the Last Man and the Time Trial lock. The label is made a child of its overlay and
        // goes with it.
        for (auto [lock, label] : {std::pair{&modes->lastManLockedUI, &modes->lastManRankText},
                                   std::pair{&modes->timeTrialLockedUI, &modes->timeTrialTimeTrialText}}) {
            engine::GameObject* overlay = Create("Lock", &screen(MenuNames::MODE_SELCT_MENU)->transform());
            *lock = engine::Ref<engine::GameObject>(overlay);
            *label = Text(overlay);
        }
        auto* info = popup(SubMenuNames::RANK_INFO)->AddComponent<ModeInfoController>();
        info->requiredRank = Text(popup(SubMenuNames::RANK_INFO));
        info->currentRank = Text(popup(SubMenuNames::RANK_INFO));
        modes->infoController = engine::Ref<ModeInfoController>(info);
        arenas = screen(MenuNames::ENVIORNMENT_SELECTION)->AddComponent<EnviornmentSelectionMenu>();
        arenas->multiLobbyPanel = engine::Ref<MultiLobbyPanel>(lobby);
        // Added in id order, so arena n is cards[n - 1].
        for (int id = 1; id <= 4; ++id) cards.push_back(card(id));
        unlockPrice = Text(popup(SubMenuNames::ENV_UNLOCK_POPUP));
        // The popup and the fixture hold the same label, so a test reads the price through
        // unlockPrice without going through the popup's component.
        popup(SubMenuNames::ENV_UNLOCK_POPUP)->AddComponent<EnvironmentPopupManager>()->requiredCoins = unlockPrice;
        auto* shortfall = popup(SubMenuNames::OUT_OF_CASH)->AddComponent<OutOfCashMenu>();
        // The chained assignment gives the popup's field and the fixture's handle one and the same
        // label; the next line does so for the missing gold.
        goldHeld = shortfall->totalCoins = Text(popup(SubMenuNames::OUT_OF_CASH));
        goldMissing = shortfall->requiredCoins = Text(popup(SubMenuNames::OUT_OF_CASH));
        ladder = screen(MenuNames::LEVEL_SELECTION)->AddComponent<LevelSelectionMenuManager>();
        ladder->multiLobbyPanel = engine::Ref<MultiLobbyPanel>(lobby);
        // Level ids start at 1 while the list starts at 0: level 15 is levelsList[14].
        for (int id = 1; id <= 15; ++id) {
            engine::GameObject* b = Create("Level", &screen(MenuNames::LEVEL_SELECTION)->transform());
            auto* level = b->AddComponent<LevelUIController>();
            level->levelID = id;
            level->levelButton = engine::Ref<engine::Button>(b->AddComponent<engine::Button>());
            ladder->levelsList.emplace_back(level);
        }
        menu->multiLobbyPanel = engine::Ref<MultiLobbyPanel>(lobby);
        scene().EndConstruction();
        Step();
    }

    // The enum's value is the index into the controller's list, so the order of MenuNames has to
    // match the order of menusList; popup() relies on the same for its own list.
    engine::GameObject* screen(MenuNames m) { return menu->menusList[static_cast<size_t>(m)].get(); }
    engine::GameObject* popup(SubMenuNames p) { return menu->subMenusList[static_cast<size_t>(p)].get(); }
    engine::Ref<engine::Text> Text(engine::GameObject* parent) {
        return engine::Ref<engine::Text>(Create("Text", &parent->transform())->AddComponent<engine::Text>());
    }
    // Makes one arena card under the arena screen. The lock overlay stays active while best time
    // and coming soon start hidden, so a card begins by looking locked.
    EnvironmentLockController* card(int id) {
        engine::GameObject* o = Create("Arena" + std::to_string(id), &screen(MenuNames::ENVIORNMENT_SELECTION)->transform());
        auto* c = o->AddComponent<EnvironmentLockController>();
        c->EnvironmentId = id;
        c->cardButton = engine::Ref<engine::Button>(o->AddComponent<engine::Button>());
        // Walks over the addresses of three fields, giving each its own child object.
        for (auto* part : {&c->lockOverLay, &c->bestTime, &c->comingSoon})
            *part = engine::Ref<engine::GameObject>(Create("Part", &o->transform()));
        c->bestTime->SetActive(false);
        c->comingSoon->SetActive(false);
        c->BestTimeValue = Text(o);
        c->priceText = Text(o);
        return c;
    }
    // Which popup is open (-1: none).
    int OpenPopup() const { return menu->isSubMenuVisible ? static_cast<int>(menu->currentSubMenu) : -1; }

    bool videoReady = false;
    // Plain pointers into the scene: the components belong to the objects they were added to, and
    // the fixture does not delete them.
    MainMenuManager* menu = nullptr;
    MultiLobbyPanel* lobby = nullptr;
    ModeSelectionMenu* modes = nullptr;
    EnviornmentSelectionMenu* arenas = nullptr;
    LevelSelectionMenuManager* ladder = nullptr;
    std::vector<EnvironmentLockController*> cards;
    engine::Ref<engine::Text> unlockPrice, goldHeld, goldMissing;
};

}  // namespace menu_test
