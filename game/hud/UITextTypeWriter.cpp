/*
 * Types out a text by taking it into story, emptying the label, and letting a coroutine append one
 * UTF-8 character per wait.
 */
#include "game/hud/UITextTypeWriter.h"

#include <cstddef>

namespace {

// The length in bytes of the UTF-8 character that starts at `i`.
std::size_t characterLength(const std::string& s, std::size_t i) {
    auto lead = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits give the length: 0xC3, the first byte of é, shifted by 5 is 6, so 2
    // bytes. A stray byte counts as 1, so the loop always advances.
    std::size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    return i + n <= s.size() ? n : s.size() - i;
}

}  // namespace

void UITextTypeWriter::OnEnable() {
    if (isAutoPlay) StartTypeWriter();
}

void UITextTypeWriter::StartTypeWriter() {
    // The old sequence must stop first, as both would read story and append to the same label.
    if (typing_) StopCoroutine(typing_);
    engine::Text* text = txt.get();
    story = text ? text->text : std::string();
    if (text) text->text.clear();
    if (auto* sound = typeWriterSound.get()) sound->Play();
    typing_ = StartCoroutine(PlayText());
}

engine::Task UITextTypeWriter::PlayText() {
    for (std::size_t i = 0; i < story.size();) {
        std::size_t n = characterLength(story, i);
        if (engine::Text* text = txt.get()) text->text += story.substr(i, n);
        i += n;
        co_await engine::WaitForSeconds{kLetterSeconds};
    }
    if (auto* sound = typeWriterSound.get()) sound->Stop();
}
