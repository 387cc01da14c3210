#pragma once
#include <memory>
#include <string>

namespace engine {

// A named text or data file (track layouts, hint lists), kept whole.
class TextAsset {
public:
    static std::shared_ptr<TextAsset> Create(std::string name, std::string text);

    const std::string& name() const { return name_; }
    // The content as written; for a binary file, its bytes.
    const std::string& text() const { return text_; }
    size_t size() const { return text_.size(); }

private:
    TextAsset() = default;
    std::string name_;
    std::string text_;
};

}  // namespace engine
