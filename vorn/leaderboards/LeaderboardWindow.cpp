/*
 * Fills the window from two independent requests made on each enabling, one for the player's own
 * row and one for the list. The results come through callbacks, which may run during the request
 * or later.
 */
#include "vorn/leaderboards/LeaderboardWindow.h"

#include "engine/core/Engine.h"
#include "engine/core/Invariant.h"

namespace Vorn {

// Each part is optional: a row without an avatar image, say, still shows the rest.
void LeaderboardEntryRow::SetValue(const LeaderboardEntry& entry) {
    if (auto* t = _rank.Get()) t->text(engine::Invariant::FormatInt(entry.rank));
    if (auto* t = _playerName.Get()) t->text(entry.playerName);
    if (auto* t = _score.Get()) t->text(engine::Invariant::FormatInt(entry.score));
    if (auto* i = _avatar.Get()) i->sprite(entry.avatar);
}

void LeaderboardWindow::OnEnabled() {
    // Removes the rows of the previous showing, since the callback below only adds.
    if (auto* content = _content.Get())
        for (auto* child : content->Children()) child->Destroy();
    if (auto* scroll = _scroll.Get()) scroll->ScrollToStart();
    // The callbacks hold a handle, not this, because the window may be gone when an answer
    // arrives.
    engine::Handle<LeaderboardWindow> self(this);
    Leaderboards::GetPlayerEntry(
        [self](const LeaderboardEntry& entry) {
            if (auto* w = self.Get())
                if (auto* row = w->_playerEntryRow.Get()) row->SetValue(entry);
        },
        Key_Leaderboard::main);
    Leaderboards::GetEntries(
        [self](const std::vector<LeaderboardEntry>& entries) {
            auto* w = self.Get();
            auto* content = w ? w->_content.Get() : nullptr;
            // Covers both a vanished window and missing content; there is then nowhere to put
            // rows.
            if (!content) return;
            for (const auto& entry : entries) {
                auto& row = w->GetEngine().Instantiate(w->_entryRowTemplate, {}, content);
                if (auto* r = row.GetComponent<LeaderboardEntryRow>()) r->SetValue(entry);
            }
        },
        Key_Leaderboard::main);
}

}  // namespace Vorn
