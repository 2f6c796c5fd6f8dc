/*
 * Defines the keyed item that localisation assets store, with one value per language. A caller
 * finds the item by its key, then Get picks the value for the language it passes in; texts and
 * pictures share the template.
 */
#pragma once

#include <string>

#include "engine/core/Errors.h"
#include "engine/render/SpriteRenderer.h"
#include "vorn/localization/Language.h"

namespace Vorn {

// Something found by a key.
class ITranslation {
public:
    virtual ~ITranslation() = default;
    virtual const std::string& Key() const = 0;
};

// One localised item: its key and a value per language.
template <typename T>
class Translation : public ITranslation {
public:
    using Value = T;

    std::string key;
    // Value-initialised, as is the key, so a default item is a blank that
    // LocalizedData::Initialize skips.
    T ru{};
    T en{};
    T tr{};

    Translation() = default;
    Translation(std::string k, T r, T e, T t)
        : key(std::move(k)), ru(std::move(r)), en(std::move(e)), tr(std::move(t)) {}

    const std::string& Key() const override { return key; }

    // The reference points into this item and must not outlive it.
    const T& Get(Language language) const {
        switch (language) {
            case Language::RU:
                return ru;
            case Language::EN:
                return en;
            case Language::TR:
                return tr;
        }
        throw engine::Error("Wrong language");
    }
};

using String_Translation = Translation<std::string>;
using Sprite_Translation = Translation<engine::Sprite>;

}  // namespace Vorn
