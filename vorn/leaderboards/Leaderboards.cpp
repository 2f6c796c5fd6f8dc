/*
 * Forwards the static leaderboard calls to the service the manager picked at boot. The manager
 * publishes itself in instance once initialised, and Require turns any earlier use into an
 * exception. The test service at the end answers inside the call, from the preferences store and
 * its own list.
 */
#include "vorn/leaderboards/Leaderboards.h"

#include "engine/core/Errors.h"
#include "engine/core/Invariant.h"
#include "engine/platform/PrefsStore.h"
#include "vorn/core/Core.h"

namespace Vorn {

Leaderboards* Leaderboards::instance = nullptr;

// Null before initialisation, and also when the picked service is not a LeaderboardService.
LeaderboardService* Leaderboards::service() {
    return instance ? dynamic_cast<LeaderboardService*>(instance->supportedService()) : nullptr;
}

LeaderboardService& Leaderboards::Require() {
    LeaderboardService* s = service();
    if (!s)
        throw engine::InvalidOperationError(Core::Prefix("Vorn Leaderboards") +
                                            "Used before the manager is initialised.");
    return *s;
}

bool Leaderboards::availableForThisPlayer() {
    return Require().availableForThisPlayer();
}

void Leaderboards::SetScore(int32_t score, const std::string& leaderboardKey) {
    Require().SetScore(leaderboardKey, score);
    // Require has passed, so instance is not null here.
    instance->Log("Set " + engine::Invariant::FormatInt(score) + " to leaderboard " +
                  leaderboardKey);
}

void Leaderboards::GetEntries(OnEntriesReceived onReceived, const std::string& leaderboardKey) {
    auto& s = Require();
    instance->Log("Get entries");
    s.GetEntries(leaderboardKey, [onReceived](const std::vector<LeaderboardEntry>& entries) {
        if (onReceived) onReceived(entries);
        // Checked again because the answer may arrive after the manager is destroyed.
        if (instance) instance->Log("On entries received");
    });
}

void Leaderboards::GetPlayerEntry(OnEntryReceived onReceived, const std::string& leaderboardKey) {
    auto& s = Require();
    instance->Log("Get player entry");
    s.GetPlayerEntry(leaderboardKey, [onReceived](const LeaderboardEntry& entry) {
        if (onReceived) onReceived(entry);
        if (instance) instance->Log("On player entry received");
    });
}

bool Leaderboards::canSignIn() {
    return Require().canSignIn();
}

void Leaderboards::SignIn(std::function<void(bool)> onDone) {
    auto& s = Require();
    instance->Log("Sign in");
    s.SignIn(std::move(onDone));
}

void Leaderboards::OnInitialized() {
    instance = this;
    Log(Core::Message::Initialized(managerName()));
}

void Leaderboards::OnDestroyed() {
    // A manager that is no longer the current one must not clear its successor.
    if (instance == this) instance = nullptr;
}

// Keeps one score whatever the board, and the latest replaces a higher one.
void Test_LeaderboardService::SetScore(const std::string&, int32_t score) {
    engine::Prefs().SetInt(prefsScoreKey, score);
}

void Test_LeaderboardService::GetEntries(const std::string&,
                                         Leaderboards::OnEntriesReceived onReceived) {
    if (onReceived) onReceived(_entries);
}

void Test_LeaderboardService::GetPlayerEntry(const std::string&,
                                             Leaderboards::OnEntryReceived onReceived) {
    LeaderboardEntry entry = _playerEntry;
    entry.score = engine::Prefs().GetInt(prefsScoreKey, 0);
    if (entry.rank <= 0) {
        entry.rank = 1;
        // Only strictly higher scores push the player down: with entries of 50, 30 and 10, a score
        // of 30 gives rank 2, sharing the place of the equal entry. With no entries the rank is 1.
        for (const auto& e : _entries) entry.rank += e.score > entry.score ? 1 : 0;
    }
    if (onReceived) onReceived(entry);
}

}  // namespace Vorn
