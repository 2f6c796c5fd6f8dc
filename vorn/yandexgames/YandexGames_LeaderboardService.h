#pragma once

// The portal's own leaderboards as the framework's leaderboard service: supported only while a
// page is connected. A window's two questions (the board, the player's place) are answered
// from one read of the page.
#include <map>
#include <string>
#include <vector>

#include "vorn/leaderboards/Leaderboards.h"

namespace Vorn::YandexGames {

class YandexGames_LeaderboardService : public LeaderboardService {
public:
    // How many entries from the top a read asks for.
    static constexpr int32_t kTop = 20;

    bool supported() const override;
    // Completes once the page has reported its SDK ready.
    void Initialize() override;
    bool availableForThisPlayer() const override;
    // The page writes a score only when it beats the player's last one, at most once a few
    // seconds (the portal refuses more), and a guest's once they have signed in.
    void SetScore(const std::string& leaderboardKey, int32_t score) override;
    void GetEntries(const std::string& leaderboardKey,
                    Leaderboards::OnEntriesReceived onReceived) override;
    void GetPlayerEntry(const std::string& leaderboardKey,
                        Leaderboards::OnEntryReceived onReceived) override;
    bool canSignIn() const override;
    void SignIn(std::function<void(bool)> onDone) override;

    // The page's error codes as the manager's errors.
    static Leaderboards::Error ErrorOf(std::string_view code);

private:
    engine::Routine WaitForSdk();
    struct Waiting {
        std::vector<Leaderboards::OnEntriesReceived> entries;
        std::vector<Leaderboards::OnEntryReceived> player;
    };
    void Read(const std::string& key);
    void Answer(const std::string& key, bool ok, const std::string& payload);
    std::map<std::string, Waiting> waiting_;  // by board, while its read is under way
};

}  // namespace Vorn::YandexGames
