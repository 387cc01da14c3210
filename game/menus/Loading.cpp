/*
 * Puts a random hint into the typewriter's text before starting it; an empty hint list leaves the
 * popup as it was.
 */
#include "game/menus/Loading.h"

#include "game/menus/CosmeticRandom.h"

void Loading::OnEnable() {
    UITextTypeWriter* writer = textTypeWriter.get();
    if (!writer || instructions.empty()) return;
    const std::string& hint = instructions[static_cast<size_t>(CosmeticRandom::Range(0, static_cast<int>(instructions.size())))];
    if (auto* text = writer->txt.get()) text->text = hint;
    writer->StartTypeWriter();
}
