/*
 * Creates text assets with plain new, since make_shared cannot reach the private constructor.
 */
#include "engine/resources/TextAsset.h"

namespace engine {

std::shared_ptr<TextAsset> TextAsset::Create(std::string name, std::string text) {
    std::shared_ptr<TextAsset> t(new TextAsset());
    t->name_ = std::move(name);
    t->text_ = std::move(text);
    return t;
}

}  // namespace engine
