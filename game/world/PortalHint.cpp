/*
 * Each frame matches the hint's text and the halo to the portal's state and to whether the waves
 * can open it. Refresh settles what is visible, and OnFrame then animates the halo if that left it
 * active.
 */
#include "game/world/PortalHint.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"

namespace game {

bool PortalHint::Pointing() const {
    return portal && !portal->IsOpened() && portal->canClick && (!waves || waves->CanOpen());
}

void PortalHint::Refresh() {
    if (!portal || !hint) return;
    if (hint->ActiveSelf() == portal->IsOpened()) hint->SetActive(!portal->IsOpened());
    if (glow) {
        const bool show = Pointing();
        if (glow->ActiveSelf() != show) glow->SetActive(show);
        // The next showing then starts from the small, faint end of the beat.
        if (!show) beat_ = 0;
    }
    if (portal->IsOpened()) return;
    const std::string& key = !waves || waves->CanOpen() ? openKey : needOrcsKey;
    if (auto* text = hint->GetComponent<Vorn::LocalizedString>(); text && text->_key != key)
        text->SetKey(key, text->_useToken);
}

void PortalHint::OnFrame() {
    Refresh();
    if (!glow || !glow->ActiveSelf()) return;
    // Unscaled time, so the beat ignores changes of game speed. At 0 s the wave is 0 (scale 0.92,
    // alpha 0.45), at 0.6 s it is 1 (scale 1.08, alpha 1).
    beat_ = std::fmod(beat_ + GetEngine().Time().unscaledDeltaTime, double(kBeatSeconds));
    const float wave = 0.5f * (1 - std::cos(float(beat_) / kBeatSeconds * 2 * engine::kPi));
    glow->LocalScale({0.92f + 0.16f * wave, 0.92f + 0.16f * wave});
    if (auto* image = glow->GetComponent<engine::Image>())
        image->color({1, 1, 1, 0.45f + 0.55f * wave});
}

}  // namespace game
