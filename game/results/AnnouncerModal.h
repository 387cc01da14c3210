#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/core/Singleton.h"

// A panel for one announcement with a heading and a message ("Every one left the room").
// It hides itself when created and appears when a match event asks for it.
class AnnouncerModal : public Singleton<AnnouncerModal> {
public:
    engine::Ref<engine::Text> m_Body;     // optional
    engine::Ref<engine::Text> m_Heading;  // optional

    void Show(const std::string& heading, const std::string& body);
    void Hide();

protected:
    void Awake() override;
};
