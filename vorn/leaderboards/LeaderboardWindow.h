#pragma once

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "vorn/leaderboards/Leaderboards.h"

namespace Vorn {

// One leaderboard entry on the interface.
class LeaderboardEntryRow : public engine::Component {
public:
    engine::Handle<engine::Text> _rank;
    engine::Handle<engine::Text> _playerName;
    engine::Handle<engine::Text> _score;
    engine::Handle<engine::Image> _avatar;

    void SetValue(const LeaderboardEntry& entry);
};

// Shows the player's entry and one row per entry of the main leaderboard, fetched afresh each
// time the window is enabled; with a scroll view over the rows it opens on the first of them.
class LeaderboardWindow : public engine::Component {
public:
    engine::Template _entryRowTemplate;
    engine::Handle<LeaderboardEntryRow> _playerEntryRow;
    engine::Handle<engine::SceneObject> _content;
    engine::Handle<engine::ScrollRect> _scroll;

protected:
    void OnEnabled() override;
};

}  // namespace Vorn
