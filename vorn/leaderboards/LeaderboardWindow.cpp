/*
 * Fills the leaderboard window through the static Leaderboards calls. Enabling the window
 * subscribes it to errors and starts a refresh, which clears the old rows, shows the loading
 * status and asks for the player's entry and the list. The answers may come at once or frames
 * later, so the callbacks hold a handle to the window and do nothing when it is gone. The status
 * line ends hidden, with the empty text or with an error text.
 */
#include "vorn/leaderboards/LeaderboardWindow.h"

#include "engine/core/Engine.h"
#include "engine/core/Invariant.h"
#include "engine/render/Pictures.h"
#include "vorn/localization/Localization.h"

namespace Vorn {
namespace {

// With no localisation manager the fallback is shown; with one, a key missing from its texts
// throws instead of falling back.
std::string Localized(const char* key, const char* fallback) {
    if (!Localization::instance) return fallback;
    return Localization::GetString(key);
}

}  // namespace

void LeaderboardEntryRow::SetValue(const LeaderboardEntry& entry) {
    if (auto* t = _rank.Get())
        t->text(entry.rank > 0 ? engine::Invariant::FormatInt(entry.rank) : "–");
    if (auto* t = _playerName.Get())
        t->text(entry.playerName.empty() ? Localized("leaderboard_player", "Player")
                                         : entry.playerName);
    if (auto* t = _score.Get()) t->text(engine::Invariant::FormatInt(entry.score));
    // Drops the wait of an earlier entry, or OnFrame would later put that entry's picture over
    // this one.
    waitingFor_.clear();
    auto* image = _avatar.Get();
    if (!image) return;
    const std::string& avatar = entry.avatar.name;
    if (engine::Pictures::IsPictureName(avatar) && !engine::Pictures::Find(avatar)) {
        waitingFor_ = avatar;
        image->sprite(_placeholder);
        return;
    }
    image->sprite(avatar.empty() ? _placeholder : entry.avatar);
}

// Polls for the awaited picture once a frame; clearing the name afterwards ends the polling.
void LeaderboardEntryRow::OnFrame() {
    if (waitingFor_.empty() || !engine::Pictures::Find(waitingFor_)) return;
    if (auto* image = _avatar.Get()) image->sprite({waitingFor_});
    waitingFor_.clear();
}

// Failed, like a value outside the enum, leaves the switch and gets the general text.
const char* LeaderboardWindow::KeyOf(Leaderboards::Error error) {
    switch (error) {
        case Leaderboards::Error::NotSignedIn:
            return kSignInToSee;
        case Leaderboards::Error::NoSuchBoard:
            return kNoSuchBoard;
        case Leaderboards::Error::TooManyRequests:
            return kTooManyRequests;
        case Leaderboards::Error::Offline:
            return kOffline;
        case Leaderboards::Error::Failed:
            break;
    }
    return kFailed;
}

void LeaderboardWindow::OnEnabled() {
    // Subscribed before Refresh, since a service may raise its error inside the request itself.
    Leaderboards::onError.Add(
        this, "LeaderboardWindow",
        [this](std::string key, Leaderboards::Error error) { OnError(key, error); });
    Refresh();
}

void LeaderboardWindow::OnDisabled() {
    Leaderboards::onError.Remove(this, "LeaderboardWindow");
}

// A null key hides the line.
void LeaderboardWindow::ShowStatus(const char* key) {
    auto* status = _status.Get();
    if (!status) return;
    status->Object().SetActive(key != nullptr);
    if (key) status->text(Localized(key, key));
}

void LeaderboardWindow::OnError(const std::string& key, Leaderboards::Error error) {
    // The event serves all boards, so errors of other keys are ignored here.
    if (key == Key_Leaderboard::main) ShowStatus(KeyOf(error));
}

void LeaderboardWindow::Refresh() {
    if (auto* content = _content.Get())
        for (auto* child : content->Children()) child->Destroy();
    if (auto* scroll = _scroll.Get()) scroll->ScrollToStart();
    // Must precede the requests: a service that answers at once would otherwise have its result
    // overwritten by the loading text.
    ShowStatus(kLoading);
    // A guest sees the board, and in place of their own row the way to join it.
    const bool guest = Leaderboards::canSignIn() && !Leaderboards::availableForThisPlayer();
    if (auto* signIn = _signIn.Get()) signIn->SetActive(guest);
    if (auto* row = _playerEntryRow.Get()) row->Object().SetActive(!guest);
    engine::Handle<LeaderboardWindow> self(this);
    if (!guest)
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
            if (!content) return;
            w->ShowStatus(entries.empty() ? kEmpty : nullptr);
            for (const auto& entry : entries) {
                auto& row = w->GetEngine().Instantiate(w->_entryRowTemplate, {}, content);
                if (auto* r = row.GetComponent<LeaderboardEntryRow>()) r->SetValue(entry);
            }
        },
        Key_Leaderboard::main);
}

void LeaderboardWindow::SignIn() {
    engine::Handle<LeaderboardWindow> self(this);
    Leaderboards::SignIn([self](bool signedIn) {
        auto* w = self.Get();
        // A window closed during the sign-in needs no refresh here, as OnEnabled fetches again.
        if (!w || !w->Object().ActiveInHierarchy()) return;
        if (signedIn) w->Refresh();
    });
}

}  // namespace Vorn
