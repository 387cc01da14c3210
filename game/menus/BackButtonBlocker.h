#pragma once
#include "game/menus/BackButton.h"

// A back button that swallows the key: while it is last on the stack, the back key does nothing
// (a panel that must be answered).
class BackButtonBlocker : public BackButton {
public:
    void OnBackPressed() override {}
};
