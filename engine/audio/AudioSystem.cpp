/*
 * Looks for a registered instance before adding one, so repeated installs leave a single system to
 * restore audio state on a reset.
 */
#include "engine/audio/AudioSystem.h"

#include <memory>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioPlayLog.h"
#include "engine/core/Engine.h"

namespace engine {

void AudioSystem::Install() {
    Engine& e = Engine::get();
    if (!e.FindSystem<AudioSystem>()) e.AddSystem(std::make_shared<AudioSystem>());
}

void AudioSystem::OnEngineReset() {
    AudioListener::ResetForTests();
    AudioPlayLog::Clear();
}

}  // namespace engine
