/*
 * Keeps the page settings in static strings that the environment may replace. The reset is
 * registered with ProcessStart, so ReadEnvironment has to run after it or its values are lost.
 */
#include "game/menus/OutsideLinks.h"

#include <cstdlib>

#include "game/core/ProcessStart.h"

namespace {
const bool registered = [] {
    ProcessStart::Register([] { OutsideLinks::ResetToDefaults(); });
    return true;
}();

void fromEnvironment(const char* name, std::string& value) {
    const char* v = std::getenv(name);
    // An unset or empty variable keeps the current value.
    if (v && *v) value = v;
}
}  // namespace

void OutsideLinks::ReadEnvironment() {
    fromEnvironment("GRAVELMAW_STORE_ADDRESS", storeAddress);
    fromEnvironment("GRAVELMAW_DEVELOPER", developerName);
    fromEnvironment("GRAVELMAW_VIDEO_CHANNEL", videoChannel);
    fromEnvironment("GRAVELMAW_SOCIAL_PAGE", socialPage);
}

void OutsideLinks::ResetToDefaults() {
    (void)registered;
    // These values repeat the initialisers in the class, so a new default must be changed in both
    // places.
    storeAddress = "https://play.google.com/";
    developerName = "Quarrowfen";
    videoChannel = "https://www.youtube.com/@quarrowfen";
    socialPage = "https://www.facebook.com/quarrowfen";
}
