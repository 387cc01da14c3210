#pragma once
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

// Reveals a text one letter at a time with a typing sound (the loading screen's hints): each
// letter shows at once and is followed by a 0.03 s wait; the sound stops after the wait that
// follows the last letter. Letters are whole characters, so a name with accents never shows
// half a letter.
class UITextTypeWriter : public engine::Component {
public:
    static constexpr float kLetterSeconds = 0.03f;

    engine::Ref<engine::Text> txt;
    std::string story;  // the whole text being revealed
    engine::Ref<engine::AudioSource> typeWriterSound;
    bool isAutoPlay = false;

    // Starts revealing whatever the text shows now (again from the start if it was typing).
    void StartTypeWriter();
    bool typing() const { return static_cast<bool>(typing_); }

    void OnEnable() override;

private:
    engine::Task PlayText();
    engine::Coroutine typing_;
};
