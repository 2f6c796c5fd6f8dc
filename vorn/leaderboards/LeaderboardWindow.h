#pragma once

#include <string>

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "vorn/leaderboards/Leaderboards.h"

namespace Vorn {

// One leaderboard entry on the interface. An avatar still on its way shows the placeholder
// until it arrives; a rank of 0 shows as a dash, an empty name as the language's "Player".
class LeaderboardEntryRow : public engine::Component {
public:
    engine::Handle<engine::Text> _rank;
    engine::Handle<engine::Text> _playerName;
    engine::Handle<engine::Text> _score;
    engine::Handle<engine::Image> _avatar;
    engine::Sprite _placeholder;

    void SetValue(const LeaderboardEntry& entry);

protected:
    void OnFrame() override;

private:
    std::string waitingFor_;  // a picture not there yet
};

// Shows the player's entry and one row per entry of the main leaderboard, fetched afresh each
// time the window is enabled; with a scroll view over the rows it opens on the first of them.
// A status line says it is loading, that the board is empty, or why it could not be read; a
// guest of a portal sees the board and a button to sign in instead of their own row.
class LeaderboardWindow : public engine::Component {
public:
    // The status line's texts, keys of the localisation table.
    static constexpr const char* kLoading = "leaderboard_loading";
    static constexpr const char* kEmpty = "leaderboard_empty";
    static constexpr const char* kSignInToSee = "leaderboard_error_sign_in";
    static constexpr const char* kNoSuchBoard = "leaderboard_error_missing";
    static constexpr const char* kTooManyRequests = "leaderboard_error_busy";
    static constexpr const char* kOffline = "leaderboard_error_offline";
    static constexpr const char* kFailed = "leaderboard_error_failed";
    static const char* KeyOf(Leaderboards::Error error);

    engine::Template _entryRowTemplate;
    engine::Handle<LeaderboardEntryRow> _playerEntryRow;
    engine::Handle<engine::SceneObject> _content;
    engine::Handle<engine::ScrollRect> _scroll;
    engine::Handle<engine::Text> _status;
    engine::Handle<engine::SceneObject> _signIn;  // a button; its click calls SignIn()

    // Fetches the board again and shows it.
    void Refresh();
    void SignIn();

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void ShowStatus(const char* key);
    void OnError(const std::string& key, Leaderboards::Error error);
};

}  // namespace Vorn
