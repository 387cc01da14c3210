/*
 * Lists the enabled settings and hands out the first live one, or none.
 */
#include "engine/graphics/RenderSettings.h"

#include "engine/graphics/EnabledList.h"

namespace engine {

namespace {

EnabledList<RenderSettings>& enabledSettings() {
    static auto* list = new EnabledList<RenderSettings>();
    return *list;
}

}  // namespace

void RenderSettings::OnEnable() { enabledSettings().Add(this); }
void RenderSettings::OnDisable() { enabledSettings().Remove(this); }

const RenderSettings* RenderSettings::active() {
    auto live = enabledSettings().Live();
    return live.empty() ? nullptr : live.front();
}

const RenderSettings& RenderSettings::defaults() {
    // Built on first use and kept for the process, so the returned reference stays valid.
    static const RenderSettings* values = new RenderSettings();
    return *values;
}

}  // namespace engine
