#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/render/SpriteRenderer.h"
#include "vorn/ui/Info.h"

namespace Vorn {

// Shows the text of its key in the label on its object, in the current language, and follows
// language changes (and token changes, with tokens) while enabled.
class LocalizedString : public Info {
public:
    std::string _key;
    bool _useToken = false;

    LocalizedString() = default;
    explicit LocalizedString(std::string key, bool useToken = false)
        : _key(std::move(key)), _useToken(useToken) {}

    // The subscriptions stay as they were made when it was enabled.
    void SetKey(const std::string& key, bool useToken);

protected:
    void Subscribe() override;
    void Unsubscribe() override;
    // A key the texts do not hold leaves the label as it was, with an error line.
    void UpdateValue() override;
};

// Hands the picture of its key, in the current language, to the listeners of _onUpdate.
class LocalizedSprite : public Info {
public:
    std::string _key;
    engine::Event<engine::Sprite> _onUpdate;

    LocalizedSprite() = default;
    explicit LocalizedSprite(std::string key) : _key(std::move(key)) {}

protected:
    void Subscribe() override;
    void Unsubscribe() override;
    void UpdateValue() override;
};

}  // namespace Vorn
