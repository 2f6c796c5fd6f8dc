#pragma once

// A leaderboard window as a scene builds one, for the framework's tests: the player's row, the
// row template and the rows' container; the status line and sign-in too with `full`.
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "vorn/leaderboards/LeaderboardWindow.h"

namespace testing_support {

inline Vorn::LeaderboardEntryRow& MakeEntryRow(engine::SceneObject& o) {
    auto& r = o.AddComponent<Vorn::LeaderboardEntryRow>();
    auto& e = o.GetEngine();
    r._rank = &e.CreateObject("Rank", &o).AddComponent<engine::Text>();
    r._playerName = &e.CreateObject("Name", &o).AddComponent<engine::Text>();
    r._score = &e.CreateObject("Score", &o).AddComponent<engine::Text>();
    r._avatar = &e.CreateObject("Avatar", &o).AddComponent<engine::Image>();
    r._placeholder = {"avatar_guest"};
    return r;
}

// Made inactive; the test enables it. `content` is set to the rows' container.
inline Vorn::LeaderboardWindow& MakeLeaderboardWindow(engine::Engine& engine,
                                                      engine::SceneObject*& content,
                                                      bool full = false) {
    auto& w = engine.CreateObject("Window");
    w.SetActive(false);
    auto& window = w.AddComponent<Vorn::LeaderboardWindow>();
    window._entryRowTemplate = {"Row", [](engine::SceneObject& o) { MakeEntryRow(o); }};
    window._playerEntryRow = &MakeEntryRow(engine.CreateObject("PlayerRow", &w));
    content = &engine.CreateObject("Content", &w);
    window._content = content;
    if (full) {
        window._status = &engine.CreateObject("Status", &w).AddComponent<engine::Text>();
        window._signIn = &engine.CreateObject("SignIn", &w);
    }
    return window;
}

}  // namespace testing_support
