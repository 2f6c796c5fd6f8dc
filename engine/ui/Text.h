#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {

// A text label: the string it shows. Drawing belongs to the render backend.
class Text : public Component {
public:
    const std::string& text() const { return text_; }
    void text(std::string value) { text_ = std::move(value); }

private:
    std::string text_;
};

}  // namespace engine
