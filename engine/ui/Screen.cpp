/*
 * Holds one shared screen size, 1280 by 720 until it is set. SetResolution calls UISystem::Install
 * before storing the new size, while ResetForTests restores the size and nothing else.
 */
#include "engine/ui/Screen.h"

#include <algorithm>

#include "engine/ui/UISystem.h"

namespace engine {

namespace {

constexpr int kDefaultWidth = 1280, kDefaultHeight = 720;
int screenWidth = kDefaultWidth, screenHeight = kDefaultHeight;

}  // namespace

int Screen::width() { return screenWidth; }
int Screen::height() { return screenHeight; }

void Screen::SetResolution(int width, int height) {
    UISystem::Install();
    screenWidth = std::max(1, width);
    screenHeight = std::max(1, height);
}

void Screen::ResetForTests() {
    screenWidth = kDefaultWidth;
    screenHeight = kDefaultHeight;
}

}  // namespace engine
